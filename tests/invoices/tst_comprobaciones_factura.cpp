// The checks made before an invoice is written: the rules over header and lines on their own, then
// the standard checks run by the edit object's save without any window (with a user through the
// scripted prompts, and silent as batch work does), and the regime marks of the invoice.

#include "app/datos.h"
#include "app/sesion.h"
#include "datos_prueba_factura.h"
#include "invoices/comprobaciones_estandar.h"
#include "invoices/comprobaciones_reglas.h"
#include "invoices/edicion_factura.h"
#include "invoices/marcas_factura.h"
#include "invoices/modelo_detalle_factura.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/datos_minimas.h"
#include "support/prompts_guion.h"

#include <QTest>

using namespace nbx;
using prueba::Celda;
using prueba::Valor;

namespace {

// Tests the invoice checks at three levels: rule functions fed hand-built headers and lines, the
// save of EdicionFactura with m_guion recording every prompt and supplying queued answers or with
// a silent Interlocutor for batch work, and the regime marks read from the catalog database.
// Before each test, init empties the database, loads invoice data and two incoterm rows, sets
// ValidaFact to "0" and fixes the clock. Save tests dump the tables listed here with
// prueba::Volcado before and after, so an equal dump proves a refused save wrote no row to any of
// them.
const QStringList kTablas{"facturas",
                          "facturas_detalle",
                          "facturas_determinacion",
                          "factura_advertencias",
                          "factura_advertencias_bitacora",
                          "factura_bitacora_detalles",
                          "facturas_historico",
                          "facturas_vehiculos",
                          "bl_facturas"};

// A line that passes every line check: 2 × 10.005 = 20.01.
LineaFactura LineaCompleta()
{
    // unidades and cantidad are both 2, so the quantity checks see nonzero values; pesoBruto 5
    // above pesoNeto 4 keeps the weight-order check quiet, and partida has the ten characters
    // PartidasInvalidas asks for.
    LineaFactura l;
    l.unidades = 2;
    l.cantidad = 2;
    l.unitario = 10.005;
    l.total = 20.01;
    l.pesoBruto = 5;
    l.pesoNeto = 4;
    l.descripcion = "Camisas";
    l.partida = "6109100000";
    l.marca = "Acme";
    l.estado = "NUEVO";
    l.medida = "UNIDAD";
    l.origen = "Estados Unidos";
    return l;
}

// Fills one grid row through Celda, the way typed text would arrive, so the model parses "10.005"
// and "20.01" itself. A failing QVERIFY here returns only from this helper; QtTest still marks the
// test failed.
void LineaEnGrilla(EdicionFactura &e, int fila, const QString &descripcion, const QString &partida)
{
    // Rows are appended one at a time, so asking for row 4 on a two-line model adds rows 2, 3 and
    // 4 before any cell is set.
    while (e.modelo().cantidadLineas() <= fila)
        QVERIFY(e.agregarLinea());
    QVERIFY(Celda(e, fila, ColDescripcion, descripcion));
    QVERIFY(Celda(e, fila, ColPartida, partida));
    QVERIFY(Celda(e, fila, ColUnidades, "2"));
    QVERIFY(Celda(e, fila, ColUnitario, "10.005"));
    QVERIFY(Celda(e, fila, ColTotal, "20.01"));
    QVERIFY(Celda(e, fila, ColMedida, "UNIDAD"));
    QVERIFY(Celda(e, fila, ColOrigen, "Estados Unidos"));
    QVERIFY(Celda(e, fila, ColMarca, "Acme"));
    QVERIFY(Celda(e, fila, ColEstado, "NUEVO"));
    QVERIFY(Celda(e, fila, ColPesoBruto, "5"));
    QVERIFY(Celda(e, fila, ColPesoNeto, "4"));
}

// An invoice that every check lets through: all required fields, a shipping document, two
// complete lines whose totals make the FOB.
void Completa(EdicionFactura &e, const QString &numero)
{
    prueba::EncabezadoCompleto(e, numero);
    // Document 10 is the master that guardadoRechazadoNoEscribeNada later finds in the stored
    // link.
    QVERIFY(e.establecerDocumento(10));
    LineaEnGrilla(e, 0, "Camisas", "6109100000");
    LineaEnGrilla(e, 1, "Pantalones", "6203420000");
    // FOB 40.02 equals the two line totals of 20.01 each, so the FOB sum check finds them equal
    // and asks nothing.
    QVERIFY(e.modelo().establecerImporte(CampoImporte::FOB, 40.02));
}

// Whether a list of messages with this caption held the fragment.
bool HuboLista(const prueba::PromptsGuion &g, const QString &titulo, const QString &fragmento)
{
    // Every recorded request is scanned, so the list is found whatever its place; tipo "mensajes"
    // keeps single message boxes with the same caption from matching.
    for (const prueba::Pedido &p : g.pedidos()) {
        if (p.tipo == "mensajes" && p.titulo == titulo && p.texto.contains(fragmento))
            return true;
    }
    return false;
}

// Flattens each finding to titulo|texto|casilla|bloquea, one per line, so one QCOMPARE checks
// order and all four fields; bloquea comes out as 0 or 1, and an empty list gives the empty string
// the passing rows expect.
QString Hallazgos(const QList<HallazgoEncabezado> &h)
{
    QStringList t;
    for (const HallazgoEncabezado &x : h)
        t.append(QString("%1|%2|%3|%4").arg(x.titulo, x.texto).arg(int(x.casilla)).arg(x.bloquea));
    return t.join('\n');
}

} // namespace

// QtTest runs the private slots in declaration order, calling init before and cleanup after each
// one; initTestCase runs once for the whole class.
class TstComprobacionesFactura : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The rules alone.
    void lineas_data();
    void lineas();
    void partidaQueNoEsDeDiezCaracteres();
    void sumasAlCentavo();
    void encabezado_data();
    void encabezado();
    void advertenciasRequeridasYVehiculos();
    void revisionIncoterm_data();
    void revisionIncoterm();
    void largoMinimoAlEditar();
    void titulosConYSinMarca();

    // The save of the edit object, without a window.
    void sinDocumentoAvisaConUsuarioYFallaEnLote();
    void duplicadoBloquea_data();
    void duplicadoBloquea();
    void guardadoRechazadoNoEscribeNada();
    void lineasIncompletasSeGuardanComoEstan();
    void advertenciasGuardadasUnaVezYOrdenadas();
    void vehiculosIncompletosSonAdvertencias();
    void descripcionesMinimasSonAdvertencias();
    void sumasMarcanElCentavoDeLaUltimaLinea();
    void revisionDelIncotermTrasGuardar();
    void lecturaFallidaDeLaRevision();
    void validarDatosSinGuardar();

    // Regime marks.
    void marcasPorRegimenYClase_data();
    void marcasPorRegimenYClase();

