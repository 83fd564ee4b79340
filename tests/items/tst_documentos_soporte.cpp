// The supporting documents of an invoice's lines without a window: what each line needs, the
// required-documents list and its choice, "Agregar", CSV files in and out, and "&Aceptar" on
// the editor's scratch table.

#include "app/sesion.h"
#include "app/texto_archivo.h"
#include "datos_items.h"
#include "items/archivo_csv_items.h"
#include "items/edicion_documentos_soporte.h"
#include "support/prompts_guion.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace nbx;
using prueba::Valor;
using prueba::Volcado;

namespace {

// A row as "key|type|number|issue|permit|expiry", dates in ISO.
QString resumen(const DocumentoSoporte &d)
{
    // Field order is line key, type, number, issue date, permit, expiry; an invalid date becomes
    // an empty string, and a row with no permit shows an empty field, as in
    // "3|130|L-1|2026-01-05||2026-12-31".
    return QStringList{QString::number(d.idLinea),
                       d.tipo,
                       d.documento,
                       d.fechaExpedicion.toString(Qt::ISODate),
                       d.permiso,
                       d.fechaVencimiento.toString(Qt::ISODate)}
        .join(u'|');
}

// Keeps the rows in order, so comparing whole grids also checks the order in which the editor
// holds them.
QStringList resumen(const QList<DocumentoSoporte> &filas)
{
    QStringList r;
    for (const DocumentoSoporte &d : filas)
        r.append(resumen(d));
    return r;
}

// Lists each checked line by its visible number, not its key, in the order marcadas() returns
// them.
QStringList numerosMarcados(const ModeloLineasDocumentos &m)
{
    QStringList r;
    for (const LineaDocumentos &l : m.marcadas())
        r.append(QString::number(l.numero));
    return r;
}

// Fixed time for the clock set in init(); the "2026-03-10" that blank CSV dates and the expected
// rows carry comes from this value.
const QDate kHoy(2026, 3, 10);

} // namespace

// Each slot starts from the state init() rebuilds: a cleared database, item catalogues, a new
// scratch table holding one stored row, a clock fixed at kHoy and an empty prompt script.
class TstDocumentosSoporte : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void necesidadesDeCadaLineaYFiltro();
    void requeridoMarcaSusLineasYAgregarNoDuplica();
    void agregarCompruebaLaEntrada_data();
    void agregarCompruebaLaEntrada();
    void aceptarReemplazaLaTablaDeTrabajoConPermisosPorId();
    void blancosEnElNumeroPreguntanAntesDeEscribir();
    void aceptarFallidoDejaLaTablaComoEstaba();
    void fechasDeArchivo_data();
    void fechasDeArchivo();
    void cargaCSV_data();
    void cargaCSV();
    void exportadoSeVuelveACargarIgual();

private:
    // Starts an editor on the current scratch table and the test invoice lines; tests pass another
    // Interlocutor, such as the silent one, to change how questions are answered.
    std::unique_ptr<EdicionDocumentosSoporte> abrir(Interlocutor interlocutor = {});

    prueba::BaseDatosPrueba m_bd;
    // Tests queue answers on it and read back every prompt raised; it is recreated per test so
    // queued answers and recorded prompts never carry over.
    std::unique_ptr<prueba::PromptsGuion> m_guion;
    // Name returned by CrearTablaTrabajo; the insert in init(), every editor and every dump use
    // it.
    QString m_tabla;
};

