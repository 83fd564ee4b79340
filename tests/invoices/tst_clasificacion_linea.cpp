// Classifying invoice lines without a window: entering a tariff line, the tariff check with its
// questions (agreement rates, the European Union, non-numeric rates, the recommended unit), the
// header's country, the product fill-in, the live suggestions, the TLC commands, silent work and
// what a save learns (once, even from two stations at the same time).

#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/sesion.h"
#include "datos_prueba_factura.h"
#include "invoices/almacen_facturas.h"
#include "invoices/aprendizaje_factura.h"
#include "invoices/clasificacion_linea.h"
#include "invoices/edicion_factura.h"
#include "invoices/modelo_detalle_factura.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAbstractItemModelTester>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace nbx;
using prueba::Celda;
using prueba::Valor;

namespace {

// The line's tariff line typed and left, as the grid does.
Resultado Partida(EdicionFactura &e, ClasificacionLinea &c, int fila, const QString &codigo)
{
    // The cell is written first and the entry handler runs second, so the handler sees the typed
    // code already on the line; the handler's Resultado goes back unchanged, letting a test check
    // its desenlace or message.
    Celda(e, fila, ColPartida, codigo);
    return c.partidaIngresada(fila);
}

} // namespace

// Each test starts from emptied databases reloaded with the shared rows plus this file's tariff
// rows, a fresh scripted prompter and a fixed clock; prompts are answered from the script queue in
// the order they are asked.
class TstClasificacionLinea : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void partidaDeOtroLargoSeBorraSinComprobar_data();
    void partidaDeOtroLargoSeBorraSinComprobar();
    void tasasDeAcuerdo_data();
    void tasasDeAcuerdo();
    void partidaEnTlcPeroNoEnSac();
    void tasasNoNumericasSePreguntanYNuncaSeGuardan_data();
    void tasasNoNumericasSePreguntanYNuncaSeGuardan();
    void tasaDeUnionEuropea();
    void unidadRecomendadaYPesos();
    void paisVariosNuncaPasaALaLinea();
    void descripcionYPartidasFrecuentes();
    void comandosTlc();
    void silenciosoNoPreguntaNiEscribe();
    void fallaDeBaseDejaLaLineaComoEstaba();
    void productoPorCodigo_data();
    void productoPorCodigo();
    void productoPorModelo();
    void sugerenciasConPrefijoEscapado();
    void guardarDosVecesNoDuplica();
    void dosEstacionesAprendenLaMismaPartida();
    void productosAprendidosConSusDescripciones();

private:
    // Starts a new invoice with a minimal header; the origin country is the only country set,
    // which lets a test choose whether agreement rates apply.
    void nueva(EdicionFactura &e, const QString &pais = QStringLiteral("US"));
    void configuracion(const QString &seccion, const QString &clave, const QString &valor);

    // Prepared once for the whole run; each test empties and reloads it in init.
    prueba::BaseDatosPrueba m_bd;
    // Recreated for every test so that queued answers and recorded prompts from one test never
    // reach the next.
    std::unique_ptr<prueba::PromptsGuion> m_guion;
};

void TstClasificacionLinea::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstClasificacionLinea::init()
{
    // Emptying comes first, then the new prompter, then the rows; a failed load stops the test
    // before it runs.
    m_bd.limpiar();
    m_guion = std::make_unique<prueba::PromptsGuion>();
    QString error;
    QVERIFY2(prueba::CargarDatosFactura(m_bd, &error), qPrintable(error));
    // The sac rows include codes holding "_", "%" and a backslash (the doubled backslash in the
    // SQL literal stores one), which the suggestion test uses. The tlc rows give one rate per
    // case: US equal to the SAC rate of 15, MX lower at 5, MX non-numeric "abc", UE "10*".
    // medida_partida maps prefixes: "61" to PAR without the default flag, "6109" to UNI and "8471"
    // to KGS with it.
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseCatalogos(), QStringLiteral(R"(
INSERT INTO paises (id_pais, descripcion) VALUES ('ES', 'España');
INSERT INTO sac (codigo, descripcion, tarifa, observacion) VALUES
  ('6109100000', 'Camisetas de algodón', '15', ''),
  ('6109909000', 'Camisetas de otras materias', '5*', ''),
  ('6203420000', 'Pantalones de algodón', '20', 'Verificar etiquetado'),
  ('8471300000', 'Computadoras portátiles', '0', ''),
  ('61_1000000', 'Código con guion bajo', '10', ''),
  ('61%1000000', 'Código con porcentaje', '10', ''),
  ('61\\1000000', 'Código con barra', '10', '');
INSERT INTO tlc (id_pais, codigo, tarifa) VALUES
  ('US', '6109100000', '15'), ('MX', '6109100000', '5'), ('US', '9999000000', '0'),
  ('MX', '6203420000', 'abc'), ('UE', '6203420000', '10*'), ('UE', '6109100000', '20');
INSERT INTO info_tlc (id_pais, informacion) VALUES ('MX', 'Tratado con México'), ('UE', 'Acuerdo de Asociación');
INSERT INTO cat_union_europea (id_pais) VALUES ('ES');
INSERT INTO medida_partida (partida, id_unidad, predeterminado) VALUES
  ('61', 'PAR', 0), ('6109', 'UNI', 1), ('8471', 'KGS', 1);
)"),
                                 &error),
             qPrintable(error));
    // A fixed clock keeps timestamps written by saves predictable; cleanup puts back the normal
    // clock by passing an empty function.
    EstablecerReloj([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 30, 5)); });
}

void TstClasificacionLinea::cleanup()
{
    // The prompter is dropped first, then the clock is restored.
    m_guion.reset();
    EstablecerReloj({});
}

void TstClasificacionLinea::configuracion(const QString &seccion, const QString &clave, const QString &valor)
{
    // Stored through the documents connection, where the edit object and the classifier read their
    // options.
    QVERIFY(GuardarConfiguracion(ConexionDocumentos(), seccion, clave, valor));
}

void TstClasificacionLinea::nueva(EdicionFactura &e, const QString &pais)
{
    QVERIFY(e.iniciar(true, 0));
    DatosFactura &d = e.datos();
    d.numero = QStringLiteral("F-1");
    d.fecha = QDate(2024, 6, 10);
    e.establecerProveedor(1);
    e.establecerImportador(1);
    // Unlike EncabezadoCompleto, the seller and issuing countries stay unset; only the origin
    // matters for the rate checks here.
    d.idPaisOrigen = pais;
    d.idEmisor = QStringLiteral("PROV");
    e.establecerMoneda(QStringLiteral("USD"));
}

