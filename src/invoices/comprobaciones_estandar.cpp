/*
 * Runs the checks made before an invoice being edited is saved. The free functions read the
 * database: duplicate numbers, vehicle rows and incoterm rules. ComprobacionesFacturaEstandar
 * turns those reads and the edit object's data into inputs for the rule functions, then passes
 * each finding to the Interlocutor as a list, a question or a stop. encabezadoYLineas runs the
 * header stage before the line stage, and a failed Resultado from either ends the run. A question
 * that is declined returns interlocutor.cancelado(), and findings the user accepts are appended to
 * the caller's list.
 */
#include "invoices/comprobaciones_estandar.h"

#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/descripciones_minimas.h"
#include "invoices/almacen_facturas.h"
#include "invoices/catalogos_factura.h"
#include "invoices/edicion_factura.h"
#include "invoices/modelo_detalle_factura.h"
#include "invoices/tablas_item_factura.h"

#include <QSqlQuery>

namespace nbx {

namespace {

// Process name put on every failed read and every rejection made here.
const QString kProceso = QStringLiteral("Comprobar");

// Forward-only because each result here is walked once, in order. A failed query becomes a failure
// carrying the query's error and the process "Comprobar".
Resultado consultar(QSqlQuery &q, const QString &sql, const Parametros &p)
{
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, p))
        return Resultado::fallo(q, kProceso);
    return Resultado::exito();
}