private:
    // Prepared once in initTestCase and emptied in init, so every test starts from the same loaded
    // data.
    prueba::BaseDatosPrueba m_bd;
    // Recreated in init and dropped in cleanup, so each test sees only its own prompts and
    // answers.
    std::unique_ptr<prueba::PromptsGuion> m_guion;
};

void TstComprobacionesFactura::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstComprobacionesFactura::init()
{
    // Emptied first so rows from the previous test cannot count as duplicates or warnings here.
    m_bd.limpiar();
    m_guion = std::make_unique<prueba::PromptsGuion>();
    QString error;
    QVERIFY2(prueba::CargarDatosFactura(m_bd, &error), qPrintable(error));
    // FOB has empty rules; the CIF row's "NA" for insurance is what makes
    // revisionDelIncotermTrasGuardar report an insurance of 5.
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseCatalogos(), R"(
INSERT INTO conf_incoterm (incoterm, flete, seguro, otros) VALUES ('FOB', '', '', ''), ('CIF', 'NA', 'NA', 'X');
)",
                                 &error),
             qPrintable(error));
    // Reset every time because duplicadoBloquea writes "1" in one of its rows, and the next test
    // must not start with that value.
    Ini().escribir("Opciones", "ValidaFact", "0");
    // A fixed instant keeps any time the save writes the same from run to run.
    EstablecerReloj([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 30, 5)); });
}

void TstComprobacionesFactura::cleanup()
{
    // Renames the column back after lecturaFallidaDeLaRevision renames it; doing it here means it
    // also happens when that test fails midway. In the other tests the old name does not exist,
    // which is why the result is not checked.
    m_bd.ejecutarAdministrador(
        m_bd.baseCatalogos(),
        "ALTER TABLE conf_incoterm CHANGE seguro_roto seguro VARCHAR(2) NOT NULL DEFAULT ''");
    // Drops the fixed clock set in init.
    EstablecerReloj({});
    m_guion.reset();
}

// ---- The rules alone ----

void TstComprobacionesFactura::lineas_data()
{
    QTest::addColumn<LineaFactura>("linea");
    QTest::addColumn<QStringList>("esperados");
    // A unit price with three decimals: 2 × 10.005 must still count as equal to 20.01, so the
    // product is compared at cent level.
    QTest::newRow("2 × 10.005 = 20.01 pasa") << LineaCompleta() << QStringList{};
    LineaFactura l = LineaCompleta();
    l.pesoBruto = l.pesoNeto = 0;
    // Both weight findings share one string, net before gross; the doubled space is part of the
    // expected text.
    QTest::newRow("ambos pesos en cero")
        << l
        << QStringList{
               "Línea #1: el valor del peso NETO no puede ser CERO  , el valor del peso BRUTO no puede "
               "ser CERO"};
    l = LineaCompleta();
    l.pesoBruto = 3;
    l.pesoNeto = 4.5;
    // Weights are printed with two decimals, 3.00 and 4.50.
    QTest::newRow("neto sobre bruto")
        << l
        << QStringList{"Línea #1: el valor del peso BRUTO(3.00) no puede menor que el del peso NETO(4.50)"};
    l = LineaCompleta();
    l.descripcion.clear();
    QTest::newRow("sin descripción") << l << QStringList{"Línea #1: no se ingresó la descripción"};
    // l still has the cleared description from the row above, so this row lacks both; a partida of
    // one space counts as missing, and that finding is a separate string placed first.
    l.partida = " ";
    QTest::newRow("sin nada") << l
                              << QStringList{"Línea #1: no se ingresó la partida",
                                             "Línea #1: no se ingresó la descripción"};
    l = LineaCompleta();
    l.unidades = 3000;
    l.total = 20.01;
    // 3000 × 10.005 = 30015.00, printed with a thousands comma, against the line total of 20.01.
    QTest::newRow("producto distinto del total")
        << l
        << QStringList{
               "Línea #1: valor unitario * unidades (30,015.00) no coincide con el total ingresado en "
               "la línea (20.01)"};
    l = LineaCompleta();
    l.marca = l.estado = l.medida = l.origen = "";
    // "GT 123" has a space inside, so the precedent-declaration finding leads the four
    // empty-column findings in one string.
    l.decPrecedente = "GT 123";
    QTest::newRow("columnas vacías")
        << l
        << QStringList{
               "Línea #1: existe un espacio en blanco en el valor de la declaracion precedente, no se "
               "ingresó la marca, no se ingresó el estado , no se ingresó la unidad de medida, no se "
               "ingresó país origen"};
    l = LineaCompleta();
    // With units, quantity and total at zero, five findings share one string: quantity, units,
    // value, product, total.
    l.unidades = l.cantidad = l.total = 0;
    QTest::newRow("sin cantidad ni valor")
        << l
        << QStringList{
               "Línea #1: no se ingresó la cantidad, el valor de las unidades no puede ser CERO o menor "
               "a CERO, por favor revise  , no se ingreso el valor de la mercancía, el valor unitario * "
               "unidades no puede ser CERO o menor a CERO, por favor revise  , el valor TOTAL no puede "
               "ser CERO o menor a CERO, por favor revise  "};
}

void TstComprobacionesFactura::lineas()
{
    QFETCH(LineaFactura, linea);
    QFETCH(QStringList, esperados);
    // The findings carry the line's 1-based position.
    QCOMPARE(HallazgosLineas({linea}), esperados);
    // The same line second in the invoice names its position.
    QStringList segundos;
    for (const QString &h : esperados)
        segundos.append(QString(h).replace("Línea #1:", "Línea #2:"));
    QCOMPARE(HallazgosLineas({LineaCompleta(), linea}), segundos);
}

