/*
 * Drives the editing of one invoice: opening a new or stored one, header changes, detail lines
 * with their item rows, and saving. EdicionFactura owns the invoice model with the detail, totals
 * and three determination grids built over it, temporary tables holding item rows keyed by line
 * ID, and a snapshot of the stored invoice row used to notice another station's save. iniciar and
 * recargar rebuild everything through abrir. Adding, deleting and saving lines keep the IDs,
 * m_conteos and m_claveMaximaUsada in step. guardar and autoGuardar run checks and then
 * guardarPropio, which builds the request that escribir hands to the store.
 */
#include "invoices/edicion_factura.h"

#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/principal.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "invoices/comprobaciones_reglas.h"
#include "invoices/modelo_detalle_factura.h"
#include "invoices/modelo_determinacion.h"
#include "invoices/modelo_totales_factura.h"

#include <QScopeGuard>
#include <QSqlError>

#include <algorithm>

namespace nbx {

namespace {

const QString kModulo = QString::fromLatin1(kModuloFactura);

QString configuracion(const QSqlDatabase &db, const QString &seccion, const QString &clave,
                      const QString &defecto = {})
{
    return LeerConfiguracion(db, seccion, clave, defecto);
}

// Line breaks and the character 0x02 never reach the stored texts.
QString sinSaltos(const QString &texto)
{
    QString t = texto;
    t.remove(QStringLiteral("\r\n"));
    t.remove(u'\r');
    t.remove(u'\n');
    t.remove(QChar(0x02));
    return t;
}

// The connection itself is gone (server restarted, connection killed or dropped): its temporary
// tables went with it.
bool EsConexionPerdida(int codigo)
{
    return codigo == 2006 || codigo == 2013 || codigo == 1927 || codigo == 4031;
}

QString idDeTexto(const Listado &lista, const QString &texto)
{
    // Matching ignores case and compares against both the shown text and the id, and the first
    // match wins; blank or unmatched text gives an empty id, which callers turning it into a
    // number read as 0.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    for (const ElementoLista &e : lista) {
        if (e.texto.compare(t, Qt::CaseInsensitive) == 0 || e.id.compare(t, Qt::CaseInsensitive) == 0)
            return e.id;
    }
    return {};
}

} // namespace

EdicionFactura::EdicionFactura(Interlocutor interlocutor, const QSqlDatabase &db)
    : m_interlocutor(std::move(interlocutor)), m_db(db), m_almacen(db), m_tablas(db),
      m_comprobaciones(ComprobacionesFacturaPredeterminadas()),
      m_aprendizaje(AprendizajeFacturaPredeterminado())
{
    // The model reports through m_interlocutor by pointer; autoGuardar swaps in a silent one only
    // for the length of its save.
    m_modelo.establecerInterlocutor(&m_interlocutor);
    m_detalle = std::make_unique<ModeloDetalleFactura>(m_modelo, m_conteos);
    m_totales = std::make_unique<ModeloTotalesFactura>(m_modelo);
    // The three grids share the model's one sheet, each showing one group of positions: 0..1,
    // 2..13 and 14..18.
    m_determinacion[0] = std::make_unique<ModeloDeterminacion>(
        m_modelo.determinacion(), DeterminacionValor::kPrimeraA, DeterminacionValor::kUltimaA);
    m_determinacion[1] = std::make_unique<ModeloDeterminacion>(
        m_modelo.determinacion(), DeterminacionValor::kPrimeraB, DeterminacionValor::kUltimaB);
    m_determinacion[2] = std::make_unique<ModeloDeterminacion>(
        m_modelo.determinacion(), DeterminacionValor::kPrimeraC, DeterminacionValor::kUltimaC);
    // Every change of the detail's totals refreshes the totals grid.
    QObject::connect(m_detalle.get(), &ModeloDetalleFactura::totalesCambiados, m_totales.get(),
                     &ModeloTotalesFactura::actualizar);
}

EdicionFactura::~EdicionFactura() = default;

ModeloDeterminacion *EdicionFactura::determinacion(int grilla) const
{
    // Only 0, 1 and 2 name a grid; any other index gives nullptr.
    return grilla >= 0 && grilla < 3 ? m_determinacion[grilla].get() : nullptr;
}

void EdicionFactura::establecerComprobaciones(std::unique_ptr<ComprobacionesFactura> comprobaciones)
{
    // A null argument installs a default-constructed object here, as does establecerAprendizaje
    // below, so neither member is null when the save uses it.
    m_comprobaciones = comprobaciones ? std::move(comprobaciones) : std::make_unique<ComprobacionesFactura>();
}

