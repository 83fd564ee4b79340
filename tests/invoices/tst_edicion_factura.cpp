// The invoice edit object without any window: open, edit, save and close through it alone, the
// item scratch tables and their line keys, one transaction for the whole save, two stations, the
// signature lock and silent work.

#include "app/datos.h"
#include "app/sesion.h"
#include "datos_prueba_factura.h"
#include "invoices/comprobaciones_factura.h"
#include "invoices/edicion_factura.h"
#include "invoices/fecha_factura.h"
#include "invoices/modelo_detalle_factura.h"
#include "items/lista_vehiculos.h"
#include "items/vehiculos.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace nbx;
using prueba::Celda;
using prueba::Valor;

namespace {
// Connection name for the second station opened by otraEstacion(). cleanup() closes and removes it
// after each test, so a test that opened it leaves nothing behind for the next.
const char *kOtraEstacion = "otra_estacion";
// Every stored table a save may write or delete. prueba::Volcado dumps them so a test can compare
// the whole state before and after a save that must change nothing.
const QStringList kTablas{"facturas",
                          "facturas_detalle",
                          "facturas_determinacion",
                          "factura_advertencias",
                          "factura_advertencias_bitacora",
                          "factura_bitacora_detalles",
                          "facturas_historico",
                          "facturas_serie",
                          "facturas_vehiculos",
                          "facturas_maquinaria",
                          "facturas_aeronaves",
                          "facturas_embarcaciones",
                          "facturas_datos_adicionales",
                          "facturas_descripcion",
                          "facturas_item_nombre_comercial",
                          "facturas_item_caracteristicas",
                          "facturas_documentos",
                          "bl_facturas"};

// A line with description, tariff line, units and unit price (total follows with Calcular on).
void Linea(EdicionFactura &e, int fila, const QString &descripcion, double unidades, double unitario)
{
    // Grows the grid one line at a time until row fila exists. A new invoice starts with one line,
    // so on a two-line grid Linea(e, 3, ...) adds two lines before filling row 3.
    while (e.modelo().cantidadLineas() <= fila)
        QVERIFY(e.agregarLinea());
    QVERIFY(Celda(e, fila, ColDescripcion, descripcion));
    // Every line made here gets the same tariff line. The vehicle file test sets ColPartida again
    // afterwards to match its file.
    QVERIFY(Celda(e, fila, ColPartida, "6109100000"));
    QVERIFY(Celda(e, fila, ColUnidades, QString::number(unidades)));
    QVERIFY(Celda(e, fila, ColUnitario, QString::number(unitario)));
    // The grid takes the measure and country by name. guardaYReabreSinVentana expects them stored
    // as the codes UNI and US.
    QVERIFY(Celda(e, fila, ColMedida, "UNIDAD"));
    QVERIFY(Celda(e, fila, ColOrigen, "Estados Unidos"));
}

// Gives each test the same invoice: two lines with totals 10 × 12.5 = 125 and 4 × 25 = 100, FOB
// 225 (their sum) and freight 20. guardaYReabreSinVentana then reads CIF 245 = 225 + 20.
void Completar(EdicionFactura &e, const QString &numero)
{
    prueba::EncabezadoCompleto(e, numero);
    // Calcular is switched on before the lines go in, so each unit and price typed afterwards
    // yields the line total.
    e.modelo().establecerCalcular(true);
    Linea(e, 0, "Camisas de algodón", 10, 12.5);
    Linea(e, 1, "Pantalones", 4, 25);
    QVERIFY(e.modelo().establecerImporte(CampoImporte::FOB, 225));
    QVERIFY(e.modelo().establecerImporte(CampoImporte::Flete, 20));
}

// A scratch row of an item table for the line key.
bool Item(EdicionFactura &e, const QString &tabla, int linea, const QString &texto)
{
    // The item table's per-editor scratch copy, not the stored table. Its name is qualified, so it
    // is quoted with CitarNombreCalificado before going into the SQL text.
    const QString t = CitarNombreCalificado(e.tablaItem(tabla));
    bool ok = false;
    // Every branch writes 0 as id_factura. The line key goes in id_linea, or in orden for
    // facturas_item_caracteristicas and facturas_item_nombre_comercial. A table not listed here
    // leaves ok false.
    if (tabla == "facturas_vehiculos")
        ok = prueba::Ejecutar(e.conexion(),
                              QString("INSERT INTO %1 (id_factura, id_linea, vin, orden) VALUES "
                                      "(0, ?, ?, 1)")
                                  .arg(t),
                              {linea, texto});
    else if (tabla == "facturas_item_caracteristicas")
        ok = prueba::Ejecutar(e.conexion(),
                              QString("INSERT INTO %1 (id_factura, orden, id_caracteristicas, texto) "
                                      "VALUES (0, ?, 1, ?), (0, ?, 2, ?)")
                                  .arg(t),
                              {linea, texto, linea, texto + "-2"});
    else if (tabla == "facturas_item_nombre_comercial")
        ok = prueba::Ejecutar(e.conexion(),
                              QString("INSERT INTO %1 (id_factura, orden, texto) VALUES (0, ?, ?)").arg(t),
                              {linea, texto});
    else if (tabla == "facturas_descripcion")
        ok = prueba::Ejecutar(e.conexion(),
                              QString("INSERT INTO %1 (id_factura, id_linea, id_tabla, codigo, orden) VALUES "
                                      "(0, ?, 7, ?, 1)")
                                  .arg(t),
                              {linea, texto});
    else if (tabla == "facturas_datos_adicionales")
        ok = prueba::Ejecutar(e.conexion(),
                              QString("INSERT INTO %1 (id_factura, id_linea, orden, descripcion) VALUES "
                                      "(0, ?, 1, ?)")
                                  .arg(t),
                              {linea, texto});
    else if (tabla == "facturas_documentos")
        ok = prueba::Ejecutar(
            e.conexion(),
            QString("INSERT INTO %1 (id_factura, id_linea, tipo, documento) VALUES (0, ?, 'LIC', ?)").arg(t),
            {linea, texto});
    // refrescarConteo only runs when the insert worked. It updates the grid's count column for
    // that line: one vehicle on key 2 makes textoCelda(1, ColVehiculos) read "1".
    return ok && e.refrescarConteo(tabla, linea);
}

// Lists "line:VIN" pairs sorted by line key and then VIN, joined by commas, so one string compares
// a whole table. Every call here passes only db and tabla. With no rows the tests expect an empty
// string.
QString Vehiculos(const QSqlDatabase &db, const QString &tabla, const Parametros &p = {},
                  const QString &donde = {})
{
    return Valor(db,
                 QString("SELECT GROUP_CONCAT(CONCAT(id_linea, ':', vin) ORDER BY id_linea, vin) FROM %1 %2")
                     .arg(CitarNombreCalificado(tabla), donde),
                 p);
}

// Checks that accept given warnings, as a user pressing " Omitir " would.
class ComprobacionesConAvisos : public ComprobacionesFactura
{
public:
    // avisos are the warnings to accept. preguntar makes advertencias first show them through the
    // interlocutor.
    explicit ComprobacionesConAvisos(QStringList avisos, bool preguntar = false)
        : m_avisos(std::move(avisos)), m_preguntar(preguntar)
    {
    }
    // With preguntar set, the warnings are shown as a list titled "Guardar datos" with an " Omitir
    // " button. Without confirmation the save ends with i.cancelado(), which
    // enSilencioUnaPreguntaFallaSinEscribir expects as Cancelado whose message is the warning.
    // Otherwise every warning is put in aceptadas and the result is success;
    // fallaEnCadaPasoNoEscribeNada then expects the warning stored in factura_advertencias.
    Resultado advertencias(EdicionFactura &, Interlocutor &i, QStringList &aceptadas) override
    {
        if (m_preguntar &&
            !i.lista({QStringLiteral("Guardar datos"), m_avisos, false, QStringLiteral(" Omitir "), 0}))
            return i.cancelado();
        aceptadas = m_avisos;
        return Resultado::exito();
    }

private:
    QStringList m_avisos;
    bool m_preguntar;
};
} // namespace

