/*
 * Loads import formats from aforo_archivos and aforo_archivo_detalle, cuts file lines by them, and
 * parses the XML field structure kept in configuracion. LeerFormatoImportacion fills a
 * FormatoImportacion whose campos map field ids to positions. LineaImportacion::de turns that
 * format into a line reader. After each asignar, the reader serves campo, vista and entrada from
 * one line, splitting a delimited line once and caching the entries until the next asignar.
 */
#include "catalog/formatos_importacion.h"

#include "app/datos.h"
#include "app/rutinas.h"

#include <QSqlQuery>
#include <QXmlStreamReader>

namespace nbx {

QString NombreTipoFormato(TipoFormato tipo)
{
    return tipo == TipoFormato::Vehiculos ? QStringLiteral("Listado de vehículos")
                                          : QStringLiteral("Detalle de factura");
}

QString ClaveEstructura(TipoFormato tipo)
{
    return tipo == TipoFormato::Vehiculos ? QStringLiteral("vehículos") : QStringLiteral("detalle");
}

int FormatoImportacion::anchoLinea() const
{
    // Starts at 0, so a format without fields has width 0; fields at 1/5 and 10/3 give 13.
    int ancho = 0;
    for (const CampoFormato &c : campos)
        ancho = qMax(ancho, c.inicio + c.longitud);
    return ancho;
}

Resultado LeerFormatoImportacion(const QSqlDatabase &db, qint32 id, FormatoImportacion &formato)
{
    // Reset first, so a failed or refused read leaves an empty format rather than a mix of old and
    // new values.
    formato = FormatoImportacion{};
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT id_archivo, descripcion, tipo, modo, delimitador, pais, fob, "
                           "flete, seguro, otros, col_prov, col_fecfac, col_serie "
                           "FROM aforo_archivos WHERE id_archivo = ?"),
            {id}))
        return Resultado::fallo(q, QStringLiteral("LeerFormatoImportacion"));
    if (!q.next())
        return Resultado::rechazo(QStringLiteral("No existe el formato de archivo ") + QString::number(id));
    formato.id = q.value(0).toInt();
    formato.descripcion = q.value(1).toString();
    // Only code 1 selects vehicles, delimited mode or a set flag; any other stored value gives the
    // first enumerator or false.
    formato.tipo = q.value(2).toInt() == 1 ? TipoFormato::Vehiculos : TipoFormato::DetalleFactura;
    formato.modo = q.value(3).toInt() == 1 ? ModoFormato::Delimitado : ModoFormato::PosicionesFijas;
    formato.delimitador = q.value(4).toString();
    formato.pais = q.value(5).toInt() == 1;
    formato.fob = q.value(6).toInt() == 1;
    formato.flete = q.value(7).toInt() == 1;
    formato.seguro = q.value(8).toInt() == 1;
    formato.otros = q.value(9).toInt() == 1;
    formato.colProv = q.value(10).toInt();
    formato.colFecfac = q.value(11).toInt();
    formato.colSerie = q.value(12).toInt();
    q.finish();

    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT id_campo, inicio, longitud, excepciones FROM aforo_archivo_detalle "
                           "WHERE id_archivo = ? ORDER BY id_campo, id"),
            {id}))
        return Resultado::fallo(q, QStringLiteral("LeerFormatoImportacion"));
    // Rows come ordered by id_campo, then id, so the first row seen for a field is its lowest id.
    while (q.next()) {
        // A field stored twice: the first row holds, as the format window shows it.
        const int campo = q.value(0).toInt();
        if (!formato.campos.contains(campo))
            formato.campos.insert(campo, {q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString()});
    }
    return Resultado::exito();
}

Resultado ContarFormatos(const QSqlDatabase &db, TipoFormato tipo, int &cantidad, qint32 *unico)
{
    cantidad = 0;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // LIMIT 2 is enough to tell none, one and several apart. cantidad ends as 0, 1 or 2, where 2
    // means two or more.
    if (!EjecutarConsulta(q, QStringLiteral("SELECT id_archivo FROM aforo_archivos WHERE tipo = ? LIMIT 2"),
                          {int(tipo)}))
        return Resultado::fallo(q, QStringLiteral("ContarFormatos"));
    qint32 primero = 0;
    while (q.next()) {
        if (cantidad == 0)
            primero = q.value(0).toInt();
        ++cantidad;
    }
    if (unico)
        *unico = cantidad == 1 ? primero : 0;
    return Resultado::exito();
}

LineaImportacion::LineaImportacion(bool delimitado, QChar delimitador)
    : m_delimitado(delimitado), m_delimitador(delimitador)
{
}

LineaImportacion LineaImportacion::de(const FormatoImportacion &formato)
{
    // An empty delimiter gives a null QChar, which entradas treats as no split at all.
    const QChar d = formato.delimitador.isEmpty() ? QChar() : formato.delimitador.at(0);
    return LineaImportacion(formato.delimitado(), d);
}