void EdicionFactura::establecerAprendizaje(std::unique_ptr<AprendizajeFactura> aprendizaje)
{
    m_aprendizaje = aprendizaje ? std::move(aprendizaje) : std::make_unique<AprendizajeFactura>();
}

// ---- Opening ----

void EdicionFactura::leerOpciones()
{
    const QString p = QStringLiteral("predeterminado");
    // Negative or non-numeric minutes give 0; the line defaults are active only when "Activo" is
    // exactly "1" after trimming.
    m_minutosAutoGuardado =
        qMax(0, configuracion(m_db, QStringLiteral("factura"), QStringLiteral("guardar"), QStringLiteral("0"))
                    .trimmed()
                    .toInt());
    m_predeterminadoActivo = configuracion(m_db, p, QStringLiteral("Activo")).trimmed() == QLatin1String("1");
    m_estadoPredeterminado = configuracion(m_db, p, QStringLiteral("EstadoFact"));
    m_tipoBultoPredeterminado = configuracion(m_db, p, QStringLiteral("TipoBultoFact"));
    m_marcaPredeterminada = configuracion(m_db, p, QStringLiteral("MarcaFact"));
    m_modeloPredeterminado = configuracion(m_db, p, QStringLiteral("ModeloFact"));
    m_caracteristicasPredeterminadas = configuracion(m_db, p, QStringLiteral("CaractFact"));
}

Resultado EdicionFactura::iniciar(bool nuevo, qint64 idFactura)
{
    // A new invoice, or a non-positive id, opens as new with id 0; m_cargando is set only while a
    // stored invoice loads, and the guard clears it on every return.
    const qint64 id = nuevo || idFactura <= 0 ? 0 : idFactura;
    m_cargando = id > 0;
    const auto alTerminar = qScopeGuard([this] { m_cargando = false; });
    Resultado r = abrir(id == 0, id);
    if (!r) {
        // On failure the snapshot and the temporary tables are dropped, and the process is renamed
        // "Iniciar()" unless the load already named it.
        m_instantanea.reset();
        m_tablas.eliminar();
        if (!r.proceso.startsWith(QLatin1String("CargarDatos")))
            r.proceso = QStringLiteral("Iniciar()");
        return r;
    }
    m_interlocutor.estado(QString());
    // The invoice still opens after the warning; abrir has already made its grids read-only.
    if (m_bloqueado)
        m_interlocutor.detener(QStringLiteral("Aviso"), QString::fromUtf8(kMensajeFacturaFirmada));
    return r;
}

Resultado EdicionFactura::abrir(bool nuevo, qint64 id)
{
    // Fields abrir does not fill are reset so a reopen by recargar starts clean; m_guardados is
    // zeroed here and restored by recargar.
    m_datos = DatosFactura{};
    m_guardados = 0;
    m_bloqueado = false;
    m_revisarIncoterm = false;
    leerOpciones();
    Resultado r = m_catalogos.leer(m_db, FormaCodigo::leer());
    if (!r)
        return r;
    m_modelo.establecerDescripcionKilogramos(m_catalogos.unidades.texto(QStringLiteral("KGS")));
    r = m_tablas.crear();
    if (!r)
        return r;
    m_instantanea = std::make_unique<InstantaneaTabla>(
        m_db, QStringLiteral("facturas"), QStringLiteral("id_factura"), QStringLiteral("facturas"));
    // id is 0 for a new invoice; the row read here is kept in m_filaInstantanea as the copy
    // escribir falls back on.
    r = m_instantanea->crear(id);
    if (!r)
        return r;
    m_instantanea->leerFila(m_filaInstantanea);
    if (nuevo) {
        m_interlocutor.estado(QStringLiteral("Creando nueva factura"));
        EncabezadoFactura e;
        e.calcular = LeerBooleano(configuracion(m_db, QStringLiteral("predeterminado"),
                                                QStringLiteral("chkCancela"), QStringLiteral("0")),
                                  false);
        m_modelo.cargarEncabezado(e);
        m_modelo.determinacion().limpiar();
        m_modelo.establecerLineas({});
        m_conteos.clear();
        m_datos.fecha = Ahora().date();
        aplicarPredeterminados();
        m_detalle->reiniciar();
        // Reset before agregarLinea, so the first line's key 1 exceeds it and no leftover rows are
        // cleared.
        m_claveMaximaUsada = 0;
        r = agregarLinea();
    } else {
        m_interlocutor.estado(QStringLiteral("Cargando datos de factura a  modificar"));
        r = cargar(id);
        int firmadas = 0;
        if (r)
            r = m_almacen.declaracionesFirmadas(id, firmadas);
        // A failed load leaves firmadas at 0, so the invoice is not marked locked.
        m_bloqueado = firmadas > 0;
    }
    m_detalle->establecerSoloLectura(m_bloqueado);
    for (const auto &d : m_determinacion)
        d->establecerSoloLectura(m_bloqueado);
    // The number and series as opened go with each save as numeroCargado and serieCargada.
    m_numeroCargado = m_datos.numero;
    m_serieCargada = m_datos.serie;
    return r;
}