void TstClasificacionLinea::partidaDeOtroLargoSeBorraSinComprobar_data()
{
    // None of these is ten characters once trimmed: 9, 11, and a four-digit code padded with
    // spaces to eight.
    QTest::addColumn<QString>("codigo");
    QTest::newRow("9 caracteres") << "610910000";
    QTest::newRow("11 caracteres") << "61091000001";
    QTest::newRow("espacios") << "  6109  ";
}

void TstClasificacionLinea::partidaDeOtroLargoSeBorraSinComprobar()
{
    QFETCH(QString, codigo);
    prueba::EdicionSinComprobaciones e;
    nueva(e);
    ClasificacionLinea c(e);
    // The rate is set beforehand so the test can show that clearing a code of the wrong length
    // leaves the rate alone.
    e.modelo().linea(0).tasa = 7.0;
    QVERIFY(Partida(e, c, 0, codigo));
    QCOMPARE(e.modelo().linea(0).partida, QString());
    QCOMPARE(e.modelo().linea(0).tasa, 7.0);
    // On failure the message is the text of the last prompt, the one that should not have been
    // asked.
    QVERIFY2(m_guion->vacio(), qPrintable(m_guion->vacio() ? QString() : m_guion->ultimo().texto));
    // The same typed straight into the line (an import) is cleared by the entry as well.
    e.modelo().linea(0).partida = codigo;
    // The entry is called without setData, as when an import writes the code straight into the
    // line; the same length rule clears it.
    QVERIFY(c.partidaIngresada(0));
    QCOMPARE(e.modelo().linea(0).partida, QString());
    QVERIFY(m_guion->vacio());
}

void TstClasificacionLinea::tasasDeAcuerdo_data()
{
    QTest::addColumn<QString>("origen");
    QTest::addColumn<bool>("tasasIguales"); // DialgoTlcTasasIguales "1"
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("respuesta"); // 0 for no question expected
    QTest::addColumn<double>("tasa");
    QTest::addColumn<bool>("usaTlc");

    // Traces against SAC 15: US has an equal rate, so with the option "1" nothing is asked and the
    // line keeps 15 without the agreement flag, while with "0" the question is asked and yes sets
    // the flag at 15. México's 5 is lower: yes gives 5, no gives 15. Modes 1 and -1 apply or skip
    // it without a question, and China has no tlc row at all.
    QTest::newRow("iguales con la opción: nada se pregunta")
        << "Estados Unidos" << true << 0 << 0 << 15.0 << false;
    QTest::newRow("iguales sin la opción: se pregunta")
        << "Estados Unidos" << false << 0 << int(BotonSi) << 15.0 << true;
    QTest::newRow("menor, sí") << "México" << false << 0 << int(BotonSi) << 5.0 << true;
    QTest::newRow("menor, no") << "México" << false << 0 << int(BotonNo) << 15.0 << false;
    QTest::newRow("modo aplicar") << "México" << false << 1 << 0 << 5.0 << true;
    QTest::newRow("modo ignorar") << "México" << false << -1 << 0 << 15.0 << false;
    QTest::newRow("sin acuerdo con el país") << "China" << false << 0 << 0 << 15.0 << false;
}

void TstClasificacionLinea::tasasDeAcuerdo()
{
    QFETCH(QString, origen);
    QFETCH(bool, tasasIguales);
    QFETCH(int, modo);
    QFETCH(int, respuesta);
    QFETCH(double, tasa);
    QFETCH(bool, usaTlc);
    configuracion(QStringLiteral("opciones"), QStringLiteral("DialgoTlcTasasIguales"),
                  tasasIguales ? QStringLiteral("1") : QStringLiteral("0"));
    prueba::EdicionSinComprobaciones e;
    nueva(e);
    ClasificacionLinea c(e);
    // The int from the data row is cast straight to ModoTlc.
    c.establecerModoTlc(ModoTlc(modo));
    QVERIFY(Celda(e, 0, ColOrigen, origen));
    QVERIFY(Celda(e, 0, ColDescripcion, QStringLiteral("Camisas")));
    // Queued before the entry because the question is asked and answered during the entry call
    // itself.
    if (respuesta)
        m_guion->responderBoton(respuesta);
    QVERIFY(Partida(e, c, 0, QStringLiteral("6109100000")));
    const LineaFactura &l = e.modelo().linea(0);
    QCOMPARE(l.tasa, tasa);
    QCOMPARE(l.usaTLC, usaTlc);
    QCOMPARE(l.partida, QStringLiteral("6109100000"));
    // A question is expected exactly in the rows that queue an answer.
    QCOMPARE(m_guion->huboMensaje(QStringLiteral("Confirmar"), QStringLiteral("Tasa TLC")), respuesta != 0);
    if (respuesta) {
        // Lines are separated by "\r"; the agreement rate in the text is México's 5, or the US
        // rate of 15.
        const QString esperado =
            QStringLiteral("Partida arancelaria: 6109100000\rDescripción: Camisas\r\rTasa SAC: "
                           "15\rTasa TLC: ") +
            (origen == QStringLiteral("México") ? QStringLiteral("5") : QStringLiteral("15")) +
            QStringLiteral("\r\r¿Utilizar la tarifa TLC con ") + origen + QStringLiteral("?");
        QVERIFY2(m_guion->huboMensaje(QStringLiteral("Confirmar"), esperado),
                 qPrintable(m_guion->pedidos().first().texto));
    }
}

// 9999000000 has a US agreement row but no SAC row: the line keeps the code while its rate and
// agreement flag drop to 0 and false.
void TstClasificacionLinea::partidaEnTlcPeroNoEnSac()
{
    prueba::EdicionSinComprobaciones e;
    nueva(e);
    ClasificacionLinea c(e);
    e.modelo().linea(0).tasa = 12.0;
    e.modelo().linea(0).usaTLC = true;
    QVERIFY(Partida(e, c, 0, QStringLiteral("9999000000")));
    QVERIFY(m_guion->huboMensaje(
        QStringLiteral("Validación de partida"),
        QStringLiteral("Partida ingresada no existe en SAC \r\rPartida:9999000000\rNº de línea:1")));
    QVERIFY(!m_guion->huboMensaje(QStringLiteral("Validación de partida"), QStringLiteral("ni en TLC")));
    QCOMPARE(e.modelo().linea(0).tasa, 0.0);
    QCOMPARE(e.modelo().linea(0).usaTLC, false);
    QCOMPARE(e.modelo().linea(0).partida, QStringLiteral("9999000000"));

    // In neither table: one message that says so.
    m_guion->limpiar();
    // 1111111111 is in neither table, and the single prompt recorded shows that only the combined
    // message is given.
    QVERIFY(Partida(e, c, 0, QStringLiteral("1111111111")));
    QVERIFY(m_guion->huboMensaje(
        QStringLiteral("Validación de partida"),
        QStringLiteral("Partida ingresada no existe en SAC ni en TLC\r\rPartida:1111111111\rNº de "
                       "línea:1")));
    QCOMPARE(m_guion->pedidos().size(), 1);
}

