#include "invoices/catalogos_factura.h"

#include "app/sesion.h"
#include "app/usuarios.h"

#include <QSqlQuery>

namespace nbx {

namespace {

Resultado leerFilas(const QSqlDatabase &db, const QString &sql, const Parametros &parametros, Listado &lista)
{
    QString error;
    if (!LeerListado(sql, parametros, lista, &error, db))
        return Resultado::fallo(error, QStringLiteral("Iniciar(") + sql + u')', sql);
    return Resultado::exito();
}

QString valor(const QSqlDatabase &db, const QString &sql, const Parametros &parametros)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, parametros) || !q.next())
        return {};
    return q.value(0).toString().trimmed();
}

} // namespace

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

QString FormaCodigo::mostrar(const QString &id, const QString &descripcion) const
{
    if (!concatenar)
        return descripcion;
    return codigoPrimero ? id + QStringLiteral(" - ") + descripcion
                         : descripcion + QStringLiteral(" - ") + id;
}

void CatalogoDetalle::establecer(const Listado &filas, const FormaCodigo &forma)
{
    m_textos.clear();
    m_textoPorId.clear();
    m_idPorTexto.clear();
    m_idPorDescripcion.clear();
    m_idPorCodigo.clear();
    for (const ElementoLista &e : filas) {
        const QString texto = forma.mostrar(e.id, e.texto);
        m_textos.append(texto);
        m_textoPorId.insert(e.id, texto);
        m_idPorTexto.insert(texto.toLower(), e.id);
        if (!m_idPorDescripcion.contains(e.texto.toLower()))
            m_idPorDescripcion.insert(e.texto.toLower(), e.id);
        m_idPorCodigo.insert(e.id.toLower(), e.id);
    }
}

QString CatalogoDetalle::texto(const QString &id) const
{
    return m_textoPorId.value(id.trimmed());
}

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
    const QString id = m_idPorDescripcion.value(descripcion.trimmed().toLower());
    return id.isEmpty() ? QString() : m_textoPorId.value(id);
}

QStringList CatalogoDetalle::textos() const
{
    return m_textos;
}

Resultado CatalogosDetalle::leer(const QSqlDatabase &db, const FormaCodigo &f)
{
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
    lista.clear();
    const QString cat = PrefijoCatalogos();
    QString sql;
    switch (cual) {
    case ListaFactura::Importadores:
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
    const QString observacion =
        idIncoterm.trimmed().isEmpty()
            ? QString()
            : valor(db,
                    QStringLiteral("SELECT observacion FROM %1incoterms WHERE id_incoterms = ?")
                        .arg(PrefijoCatalogos()),
                    {idIncoterm.trimmed()});
    return observacion.isEmpty() ? QStringLiteral("(Sin asignar)") : observacion;
}

} // namespace nbx
