#pragma once

#include "app/resultado.h"

#include <QChar>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace nbx {

// Kinds of data an import format describes (aforo_archivos.tipo).
enum class TipoFormato { DetalleFactura = 0, Vehiculos = 1 };
// How a line is cut into fields (aforo_archivos.modo).
enum class ModoFormato { PosicionesFijas = 0, Delimitado = 1 };

QString NombreTipoFormato(TipoFormato tipo); // "Detalle de factura", "Listado de vehículos"
// The structure key of a kind in configuracion, section "importación": "detalle" or "vehículos".
QString ClaveEstructura(TipoFormato tipo);
inline constexpr auto kSeccionEstructura = "importación";

// Where one field lies in a line (aforo_archivo_detalle). Fixed positions: the first character,
// from 1, and the number of characters; delimited: the field number, from 1. 0 = not in the file.
struct CampoFormato
{
    int inicio = 0;
    int longitud = 0;
    QString excepciones;
};

// One import format: the header row and its fields by id.
struct FormatoImportacion
{
    qint32 id = 0;
    QString descripcion;
    TipoFormato tipo = TipoFormato::DetalleFactura;
    ModoFormato modo = ModoFormato::PosicionesFijas;
    QString delimitador;
    bool pais = false;
    bool fob = false;
    bool flete = false;
    bool seguro = false;
    bool otros = false;
    int colProv = 0;
    int colFecfac = 0;
    int colSerie = 0;
    QMap<int, CampoFormato> campos;

    bool delimitado() const { return modo == ModoFormato::Delimitado; }
    // The greatest inicio + longitud of the fields: the width lines are padded to.
    int anchoLinea() const;
    CampoFormato campo(int idCampo) const { return campos.value(idCampo); }
};

// Reads a format with its field rows. A format that does not exist is a refusal.
Resultado LeerFormatoImportacion(const QSqlDatabase &db, qint32 id, FormatoImportacion &formato);
// How many formats of a kind there are; unico gets the id when there is exactly one.
Resultado ContarFormatos(const QSqlDatabase &db, TipoFormato tipo, int &cantidad, qint32 *unico = nullptr);

// One line of a file cut by a format: fixed positions take characters, delimited formats take
// the entries of the line split at the delimiter (DividirCampos: empty entries kept, trimmed).
// A field beyond the end of a short line, or beyond the last entry, is empty; so is a field
// whose start is 0. Set the line, then read as many fields as needed.
class LineaImportacion
{
public:
    LineaImportacion() = default;
    // delimitado with the delimiter, or fixed positions (delimiter unused).
    LineaImportacion(bool delimitado, QChar delimitador);
    static LineaImportacion de(const FormatoImportacion &formato);

    void asignar(const QString &linea);
    const QString &texto() const { return m_linea; }

    // The field at this place: characters inicio..inicio+longitud-1 (fixed) or entry inicio
    // (delimited), trimmed.
    QString campo(int inicio, int longitud) const;
    QString campo(const CampoFormato &c) const { return campo(c.inicio, c.longitud); }
    // The same without a copy; valid until the line changes.
    QStringView vista(int inicio, int longitud) const;
    QStringView vista(const CampoFormato &c) const { return vista(c.inicio, c.longitud); }
    // Entry numero of the line split at the delimiter, whatever the mode (the header field
    // numbers col_prov, col_fecfac, col_serie); 0 gives an empty text.
    QString entrada(int numero) const;
    // The entries of the split line (delimited), or the line as its one entry.
    const QStringList &entradas() const;

private:
    bool m_delimitado = false;
    QChar m_delimitador;
    QString m_linea;
    mutable QStringList m_entradas;
    mutable bool m_dividida = false;
};

// The field structure that the office keeps for a kind of data in configuracion: an XML
// document whose root holds "campos" (one element per field: id, nombre, and for the vehicle
// list valor and a lookup), "opciones" and "excepciones" ("0" hides them in the format window).
struct CampoEstructura
{
    int id = 0;
    QString nombre;
    QString valor;
    // The lookup as written: a legacy query (consulta) or the structured attributes
    // (tabla, clave, dato, filtro). BusquedaCatalogo reads them.
    QString consulta;
    QString tabla;
    QString clave;
    QString dato;
    QString filtro;

    bool tieneBusqueda() const { return !consulta.trimmed().isEmpty() || !tabla.trimmed().isEmpty(); }
};

struct EstructuraImportacion
{
    QList<CampoEstructura> campos;
    bool mostrarOpciones = true;
    bool mostrarExcepciones = true;
};

// Parses a structure; false with the reason when the text is not well-formed XML (a document
// with a DOCTYPE is refused). An empty text gives an empty structure.
bool LeerEstructura(const QString &xml, EstructuraImportacion &estructura, QString *error = nullptr);
// The structure text of a kind from configuracion ("importación", key of the kind).
QString TextoEstructura(const QSqlDatabase &db, TipoFormato tipo);

} // namespace nbx