void TstClasificacionLinea::tasasNoNumericasSePreguntanYNuncaSeGuardan_data()
{
    QTest::addColumn<QString>("tarifa");
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<double>("tasa");
    // Each row puts its tarifa on 6109909000 and types an answer: "5*" answered "5" gives 5, and
    // "12.5" gives 12.5; any answer that stays non-numeric ("5*", empty, "abc") gives 0 and a
    // warning.
    QTest::newRow("asterisco corregido") << "5*"
                                         << "5" << 5.0;
    QTest::newRow("asterisco sin corregir") << "5*"
                                            << "5*" << 0.0;
    QTest::newRow("vacía") << ""
                           << "" << 0.0;
    QTest::newRow("letras") << "abc"
                            << "abc" << 0.0;
    QTest::newRow("letras corregidas") << "abc"
                                       << "12.5" << 12.5;
}

void TstClasificacionLinea::tasasNoNumericasSePreguntanYNuncaSeGuardan()
{
    QFETCH(QString, tarifa);
    QFETCH(QString, respuesta);
    QFETCH(double, tasa);
    // Changed through the administrator connection, after init has loaded the row.
    QVERIFY(m_bd.ejecutarAdministrador(
        m_bd.baseCatalogos(),
        QStringLiteral("UPDATE sac SET tarifa = '%1' WHERE codigo = '6109909000'").arg(tarifa)));
    prueba::EdicionSinComprobaciones e;
    // China has no tlc rows, so no agreement question comes before the rate prompt.
    nueva(e, QStringLiteral("CN"));
    ClasificacionLinea c(e);
    m_guion->responder(respuesta);
    QVERIFY(Partida(e, c, 0, QStringLiteral("6109909000")));
    const prueba::Pedido &p = m_guion->pedidos().first();
    QCOMPARE(p.tipo, QStringLiteral("texto"));
    QCOMPARE(p.titulo, QStringLiteral("Verificar tasa"));
    QCOMPARE(p.texto, QStringLiteral("Se debe verificar la tasa de la partida 6109909000"));
    // The prompt starts out holding the catalogue's tarifa text as stored.
    QCOMPARE(p.inicial, tarifa);
    QCOMPARE(m_guion->huboMensaje(QStringLiteral("Aviso"),
                                  QStringLiteral("No fue posible comprobar la tasa (") + respuesta +
                                      QStringLiteral(") correspondiente a la partida 6109909000")),
             tasa == 0.0);
    QCOMPARE(e.modelo().linea(0).tasa, tasa);

    // Saved, the line holds the number.
    QVERIFY(Celda(e, 0, ColDescripcion, QStringLiteral("Camisetas")));
    e.datos().idIncoterm = QStringLiteral("FOB");
    // FOB fills the incoterm for the save; the rate read back from the table must match the number
    // the prompt left on the line, e.g. "12.5" or "0".
    QVERIFY(e.guardar());
    QCOMPARE(Valor(ConexionDocumentos(), QStringLiteral("SELECT tasa + 0 FROM facturas_detalle")),
             QString::number(tasa));

    // A non-numeric agreement rate: asked for with the country's note; unanswered, the SAC rate stays.
    m_guion->limpiar();
    // México on 6203420000 meets the MX rate "abc"; answering "abc" again leaves it unreadable, so
    // a warning names the fallback and the line keeps SAC 20 without the agreement flag.
    QVERIFY(Celda(e, 0, ColOrigen, QStringLiteral("México")));
    m_guion->responder(QStringLiteral("abc"));
    QVERIFY(Partida(e, c, 0, QStringLiteral("6203420000")));
    QVERIFY(m_guion->huboPedido(QStringLiteral("texto")));
    const auto tlc = std::find_if(m_guion->pedidos().cbegin(), m_guion->pedidos().cend(),
                                  [](const prueba::Pedido &x) { return x.tipo == QLatin1String("texto"); });
    // The title carries the country code, and the text appends the info_tlc note for MX between
    // "\r\n" breaks.
    QCOMPARE(tlc->titulo, QStringLiteral("Verificar tasa TLC MX"));
    QCOMPARE(tlc->texto,
             QStringLiteral("Se debe verificar la tasa de la partida 6203420000 \r\nTratado con México\r\n"));
    QVERIFY(m_guion->huboMensaje(QStringLiteral("Aviso"),
                                 QStringLiteral("No fue posible comprobar la tasa TLC MX (abc) "
                                                "correspondiente a la partida 6203420000.\r\rSe "
                                                "utilizará la tasa SAC.")));
    QCOMPARE(e.modelo().linea(0).tasa, 20.0);
    QVERIFY(!e.modelo().linea(0).usaTLC);
    // The sac observation for 6203420000 is shown as well, after the rate handling.
    QVERIFY(m_guion->huboMensaje(
        QStringLiteral("Observación"),
        QStringLiteral("La partida 6203420000 tiene la siguiente observación:\r\rVerificar "
                       "etiquetado")));
}