void TstComprobacionesFactura::partidaQueNoEsDeDiezCaracteres()
{
    LineaFactura corta = LineaCompleta();
    corta.partida = "610910000"; // 9 characters
    LineaFactura vacia = LineaCompleta();
    vacia.partida.clear();
    // Only the nine-character code is returned, by 0-based index; the empty code at index 2 is not
    // reported here.
    QCOMPARE(PartidasInvalidas({corta, LineaCompleta(), vacia}), QList<int>{0});
}

void TstComprobacionesFactura::sumasAlCentavo()
{
    EncabezadoFactura e;
    e.fob = 40.02;
    e.cif = 45.00;
    LineaFactura sinPartida = LineaCompleta();
    sinPartida.partida.clear();
    sinPartida.total = 500;
    const QList<LineaFactura> lineas{LineaCompleta(), LineaCompleta(), sinPartida};
    // 20.01 + 20.01 = 40.02 matches fob 40.02; the third line's 500 has no partida and is left out
    // of the sum, otherwise the totals would differ.
    QVERIFY(SumaTotales(lineas, e).coinciden());
    // In CIF mode the same 40.02 is set against cif 45.00, and the question prints both with two
    // decimals and CRLF breaks.
    e.modo = ModoImportes::CIF;
    const ComparacionSuma cif = SumaTotales(lineas, e);
    QVERIFY(!cif.coinciden());
    QCOMPARE(
        PreguntaSumaTotales(cif),
        QString("La suma de valores FOB o CIF parciales ingresados en el detalle de mercancías de la "
                "factura,\r\nno coincide con el total ingresado en FOB o CIF de Datos generales\r\n\r\nSuma "
                "del detalle: 40.02\r\nTotal (general): 45.00\r\n\r\n¿Desea continuar de cualquier forma?"));
    // Transaction value: nothing on either side is equal.
    QVERIFY(SumaValorTransaccion(lineas, e).coinciden());
    // A single cent on the header side is enough to make the sums differ, so the transaction value
    // is not rounded away below 0.01.
    e.valorTransaccion = 0.01;
    QVERIFY(!SumaValorTransaccion(lineas, e).coinciden());
}

void TstComprobacionesFactura::encabezado_data()
{
    QTest::addColumn<EncabezadoComprobacion>("encabezado");
    QTest::addColumn<QString>("esperado");
    // id 5 makes this an existing invoice; each later row copies bien and breaks one thing.
    EncabezadoComprobacion bien;
    bien.datos.id = 5;
    bien.datos.numero = "F-1";
    bien.datos.idBl = 10;
    bien.datos.idProveedor = 1;
    bien.datos.idImportador = 1;
    bien.datos.idPaisVendedor = "US";
    bien.idMoneda = "USD";
    QTest::newRow("todo bien") << bien << QString();

    EncabezadoComprobacion e = bien;
    e.datos.idBl = 0;
    // A missing document alone only warns (bloquea 0) while a user is present.
    QTest::newRow("sin documento avisa y sigue")
        << e
        << QString("Documento de embarque|Debe ingresar el documento de embarque para esta factura|%1|0")
               .arg(int(CasillaFactura::Documento));
    // With lote set the same finding blocks (bloquea 1).
    e.lote = true;
    QTest::newRow("sin documento en lote detiene")
        << e
        << QString("Documento de embarque|Debe ingresar el documento de embarque para esta factura|%1|1")
               .arg(int(CasillaFactura::Documento));
    e = bien;
    // A zero exchange rate blocks and points at the Cambio field.
    e.cambio = 0;
    QTest::newRow("tipo de cambio cero")
        << e
        << QString("Tipo de cambio|El tipo de cambio no puede ser inferior o igual a cero|%1|1")
               .arg(int(CasillaFactura::Cambio));
    e = bien;
    e.datos.idImportador = 0;
    QTest::newRow("sin importador")
        << e
        << QString("Modificar factura|Debe seleccionar o ingresar el nombre del importador|%1|1")
               .arg(int(CasillaFactura::Importador));
    e = bien;
    // id 0 turns the caption into "Agregar factura", against "Modificar factura" for id 5 in the
    // importer row.
    e.datos.id = 0;
    e.paisVendedorEnLista = false;
    QTest::newRow("país fuera de la lista")
        << e
        << QString("Agregar factura|Debe seleccionar un elemento del listado|%1|1")
               .arg(int(CasillaFactura::PaisVendedor));
    e = bien;
    e.datos.numero = " ";
    e.datos.idBl = 0;
    // The non-blocking document warning does not end the list: the blocking number finding follows
    // it, and a number of one space counts as empty.
    QTest::newRow("sin documento y sin número")
        << e
        << QString("Documento de embarque|Debe ingresar el documento de embarque para esta factura|%1|0\n"
                   "Factura|Debe ingresar el número de factura|%2|1")
               .arg(int(CasillaFactura::Documento))
               .arg(int(CasillaFactura::Numero));
    e = bien;
    // Two stored invoices with the number; the message quotes the number and the supplier's name.
    e.duplicados = 2;
    e.nombreProveedor = "Pacific Textile Corp.";
    QTest::newRow("duplicada dos veces") << e
                                         << QString("Número de factura|El número de factura \"F-1\" "
                                                    "correspondiente al proveedor \"Pacific Textile "
                                                    "Corp.\" ya existe en el sistema|%1|1")
                                                .arg(int(CasillaFactura::Numero));
    // With sinDuplicado set, the same duplicado count gives no finding.
    e.sinDuplicado = true;
    QTest::newRow("duplicado ya comprobado") << e << QString();
    e = bien;
    e.datos.idTipo.clear();
    // A missing type gives an empty text and only points at the Tipo field, still blocking.
    QTest::newRow("sin tipo solo enfoca")
        << e << QString("Modificar factura||%1|1").arg(int(CasillaFactura::Tipo));
}

void TstComprobacionesFactura::encabezado()
{
    QFETCH(EncabezadoComprobacion, encabezado);
    QFETCH(QString, esperado);
    QCOMPARE(Hallazgos(ComprobarEncabezado(encabezado)), esperado);
}