// Inside the save's transaction, after its lines: another station starts its own new invoice and
// inserts a line of it (a higher id, at the end of the line table), waiting at most a second for a
// lock. fallo keeps what went wrong, empty when the line went in at once.
class OtraEstacionInserta : public AprendizajeFactura
{
public:
    // Keeps references only. The caller's BaseDatosPrueba and fallo string must outlive this
    // object and any save it takes part in.
    OtraEstacionInserta(const prueba::BaseDatosPrueba &bd, QString &fallo) : m_bd(bd), m_fallo(fallo) {}
    // Runs on the save's thread while the save waits for it to return. If the other station's
    // insert waited on the save's lock without limit, neither side could move; the one-second lock
    // timeout turns that into an error stored in fallo.
    Resultado aprender(const QSqlDatabase &, const PeticionGuardadoFactura &, qint64 idFactura,
                       const TablasItemFactura &) override
    {
        {
            QString error;
            // A connection failure is written to fallo but success is still returned. The save
            // goes on, and the test fails on fallo instead.
            if (!AbrirConexion("otra_estacion", m_bd.conexion(m_bd.baseDocumentos()), &error)) {
                m_fallo = error;
                return Resultado::exito();
            }
            QSqlDatabase otra = QSqlDatabase::database("otra_estacion");
            QSqlQuery q(otra);
            // Clears the "no se llamó" preset, so an empty fallo now means the insert went in
            // without waiting.
            m_fallo.clear();
            // The steps are chained with ||: the first one that fails stops the chain, and
            // TextoError(q) records its error. idFactura + 1000 is an id above the fresh
            // invoice's, so the row lands after the save's own rows.
            if (!q.exec("SET SESSION innodb_lock_wait_timeout = 1") || !q.exec("START TRANSACTION") ||
                !q.exec(
                    QString("INSERT INTO facturas_detalle (id_factura, id_linea, descripcion) VALUES (%1, 1, "
                            "'otra')")
                        .arg(idFactura + 1000)))
                m_fallo = TextoError(q);
            // Rolled back whatever happened, so the 'otra' row never stays. The test checks that
            // with a count of 0.
            q.exec("ROLLBACK");
            otra.close();
        }
        // Called after the inner block has destroyed the QSqlDatabase and QSqlQuery handles,
        // because Qt warns when a connection that is still in use is removed.
        QSqlDatabase::removeDatabase("otra_estacion");
        return Resultado::exito();
    }

private:
    const prueba::BaseDatosPrueba &m_bd;
    QString &m_fallo;
};

// Each private slot is one test run by QTest. init() and cleanup() wrap every one of them, and the
// _data slots feed rows to the test of the same name.
class TstEdicionFactura : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void guardaYReabreSinVentana();
    void nuevaFacturaNoBloqueaLasNuevasDeOtraEstacion();
    void nuevaFacturaTomaLosPredeterminados();
    void cerrarSinGuardarDejaLaFacturaComoEstaba();
    void monedaYTipoDeCambio_data();
    void monedaYTipoDeCambio();
    void numeroCambiadoCorrigeLaFilaDeCreacion();
    void proveedorTraeSuIncoterm();
    void eliminarLineaMueveLosItemsDeLasSiguientes();
    void lineasReordenadasConservanSusItems();
    void archivoDeVehiculosGuardadoConLaFactura();
    void invariantesDeLasLineasGuardadas();
    void fechaTecleada_data();
    void fechaTecleada();
    void fallaEnCadaPasoNoEscribeNada_data();
    void fallaEnCadaPasoNoEscribeNada();
    void dosEstacionesElSegundoSeEntera();
    void facturaFirmadaNuncaSeEscribe();
    void enSilencioUnaPreguntaFallaSinEscribir();
    void enlaceConDocumentosDeEmbarque();
    void entradaMala();
    void servidorPerdidoDuranteElGuardado();
    void servidorPerdidoAntesDelGuardado();

private:
    // Saves a complete new invoice and returns its id; extra edits the editor before the save.
    qint64 guardada(const QString &numero, const std::function<void(EdicionFactura &)> &extra = {});
    QSqlDatabase otraEstacion();

    // Prepared once for the run and emptied and reloaded before each test.
    prueba::BaseDatosPrueba m_bd;
    // Created fresh in init() and dropped in cleanup(). Tests script button answers on it with
    // responderBoton and read the messages shown with huboMensaje, ultimo and vacio.
    std::unique_ptr<prueba::PromptsGuion> m_guion;
};

void TstEdicionFactura::initTestCase()
{
    QString error;
    // A failed preparation stops the whole run with the error text.
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstEdicionFactura::init()
{
    // Emptying the base and loading the invoice data again gives every test the same starting
    // rows.
    m_bd.limpiar();
    m_guion = std::make_unique<prueba::PromptsGuion>();
    QString error;
    QVERIFY2(prueba::CargarDatosFactura(m_bd, &error), qPrintable(error));
    // A fixed clock makes the dates of new invoices and history rows predictable.
    // guardaYReabreSinVentana expects a new invoice's date to be this day.
    EstablecerReloj([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 30, 5)); });
}

void TstEdicionFactura::cleanup()
{
    // The trigger is dropped with the administrator account, as fallaEnCadaPasoNoEscribeNada
    // created it. IF EXISTS covers the tests that make none. The station connection is fetched
    // with open = false so it is closed without being reopened first.
    EstablecerReloj({});
    m_bd.ejecutarAdministrador(m_bd.baseDocumentos(), "DROP TRIGGER IF EXISTS falla_prueba");
    m_guion.reset();
    if (QSqlDatabase::contains(kOtraEstacion)) {
        QSqlDatabase::database(kOtraEstacion, false).close();
        QSqlDatabase::removeDatabase(kOtraEstacion);
    }
}

// Uses a silent editor without checks. extra runs after Completar and before the save. On failure
// the message goes to the log and 0 is returned, which is why callers check id > 0.
qint64 TstEdicionFactura::guardada(const QString &numero, const std::function<void(EdicionFactura &)> &extra)
{
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    if (!e.iniciar(true, 0))
        return 0;
    Completar(e, numero);
    if (extra)
        extra(e);
    const Resultado r = e.guardar();
    if (!r)
        qWarning("%s", qPrintable(r.mensaje));
    return r ? e.id() : 0;
}

// Opens a second named connection to the documents base, standing for another station. On failure
// it only warns and still returns the handle, so the problem shows up in the test's next step.
QSqlDatabase TstEdicionFactura::otraEstacion()
{
    QString error;
    if (!AbrirConexion(kOtraEstacion, m_bd.conexion(m_bd.baseDocumentos()), &error))
        qWarning("%s", qPrintable(error));
    return QSqlDatabase::database(kOtraEstacion);
}

// Two stations saving new invoices at once: the save of a new one deletes the line rows of its
// fresh id (there are none) before writing them, and must not lock the end of the table with it,
// where the other station's new lines go. Held there, the two stations deadlocked each other.
void TstEdicionFactura::nuevaFacturaNoBloqueaLasNuevasDeOtraEstacion()
{
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(true, 0));
    Completar(e, "F-CONCURRENTE");
    // Preset text, so an aprender that is never called still leaves fallo non-empty and fails the
    // test.
    QString fallo = "no se llamó";
    e.establecerAprendizaje(std::make_unique<OtraEstacionInserta>(m_bd, fallo));
    const Resultado r = e.guardar();
    QVERIFY2(r, qPrintable(r.mensaje));
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    // The save kept its own two lines despite the other station's insert.
    QCOMPARE(Valor(m_bd.documentos(), "SELECT COUNT(*) FROM facturas_detalle WHERE id_factura = ?", {e.id()}),
             QString("2"));
    // The other station's row was rolled back by OtraEstacionInserta, so none is left.
    QCOMPARE(Valor(m_bd.documentos(), "SELECT COUNT(*) FROM facturas_detalle WHERE descripcion = 'otra'"),
             QString("0"));
}

