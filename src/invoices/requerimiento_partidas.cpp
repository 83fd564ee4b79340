/*
 * Builds the printed requirement for a bl and its chosen invoices. Each invoice's freight,
 * insurance and other costs are spread over its lines, and the lines go into temporary work
 * tables. They can then be grouped, are read back, and end up either as an HTML report or filled
 * into a text template page by page. ImprimirDocumento drives the whole path: settings, grouping
 * choice, template, comments, invoice choice, header placeholders, the TrabajoRequerimiento
 * tables, then a temporary file opened with the associated program. ColumnasTrabajo fixes one
 * column order that valores, lineaDeConsulta, the table definition, listaColumnas and the grouping
 * query all rely on. Placeholders of the form "@name;" are gathered in Marcadores, where the first
 * value added wins, and substituted by Marcadores::aplicar.
 */
#include "invoices/requerimiento_partidas.h"

#include "app/archivos_temporales.h"
#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/registro.h"
#include "app/sesion.h"
#include "app/texto_archivo.h"
#include "invoices/valor_aduana.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QUrl>

#include <cmath>

namespace nbx {

namespace {

// Title of the stop dialog shown when the template cannot be read.
const QString kTituloImpresion = QStringLiteral("Impresión");
// Process name attached to the failure results raised while printing.
const QString kProcesoImprimir = QStringLiteral("Imprimir");

// Longest placeholder looked for: "@" + table + "_" + column + ";" with 64-character names.
constexpr qsizetype kLargoMarcador = 140;

// Header tables and their keys: the only rows the header reads.
struct TablaEncabezado
{
    const char *tabla;
    const char *clave;
};
constexpr TablaEncabezado kTablasEncabezado[] = {
    {"bl", "id_bl"},
    {"facturas", "id_factura"},
    {"importadores", "id_importador"},
    {"proveedores", "id_proveedor"},
};

// Line numbers as written in placeholders: 3 gives "03" and 12 gives "12". rightJustified does not
// cut, so 123 stays "123".
QString dosDigitos(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// Values end up in text that is later split on "\n" into template lines, so a break inside a value
// would add lines to the page.
QString sinSaltos(QString texto)
{
    if (!texto.contains(u'\n') && !texto.contains(u'\r'))
        return texto;
    // "\r\n" is replaced first so that one break becomes one blank, not two.
    texto.replace(QLatin1String("\r\n"), QLatin1String(" "));
    texto.replace(u'\r', u' ');
    texto.replace(u'\n', u' ');
    return texto;
}

// A number as the database writes it: up to 15 significant digits, no trailing zeros.
QString textoReal(double v)
{
    // Infinite and NaN values print as "0"; otherwise 'g' with 15 digits drops trailing zeros, so
    // 2.5 prints "2.5" and 3.0 prints "3".
    if (!std::isfinite(v))
        return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

// A column value as text for a placeholder.
QString textoCampo(const QVariant &v)
{
    // A NULL column yields an empty string, whatever its type.
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return FechaCortaLocal(v.toDate());
    // Date-times print as the short local date, a blank and a 24-hour time such as "14:05:09".
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        return FechaCortaLocal(t.date()) + u' ' + t.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return textoReal(v.toDouble());
    default:
        return v.toString();
    }
}

// "?,?,?" for n values.
QString marcasParametros(qsizetype n)
{
    // One "?" per value for an IN list; n of 0 gives an empty string, so the only caller uses it
    // just with a non-empty id list.
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m.append(QStringLiteral("?"));
    return m.join(u',');
}

// Binds the ids in the same order as the marks from marcasParametros.
Parametros parametrosIds(const QList<qint64> &ids)
{
    Parametros p;
    for (qint64 id : ids)
        p.append(id);
    return p;
}

// Double values are taken directly, with non-finite ones turned to 0; every other type goes
// through RealDe.
double real(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::Double) {
        const double d = v.toDouble();
        return std::isfinite(d) ? d : 0.0;
    }
    return RealDe(v);
}

// A row whose first columns are those of ColumnasTrabajo(), in order.
LineaTrabajo lineaDeConsulta(const QSqlQuery &q)
{
    // Columns are read by position, so the SELECT feeding this must list ColumnasTrabajo() first
    // and in order. Later columns, such as the totals LlenarDetalle reads at 24 and 25, are
    // ignored here.
    const auto texto = [&q](int i) { return q.value(i).toString(); };
    const auto numero = [&q](int i) { return real(q.value(i)); };
    LineaTrabajo l;
    l.id_factura = q.value(0).toLongLong();
    l.linea = q.value(1).toLongLong();
    l.cantidad = numero(2);
    l.id_medida = texto(3);
    l.bruto = numero(4);
    l.neto = numero(5);
    l.bultos = numero(6);
    l.tipo_bultos = texto(7);
    l.descripcion = texto(8);
    l.caracteristicas = texto(9);
    l.marca = texto(10);
    l.modelo = texto(11);
    l.estado = texto(12);
    l.cod_fabrica = texto(13);
    l.partida = texto(14);
    l.unitario = numero(15);
    l.fob = numero(16);
    l.flete = numero(17);
    l.seguro = numero(18);
    l.otros = numero(19);
    l.cif = numero(20);
    l.tasa = numero(21);
    l.dai = numero(22);
    l.id_pais_origen = texto(23);
    return l;
}

// How a column is written on a page.
enum class TipoColumna { Importe, Cantidad, Caracteristicas, Descripcion, Otra };
TipoColumna tipoColumna(qsizetype indice)
{
    // The kinds are worked out once from ColumnasTrabajo(), so they stay aligned with it by index;
    // indice must be a valid position in that list.
    static const QList<TipoColumna> tipos = [] {
        QList<TipoColumna> t;
        for (const QString &c : ColumnasTrabajo()) {
            if (c == QLatin1String("fob") || c == QLatin1String("flete") || c == QLatin1String("seguro") ||
                c == QLatin1String("otros") || c == QLatin1String("dai") || c == QLatin1String("cif"))
                t.append(TipoColumna::Importe);
            else if (c == QLatin1String("cantidad"))
                t.append(TipoColumna::Cantidad);
            else if (c == QLatin1String("caracteristicas"))
                t.append(TipoColumna::Caracteristicas);
            else if (c == QLatin1String("descripcion"))
                t.append(TipoColumna::Descripcion);
            else
                t.append(TipoColumna::Otra);
        }
        return t;
    }();
    return tipos.at(indice);
}

// Comma-separated ColumnasTrabajo(), each name prefixed: "d." would give "d.id_factura, d.linea,
// ...". Every use here passes no prefix.
QString listaColumnas(const QString &prefijo = {})
{
    QStringList r;
    for (const QString &c : ColumnasTrabajo())
        r.append(prefijo + c);
    return r.join(QLatin1String(", "));
}

} // namespace

// ---- Work lines ----

const QStringList &ColumnasTrabajo()
{
    // This order is shared by LineaTrabajo::valores, lineaDeConsulta, definicionTabla,
    // listaColumnas and the grouped SELECT in PoblarResumen. Adding or moving a column means
    // changing all of them together.
    static const QStringList columnas{
        QStringLiteral("id_factura"),  QStringLiteral("linea"),
        QStringLiteral("cantidad"),    QStringLiteral("id_medida"),
        QStringLiteral("bruto"),       QStringLiteral("neto"),
        QStringLiteral("bultos"),      QStringLiteral("tipo_bultos"),
        QStringLiteral("descripcion"), QStringLiteral("caracteristicas"),
        QStringLiteral("marca"),       QStringLiteral("modelo"),
        QStringLiteral("estado"),      QStringLiteral("cod_fabrica"),
        QStringLiteral("partida"),     QStringLiteral("unitario"),
        QStringLiteral("fob"),         QStringLiteral("flete"),
        QStringLiteral("seguro"),      QStringLiteral("otros"),
        QStringLiteral("cif"),         QStringLiteral("tasa"),
        QStringLiteral("dai"),         QStringLiteral("id_pais_origen"),
    };
    return columnas;
}

// Values in ColumnasTrabajo() order, ready for InsercionMultiple and for indexing by column
// position in ArmarPaginas.
QVariantList LineaTrabajo::valores() const
{
    return {id_factura,  linea,           cantidad, id_medida, bruto,  neto,        bultos,  tipo_bultos,
            descripcion, caracteristicas, marca,    modelo,    estado, cod_fabrica, partida, unitario,
            fob,         flete,           seguro,   otros,     cif,    tasa,        dai,     id_pais_origen};
}

// Spreads the invoice's freight, insurance and other costs over its lines in proportion to each
// line's base, CIF or FOB depending on modoCIF. It then derives each line's other value and its
// duty.
LineasCalculadas CalcularLineasFactura(const FacturaRequerimiento &f,
                                       const QList<LineaFacturaRequerimiento> &lineas)
{
    LineasCalculadas r;
    // The base is the invoice's declared CIF or FOB total, not the sum of its lines.
    const double base = round2(f.modoCIF ? f.cif : f.fob);
    r.baseCero = !(base > 0.0);
    // The value that is not the base, and the duty on the CIF value.
    const auto completar = [&f](LineaTrabajo &l) {
        // In CIF mode the line's CIF is given and FOB is what remains after the costs; otherwise
        // CIF is built up from FOB plus the costs.
        if (f.modoCIF)
            l.fob = round2(l.cif - (l.flete + l.seguro + l.otros));
        else
            l.cif = round2(l.fob + l.flete + l.seguro + l.otros);
        l.dai = CalcularImpuestosLinea(l.cif, 1.0, l.tasa, 0.0).dai;
    };
    r.lineas.reserve(lineas.size());
    for (const LineaFacturaRequerimiento &o : lineas) {
        LineaTrabajo l = o.datos;
        const double baseLinea = round2(f.modoCIF ? o.totalCIF : o.total);
        if (f.modoCIF)
            l.cif = baseLinea;
        else
            l.fob = baseLinea;
        // ParteDeLinea gives nothing when the invoice base is not above 0.
        l.flete = round2(ParteDeLinea(f.flete, baseLinea, base));
        l.seguro = round2(ParteDeLinea(f.seguro, baseLinea, base));
        l.otros = round2(ParteDeLinea(f.otros, baseLinea, base));
        completar(l);
        r.lineas.append(l);
    }
    // With no lines, or a base that is not above zero, there is nothing to reconcile;
    // LlenarDetalle adds a note for the latter.
    if (r.lineas.isEmpty() || r.baseCero)
        return r;

    // The rounded shares need not add up to the rounded invoice amount, so the whole difference
    // goes to the last line. For a freight of 10.00 split as 3.33, 3.33 and 3.33, dFlete is 0.01
    // and the last line carries 3.34.
    double flete = 0.0, seguro = 0.0, otros = 0.0;
    for (const LineaTrabajo &l : std::as_const(r.lineas)) {
        flete += l.flete;
        seguro += l.seguro;
        otros += l.otros;
    }
    const double dFlete = round2(round2(f.flete) - flete);
    const double dSeguro = round2(round2(f.seguro) - seguro);
    const double dOtros = round2(round2(f.otros) - otros);
    if (dFlete != 0.0 || dSeguro != 0.0 || dOtros != 0.0) {
        LineaTrabajo &u = r.lineas.last();
        u.flete = round2(u.flete + dFlete);
        u.seguro = round2(u.seguro + dSeguro);
        u.otros = round2(u.otros + dOtros);
        // The last line's FOB or CIF and its duty are recomputed because its costs changed.
        completar(u);
    }
    return r;
}

// ---- Settings ----

AjustesRequerimiento LeerAjustesRequerimiento(const QSqlDatabase &db)
{
    // Each setting is read with defecto passed to LeerConfiguracion and is then trimmed.
    const auto texto = [&db](const char *seccion, const char *clave, const char *defecto) {
        return LeerConfiguracion(db, QLatin1String(seccion), QLatin1String(clave), QLatin1String(defecto))
            .trimmed();
    };
    // A value that is not a whole number counts as 0.
    const auto entero = [&](const char *seccion, const char *clave, const char *defecto) {
        return texto(seccion, clave, defecto).toInt();
    };
    // Only the exact text "1" counts as on; anything else, including "true", is off.
    const auto uno = [&](const char *seccion, const char *clave, const char *defecto) {
        return texto(seccion, clave, defecto) == QLatin1String("1");
    };
    AjustesRequerimiento a;
    a.pedirComentarios = uno("requerimiento", "comentarios", "1");
    // The comment text is read without a default and kept untrimmed; ImprimirDocumento offers it
    // as the starting text of the comments prompt.
    a.comentario = LeerConfiguracion(db, QStringLiteral("requerimiento"), QStringLiteral("comentario"));
    a.comentariosEnEncabezado = uno("requerimiento", "encabezado", "0");
    // A stored value that is not a number gives 0 here; ImprimirDocumento rejects lines per page
    // below 1.
    a.lineasPorHoja = entero("reportes", "rq_lineas", "25");
    a.anchoFacturas = entero("reportes", "rq_ancho_facturas", "200");
    a.lineasFacturas = entero("reportes", "rq_detalle_facturas", "3");
    a.anchoDescripcion = entero("reportes", "rq_ancho_descripcion", "200");
    a.autoajustar = uno("requerimiento", "autoajustar", "0");
    a.maximoDescripcion = entero("requerimiento", "descripciones", "1");
    a.caracteristicas = uno("requerimiento", "caracteristicas", "0");

    const QString porDefecto = QStringLiteral("rptRequerimiento.rpv");
    // A blank registry entry falls back to the default file name.
    QString archivo = LeerRegistro(QLatin1String(kTituloAplicacion), QStringLiteral("Requerimiento"),
                                   QStringLiteral("Archivo"), porDefecto)
                          .trimmed();
    if (archivo.isEmpty())
        archivo = porDefecto;
    // A relative name resolves against the application folder; an absolute one is kept as it is by
    // QDir::filePath.
    a.plantilla = QFileInfo(QDir(Sistema().RutaAplicacion).filePath(archivo)).absoluteFilePath();
    return a;
}

// ---- Text helpers ----

QStringList LineasComentario(const QString &texto)
{
    // Turns the comments text into print lines. "&nbsp;" becomes a blank, the text is split at
    // every kind of line break, and each row is split again by DividirCSV. Empty parts are
    // dropped, so a blank row yields no line.
    QString t = texto;
    t.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    static const QRegularExpression saltos(QStringLiteral("\r\n|\r|\n"));
    QStringList r;
    for (const QString &fila : t.split(saltos)) {
        for (const QString &parte : DividirCSV(fila)) {
            if (!parte.isEmpty())
                r.append(parte);
        }
    }
    return r;
}

QStringList LineasAjustadas(const QString &texto, int ancho, int maximo, int minimo,
                            const MedidorTexto &medir)
{
    // AjustarTexto joins lines with "|" and shows blanks as "·": the text's own "|" and "·" are
    // kept aside meanwhile, so they neither cut a line nor turn into blanks.
    const QChar barra(0xE000), punto(0xE001), puntoMedio(0x00B7);
    // Breaks and tabs become blanks first, so the only line cuts are the ones AjustarTexto makes.
    QString t = sinSaltos(texto);
    t.replace(u'\t', u' ');
    t.replace(u'|', barra);
    t.replace(puntoMedio, punto);
    const auto original = [&](QString s) {
        s.replace(barra, u'|');
        s.replace(punto, puntoMedio);
        return s;
    };
    // Widths are measured on the text as it will print, with the original "|" and "·" back;
    // without a measurer each character counts as one.
    const MedidorTexto medirOriginal = [&](const QString &s) {
        return medir ? medir(original(s)) : int(s.size());
    };

    QStringList lineas = AjustarTexto(t, ancho, 0, 0, medirOriginal).split(u'|');
    // AjustarTexto's "·" blanks become spaces before the text's own middle dots are restored; the
    // reverse order would turn those into spaces too.
    for (QString &l : lineas) {
        l.replace(puntoMedio, u' ');
        l = original(l);
    }
    // A first word wider than the width would leave the first line empty and, with a maximum of
    // one line, print nothing at all.
    if (lineas.size() > 1 && lineas.first().isEmpty())
        lineas.removeFirst();
    // A maximo of 0 or less means no limit. minimo pads with empty lines, so a minimo of 3 gives
    // at least three lines and fixed placeholders print blank.
    if (maximo > 0 && lineas.size() > maximo)
        lineas.resize(maximo);
    while (lineas.size() < minimo)
        lineas.append(QString());
    return lineas;
}

// The first value given for a placeholder wins and later ones are ignored. Each accepted entry
// takes the next number of a counter shared with agregarSinMayusculas, which buscar uses to break
// ties.
void Marcadores::agregar(const QString &marcador, const QString &valor)
{
    if (!m_exactos.contains(marcador))
        m_exactos.insert(marcador, {++m_orden, sinSaltos(valor)});
}

void Marcadores::agregarSinMayusculas(const QString &marcador, const QString &valor)
{
    // The key is stored lower-cased so lookups match regardless of case.
    const QString clave = marcador.toLower();
    if (!m_sinMayusculas.contains(clave))
        m_sinMayusculas.insert(clave, {++m_orden, sinSaltos(valor)});
}

bool Marcadores::contiene(const QString &marcador) const
{
    return buscar(marcador) != nullptr;
}

const Marcadores::Valor *Marcadores::buscar(const QString &marcador) const
{
    const auto e = m_exactos.constFind(marcador);
    // The case-insensitive map is skipped when empty, so a candidate is not lowered for nothing.
    const auto m = m_sinMayusculas.isEmpty() ? m_sinMayusculas.constEnd()
                                             : m_sinMayusculas.constFind(marcador.toLower());
    const Valor *exacto = e != m_exactos.constEnd() ? &e.value() : nullptr;
    const Valor *sin = m != m_sinMayusculas.constEnd() ? &m.value() : nullptr;
    // When both maps know a placeholder, the entry added earlier wins: the same first-wins rule as
    // within each map.
    if (exacto && sin)
        return exacto->orden < sin->orden ? exacto : sin;
    return exacto ? exacto : sin;
}

// Copies the text, replacing every known "@name;" by its value. Replaced values are not scanned
// again, so a value that contains "@x;" prints literally.
QString Marcadores::aplicar(const QString &texto) const
{
    QString r;
    r.reserve(texto.size());
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype arroba = texto.indexOf(u'@', i);
        if (arroba < 0) {
            r += QStringView(texto).mid(i);
            break;
        }
        r += QStringView(texto).mid(i, arroba - i);
        qsizetype j = arroba + 1;
        // A name runs until ";", another "@" or a blank, or until about kLargoMarcador characters
        // have been read. A stop on anything but ";" means no placeholder starts here.
        while (j < n && j - arroba <= kLargoMarcador) {
            const QChar c = texto.at(j);
            if (c == u';' || c == u'@' || c.isSpace())
                break;
            ++j;
        }
        if (j < n && texto.at(j) == u';') {
            if (const Valor *v = buscar(texto.mid(arroba, j - arroba + 1))) {
                r += v->texto;
                i = j + 1;
                continue;
            }
        }
        // An unknown or unfinished candidate keeps its "@" and scanning resumes right after it, so
        // in "a@b@fob_01;" the second "@" can still start a placeholder.
        r += u'@';
        i = arroba + 1;
    }
    return r;
}

