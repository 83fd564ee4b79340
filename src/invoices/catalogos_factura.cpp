/*
 * Reads what the invoice editor's header boxes and detail grid list: id/text lists, single
 * supplier and importer values, the four grid catalogues and the shipping-document picker.
 * Catalogue tables take their prefix from PrefijoCatalogos, while suppliers and importers are read
 * unprefixed. FormaCodigo, read from the settings file, decides how a code and its description
 * combine into the text the grid shows. CatalogosDetalle::leer passes that form to each
 * CatalogoDetalle, which keeps the text and three reverse maps so a shown, typed or imported text
 * leads back to its code. Two external programs are also located by absolute path.
 */
#include "invoices/catalogos_factura.h"

#include "app/sesion.h"
#include "app/usuarios.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace nbx {

namespace {

// Reads a whole id/text list. On failure the result carries LeerListado's error text and the SQL,
// so the log shows which list failed.
Resultado leerFilas(const QSqlDatabase &db, const QString &sql, const Parametros &parametros, Listado &lista)
{
    QString error;
    if (!LeerListado(sql, parametros, lista, &error, db))
        return Resultado::fallo(error, QStringLiteral("Iniciar(") + sql + u')', sql);
    return Resultado::exito();
}

// Returns the first column of the first row, trimmed. A failed query and a missing row both give
// an empty string, so callers cannot tell them apart.
QString valor(const QSqlDatabase &db, const QString &sql, const Parametros &parametros)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, parametros) || !q.next())
        return {};
    return q.value(0).toString().trimmed();
}

} // namespace

// Any [Opciones] concatcodcombofac value other than "0" turns concatenation on, while
// codcombosinicio must be exactly "1" to put the code first. Both default to "0", which shows the
// description alone.
FormaCodigo FormaCodigo::leer()
{
    FormaCodigo f;
    f.concatenar =
        Ini()
            .leer(QStringLiteral("Opciones"), QStringLiteral("concatcodcombofac"), QStringLiteral("0"))
            .trimmed() != QLatin1String("0");
    f.codigoPrimero =
        Ini()
            .leer(QStringLiteral("Opciones"), QStringLiteral("codcombosinicio"), QStringLiteral("0"))
            .trimmed() == QLatin1String("1");
    return f;
}

// Example with id "KG" and description "Kilogramo": no concatenation gives "Kilogramo", code first
// gives "KG - Kilogramo", and otherwise the result is "Kilogramo - KG".
QString FormaCodigo::mostrar(const QString &id, const QString &descripcion) const
{
    if (!concatenar)
        return descripcion;
    return codigoPrimero ? id + QStringLiteral(" - ") + descripcion
                         : descripcion + QStringLiteral(" - ") + id;
}

void CatalogoDetalle::establecer(const Listado &filas, const FormaCodigo &forma)
{
    // All maps are cleared first, so a repeated call replaces the catalogue rather than adding to
    // it.
    m_textos.clear();
    m_textoPorId.clear();
    m_idPorTexto.clear();
    m_idPorDescripcion.clear();
    m_idPorCodigo.clear();
    for (const ElementoLista &e : filas) {
        const QString texto = forma.mostrar(e.id, e.texto);
        m_textos.append(texto);
        m_textoPorId.insert(e.id, texto);
        // Keys are lower-cased so lookups ignore letter case. A later row with the same shown text
        // replaces the earlier one's code.
        m_idPorTexto.insert(texto.toLower(), e.id);
        // When two codes share a description, the first in list order keeps it.
        if (!m_idPorDescripcion.contains(e.texto.toLower()))
            m_idPorDescripcion.insert(e.texto.toLower(), e.id);
        m_idPorCodigo.insert(e.id.toLower(), e.id);
    }
}

QString CatalogoDetalle::texto(const QString &id) const
{
    return m_textoPorId.value(id.trimmed());
}

// Tries the shown text, then the bare description, then the bare code, all lower-cased. Example
// with the code-first form: "kg - kilogramo" hits the first map, "KILOGRAMO" the second, and "kg"
// the third, returning "KG". A blank text returns empty without looking.
QString CatalogoDetalle::id(const QString &texto) const
{
    const QString t = texto.trimmed().toLower();
    if (t.isEmpty())
        return {};
    if (const auto it = m_idPorTexto.constFind(t); it != m_idPorTexto.constEnd())
        return *it;
    if (const auto it = m_idPorDescripcion.constFind(t); it != m_idPorDescripcion.constEnd())
        return *it;
    return m_idPorCodigo.value(t);
}