void TstEdicionFactura::guardaYReabreSinVentana()
{
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(true, 0));
    QCOMPARE(e.modelo().cantidadLineas(), 1); // a new invoice starts with one line
    QCOMPARE(e.datos().idTipo, QString("380"));
    QCOMPARE(e.datos().fecha, QDate(2024, 6, 15));
    Completar(e, "F-001");
    // One vehicle on line key 2, which is grid row 1; that row's count column then reads "1".
    QVERIFY(Item(e, "facturas_vehiculos", 2, "VIN-B"));
    QCOMPARE(e.detalle()->textoCelda(1, ColVehiculos), QString("1"));
    const Resultado r = e.guardar();
    QVERIFY2(r, qPrintable(r.mensaje));
    QVERIFY(e.guardado());
    // A silent editor asks nothing, so no prompt was used.
    QVERIFY(m_guion->vacio());
    const QSqlDatabase db = m_bd.documentos();
    // Expected values for a first save: FOB 225, CIF 245 = 225 + 20, freight 20, version 0.
    QCOMPARE(
        Valor(db,
              "SELECT CONCAT_WS('|', numero, serie, id_tipo, fecha, id_proveedor, id_importador, "
              "id_importadorf, "
              "id_moneda, id_incoterm, chk_cancela, ROUND(fob, 2), ROUND(cif, 2), ROUND(flete, 2), version) "
              "FROM facturas WHERE id_factura = ?",
              {e.id()}),
        QString("F-001|A|380|2024-06-10|1|1|1|USD|FOB|-1|225.00|245.00|20.00|0"));
    // id_linea and linea both follow the grid position, and the totals are 10 × 12.5 and 4 × 25.
    QCOMPARE(
        Valor(db,
              "SELECT GROUP_CONCAT(CONCAT_WS('|', id_linea, linea, descripcion, id_medida, id_pais_origen, "
              "ROUND(total, 2)) ORDER BY id_linea SEPARATOR ';') FROM facturas_detalle WHERE id_factura = ?",
              {e.id()}),
        QString("1|1|Camisas de algodón|UNI|US|125.00;2|2|Pantalones|UNI|US|100.00"));
    QCOMPARE(Vehiculos(db, "facturas_vehiculos"), QString("2:VIN-B"));
    // The value determination follows the header: box 39 the FOB, 42.10 the freight.
    QCOMPARE(Valor(db, "SELECT GROUP_CONCAT(ROUND(valor, 2) ORDER BY linea) FROM facturas_determinacion "
                       "WHERE linea IN (0, 11)"),
             QString("225.00,20.00"));
    // The determination has 19 rows in all. Only linea 0 and 11 are read above.
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM facturas_determinacion"), QString("19"));
    QVERIFY(
        Valor(db, "SELECT detalle_almacenado FROM factura_bitacora_detalles").contains("Camisas de algodón"));
    // The first history row records the creation.
    QCOMPARE(Valor(db, "SELECT CONCAT_WS('|', accion, descripcion, id_dato) FROM facturas_historico "
                       "ORDER BY id_registro LIMIT 1"),
             QString("AGREGAR|Se agregó factura.|1"));

    // Opened again and changed: the version rises, the save and the field are in the history.
    prueba::EdicionSinComprobaciones otra(Interlocutor::silencioso());
    // false with an id opens the stored invoice instead of starting a new one. Lines, counts,
    // measure name and FOB must all come back.
    QVERIFY(otra.iniciar(false, e.id()));
    QCOMPARE(otra.modelo().cantidadLineas(), 2);
    QCOMPARE(otra.detalle()->textoCelda(1, ColVehiculos), QString("1"));
    QCOMPARE(otra.detalle()->textoCelda(0, ColMedida), QString("UNIDAD"));
    QCOMPARE(otra.modelo().encabezado().fob, 225.0);
    QCOMPARE(otra.datos().idIncoterm, QString("FOB"));
    // Units 6 on row 1 make its total 6 × 25 = 150, which is checked after the save.
    QVERIFY(Celda(otra, 1, ColUnidades, "6"));
    otra.establecerImportador(2);
    QVERIFY(otra.guardar());
    // The second save raises the version from 0 to 1 and stores the new importer.
    QCOMPARE(Valor(db, "SELECT CONCAT_WS('|', id_importador, version) FROM facturas"), QString("2|1"));
    QCOMPARE(Valor(db, "SELECT CONCAT(ROUND(total, 2)) FROM facturas_detalle WHERE id_linea = 2"),
             QString("150.00"));
    // The modification gives a general history row followed by one naming the changed importer
    // field.
    QCOMPARE(Valor(db,
                   "SELECT GROUP_CONCAT(CONCAT(accion, ':', descripcion) ORDER BY id_registro SEPARATOR ';') "
                   "FROM facturas_historico WHERE accion = 'MODIFICAR'"),
             QString("MODIFICAR:Se modifico factura.;MODIFICAR:Se modificó Importador"));
    // One detail log row per save: the creation and this modification.
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM factura_bitacora_detalles"), QString("2"));
}

void TstEdicionFactura::nuevaFacturaTomaLosPredeterminados()
{
    const QSqlDatabase db = m_bd.documentos();
    // Defaults that a new invoice reads from the "predeterminado" configuration section. Keys and
    // values are used as they stand.
    for (const auto &[clave, valor] :
         QList<std::pair<QString, QString>>{{"Activo", "1"},
                                            {"EstadoFact", "nuevo"},
                                            {"TipoBultoFact", "CAJA"},
                                            {"MarcaFact", "Genérica"},
                                            {"ModeloFact", "S/M"},
                                            {"CaractFact", "Varias tallas"},
                                            {"Proveedor", "Shenzhen Bright Electronics"},
                                            {"Imporatador", "Comercial Xelajú, S.A."},
                                            {"Emisor", "EXPORTADOR"},
                                            {"Pais", "China - CN"},
                                            {"chkCancela", "-1"}})
        QVERIFY(GuardarConfiguracion(db, "predeterminado", clave, valor));
    Ini().escribir("Opciones", "concatcodcombofac", "1");
    Ini().escribir("Opciones", "codcombosinicio", "1");
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(true, 0));
    // The default supplier, given by name, resolves to id 2; its own INCOTERM then fills
    // idIncoterm.
    QCOMPARE(e.datos().idProveedor, qint64(2));
    QCOMPARE(e.datos().idIncoterm, QString("CIF")); // the supplier's
    QCOMPARE(e.datos().idImportador, qint64(2));
    QCOMPARE(e.datos().idImportadorFinal, qint64(2));
    QCOMPARE(e.datos().idEmisor, QString("EXPO"));
    QCOMPARE(e.datos().idPaisOrigen, QString("CN"));
    QVERIFY(e.modelo().encabezado().calcular);
    const LineaFactura &l = e.modelo().linea(0);
    QCOMPARE(l.estado, QString("N - NUEVO"));
    QCOMPARE(l.tipoBulto, QString("BX - Caja"));
    QCOMPARE(QStringList({l.marca, l.modelo, l.caracteristicas, l.origen}),
             QStringList({"Genérica", "S/M", "Varias tallas", "CN - China"}));
    // A new line starts with units, factor and quantity all at 1.
    QCOMPARE(QList<double>({l.unidades, l.factor, l.cantidad}), QList<double>({1, 1, 1}));
    // The code is stored whatever form the grid shows.
    QVERIFY(Celda(e, 0, ColDescripcion, "Audífonos"));
    // The measure is typed in its "code - name" form; only the code UNI is stored.
    QVERIFY(Celda(e, 0, ColMedida, "UNI - UNIDAD"));
    // Number and date are set straight on datos, without the grid, so the save is not refused.
    e.datos().numero = "F-9";
    e.datos().fecha = QDate(2024, 6, 1);
    QVERIFY(e.guardar());
    // Every field the grid shows as "code - name" is stored as the code alone.
    QCOMPARE(
        Valor(db,
              "SELECT CONCAT_WS('|', estado, tipo_bultos, id_medida, id_pais_origen) FROM facturas_detalle"),
        QString("N|BX|UNI|CN"));
}

void TstEdicionFactura::cerrarSinGuardarDejaLaFacturaComoEstaba()
{
    // The stored invoice has one vehicle, on line key 1.
    const qint64 id = guardada("F-001", [](EdicionFactura &e) { Item(e, "facturas_vehiculos", 1, "VIN-A"); });
    QVERIFY(id > 0);
    const QSqlDatabase db = m_bd.documentos();
    const QString antes = prueba::Volcado(db, kTablas);
    QString scratch;
    {
        prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
        QVERIFY(e.iniciar(false, id));
        // The scratch table's name is kept so its removal can be checked once the editor is gone.
        scratch = e.tablaItem("facturas_vehiculos");
        // Opening copies the stored item rows into the scratch table.
        QCOMPARE(Vehiculos(db, scratch), QString("1:VIN-A"));
        QVERIFY(Celda(e, 0, ColDescripcion, "Cambiada"));
        QVERIFY(Item(e, "facturas_vehiculos", 2, "VIN-NUEVO"));
        QVERIFY(e.eliminarLinea(0));
        e.datos().numero = "OTRO";
    }
    // None of the edits, the added vehicle, the deleted line or the new number reached the stored
    // tables.
    QCOMPARE(prueba::Volcado(db, kTablas), antes);
    // The scratch tables went with the editor.
    QSqlQuery q(db);
    // The query fails because the scratch table no longer exists.
    QVERIFY(!q.exec(QString("SELECT 1 FROM %1").arg(CitarNombreCalificado(scratch))));
}

void TstEdicionFactura::monedaYTipoDeCambio_data()
{
    QTest::addColumn<QString>("moneda");
    QTest::addColumn<double>("cambio");
    QTest::addColumn<QString>("guardado");
    // With USD the rate typed (7.8) is replaced by 1, so FOB 225 and CIF 245 are stored as
    // entered.
    QTest::newRow("USD forces rate 1, FOB as typed") << "USD" << 7.8 << "USD|1.0000|225.00|245.00";
    // With EUR at 0.9, the stored amounts are 225 / 0.9 = 250.00 and 245 / 0.9 = 272.22.
    QTest::newRow("a foreign currency divides by the rate") << "EUR" << 0.9 << "EUR|0.9000|250.00|272.22";
}

void TstEdicionFactura::monedaYTipoDeCambio()
{
    QFETCH(QString, moneda);
    QFETCH(double, cambio);
    QFETCH(QString, guardado);
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(true, 0));
    Completar(e, "F-001");
    e.establecerMoneda(moneda);
    QVERIFY(e.modelo().establecerCambio(cambio));
    // The model applies the USD rule at once, before any save.
    QCOMPARE(e.modelo().encabezado().cambio, moneda == "USD" ? 1.0 : cambio);
    QVERIFY(e.guardar());
    QCOMPARE(
        Valor(
            m_bd.documentos(),
            "SELECT CONCAT_WS('|', id_moneda, ROUND(cambio, 4), ROUND(fob, 2), ROUND(cif, 2)) FROM facturas"),
        guardado);
}

