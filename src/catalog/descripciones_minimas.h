#pragma once

#include "app/datos.h"
#include "app/resultado.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace nbx {

// Minimum descriptions of invoice lines and products: the coded commercial name (one row) and
// the coded characteristics (rows numbered 1..n) that customs asks for some tariff lines. These
// are the rules that the item windows, the product window, the invoice save and the review of
// stored invoices share: the search of a tariff line's labels, the checks of a typed value, the
// texts composed from the rows and the findings of a check.

// tipo_catalogo of the labels.
inline constexpr int kCatalogoNombreComercial = 1;
inline constexpr int kCatalogoCaracteristicas = 2;

// One row: the commercial name of a line or product, or one of its characteristics.
struct FilaMinima
{
    int numero = 0;      // id_caracteristicas (characteristics only)
    QString etiqueta;    // nombre_catalogo: the label's codigo_etiqueta
    QString valor;       // valor_catalogo: the value's codigo_detalle
    QString descripcion; // descripcion_catalogo: the value's descripcion
    QString texto;       // the free number or text
    bool operator==(const FilaMinima &) const = default;
};

// A label that applies to a tariff-line prefix.
struct EtiquetaInciso
{
    QString codigo;
    QString descripcion;
    bool activo = true;
};

// Where the prefix search of a tariff line stopped: the prefix (empty when no length from 4 to
// 10 characters had rows) and its rows in orden.
struct BusquedaInciso
{
    QString inciso;
    QList<EtiquetaInciso> etiquetas;
    bool encontrada() const { return !inciso.isEmpty(); }
    bool contiene(const QString &codigo) const;
    // The label codes once each, in orden.
    QStringList codigos() const;
    // The labels an item window offers: the line's labels once each as "code-description", or
    // every label (todas) when the line has none of its own.
    Listado ofrecidas(const Listado &todas) const;
};

// A value of a label. cantidad: the most rows with this label one list may hold; nullopt when the
// catalogue gives none (no limit).
struct ValorCatalogo
{
    QString codigo;
    QString descripcion;
    std::optional<int> cantidad;
    QString tipo; // "C", "N", "T", or what the catalogue holds (empty when it has no row)
    // As the value lists show it.
    QString texto() const { return codigo + u'-' + descripcion; }
};

// The question of the invoice line's "Descripción" (or "Características") button when the tariff
// line takes no minimum descriptions (caption "Confirmar", Yes/No, No preselected).
QString PreguntaNoAplica(bool caracteristicas);

// The prefixes tried for a tariff line, shortest first: 4 to 10 characters, never longer than
// the (trimmed) line; none for a line shorter than 4 characters.
QStringList PrefijosPartida(const QString &partida);

// The catalogues of the minimum descriptions, read on one connection.
class CatalogoDescripciones
{
public:
    // prefijo goes before the catalogue tables: PrefijoCatalogos() on the documents connection
    // (or an editor's connection), empty on a connection to the catalogs database.
    CatalogoDescripciones(const QSqlDatabase &db, const QString &prefijo);
    // The documents connection with the catalogs database as prefix.
    static CatalogoDescripciones deDocumentos();

    const QSqlDatabase &db() const { return m_db; }
    // A catalogue table, quoted, with the prefix.
    QString tabla(const QString &nombre) const;

    // The prefix search: the first 4 characters of the line as inciso, then 5, 6 ... 10, stopping
    // at the first length that has rows of that tipo_catalogo (only activo = 1 when asked).
    Resultado buscarInciso(const QString &partida, int tipoCatalogo, bool soloActivos,
                           BusquedaInciso &busqueda) const;
    // The line takes minimum descriptions: some prefix has a tipo_catalogo 1 row (any activo).
    Resultado aplica(const QString &partida, bool &aplica) const;
    // The line requires characteristics: some prefix has an active tipo_catalogo 2 row.
    Resultado requiere(const QString &partida, bool &requiere) const;

    // Every label of a kind: id codigo_etiqueta, text codigo_etiqueta + "-" + nombre_etiqueta.
    Resultado etiquetas(int tipoCatalogo, Listado &lista) const;
    // The values of a label ordered by codigo_detalle, with their kinds.
    Resultado valores(const QString &etiqueta, QList<ValorCatalogo> &valores) const;
    // One value of a label; nullopt when the catalogue has no such value.
    Resultado valor(const QString &etiqueta, const QString &codigo,
                    std::optional<ValorCatalogo> &valor) const;

private:
    QSqlDatabase m_db;
    QString m_prefijo;
};