// Adds one placeholder per column of the row whose key is clave, named "@" + table + "_" + column
// + ";" and matched without regard to case.
bool ReemplazarCampos(const QSqlDatabase &db, Marcadores &marcadores, const QString &tabla, qint64 clave,
                      const QString &columnaClave, QString *error)
{
    bool conocida = false;
    // Table and column names are spliced into the SQL, so only the pairs in kTablasEncabezado are
    // accepted; any other pair fails with a message.
    for (const TablaEncabezado &t : kTablasEncabezado) {
        if (tabla == QLatin1String(t.tabla) && columnaClave == QLatin1String(t.clave))
            conocida = true;
    }
    if (!conocida) {
        if (error)
            *error = QStringLiteral("La tabla %1 no forma parte del encabezado del requerimiento").arg(tabla);
        return false;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT * FROM ") + CitarIdentificador(tabla) +
                              QStringLiteral(" WHERE ") + CitarIdentificador(columnaClave) +
                              QStringLiteral(" = ? LIMIT 1"),
                          {clave})) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    // No matching row returns false without touching error; marcadoresEncabezado treats that as
    // nothing to add rather than as a failure.
    if (!q.next())
        return false;
    const QSqlRecord registro = q.record();
    for (int i = 0; i < registro.count(); ++i)
        marcadores.agregarSinMayusculas(u'@' + tabla + u'_' + registro.fieldName(i) + u';',
                                        textoCampo(q.value(i)));
    return true;
}