// España has no tlc rows of its own; its entry in cat_union_europea sends the check to the "UE"
// rows.
void TstClasificacionLinea::tasaDeUnionEuropea()
{
    prueba::EdicionSinComprobaciones e;
    nueva(e);
    ClasificacionLinea c(e);
    QVERIFY(Celda(e, 0, ColOrigen, QStringLiteral("España")));
    // "10*" without its mark is 10, lower than the SAC's 20.
    m_guion->responderBoton(BotonSi);
    QVERIFY(Partida(e, c, 0, QStringLiteral("6203420000")));
    // Either an empty title or "Confirmar" is accepted for this question.
    QVERIFY(m_guion->huboMensaje(QString(),
                                 QStringLiteral("Desea utilizar tasa de Union Europea en linea 1\r\n\r\nTasa "
                                                "TLC :  10%\r\nTasa SAC :  20%")) ||
            m_guion->huboMensaje(
                QStringLiteral("Confirmar"),
                QStringLiteral("Desea utilizar tasa de Union Europea en linea 1\r\n\r\nTasa TLC :  "
                               "10%\r\nTasa SAC :  20%")));
    QCOMPARE(e.modelo().linea(0).tasa, 10.0);
    QVERIFY(e.modelo().linea(0).usaTLC);
    // Higher than the SAC rate: nothing to ask.
    m_guion->limpiar();
    // For 6109100000 the UE rate is 20 against SAC 15, so the line takes 15 and the agreement flag
    // is cleared.
    QVERIFY(Partida(e, c, 0, QStringLiteral("6109100000")));
    QVERIFY(!m_guion->huboMensaje(QStringLiteral("Confirmar"), QStringLiteral("Union Europea")));
    QCOMPARE(e.modelo().linea(0).tasa, 15.0);
    QVERIFY(!e.modelo().linea(0).usaTLC);
}

void TstClasificacionLinea::unidadRecomendadaYPesos()
{
    prueba::EdicionSinComprobaciones e;
    nueva(e, QStringLiteral("CN"));
    ClasificacionLinea c(e);
    // No unit: the recommended one, without asking.
    e.modelo().linea(0).medida.clear();
    // 6109100000 matches both the "61" prefix (PAR, not the default) and the "6109" prefix (UNI,
    // the default); with no unit on the line, the result is UNIDAD and no prompt.
    QVERIFY(Partida(e, c, 0, QStringLiteral("6109100000")));
    QCOMPARE(e.modelo().linea(0).medida, QStringLiteral("UNIDAD"));
    QVERIFY(m_guion->vacio());
    // Another unit: asked; yes to the kilogram, whose weights follow the quantity.
    QVERIFY(Celda(e, 0, ColUnidades, QStringLiteral("3")));
    m_guion->responderBoton(BotonSi);
    QVERIFY(Partida(e, c, 0, QStringLiteral("8471300000")));
    QVERIFY(m_guion->huboMensaje(
        QStringLiteral("Confirmar"),
        QStringLiteral("La unidad de medida actual\rno es la recomendada por SAT\rpara la partida "
                       "8471300000\r\rActual: UNIDAD\rRecomendada: KILOGRAMO\r\r¿Desea cambiarla?")));
    QCOMPARE(e.modelo().linea(0).medida, QStringLiteral("KILOGRAMO"));
    QCOMPARE(e.modelo().linea(0).pesoBruto, 3.0);
    QCOMPARE(e.modelo().linea(0).pesoNeto, 3.0);
}

// The header origin "VP" stands for several countries and must not reach a line: not through a new
// line, a code entry, a picker choice or a save.
void TstClasificacionLinea::paisVariosNuncaPasaALaLinea()
{
    prueba::EdicionSinComprobaciones e;
    nueva(e, QStringLiteral("VP"));
    ClasificacionLinea c(e);
    // Neither a new line, nor an entry, nor a picker copies "VP".
    QVERIFY(e.agregarLinea());
    QCOMPARE(e.modelo().linea(1).origen, QString());
    QVERIFY(Partida(e, c, 1, QStringLiteral("6109100000")));
    QCOMPARE(e.modelo().linea(1).origen, QString());
    QVERIFY(c.partidaElegida(0, {QStringLiteral("8471300000"), QStringLiteral("Laptop")}));
    QCOMPARE(e.modelo().linea(0).origen, QString());
    QCOMPARE(e.modelo().linea(0).descripcion, QStringLiteral("Laptop"));
    e.datos().idPaisOrigen = QStringLiteral("MX");
    // Declines México's agreement rate of 5 for 6109100000, the question that copying México onto
    // the line triggers.
    m_guion->responderBoton(BotonNo);
    QVERIFY(c.partidaElegida(0, {QStringLiteral("6109100000"), QStringLiteral("Camisetas")}));
    QCOMPARE(e.modelo().linea(0).origen, QStringLiteral("México"));
    // Saved, no line holds "VP".
    e.datos().idPaisOrigen = QStringLiteral("VP");
    // The extra empty line is saved too, so the count covers lines that never had a country typed.
    e.datos().idIncoterm = QStringLiteral("FOB");
    QVERIFY(e.agregarLinea());
    QVERIFY(e.guardar());
    QCOMPARE(Valor(ConexionDocumentos(),
                   QStringLiteral("SELECT COUNT(*) FROM facturas_detalle WHERE id_pais_origen = 'VP'")),
             QStringLiteral("0"));
}

// Frequent-code rows: one description for 8471300000 and two for 6109100000. The three settings
// are written before the edit object is built.
void TstClasificacionLinea::descripcionYPartidasFrecuentes()
{
    QVERIFY(prueba::Ejecutar(
        ConexionDocumentos(),
        QStringLiteral("INSERT INTO partidas (codigo, descripcion) VALUES ('8471300000', 'Laptop'), "
                       "('6109100000', 'Camisa'), ('6109100000', 'Playera')")));
    configuracion(QStringLiteral("búsqueda"), QStringLiteral("descripción"), QStringLiteral("0"));
    configuracion(QStringLiteral("búsqueda"), QStringLiteral("partida"), QStringLiteral("0"));
    configuracion(QStringLiteral("opciones"), QStringLiteral("change_desc"), QStringLiteral("true"));
    prueba::EdicionSinComprobaciones e;
    nueva(e, QStringLiteral("CN"));
    ClasificacionLinea c(e);
    QStringList pedidas;
    // Stands in for the frequent-code picker: it records each call as "code|description" and
    // always picks "Playera".
    c.elegirFrecuente = [&](const QString &codigo,
                            const QString &descripcion) -> std::optional<PartidaEscogida> {
        pedidas.append(codigo + u'|' + descripcion);
        return PartidaEscogida{codigo, QStringLiteral("Playera")};
    };
    // One frequent row: its description; two: the picker filtered by the code.
    QVERIFY(Partida(e, c, 0, QStringLiteral("8471300000")));
    QCOMPARE(e.modelo().linea(0).descripcion, QStringLiteral("Laptop"));
    QVERIFY(e.agregarLinea());
    QVERIFY(Partida(e, c, 1, QStringLiteral("6109100000")));
    QCOMPARE(pedidas, QStringList{QStringLiteral("6109100000|")});
    QCOMPARE(e.modelo().linea(1).descripcion, QStringLiteral("Playera"));
    // A typed description finds its one tariff line and checks it.
    QVERIFY(e.agregarLinea());
    QVERIFY(Celda(e, 2, ColDescripcion, QStringLiteral("Laptop")));
    // The typed description matches one frequent row, so its code is put on the line and checked,
    // and the check sets the KGS unit for 8471.
    QVERIFY(c.descripcionIngresada(2));
    QCOMPARE(e.modelo().linea(2).partida, QStringLiteral("8471300000"));
    QCOMPARE(e.modelo().linea(2).medida, QStringLiteral("KILOGRAMO"));
    // The suggestion lists hold the values loaded from the frequent-code table.
    QVERIFY(c.valoresPartida().contains(QStringLiteral("6109100000")));
    QVERIFY(c.valoresDescripcion().contains(QStringLiteral("Laptop")));
}

