// The program's database account holds exactly the rights an installation gives it
// (sql/cuentas/programa.sql), and under them the program loads a list and stops it, saves a
// shipping document and prorates other expenses in its work table; what it may not do (change
// tables, databases or accounts, read other databases) the server refuses.
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/cargador_listado.h"
#include "invoices/modelo_factura.h"
#include "invoices/prorrateo_otros_gastos.h"
#include "shipping/almacen_documentos.h"
#include "shipping/datos_embarque.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

using namespace nbx;

class TstPermisosPrograma : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void derechosExactos();
    void loQueLaCuentaNoPuede_data();
    void loQueLaCuentaNoPuede();
    void cargaDeListadoDetenida();
    void guardadoDeDocumentoDeEmbarque();
    void tablaDeOtrosGastos();

private:
    QString valor(const QString &sql) const;

    prueba::BaseDatosPrueba m_bd;
};

void TstPermisosPrograma::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstPermisosPrograma::init()
{
    m_bd.limpiar();
}

// Returns the first column of the first row, or a "<fallo: …>" text with the error when the query
// fails or returns no row. That text never equals an expected value, so the QCOMPARE output shows
// the failure.
QString TstPermisosPrograma::valor(const QString &sql) const
{
    QSqlQuery q(m_bd.documentos());
    return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<fallo: %1>").arg(TextoError(q));
}

void TstPermisosPrograma::derechosExactos()
{
    // The test's account name carries single quotes that CURRENT_USER() does not return, so they
    // are stripped before comparing.
    QCOMPARE(valor(QStringLiteral("SELECT CURRENT_USER()")), m_bd.cuentaPrograma().remove(u'\''));
    QSqlQuery q(m_bd.documentos());
    QVERIFY2(q.exec(QStringLiteral("SHOW GRANTS")), qPrintable(TextoError(q)));
    QStringList derechos;
    // The IDENTIFIED BY tail is cut off, so the account's password never takes part in the
    // comparison.
    while (q.next())
        derechos.append(
            q.value(0).toString().remove(QRegularExpression(QStringLiteral(" IDENTIFIED BY .*$"))));
    // Both lists are sorted, so the comparison ignores the order the server lists the grants in.
    derechos.sort();
    // SHOW GRANTS quotes the account with backticks, so the single quotes are swapped to match.
    const QString quien = m_bd.cuentaPrograma().replace(u'\'', u'`');
    // Exactly four grants are expected. A further right, such as CREATE on the documents database,
    // makes the lists differ.
    QStringList esperados{
        QStringLiteral("GRANT USAGE ON *.* TO %1").arg(quien),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`.* TO %2")
            .arg(m_bd.baseDocumentos(), quien),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`.* TO %2")
            .arg(m_bd.baseCatalogos(), quien),
        QStringLiteral("GRANT CREATE TEMPORARY TABLES ON `%1`.* TO %2").arg(m_bd.baseTemporal(), quien),
    };
    esperados.sort();
    QCOMPARE(derechos, esperados);
}