// What a typed free text needs before its row is taken.
struct ComprobacionTexto
{
    enum class Estado { Aceptado, Preguntar, Rechazado };
    Estado estado = Estado::Aceptado;
    // The opening of the question (Preguntar).
    QString motivo;
};

inline constexpr int kLargoMaximoTextoMinimo = 150;

// A number as the value declaration takes it: plain decimal notation (optional sign, digits, at
// most one "."); "12,345", "1e3" and "0x10" are not numbers.
bool EsNumeroMinimo(const QString &texto);

// The rules of a free text by the kind of its value, the same for characteristics and commercial
// names: "C" takes no text; "N" a number below 1000 with at most two decimals; "T" a text of 1 to
// 150 characters; a failing rule asks, any other kind (also no kind) is refused.
ComprobacionTexto ComprobarTexto(const QString &tipo, const QString &texto);
// The question of a failing rule: its opening, two line breaks, "¿Confirma que desea continuar de
// todas formas?".
QString PreguntaConfirmacion(const QString &motivo);

// Composed texts.
// The line's "Descripción": the value description and, when there is one, a blank and the text.
QString TextoDescripcionMinima(const FilaMinima &fila);
// The line's (or product's) "Características": per row the label's nombre_etiqueta, then a blank
// and the value description, then a blank and the text (each when not empty); rows joined by "|".
// nombres maps codigo_etiqueta to nombre_etiqueta.
QString TextoCaracteristicas(const QList<FilaMinima> &filas, const QHash<QString, QString> &nombres);

// The same read from a scratch table on the catalogue's connection: the invoice side by line key
// (orden), the product side (no key) over all its rows. The description is empty without a row.
Resultado LeerTextoDescripcionMinima(const CatalogoDescripciones &catalogo, const QString &tabla,
                                     std::optional<qint64> orden, QString &texto);
Resultado LeerTextoCaracteristicas(const CatalogoDescripciones &catalogo, const QString &tabla,
                                   std::optional<qint64> orden, QString &texto);

// A line of the invoice editor as the checks and the copy and list windows see it: its key (the
// "ID" that the item rows carry as orden) and the texts of its cells.
struct LineaDescripcion
{
    qint64 clave = 0;
    QString partida;
    QString descripcion;
    QString caracteristicas;
    bool operator==(const LineaDescripcion &) const = default;
};

// The editor's scratch tables of commercial names and characteristics ("base.tabla").
struct TablasMinimas
{
    QString nombreComercial;
    QString caracteristicas;
};

// The check of minimum descriptions at save, over the editor's lines and scratch tables (on the
// catalogue's connection), in line order. Its findings join the validation warnings; a read that
// fails adds a "No se pudo verificar" finding, so nothing passes unchecked.
QStringList VerificarDescripcionesMinimas(const CatalogoDescripciones &catalogo, const TablasMinimas &tablas,
                                          const QList<LineaDescripcion> &lineas);

// The review of a stored invoice.
enum class AmbitoRevision { NombreComercial, Caracteristica };
// The finding of one stored value by its kind; empty when it passes.
QString HallazgoValor(AmbitoRevision ambito, const QString &tipo, const QString &valor, const QString &texto);

struct HallazgoLinea
{
    qint64 idLinea = 0;
    QString partida;
    QString descripcion;
    QString caracteristicas;
    QString mensaje;
};

// Every finding of the stored lines of an invoice (facturas_detalle in ascending id_linea, with
// its facturas_item_nombre_comercial and facturas_item_caracteristicas rows), on the catalogue's
// connection, which must reach the documents tables without prefix.
Resultado RevisarFactura(const CatalogoDescripciones &catalogo, qint64 idFactura,
                         QList<HallazgoLinea> &hallazgos);

// The editor's lines for the copy and list windows: a temporary table of the editor's connection
// in the scratch schema (posicion, linea = line key, partida, descripcion, caracteristicas), made
// again at every call. tabla gets its name as "base.tabla".
Resultado PrepararLineasDescripciones(const QSqlDatabase &db, const QList<LineaDescripcion> &lineas,
                                      QString &tabla);
// The lines in the order they were written (the copy window may have changed their texts).
Resultado LeerLineasDescripciones(const QSqlDatabase &db, const QString &tabla,
                                  QList<LineaDescripcion> &lineas);
void DescartarLineasDescripciones(const QSqlDatabase &db, const QString &tabla);

} // namespace nbx