void TstDocumentosSoporte::initTestCase()
{
    QString error;
    // Runs once per test binary; the error text explains a failed preparation in the test log.
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstDocumentosSoporte::init()
{
    // Cleared before the catalogues are reloaded, so each test sees the same catalogue rows and no
    // table left by an earlier test.
    m_bd.limpiar();
    m_guion = std::make_unique<prueba::PromptsGuion>();
    QString error;
    QVERIFY2(prueba::CargarCatalogosItems(m_bd, &error), qPrintable(error));
    // Every date the editor fills in as today becomes 2026-03-10; cleanup() installs an empty
    // function again.
    EstablecerReloj([] { return QDateTime(kHoy, QTime(9, 0)); });
    // The returned name is quoted with CitarNombreCalificado wherever it enters SQL text.
    m_tabla = prueba::CrearTablaTrabajo(m_bd.documentos(), QStringLiteral("docs"),
                                        QStringLiteral("facturas_documentos"));
    // A document of line 3 as the editor copied it from the stored invoice 7.
    QVERIFY(prueba::Ejecutar(
        m_bd.documentos(),
        QStringLiteral("INSERT INTO %1 (id_factura, id_linea, documentospartida, "
                       "documentosdescripcion, tipo, documento, permiso, fecha_exp, fecha) "
                       "VALUES (7, 3, '0303000000', 'PESCADO', '130', 'L-1', '', '2026-01-05', "
                       "'2026-12-31')")
            .arg(CitarNombreCalificado(m_tabla))));
}

void TstDocumentosSoporte::cleanup()
{
    // Resets the clock before the script is dropped, so code running after this test sees the
    // normal clock.
    EstablecerReloj({});
    m_guion.reset();
}

std::unique_ptr<EdicionDocumentosSoporte> TstDocumentosSoporte::abrir(Interlocutor interlocutor)
{
    auto e = std::make_unique<EdicionDocumentosSoporte>(std::move(interlocutor));
    // With this format the stored row's issue date is displayed as "05/01/2026" in the grid.
    e->establecerFormatoFecha(QStringLiteral("dd/MM/yyyy"));
    const Resultado r = e->iniciar(m_bd.documentos(), m_tabla, LineasDesdeExtra(prueba::ExtraLineasItems()));
    // The editor's message goes to the log so a failed opening is explained before the caller's
    // QVERIFY(e) stops the test.
    if (!r)
        qWarning("%s", qPrintable(r.mensaje));
    return r ? std::move(e) : nullptr;
}

void TstDocumentosSoporte::necesidadesDeCadaLineaYFiltro()
{
    auto e = abrir();
    QVERIFY(e);
    // Both testers watch their models for the whole test and report inconsistent indexes or
    // signals as QtTest failures.
    QAbstractItemModelTester probadorLineas(e->modeloLineas(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester probadorDocs(e->modeloDocumentos(),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    const ModeloLineasDocumentos &lineas = *e->modeloLineas();

    // Line 3's only rule names a permit that does not exist: it needs nothing and is filtered out.
    QVERIFY(e->filtro());
    QCOMPARE(lineas.rowCount(), 3);
    QCOMPARE(lineas.data(lineas.index(2, ModeloLineasDocumentos::ColNumero)).toInt(), 4);
    // Each need text is a header line followed by one line per requirement, every line ending in
    // "\r\n"; the permit follows the type when the rule names one.
    QCOMPARE(lineas.filas().at(0).necesidad.texto,
             QStringLiteral("Documentos a Incluir: \r\n"
                            "Tipo Documento: 110   PERMISO SANITARIO Permiso: 123   MAGA SANITARIO\r\n"
                            "Tipo Documento: 110   PERMISO SANITARIO Permiso: 124   MAGA SANITARIO\r\n"));
    QCOMPARE(
        lineas.filas().at(1).necesidad.texto,
        QStringLiteral("Documentos a Incluir: \r\n"
                       "Tipo Documento: 861   CERTIFICADO DE ORIGEN\r\n"
                       "Tipo Documento: 120   PERMISO FITOSANITARIO Permiso: 200   MAGA FITOSANITARIO\r\n"));
    QStringList claves;
    for (const RequisitoDocumento &r : e->requeridos())
        claves.append(r.clave());
    // Lines 1 and 4 need 123: one entry.
    QCOMPARE(claves, QStringList({"110||123", "110||124", "861||", "120||200"}));
    QCOMPARE(e->requeridos().at(0).texto,
             QStringLiteral("Tipo Documento: 110   PERMISO SANITARIO Permiso: 123   MAGA SANITARIO"));

    e->alternarFiltro();
    QCOMPARE(lineas.rowCount(), 4);
    QCOMPARE(lineas.filas().at(2).linea.numero, 3);
    QCOMPARE(lineas.filas().at(2).necesidad.texto, QStringLiteral("Documentos a Incluir: \r\n"));
    QCOMPARE(e->requeridos().size(), 4);
    e->alternarFiltro();
    QCOMPARE(lineas.rowCount(), 3);

    // The scratch row, shown by its type's description and its line's number.
    const ModeloDocumentosSoporte &docs = *e->modeloDocumentos();
    // Only the row inserted by init() is on the grid; the type column shows the description of
    // type 130 instead of its code.
    QCOMPARE(docs.rowCount(), 1);
    QCOMPARE(docs.data(docs.index(0, ModeloDocumentosSoporte::ColTipo)).toString(),
             QStringLiteral("LICENCIA DE IMPORTACION"));
    QCOMPARE(docs.data(docs.index(0, ModeloDocumentosSoporte::ColExpedicion)).toString(),
             QStringLiteral("05/01/2026"));
}

void TstDocumentosSoporte::requeridoMarcaSusLineasYAgregarNoDuplica()
{
    auto e = abrir();
    QVERIFY(e);
    QAbstractItemModelTester probador(e->modeloDocumentos(),
                                      QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The header of the check-box column: all, then none.
    e->alternarTodas();
    QCOMPARE(numerosMarcados(*e->modeloLineas()), QStringList({"1", "2", "4"}));
    e->alternarTodas();
    QVERIFY(numerosMarcados(*e->modeloLineas()).isEmpty());

    // Choosing a requirement checks exactly the lines that need it, unchecks the rest, and returns
    // the type, permit and number prefix for the entry form.
    auto eleccion = e->elegirRequisito(2); // the certificate of origin
    QCOMPARE(numerosMarcados(*e->modeloLineas()), QStringList({"2"}));
    QCOMPARE(eleccion.tipo, QStringLiteral("861"));
    QVERIFY(eleccion.prefijo.isEmpty());

    // The prefix is the permit followed by "-"; a requirement without a permit, like the
    // certificate above, gets an empty prefix.
    eleccion = e->elegirRequisito(0); // permit 123: lines 1 and 4, line 2 cleared
    QCOMPARE(numerosMarcados(*e->modeloLineas()), QStringList({"1", "4"}));
    QCOMPARE(eleccion.tipo, QStringLiteral("110"));
    QCOMPARE(eleccion.permiso, QStringLiteral("123"));
    QCOMPARE(eleccion.prefijo, QStringLiteral("123-"));

    // The typed number is "ABC"; the stored number joins the prefix to it, giving "123-ABC".
    const EdicionDocumentosSoporte::Entrada entrada{
        eleccion.tipo, eleccion.permiso, eleccion.prefijo, QStringLiteral("ABC"), kHoy, QDate(2027, 3, 10)};
    int agregadas = 0;
    // One row per checked line gives two; the identical second call adds none because each line
    // already holds that document.
    QVERIFY(e->agregar(entrada, &agregadas));
    QCOMPARE(agregadas, 2);
    QVERIFY(e->agregar(entrada, &agregadas));
    QCOMPARE(agregadas, 0);
    QCOMPARE(resumen(e->modeloDocumentos()->filas()),
             QStringList({"3|130|L-1|2026-01-05||2026-12-31", "1|110|123-ABC|2026-03-10|123|2027-03-10",
                          "5|110|123-ABC|2026-03-10|123|2027-03-10"}));
    // Line 4's key is 5; the grid shows its number.
    const ModeloDocumentosSoporte &docs = *e->modeloDocumentos();
    QCOMPARE(docs.data(docs.index(2, ModeloDocumentosSoporte::ColLinea)).toInt(), 4);
    // Neither choosing nor adding raised any prompt.
    QVERIFY(m_guion->vacio());
}

void TstDocumentosSoporte::agregarCompruebaLaEntrada_data()
{
    // Each row changes one field of an otherwise valid entry, so its message names that field
    // alone.
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("permiso");
    QTest::addColumn<QDate>("expedicion");
    QTest::addColumn<QDate>("vencimiento");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("mensaje"); // empty: added

    const QDate f = kHoy;
    QTest::newRow("sin tipo") << ""
                              << "" << f << f << "X"
                              << "Ingrese el Tipo de Documento";
    QTest::newRow("sin expedición") << "110"
                                    << "123" << QDate() << f << "X"
                                    << "Ingrese una Fecha de expedición Válida";
    QTest::newRow("sin vencimiento") << "110"
                                     << "123" << f << QDate() << "X"
                                     << "Ingrese una Fecha de vencimiento Válida";
    // A number made only of spaces counts as missing.
    QTest::newRow("número en blanco") << "110"
                                      << "123" << f << f << "  "
                                      << "Ingrese el número de documento";
    // Type 110 has permits and so needs one; type 130 has none and is accepted with an empty
    // permit.
    QTest::newRow("tipo con permisos sin permiso") << "110"
                                                   << "" << f << f << "X"
                                                   << "Ingrese el Tipo de Permiso";
    QTest::newRow("tipo sin permisos") << "130"
                                       << "" << f << f << "X"
                                       << "";
}

void TstDocumentosSoporte::agregarCompruebaLaEntrada()
{
    QFETCH(QString, tipo);
    QFETCH(QString, permiso);
    QFETCH(QDate, expedicion);
    QFETCH(QDate, vencimiento);
    QFETCH(QString, numero);
    QFETCH(QString, mensaje);

    auto e = abrir();
    QVERIFY(e);
    // All three listed lines are checked, so a valid entry adds three rows to the stored one.
    e->alternarTodas();
    const Resultado r = e->agregar({tipo, permiso, {}, numero, expedicion, vencimiento});
    if (mensaje.isEmpty()) {
        QVERIFY(r);
        QCOMPARE(e->modeloDocumentos()->rowCount(), 4);
        QVERIFY(m_guion->vacio());
    } else {
        // A rejected entry adds nothing and raises exactly one warning titled "Agregar
        // Documentos".
        QCOMPARE(r.desenlace, Desenlace::Rechazo);
        QCOMPARE(e->modeloDocumentos()->rowCount(), 1);
        QCOMPARE(m_guion->pedidos().size(), 1);
        QCOMPARE(m_guion->ultimo().titulo, QStringLiteral("Agregar Documentos"));
        QCOMPARE(m_guion->ultimo().texto, mensaje);
        QCOMPARE(m_guion->ultimo().icono, Icono::Aviso);
    }
}

void TstDocumentosSoporte::aceptarReemplazaLaTablaDeTrabajoConPermisosPorId()
{
    auto e = abrir();
    QVERIFY(e);
    // Permits 123 and 124 share their description: each row keeps its own.
    e->elegirRequisito(1);
    QVERIFY(e->agregar({"110", "124", "124-", "B7", QDate(2026, 2, 1), QDate(2026, 8, 1)}));
    e->elegirRequisito(0);
    QVERIFY(e->agregar({"110", "123", "123-", "A1", QDate(2026, 2, 2), QDate(2026, 8, 2)}));
    // Accepting rewrites the scratch table from the grid: every row, the stored one included, ends
    // with id_factura -1, and each row's tariff line and description come from its invoice line.
    QVERIFY(e->aceptar());
    // MySQL aggregation ordered by id, so the list follows insertion order; the escaped "\\n"
    // reaches SQL as the newline escape the split relies on.
    QCOMPARE(
        Valor(m_bd.documentos(),
              QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', id_factura, id_linea, documentospartida, "
                             "documentosdescripcion, tipo, documento, permiso, fecha_exp, fecha) "
                             "ORDER BY id SEPARATOR '\\n') FROM ") +
                  CitarNombreCalificado(m_tabla))
            .split(u'\n'),
        QStringList({"-1|3|0303000000|PESCADO|130|L-1||2026-01-05|2026-12-31",
                     "-1|1|0101210000|CABALLOS|110|124-B7|124|2026-02-01|2026-08-01",
                     "-1|1|0101210000|CABALLOS|110|123-A1|123|2026-02-02|2026-08-02",
                     "-1|5|0101900000|ASNOS|110|123-A1|123|2026-02-02|2026-08-02"}));

    // Opened again, the rows come back as written.
    auto otra = abrir();
    // A new editor reads back the four rows with the same fields and order.
    QVERIFY(otra);
    QCOMPARE(resumen(otra->modeloDocumentos()->filas()), resumen(e->modeloDocumentos()->filas()));
}

void TstDocumentosSoporte::blancosEnElNumeroPreguntanAntesDeEscribir()
{
    auto e = abrir();
    QVERIFY(e);
    const ModeloDocumentosSoporte *docs = e->modeloDocumentos();
    // Row 0, the stored one, gets a number with a space; row 3 gets one after the add below, and
    // the rows between them do not.
    e->modeloDocumentos()->setData(docs->index(0, ModeloDocumentosSoporte::ColDocumento), "L 1");
    e->alternarTodas();
    // Type 130 on the three checked lines gives rows 1 to 3 after the stored row.
    QVERIFY(e->agregar({"130", "", "", "OK-2", kHoy, kHoy}));
    e->modeloDocumentos()->setData(docs->index(3, ModeloDocumentosSoporte::ColDocumento), "OK 4");
    const QString antes = Volcado(m_bd.documentos(), {m_tabla});

    // One reply is queued for each of the two prompts expected; BotonNo declines the Si/No
    // question, so the table is left as dumped.
    m_guion->responder(true);
    m_guion->responderBoton(BotonNo);
    QCOMPARE(e->aceptar().desenlace, Desenlace::Cancelado);
    QCOMPARE(Volcado(m_bd.documentos(), {m_tabla}), antes);
    QCOMPARE(m_guion->pedidos().size(), 2);
    // The first prompt lists every offending row by its 1-based position, so grid rows 0 and 3
    // appear as Registro:1 and Registro:4.
    const prueba::Pedido lista = m_guion->pedidos().at(0);
    QCOMPARE(lista.tipo, QStringLiteral("mensajes"));
    QCOMPARE(lista.titulo, QStringLiteral(" Errores de validacion "));
    QCOMPARE(lista.texto,
             QStringLiteral("1) Registro:1| El documento  L 1, tiene un espacio en blanco, corrijalo "
                            "para evitar problemas en la duca\n"
                            "2) Registro:4| El documento  OK 4, tiene un espacio en blanco, corrijalo "
                            "para evitar problemas en la duca"));
    const prueba::Pedido pregunta = m_guion->ultimo();
    QCOMPARE(pregunta.titulo, QStringLiteral("Confirmar"));
    QCOMPARE(pregunta.texto, QStringLiteral("Errores en la validacion\r\r¿Confirma que desea continuar?"));
    QCOMPARE(pregunta.botones, BotonSi | BotonNo);

    // With BotonSi the rows are written as they stand, spaces in the numbers kept.
    m_guion->limpiar();
    m_guion->responder(true);
    m_guion->responderBoton(BotonSi);
    QVERIFY(e->aceptar());
    QCOMPARE(Valor(m_bd.documentos(),
                   QStringLiteral("SELECT GROUP_CONCAT(documento ORDER BY id SEPARATOR ';') FROM ") +
                       CitarNombreCalificado(m_tabla)),
             QStringLiteral("L 1;OK-2;OK-2;OK 4"));

    // Without a user the question is a no: nothing is written.
    auto silenciosa = abrir(Interlocutor::silencioso());
    QVERIFY(silenciosa);
    const QString escrito = Volcado(m_bd.documentos(), {m_tabla});
    QCOMPARE(silenciosa->aceptar().desenlace, Desenlace::Cancelado);
    QCOMPARE(Volcado(m_bd.documentos(), {m_tabla}), escrito);
}

void TstDocumentosSoporte::aceptarFallidoDejaLaTablaComoEstaba()
{
    auto e = abrir();
    QVERIFY(e);
    e->alternarTodas();
    // Rows 1 to 3 get "BIEN"; row 3 is then renamed "FALLA".
    QVERIFY(e->agregar({"130", "", "", "BIEN", kHoy, kHoy}));
    e->modeloDocumentos()->setData(e->modeloDocumentos()->index(3, ModeloDocumentosSoporte::ColDocumento),
                                   "FALLA");
    // FallarCon makes the write of the row whose documento is "FALLA" fail; the dump below shows
    // the table ends exactly as before, earlier rows included.
    prueba::FallarCon(m_bd.documentos(), m_tabla, QStringLiteral("documento"), QStringLiteral("FALLA"));
    const QString antes = Volcado(m_bd.documentos(), {m_tabla});

    // A failed accept leaves the table as dumped, reports an "Error" message about supporting
    // documents and keeps the grid for correction.
    const Resultado r = e->aceptar();
    QCOMPARE(r.desenlace, Desenlace::Fallo);
    QCOMPARE(Volcado(m_bd.documentos(), {m_tabla}), antes);
    QVERIFY(m_guion->huboMensaje(QStringLiteral("Error"), QStringLiteral("Documentos de soporte")));
    // The user's rows are still there to correct.
    QCOMPARE(e->modeloDocumentos()->rowCount(), 4);
}

void TstDocumentosSoporte::fechasDeArchivo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("formato"); // the workstation's short date format
    QTest::addColumn<QDate>("fecha");     // null: not a date

    // ISO is tried before the workstation format, so "2026-03-04" reads as 4 March even under
    // dd/MM/yyyy.
    QTest::newRow("ISO antes que el formato") << "2026-03-04"
                                              << "dd/MM/yyyy" << QDate(2026, 3, 4);
    // Year-first dates with slashes also read as ISO, whatever the workstation format.
    QTest::newRow("ISO con barras") << "2026/03/04"
                                    << "MM/dd/yyyy" << QDate(2026, 3, 4);
    QTest::newRow("formato corto") << "04/03/2026"
                                   << "dd/MM/yyyy" << QDate(2026, 3, 4);
    // Day and month without leading zeros still match a zero-padded format.
    QTest::newRow("sin ceros") << "4/3/2026"
                               << "dd/MM/yyyy" << QDate(2026, 3, 4);
    QTest::newRow("mes primero") << "3/4/2026"
                                 << "M/d/yyyy" << QDate(2026, 3, 4);
    // A two-digit year 26 reads as 2026, and a four-digit year is accepted in a two-digit format.
    QTest::newRow("año de dos cifras") << "4/3/26"
                                       << "d/M/yy" << QDate(2026, 3, 4);
    QTest::newRow("año de cuatro cifras en formato de dos") << "4/3/2026"
                                                            << "d/M/yy" << QDate(2026, 3, 4);
    // Impossible dates fail in both forms instead of rolling over into March.
    QTest::newRow("31 de febrero") << "31/02/2026"
                                   << "dd/MM/yyyy" << QDate();
    QTest::newRow("31 de febrero ISO") << "2026-02-31"
                                       << "dd/MM/yyyy" << QDate();
    // Month 15 cannot fit dd/MM/yyyy, so a month-first date under this format is rejected.
    QTest::newRow("otro formato") << "03/15/2026"
                                  << "dd/MM/yyyy" << QDate();
    QTest::newRow("texto") << "mañana"
                           << "dd/MM/yyyy" << QDate();
}

void TstDocumentosSoporte::fechasDeArchivo()
{
    QFETCH(QString, texto);
    QFETCH(QString, formato);
    QFETCH(QDate, fecha);
    QDate leida;
    // The returned flag must match the expected date's validity; the output date is compared only
    // when a date was expected.
    QCOMPARE(LeerFechaArchivo(texto, formato, leida), fecha.isValid());
    if (fecha.isValid())
        QCOMPARE(leida, fecha);
}

void TstDocumentosSoporte::cargaCSV_data()
{
    QTest::addColumn<QByteArray>("archivo");
    QTest::addColumn<QStringList>("filas");
    QTest::addColumn<QStringList>("errores");

    // Every case with rows starts with this header, which is not loaded as data.
    const QByteArray enc = "Linea,Tipo,Documento,FechaExp,Permiso,FechaVen\r\n";
    QTest::newRow("solo encabezado") << enc << QStringList() << QStringList();
    QTest::newRow("vacío") << QByteArray() << QStringList() << QStringList();
    QTest::newRow("fechas ISO y cortas, vacías hoy, línea por su número")
        << enc + "1,110,P-1,2026-03-15,123,15/4/2026\r\n4,861,CO-9\r\n\r\n"
        << QStringList({"1|110|P-1|2026-03-15|123|2026-04-15", "5|861|CO-9|2026-03-10||2026-03-10"})
        << QStringList();
    // Byte 0xD1 reads as "Ñ" under Windows-1252; the quoted field keeps its comma, its doubled
    // quotes become single ones, and the last line needs no line break.
    QTest::newRow("Windows-1252, blancos en el número")
        << enc + "2,130,\"A\xd1O 1, \"\"B\"\"\"\n"
        << QStringList({"2|130|AÑO 1, \"B\"|2026-03-10||2026-03-10"}) << QStringList();
    QTest::newRow("fecha imposible")
        << enc + "1,110,P-1,31/02/2026,123\r\n4,110,P-4,,123,2026-02-31\r\n2,130,BIEN\r\n"
        << QStringList({"2|130|BIEN|2026-03-10||2026-03-10"})
        << QStringList({"Línea 2: la fecha de expedición \"31/02/2026\" no es una fecha válida",
                        "Línea 3: la fecha de vencimiento \"2026-02-31\" no es una fecha válida"});
    // Seven fields exceed the six allowed, a row with only line and type lacks the number, and a
    // 101-character number exceeds the limit of 100.
    QTest::newRow("campos de más y de menos, número largo")
        << enc + "1,110,P-1,,123,,X\r\n1,110\r\n1,130," + QByteArray(101, 'N') + "\r\n"
        << QStringList()
        << QStringList({"Línea 2: tiene 7 campos, se esperan 6 como máximo",
                        "Línea 3: faltan la línea de la factura, el tipo o el número de documento",
                        "Línea 4: el número de documento tiene 101 caracteres, el máximo es 100"});
    // "9" and "1 2" are not lines with a tariff line, 555 is no document type, 888 no permit, and
    // permit 200 belongs to type 120, not 110.
    QTest::newRow("línea, tipo o permiso que no existen")
        << enc + "9,110,X\r\n1 2,110,X\r\n1,555,X\r\n1,110,X,,888\r\n1,110,X,,200\r\n"
        << QStringList()
        << QStringList({"Línea 2: la línea \"9\" no es una línea de la factura con partida",
                        "Línea 3: la línea \"1 2\" no es una línea de la factura con partida",
                        "Línea 4: el tipo de documento \"555\" no existe",
                        "Línea 5: el permiso \"888\" no existe",
                        "Línea 6: el permiso \"200\" no es del tipo de documento 110"});
}

void TstDocumentosSoporte::cargaCSV()
{
    QFETCH(QByteArray, archivo);
    QFETCH(QStringList, filas);
    QFETCH(QStringList, errores);

    // The folder and the file in it are removed when the test returns.
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("documentos.csv"));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(archivo);
    f.close();

    auto e = abrir();
    QVERIFY(e);
    QAbstractItemModelTester probador(e->modeloDocumentos(),
                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QString antes = Volcado(m_bd.documentos(), {m_tabla});
    // The queued path answers the open-file prompt, which is the first prompt recorded.
    m_guion->responder(ruta);
    // Loading succeeds even when the file is empty or every row is rejected.
    QVERIFY(e->cargarCSV());
    QCOMPARE(m_guion->pedidos().at(0).titulo, QStringLiteral("Importar desde archivo CSV"));
    QCOMPARE(m_guion->pedidos().at(0).texto, QStringLiteral("Archivos de texto (*.csv)|*.csv"));
    // The stored row of line 3 left the grid; the file's rows replaced it.
    QCOMPARE(resumen(e->modeloDocumentos()->filas()), filas);
    // Without errors the file prompt is the only one; otherwise the last prompt is one list with
    // an error per line.
    if (errores.isEmpty()) {
        QCOMPARE(m_guion->pedidos().size(), 1);
    } else {
        QCOMPARE(m_guion->ultimo().tipo, QStringLiteral("mensajes"));
        QCOMPARE(m_guion->ultimo().titulo, QStringLiteral("Carga Documentos"));
        QCOMPARE(m_guion->ultimo().texto.split(u'\n'), errores);
    }
    // Nothing reaches the scratch table before "&Aceptar".
    QCOMPARE(Volcado(m_bd.documentos(), {m_tabla}), antes);
}

void TstDocumentosSoporte::exportadoSeVuelveACargarIgual()
{
    auto e = abrir();
    QVERIFY(e);
    e->alternarTodas();
    // The number contains a comma and quotes, so the export must quote it for the reload to match.
    QVERIFY(e->agregar({"110", "123", "123-", "A,\"1\"", QDate(2026, 2, 2), QDate(2026, 8, 2)}));
    // Row 0 gets a space in its number; export and reload keep it as typed.
    e->modeloDocumentos()->setData(e->modeloDocumentos()->index(0, ModeloDocumentosSoporte::ColDocumento),
                                   "L 1");
    const QStringList escritas = resumen(e->modeloDocumentos()->filas());

    QTemporaryDir carpeta;
    // Given without extension; the export adds ".csv", as both the final message and the reload
    // path show.
    const QString ruta = carpeta.filePath(QStringLiteral("salida"));
    m_guion->responder(ruta);
    QVERIFY(e->exportarCSV());
    QVERIFY(m_guion->huboMensaje(QStringLiteral("Agregar Documentos"), ruta + QStringLiteral(".csv")));
    // Clears the recorded prompts so the count below sees only the second editor's.
    m_guion->limpiar();

    auto otra = abrir();
    QVERIFY(otra);
    m_guion->responder(ruta + QStringLiteral(".csv"));
    QVERIFY(otra->cargarCSV());
    // A new editor loading the export reproduces every summary, keys, dates and permits included.
    QCOMPARE(resumen(otra->modeloDocumentos()->filas()), escritas);
    QCOMPARE(m_guion->pedidos().size(), 1); // no error list
}

QTEST_MAIN(TstDocumentosSoporte)
#include "tst_documentos_soporte.moc"