Resultado EdicionFactura::cargar(qint64 id)
{
    EncabezadoFactura e;
    // Each step runs only if the ones before succeeded, and the model is touched only after all of
    // them, so a failed load leaves it unchanged.
    Resultado r = m_almacen.cargar(id, m_datos, e);
    QList<LineaFactura> lineas;
    if (r)
        r = m_almacen.cargarLineas(id, m_catalogos, lineas);
    if (r)
        r = m_tablas.copiar(id);
    if (r)
        r = m_tablas.contarTodas(m_conteos);
    if (r)
        r = m_almacen.cargarDeterminacion(id, m_modelo.determinacion());
    if (!r) {
        if (!r.proceso.startsWith(QLatin1String("Iniciar")))
            r.proceso = QStringLiteral("CargarDatos()");
        return r;
    }
    m_modelo.cargarEncabezado(e);
    // Only reports progress, one status per 100 lines: 250 lines give "Cargando línea 1", "101"
    // and "201".
    for (int i = 0; i < lineas.size(); i += 100)
        m_interlocutor.estado(QStringLiteral("Cargando línea ") + QString::number(i + 1));
    m_modelo.establecerLineas(std::move(lineas));
    // Runs after the lines are in place so their IDs count, together with the item-row keys just
    // counted.
    anotarClaves();
    m_detalle->reiniciar();
    for (const auto &d : m_determinacion)
        d->actualizar();
    return Resultado::exito();
}

Resultado EdicionFactura::recargar()
{
    if (esNuevo())
        return Resultado::exito();
    const qint64 id = m_datos.id;
    // abrir zeroes m_guardados; the number of saves made while the window is open survives the
    // reload.
    const int guardados = m_guardados;
    m_cargando = true;
    const auto alTerminar = qScopeGuard([this] { m_cargando = false; });
    Resultado r = abrir(false, id);
    m_guardados = guardados;
    if (!r) {
        m_interlocutor.mostrar(r, kModulo);
        return r;
    }
    // alRecargar, when set, runs only after a successful reload.
    if (alRecargar)
        alRecargar();
    return r;
}

void EdicionFactura::aplicarPredeterminados()
{
    const QString p = QStringLiteral("predeterminado");
    if (!m_predeterminadoActivo)
        return;
    Listado lista;
    // Each list is read on its own, and one that fails leaves its field as it was; the supplier
    // comes first, so a non-blank configured incoterm below replaces the one taken from the
    // supplier.
    if (LeerListaFactura(ListaFactura::Proveedores, lista, m_db))
        establecerProveedor(
            idDeTexto(lista, configuracion(m_db, p, QStringLiteral("Proveedor"))).toLongLong());
    if (LeerListaFactura(ListaFactura::Importadores, lista, m_db))
        establecerImportador(
            idDeTexto(lista, configuracion(m_db, p, QStringLiteral("Imporatador"))).toLongLong());
    const QString incoterm = configuracion(m_db, p, QStringLiteral("Incoterm"));
    if (!incoterm.trimmed().isEmpty() && LeerListaFactura(ListaFactura::Incoterms, lista, m_db))
        m_datos.idIncoterm = idDeTexto(lista, incoterm);
    if (LeerListaFactura(ListaFactura::Emisores, lista, m_db))
        m_datos.idEmisor = idDeTexto(lista, configuracion(m_db, p, QStringLiteral("Emisor")));
    if (LeerListaFactura(ListaFactura::Paises, lista, m_db))
        m_datos.idPaisOrigen = idDeTexto(lista, configuracion(m_db, p, QStringLiteral("Pais")));
}

// ---- Header ----

void EdicionFactura::establecerProveedor(qint64 idProveedor)
{
    // Non-positive ids clear the supplier and leave the incoterm; a supplier with an incoterm
    // replaces the current one, one without leaves it.
    m_datos.idProveedor = idProveedor > 0 ? idProveedor : 0;
    if (m_datos.idProveedor == 0)
        return;
    const QString incoterm = IncotermProveedor(m_datos.idProveedor, m_db);
    if (!incoterm.isEmpty())
        m_datos.idIncoterm = incoterm;
}

void EdicionFactura::establecerImportador(qint64 idImportador)
{
    m_datos.idImportador = idImportador > 0 ? idImportador : 0;
    // While a stored invoice loads, its stored final importer is kept; otherwise the final
    // importer follows the importer.
    if (!m_cargando)
        m_datos.idImportadorFinal = m_datos.idImportador;
}

