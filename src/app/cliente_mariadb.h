#pragma once

#include "app/biblioteca_diferida.h"

#include <QString>

#include <mysql.h>

namespace nbx {

// The functions of the MariaDB client library (the one under the QMYSQL driver) that the program
// calls itself. The library, with the TLS library it brings, is opened on first use: nothing before
// the login needs it.
#define NBX_FUNCIONES_MARIADB(X)                                                                             \
    X(mysql_init)                                                                                            \
    X(mysql_optionsv)                                                                                        \
    X(mysql_real_connect)                                                                                    \
    X(mysql_close)                                                                                           \
    X(mysql_errno)                                                                                           \
    X(mysql_error)                                                                                           \
    X(mysql_thread_id)                                                                                       \
    X(mysql_real_query)                                                                                      \
    X(mysql_use_result)                                                                                      \
    X(mysql_num_fields)                                                                                      \
    X(mysql_fetch_fields)                                                                                    \
    X(mysql_fetch_row)                                                                                       \
    X(mysql_fetch_lengths)                                                                                   \
    X(mysql_free_result)                                                                                     \
    X(mariadb_cancel)

NBX_FUNCIONES_BIBLIOTECA(ClienteMariaDB, NBX_FUNCIONES_MARIADB)

// Null when the library cannot be opened; `error` then says why.
const ClienteMariaDB *MariaDB(QString *error = nullptr);

} // namespace nbx