QString CatalogoDetalle::textoDeDescripcion(const QString &descripcion) const
{
    // Goes from description to code to shown text, so the result is in the grid's current form.
    const QString id = m_idPorDescripcion.value(descripcion.trimmed().toLower());
    return id.isEmpty() ? QString() : m_textoPorId.value(id);
}

QStringList CatalogoDetalle::textos() const
{
    return m_textos;
}

Resultado CatalogosDetalle::leer(const QSqlDatabase &db, const FormaCodigo &f)
{
    // The form is stored before reading so it matches the texts built below.
    forma = f;
    const QString cat = PrefijoCatalogos();
    const struct
    {
        CatalogoDetalle *catalogo;
        QString sql;
    } fuentes[] = {
        {&unidades, QStringLiteral("SELECT id_unidad, descripcion FROM %1unidades ORDER BY descripcion")},
        {&tiposBulto, QStringLiteral("SELECT id_tipo, descripcion FROM %1tipo_bulto ORDER BY descripcion")},
        {&estados,
         QStringLiteral("SELECT id_estado, descripcion FROM %1estado_mercaderia ORDER BY descripcion")},
        {&paises, QStringLiteral("SELECT id_pais, descripcion FROM %1paises ORDER BY descripcion")},
    };
    // Catalogues are read in list order and the first failure returns at once. The ones before it
    // are already replaced; the ones after keep their old contents.
    for (const auto &fuente : fuentes) {
        Listado filas;
        Resultado r = leerFilas(db, fuente.sql.arg(cat), {}, filas);
        if (!r)
            return r;
        fuente.catalogo->establecer(filas, forma);
    }
    return Resultado::exito();
}

Resultado LeerListaFactura(ListaFactura cual, Listado &lista, const QSqlDatabase &db)
{
    // The list is emptied first, so no entries of a previous read remain.
    lista.clear();
    const QString cat = PrefijoCatalogos();
    QString sql;
    switch (cual) {
    case ListaFactura::Importadores:
        // Importers come from the session user's filter and take no query here; every other list
        // goes through leerFilas.
        lista = FiltraImpoUsu(db);
        return Resultado::exito();
    case ListaFactura::Proveedores:
        sql = QStringLiteral("SELECT id_proveedor, nombre FROM proveedores WHERE activo = 1 ORDER BY nombre");
        break;
    case ListaFactura::Paises:
        sql = QStringLiteral("SELECT id_pais, CONCAT(descripcion, ' - ', id_pais) FROM %1paises "
                             "ORDER BY descripcion")
                  .arg(cat);
        break;
    case ListaFactura::Monedas:
        sql = QStringLiteral("SELECT id_moneda, CONCAT(descripcion, ' - ', id_moneda) FROM %1monedas "
                             "ORDER BY descripcion")
                  .arg(cat);
        break;
    case ListaFactura::Incoterms:
        sql =
            QStringLiteral("SELECT id_incoterms, descripcion FROM %1incoterms ORDER BY descripcion").arg(cat);
        break;
    case ListaFactura::TiposFactura:
        sql = QStringLiteral("SELECT id_tipo, descripcion FROM %1tipo_documento WHERE sub_tipo = 2 "
                             "ORDER BY descripcion")
                  .arg(cat);
        break;
    case ListaFactura::Emisores:
        sql = QStringLiteral("SELECT id_emisor, descripcion FROM %1emisores_doc WHERE factura = 1 "
                             "ORDER BY descripcion")
                  .arg(cat);
        break;
    }
    return leerFilas(db, sql, {}, lista);
}

QString NombreProveedor(qint64 idProveedor, const QSqlDatabase &db)
{
    return valor(db, QStringLiteral("SELECT nombre FROM proveedores WHERE id_proveedor = ?"), {idProveedor});
}

QString DireccionProveedor(qint64 idProveedor, const QSqlDatabase &db)
{
    return valor(db, QStringLiteral("SELECT direccion FROM proveedores WHERE id_proveedor = ?"),
                 {idProveedor});
}

QString IncotermProveedor(qint64 idProveedor, const QSqlDatabase &db)
{
    return valor(db, QStringLiteral("SELECT id_incoterms FROM proveedores WHERE id_proveedor = ?"),
                 {idProveedor});
}

QString NombreImportador(qint64 idImportador, const QSqlDatabase &db)
{
    return valor(db, QStringLiteral("SELECT nombre FROM importadores WHERE id_importador = ?"),
                 {idImportador});
}

QString DireccionImportadorFactura(qint64 idImportador, const QSqlDatabase &db)
{
    return valor(db, QStringLiteral("SELECT direccion FROM importadores WHERE id_importador = ?"),
                 {idImportador});
}

