#pragma once

#include "app/datos.h"
#include "app/prompts.h"
#include "app/resultado.h"
#include "app/sesion.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace nbx {

// How units, package types, conditions and countries appear in the detail grid: the settings
// file's [Opciones] concatcodcombofac "0" shows the description alone; otherwise codcombosinicio
// "1" shows "code - description" and anything else "description - code".
struct FormaCodigo
{
    bool concatenar = false;
    bool codigoPrimero = false;

    static FormaCodigo leer();
    QString mostrar(const QString &id, const QString &descripcion) const;
};

// One catalogue of the detail grid: its codes and the texts the grid shows for them. The grid
// keeps the texts; the save looks the codes up by the same form.
class CatalogoDetalle
{
public:
    void establecer(const Listado &filas, const FormaCodigo &forma);

    // The shown text of a code; empty when the code is empty or unknown.
    QString texto(const QString &id) const;
    // The code of a shown text. A bare code or a bare description (any letter case) is taken as
    // well, so lines typed or imported in another form still find theirs; empty when none.
    QString id(const QString &texto) const;
    // The shown text of the entry with this description (any letter case); empty when none.
    QString textoDeDescripcion(const QString &descripcion) const;
    // Shown texts in list order.
    QStringList textos() const;

private:
    QStringList m_textos;
    QHash<QString, QString> m_textoPorId;
    QHash<QString, QString> m_idPorTexto;       // lower-case shown text -> code
    QHash<QString, QString> m_idPorDescripcion; // lower-case description -> code
    QHash<QString, QString> m_idPorCodigo;      // lower-case code -> code
};

// The four catalogues of the detail grid, read from the catalogs database.
struct CatalogosDetalle
{
    CatalogoDetalle unidades;
    CatalogoDetalle tiposBulto;
    CatalogoDetalle estados;
    CatalogoDetalle paises;
    FormaCodigo forma;

    Resultado leer(const QSqlDatabase &db, const FormaCodigo &forma);
};

// The lists of the header boxes, each with the id beside its text.
enum class ListaFactura {
    Importadores, // the importers the session user may pick
    Proveedores,  // active suppliers
    Paises,       // "<descripcion> - <id_pais>"
    Monedas,      // "<descripcion> - <id_moneda>"
    Incoterms,    // descripcion
    TiposFactura, // tipo_documento with sub_tipo 2
    Emisores,     // emisores_doc with factura 1
};
Resultado LeerListaFactura(ListaFactura cual, Listado &lista, const QSqlDatabase &db = ConexionDocumentos());

// Single values of the header boxes; empty when unknown.
QString NombreProveedor(qint64 idProveedor, const QSqlDatabase &db = ConexionDocumentos());
QString DireccionProveedor(qint64 idProveedor, const QSqlDatabase &db = ConexionDocumentos());
QString IncotermProveedor(qint64 idProveedor, const QSqlDatabase &db = ConexionDocumentos());
QString NombreImportador(qint64 idImportador, const QSqlDatabase &db = ConexionDocumentos());
QString DireccionImportadorFactura(qint64 idImportador, const QSqlDatabase &db = ConexionDocumentos());
// The INCOTERM's observation as its box's hint: "(Sin asignar)" when it has none.
QString HintIncoterm(const QString &idIncoterm, const QSqlDatabase &db = ConexionDocumentos());

// The date range of the shipping-document picker: [dua] filtroFec1 ("yyyy-mm-dd") or else by
// [dua] filtro (0 today, 1 one month back, 2 three months, 3 six months, 4 one year), up to
// [dua] filtroFec2 or today; a start more than three months back becomes twelve weeks back.
void RangoDocumentosEmbarque(const QDate &hoy, QDate &desde, QDate &hasta);
// The picker "Documentos de embarque": the documents of the range (of the importer, when one is
// chosen), newest first; the choice returns the document's id.
EleccionLista EleccionDocumentosEmbarque(qint64 idImportador, const QDate &hoy);

// Programs the editor starts, by absolute path only: the system calculator (the first one
// installed of a known list) and the units converter in the program's folder. Empty when none.
QString ProgramaCalculadora();
QString ProgramaConvertidor();

} // namespace nbx