void EdicionFactura::establecerMoneda(const QString &idMoneda)
{
    m_modelo.establecerMoneda(idMoneda);
    // Every row of the grid is reported changed after the currency switch.
    m_detalle->lineasCambiadas(0, m_modelo.cantidadLineas() - 1);
}

Resultado EdicionFactura::establecerDocumento(qint64 idBl)
{
    bool existe = false;
    QString numero, serie;
    Resultado r = m_almacen.documentoEmbarque(idBl, existe, numero, serie);
    // A failed lookup is shown and returned, with the shipping document left as it was.
    if (!r) {
        m_interlocutor.mostrar(r, kModulo);
        return r;
    }
    if (!existe) {
        const QString antes = m_datos.numeroBl;
        m_datos.idBl = 0;
        m_datos.numeroBl.clear();
        m_datos.serieBl.clear();
        // The message asks for a document when none was set before, and otherwise names the number
        // that was not found.
        const QString texto =
            antes.isEmpty()
                ? QStringLiteral(
                      "Debe ingresar o seleccionar el documento de embarque al que corresponde esta factura")
                : QStringLiteral("No se encuentra el documento de embarque \"") + antes +
                      QStringLiteral("\" para el importador / exportador seleccionado");
        m_interlocutor.detener(QStringLiteral("Dato requerido"), texto);
        return Resultado::rechazo(texto);
    }
    m_datos.idBl = idBl;
    m_datos.numeroBl = numero;
    m_datos.serieBl = serie;
    return r;
}

QString EdicionFactura::facturasRelacionadas() const
{
    QStringList numeros;
    m_almacen.facturasRelacionadas(m_datos.idBl, m_datos.id, numeros);
    return QStringLiteral("Facturas relacionadas: ") +
           (numeros.isEmpty() ? QStringLiteral("(ninguna)") : numeros.join(QStringLiteral(", ")));
}

QString EdicionFactura::numeroRepetido() const
{
    // Only new invoices with a number are checked; a failed query is treated as no repeat.
    if (!esNuevo() || m_datos.numero.trimmed().isEmpty())
        return {};
    bool existe = false;
    if (!m_almacen.existeNumeroSerie(m_datos.numero, m_datos.serie, 0, existe) || !existe)
        return {};
    if (m_datos.serie.isEmpty())
        return QStringLiteral("El Numero factura:") + m_datos.numero + QStringLiteral("\n\r") +
               QStringLiteral(" ya esta ingresado en otra factura");
    return QStringLiteral("El Numero factura:") + m_datos.numero + QStringLiteral(" y Serie:") +
           m_datos.serie + QStringLiteral("\n\r") + QStringLiteral(" ya estan ingresados en otra factura");
}

// ---- Lines ----

LineaFactura EdicionFactura::lineaNueva() const
{
    LineaFactura l;
    l.unidades = 1.0;
    l.factor = 1.0;
    l.cantidad = 1.0;
    // Each configured default is cut to its column's maximum length.
    if (m_predeterminadoActivo) {
        l.estado = m_catalogos.estados.textoDeDescripcion(m_estadoPredeterminado);
        l.tipoBulto = m_catalogos.tiposBulto.textoDeDescripcion(m_tipoBultoPredeterminado);
        l.marca = m_marcaPredeterminada.left(ModeloDetalleFactura::largoMaximo(ColMarca));
        l.modelo = m_modeloPredeterminado.left(ModeloDetalleFactura::largoMaximo(ColModelo));
        l.caracteristicas =
            m_caracteristicasPredeterminadas.left(ModeloDetalleFactura::largoMaximo(ColCaracteristicas));
    }
    // "VP" (several countries) names no line's country.
    if (m_datos.idPaisOrigen.trimmed().compare(QLatin1String("VP"), Qt::CaseInsensitive) != 0)
        l.origen = m_catalogos.paises.texto(m_datos.idPaisOrigen);
    return l;
}

int EdicionFactura::idMaximo() const
{
    // 0 with no lines, so the first key is 1.
    int maximo = 0;
    for (const LineaFactura &l : m_modelo.lineas())
        maximo = qMax(maximo, l.id);
    return maximo;
}

void EdicionFactura::anotarClaves()
{
    m_claveMaximaUsada = idMaximo();
    // Keys of item rows count too, even when no line holds them, so a new key never lands on them
    // unnoticed.
    for (const QHash<int, int> &filas : std::as_const(m_conteos)) {
        for (auto it = filas.cbegin(); it != filas.cend(); ++it)
            m_claveMaximaUsada = qMax(m_claveMaximaUsada, it.key());
    }
}

