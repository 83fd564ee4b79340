/*
 * Gives the MariaDB client functions, opening their library once per process on the first call.
 */
#include "app/cliente_mariadb.h"

namespace nbx {

const ClienteMariaDB *MariaDB(QString *error)
{
    return BibliotecaDiferida<ClienteMariaDB>::abrir(NBX_BIBLIOTECA_MARIADB, error);
}

} // namespace nbx