void TstClasificacionLinea::comandosTlc()
{
    prueba::EdicionSinComprobaciones e;
    nueva(e);
    ClasificacionLinea c(e);
    QVERIFY(Celda(e, 0, ColOrigen, QStringLiteral("México")));
    QVERIFY(e.agregarLinea());
    QVERIFY(Celda(e, 1, ColOrigen, QStringLiteral("México")));
    // The codes are written straight to the lines, so nothing is checked until the command runs
    // over all lines.
    e.modelo().linea(0).partida = QStringLiteral("6109100000");
    e.modelo().linea(1).partida = QStringLiteral("6109100000");
    m_guion->responderBoton(BotonSi);
    m_guion->responderBoton(BotonNo);
    QVERIFY(c.aplicarTasasTlc());
    QCOMPARE(e.modelo().linea(0).tasa, 5.0);
    QCOMPARE(e.modelo().linea(1).tasa, 15.0);
    QCOMPARE(c.modoTlc(), ModoTlc::Preguntar);

    // "Quitar" declined changes nothing; accepted, every line takes the SAC rate unasked.
    m_guion->limpiar();
    m_guion->responderBoton(BotonNo);
    QCOMPARE(c.quitarTasasTlc().desenlace, Desenlace::Cancelado);
    QCOMPARE(e.modelo().linea(0).tasa, 5.0);
    m_guion->responderBoton(BotonSi);
    QVERIFY(c.quitarTasasTlc());
    QVERIFY(m_guion->huboMensaje(
        QStringLiteral("Confirmar"),
        QStringLiteral("Este proceso reemplazará la tasa arancelaria de cada línea con la tasa "
                       "correspondiente al SAC.\r\r¿Confirma que desea continuar?")));
    // The two prompts are the declined and the accepted confirmation; resetting the lines asks
    // nothing more.
    QCOMPARE(m_guion->pedidos().size(), 2);
    QCOMPARE(e.modelo().linea(0).tasa, 15.0);
    QVERIFY(!e.modelo().linea(0).usaTLC);
    QCOMPARE(c.modoTlc(), ModoTlc::Preguntar);
}

void TstClasificacionLinea::silenciosoNoPreguntaNiEscribe()
{
    // With the silent interlocutor a question is answered as declined and nothing reaches the
    // scripted prompter.
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    nueva(e);
    ClasificacionLinea c(e);
    // A question is declined: the SAC rate.
    QVERIFY(Celda(e, 0, ColOrigen, QStringLiteral("México")));
    QVERIFY(Partida(e, c, 0, QStringLiteral("6109100000")));
    QCOMPARE(e.modelo().linea(0).tasa, 15.0);
    QVERIFY(!e.modelo().linea(0).usaTLC);
    // A rate to type in: the check fails with the question as its reason and the line stays.
    e.modelo().linea(0).partida = QStringLiteral("6109909000");
    // 6109909000 has tarifa "5*", which needs a typed rate; without a prompt the check ends
    // Cancelado, the prompt text is its message, and the rate stays 15.
    const Resultado r = c.comprobarPartida(0);
    QCOMPARE(r.desenlace, Desenlace::Cancelado);
    QVERIFY2(r.mensaje.contains(QStringLiteral("Se debe verificar la tasa de la partida 6109909000")),
             qPrintable(r.mensaje));
    QCOMPARE(e.modelo().linea(0).tasa, 15.0);
    QVERIFY(m_guion->vacio());
}

void TstClasificacionLinea::fallaDeBaseDejaLaLineaComoEstaba()
{
    prueba::EdicionSinComprobaciones e;
    nueva(e);
    ClasificacionLinea c(e);
    e.modelo().linea(0).tasa = 9.0;
    // Renaming the unit table makes one query of the check fail.
    QVERIFY(m_bd.ejecutarAdministrador(m_bd.baseCatalogos(),
                                       QStringLiteral("RENAME TABLE medida_partida TO medida_partida_x")));
    m_guion->responderBoton(BotonNo);
    const Resultado r = Partida(e, c, 0, QStringLiteral("6109100000"));
    // The name is put back before any assertion, because a failing QVERIFY returns at once and
    // would leave the table renamed for later tests.
    QVERIFY(m_bd.ejecutarAdministrador(m_bd.baseCatalogos(),
                                       QStringLiteral("RENAME TABLE medida_partida_x TO medida_partida")));
    // The "continue?" question was declined, so the result is Fallo: the code is cleared and the
    // rate stays at 9.
    QCOMPARE(r.desenlace, Desenlace::Fallo);
    QVERIFY(m_guion->huboMensaje(
        QStringLiteral("Confirmar"),
        QStringLiteral("No fue posible comprobar la partida arancelaria 6109100000\r\r¿Desea continuar?")));
    QCOMPARE(e.modelo().linea(0).tasa, 9.0);
    QCOMPARE(e.modelo().linea(0).partida, QString());
}

void TstClasificacionLinea::productoPorCodigo_data()
{
    // Choosing a product for code P1 with supplier 1 and importer 1: an exact match wins; a single
    // row from supplier 1 is taken even for another importer; several from supplier 1 with none
    // for importer 1, or none from supplier 1, give no product.
    QTest::addColumn<QString>("productos"); // rows (codigo, id_proveedor, id_importador, identificacion)
    QTest::addColumn<QString>("descripcion");
    QTest::newRow("proveedor e importador")
        << "('P1', 1, 2, 'Del importador 2'), ('P1', 1, 1, 'Del importador 1'), "
           "('P1', 2, 1, 'De otro proveedor')"
        << "Del importador 1";
    QTest::newRow("único del proveedor")
        << "('P1', 1, 2, 'Del importador 2'), ('P1', 2, 1, 'De otro proveedor')"
        << "Del importador 2";
    QTest::newRow("varios del proveedor, ninguno del importador")
        << "('P1', 1, 2, 'Del importador 2'), ('P1', 1, 3, 'Del importador 3')"
        << "";
    QTest::newRow("ninguno") << "('P1', 2, 1, 'De otro proveedor')"
                             << "";
}