// ---- Template ----

std::optional<PlantillaRequerimiento> LeerPlantillaRequerimiento(const QString &ruta, QString *error)
{
    // Every failure message ends with two carriage returns and the template path.
    const auto falla = [&](const QString &texto) {
        if (error)
            *error = texto + QStringLiteral("\r\r") + ruta;
        return std::nullopt;
    };
    QFile f(ruta);
    if (!QFileInfo(ruta).isFile())
        return falla(QStringLiteral("No se encontró la plantilla de impresión"));
    if (!f.open(QIODevice::ReadOnly))
        return falla(QStringLiteral("No se pudo leer la plantilla de impresión (") + f.errorString() +
                     QStringLiteral(")"));
    const QByteArray bytes = f.readAll();
    // A file with only blanks counts as empty, and one with a NUL byte is refused as not text.
    if (bytes.trimmed().isEmpty())
        return falla(QStringLiteral("La plantilla de impresión está vacía"));
    if (bytes.contains('\0'))
        return falla(QStringLiteral("La plantilla de impresión no es un archivo de texto"));

    PlantillaRequerimiento p;
    // Records whether the template starts with this three-byte prefix, so CodificarSalida can
    // write it back.
    p.marcaOrden = bytes.startsWith("\xEF\xBB\xBF");
    {
        // The decoding is only a check: utf8 tells whether the bytes are valid UTF-8, which later
        // decides the output encoding. The text itself comes from DecodificarTexto.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decodificado = utf8.decode(bytes);
        Q_UNUSED(decodificado)
        p.utf8 = !utf8.hasError();
    }
    static const QRegularExpression saltos(QStringLiteral("\r\n|\r|\n"));
    QStringList lineas = DecodificarTexto(bytes).split(saltos);
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast(); // the line break that ends the file
    // Only the first DELETE_AFTER=N line, compared trimmed and ignoring case, is turned to Y; any
    // later ones stay as they are.
    for (QString &l : lineas) {
        if (l.trimmed().compare(QLatin1String("DELETE_AFTER=N"), Qt::CaseInsensitive) == 0) {
            l = QStringLiteral("DELETE_AFTER=Y");
            break;
        }
    }
    // The header keeps the "[data]" line itself and the page is everything after it. Without that
    // line the whole file is header and the page stays empty.
    qsizetype datos = -1;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        if (lineas.at(i).trimmed().compare(QLatin1String("[data]"), Qt::CaseInsensitive) == 0) {
            datos = i;
            break;
        }
    }
    p.conDatos = datos >= 0;
    p.encabezado = p.conDatos ? lineas.mid(0, datos + 1) : lineas;
    if (p.conDatos)
        p.pagina = lineas.mid(datos + 1);
    return p;
}