Resultado EdicionFactura::prepararClave(int clave)
{
    // Rows left over under this key (their line went without them) must not become the new line's.
    if (clave <= m_claveMaximaUsada) {
        Resultado r = m_tablas.borrarSobrantes(clave - 1);
        if (!r) {
            m_interlocutor.mostrar(r, kModulo);
            return r;
        }
    }
    m_claveMaximaUsada = qMax(m_claveMaximaUsada, clave);
    return Resultado::exito();
}

Resultado EdicionFactura::agregarLinea()
{
    const int maximo = idMaximo();
    // When clearing fails, no line is added.
    Resultado r = prepararClave(maximo + 1);
    if (!r)
        return r;
    LineaFactura l = lineaNueva();
    l.id = maximo + 1;
    m_detalle->insertarLinea(m_modelo.cantidadLineas(), l);
    return r;
}

Resultado EdicionFactura::asegurarId(int fila)
{
    // Out-of-range rows and lines that already have an ID are left alone; only a line with ID 0 or
    // below gets the next key.
    if (fila < 0 || fila >= m_modelo.cantidadLineas() || m_modelo.linea(fila).id > 0)
        return Resultado::exito();
    const int maximo = idMaximo();
    Resultado r = prepararClave(maximo + 1);
    if (!r)
        return r;
    m_modelo.linea(fila).id = maximo + 1;
    m_detalle->lineasCambiadas(fila, fila);
    return r;
}

Resultado EdicionFactura::idsCompletos()
{
    // Stops at the first line whose key cannot be prepared, leaving later lines without one.
    for (int f = 0; f < m_modelo.cantidadLineas(); ++f) {
        Resultado r = asegurarId(f);
        if (!r)
            return r;
    }
    return Resultado::exito();
}

Resultado EdicionFactura::eliminarLinea(int fila)
{
    if (fila < 0 || fila >= m_modelo.cantidadLineas())
        return Resultado::exito();
    const int id = m_modelo.linea(fila).id;
    // A line without an ID has no item rows, so nothing is deleted and no key moves.
    if (id > 0) {
        // Rows are deleted before the line, so when this fails the line stays.
        Resultado r = m_tablas.borrarLinea(id);
        if (!r) {
            m_interlocutor.mostrar(r, kModulo);
            return r;
        }
    }
    m_detalle->quitarLinea(fila);
    if (id > 0) {
        // The keys of later lines follow their item rows down.
        for (int f = 0; f < m_modelo.cantidadLineas(); ++f) {
            if (m_modelo.linea(f).id > id)
                --m_modelo.linea(f).id;
        }
        for (auto it = m_conteos.begin(); it != m_conteos.end(); ++it) {
            QHash<int, int> movidos;
            for (auto c = it->cbegin(); c != it->cend(); ++c) {
                if (c.key() != id)
                    movidos.insert(c.key() > id ? c.key() - 1 : c.key(), c.value());
            }
            *it = movidos;
        }
        m_detalle->lineasCambiadas(0, m_modelo.cantidadLineas() - 1);
    }
    // The grid never stays empty: deleting the last line adds a fresh one.
    if (m_modelo.cantidadLineas() == 0)
        return agregarLinea();
    return Resultado::exito();
}

void EdicionFactura::copiarLineaAnterior(int fila)
{
    // The first line, rows out of range and a locked invoice are ignored.
    if (fila <= 0 || fila >= m_modelo.cantidadLineas() || m_bloqueado)
        return;
    const int id = m_modelo.linea(fila).id;
    LineaFactura copia = m_modelo.linea(fila - 1);
    // The line keeps its own ID, so its item rows stay with it instead of the copied line's.
    copia.id = id;
    m_modelo.linea(fila) = copia;
    m_modelo.recalcularTotales();
    m_detalle->lineasCambiadas(fila, fila);
}

Resultado EdicionFactura::refrescarConteo(const QString &tablaItem, int idLinea)
{
    QHash<int, int> conteos;
    Resultado r = m_tablas.contar(tablaItem, conteos);
    if (!r) {
        m_interlocutor.mostrar(r, kModulo);
        return r;
    }
    // Only this table's counts are replaced; the keys seen raise m_claveMaximaUsada so new lines
    // avoid them.
    m_conteos.insert(tablaItem, conteos);
    for (auto it = conteos.cbegin(); it != conteos.cend(); ++it)
        m_claveMaximaUsada = qMax(m_claveMaximaUsada, it.key());
    if (idLinea > 0)
        m_detalle->marcarVentanaCerrada(tablaItem, idLinea);
    m_detalle->conteosCambiados(tablaItem);
    return r;
}

// ---- Save ----

