#pragma once

#include <QSqlDatabase>
#include <QString>

namespace nbx {

// The two information panes of a tariff line, as markup with every value escaped: "Tarifas" (VAT,
// duty and the free-trade-agreement rates) and "Información" (observation and required permits).
// Both are empty for a code shorter than a tariff line.
struct InformacionPartida
{
    QString tarifas;
    QString informacion;
    // Both panes one after the other, as the record windows show them.
    QString unida() const;
};

// Reads the panes of a code. prefijo is put before the catalog tables (PrefijoCatalogos() on the
// documents connection, empty on a connection to the catalogs database). Permits listed for a
// heading apply to every line under it. False with the server's message when a statement failed.
bool LeerInformacionPartida(const QSqlDatabase &db, const QString &prefijo, const QString &codigo,
                            InformacionPartida &informacion, QString *error = nullptr);

// The "Importador" pane of the tariff lines per importer or supplier: name, address and email of
// the row of tabla ("importadores" or "proveedores") whose columnaId is id, or "(Sin información)".
bool LeerInformacionDuenio(const QSqlDatabase &db, const QString &tabla, const QString &columnaId, qint64 id,
                           QString &html, QString *error = nullptr);

} // namespace nbx