void TstComprobacionesFactura::advertenciasRequeridasYVehiculos()
{
    // Only supplier, number and seller country are filled; the five warnings come back numbered
    // from 1 in a fixed order.
    DatosFactura d;
    d.idTipo.clear();
    d.idProveedor = 1;
    d.numero = "F-1";
    d.idPaisVendedor = "US";
    QCOMPARE(AdvertenciasRequeridas(d), (QStringList{"1) Se debe seleccionar el tipo de factura",
                                                     "2) Se debe seleccionar el importador / exportador",
                                                     "3) Debe seleccionar el país de emisión",
                                                     "4) No se ha seleccionado el emisor del documento",
                                                     "5) No se ha ingresado el documento de embarque"}));

    // With every checked column set to "X" the row raises nothing.
    FilaVehiculoComprobacion v;
    v.idLinea = 2;
    v.orden = 3;
    for (const QString &c : ColumnasVehiculoComprobadas())
        v.valores.insert(c, "X");
    QCOMPARE(AdvertenciasVehiculos({v}), QStringList{});
    // cc "0" and vin of one space count as missing, and so does a column removed from the map;
    // each finding names the row's idLinea and orden.
    v.valores["cc"] = "0";
    v.valores["vin"] = " ";
    v.valores["motor"] = "0"; // a motor named "0" is a value
    v.valores.remove("linea");
    QCOMPARE(AdvertenciasVehiculos({v}),
             (QStringList{"No se ingreso el dato: Vin, para la linea : 2 registro: 3",
                          "No se ingreso el dato: CC, para la linea : 2 registro: 3",
                          "No se ingreso el dato: Linea, para la linea : 2 registro: 3"}));
}

void TstComprobacionesFactura::revisionIncoterm_data()
{
    QTest::addColumn<QString>("flete");
    QTest::addColumn<QString>("seguro");
    QTest::addColumn<QString>("otros");
    QTest::addColumn<QStringList>("esperados");
    // An empty rule, or "x", gives no finding for its amount.
    QTest::newRow("sin reglas") << ""
                                << "x"
                                << "" << QStringList{};
    // Upper- and lower-case M both require a value above zero; freight 10 and others 3 pass, and
    // only the insurance of 0.004 is reported.
    QTest::newRow("obligatorio en cero")
        << "M"
        << "m"
        << "M" << QStringList{" El valor del SEGURO para este incoterm debe ser mayor a 0.00"};
    // "NA" is reported only where the amount has a value: freight 10 and others 3 are, insurance
    // 0.004 is not.
    QTest::newRow("no aplica con valor")
        << "NA"
        << "NA"
        << "NA"
        << QStringList{" El valor del FLETE \"No Aplica\" para este incoterm",
                       " El valor de OTROS \"No Aplica\" para este incoterm"};
}

void TstComprobacionesFactura::revisionIncoterm()
{
    QFETCH(QString, flete);
    QFETCH(QString, seguro);
    QFETCH(QString, otros);
    QFETCH(QStringList, esperados);
    EncabezadoFactura e;
    e.flete = 10;
    e.seguro = 0.004; // less than a cent is nothing
    e.otros = 3;
    // Rules are passed as freight, insurance, others; each finding starts with a space.
    QCOMPARE(RevisionIncoterm({flete, seguro, otros}, e), esperados);
}

void TstComprobacionesFactura::largoMinimoAlEditar()
{
    // Spaces are trimmed before counting: " abcd " has four characters and warns, while "abcde"
    // with five passes.
    QCOMPARE(AvisoLargoMinimo(ColMarca, " abcd "),
             QString("Casilla (Marca) debe de contener mas de 5 caracteres."));
    QCOMPARE(AvisoLargoMinimo(ColCaracteristicas, ""),
             QString("Casilla (Características) debe de contener mas de 5 caracteres."));
    QCOMPARE(AvisoLargoMinimo(ColModelo, "abcde"), QString());
    // Descripción is not subject to this length check, so "a" gives no warning.
    QCOMPARE(AvisoLargoMinimo(ColDescripcion, "a"), QString());
}

void TstComprobacionesFactura::titulosConYSinMarca()
{
    // A title matches with its mark and one space before the name, or with no mark at all;
    // "*Cantidad" without the space matches no column and gives -1.
    QCOMPARE(ColumnaDetalleDeTitulo("* Cantidad"), int(ColCantidad));
    QCOMPARE(ColumnaDetalleDeTitulo("# Partida"), int(ColPartida));
    QCOMPARE(ColumnaDetalleDeTitulo("Valor de Transacción $"), int(ColValorTransaccionUS));
    QCOMPARE(ColumnaDetalleDeTitulo("*Cantidad"), -1);
    QCOMPARE(ColumnaDetalleDeTitulo("Nada"), -1);
    // The column's mark and a space go before its title; a column without a mark keeps its plain
    // title.
    QCOMPARE(TituloMarcado(ColPartida, {{ColPartida, "*"}}), QString("* Partida"));
    QCOMPARE(TituloMarcado(ColMarca, {{ColPartida, "*"}}), QString("Marca"));
}

// ---- The save, without a window ----

void TstComprobacionesFactura::sinDocumentoAvisaConUsuarioYFallaEnLote()
{
    const QSqlDatabase db = m_bd.documentos();
    {
        EdicionFactura e;
        // iniciar(true, 0) opens a new invoice; guardadoRechazadoNoEscribeNada reopens a stored
        // one with iniciar(false, id).
        QVERIFY(e.iniciar(true, 0));
        Completa(e, "F-001");
        e.datos().idBl = 0;
        e.datos().numeroBl.clear();
        // No answers are queued, yet the save succeeds, so both the warning list and the document
        // notice let it through.
        QVERIFY(e.guardar());
        // The missing document is a validation warning, then the header check tells and goes on.
        QVERIFY(HuboLista(*m_guion, "Guardar datos", "1) No se ha ingresado el documento de embarque"));
        // The warning list is the first request, with " Omitir " as its initial choice.
        QCOMPARE(m_guion->pedidos().at(0).inicial, QString(" Omitir "));
        QVERIFY(m_guion->huboMensaje("Documento de embarque",
                                     "Debe ingresar el documento de embarque para esta factura"));
        // The accepted warnings are stored with the invoice in factura_advertencias.
        QCOMPARE(Valor(db, "SELECT alertas FROM factura_advertencias"),
                 QString("1) No se ha ingresado el documento de embarque"));
    }
    // Batch work with the same invoice: the warning fails the save, with nothing written.
    const QString antes = prueba::Volcado(db, kTablas);
    m_guion->limpiar();
    EdicionFactura lote(Interlocutor::silencioso());
    QVERIFY(lote.iniciar(true, 0));
    Completa(lote, "F-002");
    lote.datos().idBl = 0;
    // The silent save stops at the warning list as Cancelado, carrying the finding in its message.
    Resultado r = lote.guardar();
    QCOMPARE(r.desenlace, Desenlace::Cancelado);
    QVERIFY(r.mensaje.contains("No se ha ingresado el documento de embarque"));
    // Even when the warnings are someone else's business, the header check stops batch work.
    ComprobacionesFacturaEstandar sinAdvertencias;
    Interlocutor silencioso = Interlocutor::silencioso();
    QStringList aceptadas;
    bool sumas = false;
    // encabezadoYLineas reports through aceptadas and sumas; run directly it reaches the header
    // check and returns Rechazo with only that finding's text.
    r = sinAdvertencias.encabezadoYLineas(lote, silencioso, aceptadas, sumas);
    QCOMPARE(r.desenlace, Desenlace::Rechazo);
    QCOMPARE(r.mensaje, QString("Debe ingresar el documento de embarque para esta factura"));
    // Neither the batch save nor the direct check put anything on m_guion.
    QVERIFY(m_guion->vacio());
    QCOMPARE(prueba::Volcado(db, kTablas), antes);
}

