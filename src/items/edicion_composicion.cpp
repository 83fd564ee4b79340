/*
 * Implements the window-less composition editor. iniciar() binds the database, a scratch-table
 * store and the line id, loads the table list and puts the line's rows into the model.
 * descripciones() reads a table's entries on demand. agregar() and eliminar() change only the
 * model, and guardar() hands the model's rows to the store. guardar() refuses until iniciar() has
 * created the store, and the read-only flag blocks every change.
 */
#include "items/edicion_composicion.h"

namespace nbx {

namespace {
const QString kModulo = QString::fromUtf8(kModuloComposicion);
}

EdicionComposicion::EdicionComposicion(Interlocutor interlocutor)
    : m_interlocutor(std::move(interlocutor)), m_modelo(std::make_unique<ModeloComposicion>())
{
}

EdicionComposicion::~EdicionComposicion() = default;

Resultado EdicionComposicion::iniciar(const QSqlDatabase &db, const QString &tabla, qint64 idLinea)
{
    m_db = db;
    m_almacen = std::make_unique<AlmacenItems>(db, tabla);
    m_idLinea = idLinea;
    QString error;
    // A table list that cannot be read does not stop iniciar(): the failure is shown and the rows
    // are still read. Only a failure reading the rows ends it early.
    if (!LeerListado(QStringLiteral("SELECT id_tabla, descripcion FROM ") + PrefijoCatalogos() +
                         QStringLiteral("tablas ORDER BY descripcion, id_tabla"),
                     {}, m_tablas, &error, db))
        m_interlocutor.mostrar(Resultado::fallo(error, QStringLiteral("CargarCombo(tablas)")), kModulo);
    QList<ElementoComposicion> elementos;
    const Resultado r = m_almacen->leerComposicion(idLinea, elementos);
    if (!r) {
        m_interlocutor.mostrar(r, kModulo);
        return r;
    }
    m_modelo->establecerElementos(elementos);
    return Resultado::exito();
}

Listado EdicionComposicion::descripciones(const QString &idTabla)
{
    Listado lista;
    // With no table chosen, the result is an empty list; no query runs and nothing is shown.
    if (idTabla.isEmpty())
        return lista;
    QString error;
    if (!LeerListado(QStringLiteral("SELECT codigo, descripcion FROM ") + PrefijoCatalogos() +
                         QStringLiteral("descripciones WHERE id_tabla = ? ORDER BY descripcion, codigo"),
                     {idTabla}, lista, &error, m_db)) {
        m_interlocutor.mostrar(Resultado::fallo(error, QStringLiteral("CargarCombo(descripciones)")),
                               kModulo);
        // Cleared so that a partly read list never reaches the caller.
        lista.clear();
    }
    return lista;
}

Resultado EdicionComposicion::agregar(const ElementoLista &tabla, const ElementoLista &descripcion,
                                      bool *agregado)
{
    if (agregado)
        *agregado = false;
    if (m_soloLectura)
        return Resultado::rechazo({});
    if (tabla.id.isEmpty() || descripcion.id.isEmpty()) {
        const QString texto = QStringLiteral("Se debe seleccionar un elemento para agregarlo");
        m_interlocutor.detener(QStringLiteral("Agregar"), texto, Icono::Aviso);
        return Resultado::rechazo(texto);
    }
    // The model keys tables by number. toInt() gives 0 for an id that is not numeric.
    const int idTabla = tabla.id.toInt();
    // A pair already in the grid counts as Exito but leaves agregado false, so the caller can tell
    // a no-op from an addition.
    if (m_modelo->contiene(idTabla, descripcion.id))
        return Resultado::exito();
    m_modelo->agregar({idTabla, descripcion.id, tabla.texto, descripcion.texto});
    if (agregado)
        *agregado = true;
    return Resultado::exito();
}

bool EdicionComposicion::eliminar(int fila)
{
    // Read-only mode or a row outside the model returns false before the user is asked anything.
    if (m_soloLectura || fila < 0 || fila >= m_modelo->rowCount())
        return false;
    if (!m_interlocutor.preguntar(QStringLiteral("Confirmar"),
                                  QStringLiteral("¿Eliminar la fila seleccionada?")))
        return false;
    return m_modelo->removeRows(fila, 1);
}

Resultado EdicionComposicion::guardar()
{
    if (m_soloLectura || !m_almacen)
        return Resultado::rechazo({});
    const Resultado r = m_almacen->reemplazarComposicion(m_idLinea, m_modelo->elementos());
    // The scratch rows are left to the store's replace; a failure is shown here and returned as
    // is.
    if (!r)
        m_interlocutor.mostrar(r, kModulo);
    return r;
}

} // namespace nbx
