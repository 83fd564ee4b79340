/*
 * Checks how an extra amount is spread over invoice lines. CalcularProrrateo is tested alone
 * through data rows, and the Tfrmpanelpro window is tested over a work table in the documents
 * database. Window tests build their table with crearTabla, which records the name in m_tabla so
 * cleanup can drop it, and they read results back by link through columna. When the window is
 * opened through AbrirVentanaItem it runs modally, so the checks are queued with alAbrir before
 * the call and run inside the dialog's own event loop. falloAlTrasladarNoEscribeNada instead calls
 * the window's slots directly without showing it.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/ui/ventanas_item.h"
#include "items/prorrateo_otros.h"
#include "items/ui/comandos_items.h"
#include "items/ui/frm_panelpro.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace nbx;

// Spreading other expenses over the lines of an invoice: the arithmetic with its remainder rule,
// and the window over the work table that the invoice editor prepares.
class TstProrrateoOtros : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void calculo_data();
    void calculo();
    void calculoRechazado();
    void ventanaTrasladaLoMostrado();
    void falloAlTrasladarNoEscribeNada();

private:
    void crearTabla(const QString &nombre, bool temporal);
    void alAbrir(std::function<void(Tfrmpanelpro *)> accion);
    QList<double> columna(const QString &columna);

    prueba::BaseDatosPrueba m_bd;
    prueba::PromptsGuion m_guion;
    QString m_tabla;
};

void TstProrrateoOtros::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    RegistrarComandosItems();
}

// Each test starts from a cleared database and an empty prompt script, so messages checked with
// huboMensaje or ultimo come only from that test.
void TstProrrateoOtros::init()
{
    m_bd.limpiar();
    m_guion.limpiar();
}

// The DROP goes through the documents connection because a temporary table exists only in the
// session that created it. borrarTabla then removes a real table made for the trigger test.
// Clearing m_tabla keeps a later test that makes no table from dropping this one again.
void TstProrrateoOtros::cleanup()
{
    if (!m_tabla.isEmpty())
        Ejecutar(m_bd.documentos(), QStringLiteral("DROP TABLE IF EXISTS ") + CitarNombreCalificado(m_tabla),
                 {}, false);
    if (!m_tabla.isEmpty())
        m_bd.borrarTabla(m_tabla);
    m_tabla.clear();
}

void TstProrrateoOtros::crearTabla(const QString &nombre, bool temporal)
{
    // Set before anything is created, so cleanup still drops the table if a check below fails.
    m_tabla = m_bd.baseTemporal() + u'.' + nombre;
    const QString columnas =
        QStringLiteral(" (link INT NOT NULL PRIMARY KEY, descripcion VARCHAR(200) NOT NULL DEFAULT '', "
                       "partida VARCHAR(25) NOT NULL DEFAULT '', cantidad DOUBLE NOT NULL DEFAULT 0, "
                       "unitario DOUBLE NOT NULL DEFAULT 0, total DOUBLE NOT NULL DEFAULT 0, "
                       "unitariovalor DOUBLE NOT NULL DEFAULT 0, totalvalor DOUBLE NOT NULL DEFAULT 0)");
    QSqlQuery q(m_bd.documentos());
    // The trigger test needs a real table because a trigger cannot be attached to a temporary
    // table.
    if (temporal) {
        QVERIFY(
            q.exec(QStringLiteral("CREATE TEMPORARY TABLE ") + CitarNombreCalificado(m_tabla) + columnas));
    } else {
        // A real table (for a trigger) is the administrator's to make.
        QString error;
        QVERIFY2(m_bd.crearTablaPrograma(m_tabla, columnas, &error), qPrintable(error));
    }
    // Three lines whose totals add up to 300, the base the window tests pass in. They are inserted
    // out of link order, and link 3 has quantity 0 to show a unit value being kept.
    QVERIFY2(q.exec(QStringLiteral("INSERT INTO ") + CitarNombreCalificado(m_tabla) +
                    QStringLiteral(" (link, descripcion, partida, cantidad, unitario, total) VALUES "
                                   "(2, 'B', '8471', 4, 25, 100), (1, 'A', '8471', 10, 10, 100), "
                                   "(3, 'C', '8471', 0, 50, 100)")),
             qPrintable(TextoError(q)));
}

void TstProrrateoOtros::alAbrir(std::function<void(Tfrmpanelpro *)> accion)
{
    // A zero-delay single shot fires on the next pass of an event loop, which is the modal
    // dialog's own loop once the caller blocks in it. If the active modal widget is not a
    // Tfrmpanelpro the action never runs, and the caller detects that through its own flag.
    QTimer::singleShot(0, this, [accion] {
        if (auto *d = qobject_cast<Tfrmpanelpro *>(QApplication::activeModalWidget()))
            accion(d);
    });
}

QList<double> TstProrrateoOtros::columna(const QString &columna)
{
    QList<double> r;
    QSqlQuery q(m_bd.documentos());
    // Ordered by link, so expected lists read in link order 1, 2, 3 whatever the insert order. A
    // failed query yields an empty list.
    q.exec(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ") + CitarNombreCalificado(m_tabla) +
           QStringLiteral(" ORDER BY link"));
    while (q.next())
        r << q.value(0).toDouble();
    return r;
}

void TstProrrateoOtros::calculo_data()
{
    QTest::addColumn<QList<double>>("totales");
    QTest::addColumn<QList<double>>("cantidades");
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("valor");
    QTest::addColumn<bool>("sumar");
    QTest::addColumn<QList<double>>("partes");
    QTest::addColumn<QList<double>>("nuevos");
    QTest::addColumn<QList<double>>("unitarios");

    // Each share is total / base × amount rounded to cents, and the last line takes what is left.
    // 100/300 × 100 = 33.333 gives 33.33 twice, and the third gets 100 − 66.66 = 33.34. Unit
    // values are new total / quantity, e.g. 133.33 / 3 = 44.4433333.
    QTest::newRow("100 over three equal lines")
        << QList<double>{100, 100, 100} << QList<double>{3, 3, 3} << 300.0 << 100.0 << true
        << QList<double>{33.33, 33.33, 33.34} << QList<double>{133.33, 133.33, 133.34}
        << QList<double>{44.4433333, 44.4433333, 44.4466667};
    // Subtracting gives 100 − 33.33 = 66.67, and with quantity 1 each unit value equals its new
    // total.
    QTest::newRow("subtracted") << QList<double>{100, 100, 100} << QList<double>{1, 1, 1} << 300.0 << 100.0
                                << false << QList<double>{33.33, 33.33, 33.34}
                                << QList<double>{66.67, 66.67, 66.66} << QList<double>{66.67, 66.67, 66.66};
    // Shares are 50/200 × 20 = 5 and 150/200 × 20 = 15. The quantity-0 line keeps the 7.5 that
    // calculo sets on every line, and the other gets 165 / 2 = 82.5.
    QTest::newRow("quantity 0 keeps the unit value")
        << QList<double>{50, 150} << QList<double>{0, 2} << 200.0 << 20.0 << true << QList<double>{5, 15}
        << QList<double>{55, 165} << QList<double>{7.5, 82.5};
    // Lines that do not add up to the base: the last line takes the difference, so the new
    // totals still make base + amount (the header's new value).
    QTest::newRow("lines short of the base")
        << QList<double>{100, 100} << QList<double>{1, 1} << 210.0 << 21.0 << true << QList<double>{10, 11}
        << QList<double>{110, 121} << QList<double>{110, 121};
}

void TstProrrateoOtros::calculo()
{
    QFETCH(QList<double>, totales);
    QFETCH(QList<double>, cantidades);
    QFETCH(double, base);
    QFETCH(double, valor);
    QFETCH(bool, sumar);
    QFETCH(QList<double>, partes);
    QFETCH(QList<double>, nuevos);
    QFETCH(QList<double>, unitarios);
    QList<LineaProrrateo> lineas;
    for (qsizetype i = 0; i < totales.size(); ++i) {
        LineaProrrateo l;
        l.link = int(i + 1);
        l.total = totales.at(i);
        l.cantidad = cantidades.at(i);
        // The same unit value on every line, so any line with quantity 0 must come back with 7.5.
        l.unitario = 7.5;
        lineas << l;
    }
    QVERIFY(CalcularProrrateo(lineas, base, valor, sumar ? ModoProrrateo::Sumar : ModoProrrateo::Restar));
    double suma = 0;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        QCOMPARE(lineas.at(i).prorrateado, partes.at(i));
        QCOMPARE(lineas.at(i).nuevoTotal, nuevos.at(i));
        QCOMPARE(lineas.at(i).nuevoUnitario, unitarios.at(i));
        suma += lineas.at(i).nuevoTotal;
    }
    // Exactly, to the cent: no rounding drift left in the sum.
    QCOMPARE(QString::number(suma, 'f', 10), QString::number(base + (sumar ? valor : -valor), 'f', 10));
}

// A base of 0 cannot be divided over. The call must refuse with a message and leave nuevoTotal at
// its zero start. An empty list is refused too, even with a valid base.
void TstProrrateoOtros::calculoRechazado()
{
    QList<LineaProrrateo> lineas{LineaProrrateo{1, {}, {}, 1, 10, 10}};
    Resultado r = CalcularProrrateo(lineas, 0.0, 10, ModoProrrateo::Sumar);
    QCOMPARE(r.desenlace, Desenlace::Rechazo);
    QVERIFY(!r.mensaje.isEmpty());
    QCOMPARE(lineas.first().nuevoTotal, 0.0);
    lineas.clear();
    QCOMPARE(CalcularProrrateo(lineas, 100, 10, ModoProrrateo::Sumar).desenlace, Desenlace::Rechazo);
}

void TstProrrateoOtros::ventanaTrasladaLoMostrado()
{
    crearTabla(QStringLiteral("pro_ventana"), true);
    bool visto = false;
    alAbrir([&visto](Tfrmpanelpro *v) {
        visto = true;
        QAbstractItemModelTester tester(&v->Prorrateo().modelo(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(v->findChild<QLabel *>("Base")->text(), QStringLiteral("300.00"));
        QVERIFY(v->findChild<QRadioButton *>("Sumar")->text().endsWith(QStringLiteral("CIF")));
        auto *trasladar = v->findChild<QPushButton *>("BotonTrasladar");
        QVERIFY(!trasladar->isEnabled());
        // Trasladar stays disabled until a calculation has run. After it, 100 over three totals of
        // 100 gives the third row the remainder, 133.34.
        QTest::keyClicks(v->findChild<QLineEdit *>("ValorProrratear"), QStringLiteral("100"));
        v->findChild<QPushButton *>("BotonCalcular")->click();
        QVERIFY(trasladar->isEnabled());
        QCOMPARE(v->Prorrateo().modelo().index(2, ModeloProrrateo::ColNuevoTotal).data().toString(),
                 QStringLiteral("133.34"));
        // Another amount typed after the calculation: what is shown is stale until recalculated.
        QTest::keyClicks(v->findChild<QLineEdit *>("ValorProrratear"), QStringLiteral("0"));
        // The field now reads 1000, and that change alone disables Trasladar.
        QVERIFY(!trasladar->isEnabled());
        v->findChild<QLineEdit *>("ValorProrratear")->setText(QStringLiteral("100"));
        v->findChild<QPushButton *>("BotonCalcular")->click();
        // Trasladar writes the shown values and closes the dialog accepted, which is what makes r
        // hold true below.
        trasladar->click();
    });
    ContextoItem c;
    c.db = m_bd.documentos();
    c.tabla = m_tabla;
    c.extra.insert(QLatin1String(extra_item::Base), 300.0);
    c.extra.insert(QLatin1String(extra_item::TipoBase), 1);
    // Blocks until the dialog closes, so the checks queued by alAbrir run during this call and set
    // visto before it returns.
    const std::optional<bool> r = AbrirVentanaItem(QLatin1String(ventana_item::ProrrateoOtros), c);
    QVERIFY(visto);
    QVERIFY(r && *r);
    // Unit values are new total / quantity by link: 133.33 / 10 = 13.333 and 133.33 / 4 = 33.3325.
    QCOMPARE(columna(QStringLiteral("totalvalor")), (QList<double>{133.33, 133.33, 133.34}));
    // Line 3 has no quantity: it keeps its unit value.
    QCOMPARE(columna(QStringLiteral("unitariovalor")), (QList<double>{13.333, 33.3325, 50}));
}

void TstProrrateoOtros::falloAlTrasladarNoEscribeNada()
{
    crearTabla(QStringLiteral("pro_fallo"), false);
    QString error;
    // The trigger lets links 1 and 2 update and fails only on link 3. totalvalor staying all zero
    // afterwards shows the transfer writes every line or none.
    QVERIFY2(m_bd.ejecutarAdministrador(
                 m_bd.baseTemporal(),
                 QStringLiteral("CREATE TRIGGER ") + m_bd.baseTemporal() +
                     QStringLiteral(".tr_pro_fallo BEFORE UPDATE ON ") + CitarNombreCalificado(m_tabla) +
                     QStringLiteral(" FOR EACH ROW BEGIN IF NEW.link = 3 THEN SIGNAL SQLSTATE '45000' SET "
                                    "MESSAGE_TEXT = 'sin espacio'; END IF; END"),
                 &error),
             qPrintable(error));
    Tfrmpanelpro v(m_bd.documentos(), m_tabla, 300, 0);
    QVERIFY(v.Iniciar());
    v.findChild<QLineEdit *>("ValorProrratear")->setText(QStringLiteral("30"));
    // Each line of total 100 gets 30 × 100/300 = 10, so the first row shows 110.00.
    v.BotonCalcularClick();
    v.BotonTrasladarClick();
    QCOMPARE(v.result(), int(QDialog::Rejected));
    QVERIFY(m_guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("sin espacio")));
    QCOMPARE(columna(QStringLiteral("totalvalor")), (QList<double>{0, 0, 0}));
    // What was calculated is still there to try again.
    QCOMPARE(v.Prorrateo().modelo().index(0, ModeloProrrateo::ColNuevoTotal).data().toString(),
             QStringLiteral("110.00"));

    // Base 0: refused with a message, nothing calculated.
    Tfrmpanelpro cero(m_bd.documentos(), m_tabla, 0, 0);
    QVERIFY(cero.Iniciar());
    // Iniciar still succeeds with base 0. Only the calculation refuses, with a warning icon, and
    // Trasladar stays off.
    cero.BotonCalcularClick();
    QVERIFY(!cero.findChild<QPushButton *>("BotonTrasladar")->isEnabled());
    QCOMPARE(m_guion.ultimo().icono, Icono::Aviso);
}

QTEST_MAIN(TstProrrateoOtros)
#include "tst_prorrateo_otros.moc"