void TstClasificacionLinea::productoPorCodigo()
{
    QFETCH(QString, productos);
    QFETCH(QString, descripcion);
    // Each listed product gets quantity 4, unit UNI, brand ACME, origin MX, state N, code
    // 6109100000 and value 100; its minimal description copies identificacion, and it gets two
    // characteristics, 2 "Talla M" and 1 "Color azul".
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QStringLiteral("INSERT INTO productos (codigo, id_proveedor, id_importador, identificacion, "
                       "cantidad, id_medida, marca, origen, estado, partida, valor) SELECT v.*, 4, "
                       "'UNI', 'ACME', 'MX', 'N', '6109100000', 100 FROM (VALUES %1) v;\n"
                       "INSERT INTO productos_descripciones_minimas (codigo, id_proveedor, "
                       "id_importador, texto) SELECT codigo, id_proveedor, id_importador, "
                       "identificacion FROM productos;\n"
                       "INSERT INTO productos_caracteristicas (codigo, id_proveedor, id_importador, "
                       "id_caracteristicas, texto) SELECT codigo, id_proveedor, id_importador, 2, "
                       "'Talla M' FROM productos UNION ALL SELECT codigo, id_proveedor, "
                       "id_importador, 1, 'Color azul' FROM productos")
            .arg(productos)));
    prueba::EdicionSinComprobaciones e;
    nueva(e, QStringLiteral("CN"));
    ClasificacionLinea c(e);
    QVERIFY(Celda(e, 0, ColCodFabrica, QStringLiteral("P1")));
    // The product's MX origin turns the line's country to México, so the check asks about México's
    // rate.
    m_guion->responderBoton(BotonNo); // the agreement rate of México
    QVERIFY(c.codigoFabricaIngresado(0));
    const LineaFactura &l = e.modelo().linea(0);
    const QSqlDatabase db = e.conexion();
    const QString nombre = CitarNombreCalificado(e.tablaItem(QString::fromLatin1(kTablaNombreComercial)));
    const QString caracteristicas =
        CitarNombreCalificado(e.tablaItem(QString::fromLatin1(kTablaCaracteristicas)));
    QCOMPARE(l.descripcion, descripcion);
    // With no product chosen the line keeps no code and nothing is written to the trade-name item
    // table.
    if (descripcion.isEmpty()) {
        QCOMPARE(l.partida, QString());
        QCOMPARE(Valor(db, QStringLiteral("SELECT COUNT(*) FROM ") + nombre), QStringLiteral("0"));
        return;
    }
    QCOMPARE(l.unidades, 4.0);
    QCOMPARE(l.cantidad, 4.0);
    QCOMPARE(l.medida, QStringLiteral("UNIDAD"));
    QCOMPARE(l.marca, QStringLiteral("ACME"));
    QCOMPARE(l.origen, QStringLiteral("México"));
    QCOMPARE(l.estado, QStringLiteral("NUEVO"));
    QCOMPARE(l.partida, QStringLiteral("6109100000"));
    QCOMPARE(l.total, 100.0);
    // The unit price comes from value over quantity: 100 / 4 = 25; in dollars the total stays 100.
    QCOMPARE(l.unitario, 25.0);
    QCOMPARE(l.totalUS, 100.0);
    QCOMPARE(l.tasa, 15.0); // the check ran: México's rate declined
    QVERIFY(m_guion->huboMensaje(QStringLiteral("Confirmar"), QStringLiteral("Tasa TLC: 5")));
    // The item tables hold one trade-name row and two characteristics rows, all at order 1; the
    // characteristics follow id order, giving "Color azul" then "Talla M".
    QCOMPARE(Valor(db, QStringLiteral("SELECT GROUP_CONCAT(CONCAT(orden, ':', texto)) FROM ") + nombre),
             "1:" + descripcion);
    QCOMPARE(Valor(db, QStringLiteral(
                           "SELECT GROUP_CONCAT(CONCAT(orden, ':', id_caracteristicas, ':', texto) ORDER BY "
                           "id_caracteristicas) FROM ") +
                           caracteristicas),
             QStringLiteral("1:1:Color azul,1:2:Talla M"));
    // The count kept for the characteristics table reads 2 at key 1, matching the two rows
    // written.
    QCOMPARE(e.conteos().value(QString::fromLatin1(kTablaCaracteristicas)).value(1), 2);
    // A line with a description is left alone unless the settings file says otherwise.
    QVERIFY(Celda(e, 0, ColDescripcion, QStringLiteral("Propia")));
    QVERIFY(c.codigoFabricaIngresado(0));
    QCOMPARE(e.modelo().linea(0).descripcion, QStringLiteral("Propia"));
}

void TstClasificacionLinea::productoPorModelo()
{
    QVERIFY(prueba::Ejecutar(
        ConexionDocumentos(),
        QStringLiteral("INSERT INTO productos (codigo, id_proveedor, id_importador, identificacion, "
                       "modelo, partida) VALUES ('P9', 1, 1, 'Reloj', 'M-100', '8471300000')")));
    prueba::EdicionSinComprobaciones e;
    nueva(e, QStringLiteral("CN"));
    ClasificacionLinea c(e);
    QVERIFY(Celda(e, 0, ColModelo, QStringLiteral("M-100")));
    // With the model search off, the entry succeeds but fills nothing.
    QVERIFY(c.modeloIngresado(0)); // off by default
    QCOMPARE(e.modelo().linea(0).descripcion, QString());
    c.opciones().buscarPorModelo = true;
    // With it on, M-100 finds P9 and fills the description and the factory code.
    QVERIFY(c.modeloIngresado(0));
    QCOMPARE(e.modelo().linea(0).descripcion, QStringLiteral("Reloj"));
    QCOMPARE(e.modelo().linea(0).codFabrica, QStringLiteral("P9"));
}