void TstComprobacionesFactura::duplicadoBloquea_data()
{
    QTest::addColumn<QString>("validaFact");
    // The duplicate is refused whichever value ValidaFact has.
    QTest::newRow("ValidaFact 1") << "1";
    QTest::newRow("ValidaFact 0") << "0";
}

void TstComprobacionesFactura::duplicadoBloquea()
{
    QFETCH(QString, validaFact);
    Ini().escribir("Opciones", "ValidaFact", validaFact);
    const QSqlDatabase db = m_bd.documentos();
    // Two invoices already carry the number, series and supplier (another supplier does not count).
    QVERIFY(prueba::Ejecutar(
        db, "INSERT INTO facturas (id_factura, numero, serie, id_proveedor, id_importador) VALUES "
            "(1, 'F-9', 'A', 1, 1), (2, 'F-9', 'A', 1, 2), (3, 'F-8', 'A', 2, 1)"));
    const QString antes = prueba::Volcado(db, kTablas);
    EdicionFactura e;
    QVERIFY(e.iniciar(true, 0));
    Completa(e, "F-9");
    // The duplicate is refused before any list or question, with the same text returned and shown
    // under "Número de factura".
    Resultado r = e.guardar();
    QCOMPARE(r.desenlace, Desenlace::Rechazo);
    const QString mensaje = "El número de factura \"F-9\" correspondiente al proveedor \"Pacific Textile "
                            "Corp.\" ya existe en el sistema";
    QCOMPARE(r.mensaje, mensaje);
    QVERIFY(m_guion->huboMensaje("Número de factura", mensaje));
    QCOMPARE(prueba::Volcado(db, kTablas), antes);

    // Without the duplicate the header and line checks still run after it.
    m_guion->limpiar();
    e.datos().numero = "F-8";
    e.modelo().linea(1).pesoNeto = 0;
    QVERIFY(e.guardar());
    QVERIFY(
        HuboLista(*m_guion, "Detalle de factura: ", "Línea #2: el valor del peso NETO no puede ser CERO"));
    // Two rows: supplier 2's F-8 and the one just saved.
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM facturas WHERE numero = 'F-8'"), QString("2"));

    // Unnumbered invoices of the supplier are no duplicates: the missing number is told.
    QVERIFY(prueba::Ejecutar(db, "INSERT INTO facturas (numero, serie, id_proveedor) VALUES ('', 'A', 1)"));
    e.datos().numero.clear();
    m_guion->limpiar();
    // With the number empty the header check refuses the save, and the duplicate message is not
    // shown.
    r = e.guardar();
    QCOMPARE(r.mensaje, QString("Debe ingresar el número de factura"));
    QVERIFY(!m_guion->huboMensaje("Número de factura"));
}

void TstComprobacionesFactura::guardadoRechazadoNoEscribeNada()
{
    const QSqlDatabase db = m_bd.documentos();
    qint64 id = 0;
    {
        EdicionFactura e(Interlocutor::silencioso());
        QVERIFY(e.iniciar(true, 0));
        Completa(e, "F-001");
        e.datos().idImportadorFinal = 2; // the house document 11 under master 10
        const Resultado r = e.guardar();
        QVERIFY2(r, qPrintable(r.mensaje));
        id = e.id();
    }
    QCOMPARE(Valor(db, "SELECT CONCAT_WS('|', id_bl, id_blm, id_blh) FROM bl_facturas"), QString("11|10|11"));
    // Gives the first refusal a stored number to collide with.
    QVERIFY(
        prueba::Ejecutar(db, "INSERT INTO facturas (numero, serie, id_proveedor) VALUES ('F-7', 'A', 1)"));
    const QString antes = prueba::Volcado(db, kTablas);

    // Every way the checks refuse leaves the stored invoice and its link as they were.
    const QList<std::pair<std::function<void(EdicionFactura &)>, QVariantList>> rechazos{
        {[](EdicionFactura &e) { e.datos().numero = "F-7"; }, {}},               // duplicate
        {[](EdicionFactura &e) { e.datos().idImportador = 0; }, {true}},         // header check
        {[](EdicionFactura &e) { e.modelo().linea(0).pesoBruto = 0; }, {false}}, // line list declined
        {[](EdicionFactura &e) { QVERIFY(e.modelo().establecerImporte(CampoImporte::FOB, 50)); },
         {int(BotonNo)}}, // sum question declined
    };
    // Each case reopens the stored invoice and moves it to document 12 with final importer 1, so a
    // save that got through would change the link; then it applies its change, queues its answers
    // and expects a refusal.
    for (int i = 0; i < rechazos.size(); ++i) {
        EdicionFactura e;
        QVERIFY(e.iniciar(false, id));
        QVERIFY(e.establecerDocumento(12));
        e.datos().idImportadorFinal = 1;
        rechazos.at(i).first(e);
        m_guion->limpiar();
        // Answers are used in the order prompts come: true lets the warning list raised by the
        // missing importer pass to the header check, false declines the line list, and BotonNo
        // declines the sum question for FOB 50 against 40.02.
        for (const QVariant &respuesta : rechazos.at(i).second)
            m_guion->responder(respuesta);
        // The case index goes into the failure message to show which refusal wrote something.
        QVERIFY2(!e.guardar(), qPrintable(QString::number(i)));
        QCOMPARE(prueba::Volcado(db, kTablas), antes);
    }
}