// Only the searched id is trimmed, not the list's ids, and the comparison ignores case. An empty
// list gives false.
bool enLista(const Listado &lista, const QString &id)
{
    for (const ElementoLista &e : lista) {
        if (e.id.compare(id.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A failed read of the checks: told (module "Factura", process "Comprobar") and the check fails.
Resultado fallaComprobacion(Resultado r, Interlocutor &interlocutor)
{
    r.proceso = kProceso;
    interlocutor.mostrar(r, QString::fromLatin1(kModuloFactura));
    return r;
}

// Read from the settings file on every call. Only the exact value "1", after trimming, turns it
// on.
bool validaFact()
{
    return Ini().leer(QStringLiteral("Opciones"), QStringLiteral("ValidaFact")).trimmed() ==
           QLatin1String("1");
}

} // namespace

// Number and series are trimmed before comparing. An idExcluido of 0 or less is sent as 0, so an
// invoice without an id is compared against every row whose id is not 0. duplicados stays 0 when
// the query fails or returns no row.
Resultado ContarDuplicadosFactura(const QSqlDatabase &db, const QString &numero, const QString &serie,
                                  qint64 idProveedor, qint64 idExcluido, int &duplicados)
{
    duplicados = 0;
    QSqlQuery q(db);
    Resultado r =
        consultar(q,
                  QStringLiteral("SELECT COUNT(*) FROM facturas WHERE numero = ? AND serie = ? AND "
                                 "id_proveedor = ? AND id_factura <> ?"),
                  {numero.trimmed(), serie.trimmed(), idProveedor, idExcluido > 0 ? idExcluido : 0});
    if (r && q.next())
        duplicados = q.value(0).toInt();
    return r;
}

// The checked columns are quoted one by one and the table is quoted as a qualified name. Each
// row's values are keyed by column name at result index i + 2, because id_linea and orden come
// first. A NULL becomes an empty string. Rows come sorted by orden, then id_linea.
Resultado LeerVehiculosComprobacion(const QSqlDatabase &db, const QString &tabla,
                                    QList<FilaVehiculoComprobacion> &filas)
{
    filas.clear();
    const QStringList &columnas = ColumnasVehiculoComprobadas();
    QStringList citadas;
    for (const QString &c : columnas)
        citadas.append(CitarIdentificador(c));
    QSqlQuery q(db);
    Resultado r = consultar(q,
                            QStringLiteral("SELECT id_linea, orden, ") + citadas.join(QStringLiteral(", ")) +
                                QStringLiteral(" FROM ") + CitarNombreCalificado(tabla) +
                                QStringLiteral(" ORDER BY orden, id_linea"),
                            {});
    while (r && q.next()) {
        FilaVehiculoComprobacion f;
        f.idLinea = q.value(0).toLongLong();
        f.orden = q.value(1).toLongLong();
        for (int i = 0; i < columnas.size(); ++i) {
            const QVariant v = q.value(i + 2);
            f.valores.insert(columnas.at(i), v.isNull() ? QString() : v.toString());
        }
        filas.append(f);
    }
    return r;
}

// The key matched in conf_incoterm is the first 3 characters of the incoterm's description. When
// there is no such row, or its description is empty, the id itself is used: an id "FOB" with no
// row looks up "FOB". Only the first matching rule is read, and regla stays empty when none
// matches.
Resultado LeerReglaIncoterm(const QSqlDatabase &db, const QString &idIncoterm, ReglaIncoterm &regla,
                            bool &encontrada)
{
    regla = {};
    encontrada = false;
    const QString cat = PrefijoCatalogos();
    QSqlQuery q(db);
    Resultado r =
        consultar(q,
                  QStringLiteral("SELECT c.flete, c.seguro, c.otros FROM %1conf_incoterm c WHERE "
                                 "c.incoterm = LEFT(COALESCE((SELECT NULLIF(i.descripcion, '') FROM "
                                 "%1incoterms i WHERE i.id_incoterms = ?), ?), 3)")
                      .arg(cat),
                  {idIncoterm.trimmed(), idIncoterm.trimmed()});
    if (r && q.next()) {
        encontrada = true;
        regla = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    }
    return r;
}

ComprobacionesFacturaEstandar::ComprobacionesFacturaEstandar(std::function<void(CasillaFactura)> enfocar)
    : m_enfocar(std::move(enfocar))
{
}

// A failed vehicle read does not stop the warnings. It is added as one more warning carrying the
// error message.
QStringList ComprobacionesFacturaEstandar::leerAdvertencias(EdicionFactura &edicion)
{
    QStringList advertencias = AdvertenciasRequeridas(edicion.datos());
    QList<FilaVehiculoComprobacion> vehiculos;
    const Resultado r = LeerVehiculosComprobacion(
        edicion.conexion(), edicion.tablaItem(QLatin1String(kTablaVehiculos)), vehiculos);
    if (r)
        advertencias += AdvertenciasVehiculos(vehiculos);
    else
        advertencias.append(QStringLiteral("No se pudo verificar los datos de vehículos: ") + r.mensaje);

    QList<LineaDescripcion> lineas;
    for (const LineaFactura &l : edicion.modelo().lineas())
        lineas.append({l.id, l.partida, l.descripcion, l.caracteristicas});
    advertencias +=
        VerificarDescripcionesMinimas(CatalogoDescripciones(edicion.conexion(), PrefijoCatalogos()),
                                      {edicion.tablaItem(QLatin1String(kTablaNombreComercial)),
                                       edicion.tablaItem(QLatin1String(kTablaCaracteristicas))},
                                      lineas);
    return advertencias;
}

// All warnings are offered together with an " Omitir " button. Declining cancels the save, and
// accepting appends every warning to aceptadas.
Resultado ComprobacionesFacturaEstandar::advertencias(EdicionFactura &edicion, Interlocutor &interlocutor,
                                                      QStringList &aceptadas)
{
    const QStringList lista = leerAdvertencias(edicion);
    if (lista.isEmpty())
        return Resultado::exito();
    if (!interlocutor.lista({QStringLiteral("Guardar datos"), lista, false, QStringLiteral(" Omitir "), 0}))
        return interlocutor.cancelado();
    aceptadas += lista;
    return Resultado::exito();
}

// The text is shown only when it is non-empty. Focus moves to the finding's cell only when a
// callback was given and the interlocutor is not silent. A non-blocking finding lets the checks go
// on. A blocking one becomes a rejection carrying its text, or the invoice-type message when the
// text is empty.
Resultado ComprobacionesFacturaEstandar::mostrarHallazgo(const HallazgoEncabezado &h,
                                                         Interlocutor &interlocutor)
{
    if (!h.texto.isEmpty())
        interlocutor.detener(h.titulo, h.texto);
    if (m_enfocar && !interlocutor.esSilencioso())
        m_enfocar(h.casilla);
    if (!h.bloquea)
        return Resultado::exito();
    return Resultado::rechazo(
        h.texto.isEmpty() ? QStringLiteral("Se debe seleccionar el tipo de factura") : h.texto, kProceso);
}

Resultado ComprobacionesFacturaEstandar::encabezado(EdicionFactura &edicion, Interlocutor &interlocutor,
                                                    bool sinDuplicado)
{
    const QSqlDatabase &db = edicion.conexion();
    EncabezadoComprobacion e;
    e.datos = edicion.datos();
    e.idMoneda = edicion.modelo().encabezado().idMoneda;
    e.cambio = edicion.modelo().encabezado().cambio;
    e.sinDuplicado = sinDuplicado;
    e.lote = interlocutor.esSilencioso();
    const struct
    {
        ListaFactura lista;
        QString id;
        bool *resultado;
    } listas[] = {
        {ListaFactura::Importadores, QString::number(e.datos.idImportador), &e.importadorEnLista},
        {ListaFactura::Proveedores, QString::number(e.datos.idProveedor), &e.proveedorEnLista},
        {ListaFactura::Paises, e.datos.idPaisVendedor, &e.paisVendedorEnLista},
        {ListaFactura::Monedas, e.idMoneda, &e.monedaEnLista},
    };
    // The four lists are read in turn, and the first failed read is shown and ends the check
    // before any rule runs.
    for (const auto &l : listas) {
        Listado lista;
        const Resultado r = LeerListaFactura(l.lista, lista, db);
        if (!r)
            return fallaComprobacion(r, interlocutor);
        *l.resultado = enLista(lista, l.id);
    }
    // No duplicate count is made for a blank number or when the caller already made one. The
    // supplier's name is read only for the duplicate message.
    if (!sinDuplicado && !e.datos.numero.trimmed().isEmpty()) {
        const Resultado r = ContarDuplicadosFactura(db, e.datos.numero, e.datos.serie, e.datos.idProveedor,
                                                    e.datos.id, e.duplicados);
        if (!r)
            return fallaComprobacion(r, interlocutor);
        if (e.duplicados > 0)
            e.nombreProveedor = NombreProveedor(e.datos.idProveedor, db);
    }
    // Findings are shown in the order the rules return them, and the first blocking one stops the
    // header stage.
    for (const HallazgoEncabezado &h : ComprobarEncabezado(e)) {
        const Resultado r = mostrarHallazgo(h, interlocutor);
        if (!r)
            return r;
    }
    return Resultado::exito();
}

// Invalid tariff codes are cleared and the lines marked revisada before the line rules run, so
// those rules see the cleared codes.
Resultado ComprobacionesFacturaEstandar::lineas(EdicionFactura &edicion, Interlocutor &interlocutor,
                                                QStringList &aceptadas, bool &sumasCoinciden)
{
    ModeloFactura &modelo = edicion.modelo();
    const QList<int> invalidas = PartidasInvalidas(modelo.lineas());
    for (int f : invalidas) {
        modelo.linea(f).partida.clear();
        modelo.linea(f).revisada = true;
    }
    // Totals are recalculated and the whole grid refreshed only when some line changed; without a
    // detail view only the model is updated.
    if (!invalidas.isEmpty()) {
        modelo.recalcularTotales();
        if (edicion.detalle())
            edicion.detalle()->lineasCambiadas(0, modelo.cantidadLineas() - 1);
    }
    // The rules take no time worth watching: the status bar follows in steps of 100 lines, as loading does.
    for (int f = 0; f < modelo.cantidadLineas(); f += 100)
        interlocutor.estado(QStringLiteral("Comprobando línea ") + QString::number(f + 1));
    // The status text is cleared before any list is shown.
    const QStringList hallazgos = HallazgosLineas(modelo.lineas());
    interlocutor.estado(QString());
    if (!hallazgos.isEmpty()) {
        if (!interlocutor.lista({QStringLiteral("Detalle de factura: "), TextoHallazgosLineas(hallazgos),
                                 false, QStringLiteral("Continuar"), 0, QStringLiteral("Cancelar")}))
            return interlocutor.cancelado();
        aceptadas += hallazgos;
    }

    // The two sum comparisons are asked about separately, and declining either one cancels the
    // save.
    const ComparacionSuma totales = SumaTotales(modelo.lineas(), modelo.encabezado());
    if (!totales.coinciden() &&
        !interlocutor.preguntar(QStringLiteral("Detalle de factura"), PreguntaSumaTotales(totales)))
        return interlocutor.cancelado();
    const ComparacionSuma transaccion = SumaValorTransaccion(modelo.lineas(), modelo.encabezado());
    if (!transaccion.coinciden() && !interlocutor.preguntar(QStringLiteral("Detalle de factura"),
                                                            PreguntaSumaValorTransaccion(transaccion)))
        return interlocutor.cancelado();
    // Set only when neither question was declined. It is true when at least one of the two sums
    // matches.
    sumasCoinciden = totales.coinciden() || transaccion.coinciden();
    return Resultado::exito();
}

Resultado ComprobacionesFacturaEstandar::encabezadoYLineas(EdicionFactura &edicion,
                                                           Interlocutor &interlocutor, QStringList &aceptadas,
                                                           bool &sumasCoinciden)
{
    // Cleared first so every early return leaves it false.
    sumasCoinciden = false;
    // With ValidaFact the duplicate check runs first, on its own; the header checks follow.
    const bool duplicadoPrimero = validaFact();
    const DatosFactura &d = edicion.datos();
    // A missing number is the header checks' finding, not a duplicate of other unnumbered invoices.
    if (duplicadoPrimero && !d.numero.trimmed().isEmpty()) {
        int duplicados = 0;
        const Resultado r =
            ContarDuplicadosFactura(edicion.conexion(), d.numero, d.serie, d.idProveedor, d.id, duplicados);
        if (!r)
            return fallaComprobacion(r, interlocutor);
        // A duplicate ends the run here whether or not it blocks: the finding's result is returned
        // and the header and line checks do not run.
        if (duplicados > 0)
            return mostrarHallazgo(
                HallazgoDuplicado(d.numero, NombreProveedor(d.idProveedor, edicion.conexion())),
                interlocutor);
    }
    // With ValidaFact the count was already made above, so the header stage is told to skip it.
    Resultado r = encabezado(edicion, interlocutor, duplicadoPrimero);
    if (!r)
        return r;
    return lineas(edicion, interlocutor, aceptadas, sumasCoinciden);
}

// The full header check, duplicate count included, then the lines. The accepted findings and the
// sums flag are discarded.
Resultado ComprobacionesFacturaEstandar::validarDatos(EdicionFactura &edicion, Interlocutor &interlocutor)
{
    Resultado r = encabezado(edicion, interlocutor, false);
    if (!r)
        return r;
    QStringList hallazgos;
    bool sumasCoinciden = false;
    return lineas(edicion, interlocutor, hallazgos, sumasCoinciden);
}

// Returns the user's answer to the confirmation. In silent work it returns false without reading
// anything, and also when the read fails (the failure is shown), no rule exists or the review
// finds nothing.
bool ComprobacionesFacturaEstandar::revisarIncoterm(EdicionFactura &edicion, Interlocutor &interlocutor)
{
    if (interlocutor.esSilencioso())
        return false;
    ReglaIncoterm regla;
    bool encontrada = false;
    const Resultado r = LeerReglaIncoterm(edicion.conexion(), edicion.datos().idIncoterm, regla, encontrada);
    if (!r) {
        fallaComprobacion(r, interlocutor);
        return false;
    }
    const QStringList hallazgos = RevisionIncoterm(regla, edicion.modelo().encabezado());
    if (!encontrada || hallazgos.isEmpty())
        return false;
    return interlocutor.preguntar(QStringLiteral("Confirmar"), PreguntaRevisionIncoterm(hallazgos), BotonNo);
}

} // namespace nbx