QStringList EdicionFactura::limpiarLineas()
{
    for (int f = 0; f < m_modelo.cantidadLineas(); ++f) {
        LineaFactura &l = m_modelo.linea(f);
        l.descripcion = sinSaltos(l.descripcion);
        l.caracteristicas = sinSaltos(l.caracteristicas);
        l.decPrecedente = sinSaltos(l.decPrecedente);
    }
    m_detalle->lineasCambiadas(0, m_modelo.cantidadLineas() - 1);
    return ErroresCantidadNegativa(m_modelo.lineas());
}

void EdicionFactura::refrescarDeterminacion()
{
    // The model refreshes the sheet from the header, then each grid reads it again.
    m_modelo.refrescarDeterminacion();
    for (const auto &d : m_determinacion)
        d->actualizar();
}

QString EdicionFactura::textoDeterminacion() const
{
    QStringList grillas;
    for (const auto &d : m_determinacion)
        grillas.append(d->textoTabulado());
    return grillas.join(QStringLiteral("\r\n"));
}

Resultado EdicionFactura::guardar()
{
    m_revisarIncoterm = false;
    // A save already running turns a second request into a cancellation.
    if (m_guardando)
        return Resultado::cancelado();
    if (m_bloqueado || !abierta()) {
        m_interlocutor.detener(QStringLiteral("Aviso"), QString::fromUtf8(kMensajeFacturaFirmada));
        return Resultado::bloqueado(QString::fromUtf8(kMensajeFacturaFirmada));
    }
    // Line texts are cleaned before the checks, so they stay cleaned even when the save is
    // refused.
    const QStringList errores = limpiarLineas();
    // The incoterm reminder, when "MsjAdvInc" is "1", comes before any refusal.
    if (configuracion(m_db, QStringLiteral("Opciones"), QStringLiteral("MsjAdvInc")).trimmed() ==
        QLatin1String("1"))
        m_interlocutor.informar(QStringLiteral("Incoterm"),
                                QStringLiteral("Recuerde revisar el incoterm a trabajar"));
    if (!errores.isEmpty()) {
        m_interlocutor.lista({QString::fromUtf8(kTituloErroresValidacion), errores, true, {}, 600});
        return Resultado::rechazo(errores.join(u'\n'));
    }
    QString titulo;
    const QString texto = ErrorFechaIncoterm(m_datos, &titulo);
    if (!texto.isEmpty()) {
        m_interlocutor.detener(titulo, texto);
        return Resultado::rechazo(texto, QStringLiteral("Valida"));
    }
    Resultado r = guardarPropio(m_interlocutor);
    // The incoterm review runs only after a successful save, and its answer is kept in
    // m_revisarIncoterm.
    if (r)
        m_revisarIncoterm = m_comprobaciones->revisarIncoterm(*this, m_interlocutor);
    return r;
}

Resultado EdicionFactura::autoGuardar()
{
    if (m_guardando || m_bloqueado || !abierta())
        return Resultado::cancelado();
    // The model reports through the silent interlocutor during the save; the guard, declared after
    // it, restores m_interlocutor on every return before the local goes away.
    Interlocutor silencioso = Interlocutor::silencioso();
    m_modelo.establecerInterlocutor(&silencioso);
    const auto restaurar = qScopeGuard([this] { m_modelo.establecerInterlocutor(&m_interlocutor); });
    // What the Guardar command refuses is not written by the automatic save either.
    if (!ErroresCantidadNegativa(m_modelo.lineas()).isEmpty() || !ErrorFechaIncoterm(m_datos).isEmpty())
        return Resultado::cancelado(QStringLiteral("La factura aún no cumple las comprobaciones de Guardar"));
    // Only this status text goes through the window's interlocutor; the lines are not cleaned as
    // Guardar does.
    m_interlocutor.estado(QStringLiteral("Iniciando auto guardado..."));
    return guardarPropio(silencioso);
}

Resultado EdicionFactura::validarDatos()
{
    return m_comprobaciones->validarDatos(*this, m_interlocutor);
}