// Lines are joined with CRLF and end with one, giving back the final break that
// LeerPlantillaRequerimiento removed. Non-UTF-8 templates get Windows-1252 output; UTF-8 ones get
// the leading prefix only if the template had it.
QByteArray CodificarSalida(const QStringList &lineas, const PlantillaRequerimiento &plantilla)
{
    QString texto = lineas.join(QLatin1String("\r\n"));
    texto += QLatin1String("\r\n");
    if (!plantilla.utf8)
        return CodificarWindows1252(texto);
    return (plantilla.marcaOrden ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + texto.toUtf8();
}

// ---- Pages ----

QList<QStringList> ArmarPaginas(const QList<LineaTrabajo> &filas, const QStringList &plantilla,
                                const QStringList &lineasFinales, const OpcionesPaginas &o)
{
    // Lays the rows out over pages of at most lineasPorHoja lines. Each page is the template with
    // its line placeholders "@column_NN;" and its totals filled in, returned as one list of lines
    // per page.
    const QStringList &columnas = ColumnasTrabajo();
    const int porHoja = qMax(1, o.lineasPorHoja);
    const QString textoPagina = plantilla.join(u'\n');

    struct Totales
    {
        double dai = 0, cantidad = 0, fob = 0, flete = 0, seguro = 0, otros = 0, cif = 0, bruto = 0, neto = 0;
    } tot;

    // The placeholders of each line of the page, made once; only the lines the template names.
    static const QRegularExpression enPlantilla(QStringLiteral("@([A-Za-z_]+)_(\\d+);"));
    // lineasPlantilla is the highest line number the template writes with a known column, at most
    // porHoja and in exactly the dosDigitos form: "@fob_07;" counts, "@fob_7;" does not.
    int lineasPlantilla = 0;
    for (auto it = enPlantilla.globalMatch(textoPagina); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int n = m.captured(2).toInt();
        if (n <= porHoja && columnas.contains(m.captured(1)) && m.captured(2) == dosDigitos(n))
            lineasPlantilla = qMax(lineasPlantilla, n);
    }
    // Index 0 stays empty; index n holds the placeholders of every column for line n, in
    // ColumnasTrabajo() order.
    QList<QStringList> marcadores(lineasPlantilla + 1);
    for (int n = 1; n <= lineasPlantilla; ++n) {
        for (const QString &c : columnas)
            marcadores[n].append(u'@' + c + u'_' + dosDigitos(n) + u';');
    }
    const qsizetype colDescripcion = columnas.indexOf(QStringLiteral("descripcion"));

    QList<QStringList> paginas;
    Marcadores pagina;
    int numero = 0;

    // Closes the current page by adding the totals and filling the template. tot is never reset,
    // so each page shows the running totals up to and including itself. With an empty template
    // each page is an empty list.
    const auto cerrar = [&] {
        pagina.agregar(QStringLiteral("@total_bruto;"), FormatoMiles(tot.bruto, 2));
        pagina.agregar(QStringLiteral("@total_neto;"), FormatoMiles(tot.neto, 2));
        pagina.agregar(QStringLiteral("@total_dai;"), FormatoMiles(tot.dai, 2));
        pagina.agregar(QStringLiteral("@total_fob;"), FormatoMiles(tot.fob, 2));
        pagina.agregar(QStringLiteral("@total_flete;"), FormatoMiles(tot.flete, 2));
        pagina.agregar(QStringLiteral("@total_seguro;"), FormatoMiles(tot.seguro, 2));
        pagina.agregar(QStringLiteral("@total_otros;"), FormatoMiles(tot.otros, 2));
        pagina.agregar(QStringLiteral("@total_cif;"), FormatoMiles(tot.cif, 2));
        pagina.agregar(QStringLiteral("@total_cantidad;"), FormatoMiles(tot.cantidad, 3));
        paginas.append(plantilla.isEmpty() ? QStringList() : pagina.aplicar(textoPagina).split(u'\n'));
        pagina = Marcadores();
        numero = 0;
    };
    // Counts a new printed line, closing the page first when it is full. Lines beyond
    // lineasPlantilla are counted toward the page but have no placeholders, so their content does
    // not show.
    const auto nuevaLinea = [&] {
        if (numero == porHoja)
            cerrar();
        ++numero;
    };
    // A line that only carries text in the description column (or nothing at all).
    const auto lineaDescripcion = [&](const QString &texto) {
        // numero is at least 1 here, since nuevaLinea always runs first.
        if (numero > lineasPlantilla)
            return;
        const QStringList &m = marcadores.at(numero);
        for (qsizetype i = 0; i < m.size(); ++i)
            pagina.agregar(m.at(i), i == colDescripcion ? texto : QString());
    };

    for (const LineaTrabajo &f : filas) {
        QStringList celda;
        // With autoajustar the description is wrapped to at most maximoDescripcion lines, but at
        // least one, and any characteristics follow with no limit. Without it, each of the two is
        // one whole line.
        if (o.autoajustar) {
            celda = LineasAjustadas(f.descripcion, o.anchoDescripcion, o.maximoDescripcion, 1, o.medir);
            if (o.caracteristicas && !f.caracteristicas.trimmed().isEmpty())
                celda += LineasAjustadas(f.caracteristicas, o.anchoDescripcion, 0, 0, o.medir);
        } else if (o.caracteristicas) {
            celda = QStringList{f.descripcion, f.caracteristicas};
        } else {
            celda = QStringList{f.descripcion};
        }

        nuevaLinea();
        // The totals add every row, including rows whose line falls past the template's last line.
        tot.dai += f.dai;
        tot.cantidad += f.cantidad;
        tot.fob += f.fob;
        tot.flete += f.flete;
        tot.seguro += f.seguro;
        tot.otros += f.otros;
        tot.cif += f.cif;
        tot.bruto += f.bruto;
        tot.neto += f.neto;

        if (numero <= lineasPlantilla) {
            const QVariantList valores = f.valores();
            const QStringList &m = marcadores.at(numero);
            for (qsizetype i = 0; i < columnas.size(); ++i) {
                QString texto;
                switch (tipoColumna(i)) {
                case TipoColumna::Importe:
                    // Amounts show two decimals with thousands separators; the quantity shows
                    // three.
                    texto = FormatoMiles(valores.at(i).toDouble(), 2);
                    break;
                case TipoColumna::Cantidad:
                    texto = FormatoMiles(f.cantidad, 3);
                    break;
                case TipoColumna::Caracteristicas:
                    // When characteristics are printed under the description, their own column
                    // stays empty so they do not show twice.
                    texto = o.caracteristicas ? QString() : f.caracteristicas;
                    break;
                case TipoColumna::Descripcion:
                    texto = celda.value(0);
                    break;
                case TipoColumna::Otra:
                    texto = textoCampo(valores.at(i));
                    break;
                }
                pagina.agregar(m.at(i), texto);
            }
        }
        // Each extra cell line takes a line of its own and may spill onto the next page.
        for (qsizetype k = 1; k < celda.size(); ++k) {
            nuevaLinea();
            lineaDescripcion(celda.at(k));
        }
    }
    // Final lines follow after one blank line, each on its own line.
    if (!lineasFinales.isEmpty()) {
        nuevaLinea();
        lineaDescripcion(QString());
        for (const QString &l : lineasFinales) {
            nuevaLinea();
            lineaDescripcion(l);
        }
    }
    // Placeholders left on the last page are emptied, since aplicar would otherwise print them as
    // written. With no rows and no final lines this yields one page of blanks.
    for (int n = numero + 1; n <= lineasPlantilla; ++n) {
        for (const QString &m : marcadores.at(n))
            pagina.agregar(m, QString());
    }
    cerrar();
    return paginas;
}

// The header comes first, then the pages, with a "{\np}" line between two pages and none before
// the first or after the last.
QStringList UnirSalida(const QStringList &encabezado, const QList<QStringList> &paginas)
{
    QStringList r = encabezado;
    for (qsizetype i = 0; i < paginas.size(); ++i) {
        if (i > 0)
            r.append(QStringLiteral("{\\np}"));
        r += paginas.at(i);
    }
    return r;
}

// Builds the HTML version: one table row per line with origin, description, partida and nine
// amounts, then a totals row, then each note in bold. An empty list prints a no-data message
// instead of the table.
Reporte ReporteRequerimiento(const QList<LineaTrabajo> &filas, const QStringList &notas)
{
    // Every number, the quantity included, prints with two fixed decimals after round2; the totals
    // are summed from the unrounded values.
    const auto numero = [](double v) { return QString::number(round2(v), 'f', 2); };
    const auto celdaDerecha = [](const QString &t) {
        return QStringLiteral("<td align=\"right\">") + t + QStringLiteral("</td>");
    };
    const auto celdaTotal = [](const QString &t) {
        return QStringLiteral(
                   "<td align=\"right\" style=\"Border-Top:Solid 1px;Border-Bottom:Solid 1px\"><b>") +
               t + QStringLiteral("</b></td>");
    };

    Reporte r;
    r.titulo = QStringLiteral("Detalle");
    QString &h = r.html;
    h = EncabezadoReporte();
    h += QStringLiteral("<span class=\"encabezado\">Detalle</span><br><br>\r\n");
    h += QStringLiteral("<table border=0></table><br>\r\n");
    if (filas.isEmpty()) {
        h += QStringLiteral("<span>No hay datos disponibles para este documento</span><br>\r\n");
    } else {
        h += QStringLiteral("<table border=0>\r\n<tr>");
        for (const char *t : {"Origen", "Descripcion", "Partida", "DAI", "Piezas", "Peso Bruto", "Peso Neto",
                              "FOB", "Flete", "Seguro", "Otros", "CIF"})
            h += QStringLiteral("<th>") + QLatin1String(t) + QStringLiteral("</th>");
        h += QStringLiteral("</tr>\r\n");
        double dai = 0, cantidad = 0, bruto = 0, neto = 0, fob = 0, flete = 0, seguro = 0, otros = 0, cif = 0;
        for (const LineaTrabajo &f : filas) {
            h += QStringLiteral("<tr><td align=\"left\">") + EscaparHtml(f.id_pais_origen) +
                 QStringLiteral("</td><td align=\"Left\">") + EscaparHtml(f.descripcion) +
                 QStringLiteral("</td><td align=\"left\">") + EscaparHtml(f.partida) +
                 QStringLiteral("</td>");
            for (double v : {f.dai, f.cantidad, f.bruto, f.neto, f.fob, f.flete, f.seguro, f.otros, f.cif})
                h += celdaDerecha(numero(v));
            h += QStringLiteral("</tr>\r\n");
            dai += f.dai;
            cantidad += f.cantidad;
            bruto += f.bruto;
            neto += f.neto;
            fob += f.fob;
            flete += f.flete;
            seguro += f.seguro;
            otros += f.otros;
            cif += f.cif;
        }
        h += QStringLiteral("<tr>") + celdaTotal(QStringLiteral("    ")) +
             celdaTotal(QStringLiteral("    ")) + celdaTotal(QStringLiteral("TOTALES :"));
        for (double v : {dai, cantidad, bruto, neto, fob, flete, seguro, otros, cif})
            h += celdaTotal(numero(v));
        h += QStringLiteral("</tr>\r\n</table><br>\r\n");
    }
    for (const QString &n : notas)
        h += QStringLiteral("<span class=\"negrita\">") + EscaparHtml(n) + QStringLiteral("</span><br>\r\n");
    h += PieReporte();
    return r;
}

// ---- Work tables ----

namespace {
// Counter that gives each TrabajoRequerimiento a connection name not used before in the process.
int g_conexiones = 0;

// orden, filled by AUTO_INCREMENT, keeps the order of insertion, which PoblarResumen and
// LeerResumen sort by. Being temporary, the table is seen only by the connection that creates it.
QString definicionTabla(const QString &tabla)
{
    // Text columns hold the invoice line's columns whole, so no text is cut on the way.
    return QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS ") + tabla +
           QStringLiteral(
               " (orden INT NOT NULL AUTO_INCREMENT, "
               "id_factura INT NOT NULL DEFAULT 0, linea INT NOT NULL DEFAULT 0, "
               "cantidad DOUBLE NOT NULL DEFAULT 0, id_medida VARCHAR(10) NOT NULL DEFAULT '', "
               "bruto DOUBLE NOT NULL DEFAULT 0, neto DOUBLE NOT NULL DEFAULT 0, "
               "bultos DOUBLE NOT NULL DEFAULT 0, tipo_bultos VARCHAR(20) NOT NULL DEFAULT '', "
               "descripcion VARCHAR(1000) NOT NULL DEFAULT '', caracteristicas TEXT NOT NULL DEFAULT '', "
               "marca VARCHAR(255) NOT NULL DEFAULT '', modelo VARCHAR(255) NOT NULL DEFAULT '', "
               "estado VARCHAR(50) NOT NULL DEFAULT '', cod_fabrica VARCHAR(255) NOT NULL DEFAULT '', "
               "partida VARCHAR(25) NOT NULL DEFAULT '', unitario DOUBLE NOT NULL DEFAULT 0, "
               "fob DOUBLE NOT NULL DEFAULT 0, flete DOUBLE NOT NULL DEFAULT 0, "
               "seguro DOUBLE NOT NULL DEFAULT 0, otros DOUBLE NOT NULL DEFAULT 0, "
               "cif DOUBLE NOT NULL DEFAULT 0, tasa DOUBLE NOT NULL DEFAULT 0, "
               "dai DOUBLE NOT NULL DEFAULT 0, id_pais_origen VARCHAR(10) NOT NULL DEFAULT '', "
               "PRIMARY KEY (orden)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci");
}
} // namespace

TrabajoRequerimiento::TrabajoRequerimiento(const QSqlDatabase &documentos)
{
    // The cloned connection is not opened here; preparar opens it. A separate connection gives the
    // temporary tables their own session, so the work queries all go through trabajo.conexion().
    m_nombreConexion = QStringLiteral("nbx_requerimiento_%1").arg(++g_conexiones);
    m_db = QSqlDatabase::cloneDatabase(documentos, m_nombreConexion);
    // Table names start with the first five characters of the digest of the session user.
    m_base = DigestoMD5(Sistema().UsuarioSesion).left(5);
}

TrabajoRequerimiento::~TrabajoRequerimiento()
{
    // The tables are dropped while the connection is still open.
    if (m_db.isOpen()) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + detalle());
        q.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + resumen());
    }
    m_db.close();
    // The member copy is released first, since removeDatabase warns while a QSqlDatabase for the
    // connection is still alive.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_nombreConexion);
}