void TstPermisosPrograma::loQueLaCuentaNoPuede_data()
{
    // @d, @c and @t stand for the documents, catalogs and work database names and are replaced in
    // the test. For example "CREATE DATABASE `@d_otra`" asks for a new database named after the
    // documents one. The @x in two rows matches none of the three and stays a user variable.
    QTest::addColumn<QString>("sentencia");
    QTest::newRow("borrar la base") << "DROP DATABASE `@d`";
    QTest::newRow("borrar la base de trabajo") << "DROP DATABASE `@t`";
    QTest::newRow("crear una base") << "CREATE DATABASE `@d_otra`";
    QTest::newRow("crear una tabla") << "CREATE TABLE `@d`.x (id INT PRIMARY KEY)";
    QTest::newRow("tabla permanente de trabajo") << "CREATE TABLE `@t`.x (id INT PRIMARY KEY)";
    QTest::newRow("cambiar una tabla") << "ALTER TABLE `@d`.bl ADD COLUMN x INT";
    QTest::newRow("borrar una tabla") << "DROP TABLE `@c`.paises";
    QTest::newRow("vaciar una tabla") << "TRUNCATE TABLE `@d`.bl";
    QTest::newRow("disparador") << "CREATE TRIGGER `@d`.x BEFORE INSERT ON `@d`.bl FOR EACH ROW SET @x = 1";
    QTest::newRow("cuentas del servidor") << "SELECT COUNT(*) FROM mysql.user";
    QTest::newRow("otra base") << "SELECT COUNT(*) FROM nbx_tmpl_documentos.bl";
    QTest::newRow("crear una cuenta") << "CREATE USER 'intruso'@'%' IDENTIFIED BY 'x'";
    QTest::newRow("dar derechos") << "GRANT SELECT ON `@d`.* TO CURRENT_USER()";
    QTest::newRow("leer archivos del servidor") << "SELECT LOAD_FILE('/etc/passwd') IS NOT NULL INTO @x";
}

void TstPermisosPrograma::loQueLaCuentaNoPuede()
{
    QFETCH(QString, sentencia);
    sentencia.replace(QLatin1String("@d"), m_bd.baseDocumentos())
        .replace(QLatin1String("@c"), m_bd.baseCatalogos())
        .replace(QLatin1String("@t"), m_bd.baseTemporal());
    QSqlQuery q(m_bd.documentos());
    const bool hecha = q.exec(sentencia);
    // Reading a file is not refused. It succeeds with @x set to 0, because NULL IS NOT NULL is
    // false.
    if (sentencia.startsWith(QLatin1String("SELECT LOAD_FILE"))) {
        // Without the FILE right the server answers NULL.
        QVERIFY(hecha);
        // @x is a session variable, so it is read through the same m_bd.documentos() connection
        // the statement ran on.
        QCOMPARE(valor(QStringLiteral("SELECT @x")), QStringLiteral("0"));
        return;
    }
    // Every other row must be refused by the server, and the statement is shown if it is not.
    QVERIFY2(!hecha, qPrintable(sentencia));
    // With the binary log on (a replicating server, a cluster node) a trigger is refused for the
    // missing SUPER right before the TRIGGER right is looked at.
    const QString error = TextoError(q);
    QVERIFY2(error.contains(QLatin1String("denied"), Qt::CaseInsensitive) ||
                 error.contains(QLatin1String("SUPER privilege"), Qt::CaseInsensitive),
             qPrintable(error));
}

// A stop ends the statement on the server (KILL QUERY of the account's own connection), and the
// reading connection serves the next load.
void TstPermisosPrograma::cargaDeListadoDetenida()
{
    // The sequence has 5,000,000 rows, so the load cannot end before the stop. With batches of 200
    // rows, the fifth batch brings the count to 1000 and calls detener().
    CargadorListado cargador(m_bd.documentos());
    cargador.establecerLote(200);
    qint64 filas = 0;
    const auto r = cargador.cargar(QStringLiteral("SELECT seq, REPEAT('x', 30) FROM seq_1_to_5000000"), {},
                                   {}, [&](QList<FilaListado> &lote) {
                                       filas += lote.size();
                                       if (filas >= 1000)
                                           cargador.detener();
                                   });
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.detenido);
    // At least the 1000 rows counted in the callback arrived, and fewer than all of them.
    QVERIFY(r.filas >= 1000 && r.filas < 5000000);
    QList<QStringList> leidas;
    // The same loader and connection run a second load after the stop. limpiar() left bl empty, so
    // it must return one row with "0".
    const auto s =
        cargador.cargar(QStringLiteral("SELECT COUNT(*) FROM bl"), {}, {}, [&](QList<FilaListado> &lote) {
            // std::as_const avoids detaching the batch list, which is passed by non-const
            // reference.
            for (const FilaListado &f : std::as_const(lote))
                leidas.append(f.textos());
        });
    QVERIFY2(s.ok, qPrintable(s.error));
    QCOMPARE(leidas, QList<QStringList>{{QStringLiteral("0")}});
}