void TstComprobacionesFactura::lineasIncompletasSeGuardanComoEstan()
{
    const QSqlDatabase db = m_bd.documentos();
    EdicionFactura e;
    QVERIFY(e.iniciar(true, 0));
    Completa(e, "F-001");
    // Row 2 has no description; row 3 gets a full code that is then cut to six characters in the
    // model.
    LineaEnGrilla(e, 2, "", "8471300000");
    LineaEnGrilla(e, 3, "Zapatos", "6403990000");
    e.modelo().linea(3).partida = "640399"; // as an import may leave it
    LineaEnGrilla(e, 4, "Camisas", "6109100000");
    QVERIFY(e.modelo().establecerImporte(CampoImporte::FOB, 60.03));
    // The item rows of the last line stay with it.
    QVERIFY(prueba::Ejecutar(
        e.conexion(),
        QString("INSERT INTO %1 (id_factura, id_linea, vin, chasis, motor, cc, id_marca, id_tipo, "
                "id_combustible, modelo, color, linea, orden) VALUES (0, 5, 'VIN-5', 'C', 'M', "
                "'1600', 'TOY', 'SED', 'GAS', 2024, 'Rojo', 'Corolla', 1)")
            .arg(CitarNombreCalificado(e.tablaItem("facturas_vehiculos")))));
    QVERIFY(e.refrescarConteo("facturas_vehiculos", 5));
    const Resultado r = e.guardar();
    QVERIFY2(r, qPrintable(r.mensaje));
    // The first request is the line list, titled with a trailing space and offering Continuar.
    const prueba::Pedido &lista = m_guion->pedidos().at(0);
    QCOMPARE(lista.titulo, QString("Detalle de factura: "));
    QCOMPARE(lista.inicial, QString("Continuar"));
    // One finding per line, then a blank line; the list ends with the question.
    QCOMPARE(lista.texto.split('\n').mid(0, 3), (QStringList{"Línea #3: no se ingresó la descripción",
                                                             "Línea #4: no se ingresó la partida", ""}));
    QVERIFY(lista.texto.endsWith("    Se encontraron errores en el detalle. \n    ¿Desea continuar?    "));
    // The six-character code was cleared and the line marked; nothing was removed.
    QCOMPARE(
        Valor(db, "SELECT GROUP_CONCAT(CONCAT_WS('|', id_linea, descripcion, partida) ORDER BY id_linea "
                  "SEPARATOR ';') FROM facturas_detalle"),
        QString(
            "1|Camisas|6109100000;2|Pantalones|6203420000;3||8471300000;4|Zapatos|;5|Camisas|6109100000"));
    // The model line at index 3 is marked revisada once its code has been cleared.
    QVERIFY(e.modelo().linea(3).revisada);
    QCOMPARE(Valor(db, "SELECT CONCAT(id_linea, ':', vin) FROM facturas_vehiculos"), QString("5:VIN-5"));
}

void TstComprobacionesFactura::advertenciasGuardadasUnaVezYOrdenadas()
{
    const QSqlDatabase db = m_bd.documentos();
    EdicionFactura e;
    QVERIFY(e.iniciar(true, 0));
    Completa(e, "F-001");
    e.datos().idEmisor.clear();
    e.modelo().linea(0).marca.clear();
    e.modelo().linea(1).pesoNeto = 0;
    QVERIFY(e.guardar());
    QCOMPARE(m_guion->pedidos().size(), 2); // " Omitir " and "Continuar", nothing else
    // Validation warnings come first, then line findings, joined by CRLF; the trailing spaces
    // belong to the weight finding.
    const QString esperado = "1) No se ha seleccionado el emisor del documento\r\n"
                             "Línea #1: no se ingresó la marca\r\n"
                             "Línea #2: el valor del peso NETO no puede ser CERO  ";
    QCOMPARE(Valor(db, "SELECT alertas FROM factura_advertencias"), esperado);
    // Saved again with the same findings: one row replaced, one more log row with the same text.
    QVERIFY(e.guardar());
    // The warnings table keeps one row per invoice however often it is saved.
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM factura_advertencias"), QString("1"));
    QCOMPARE(Valor(db, "SELECT alertas FROM factura_advertencias"), esperado);
    QCOMPARE(Valor(db, "SELECT COUNT(DISTINCT alertas) FROM factura_advertencias_bitacora"), QString("1"));
    // The log gains a row on each save, here two with the same text.
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM factura_advertencias_bitacora"), QString("2"));
    // Put right, the invoice keeps no warnings.
    e.datos().idEmisor = "PROV";
    e.modelo().linea(0).marca = "Acme";
    e.modelo().linea(1).pesoNeto = 4;
    m_guion->limpiar();
    QVERIFY(e.guardar());
    // No prompt at all once nothing is found.
    QVERIFY(m_guion->vacio());
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM factura_advertencias"), QString("0"));
}

// A line whose tariff line takes minimum descriptions and has none: its finding joins the
// validation warnings, fails a silent save and is stored when the user presses " Omitir ".
void TstComprobacionesFactura::descripcionesMinimasSonAdvertencias()
{
    QString error;
    QVERIFY2(prueba::CargarCatalogoMinimas(m_bd, &error), qPrintable(error));
    {
        EdicionFactura silenciosa(Interlocutor::silencioso());
        QVERIFY(silenciosa.iniciar(true, 0));
        Completa(silenciosa, "F-001");
        // leerAdvertencias collects the findings without saving, so they can be checked before the
        // save runs.
        QVERIFY(ComprobacionesFacturaEstandar::leerAdvertencias(silenciosa)
                    .contains("No se ingreso Descripciones Minimas para la linea : 1"));
        // The silent save fails and writes no invoice row.
        QVERIFY(!silenciosa.guardar());
        QCOMPARE(Valor(m_bd.documentos(), "SELECT COUNT(*) FROM facturas"), QString("0"));
    }
    EdicionFactura e;
    QVERIFY(e.iniciar(true, 0));
    Completa(e, "F-001");
    QVERIFY(e.guardar());
    // With a user, the same finding appears in the "Guardar datos" list and is stored with the
    // other warnings.
    QVERIFY(HuboLista(*m_guion, "Guardar datos", "No se ingreso Descripciones Minimas para la linea : 1"));
    QVERIFY(Valor(m_bd.documentos(), "SELECT alertas FROM factura_advertencias")
                .contains("No se ingreso Descripciones Minimas para la linea : 1"));
}