QString TrabajoRequerimiento::detalle() const
{
    return TablaTemporal(m_base + QStringLiteral("detalle"));
}

QString TrabajoRequerimiento::resumen() const
{
    return TablaTemporal(m_base + QStringLiteral("resumen"));
}

Resultado TrabajoRequerimiento::preparar()
{
    const QString motivo =
        QStringLiteral("No se pudieron preparar las tablas de trabajo del requerimiento: ");
    // An invalid clone or a failed open fails with the driver's database text, or with the general
    // error text when that is empty.
    if (!m_db.isValid() || (!m_db.isOpen() && !m_db.open())) {
        const QSqlError e = m_db.lastError();
        return Resultado::fallo(motivo + (e.databaseText().isEmpty() ? e.text() : e.databaseText()),
                                kProcesoImprimir);
    }
    QSqlQuery q(m_db);
    for (const QString &t : {detalle(), resumen()}) {
        // CREATE ... IF NOT EXISTS, then DELETE: a table left from an earlier run on this
        // connection is reused but emptied.
        for (const QString &sql : {definicionTabla(t), QStringLiteral("DELETE FROM ") + t}) {
            if (!q.exec(sql)) {
                Resultado r = Resultado::fallo(q, kProcesoImprimir);
                r.mensaje = motivo + r.mensaje;
                return r;
            }
        }
    }
    return Resultado::exito();
}