QString HintIncoterm(const QString &idIncoterm, const QSqlDatabase &db)
{
    // A blank id skips the query and the id is trimmed before use. No observation, or a failed
    // read, shows "(Sin asignar)".
    const QString observacion =
        idIncoterm.trimmed().isEmpty()
            ? QString()
            : valor(db,
                    QStringLiteral("SELECT observacion FROM %1incoterms WHERE id_incoterms = ?")
                        .arg(PrefijoCatalogos()),
                    {idIncoterm.trimmed()});
    return observacion.isEmpty() ? QStringLiteral("(Sin asignar)") : observacion;
}

void RangoDocumentosEmbarque(const QDate &hoy, QDate &desde, QDate &hasta)
{
    const QString dua = QStringLiteral("dua");
    // A valid ISO date in filtroFec1 wins. Otherwise the filtro preset picks how far back to
    // start, and any unknown preset means today.
    desde = QDate::fromString(Ini().leer(dua, QStringLiteral("filtroFec1")).trimmed(), Qt::ISODate);
    if (!desde.isValid()) {
        switch (Ini().leerEntero(dua, QStringLiteral("filtro"), 0)) {
        case 1:
            desde = hoy.addMonths(-1);
            break;
        case 2:
            desde = hoy.addMonths(-3);
            break;
        case 3:
            desde = hoy.addMonths(-6);
            break;
        case 4:
            desde = hoy.addYears(-1);
            break;
        default:
            desde = hoy;
            break;
        }
    }
    hasta = QDate::fromString(Ini().leer(dua, QStringLiteral("filtroFec2")).trimmed(), Qt::ISODate);
    if (!hasta.isValid())
        hasta = hoy;
    // The start is clamped: anything earlier than three months back becomes 84 days back. So
    // preset 3 (six months) or 4 (one year) ends up 84 days back, while preset 2 lands exactly on
    // three months back and is kept.
    if (desde < hoy.addMonths(-3))
        desde = hoy.addDays(-7 * 12);
}

EleccionLista EleccionDocumentosEmbarque(qint64 idImportador, const QDate &hoy)
{
    QDate desde, hasta;
    RangoDocumentosEmbarque(hoy, desde, hasta);
    EleccionLista e;
    e.titulo = QStringLiteral("Documentos de embarque");
    e.sql = QStringLiteral("SELECT b.id_bl, b.numero, b.serie, DATE_FORMAT(b.fecha, '%d/%m/%Y') AS fecha, "
                           "b.id_importador, i.nombre FROM bl b LEFT JOIN importadores i ON "
                           "i.id_importador = b.id_importador WHERE b.fecha BETWEEN ? AND ?");
    // The dates become whole-day datetime bounds for BETWEEN, from midnight of the start to the
    // last second of the end.
    e.parametros = {desde.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"),
                    hasta.toString(Qt::ISODate) + QStringLiteral(" 23:59:59")};
    // Only a positive importer id narrows the list; zero or less shows every importer's documents.
    if (idImportador > 0) {
        e.sql += QStringLiteral(" AND b.id_importador = ?");
        e.parametros.append(idImportador);
    }
    e.sql += QStringLiteral(" ORDER BY b.id_bl DESC, b.fecha DESC");
    e.campos = QStringLiteral("id_bl,numero,serie,fecha,id_importador,nombre");
    e.columnas = QStringLiteral("Registro,Número,Serie,Fecha,Cód. importador,Importador/Exportador");
    e.columnaRetorno = -1;
    e.casillas = false;
    e.botonesTodos = false;
    e.seleccionMultiple = false;
    return e;
}

QString ProgramaCalculadora()
{
    // The first existing executable of this fixed list, in order, wins.
    for (const char *ruta : {"/usr/bin/gnome-calculator", "/usr/bin/kcalc", "/usr/bin/mate-calc",
                             "/usr/bin/galculator", "/usr/bin/qalculate-gtk", "/usr/bin/xcalc"}) {
        const QFileInfo f(QString::fromLatin1(ruta));
        if (f.isFile() && f.isExecutable())
            return f.absoluteFilePath();
    }
    return {};
}

QString ProgramaConvertidor()
{
    const QString carpeta = Sistema().RutaAplicacion;
    // Only a non-empty, absolute application folder is used, so the converter is never looked up
    // relative to the working directory.
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isAbsolute())
        return {};
    const QFileInfo f(carpeta + QStringLiteral("/convertidor"));
    return f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
}

} // namespace nbx
