/*
 * Checks how the load filter proposes and restores its date range, reduces stored ids to integers,
 * and how TfrmFiltrodeCarga fills itself from the ini file and the databases and writes the choice
 * back. Every test starts from an emptied test database, an ini file deleted and reloaded through
 * Ini(), and a clock pinned to kAhora, so "today" is 2024-05-17 throughout. The pure functions
 * take now as an argument. The dialog tests seed rows and "dua" keys, call Preparar and drive the
 * widgets, then check Sistema() and the ini file as read back from disk.
 */
#include "app/archivo_configuracion.h"
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/filtro_carga.h"
#include "lists/ui/frm_filtro_carga.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace nbx;

namespace {
// Fixed moment the test clock returns; every expected date below is counted from it.
const QDateTime kAhora(QDate(2024, 5, 17), QTime(15, 30));
}

class TstFiltroCarga : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void inicioPropuesto_data();
    void inicioPropuesto();
    void fechasDeLaConfiguracion_data();
    void fechasDeLaConfiguracion();
    void idsComoEnteros_data();
    void idsComoEnteros();

    void dialogoPreparaYGuarda();
    void soloFechasConservaElImportador();

private:
    // Prepared once in initTestCase and emptied before each test by init.
    prueba::BaseDatosPrueba m_bd;
};

void TstFiltroCarga::initTestCase()
{
    QString error;
    // If preparation fails the error text is printed, and a failing initTestCase skips every test
    // function of the run.
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstFiltroCarga::init()
{
    m_bd.limpiar();
    // Deleting the file and then reloading leaves Ini() without keys written by the previous test.
    QFile::remove(Sistema().ArchivoIni);
    Ini().cargar();
    // From here on, code that asks the clock gets 2024-05-17 15:30.
    EstablecerReloj([] { return kAhora; });
}

void TstFiltroCarga::cleanupTestCase()
{
    // An empty function is installed so the fixed clock does not outlive this test case.
    EstablecerReloj({});
}

void TstFiltroCarga::inicioPropuesto_data()
{
    QTest::addColumn<QDateTime>("desde");
    QTest::addColumn<QDateTime>("propuesto");
    // Twelve weeks back from kAhora is 2024-02-23 15:30, the proposal for any start judged too
    // old.
    const QDateTime doceSemanas = kAhora.addDays(-84);
    // Five months back is 2023-12-17, old enough to be replaced.
    QTest::newRow("cinco meses") << kAhora.addMonths(-5) << doceSemanas;
    // Exactly three months back is kept as it is.
    QTest::newRow("tres meses") << kAhora.addMonths(-3) << kAhora.addMonths(-3);
    // 122 days are 4.008 months of 30.4375 days; 121 are 3.975, truncated to 3.
    QTest::newRow("122 dias") << kAhora.addDays(-122) << doceSemanas;
    QTest::newRow("121 dias") << kAhora.addDays(-121) << kAhora.addDays(-121);
    // A start equal to now is kept.
    QTest::newRow("hoy") << kAhora << kAhora;
}

void TstFiltroCarga::inicioPropuesto()
{
    QFETCH(QDateTime, desde);
    QFETCH(QDateTime, propuesto);
    // Now is passed explicitly, so this check does not depend on the installed clock.
    QCOMPARE(InicioPropuesto(desde, kAhora), propuesto);
}

void TstFiltroCarga::fechasDeLaConfiguracion_data()
{
    // Saved dates in filtroFec1 and filtroFec2 win. Otherwise the code in filtro picks how far
    // back from today the range starts: 1 is one month, 2 three months, 3 six months and 4 one
    // year, while 5 keeps the previous start passed to LeerFiltroCarga. The end is today whenever
    // filtroFec2 is empty or unreadable.
    QTest::addColumn<QString>("fec1");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("fec2");
    QTest::addColumn<QDate>("desde");
    QTest::addColumn<QDate>("hasta");
    // Same date the test passes as the previous start, so the code 5 row can recognise it.
    const QDate anterior(2020, 7, 7);
    QTest::newRow("fechas guardadas") << "2024-01-02"
                                      << ""
                                      << "2024-02-03" << QDate(2024, 1, 2) << QDate(2024, 2, 3);
    QTest::newRow("sin fechas") << ""
                                << ""
                                << "" << kAhora.date() << kAhora.date();
    QTest::newRow("un mes") << ""
                            << "1"
                            << "" << QDate(2024, 4, 17) << kAhora.date();
    QTest::newRow("tres meses") << ""
                                << "2"
                                << "" << QDate(2024, 2, 17) << kAhora.date();
    QTest::newRow("seis meses") << ""
                                << "3"
                                << "" << QDate(2023, 11, 17) << kAhora.date();
    QTest::newRow("un año") << ""
                            << "4"
                            << "" << QDate(2023, 5, 17) << kAhora.date();
    QTest::newRow("codigo 5 deja la anterior") << ""
                                               << "5"
                                               << "" << anterior << kAhora.date();
    // Month 13 does not parse, so the start falls back to code 1 (2024-04-17), and the unreadable
    // "ayer" leaves the end at today.
    QTest::newRow("fecha basura usa filtro") << "2024-13-45"
                                             << "1"
                                             << "ayer" << QDate(2024, 4, 17) << kAhora.date();
    // Text that is not a date is ignored like an invalid one; only code 2 matters, giving
    // 2024-02-17.
    QTest::newRow("texto basura usa filtro") << "'; DROP TABLE bl; --"
                                             << "2"
                                             << "" << QDate(2024, 2, 17) << kAhora.date();
    // A non-numeric code selects no range, so both ends are today.
    QTest::newRow("filtro basura es hoy") << ""
                                          << "x"
                                          << "" << kAhora.date() << kAhora.date();
}

void TstFiltroCarga::fechasDeLaConfiguracion()
{
    QFETCH(QString, fec1);
    QFETCH(QString, filtro);
    QFETCH(QString, fec2);
    QFETCH(QDate, desde);
    QFETCH(QDate, hasta);
    // A separate file in the database folder keeps these keys out of the session's Ini().
    ArchivoConfiguracion ini(m_bd.carpeta() + QStringLiteral("/fechas.INI"));
    ini.escribir(QStringLiteral("dua"), QStringLiteral("filtroFec1"), fec1);
    ini.escribir(QStringLiteral("dua"), QStringLiteral("filtro"), filtro);
    ini.escribir(QStringLiteral("dua"), QStringLiteral("filtroFec2"), fec2);
    const ValoresFiltroCarga v = LeerFiltroCarga(ini, kAhora, QDateTime(QDate(2020, 7, 7), QTime(0, 0)));
    // Only the dates are compared, so the time part of the result is not pinned here.
    QCOMPARE(v.desde.date(), desde);
    QCOMPARE(v.hasta.date(), hasta);
}

void TstFiltroCarga::idsComoEnteros_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("id");
    // Surrounding blanks are trimmed; any text that is not a plain integer, including empty text,
    // yields an empty id.
    QTest::newRow("numero") << "42"
                            << "42";
    QTest::newRow("blancos") << " 7 "
                             << "7";
    QTest::newRow("vacio") << ""
                           << "";
    QTest::newRow("sql") << "1 OR 1=1"
                         << "";
    QTest::newRow("texto") << "abc"
                           << "";
}