// Loads one invoice and its lines, spreads the costs with CalcularLineasFactura and inserts the
// lines into the detail table. An invoice that is not found succeeds without inserting anything.
Resultado LlenarDetalle(const QSqlDatabase &db, qint64 idFactura, const QString &tablaDetalle,
                        QStringList *notas)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(
            q,
            QStringLiteral(
                "SELECT numero, modo, fob, cif, flete, seguro, otros FROM facturas WHERE id_factura = ?"),
            {idFactura}))
        return Resultado::fallo(q, QStringLiteral("LlenarDetalle"));
    if (!q.next())
        return Resultado::exito();
    FacturaRequerimiento f;
    f.id = idFactura;
    f.numero = q.value(0).toString();
    f.modoCIF = q.value(1).toInt() != 0;
    f.fob = real(q.value(2));
    f.cif = real(q.value(3));
    f.flete = real(q.value(4));
    f.seguro = real(q.value(5));
    f.otros = real(q.value(6));

    // Zeros fill the positions of fob through cif and of dai, so the row matches ColumnasTrabajo()
    // for lineaDeConsulta; the line totals follow at positions 24 and 25.
    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT id_factura, linea, cantidad, id_medida, bruto, neto, bultos, "
                           "tipo_bultos, descripcion, caracteristicas, marca, modelo, estado, "
                           "cod_fabrica, partida, unitario, 0, 0, 0, 0, 0, tasa, 0, id_pais_origen, "
                           "total, total_cif FROM facturas_detalle WHERE id_factura = ? "
                           "ORDER BY linea, id_linea"),
            {idFactura}))
        return Resultado::fallo(q, QStringLiteral("LlenarDetalle"));
    QList<LineaFacturaRequerimiento> lineas;
    while (q.next()) {
        LineaFacturaRequerimiento l;
        l.datos = lineaDeConsulta(q);
        l.total = real(q.value(24));
        l.totalCIF = real(q.value(25));
        lineas.append(l);
    }
    const LineasCalculadas calculo = CalcularLineasFactura(f, lineas);
    // The note is added only when lines exist, since an invoice with no lines has nothing to
    // spread.
    if (calculo.baseCero && !calculo.lineas.isEmpty() && notas) {
        notas->append(
            QStringLiteral("Factura %1: el valor %2 de la factura es cero; el flete, el seguro y los "
                           "otros gastos no se distribuyeron entre sus líneas.")
                .arg(f.numero, f.modoCIF ? QStringLiteral("C.I.F.") : QStringLiteral("F.O.B.")));
    }
    // Rows are inserted in line order, so orden follows it; a failed insert stops the invoice with
    // that failure.
    InsercionMultiple insercion(db, tablaDetalle, ColumnasTrabajo());
    for (const LineaTrabajo &l : calculo.lineas) {
        if (Resultado r = insercion.agregar(l.valores()); !r)
            return r;
    }
    return insercion.terminar();
}

// Copies the detail lines into the summary table, either as they are (agrupamiento 0) or as one
// row per group (1 to 3); any other value fails.
Resultado PoblarResumen(const QSqlDatabase &db, int agrupamiento, const QString &detalle,
                        const QString &resumen)
{
    const QString proceso = QStringLiteral("PoblarResumen");
    QString sql = QStringLiteral("INSERT INTO ") + resumen + QStringLiteral(" (") + listaColumnas() +
                  QStringLiteral(") ");
    if (agrupamiento == 0) {
        sql += QStringLiteral("SELECT ") + listaColumnas() + QStringLiteral(" FROM ") + detalle +
               QStringLiteral(" ORDER BY id_factura, linea, orden");
    } else {
        QString grupo;
        switch (agrupamiento) {
        case 1:
            grupo = QStringLiteral("partida, id_pais_origen");
            break;
        case 2:
            grupo = QStringLiteral("partida, descripcion, id_pais_origen");
            break;
        case 3:
            grupo = QStringLiteral("partida, descripcion, modelo, id_pais_origen");
            break;
        default:
            return Resultado::fallo(QStringLiteral("Tipo de agrupamiento no válido: %1").arg(agrupamiento),
                                    proceso);
        }
        // The INSERT names listaColumnas(), so the SELECT built here must list its values in
        // exactly that order.
        const QString w = QStringLiteral(" OVER (PARTITION BY ") + grupo + u')';
        const auto suma = [&w](const char *c) {
            return QStringLiteral("SUM(") + QLatin1String(c) + u')' + w + QStringLiteral(" AS s_") +
                   QLatin1String(c);
        };
        // One pass over the detail table: each line with its group's sums and its place in the
        // group, of which the first line is kept.
        sql +=
            QStringLiteral(
                "SELECT id_factura, linea, s_cantidad, id_medida, s_bruto, s_neto, s_bultos, tipo_bultos, "
                "descripcion, caracteristicas, marca, modelo, estado, cod_fabrica, partida, "
                "COALESCE(s_importe / NULLIF(s_cantidad, 0), m_unitario), s_fob, s_flete, s_seguro, s_otros, "
                "s_cif, tasa, s_dai, id_pais_origen FROM (SELECT d.*, ROW_NUMBER() OVER (PARTITION BY ") +
            grupo + QStringLiteral(" ORDER BY orden) AS n, ");
        // Quantities, weights, packages and all amounts are summed over the group. The text
        // columns, tasa and the ids come from the group's first line by orden, and groups sort by
        // that line's id_factura and linea.
        QStringList sumas;
        for (const char *c :
             {"cantidad", "bruto", "neto", "bultos", "fob", "flete", "seguro", "otros", "cif", "dai"})
            sumas.append(suma(c));
        sql += sumas.join(QLatin1String(", "));
        // A group's unit price is its quantity-weighted mean: lines of 2 at 5.00 and 3 at 10.00
        // give 40 / 5 = 8.00. When the group's quantity sums to 0, NULLIF makes the division NULL
        // and the plain average of unitario is used.
        sql += QStringLiteral(", SUM(unitario * cantidad)") + w +
               QStringLiteral(" AS s_importe, AVG(unitario)") + w + QStringLiteral(" AS m_unitario FROM ") +
               detalle + QStringLiteral(" AS d) AS g WHERE n = 1 ORDER BY id_factura, linea, orden");
    }
    QSqlQuery q(db);
    if (!q.exec(sql))
        return Resultado::fallo(q, proceso);
    return Resultado::exito();
}