void TstClasificacionLinea::sugerenciasConPrefijoEscapado()
{
    ModeloSugerenciasPartida m(ConexionDocumentos());
    // Watches the model's signals and row counts during every search and reports any inconsistency
    // as a QtTest failure.
    QAbstractItemModelTester probador(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto codigos = [&m] {
        QStringList r;
        for (int f = 0; f < m.rowCount(); ++f)
            r.append(m.codigo(f));
        return r;
    };
    // Two characters return no rows, even though several codes start with "61".
    QVERIFY(m.buscar(QStringLiteral("61")));
    QCOMPARE(m.rowCount(), 0);
    // "_", "%" and the backslash each match only the code holding that character, so they are
    // taken literally and not as pattern wildcards.
    QVERIFY(m.buscar(QStringLiteral("61_")));
    QCOMPARE(codigos(), QStringList{QStringLiteral("61_1000000")});
    QVERIFY(m.buscar(QStringLiteral("61%")));
    QCOMPARE(codigos(), QStringList{QStringLiteral("61%1000000")});
    QVERIFY(m.buscar(QStringLiteral("61\\")));
    QCOMPARE(codigos(), QStringList{QStringLiteral("61\\1000000")});
    // A quoted SQL fragment is searched as plain text: no rows, and the search still succeeds.
    QVERIFY(m.buscar(QStringLiteral("' OR 1=1 -- ")));
    QCOMPARE(m.rowCount(), 0);
    QVERIFY(m.buscar(QStringLiteral("610")));
    QCOMPARE(codigos(), (QStringList{QStringLiteral("6109100000"), QStringLiteral("6109909000")}));
    // Column 2 holds the tariff rate text, "15" for 6109100000.
    QCOMPARE(m.data(m.index(0, 2)).toString(), QStringLiteral("15"));
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Partida"));
    // A growing text filters the rows already read.
    QVERIFY(m_bd.ejecutarAdministrador(m_bd.baseCatalogos(),
                                       QStringLiteral("DELETE FROM sac WHERE codigo = '6109909000'")));
    QVERIFY(m.buscar(QStringLiteral("61099")));
    QCOMPARE(codigos(), QStringList{QStringLiteral("6109909000")});
    QCOMPARE(m.filaDe(QStringLiteral("61099")), 0);
}

void TstClasificacionLinea::guardarDosVecesNoDuplica()
{
    // A copy left from before the unique keys cannot be made any more.
    QVERIFY(prueba::Ejecutar(
        ConexionDocumentos(),
        QStringLiteral("INSERT INTO partidas (codigo, descripcion) VALUES ('6109100000', 'Camisas')")));
    QString error;
    QVERIFY(!m_bd.ejecutarAdministrador(
        m_bd.baseDocumentos(),
        QStringLiteral("INSERT INTO partidas (codigo, descripcion) VALUES ('6109100000', "
                       "'camisas')"),
        &error));
    QVERIFY2(error.contains(QStringLiteral("Duplicate")), qPrintable(error));
    prueba::EdicionSinComprobaciones e;
    nueva(e, QStringLiteral("CN"));
    e.datos().idIncoterm = QStringLiteral("FOB");
    ClasificacionLinea c(e);
    // Three lines with the same code: two "Camisas", one "Pantalones".
    for (int f = 0; f < 3; ++f) {
        if (f > 0)
            QVERIFY(e.agregarLinea());
        QVERIFY(
            Celda(e, f, ColDescripcion, f == 2 ? QStringLiteral("Pantalones") : QStringLiteral("Camisas")));
        QVERIFY(Partida(e, c, f, QStringLiteral("6109100000")));
    }
    QVERIFY(e.guardar());
    // The clock moves to a later day so the second save shows that known rows get a new
    // fecha_utilizada instead of a second copy.
    EstablecerReloj([] { return QDateTime(QDate(2024, 7, 1), QTime(9, 0)); });
    QVERIFY(e.guardar());
    const QSqlDatabase db = ConexionDocumentos();
    // "Camisas" stays a single row next to the seeded one, and "Pantalones" is added once.
    QCOMPARE(Valor(db, QStringLiteral(
                           "SELECT GROUP_CONCAT(CONCAT(codigo, ':', descripcion) ORDER BY descripcion) FROM "
                           "partidas")),
             QStringLiteral("6109100000:Camisas,6109100000:Pantalones"));
    QCOMPARE(Valor(db, QStringLiteral(
                           "SELECT GROUP_CONCAT(CONCAT(id_importador, ':', codigo, ':', descripcion, ':', "
                           "fecha_utilizada) ORDER BY descripcion) FROM partida_importador")),
             QStringLiteral("1:6109100000:Camisas:2024-07-01,1:6109100000:Pantalones:2024-07-01"));
}

void TstClasificacionLinea::dosEstacionesAprendenLaMismaPartida()
{
    // A one-line save request for importer 1 that both stations learn from; ids and codes hold one
    // entry each, matching the single line.
    PeticionGuardadoFactura p;
    p.datos.idImportador = 1;
    LineaFactura l;
    l.partida = QStringLiteral("6109100000");
    l.descripcion = QStringLiteral("Camisas");
    p.lineas = {l};
    p.codigos = {CodigosLinea{}};
    p.ids = {1};

    // This station learns inside its open transaction; the other one learns the same line meanwhile
    // and has to wait for it, then finds the row instead of making a second one.
    const QSqlDatabase db = ConexionDocumentos();
    TablasItemFactura tablas(db);
    AprendizajeCatalogos aprendizaje;
    // Each station learns from the line its own save wrote.
    const QString linea =
        QStringLiteral("INSERT INTO facturas_detalle (id_factura, id_linea, linea, partida, "
                       "descripcion) VALUES (?, 1, 1, '6109100000', 'Camisas')");
    // This station's transaction stays open while the other one runs, so the rows learned here are
    // not committed yet.
    std::optional<Transaccion> t;
    t.emplace(db);
    // The detail row for invoice 1 comes first because learning reads the line its own save wrote.
    QVERIFY(prueba::Ejecutar(db, linea, {1}));
    QVERIFY(aprendizaje.aprender(db, p, 1, tablas));
    const QString otra = QStringLiteral("otra_estacion");
    const prueba::BaseDatosPrueba &bd = m_bd;
    std::atomic<bool> esperando = false;
    std::atomic<bool> terminada = false;
    Resultado suya;
    qint64 idOtra = 0;
    // The other station, on its own thread and its own named connection: it records its connection
    // id, opens a transaction, writes its line for invoice 2 and learns, then commits.
    std::thread estacion([&] {
        {
            QString error;
            AbrirConexion(otra, bd.conexion(bd.baseDocumentos()), &error);
            QSqlDatabase o = QSqlDatabase::database(otra);
            QSqlQuery q(o);
            q.exec(QStringLiteral("SELECT CONNECTION_ID()"));
            q.next();
            idOtra = q.value(0).toLongLong();
            // Set once the connection id is known and before the transaction, so the polling below
            // knows which server thread to watch.
            esperando = true;
            Transaccion suyaT(o);
            TablasItemFactura suyas(o);
            AprendizajeCatalogos suyo;
            QSqlQuery detalle(o);
            suya = EjecutarConsulta(detalle, linea, {2})
                       ? suyo.aprender(o, p, 2, suyas)
                       : Resultado::fallo(detalle, QStringLiteral("detalle"));
            // A failed commit also counts as the station's failure, with the commit error as its
            // reason.
            if (suya && !suyaT.commit())
                suya = Resultado::fallo(suyaT.error(), QStringLiteral("COMMIT"));
            terminada = true;
            o.close();
        }
        QSqlDatabase::removeDatabase(otra);
    });
    // Polls every 5 ms until the other thread has its connection id.
    while (!esperando)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Wait until the other station is blocked on this station's row. Another test program's
    // TRUNCATE on the same server can hold it up earlier, before it reaches the row: either way it
    // must not get through while this station's learning is uncommitted.
    bool bloqueada = false;
    // Up to 2000 rounds of 5 ms, about 10 seconds, stopping early once that thread shows "LOCK
    // WAIT" in INNODB_TRX or has finished.
    for (int i = 0; i < 2000 && !bloqueada && !terminada; ++i) {
        bloqueada =
            m_bd.valorAdministrador(m_bd.baseDocumentos(),
                                    QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE "
                                                   "trx_mysql_thread_id = %1 AND trx_state = 'LOCK WAIT'")
                                        .arg(idOtra)) == QLatin1String("1");
        if (!bloqueada)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Read before this station commits: if the other station had already finished, it got through
    // without waiting for the uncommitted row.
    const bool pasoSinEsperar = terminada;
    QVERIFY(t->commit());
    estacion.join();
    QVERIFY(!pasoSinEsperar);
    // Once unblocked, the other station's learning must succeed by finding this station's row.
    QVERIFY2(suya, qPrintable(suya.mensaje));
    // One row each in partidas and partida_importador, though both stations learned the same line.
    QCOMPARE(Valor(db, QStringLiteral("SELECT COUNT(*) FROM partidas")), QStringLiteral("1"));
    QCOMPARE(Valor(db, QStringLiteral("SELECT COUNT(*) FROM partida_importador")), QStringLiteral("1"));
}

void TstClasificacionLinea::productosAprendidosConSusDescripciones()
{
    prueba::EdicionSinComprobaciones e;
    nueva(e, QStringLiteral("CN"));
    e.datos().idIncoterm = QStringLiteral("FOB");
    ClasificacionLinea c(e);
    QVERIFY(Celda(e, 0, ColDescripcion, QStringLiteral("Camisa azul")));
    QVERIFY(Celda(e, 0, ColCodFabrica, QStringLiteral("CAM-1")));
    QVERIFY(Celda(e, 0, ColMarca, QStringLiteral("ACME")));
    QVERIFY(Partida(e, c, 0, QStringLiteral("6109100000")));
    QVERIFY(e.agregarLinea());
    QVERIFY(Celda(e, 1, ColDescripcion, QStringLiteral("Sin código")));
    // A code of one character is not learned as a product, so the product table ends with just
    // CAM-1.
    QVERIFY(Celda(e, 1, ColCodFabrica, QStringLiteral("X"))); // one character: not a product
    const QSqlDatabase db = e.conexion();
    const int id = e.modelo().linea(0).id;
    // Item rows for a not yet saved invoice use id_factura 0 and the line's id as orden; the save
    // is expected to carry them to the product.
    QVERIFY(prueba::Ejecutar(
        db,
        QStringLiteral("INSERT INTO %1 (id_factura, orden, texto) VALUES (0, ?, 'NC')")
            .arg(CitarNombreCalificado(e.tablaItem(QString::fromLatin1(kTablaNombreComercial)))),
        {id}));
    QVERIFY(prueba::Ejecutar(
        db,
        QStringLiteral("INSERT INTO %1 (id_factura, orden, id_caracteristicas, texto) VALUES (0, ?, "
                       "2, 'B'), (0, ?, 1, 'A')")
            .arg(CitarNombreCalificado(e.tablaItem(QString::fromLatin1(kTablaCaracteristicas)))),
        {id, id}));
    QVERIFY(e.guardar());
    // identificacion and descripcion_factura both take the line's description; the unit UNI is the
    // one the code's check put on the line.
    QCOMPARE(
        Valor(db, QStringLiteral("SELECT CONCAT_WS('|', codigo, id_proveedor, id_importador, identificacion, "
                                 "descripcion_factura, marca, partida, id_medida) FROM productos")),
        QStringLiteral("CAM-1|1|1|Camisa azul|Camisa azul|ACME|6109100000|UNI"));
    QCOMPARE(
        Valor(db, QStringLiteral("SELECT texto FROM productos_descripciones_minimas WHERE codigo = 'CAM-1'")),
        QStringLiteral("NC"));
    // Characteristics are ordered by id, so id 1 "A" comes before id 2 "B".
    QCOMPARE(
        Valor(db,
              QStringLiteral(
                  "SELECT GROUP_CONCAT(texto ORDER BY id_caracteristicas) FROM productos_caracteristicas")),
        QStringLiteral("A,B"));
    // Saved again with another description: the product follows, its rows stay one set.
    QVERIFY(Celda(e, 0, ColDescripcion, QStringLiteral("Camisa celeste")));
    // The second save updates the one product to the new description, and its two characteristics
    // are not written a second time.
    QVERIFY(e.guardar());
    QCOMPARE(Valor(db, QStringLiteral("SELECT CONCAT_WS('|', COUNT(*), MAX(identificacion)) FROM productos")),
             QStringLiteral("1|Camisa celeste"));
    QCOMPARE(Valor(db, QStringLiteral("SELECT COUNT(*) FROM productos_caracteristicas")),
             QStringLiteral("2"));
}

QTEST_MAIN(TstClasificacionLinea)
#include "tst_clasificacion_linea.moc"