void TstEdicionFactura::numeroCambiadoCorrigeLaFilaDeCreacion()
{
    const qint64 id = guardada("F-001");
    QVERIFY(id > 0);
    const QSqlDatabase db = m_bd.documentos();
    // The creation row's timestamp is kept so the test can show the rename leaves it unchanged.
    const QString fechaCreacion =
        Valor(db, "SELECT CONCAT(fecha) FROM facturas_historico WHERE accion = 'AGREGAR' LIMIT 1");
    // A later clock separates this save's history rows from the creation ones; the query below
    // filters on it.
    EstablecerReloj([] { return QDateTime(QDate(2024, 6, 20), QTime(9, 0, 0)); });
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(false, id));
    e.datos().numero = "F-001-B";
    e.datos().serie = "B";
    QVERIFY(e.guardar());
    // The creation row takes the new number and series but keeps its original date.
    QCOMPARE(
        Valor(db,
              "SELECT CONCAT_WS('|', numero, serie, fecha) FROM facturas_historico WHERE accion = 'AGREGAR' "
              "AND descripcion = 'Se agregó factura.'"),
        QString("F-001-B|B|") + fechaCreacion);
    // This save adds a general row plus one row per changed field, here the number and the series.
    QCOMPARE(
        Valor(db,
              "SELECT GROUP_CONCAT(descripcion ORDER BY id_registro SEPARATOR ';') FROM facturas_historico "
              "WHERE fecha >= '2024-06-20'"),
        QString("Se modifico factura.;Se modificó Número;Se modificó Serie"));
    // A second save after the renumbering finds the creation row under the new number.
    e.datos().numero = "F-001-C";
    QVERIFY(e.guardar());
    QCOMPARE(Valor(db, "SELECT numero FROM facturas_historico WHERE descripcion = 'Se agregó factura.'"),
             QString("F-001-C"));
}

void TstEdicionFactura::proveedorTraeSuIncoterm()
{
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(true, 0));
    e.datos().idIncoterm = "EXW";
    // Supplier 2 has CIF as its default, which replaces the EXW chosen by hand.
    e.establecerProveedor(2);
    QCOMPARE(e.datos().idIncoterm, QString("CIF"));
    // A supplier without a default leaves the INCOTERM chosen.
    e.establecerProveedor(3);
    QCOMPARE(e.datos().idIncoterm, QString("CIF"));
}

void TstEdicionFactura::eliminarLineaMueveLosItemsDeLasSiguientes()
{
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(true, 0));
    Completar(e, "F-001");
    Linea(e, 2, "Gorras", 1, 5);
    Linea(e, 3, "Cinturones", 1, 5);
    // One vehicle per line key, 1 to 4, so the renumbering can be followed line by line.
    for (int linea = 1; linea <= 4; ++linea)
        QVERIFY(Item(e, "facturas_vehiculos", linea, QString("VIN-%1").arg(linea)));
    QVERIFY(Item(e, "facturas_item_caracteristicas", 4, "C4"));
    QVERIFY(Item(e, "facturas_documentos", 3, "D3"));
    QVERIFY(Item(e, "facturas_datos_adicionales", 3, "S3"));
    QVERIFY(Item(e, "facturas_descripcion", 4, "K4"));
    QVERIFY(Item(e, "facturas_datos_adicionales", 2, "S2"));
    // Removing line key 2 drops VIN-2 and moves keys 3 and 4 down to 2 and 3 in the scratch table
    // at once.
    QVERIFY(e.eliminarLinea(1));
    const QString scratch = e.tablaItem("facturas_vehiculos");
    QCOMPARE(Vehiculos(m_bd.documentos(), scratch), QString("1:VIN-1,2:VIN-3,3:VIN-4"));
    QCOMPARE(e.modelo().linea(1).descripcion, QString("Gorras"));
    // The grid's keys are renumbered to the new positions straight away.
    QCOMPARE(e.modelo().linea(1).id, 2);
    QCOMPARE(e.modelo().linea(2).id, 3);
    // Row 2 is the old key 4, whose two characteristic rows from Item moved with it.
    QCOMPARE(e.detalle()->textoCelda(2, ColCaracteristicasDVA), QString("2"));
    QVERIFY(e.guardar());
    const QSqlDatabase db = m_bd.documentos();
    // Each stored line is joined with its vehicle, showing the VINs followed their lines.
    QCOMPARE(Valor(db, "SELECT GROUP_CONCAT(CONCAT(d.descripcion, ':', v.vin) ORDER BY d.id_linea) "
                       "FROM facturas_detalle d JOIN facturas_vehiculos v ON v.id_factura = d.id_factura AND "
                       "v.id_linea = d.id_linea"),
             QString("Camisas de algodón:VIN-1,Gorras:VIN-3,Cinturones:VIN-4"));
    // The characteristics of key 4 are stored under 3.
    QCOMPARE(Valor(db, "SELECT GROUP_CONCAT(DISTINCT orden) FROM facturas_item_caracteristicas"),
             QString("3"));
    // The document on key 3 is stored under 2.
    QCOMPARE(Valor(db, "SELECT CONCAT(id_linea, ':', documento) FROM facturas_documentos"), QString("2:D3"));
    // Series and composition follow their lines too; the deleted line's series is gone.
    QCOMPARE(
        Valor(db, "SELECT GROUP_CONCAT(CONCAT(id_linea, ':', descripcion)) FROM facturas_datos_adicionales"),
        QString("2:S3"));
    // The composition on key 4 is stored under 3.
    QCOMPARE(Valor(db, "SELECT CONCAT(id_linea, ':', codigo) FROM facturas_descripcion"), QString("3:K4"));

    // Deleting the last line leaves a fresh one with its own key.
    prueba::EdicionSinComprobaciones sola(Interlocutor::silencioso());
    QVERIFY(sola.iniciar(true, 0));
    QVERIFY(Item(sola, "facturas_vehiculos", 1, "VIN-X"));
    QVERIFY(sola.eliminarLinea(0));
    QCOMPARE(sola.modelo().cantidadLineas(), 1);
    QCOMPARE(sola.modelo().linea(0).factor, 1.0);
    QCOMPARE(sola.modelo().linea(0).id, 1);
    QCOMPARE(Vehiculos(m_bd.documentos(), sola.tablaItem("facturas_vehiculos")), QString());
}

// The vehicle list works on the editor's scratch table: a supplier's file loaded, edited and
// accepted there reaches the stored invoice only through the invoice's save.
void TstEdicionFactura::archivoDeVehiculosGuardadoConLaFactura()
{
    // Loads an import layout and a tab-delimited file definition (id 7). Each field id is mapped
    // to a column position: Factura in column 1, Partida in 2, VIN in 3, Chasis in 4, FOB in 5 and
    // Modelo in 6.
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(), QStringLiteral(R"(
INSERT INTO configuracion (seccion, clave, valor) VALUES ('importación', 'vehículos',
  '<estructura><opciones>0</opciones><excepciones>0</excepciones><campos><campo id="0" nombre="Factura" valor="factura"/><campo id="1" nombre="Partida" valor="partida"/><campo id="2" nombre="VIN"/><campo id="3" nombre="Chasis"/><campo id="6" nombre="FOB" valor="0.00"/><campo id="17" nombre="Modelo" valor="0"/></campos></estructura>');
INSERT INTO aforo_archivos (id_archivo, descripcion, tipo, modo, delimitador) VALUES
  (7, 'Vehículos del proveedor', 1, 1, CHAR(9 USING utf8mb4));
INSERT INTO aforo_archivo_detalle (id_archivo, id_campo, inicio, longitud, excepciones) VALUES
  (7, 0, 1, 0, ''), (7, 1, 2, 0, ''), (7, 2, 3, 0, ''), (7, 3, 4, 0, ''), (7, 6, 5, 0, ''), (7, 17, 6, 0, '');
)")));
    QTemporaryDir dir;
    const QString ruta = dir.filePath("vehiculos.txt");
    {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Three lines, two of them for F-VEH; the first has an empty chassis column.
        f.write("F-VEH\t8704210000\tJTDBR32E720012345\t\t15000.50\t2022\r\n"
                "F-OTRA\t8704210000\tOTRA0000000000001\tC9\t9000\t2021\r\n"
                "F-VEH\t8704210000\tJTDBR32E720012346\tCH2\t14000\t2023\r\n");
    }
    prueba::PromptsGuion guion;
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(true, 0));
    Completar(e, "F-VEH");
    // The second line's tariff line is made to match the one the list is opened with.
    QVERIFY(Celda(e, 1, ColPartida, "8704210000"));
    // The list writes its rows under this line key.
    const qint64 idLinea = e.modelo().linea(1).id;

    // The list works on the editor's scratch table. Given the invoice number and tariff line, it
    // keeps only the two matching file lines.
    ListaVehiculos lista(e.conexion(), e.tablaItem("facturas_vehiculos"), idLinea, "F-VEH", "8704210000");
    QVERIFY(lista.abrir());
    // The scripted answer supplies the file path when the import asks for it.
    guion.responder(ruta);
    const Resultado cargado = lista.importar(TipoArchivoVehiculos::SegunExtension, {}, {});
    QVERIFY2(cargado, qPrintable(cargado.mensaje));
    ModeloVehiculos &m = lista.modelo();
    QVERIFY(guion.huboMensaje("Importar datos", "2 - Líneas correspondientes a esta factura"));
    QCOMPARE(m.index(0, ColVin).data().toString(), QString("JTDBR32E720012345"));
    QCOMPARE(m.index(1, ColVin).data().toString(), QString("JTDBR32E720012346"));
    // The empty chassis is filled in before accepting, and the stored row must show CH1.
    QVERIFY(m.setData(m.index(0, ColChasis), QStringLiteral("CH1")));
    const Resultado aceptado = lista.guardar();
    QVERIFY2(aceptado, qPrintable(aceptado.mensaje));
    // The grid count is refreshed by hand, since the list wrote straight into scratch.
    QVERIFY(e.refrescarConteo("facturas_vehiculos", idLinea));
    QCOMPARE(e.detalle()->textoCelda(1, ColVehiculos), QString("2"));

    const QSqlDatabase db = m_bd.documentos();
    // The stored vehicle table is still empty: only the invoice's save copies the rows.
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM facturas_vehiculos"), QString("0"));
    const Resultado r = e.guardar();
    QVERIFY2(r, qPrintable(r.mensaje));
    // Rows are numbered 1 and 2 in file order, and Modelo comes from the file's sixth column.
    QCOMPARE(Valor(db, "SELECT GROUP_CONCAT(CONCAT_WS('|', v.id_linea, v.orden, v.vin, v.chasis, v.modelo) "
                       "ORDER BY v.orden) FROM facturas_vehiculos v JOIN facturas f ON f.id_factura = "
                       "v.id_factura WHERE f.numero = 'F-VEH'"),
             QString("%1|1|JTDBR32E720012345|CH1|2022,%1|2|JTDBR32E720012346|CH2|2023").arg(idLinea));
}