// Reads the summary back in orden order, replacing the contents of filas; only dai is rounded
// here.
Resultado LeerResumen(const QSqlDatabase &db, const QString &resumen, QList<LineaTrabajo> &filas)
{
    filas.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ") + listaColumnas() + QStringLiteral(" FROM ") + resumen +
                QStringLiteral(" ORDER BY orden")))
        return Resultado::fallo(q, QStringLiteral("LeerResumen"));
    while (q.next()) {
        LineaTrabajo l = lineaDeConsulta(q);
        l.dai = round2(l.dai);
        filas.append(l);
    }
    return Resultado::exito();
}

// ---- The printout ----

FacturasElegidas ElegirFacturas(qint64 idBl)
{
    // Offers the bl's invoices with check boxes and returns the ids chosen.
    EleccionLista e;
    e.titulo = QStringLiteral("Facturas a incluir");
    e.sql = QStringLiteral("SELECT f.id_factura,f.numero,f.serie,p.nombre,f.fob FROM facturas AS f LEFT JOIN "
                           "proveedores AS p ON f.id_proveedor=p.id_proveedor WHERE f.id_bl=? "
                           "ORDER BY f.fecha, f.numero");
    e.parametros = {idBl};
    e.campos = QStringLiteral("id_factura,numero,serie,nombre,fob");
    e.columnas = QStringLiteral("No,Numero,Serie,Nombre,Fob");
    e.columnaRetorno = -1;
    e.casillas = true;
    e.botonesTodos = true;
    e.seleccionMultiple = false;

    FacturasElegidas r;
    // The answer is a comma list. Parts that are not positive whole numbers are skipped, and so
    // are repeated ids; the order given is kept. An empty answer gives no ids.
    const QStringList partes = prompts().elegirDeLista(e).split(u',', Qt::SkipEmptyParts);
    for (const QString &p : partes) {
        bool ok = false;
        const qint64 id = p.trimmed().toLongLong(&ok);
        if (ok && id > 0 && !r.ids.contains(id))
            r.ids.append(id);
    }
    if (!r.ids.isEmpty()) {
        // The supplier comes from the first chosen invoice only.
        r.idProveedor = ZValue(ConexionDocumentos(),
                               QStringLiteral("SELECT id_proveedor FROM facturas WHERE id_factura = ?"),
                               QStringLiteral("id_proveedor"), {r.ids.first()})
                            .toLongLong();
    }
    return r;
}

bool AbrirConProgramaAsociado(const QString &ruta)
{
    // Hands the file to the desktop's associated program; false when none could open it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath()));
}

namespace {

// The header placeholders other than the rows': countries, comments, invoice list, date, user.
Resultado marcadoresEncabezado(const QSqlDatabase &db, qint64 idBl, const FacturasElegidas &elegidas,
                               const AjustesRequerimiento &a, const QStringList &comentarios,
                               const MedidorTexto &medir, Marcadores &m)
{
    QString error;
    // fila fails only when ReemplazarCampos reports an error text; a missing row adds nothing and
    // the header goes on.
    const auto fila = [&](const char *tabla, qint64 clave, const char *columna) {
        error.clear();
        if (!ReemplazarCampos(db, m, QLatin1String(tabla), clave, QLatin1String(columna), &error) &&
            !error.isEmpty())
            return false;
        return true;
    };
    const auto falla = [&] { return Resultado::fallo(error, kProcesoImprimir); };

    // Rows are added in this order: the bl, the first chosen invoice, the bl's importer, then the
    // first invoice's supplier.
    if (!fila("bl", idBl, "id_bl"))
        return falla();
    if (!elegidas.ids.isEmpty() && !fila("facturas", elegidas.ids.first(), "id_factura"))
        return falla();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, QStringLiteral("SELECT id_importador FROM bl WHERE id_bl = ?"), {idBl}))
        return Resultado::fallo(q, kProcesoImprimir);
    const qint64 idImportador = q.next() ? q.value(0).toLongLong() : 0;
    if (idImportador > 0 && !fila("importadores", idImportador, "id_importador"))
        return falla();
    if (elegidas.idProveedor > 0 && !fila("proveedores", elegidas.idProveedor, "id_proveedor"))
        return falla();

    QString listaFacturas;
    if (!elegidas.ids.isEmpty()) {
        // The same IN list and bound ids serve both the country count and the invoice list
        // queries.
        const QString enLista = QStringLiteral(" FROM facturas WHERE id_factura IN (") +
                                marcasParametros(elegidas.ids.size()) + u')';
        const Parametros ids = parametrosIds(elegidas.ids);
        // Country of the first invoice, or "VP" when the invoices have several.
        QString origen, vendedor;
        if (!EjecutarConsulta(
                q,
                QStringLiteral("SELECT id_pais_origen, id_pais_vendedor FROM facturas WHERE id_factura = ?"),
                {elegidas.ids.first()}))
            return Resultado::fallo(q, kProcesoImprimir);
        if (q.next()) {
            origen = q.value(0).toString();
            vendedor = q.value(1).toString();
        }
        if (!EjecutarConsulta(
                q,
                QStringLiteral("SELECT COUNT(DISTINCT id_pais_origen), COUNT(DISTINCT id_pais_vendedor)") +
                    enLista,
                ids))
            return Resultado::fallo(q, kProcesoImprimir);
        if (q.next()) {
            if (q.value(0).toInt() > 1)
                origen = QStringLiteral("VP");
            if (q.value(1).toInt() > 1)
                vendedor = QStringLiteral("VP");
        }
        // Looks up a country's description in the catalogue; a code that is not found gives an
        // empty description.
        const auto pais = [&](const QString &codigo, QString &descripcion) {
            if (!EjecutarConsulta(q,
                                  QStringLiteral("SELECT descripcion FROM ") + PrefijoCatalogos() +
                                      QStringLiteral("paises WHERE id_pais = ?"),
                                  {codigo}))
                return false;
            descripcion = q.next() ? q.value(0).toString() : QString();
            return true;
        };
        QString descOrigen, descVendedor;
        if (!pais(origen, descOrigen) || !pais(vendedor, descVendedor))
            return Resultado::fallo(q, kProcesoImprimir);
        m.agregar(QStringLiteral("@pais_origen;"), descOrigen);
        m.agregar(QStringLiteral("@pais_vendedor;"), descVendedor);

        if (!EjecutarConsulta(q,
                              QStringLiteral("SELECT numero, fecha") + enLista +
                                  QStringLiteral(" ORDER BY fecha, numero"),
                              ids))
            return Resultado::fallo(q, kProcesoImprimir);
        QStringList partes;
        while (q.next()) {
            const QDate fecha = q.value(1).toDate();
            partes.append(q.value(0).toString() + QStringLiteral(" - ") +
                          (fecha.isValid() ? FechaCortaLocal(fecha) : QString()));
        }
        listaFacturas = partes.join(QLatin1String(", "));
    } else {
        m.agregar(QStringLiteral("@pais_origen;"), QString());
        m.agregar(QStringLiteral("@pais_vendedor;"), QString());
    }

    // Comments go to "@comentario_01;" through "@comentario_21;". Missing ones print empty, and
    // comments past the 21st do not appear in the header.
    if (a.comentariosEnEncabezado) {
        for (int i = 1; i <= 21; ++i)
            m.agregar(QStringLiteral("@comentario_") + dosDigitos(i) + u';', comentarios.value(i - 1));
    }
    m.agregar(QStringLiteral("@facturas;"), listaFacturas);
    // Today's date in the current locale, with the short month name between day and year.
    m.agregar(QStringLiteral("@fecha_actual;"),
              QLocale().toString(Ahora().date(), QStringLiteral("dd-MMM-yyyy")));
    m.agregar(QStringLiteral("@usuario;"), Sistema().UsuarioSesion);
    // The invoice list is wrapped to anchoFacturas with no line limit and at least lineasFacturas
    // lines, each under its own "@facturas_NN;".
    const QStringList lineas = LineasAjustadas(listaFacturas, a.anchoFacturas, 0, a.lineasFacturas, medir);
    for (qsizetype i = 0; i < lineas.size(); ++i)
        m.agregar(QStringLiteral("@facturas_") + dosDigitos(int(i + 1)) + u';', lineas.at(i));
    return Resultado::exito();
}

} // namespace