Resultado EdicionFactura::guardarPropio(Interlocutor &interlocutor)
{
    if (m_bloqueado)
        return Resultado::bloqueado(QString::fromUtf8(kMensajeFacturaFirmada));
    // m_guardando turns away guardar and autoGuardar until the guard clears it on any return.
    m_guardando = true;
    const auto alTerminar = qScopeGuard([this] { m_guardando = false; });
    // The sheet is refreshed from the header before the checks and before its values are copied
    // into the request.
    refrescarDeterminacion();
    // Every line needs an ID before its item rows and codes go with the request.
    Resultado r = idsCompletos();
    if (!r)
        return r;

    QStringList aceptadas;
    r = m_comprobaciones->advertencias(*this, interlocutor, aceptadas);
    if (!r)
        return r.desenlace == Desenlace::Cancelado ? interlocutor.cancelado(r.mensaje) : r;
    bool sumasCoinciden = false;
    r = m_comprobaciones->encabezadoYLineas(*this, interlocutor, aceptadas, sumasCoinciden);
    if (!r)
        return r.desenlace == Desenlace::Cancelado ? interlocutor.cancelado(r.mensaje) : r;

    PeticionGuardadoFactura p;
    p.datos = m_datos;
    // Number and series are trimmed in the request only; m_datos keeps them as typed.
    p.datos.numero = m_datos.numero.trimmed();
    p.datos.serie = m_datos.serie.trimmed();
    p.numeroCargado = m_numeroCargado;
    p.serieCargada = m_serieCargada;
    p.idMoneda = m_modelo.encabezado().idMoneda;
    // sumasCoinciden, set by the header-and-line checks, decides how the amounts are computed.
    p.importes = CalcularImportesGuardado(m_modelo, sumasCoinciden, OpcionesPrefijo::leer(m_db));
    p.lineas = m_modelo.lineas();
    p.codigos.reserve(p.lineas.size());
    p.ids.reserve(p.lineas.size());
    for (const LineaFactura &l : std::as_const(p.lineas)) {
        // Catalog codes are looked up from each line's shown texts, in the same order as p.lineas
        // and p.ids.
        p.codigos.append({m_catalogos.unidades.id(l.medida), m_catalogos.tiposBulto.id(l.tipoBulto),
                          m_catalogos.estados.id(l.estado), m_catalogos.paises.id(l.origen)});
        p.ids.append(l.id);
    }
    for (int i = 0; i < DeterminacionValor::kCasillas; ++i)
        p.determinacion[std::size_t(i)] = m_modelo.determinacion().valor(i);
    p.textoDetalle = m_detalle->textoTabulado();
    p.textoDeterminacion = textoDeterminacion();
    p.textoTotales = m_totales->textoTabulado();
    p.advertencias = aceptadas;
    return escribir(interlocutor, p);
}