void TstComprobacionesFactura::vehiculosIncompletosSonAdvertencias()
{
    EdicionFactura e;
    QVERIFY(e.iniciar(true, 0));
    Completa(e, "F-001");
    QVERIFY(prueba::Ejecutar(
        e.conexion(),
        QString("INSERT INTO %1 (id_factura, id_linea, vin, chasis, motor, cc, id_marca, id_tipo, "
                "id_combustible, modelo, color, linea, orden) VALUES "
                "(0, 2, 'V2', 'C', 'M', '0', 'TOY', 'SED', 'GAS', 2024, 'Rojo', 'Yaris', 2), "
                "(0, 1, '', 'C', 'M', '1600', 'TOY', 'SED', 'GAS', 0, 'Rojo', 'Corolla', 1)")
            .arg(CitarNombreCalificado(e.tablaItem("facturas_vehiculos")))));
    QCOMPARE(ComprobacionesFacturaEstandar::leerAdvertencias(e),
             (QStringList{"No se ingreso el dato: Vin, para la linea : 1 registro: 1",
                          "No se ingreso el dato: Modelo, para la linea : 1 registro: 1",
                          "No se ingreso el dato: CC, para la linea : 2 registro: 2"}));
    m_guion->responder(false); // " Omitir " not pressed
    // Declining the list cancels before any invoice row is written.
    QCOMPARE(e.guardar().desenlace, Desenlace::Cancelado);
    QCOMPARE(Valor(m_bd.documentos(), "SELECT COUNT(*) FROM facturas"), QString("0"));
}

void TstComprobacionesFactura::sumasMarcanElCentavoDeLaUltimaLinea()
{
    EdicionFactura e;
    QVERIFY(e.iniciar(true, 0));
    Completa(e, "F-001");
    ComprobacionesFacturaEstandar c;
    QStringList aceptadas;
    bool coinciden = false;
    // Completa's lines match FOB, so nothing is asked and coinciden is set.
    QVERIFY(c.encabezadoYLineas(e, e.interlocutor(), aceptadas, coinciden));
    QVERIFY(coinciden);
    QVERIFY(m_guion->vacio());

    // Both sums differ: two questions, answered Yes, and no mark.
    QVERIFY(e.modelo().establecerImporte(CampoImporte::FOB, 40.03));
    // FOB one cent above the 40.02 detail and a transaction value of 1 make both comparisons
    // differ.
    QVERIFY(e.modelo().establecerImporte(CampoImporte::ValorTransaccion, 1));
    QVERIFY(c.encabezadoYLineas(e, e.interlocutor(), aceptadas, coinciden));
    QVERIFY(!coinciden);
    // Two questions, FOB/CIF under "Detalle de factura" first, then transaction value; both are
    // let through without queued answers.
    QCOMPARE(m_guion->pedidos().size(), 2);
    QCOMPARE(m_guion->pedidos().at(0).titulo, QString("Detalle de factura"));
    QVERIFY(m_guion->pedidos().at(0).texto.contains("Suma del detalle: 40.02\r\nTotal (general): 40.03"));
    QVERIFY(m_guion->pedidos().at(1).texto.startsWith("La suma de valores ingresados en el detalle"));
    QVERIFY(aceptadas.isEmpty());

    // One of them equal is enough for the mark.
    m_guion->limpiar();
    // With FOB back at 40.02 only the transaction-value question remains, and one equal sum is
    // enough for coinciden.
    QVERIFY(e.modelo().establecerImporte(CampoImporte::FOB, 40.02));
    QVERIFY(c.encabezadoYLineas(e, e.interlocutor(), aceptadas, coinciden));
    QVERIFY(coinciden);
    QCOMPARE(m_guion->pedidos().size(), 1);
}

void TstComprobacionesFactura::revisionDelIncotermTrasGuardar()
{
    // A new invoice for supplier 1 takes the supplier's CIF, as the next QCOMPARE checks.
    QVERIFY(prueba::Ejecutar(m_bd.documentos(),
                             "UPDATE proveedores SET id_incoterms = 'CIF' WHERE id_proveedor = 1"));
    const QSqlDatabase db = m_bd.documentos();
    EdicionFactura e;
    QVERIFY(e.iniciar(true, 0));
    Completa(e, "F-001");
    QCOMPARE(e.datos().idIncoterm, QString("CIF"));
    // Insurance 5 meets CIF's "NA" rule for insurance, which the review reports.
    QVERIFY(e.modelo().establecerImporte(CampoImporte::Seguro, 5));
    QString guardadaAlPreguntar;
    // The hook reads the stored insurance at the moment the question is put.
    m_guion->alPedir = [&](const prueba::Pedido &p) {
        if (p.titulo == "Confirmar")
            guardadaAlPreguntar = Valor(db, "SELECT CONCAT(ROUND(seguro, 2)) FROM facturas");
    };
    m_guion->responderBoton(BotonSi);
    QVERIFY(e.guardar());
    QCOMPARE(m_guion->ultimo().titulo, QString("Confirmar"));
    QCOMPARE(
        m_guion->ultimo().texto,
        QString(" El valor del SEGURO \"No Aplica\" para este incoterm\n\r\n\r¿Desea revisar el incoterm?"));
    QCOMPARE(m_guion->ultimo().botones, int(BotonSi | BotonNo));
    QCOMPARE(guardadaAlPreguntar, QString("5.00")); // already saved when asked
    // Yes leaves a pending request to review the incoterm.
    QVERIFY(e.revisarIncotermPedido());

    // Answered No the editor may close; batch work is never asked.
    m_guion->limpiar();
    m_guion->responderBoton(BotonNo);
    QVERIFY(e.guardar());
    QVERIFY(!e.revisarIncotermPedido());
    m_guion->limpiar();
    EdicionFactura lote(Interlocutor::silencioso());
    // Reopening the saved invoice in batch mode raises no question and leaves no pending request.
    QVERIFY(lote.iniciar(false, e.id()));
    QVERIFY(lote.guardar());
    QVERIFY(!lote.revisarIncotermPedido());
    QVERIFY(m_guion->vacio());
}

