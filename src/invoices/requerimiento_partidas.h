#pragma once

#include "app/interlocutor.h"
#include "app/reporte_html.h"
#include "app/resultado.h"
#include "app/rutinas.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// The requirement printout of a shipping document's tariff lines: the chosen invoices' lines with
// their customs values and duty, optionally grouped, written into a text template page by page
// (handed to the viewer registered for its type) or into an HTML page.

namespace nbx {

// ---- Work lines ----

// One row of the work tables; the detail and the summary table have the same columns.
struct LineaTrabajo
{
    qint64 id_factura = 0;
    qint64 linea = 0;
    double cantidad = 0.0;
    QString id_medida;
    double bruto = 0.0;
    double neto = 0.0;
    double bultos = 0.0;
    QString tipo_bultos;
    QString descripcion;
    QString caracteristicas;
    QString marca;
    QString modelo;
    QString estado;
    QString cod_fabrica;
    QString partida;
    double unitario = 0.0;
    double fob = 0.0;
    double flete = 0.0;
    double seguro = 0.0;
    double otros = 0.0;
    double cif = 0.0;
    double tasa = 0.0;
    double dai = 0.0;
    QString id_pais_origen;

    // The values in the order of ColumnasTrabajo().
    QVariantList valores() const;
};

// The columns of the work tables, in order.
const QStringList &ColumnasTrabajo();

// What the share of an invoice's line is worked out from.
struct FacturaRequerimiento
{
    qint64 id = 0;
    QString numero;
    bool modoCIF = false; // values from CIF (modo 1) or from FOB (modo 0)
    double fob = 0.0;
    double cif = 0.0;
    double flete = 0.0;
    double seguro = 0.0;
    double otros = 0.0;
};
struct LineaFacturaRequerimiento
{
    LineaTrabajo datos; // the line's own columns; values and duty are worked out
    double total = 0.0;
    double totalCIF = 0.0;
};
struct LineasCalculadas
{
    QList<LineaTrabajo> lineas;
    // The invoice base (FOB or CIF) is 0: nothing was spread over the lines.
    bool baseCero = false;
};

// The work lines of one invoice: the line base (its total from FOB, its CIF total from CIF, to
// the cent), freight, insurance and other expenses spread by the line's share of the invoice base
// (ParteDeLinea, to the cent), the other value (CIF or FOB) and the duty. The cents the rounding
// leaves over go to the last line. A base of 0 spreads nothing.
LineasCalculadas CalcularLineasFactura(const FacturaRequerimiento &factura,
                                       const QList<LineaFacturaRequerimiento> &lineas);

// ---- Settings ----

struct AjustesRequerimiento
{
    QString plantilla; // absolute path of the template
    bool pedirComentarios = true;
    QString comentario; // proposed comment, blanks as "&nbsp;"
    bool comentariosEnEncabezado = false;
    int lineasPorHoja = 25;
    int anchoFacturas = 200;
    int lineasFacturas = 3;
    int anchoDescripcion = 200;
    bool autoajustar = false;
    int maximoDescripcion = 1; // 0: no maximum
    bool caracteristicas = false;
};
// The office settings (configuracion) and the user's template file name, with their defaults.
AjustesRequerimiento LeerAjustesRequerimiento(const QSqlDatabase &db);

// ---- Text helpers ----

// The comment lines of an accepted comment text: split at line breaks and at commas outside
// double quotes, "&nbsp;" read as a blank, trimmed, empty lines dropped.
QStringList LineasComentario(const QString &texto);

// The lines of a text wrapped at ancho pixels (AjustarTexto): blanks stay blanks, a "|" or "·" of
// the text stays as written, a first word wider than the width does not leave an empty first line.
// At most maximo lines (0: no maximum), at least minimo (empty lines added).
QStringList LineasAjustadas(const QString &texto, int ancho, int maximo, int minimo,
                            const MedidorTexto &medir);

// Placeholders "@...;" and their values, filled in one pass: a value that itself contains a
// placeholder is written as it is. The first value given for a placeholder holds. Line breaks in
// a value become blanks, so a value never adds a line to the template.
class Marcadores
{
public:
    void agregar(const QString &marcador, const QString &valor);
    // Found whatever the letter case of the text.
    void agregarSinMayusculas(const QString &marcador, const QString &valor);
    bool contiene(const QString &marcador) const;
    QString aplicar(const QString &texto) const;

private:
    struct Valor
    {
        int orden = 0;
        QString texto;
    };
    const Valor *buscar(const QString &marcador) const;