// Runs the whole printout for one bl. It returns either HTML or the path of the written file,
// along with a Resultado that tells success, rejection, cancellation or failure.
SalidaRequerimiento ImprimirDocumento(qint64 idBl, const EntornoRequerimiento &entorno, Interlocutor &yo)
{
    SalidaRequerimiento s;
    const QSqlDatabase db = ConexionDocumentos();
    const AjustesRequerimiento a = LeerAjustesRequerimiento(db);
    if (a.lineasPorHoja < 1) {
        s.resultado =
            Resultado::rechazo(QStringLiteral("El número de líneas por hoja del requerimiento debe ser mayor "
                                              "que cero (Preferencias, Requerimiento)."));
        return s;
    }

    // Options 1 to 4 map to groupings 0 to 3 of PoblarResumen; any other answer cancels.
    const int opcion = yo.elegirOpcion(QStringLiteral("Sin_agrupar,Partida,Descripción_y_partida,"
                                                      "Descripción_partida_y_modelo"),
                                       QStringLiteral("Seleccionar el tipo de agrupamiento para el detalle"));
    if (opcion < 1 || opcion > 4) {
        s.resultado = Resultado::cancelado();
        return s;
    }
    const int agrupamiento = opcion - 1;
    const bool html = Sistema().ReporteHtml;

    QString error;
    // The template is read, and must be valid, even when the output will be HTML.
    const std::optional<PlantillaRequerimiento> plantilla = LeerPlantillaRequerimiento(a.plantilla, &error);
    if (!plantilla) {
        yo.detener(kTituloImpresion, error);
        s.resultado = Resultado::cancelado(error);
        return s;
    }

    QStringList comentarios;
    if (a.pedirComentarios) {
        // An environment that supplies no comments prompt counts as a cancel.
        const std::optional<QString> texto =
            entorno.pedirComentarios ? entorno.pedirComentarios(a.comentario) : std::nullopt;
        if (!texto) {
            s.resultado = Resultado::cancelado();
            return s;
        }
        comentarios = LineasComentario(*texto);
    }
    // A template without [DATA] only draws a warning; the printout goes on with the whole file as
    // header and empty pages.
    if (!plantilla->conDatos) {
        yo.mensaje(QStringLiteral("Imprimir documento"),
                   QStringLiteral("No se encontró la sección [DATA] del reporte"), Icono::Aviso);
    }

    // An empty choice still goes on and prints a report with no lines.
    const FacturasElegidas elegidas = ElegirFacturas(idBl);

    // The busy cursor holds from here until the function returns.
    CursorOcupado ocupado;
    Marcadores encabezado;
    if (Resultado r = marcadoresEncabezado(db, idBl, elegidas, a, comentarios, entorno.medir, encabezado);
        !r) {
        s.resultado = r;
        return s;
    }

    QList<LineaTrabajo> filas;
    QStringList notas;
    {
        // The work tables live inside this block: the destructor drops them and removes the
        // connection before any output is built.
        TrabajoRequerimiento trabajo(db);
        if (Resultado r = trabajo.preparar(); !r) {
            s.resultado = r;
            return s;
        }
        for (qsizetype i = 0; i < elegidas.ids.size(); ++i) {
            yo.estado(QStringLiteral("Requerimiento de partidas: factura %1 de %2")
                          .arg(i + 1)
                          .arg(elegidas.ids.size()));
            // Each invoice is spread on its own, so its rounding difference stays on that
            // invoice's last line.
            if (Resultado r =
                    LlenarDetalle(trabajo.conexion(), elegidas.ids.at(i), trabajo.detalle(), &notas);
                !r) {
                s.resultado = r;
                return s;
            }
        }
        if (Resultado r =
                PoblarResumen(trabajo.conexion(), agrupamiento, trabajo.detalle(), trabajo.resumen());
            !r) {
            s.resultado = r;
            s.modulo = QStringLiteral("ImprimirDocumento");
            return s;
        }
        if (Resultado r = LeerResumen(trabajo.conexion(), trabajo.resumen(), filas); !r) {
            s.resultado = r;
            return s;
        }
    }
    yo.estado(QString());

    // HTML output returns without writing a file.
    if (html) {
        s.html = ReporteRequerimiento(filas, notas);
        return s;
    }

    OpcionesPaginas o;
    o.lineasPorHoja = a.lineasPorHoja;
    o.autoajustar = a.autoajustar;
    o.anchoDescripcion = a.anchoDescripcion;
    o.maximoDescripcion = a.maximoDescripcion;
    o.caracteristicas = a.caracteristicas;
    o.medir = entorno.medir;
    // Comments print at the end of the pages only when they are not in the header; the notes
    // always follow them.
    QStringList finales = a.comentariosEnEncabezado ? QStringList() : comentarios;
    finales += notas;
    const QList<QStringList> paginas = ArmarPaginas(filas, plantilla->pagina, finales, o);
    // The header is filled as one text and split again, which keeps its line count because values
    // carry no line breaks.
    const QStringList cabecera = encabezado.aplicar(plantilla->encabezado.join(u'\n')).split(u'\n');
    const QByteArray bytes = CodificarSalida(UnirSalida(cabecera, paginas), *plantilla);

    // The temporary file keeps the template's extension, so the same associated program opens it.
    QString extension = QFileInfo(a.plantilla).suffix();
    if (extension.isEmpty())
        extension = QStringLiteral("rpv");
    std::unique_ptr<QTemporaryFile> archivo = CrearArchivoTemporal(QStringLiteral("~GA"), extension, &error);
    if (!archivo) {
        s.resultado = Resultado::fallo(error, kProcesoImprimir);
        return s;
    }
    // The path is set before writing, so it appears in the failure message and in the result.
    s.archivo = QFileInfo(archivo->fileName()).absoluteFilePath();
    if (archivo->write(bytes) != bytes.size() || !archivo->flush()) {
        s.resultado = Resultado::fallo(QStringLiteral("No se pudo escribir el archivo ") + s.archivo +
                                           QStringLiteral(": ") + archivo->errorString(),
                                       kProcesoImprimir);
        return s;
    }
    archivo->close();
    // The environment may supply its own opener; otherwise the desktop's associated program is
    // used. A failure to open keeps s.archivo set alongside the failure result.
    const auto abrir = entorno.abrirArchivo ? entorno.abrirArchivo : AbrirConProgramaAsociado;
    if (!abrir(s.archivo)) {
        s.resultado = Resultado::fallo(
            QStringLiteral("No hay un programa que abra el requerimiento impreso en ") + s.archivo,
            kProcesoImprimir);
    }
    return s;
}

} // namespace nbx