void TstEdicionFactura::lineasReordenadasConservanSusItems()
{
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(true, 0));
    Completar(e, "F-001");
    Linea(e, 2, "Gorras", 1, 5);
    QVERIFY(Item(e, "facturas_vehiculos", 1, "VIN-CAMISA"));
    QVERIFY(Item(e, "facturas_item_nombre_comercial", 3, "GORRA"));
    // An imported line comes without key and gets one when it is needed.
    LineaFactura importada;
    importada.descripcion = "Calcetines";
    importada.partida = "6115950000";
    e.modelo().agregarLinea(importada);
    // The lines in another order (as a sort or an import would leave them).
    QList<LineaFactura> lineas = e.modelo().lineas();
    // After reversing, the order is Calcetines, Gorras, Pantalones, Camisas, whose keys were none,
    // 3, 2 and 1.
    std::reverse(lineas.begin(), lineas.end());
    e.modelo().establecerLineas(lineas);
    // Resets the detail view so it shows the model's new line list.
    e.detalle()->reiniciar();
    QVERIFY(e.guardar());
    const QSqlDatabase db = m_bd.documentos();
    // The save keys lines by position: Calcetines gets 1 and Camisas 4.
    QCOMPARE(Valor(db, "SELECT GROUP_CONCAT(CONCAT(id_linea, ':', descripcion) ORDER BY id_linea) "
                       "FROM facturas_detalle"),
             QString("1:Calcetines,2:Gorras,3:Pantalones,4:Camisas de algodón"));
    // VIN-CAMISA moved from key 1 to 4, and GORRA from 3 to 2.
    QCOMPARE(Vehiculos(db, "facturas_vehiculos"), QString("4:VIN-CAMISA"));
    QCOMPARE(Valor(db, "SELECT CONCAT(orden, ':', texto) FROM facturas_item_nombre_comercial"),
             QString("2:GORRA"));
    // The grid's keys are the positions now, and match the scratch rows for the next save.
    QCOMPARE(e.modelo().linea(3).id, 4);
    QCOMPARE(e.detalle()->textoCelda(3, ColVehiculos), QString("1"));
    // The commercial-name column shows whether a line has such rows.
    QCOMPARE(e.detalle()->textoCelda(1, ColNombreComercial), QString("Datos Ingresados"));
    QCOMPARE(e.detalle()->textoCelda(0, ColNombreComercial), QString("Sin datos"));
    // The scratch rows were remapped along with the grid, so a second save stores the same keys.
    QVERIFY(e.guardar());
    QCOMPARE(Vehiculos(db, "facturas_vehiculos"), QString("4:VIN-CAMISA"));
}

void TstEdicionFactura::invariantesDeLasLineasGuardadas()
{
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(true, 0));
    Completar(e, "F-001");
    Linea(e, 2, "Gorras", 2, 5);
    // Factor 0 is accepted in the grid and only turns into 1 when stored.
    QVERIFY(Celda(e, 0, ColFactor, "0")); // warned (silently here), kept in the grid
    // Typed as day/month/year, stored as an ISO date.
    QVERIFY(Celda(e, 1, ColFechaPrecedente, "12/03/2024"));
    // A checked TLC box is stored as -1, unchecked as 0.
    QVERIFY(e.detalle()->setData(e.detalle()->index(2, ColUsaTLC), Qt::Checked, Qt::CheckStateRole));
    // The vehicle is on Gorras, key 3.
    QVERIFY(Item(e, "facturas_vehiculos", 3, "VIN-3"));
    // Rows keyed to no line (left by an item window for a line that went) are not written.
    QVERIFY(prueba::Ejecutar(
        e.conexion(),
        QString("INSERT INTO %1 (id_factura, id_linea, vin, orden) VALUES (0, 9, 'HUERFANO', 1)")
            .arg(CitarNombreCalificado(e.tablaItem("facturas_vehiculos")))));
    QVERIFY(e.eliminarLinea(0));
    QVERIFY(e.guardar());
    const QSqlDatabase db = m_bd.documentos();
    QCOMPARE(Valor(db, "SELECT GROUP_CONCAT(CONCAT_WS('|', id_linea, ROUND(factor, 2), "
                       "IFNULL(fecha_precedente, 'NULL'), usa_tlc) ORDER BY id_linea SEPARATOR ';') "
                       "FROM facturas_detalle"),
             QString("1|1.00|2024-03-12|0;2|1.00|NULL|-1"));
    // The orphan row on key 9 was not copied, so no stored vehicle lacks its line.
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM facturas_vehiculos v LEFT JOIN facturas_detalle d ON "
                       "d.id_factura = v.id_factura AND d.id_linea = v.id_linea WHERE d.id_linea IS NULL"),
             QString("0"));
    QCOMPARE(Vehiculos(db, "facturas_vehiculos"), QString("2:VIN-3"));

    // A zero factor stores 1 with the quantity as shown.
    prueba::EdicionSinComprobaciones cero(Interlocutor::silencioso());
    QVERIFY(cero.iniciar(true, 0));
    Completar(cero, "F-002");
    QVERIFY(Celda(cero, 0, ColFactor, "0"));
    // The quantity typed is stored as it stands next to the factor of 1.
    QVERIFY(Celda(cero, 0, ColCantidad, "7"));
    QVERIFY(cero.guardar());
    QCOMPARE(Valor(db,
                   "SELECT CONCAT_WS('|', ROUND(factor, 2), ROUND(cantidad, 2)) FROM facturas_detalle "
                   "WHERE id_factura = ? AND id_linea = 1",
                   {cero.id()}),
             QString("1.00|7.00"));
}

void TstEdicionFactura::fechaTecleada_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<bool>("rechazada");
    // Day and slash only: the reference day's month and year are used, so "5/" gives day 5.
    QTest::newRow("day and slash: this month") << "5/" << QDate(2024, 6, 5) << false;
    QTest::newRow("two digits and slash") << "15/" << QDate(2024, 6, 15) << false;
    // Day and month: the reference year is used.
    QTest::newRow("day, month and slash: this year") << "3/4/" << QDate(2024, 4, 3) << false;
    QTest::newRow("full date") << "28/02/2023" << QDate(2023, 2, 28) << false;
    QTest::newRow("before 2000 is taken here, refused at save")
        << "31/12/1999" << QDate(1999, 12, 31) << false;
    // A date after the reference day is refused, and the reference day is returned in its place.
    QTest::newRow("after today") << "16/06/2024" << QDate(2024, 6, 15) << true;
    // Day 32 and month 13 make no date, so it is refused with the reference day returned.
    QTest::newRow("no date") << "32/13/2024" << QDate(2024, 6, 15) << true;
}

void TstEdicionFactura::fechaTecleada()
{
    QFETCH(QString, texto);
    QFETCH(QDate, fecha);
    QFETCH(bool, rechazada);
    // The reference day is passed in rather than read from the clock, so the rows do not depend on
    // init's clock.
    const FechaFactura f = ComprobarFechaFactura(texto, QDate(2024, 6, 15));
    QCOMPARE(f.fecha, fecha);
    // Whatever was typed, the text returned is always the resulting date written dd/MM/yyyy.
    QCOMPARE(f.texto, fecha.toString("dd/MM/yyyy"));
    // A rejection is shown only by a non-empty message.
    QCOMPARE(!f.mensaje.isEmpty(), rechazada);
}