void TstComprobacionesFactura::lecturaFallidaDeLaRevision()
{
    // Renaming seguro makes the review's read fail; cleanup renames it back.
    QVERIFY(m_bd.ejecutarAdministrador(
        m_bd.baseCatalogos(), "ALTER TABLE conf_incoterm CHANGE seguro seguro_roto VARCHAR(2) NOT NULL "
                              "DEFAULT ''"));
    EdicionFactura e;
    QVERIFY(e.iniciar(true, 0));
    Completa(e, "F-001");
    // The invoice is saved; the review that could not be read is told with its module and process.
    QVERIFY(e.guardar());
    // The failed read leaves no review request and is shown as an error naming module and process.
    QVERIFY(!e.revisarIncotermPedido());
    QVERIFY(m_guion->huboMensaje("Error", "Módulo: Factura\nProceso: Comprobar"));
    // The invoice row is there although the review failed.
    QCOMPARE(Valor(m_bd.documentos(), "SELECT numero FROM facturas"), QString("F-001"));
}

void TstComprobacionesFactura::validarDatosSinGuardar()
{
    EdicionFactura e;
    QVERIFY(e.iniciar(true, 0));
    Completa(e, "F-001");
    // validarDatos runs the checks only: a complete invoice raises no prompt.
    QVERIFY(e.validarDatos());
    QVERIFY(m_guion->vacio());
    e.datos().numero.clear();
    // An empty number is refused with Rechazo and shown under "Factura"; no invoice row exists
    // afterwards.
    QCOMPARE(e.validarDatos().desenlace, Desenlace::Rechazo);
    QVERIFY(m_guion->huboMensaje("Factura", "Debe ingresar el número de factura"));
    QCOMPARE(Valor(m_bd.documentos(), "SELECT COUNT(*) FROM facturas"), QString("0"));
}

// ---- Regime marks ----

void TstComprobacionesFactura::marcasPorRegimenYClase_data()
{
    QTest::addColumn<QString>("regimen");
    QTest::addColumn<QString>("clase");
    QTest::addColumn<int>("filas");
    QTest::addColumn<QString>("casillas");
    QTest::addColumn<QStringList>("titulos");
    // IM4-00 class 1 has six rows: MANDATORIA gives "*" even in lower case, CONDICIONAL gives "#",
    // one unit-price node marks four columns, and OTRO_NODO counts in filas while marking nothing.
    QTest::newRow("IM4-00 1") << "IM4-00"
                              << "1" << 6 << QString("Proveedor:*,Numero:#,FOB:*")
                              << QStringList{"* Partida", "# Unitario", "# Total", "# Unitario US$",
                                             "# Total US$"};
    // Only class 2 rows count: incoterm gets "#" and one mandatory node marks both
    // transaction-value columns with "*".
    QTest::newRow("EX1-00 2") << "EX1-00"
                              << "2" << 2 << QString("Incoterm:#")
                              << QStringList{"* Valor de Transacción", "* Valor de Transacción $"};
    // IM5-00 has a row only for class 2, so class 1 reads no rows and marks nothing.
    QTest::newRow("sin configuración") << "IM5-00"
                                       << "1" << 0 << QString() << QStringList{};
}

void TstComprobacionesFactura::marcasPorRegimenYClase()
{
    QFETCH(QString, regimen);
    QFETCH(QString, clase);
    QFETCH(int, filas);
    QFETCH(QString, casillas);
    QFETCH(QStringList, titulos);
    QString error;
    // The catalog is emptied in init, so each data row inserts the same nodes again.
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseCatalogos(), R"(
INSERT INTO cat_duca_xml_nodo (id, nodo_padre, nombre_nodo) VALUES
  (1, 'DUCA_DVA', 'NOMBRE_PROVEEDOR'), (2, 'DUCA_DVA_FACTURAS', 'NUMERO_FACTURA'), (3, 'DUCA_POLIZA', 'TOTAL_FOB_DOLARES'),
  (4, 'DUCA_FRACCION', 'CLASIFICACION_ARANCELARIA'), (5, 'DUCA_DVA_ITEMS', 'VALOR_UNITARIO'),
  (6, 'DUCA_POLIZA', 'INCOTERM'), (7, 'DUCA_FRACCION', 'VALOR_TRANSACCION_DOLARES'), (8, 'DUCA_POLIZA', 'OTRO_NODO');
INSERT INTO duca_configuracion_xml (id_nodo_xml, id_regimen, id_clase, tipo) VALUES
  (1, 'IM4-00', '1', 'MANDATORIA'), (2, 'IM4-00', '1', 'CONDICIONAL'), (3, 'IM4-00', '1', 'mandatoria'),
  (4, 'IM4-00', '1', 'MANDATORIA'), (5, 'IM4-00', '1', 'CONDICIONAL'), (8, 'IM4-00', '1', 'MANDATORIA'),
  (6, 'EX1-00', '2', 'CONDICIONAL'), (7, 'EX1-00', '2', 'MANDATORIA'), (4, 'EX1-00', '1', 'MANDATORIA'),
  (4, 'IM5-00', '2', 'OPCIONAL');
)",
                                 &error),
             qPrintable(error));
    MarcasFactura m;
    QVERIFY2(LeerMarcasFactura(regimen, clase, m, &error), qPrintable(error));
    QCOMPARE(m.filas, filas);
    const QMap<CasillaFactura, QString> nombres{{CasillaFactura::Proveedor, "Proveedor"},
                                                {CasillaFactura::Numero, "Numero"},
                                                {CasillaFactura::FOB, "FOB"},
                                                {CasillaFactura::Incoterm, "Incoterm"}};
    QStringList marcadas;
    // QMap iterates in key order, so the joined string follows the order of CasillaFactura.
    for (auto it = m.casillas.cbegin(); it != m.casillas.cend(); ++it)
        marcadas.append(nombres.value(it.key(), "?") + ':' + it.value());
    QCOMPARE(marcadas.join(','), casillas);
    QStringList cambiados;
    // Only titles that differ from the plain ones are kept, in column order.
    for (int c = 0; c < ColumnasDetalle; ++c) {
        if (TituloMarcado(c, m.columnas) != TitulosDetalle().at(c))
            cambiados.append(TituloMarcado(c, m.columnas));
    }
    QCOMPARE(cambiados, titulos);
}

QTEST_GUILESS_MAIN(TstComprobacionesFactura)
#include "tst_comprobaciones_factura.moc"
