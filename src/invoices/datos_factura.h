#pragma once

#include <QDate>
#include <QString>

namespace nbx {

// The header of an invoice apart from its amounts (those live in ModeloFactura): what the
// " Datos generales " page edits. Suppliers and importers travel by id: names are not unique.
struct DatosFactura
{
    qint64 id = 0; // 0 until the first save
    QString numero;
    QString serie;
    QString idTipo = QStringLiteral("380");
    QDate fecha;
    // Shipping document: its id (0 for none) and, as shown, its number and series.
    qint64 idBl = 0;
    QString numeroBl;
    QString serieBl;
    qint64 idProveedor = 0;
    qint64 idImportador = 0;
    // Final importer; 0 for none (stored as NULL).
    qint64 idImportadorFinal = 0;
    QString idPaisOrigen;
    QString idPaisVendedor;
    QString idPaisEmision;
    QString idEmisor;
    QString idIncoterm;
};

} // namespace nbx