void TstEdicionFactura::fallaEnCadaPasoNoEscribeNada_data()
{
    // Timing and table clause for the trigger, so each row makes the save fail at a different
    // step.
    QTest::addColumn<QString>("disparador");
    QTest::addColumn<bool>("reordenada");
    // The same last step again, this time with the lines reversed so the key remapping is under
    // way when it fails.
    QTest::newRow("reordered lines, last step fails") << QString("BEFORE INSERT ON bl_facturas") << true;
    for (const char *d :
         {"BEFORE UPDATE ON facturas", "BEFORE INSERT ON facturas_historico",
          "BEFORE UPDATE ON facturas_historico", "BEFORE INSERT ON factura_advertencias",
          "BEFORE INSERT ON factura_advertencias_bitacora", "BEFORE INSERT ON factura_bitacora_detalles",
          "BEFORE INSERT ON facturas_detalle", "BEFORE DELETE ON facturas_serie",
          "BEFORE INSERT ON facturas_vehiculos", "BEFORE INSERT ON facturas_item_caracteristicas",
          "BEFORE INSERT ON facturas_descripcion", "BEFORE INSERT ON facturas_determinacion",
          "BEFORE INSERT ON facturas_documentos", "BEFORE INSERT ON bl_facturas"})
        QTest::newRow(d) << QString(d) << false;
}

void TstEdicionFactura::fallaEnCadaPasoNoEscribeNada()
{
    QFETCH(QString, disparador);
    QFETCH(bool, reordenada);
    // A stored invoice with three lines and items on several tables, so every step of the save has
    // rows to write.
    const qint64 id = guardada("F-001", [](EdicionFactura &e) {
        Linea(e, 2, "Gorras", 1, 5);
        Item(e, "facturas_vehiculos", 3, "VIN-3");
        Item(e, "facturas_item_caracteristicas", 3, "C3");
        Item(e, "facturas_descripcion", 2, "ALG");
        Item(e, "facturas_documentos", 3, "D3");
    });
    QVERIFY(id > 0);
    const QSqlDatabase db = m_bd.documentos();
    QVERIFY(prueba::Ejecutar(
        db, "INSERT INTO facturas_serie (id_factura, id_linea, orden, serie) VALUES (?, 1, 1, 'S')", {id}));
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(false, id));
    // Accepting a warning makes the save write the warning tables, which two of the rows make
    // fail.
    e.establecerComprobaciones(std::make_unique<ComprobacionesConAvisos>(QStringList{"Aviso de prueba"}));
    e.datos().numero = "F-001-X";
    e.datos().idImportadorFinal = 2;
    // A final importer under document 10 makes the save write bl_facturas.
    e.datos().idBl = 10;
    QVERIFY(Celda(e, 1, ColDescripcion, "Pantalones largos"));
    QVERIFY(e.eliminarLinea(0)); // the save renumbers the item rows
    QVERIFY(Item(e, "facturas_vehiculos", 1, "VIN-P"));
    if (reordenada) {
        // The save maps every line's key to its new position: the scratch keys move onto each other.
        QList<LineaFactura> lineas = e.modelo().lineas();
        std::reverse(lineas.begin(), lineas.end());
        e.modelo().establecerLineas(lineas);
        e.detalle()->reiniciar();
    }
    QStringList scratch;
    // Scratch names for every item table, dumped to show a failed save also leaves scratch
    // untouched.
    for (const TablaItem &t : TablasItem())
        scratch.append(e.tablaItem(t.tabla));

    const QString antes = prueba::Volcado(db, kTablas);
    const QString scratchAntes = prueba::Volcado(db, scratch);
    // The trigger is the test's set-up: the administrator's, as the program's account may not.
    QVERIFY(m_bd.ejecutarAdministrador(
        m_bd.baseDocumentos(),
        "CREATE TRIGGER falla_prueba " + disparador +
            " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fallo provocado'"));
    Resultado r = e.guardar();
    QCOMPARE(r.desenlace, Desenlace::Fallo);
    QVERIFY2(r.mensaje.contains("fallo provocado"), qPrintable(r.mensaje));
    QVERIFY2(r.proceso.startsWith("Guardar"), qPrintable(r.proceso));
    // The whole save is undone, both stored tables and scratch tables.
    QCOMPARE(prueba::Volcado(db, kTablas), antes);
    QCOMPARE(prueba::Volcado(db, scratch), scratchAntes);
    // Keys are left as before the save: reversed, Gorras still has key 2.
    QCOMPARE(e.modelo().linea(0).id, reordenada ? 2 : 1);
    // No save is counted.
    QCOMPARE(e.guardados(), 0);

    // The editor still holds everything: once the cause is gone the same save goes through.
    QVERIFY(m_bd.ejecutarAdministrador(m_bd.baseDocumentos(), "DROP TRIGGER falla_prueba"));
    r = e.guardar();
    QVERIFY2(r, qPrintable(r.mensaje));
    QCOMPARE(Valor(db, "SELECT GROUP_CONCAT(CONCAT(id_linea, ':', descripcion) ORDER BY id_linea) FROM "
                       "facturas_detalle"),
             reordenada ? QString("1:Gorras,2:Pantalones largos") : QString("1:Pantalones largos,2:Gorras"));
    QCOMPARE(Vehiculos(db, "facturas_vehiculos"),
             reordenada ? QString("1:VIN-3,2:VIN-P") : QString("1:VIN-P,2:VIN-3"));
    // Final importer 2 under document 10 stores house document 11 linked to master 10.
    QCOMPARE(Valor(db, "SELECT CONCAT_WS('|', id_bl, id_blm, id_blh) FROM bl_facturas"), QString("11|10|11"));
    QCOMPARE(Valor(db, "SELECT alertas FROM factura_advertencias"), QString("Aviso de prueba"));
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM facturas_serie"), QString("0"));
}

void TstEdicionFactura::dosEstacionesElSegundoSeEntera()
{
    const qint64 id = guardada("F-001");
    QVERIFY(id > 0);
    const QSqlDatabase db = m_bd.documentos();
    prueba::EdicionSinComprobaciones primera(Interlocutor::silencioso());
    // The second station has an interlocutor that uses the script and works on the other
    // connection. Both stations load the same version.
    prueba::EdicionSinComprobaciones segunda(Interlocutor{}, otraEstacion());
    QVERIFY(primera.iniciar(false, id));
    QVERIFY(segunda.iniciar(false, id));
    QVERIFY(Celda(primera, 0, ColDescripcion, "Camisas de la primera"));
    // The first station's save raises the version, so the second station's copy is now old.
    QVERIFY(primera.guardar());

    // Told, and left alone.
    QVERIFY(Celda(segunda, 1, ColDescripcion, "Pantalones de la segunda"));
    // The scripted Cancel answers the box telling the second station that the invoice changed.
    m_guion->responderBoton(BotonCancelar);
    const QString antes = prueba::Volcado(db, kTablas);
    Resultado r = segunda.guardar();
    QCOMPARE(r.desenlace, Desenlace::Cancelado);
    QCOMPARE(m_guion->ultimo().titulo, QString("Comprobación"));
    QVERIFY(m_guion->ultimo().texto.startsWith(kMensajeFacturaCambiada));
    // Cancelled: nothing written, and the station keeps its edit.
    QCOMPARE(prueba::Volcado(db, kTablas), antes);
    QCOMPARE(segunda.modelo().linea(1).descripcion, QString("Pantalones de la segunda"));

    // Saved over on purpose: the second station's lines win, whole.
    m_guion->responderBoton(BotonSi);
    r = segunda.guardar();
    QVERIFY2(r, qPrintable(r.mensaje));
    QCOMPARE(Valor(db, "SELECT GROUP_CONCAT(descripcion ORDER BY id_linea) FROM facturas_detalle"),
             QString("Camisas de algodón,Pantalones de la segunda"));
    QCOMPARE(Valor(db, "SELECT version FROM facturas"), QString("2"));

    // The first station, silent, is told and writes nothing.
    QVERIFY(Celda(primera, 0, ColUnidades, "99"));
    const QString despues = prueba::Volcado(db, kTablas);
    r = primera.guardar();
    QCOMPARE(r.desenlace, Desenlace::Cancelado);
    QVERIFY(r.mensaje.startsWith(kMensajeFacturaCambiada));
    QCOMPARE(prueba::Volcado(db, kTablas), despues);

    // Reloading drops the station's changes and shows the stored invoice; its next save is clean.
    prueba::EdicionSinComprobaciones tercera(Interlocutor{});
    // Opened before the next save by the second station, so its copy becomes old.
    QVERIFY(tercera.iniciar(false, id));
    QVERIFY(Celda(segunda, 0, ColDescripcion, "Camisas otra vez"));
    QVERIFY(segunda.guardar());
    bool recargada = false;
    // alRecargar lets the test see that the editor reloaded.
    tercera.alRecargar = [&] { recargada = true; };
    QVERIFY(Celda(tercera, 0, ColDescripcion, "Se perderá"));
    // No discards this station's edit and reloads the stored invoice.
    m_guion->responderBoton(BotonNo);
    r = tercera.guardar();
    QCOMPARE(r.desenlace, Desenlace::Cancelado);
    QVERIFY(recargada);
    // After the reload the grid shows the second station's stored text.
    QCOMPARE(tercera.modelo().linea(0).descripcion, QString("Camisas otra vez"));
    QVERIFY(Celda(tercera, 0, ColDescripcion, "Camisas de la tercera"));
    // The reloaded copy is current, so this save goes through without a question.
    QVERIFY(tercera.guardar());
    QCOMPARE(Valor(db, "SELECT descripcion FROM facturas_detalle WHERE id_linea = 1"),
             QString("Camisas de la tercera"));
}