void TstPermisosPrograma::guardadoDeDocumentoDeEmbarque()
{
    // Records any prompt the save raises. The last line requires that none appeared, and shows the
    // last prompt's text if one did.
    prueba::PromptsGuion guion;
    QString error;
    QVERIFY2(prueba::CargarDatosEmbarque(m_bd, &error), qPrintable(error));
    InstantaneaDocumento instantanea;
    const Resultado creada = instantanea.crear(0);
    QVERIFY2(creada, qPrintable(creada.mensaje));
    PeticionGuardado p;
    DocumentoEmbarque &d = p.documento;
    d.idImportador = 1;
    d.idTipo = QStringLiteral("705");
    d.numero = QStringLiteral("MAEU-001");
    d.serie = QStringLiteral("A");
    d.fecha = QDate(2024, 6, 1);
    d.idEmisor = QStringLiteral("NAVI");
    d.bultos = 12;
    d.fechaManifiesto = QDate(2024, 6, 3);
    // One container row for the dua, with the tab-separated text that goes with it.
    p.dua = {FilaContenedor{QStringLiteral("20GP"),
                            QStringLiteral("MSCU1234565"),
                            QStringLiteral("1"),
                            QStringLiteral("S1"),
                            {},
                            {},
                            {}}};
    p.textoDua = QStringLiteral("1\tCONTENEDOR 20 PIES\tMSCU1234565\tSAT\tS1");
    qint64 id = 0;
    Resultado r = AlmacenDocumentos().guardar(p, instantanea, &id);
    QVERIFY2(r, qPrintable(r.mensaje));
    QVERIFY(id > 0);
    // A later save of the same document: history of the changed fields through the snapshot.
    p.documento.id = id;
    p.numeroCargado = d.numero;
    p.serieCargada = d.serie;
    p.documento.bultos = 14;
    r = AlmacenDocumentos().guardar(p, instantanea, &id);
    QVERIFY2(r, qPrintable(r.mensaje));
    QCOMPARE(valor(QStringLiteral("SELECT bultos FROM bl")), QStringLiteral("14"));
    // At least two history rows must exist after the create and the update.
    QVERIFY(valor(QStringLiteral("SELECT COUNT(*) FROM bl_historico")).toInt() >= 2);
    QVERIFY2(guion.vacio(), qPrintable(guion.vacio() ? QString() : guion.ultimo().texto));
}

void TstPermisosPrograma::tablaDeOtrosGastos()
{
    prueba::PromptsGuion guion;
    ModeloFactura m;
    m.establecerCalcular(true);
    // One line of 2 units at 50, so the FOB of 100.0 matches the line total.
    m.agregarLinea();
    m.editarCelda(0, ColDescripcion, QStringLiteral("Caja")); // no tariff line yet
    m.editarCelda(0, ColUnidades, QStringLiteral("2"));
    m.editarCelda(0, ColUnitario, QStringLiteral("50"));
    QVERIFY(m.establecerImporte(CampoImporte::FOB, 100.0));
    TablaProrrateoOtros t(m_bd.documentos());
    QVERIFY2(t.preparar(m), qPrintable(guion.vacio() ? QString() : guion.ultimo().texto));
    // The work table is written through the program's own connection: 2 units at 55 give 110, and
    // leer() must carry that into the header's FOB.
    QVERIFY(Ejecutar(m_bd.documentos(), QStringLiteral("UPDATE ") + t.tabla() +
                                            QStringLiteral(" SET totalvalor = 110, unitariovalor = 55")));
    QVERIFY(t.leer(m));
    QCOMPARE(m.encabezado().fob, 110.0);
    // Drops the model's tie to the work table; no prompt may have been raised at any step.
    t.descartar();
    QVERIFY(guion.vacio());
}

QTEST_MAIN(TstPermisosPrograma)
#include "tst_permisos_programa.moc"