Resultado EdicionFactura::escribir(Interlocutor &interlocutor, PeticionGuardadoFactura &p)
{
    interlocutor.estado(QStringLiteral("Guardando encabezado"));
    // The snapshot row is kept aside: should the connection go, its temporary table goes too.
    QVariantMap filaInstantanea;
    // When the connection went while the invoice sat open, the copy kept in memory stands in.
    if (!m_instantanea->leerFila(filaInstantanea))
        filaInstantanea = m_filaInstantanea;
    // So are the item rows entered since the last save.
    TablasItemFactura::FilasEnMemoria filasItems;
    // The rows are kept only when they could be read; conFilasItems tells restablecerConexion
    // whether to use them.
    const bool conFilasItems = m_tablas.leerFilas(filasItems).ok();
    qint64 id = 0;
    Resultado r = m_almacen.guardar(p, *m_instantanea, m_tablas, m_aprendizaje.get(), &id);
    // On a conflict the user chooses: Sí saves again with forzar set, No reloads the stored
    // invoice and cancels, and Cancelar or any other answer returns to the invoice unsaved; only
    // one forced retry is made.
    if (r.desenlace == Desenlace::Conflicto) {
        // The transaction is over: the question holds no lock.
        const int respuesta = interlocutor.mensaje(
            QStringLiteral("Comprobación"),
            r.mensaje +
                QStringLiteral("\n\n¿Desea guardar sus cambios de todas formas? Los cambios del otro usuario "
                               "se perderán.\n\nSí: guardar sus cambios.\nNo: descartar sus cambios y "
                               "recargar la factura como quedó guardada.\nCancelar: volver a la factura sin "
                               "guardar."),
            Icono::Pregunta, {BotonSi | BotonNo | BotonCancelar, BotonCancelar});
        if (respuesta == BotonNo) {
            recargar();
            return Resultado::cancelado(r.mensaje);
        }
        if (respuesta != BotonSi)
            return interlocutor.cancelado(r.mensaje);
        p.forzar = true;
        r = m_almacen.guardar(p, *m_instantanea, m_tablas, m_aprendizaje.get(), &id);
    }
    interlocutor.estado(QString());
    switch (r.desenlace) {
    case Desenlace::Exito:
        break;
    case Desenlace::Bloqueado:
        // A save refused as locked makes the detail grid read-only until the invoice is opened
        // again.
        m_bloqueado = true;
        m_detalle->establecerSoloLectura(true);
        interlocutor.detener(QStringLiteral("Aviso"), r.mensaje);
        return r;
    default:
        // Only a failed save whose code marks a lost connection gets the connection rebuilt and
        // the longer message; other failures are shown as they came.
        if (r.desenlace == Desenlace::Fallo && EsConexionPerdida(r.codigo)) {
            const Resultado restablecida =
                restablecerConexion(filaInstantanea, conFilasItems ? &filasItems : nullptr);
            // Lost while the server confirmed it, the save may have been stored (a cluster node may
            // have handed it on already): only the next save can tell, by the document's version.
            const bool enConfirmacion = r.proceso.contains(QLatin1String("COMMIT"));
            r.mensaje +=
                enConfirmacion
                    ? QStringLiteral("\n\nSe perdió la conexión con el servidor mientras confirmaba el "
                                     "guardado: no se sabe si la factura quedó guardada; si quedó, al "
                                     "guardar de nuevo se avisará que otro usuario la guardó.")
                    : QStringLiteral("\n\nSe perdió la conexión con el servidor durante el guardado: la "
                                     "factura guardada quedó como estaba.");
            if (!restablecida)
                r.mensaje +=
                    QStringLiteral(" No fue posible restablecer la conexión: ") + restablecida.mensaje;
            else
                r.mensaje +=
                    QStringLiteral(" Se restableció la conexión y los datos de la ventana se conservan "
                                   "para guardarlos de nuevo") +
                    (conFilasItems ? QStringLiteral(".")
                                   : QStringLiteral("; los detalles de ítems ingresados desde el "
                                                    "último guardado deben ingresarse otra vez."));
        }
        interlocutor.mostrar(r, kModulo);
        return r;
    }
    // The id is stored so a new invoice becomes a stored one for later saves and reloads.
    m_datos.id = id;
    ++m_guardados;
    // The snapshot copy is refreshed to the row just saved, ready as the fallback for the next
    // save.
    m_instantanea->leerFila(m_filaInstantanea);
    m_numeroCargado = p.datos.numero;
    m_serieCargada = p.datos.serie;
    // The scratch rows were renumbered with the lines: the grid's keys are their positions now.
    for (int f = 0; f < m_modelo.cantidadLineas(); ++f)
        m_modelo.linea(f).id = f + 1;
    ConteosItems conteos;
    // When the counts cannot be read, the previous ones stay.
    if (m_tablas.contarTodas(conteos))
        m_conteos = conteos;
    anotarClaves();
    m_detalle->lineasCambiadas(0, m_modelo.cantidadLineas() - 1);
    // Amount warnings are listed after the save, then the configured message when "ActivaMjFact"
    // is "1".
    if (!p.importes.avisos.isEmpty())
        interlocutor.lista({QStringLiteral("Guardar datos"), p.importes.avisos, false, {}, 0});
    if (configuracion(m_db, QStringLiteral("Opciones"), QStringLiteral("ActivaMjFact")).trimmed() ==
        QLatin1String("1"))
        interlocutor.informar(QStringLiteral("Factura"),
                              configuracion(m_db, QStringLiteral("Opciones"), QStringLiteral("MensjFact")));
    return r;
}

Resultado EdicionFactura::restablecerConexion(const QVariantMap &filaInstantanea,
                                              const TablasItemFactura::FilasEnMemoria *filasItems)
{
    // The copy shares its connection with m_db, so closing and reopening it reconnects m_db as
    // well.
    QSqlDatabase db = m_db;
    db.close();
    if (!db.open())
        return Resultado::fallo(db.lastError().text(), QStringLiteral("Guardar(reconexión)"));
    // The temporary tables went with the old connection: made again with the rows they held before
    // the save (from what is stored when those could not be read), the snapshot with the row it
    // held, so another station's save is still noticed.
    Resultado r = m_tablas.crear();
    // Kept rows are written back when they were read; otherwise a stored invoice gets its stored
    // rows again and a new one starts with none.
    if (r && filasItems)
        r = m_tablas.escribirFilas(*filasItems);
    else if (r && !esNuevo())
        r = m_tablas.copiar(m_datos.id);
    if (r)
        r = m_tablas.contarTodas(m_conteos);
    // Keys are noted even when a step failed, from whatever counts are in place.
    anotarClaves();
    if (r)
        r = m_instantanea->crear(0);
    // The kept snapshot row goes into the recreated snapshot table under sesion().BaseTemporal; an
    // empty row leaves the table without one.
    if (r && !filaInstantanea.isEmpty()) {
        Fila fila;
        for (auto it = filaInstantanea.cbegin(); it != filaInstantanea.cend(); ++it)
            fila.con(it.key(), it.value());
        r = InsertarFila(m_db, sesion().BaseTemporal + u'.' + m_instantanea->nombre(), fila);
    }
    // The grid is told the counts changed whether or not the rebuild succeeded.
    m_detalle->conteosCambiados();
    return r;
}

} // namespace nbx