void TstEdicionFactura::facturaFirmadaNuncaSeEscribe()
{
    const qint64 id = guardada("F-001");
    QVERIFY(id > 0);
    const QSqlDatabase db = m_bd.documentos();
    const QString antes = prueba::Volcado(db, kTablas);

    // Signed while the invoice was open: the save finds it inside its transaction.
    prueba::EdicionSinComprobaciones abierta(Interlocutor{});
    QVERIFY(abierta.iniciar(false, id));
    // Not signed when opened, so the grid is editable.
    QVERIFY(!abierta.bloqueado());
    // These two rows, added after opening, make the save see the invoice as signed.
    QVERIFY(prueba::Ejecutar(db, "INSERT INTO duca_encabezado (id_duca, estado) VALUES (5, 4)"));
    QVERIFY(
        prueba::Ejecutar(db, "INSERT INTO duca_facturas (id_declaracion, id_factura) VALUES (5, ?)", {id}));
    QVERIFY(Celda(abierta, 0, ColDescripcion, "Cambiada"));
    Resultado r = abierta.guardar();
    // The save finds the signature inside its transaction and refuses, locking the editor.
    QCOMPARE(r.desenlace, Desenlace::Bloqueado);
    QVERIFY(abierta.bloqueado());
    QVERIFY(m_guion->huboMensaje("Aviso", "firma electrónica"));
    // An automatic save on a locked editor is cancelled.
    QCOMPARE(abierta.autoGuardar().desenlace, Desenlace::Cancelado);
    QCOMPARE(prueba::Volcado(db, kTablas), antes);

    // Opened signed: told once, read-only grid, nothing saved by any path.
    m_guion->limpiar();
    prueba::EdicionSinComprobaciones firmada(Interlocutor{});
    QVERIFY(firmada.iniciar(false, id));
    QVERIFY(firmada.bloqueado());
    QVERIFY(m_guion->huboMensaje("Aviso", "firma electrónica"));
    // A signed invoice's grid refuses edits.
    QVERIFY(!Celda(firmada, 0, ColDescripcion, "No"));
    QCOMPARE(firmada.guardar().desenlace, Desenlace::Bloqueado);
    QCOMPARE(firmada.autoGuardar().desenlace, Desenlace::Cancelado);
    // Even without a user the save is refused.
    prueba::EdicionSinComprobaciones silenciosa(Interlocutor::silencioso());
    QVERIFY(silenciosa.iniciar(false, id));
    QCOMPARE(silenciosa.guardar().desenlace, Desenlace::Bloqueado);
    QCOMPARE(prueba::Volcado(db, kTablas), antes);
}

void TstEdicionFactura::enSilencioUnaPreguntaFallaSinEscribir()
{
    const qint64 id = guardada("F-001");
    QVERIFY(id > 0);
    const QSqlDatabase db = m_bd.documentos();
    const QString antes = prueba::Volcado(db, kTablas);
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(false, id));
    e.establecerComprobaciones(
        std::make_unique<ComprobacionesConAvisos>(QStringList{"Falta el emisor"}, true));
    QVERIFY(Celda(e, 0, ColUnidades, "11"));
    Resultado r = e.guardar();
    QCOMPARE(r.desenlace, Desenlace::Cancelado);
    // The cancelled result carries the warning as its message.
    QCOMPARE(r.mensaje, QString("Falta el emisor"));
    QCOMPARE(prueba::Volcado(db, kTablas), antes);

    // The automatic save of an editor with a user is silent too: no box, nothing written.
    prueba::EdicionSinComprobaciones conUsuario(Interlocutor{});
    QVERIFY(conUsuario.iniciar(false, id));
    conUsuario.establecerComprobaciones(
        std::make_unique<ComprobacionesConAvisos>(QStringList{"Falta"}, true));
    QVERIFY(Celda(conUsuario, 0, ColUnidades, "12"));
    m_guion->limpiar();
    QCOMPARE(conUsuario.autoGuardar().desenlace, Desenlace::Cancelado);
    // No box was shown.
    QVERIFY(m_guion->vacio());
    QCOMPARE(prueba::Volcado(db, kTablas), antes);
    // Without checks there is no question, so the automatic save writes.
    conUsuario.establecerComprobaciones({});
    QVERIFY(conUsuario.autoGuardar());
    QVERIFY(m_guion->vacio());
    // The units typed (12) are stored in elementos.
    QCOMPARE(Valor(db, "SELECT ROUND(elementos, 0) FROM facturas_detalle WHERE id_linea = 1"), QString("12"));
}

void TstEdicionFactura::enlaceConDocumentosDeEmbarque()
{
    const QSqlDatabase db = m_bd.documentos();
    // House document of the final importer under the chosen master.
    const qint64 id = guardada("F-001", [](EdicionFactura &e) {
        e.datos().idImportadorFinal = 2;
        QVERIFY(e.establecerDocumento(10));
        QCOMPARE(e.datos().numeroBl, QString("MAEU-100"));
    });
    QVERIFY(id > 0);
    QCOMPARE(Valor(db, "SELECT CONCAT_WS('|', id_bl, id_blm, id_blh, factura) FROM bl_facturas"),
             QString("11|10|11|%1").arg(id));
    // The invoice itself keeps the master document.
    QCOMPARE(Valor(db, "SELECT id_bl FROM facturas"), QString("10"));

    // No house: the chosen document on both sides; a final importer without document unlinks.
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(false, id));
    QCOMPARE(e.datos().idImportadorFinal, qint64(2));
    // With importer 1 there is no house document: the chosen one goes in both id_bl and id_blm,
    // and id_blh is 0.
    e.datos().idImportadorFinal = 1;
    QVERIFY(e.establecerDocumento(12));
    QVERIFY(e.guardar());
    QCOMPARE(Valor(db, "SELECT GROUP_CONCAT(CONCAT_WS('|', id_bl, id_blm, id_blh)) FROM bl_facturas"),
             QString("12|12|0"));
    // With no document the link row is deleted.
    e.datos().idBl = 0;
    QVERIFY(e.guardar());
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM bl_facturas"), QString("0"));

    // Other invoices of the document are listed as related.
    const qint64 otra = guardada("F-002", [](EdicionFactura &x) { x.establecerDocumento(10); });
    QVERIFY(otra > 0);
    prueba::EdicionSinComprobaciones tercera(Interlocutor::silencioso());
    QVERIFY(tercera.iniciar(true, 0));
    // No document chosen yet, so none is listed.
    QCOMPARE(tercera.facturasRelacionadas(), QString("Facturas relacionadas: (ninguna)"));
    QVERIFY(tercera.establecerDocumento(10));
    QCOMPARE(tercera.facturasRelacionadas(), QString("Facturas relacionadas: F-002"));
}