void LineaImportacion::asignar(const QString &linea)
{
    m_linea = linea;
    // Only marks the cached entries stale; the split happens on the next read that needs it.
    m_dividida = false;
}

const QStringList &LineaImportacion::entradas() const
{
    if (!m_dividida) {
        // With no delimiter, the whole trimmed line is the single entry.
        m_entradas =
            m_delimitador.isNull() ? QStringList{m_linea.trimmed()} : DividirCampos(m_linea, m_delimitador);
        m_dividida = true;
    }
    return m_entradas;
}

QString LineaImportacion::entrada(int numero) const
{
    return ElementoN(entradas(), numero).trimmed();
}

QString LineaImportacion::campo(int inicio, int longitud) const
{
    // Delimited formats ignore longitud, and inicio is the entry number.
    if (m_delimitado)
        return entrada(inicio);
    return vista(inicio, longitud).toString();
}

QStringView LineaImportacion::vista(int inicio, int longitud) const
{
    if (m_delimitado) {
        const QStringList &e = entradas();
        // Entries count from 1; 0 or a number past the last entry gives an empty view.
        return inicio >= 1 && inicio <= e.size() ? QStringView(e.at(inicio - 1)).trimmed() : QStringView();
    }
    // A line shorter than the format reads as if padded with blanks.
    if (inicio < 1 || longitud < 1 || inicio > m_linea.size())
        return {};
    // mid stops at the end of the line. For the line "ABC", inicio 2 with longitud 5 gives "BC",
    // and inicio 4 gives empty.
    return QStringView(m_linea).mid(inicio - 1, longitud).trimmed();
}

bool LeerEstructura(const QString &xml, EstructuraImportacion &estructura, QString *error)
{
    estructura = EstructuraImportacion{};
    // Blank text gives an empty structure with both options shown.
    if (xml.trimmed().isEmpty())
        return true;
    QXmlStreamReader r(xml);
    // profundidad counts open elements: 1 is the root, 2 its children, and 3 the fields inside
    // "campos". Deeper elements and other depth-2 names are ignored.
    int profundidad = 0;
    bool enCampos = false;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::DTD) {
            if (error)
                *error = QStringLiteral("La estructura no puede declarar un DOCTYPE");
            return false;
        }
        if (t == QXmlStreamReader::StartElement) {
            ++profundidad;
            const QString nombre = r.name().toString();
            if (profundidad == 2 && nombre == QLatin1String("campos")) {
                enCampos = true;
            } else if (profundidad == 2 && nombre == QLatin1String("opciones")) {
                // readElementText consumes the end tag, so no EndElement for this element reaches
                // the loop, and the depth is lowered here instead. Any text but "0", empty
                // included, shows the option.
                estructura.mostrarOpciones = r.readElementText().trimmed() != QLatin1String("0");
                --profundidad;
            } else if (profundidad == 2 && nombre == QLatin1String("excepciones")) {
                estructura.mostrarExcepciones = r.readElementText().trimmed() != QLatin1String("0");
                --profundidad;
            } else if (profundidad == 3 && enCampos) {
                const auto a = r.attributes();
                CampoEstructura c;
                bool ok = false;
                // A missing or non-numeric id becomes 0, and a missing nombre becomes "?".
                c.id = a.value(QLatin1String("id")).trimmed().toInt(&ok);
                if (!ok)
                    c.id = 0;
                c.nombre = a.hasAttribute(QLatin1String("nombre"))
                               ? a.value(QLatin1String("nombre")).toString()
                               : QStringLiteral("?");
                c.valor = a.value(QLatin1String("valor")).toString();
                c.consulta = a.value(QLatin1String("consulta")).toString();
                c.tabla = a.value(QLatin1String("tabla")).toString();
                c.clave = a.value(QLatin1String("clave")).toString();
                c.dato = a.value(QLatin1String("dato")).toString();
                c.filtro = a.value(QLatin1String("filtro")).toString();
                estructura.campos.append(c);
            }
        } else if (t == QXmlStreamReader::EndElement) {
            // Closing any depth-2 element ends the fields section.
            if (profundidad == 2)
                enCampos = false;
            --profundidad;
        }
    }
    if (r.hasError()) {
        if (error)
            *error = r.errorString();
        // A parse error drops the fields read so far, so the caller never sees a partial
        // structure.
        estructura = EstructuraImportacion{};
        return false;
    }
    return true;
}

QString TextoEstructura(const QSqlDatabase &db, TipoFormato tipo)
{
    return LeerConfiguracion(db, QString::fromUtf8(kSeccionEstructura), ClaveEstructura(tipo));
}

} // namespace nbx
