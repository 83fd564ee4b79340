#pragma once

#include "app/datos.h"

#include <QDate>
#include <QList>
#include <QString>

namespace nbx {

// Lists of the shipping-document editor, each from one table ordered by its text.
enum class ListaDocumento {
    Importadores,        // active importers; only the user's when "opciones"/"FiltraImpoUsu" is "1"
    ImportadoresActivos, // every active importer
    TiposDocumento,      // tipo_documento of sub_tipo 1
    Emisores,            // emisores_doc of bl 1
    TiposMarca,
    Paises,            // shown as "<descripcion> - <id_pais>"
    TiposEquipo,       // container types of the DUA grid
    ColocaMarchamo,    // seal issuers
    TiposEquipamiento, // DUCA grid: code and description
    Tamanios,
    TiposCarga,
};

bool LeerLista(ListaDocumento cual, Listado &lista, QString *error = nullptr);
// Locations of a country; all of them, or the active ones only.
bool LeerPuertos(const QString &idPais, bool soloActivos, Listado &lista, QString *error = nullptr);

// "Guatemala - GT" -> "Guatemala".
QString DescripcionPais(const QString &textoPais);
// Text of one list item, for a value stored before the item left the list; empty when unknown.
QString TextoImportador(qint64 idImportador);
QString TextoPuerto(qint64 idUbicacion);
QString DireccionImportador(qint64 idImportador);
// The country of a location; empty when unknown.
QString PaisDeUbicacion(qint64 idUbicacion);

// Master bills of lading offered for a house document.
struct FilaMaster
{
    qint64 id = 0;
    QString numero;
    QString serie;
    QDate fecha;
    QString manifiesto;
    QString emisor;
};
// Masters of the importer (all masters when it is 0), newest date first.
bool LeerMasters(qint64 idImportador, QList<FilaMaster> &filas, QString *error = nullptr);

} // namespace nbx