void TstFiltroCarga::idsComoEnteros()
{
    QFETCH(QString, texto);
    QFETCH(QString, id);
    QCOMPARE(IdDeConfiguracion(texto), id);
}

void TstFiltroCarga::dialogoPreparaYGuarda()
{
    QSqlQuery q(m_bd.documentos());
    // Importer 3 is inactive and must not appear; Zeta is inserted before Alfa, so the list order
    // proves sorting by name.
    QVERIFY(q.exec(
        QStringLiteral("INSERT INTO importadores (id_importador, nombre, activo) VALUES (1, 'Zeta', 1), "
                       "(2, 'Alfa', 1), (3, 'Inactivo', 0)")));
    QVERIFY(q.exec(
        QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre, activo) VALUES (5, 'Prov', 1)")));
    QSqlQuery c(m_bd.catalogos());
    QVERIFY(c.exec(
        QStringLiteral("INSERT INTO regimenes (id_regimen, descripcion) VALUES ('4000', 'Definitiva'), "
                       "('1000', 'Exportacion')")));
    QVERIFY(c.exec(QStringLiteral("INSERT INTO aduanas (id_aduana, descripcion) VALUES ('22', 'Central')")));
    // A start five months back makes Preparar propose twelve weeks instead, 2024-02-23.
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroFec1"),
                   kAhora.addMonths(-5).date().toString(Qt::ISODate));
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroImpoDEC"), QStringLiteral("2"));
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroADUREG"), QStringLiteral("4000"));
    // A provider value that is not an integer is dropped, as the checks on the provider combo and
    // its saved key confirm.
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroProvDEC"), QStringLiteral("5 OR 1=1"));

    TfrmFiltrodeCarga d;
    d.Preparar(false);
    QCOMPARE(d.windowTitle(), QStringLiteral("Filtros de Carga"));
    QCOMPARE(d.dtFechaInicio()->date(), kAhora.date().addDays(-84));
    QCOMPARE(d.dtFechaFin()->date(), kAhora.date());
    // Active importers by name after the empty entry; the stored one chosen, shown by name.
    QCOMPARE(d.cmbImportador()->count(), 3);
    QCOMPARE(d.cmbImportador()->itemText(1), QStringLiteral("Alfa"));
    QCOMPARE(d.cmbImportador()->currentText(), QStringLiteral("Alfa"));
    // CodigoElegido returns the id stored with the item, not its visible text.
    QCOMPARE(TfrmFiltrodeCarga::CodigoElegido(d.cmbImportador()), QStringLiteral("2"));
    QCOMPARE(d.cmbRegimen()->currentText(), QStringLiteral("4000")); // the regime shows its code
    QCOMPARE(d.cmbProveedor()->currentIndex(), 0);
    QVERIFY(Sistema().FiltroProveedor.isEmpty());

    // The user's edits: a new start, the only seeded customs office (22) and a declaration text.
    d.dtFechaInicio()->setDate(QDate(2024, 4, 1));
    d.cmbAduana()->setCurrentIndex(1);
    d.txtdeclaracion()->setText(QStringLiteral("DEC-1"));
    d.BotonAceptar()->click();
    QVERIFY(d.Aceptado());
    // The chosen start is stored at midnight.
    QCOMPARE(Sistema().FechaDesde, QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    QCOMPARE(Sistema().FechaHasta.date(), kAhora.date());
    QCOMPARE(Sistema().FiltroAduana, QStringLiteral("22"));
    QCOMPARE(Sistema().FiltroImportador, QStringLiteral("2"));
    // A fresh reader on the file proves that accepting wrote the values to disk, with dates as ISO
    // text and the declaration under filtroADUPRE.
    ArchivoConfiguracion leido(Sistema().ArchivoIni);
    QCOMPARE(leido.leer(QStringLiteral("dua"), QStringLiteral("filtroFec1")), QStringLiteral("2024-04-01"));
    QCOMPARE(leido.leer(QStringLiteral("dua"), QStringLiteral("filtroFec2")), QStringLiteral("2024-05-17"));
    QCOMPARE(leido.leer(QStringLiteral("dua"), QStringLiteral("filtroADUDEC")), QStringLiteral("22"));
    QCOMPARE(leido.leer(QStringLiteral("dua"), QStringLiteral("filtroADUREG")), QStringLiteral("4000"));
    // The dropped provider value is saved back as empty.
    QCOMPARE(leido.leer(QStringLiteral("dua"), QStringLiteral("filtroProvDEC")), QString());
    QCOMPARE(leido.leer(QStringLiteral("dua"), QStringLiteral("filtroADUPRE")), QStringLiteral("DEC-1"));
}

void TstFiltroCarga::soloFechasConservaElImportador()
{
    QSqlQuery q(m_bd.documentos());
    QVERIFY(q.exec(QStringLiteral("INSERT INTO importadores (id_importador, nombre) VALUES (9, 'Nueve')")));
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroImpoDEC"), QStringLiteral("9"));
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroFec1"), QStringLiteral("2024-03-01"));
    TfrmFiltrodeCarga d;
    // Passing true limits the dialog to the date panel; isVisibleTo checks visibility relative to
    // the dialog without showing it.
    d.Preparar(true);
    QVERIFY(d.PanelFechas()->isVisibleTo(&d));
    QVERIFY(!d.cmbImportador()->isVisibleTo(&d));
    QVERIFY(!d.txtdeclaracion()->isVisibleTo(&d));
    QCOMPARE(d.dtFechaInicio()->date(), QDate(2024, 3, 1));
    d.BotonAceptar()->click();
    // Accepting a dates-only dialog keeps the importer read from the ini instead of clearing it.
    QCOMPARE(Sistema().FiltroImportador, QStringLiteral("9"));
    QVERIFY(d.Aceptado());

    // A second, fresh dialog checks that cancelling reports not accepted.
    TfrmFiltrodeCarga cancelado;
    cancelado.Preparar(true);
    cancelado.BotonCancelar()->click();
    QVERIFY(!cancelado.Aceptado());
}

QTEST_MAIN(TstFiltroCarga)
#include "tst_filtro_carga.moc"