    QHash<QString, Valor> m_exactos;
    QHash<QString, Valor> m_sinMayusculas;
    int m_orden = 0;
};

// "@" + table + "_" + column + ";" for every column of the row of tabla whose columnaClave is
// clave. Only the tables of the header (bl, facturas, importadores, proveedores) by their own
// key; the key is bound. False when the row does not exist (its placeholders then stay in the
// text); another table, or a failed statement, also gives the reason in error.
bool ReemplazarCampos(const QSqlDatabase &db, Marcadores &marcadores, const QString &tabla, qint64 clave,
                      const QString &columnaClave, QString *error = nullptr);

// ---- Template ----

struct PlantillaRequerimiento
{
    QStringList encabezado; // up to and with the "[data]" line
    QStringList pagina;     // the lines after it
    bool conDatos = false;  // it had a "[data]" line
    bool utf8 = true;       // written back as read: UTF-8 (with its byte-order mark) or Windows-1252
    bool marcaOrden = false;
};
// Reads the template: "DELETE_AFTER=N" (first such line, any case) becomes "DELETE_AFTER=Y".
// Nothing, with the message for the user, when the file is missing, empty or not text.
std::optional<PlantillaRequerimiento> LeerPlantillaRequerimiento(const QString &ruta, QString *error);
// The lines joined with CR LF (one after the last line), in the template's encoding.
QByteArray CodificarSalida(const QStringList &lineas, const PlantillaRequerimiento &plantilla);

// ---- Pages ----

struct OpcionesPaginas
{
    int lineasPorHoja = 25;
    bool autoajustar = false;
    int anchoDescripcion = 200;
    int maximoDescripcion = 1;
    bool caracteristicas = false;
    MedidorTexto medir;
};
// One filled copy of the page template per page: the rows with their wrapped descriptions, then,
// when lineasFinales is not empty, one empty line and those lines in the description column; the
// totals of each page are those of the rows begun on it and before.
QList<QStringList> ArmarPaginas(const QList<LineaTrabajo> &filas, const QStringList &plantilla,
                                const QStringList &lineasFinales, const OpcionesPaginas &opciones);
// The header part and the pages, pages parted by a "{\np}" line.
QStringList UnirSalida(const QStringList &encabezado, const QList<QStringList> &paginas);

// The HTML page "Detalle" of the summary rows, with the notes under the table.
Reporte ReporteRequerimiento(const QList<LineaTrabajo> &filas, const QStringList &notas);

// ---- Work tables ----

// The printout's work: a connection of its own (a clone of the documents connection) holding the
// detail and summary tables as temporary tables, so they are private to this printout and go away
// with it whatever happens.
class TrabajoRequerimiento
{
public:
    explicit TrabajoRequerimiento(const QSqlDatabase &documentos);
    ~TrabajoRequerimiento();
    TrabajoRequerimiento(const TrabajoRequerimiento &) = delete;
    TrabajoRequerimiento &operator=(const TrabajoRequerimiento &) = delete;

    // Opens the connection, creates both tables when missing and empties them.
    Resultado preparar();
    QSqlDatabase conexion() const { return m_db; }
    QString detalle() const;
    QString resumen() const;

private:
    QString m_nombreConexion;
    QSqlDatabase m_db;
    QString m_base;
};

// Appends the work lines of one invoice to the detail table; an invoice whose base is 0 adds a
// note for the printout.
Resultado LlenarDetalle(const QSqlDatabase &db, qint64 idFactura, const QString &tablaDetalle,
                        QStringList *notas = nullptr);
// Fills the summary table from the detail table: 0 every line, 1 by tariff line, 2 by tariff
// line and description, 3 by tariff line, description and model, always with the origin
// country. Groups add up quantities, weights and values; their unit price is the mean weighted
// by quantity; their other columns are those of their first line.
Resultado PoblarResumen(const QSqlDatabase &db, int agrupamiento, const QString &detalle,
                        const QString &resumen);
// The summary rows in stored order, the duty to the cent.
Resultado LeerResumen(const QSqlDatabase &db, const QString &resumen, QList<LineaTrabajo> &filas);

// ---- The printout ----

struct FacturasElegidas
{
    QList<qint64> ids; // in list order
    qint64 idProveedor = 0;
};
// Asks which invoices of the document go into the printout (all of them ticked by "&Todos").
FacturasElegidas ElegirFacturas(qint64 idBl);

// What the windows give the printout.
struct EntornoRequerimiento
{
    // The comment editor with the proposed text; the accepted text (blanks as "&nbsp;"), nothing
    // when cancelled.
    std::function<std::optional<QString>(const QString &propuesta)> pedirComentarios;
    // Text widths for wrapping.
    MedidorTexto medir;
    // Hands the filled file to the program registered for its type; false when none took it.
    std::function<bool(const QString &ruta)> abrirArchivo;
};
// The desktop's program for the file's type (an absolute path, as a file address).
bool AbrirConProgramaAsociado(const QString &ruta);

struct SalidaRequerimiento
{
    Resultado resultado;
    QString modulo = QStringLiteral("Facturas"); // for showing a failure
    std::optional<Reporte> html;                 // the page for the report viewer
    QString archivo;                             // the filled file handed to its viewer
};

// The whole printout of the document (the master's id when it has one).
SalidaRequerimiento ImprimirDocumento(qint64 idBl, const EntornoRequerimiento &entorno, Interlocutor &yo);

} // namespace nbx