void TstEdicionFactura::entradaMala()
{
    // Quotes, a semicolon, a comment marker, CR LF and a control byte in one text.
    const QString malo = "O'Brien \"x\"; DROP TABLE facturas; --\r\nlinea\x02";
    prueba::EdicionSinComprobaciones e(Interlocutor{});
    QVERIFY(e.iniciar(true, 0));
    Completar(e, "F-001");
    // The text is shorter than 100 characters, so the number is stored whole.
    e.datos().numero = malo.left(100);
    e.datos().serie = "'; --";
    for (int c : {int(ColDescripcion), int(ColCaracteristicas), int(ColMarca), int(ColModelo),
                  int(ColCodFabrica), int(ColDecPrecedente)})
        QVERIFY(Celda(e, 0, c, malo));
    QVERIFY(e.guardar());
    const QSqlDatabase db = m_bd.documentos();
    // The same text with CR, LF and the control byte removed.
    const QString limpio = "O'Brien \"x\"; DROP TABLE facturas; --linea";
    QCOMPARE(Valor(db, "SELECT numero FROM facturas"), malo);
    QCOMPARE(Valor(db, "SELECT serie FROM facturas"), QString("'; --"));
    QCOMPARE(Valor(db, "SELECT descripcion FROM facturas_detalle WHERE id_linea = 1"), limpio);
    QCOMPARE(Valor(db, "SELECT caracteristicas FROM facturas_detalle WHERE id_linea = 1"), limpio);
    // dec_precedente is cleaned and then cut to 25 characters; marca is cut without cleaning;
    // cod_fabrica is stored as typed.
    QCOMPARE(Valor(db, "SELECT dec_precedente FROM facturas_detalle WHERE id_linea = 1"), limpio.left(25));
    QCOMPARE(Valor(db, "SELECT marca FROM facturas_detalle WHERE id_linea = 1"), malo.left(25));
    QCOMPARE(Valor(db, "SELECT cod_fabrica FROM facturas_detalle WHERE id_linea = 1"), malo);
    QVERIFY(Valor(db, "SELECT detalle_almacenado FROM factura_bitacora_detalles").contains(limpio));

    // A negative quantity, a date before 2000 and no INCOTERM stop the save before anything is written.
    const QString antes = prueba::Volcado(db, kTablas);
    // The quantity is set in the model directly, bypassing the grid's checks.
    e.modelo().linea(1).cantidad = -2;
    m_guion->limpiar();
    QCOMPARE(e.guardar().desenlace, Desenlace::Rechazo);
    QCOMPARE(m_guion->ultimo().tipo, QString("mensajes"));
    QCOMPARE(m_guion->ultimo().titulo, QString("Errores en validación de datos"));
    QCOMPARE(m_guion->ultimo().texto,
             QString("Linea :   2) contiene un valor negativo :  -2, corrijalo para continuar"));
    e.modelo().linea(1).cantidad = 2;
    // A date before 2000, which the typed-date check accepts, is refused at save.
    e.datos().fecha = QDate(1999, 12, 31);
    QCOMPARE(e.guardar().desenlace, Desenlace::Rechazo);
    QVERIFY(m_guion->huboMensaje("Fecha", "La fecha ingresada no es correcta por favor revise"));
    e.datos().fecha = QDate(2024, 6, 1);
    e.datos().idIncoterm.clear();
    QCOMPARE(e.guardar().desenlace, Desenlace::Rechazo);
    QVERIFY(m_guion->huboMensaje("Incoterm", "Debe de ingresar el incoterm a trabajar."));
    // None of the three refusals wrote anything.
    QCOMPARE(prueba::Volcado(db, kTablas), antes);

    // An unknown shipping document clears the three fields and says so.
    e.datos().numeroBl = "NO-EXISTE";
    QCOMPARE(e.establecerDocumento(999).desenlace, Desenlace::Rechazo);
    QVERIFY(m_guion->huboMensaje("Dato requerido", "No se encuentra el documento de embarque \"NO-EXISTE\""));
    QCOMPARE(e.datos().idBl, qint64(0));
    QVERIFY(e.datos().numeroBl.isEmpty());
}

// The connection went while the invoice sat open (a server restarted, a cluster node stopped): the
// save cannot even begin its transaction. It says so and restores the connection, and the next save
// stores the window's data.
void TstEdicionFactura::servidorPerdidoAntesDelGuardado()
{
    // An empty extra; the invoice stays as Completar left it.
    const qint64 id = guardada("F-001", [](EdicionFactura &) {});
    QVERIFY(id > 0);
    const QSqlDatabase db = m_bd.documentos();
    const QString antes = prueba::Volcado(db, kTablas);
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(false, id));
    QVERIFY(Celda(e, 0, ColDescripcion, "Escrita antes del corte"));
    // Killing the connection whose id db reports makes the editor's next save fail before its
    // transaction starts.
    QVERIFY(m_bd.ejecutarAdministrador(m_bd.baseDocumentos(),
                                       "KILL CONNECTION " + Valor(db, "SELECT CONNECTION_ID()")));
    const Resultado r = e.guardar();
    QCOMPARE(r.desenlace, Desenlace::Fallo);
    QVERIFY2(r.mensaje.contains("Se restableció la conexión"), qPrintable(r.mensaje));
    // A fresh handle from m_bd is used for the comparison after the kill.
    QCOMPARE(prueba::Volcado(m_bd.documentos(), kTablas), antes);
    // The second save runs on the restored connection and stores the edit kept in the editor.
    const Resultado otra = e.guardar();
    QVERIFY2(otra, qPrintable(otra.mensaje));
    QCOMPARE(Valor(m_bd.documentos(),
                   "SELECT descripcion FROM facturas_detalle WHERE id_factura = ? AND id_linea = 1", {id}),
             QString("Escrita antes del corte"));
}

void TstEdicionFactura::servidorPerdidoDuranteElGuardado()
{
    const qint64 id = guardada("F-001", [](EdicionFactura &e) { Item(e, "facturas_vehiculos", 1, "VIN-1"); });
    QVERIFY(id > 0);
    const QSqlDatabase db = m_bd.documentos();
    const QString antes = prueba::Volcado(db, kTablas);
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(false, id));
    QVERIFY(Celda(e, 0, ColDescripcion, "Cambiada antes del corte"));
    // Item rows entered since the load live only in the connection's temporary tables.
    QVERIFY(Item(e, "facturas_item_caracteristicas", 1, "Sin guardar"));
    // A final importer and document make the save write bl_facturas as its last step.
    e.datos().idImportadorFinal = 2;
    e.datos().idBl = 10;
    // Id of the connection to kill, which is the one the editor uses.
    const QString conexion = Valor(db, "SELECT CONNECTION_ID()");

    // Another session holds the link row the save writes last; once the save waits there, the
    // save's connection is killed, as a server that goes away would end it.
    std::atomic<bool> listo = false;
    std::atomic<bool> cortada = false;
    // Referenced by the thread's lambda, which must not touch the test object itself.
    const prueba::BaseDatosPrueba &bd = m_bd;
    // The helper opens its own connection inside the thread, since a Qt connection may only be
    // used in the thread that created it.
    std::thread asesino([&] {
        {
            QString error;
            AbrirConexion("asesino", bd.conexion(bd.baseDocumentos()), &error);
            QSqlDatabase otra = QSqlDatabase::database("asesino");
            QSqlQuery q(otra);
            q.exec("START TRANSACTION");
            // This uncommitted row is expected to make the save's own bl_facturas write wait.
            if (!q.exec(QString("INSERT INTO bl_facturas (id_bl, factura) VALUES (0, %1)").arg(id)))
                qWarning("asesino: %s %s", qPrintable(error), qPrintable(TextoError(q)));
            listo = true;
            // Polls every 5 ms, up to 3000 times, until the save's connection shows a statement on
            // bl_facturas, then kills it.
            for (int i = 0; i < 3000 && !cortada; ++i) {
                if (q.exec("SELECT INFO FROM information_schema.PROCESSLIST WHERE ID = " + conexion) &&
                    q.next() && q.value(0).toString().contains("bl_facturas")) {
                    q.exec("KILL CONNECTION " + conexion);
                    cortada = true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // Rolled back so the helper's row does not stay.
            q.exec("ROLLBACK");
            // On a Galera node the row of this helper stayed after its ROLLBACK (its transaction
            // had issued the KILL): it is the helper's, not the save's, so it goes.
            q.exec(QString("DELETE FROM bl_facturas WHERE id_bl = 0 AND factura = %1").arg(id));
            otra.close();
        }
        // Removed after the inner scope has destroyed its handles.
        QSqlDatabase::removeDatabase("asesino");
    });
    // The save starts only after the helper holds its row, so it is sure to wait there.
    while (!listo)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The save blocks on the held row until its connection is killed.
    const Resultado r = e.guardar();
    asesino.join();
    // cortada proves the kill happened; the save's message is printed if it did not.
    QVERIFY2(cortada, qPrintable(r.mensaje));
    QCOMPARE(r.desenlace, Desenlace::Fallo);
    QVERIFY2(r.mensaje.contains("Se perdió la conexión con el servidor"), qPrintable(r.mensaje));
    // Nothing stored changed, and the editor keeps its edit.
    QCOMPARE(prueba::Volcado(db, kTablas), antes);
    QCOMPARE(e.modelo().linea(0).descripcion, QString("Cambiada antes del corte"));
    // Saved again on the restored connection.
    const Resultado otra = e.guardar();
    QVERIFY2(otra, qPrintable(otra.mensaje));
    QCOMPARE(Valor(db, "SELECT descripcion FROM facturas_detalle WHERE id_linea = 1"),
             QString("Cambiada antes del corte"));
    QCOMPARE(Vehiculos(db, "facturas_vehiculos"), QString("1:VIN-1"));
    // The unsaved item rows were written again into the new connection's tables and saved now.
    QVERIFY2(!r.mensaje.contains("deben ingresarse otra vez"), qPrintable(r.mensaje));
    // The characteristics entered before the cut were rewritten into the new connection's tables
    // and then stored.
    QCOMPARE(Valor(db, "SELECT GROUP_CONCAT(CONCAT(orden, ':', id_caracteristicas, ':', texto) ORDER BY "
                       "id_caracteristicas) FROM facturas_item_caracteristicas"),
             QString("1:1:Sin guardar,1:2:Sin guardar-2"));
}

// Generates main() to run the slots. The included .moc file supplies the Q_OBJECT code for the
// class declared in this file.
QTEST_MAIN(TstEdicionFactura)
#include "tst_edicion_factura.moc"
