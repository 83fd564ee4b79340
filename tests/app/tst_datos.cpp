/*
 * Exercises the data layer against a real MySQL-compatible server: single-value lookups,
 * statements with bound values, failure reporting, the configuracion table, connection options,
 * history records, transaction guards and per-user registry values. m_bd is prepared once; before
 * each test it is cleaned and given exactly two configuracion rows, which several expected counts
 * rely on. PromptsGuion records the prompts that a call shows, so tests can check both the return
 * value and which message, if any, appeared. The deadlock and killed-commit tests run a second
 * station on its own thread with its own named connection, and a semaphore orders its steps
 * against the main thread.
 */
#include "app/bitacora.h"
#include "app/confirmacion.h"
#include "app/datos.h"
#include "app/registro.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QFile>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTest>

#include <chrono>
#include <thread>

using namespace nbx;

class TstDatos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void obtenerValor_data();
    void obtenerValor();
    void obtenerValorFallaMuestraErrorYDevuelveDefecto();
    void zValueYzExists();
    void valoresLigadosNoCambianLaSentencia();
    void ejecutarDuplicadoEsAviso();
    void ejecutarOtroFalloEsErrorYBitacora();
    void zExecuteReporta();
    void updateSinCambiosCuentaFilasCoincidentes();
    void configuracion();
    void configuracionNuncaDuplicaElPar();
    void configuracionFallidaLlegaAlLlamador();
    void opcionesDeConexion_data();
    void opcionesDeConexion();
    void prefijoCatalogos();
    void registrarHistorial();
    void transaccionRevierteSinCommit();
    void transaccionAnidadaEsPuntoDeGuardado();
    void transaccionPerdidaEnUnInterbloqueoNoSeConfirma();
    void commitRechazadoPorElServidorNoEsGuardado();
    void metadatosDeTabla();
    void registroPorUsuario();

private:
    prueba::BaseDatosPrueba m_bd;
};

void TstDatos::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstDatos::init()
{
    m_bd.limpiar();
    // 'lleno' holds 'x' and 'vacio' an empty text; counts below depend on these two rows, e.g. 2
    // for the whole section.
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(),
                                QStringLiteral("INSERT INTO configuracion (seccion, clave, valor) VALUES "
                                               "('general', 'lleno', 'x'), ('general', 'vacio', '');")));
}

void TstDatos::obtenerValor_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<bool>("cero");
    QTest::addColumn<QString>("esperado");
    const QString todas = QStringLiteral("SELECT valor FROM configuracion WHERE seccion = 'general'");
    const QString ninguna = QStringLiteral("SELECT valor FROM configuracion WHERE seccion = 'nada'");
    QTest::newRow("value") << todas + QStringLiteral(" AND clave = 'lleno'") << "valor" << false << "x";
    // The count pseudo-column matches in either case and yields the number of rows, here the two
    // seeded rows.
    QTest::newRow("count in capitals") << todas << "COUNT()" << false << "2";
    // With no rows, cero picks "0" over an empty result, for a count as well as for a real column.
    QTest::newRow("count of nothing with zero") << ninguna << "count()" << true << "0";
    QTest::newRow("count of nothing without zero") << ninguna << "count()" << false << "";
    QTest::newRow("no row with zero") << ninguna << "valor" << true << "0";
    QTest::newRow("no row without zero") << ninguna << "valor" << false << "";
    // A stored empty text and a NULL column both give "0" with cero and "" without it.
    QTest::newRow("empty column with zero")
        << todas + QStringLiteral(" AND clave = 'vacio'") << "valor" << true << "0";
    const QString nulo = QStringLiteral("SELECT NULL AS valor FROM configuracion WHERE clave = 'lleno'");
    QTest::newRow("null column with zero") << nulo << "valor" << true << "0";
    QTest::newRow("null column without zero") << nulo << "valor" << false << "";
}

void TstDatos::obtenerValor()
{
    QFETCH(QString, sql);
    QFETCH(QString, columna);
    QFETCH(bool, cero);
    QFETCH(QString, esperado);
    prueba::PromptsGuion p;
    QCOMPARE(ObtenerValor(sql, columna, m_bd.documentos(), cero), esperado);
    // None of these lookups, including the empty ones, shows a prompt.
    QVERIFY(p.vacio());
}

void TstDatos::obtenerValorFallaMuestraErrorYDevuelveDefecto()
{
    prueba::PromptsGuion p;
    // A failing query returns the zero default and shows exactly one Error prompt naming the
    // module and the query with its column.
    QCOMPARE(ObtenerValor(QStringLiteral("SELECT nada FROM no_existe"), QStringLiteral("nada"),
                          m_bd.documentos(), true),
             QStringLiteral("0"));
    QCOMPARE(p.pedidos().size(), 1);
    QCOMPARE(p.ultimo().titulo, QStringLiteral("Error"));
    QVERIFY(p.ultimo().texto.contains(
        QStringLiteral("Módulo: Funciones\nProceso: Getvalue(SELECT nada FROM no_existe):nada")));
}

void TstDatos::zValueYzExists()
{
    prueba::PromptsGuion p;
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QStringLiteral(
            "INSERT INTO configuracion (seccion, clave, valor) VALUES ('g', 'k', '  con blancos  ');")));
    // The value is bound to the placeholder and the result is trimmed: "  con blancos  " comes
    // back as "con blancos".
    QCOMPARE(ZValue(m_bd.documentos(), QStringLiteral("SELECT valor FROM configuracion WHERE seccion = ?"),
                    QStringLiteral("valor"), {QStringLiteral("g")}),
             QStringLiteral("con blancos"));
    // No row gives a null text, never "0".
    QCOMPARE(ZValue(m_bd.documentos(), QStringLiteral("SELECT valor FROM configuracion WHERE seccion = ?"),
                    QStringLiteral("valor"), {QStringLiteral("zz")}),
             QString());
    QVERIFY(ZExists(m_bd.documentos(), QStringLiteral("SELECT 1 FROM configuracion WHERE clave = ?"),
                    {QStringLiteral("k")}));
    QVERIFY(!ZExists(m_bd.documentos(), QStringLiteral("SELECT 1 FROM configuracion WHERE clave = ?"),
                     {QStringLiteral("q")}));
    QVERIFY(p.vacio());

    // On failure ZExists returns false and shows an Error ending with module and process.
    QVERIFY(!ZExists(m_bd.documentos(), QStringLiteral("SELECT * FROM tabla_que_no_existe")));
    QCOMPARE(p.ultimo().titulo, QStringLiteral("Error"));
    QVERIFY(p.ultimo().texto.endsWith(QStringLiteral("Módulo: mdeGeneral\nProceso: ZExists")));
    // ZValue reports in a tab-separated layout and returns an empty text.
    QCOMPARE(
        ZValue(m_bd.documentos(), QStringLiteral("SELECT x FROM tabla_que_no_existe"), QStringLiteral("x")),
        QString());
    QVERIFY(p.ultimo().texto.contains(
        QStringLiteral("Procedimiento\tZValue(SELECT x FROM tabla_que_no_existe)")));
}

void TstDatos::valoresLigadosNoCambianLaSentencia()
{
    // Quote, semicolon, comment marker, backslash and LIKE wildcards all in one text, used as both
    // key and value.
    const QString malicioso = QStringLiteral("x'); DROP TABLE configuracion; -- \\ % _");
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), QStringLiteral("g"), malicioso, malicioso));
    QCOMPARE(LeerConfiguracion(m_bd.documentos(), QStringLiteral("g"), malicioso), malicioso);
    // 3 is the two seeded rows plus this one: the text was stored as data and the table still
    // exists.
    QCOMPARE(ObtenerValor(QStringLiteral("SELECT COUNT(*) AS n FROM configuracion"), QStringLiteral("n"),
                          m_bd.documentos(), true),
             QStringLiteral("3"));
}

void TstDatos::ejecutarDuplicadoEsAviso()
{
    prueba::PromptsGuion p;
    QString fallo;
    // The pair already exists, so the insert fails; with reporting on, the server's text also goes
    // to fallo.
    QVERIFY(!Ejecutar(m_bd.documentos(),
                      QStringLiteral("INSERT INTO configuracion (seccion, clave, valor) VALUES (?, ?, ?)"),
                      {QStringLiteral("general"), QStringLiteral("lleno"), QStringLiteral("y")}, true,
                      &fallo));
    QVERIFY(fallo.contains(QStringLiteral("Duplicate entry"), Qt::CaseInsensitive));
    QCOMPARE(p.pedidos().size(), 1);
    // A duplicate key is shown as a warning with the Aviso icon, not as an Error.
    QCOMPARE(p.ultimo().titulo, QStringLiteral("Aviso"));
    QCOMPARE(p.ultimo().icono, Icono::Aviso);
    QVERIFY(p.ultimo().texto.contains(QStringLiteral(
        "\n\nNo se permite el ingreso de valores duplicados.\n\nMódulo: Funciones\nProceso: Execute()")));
    QVERIFY(!p.huboMensaje(QStringLiteral("Error")));

    // Without reporting only the failure text comes back.
    p.limpiar();
    // With reporting off no prompt appears, but fallo is still filled.
    QVERIFY(!Ejecutar(
        m_bd.documentos(),
        QStringLiteral("INSERT INTO configuracion (seccion, clave, valor) VALUES ('general', 'lleno', 'z')"),
        {}, false, &fallo));
    QVERIFY(p.vacio());
    QVERIFY(!fallo.isEmpty());
}

void TstDatos::ejecutarOtroFalloEsErrorYBitacora()
{
    prueba::PromptsGuion p;
    const QString sql = QStringLiteral("UPDATE no_existe SET a = 1");
    // The defaults report the failure: an Error prompt and an entry in the log file.
    QVERIFY(!Ejecutar(m_bd.documentos(), sql));
    QCOMPARE(p.ultimo().titulo, QStringLiteral("Error"));
    QVERIFY(p.ultimo().texto.endsWith(QStringLiteral("Proceso: MyExecute(") + sql + u')'));
    QFile log(Sistema().ArchivoLog);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const auto entradas = LeerEntradas(QString::fromUtf8(log.readAll()));
    // Exactly one entry, this failure's, whose title carries module and statement between tabs.
    QCOMPARE(entradas.size(), 1);
    QVERIFY(entradas.first().titulo.endsWith(QStringLiteral("\tFunciones\tMyExecute(") + sql +
                                             QStringLiteral(")\t")));
}

void TstDatos::zExecuteReporta()
{
    prueba::PromptsGuion p;
    QString fallo;
    // ZExecute fills fallo and reports in the Procedimiento/Módulo layout.
    QVERIFY(!ZExecute(m_bd.documentos(), QStringLiteral("DELETE FROM no_existe"), {}, true, &fallo));
    QVERIFY(!fallo.isEmpty());
    QCOMPARE(p.ultimo().titulo, QStringLiteral("Error"));
    QVERIFY(p.ultimo().texto.contains(
        QStringLiteral("Procedimiento\tZExecute(DELETE FROM no_existe)\nMódulo\tFunciones")));
}

void TstDatos::updateSinCambiosCuentaFilasCoincidentes()
{
    // Starts at -1 so that a count left unset cannot pass.
    int filas = -1;
    // Writing the same value still counts 1 row: matched rows are counted, as CLIENT_FOUND_ROWS=1
    // in the connection options asks.
    QVERIFY(Ejecutar(m_bd.documentos(), QStringLiteral("UPDATE configuracion SET valor = ? WHERE clave = ?"),
                     {QStringLiteral("x"), QStringLiteral("lleno")}, true, nullptr, &filas));
    QCOMPARE(filas, 1);
    // Matching no row is still a success, with 0 rows.
    QVERIFY(Ejecutar(m_bd.documentos(), QStringLiteral("UPDATE configuracion SET valor = ? WHERE clave = ?"),
                     {QStringLiteral("x"), QStringLiteral("ninguna")}, true, nullptr, &filas));
    QCOMPARE(filas, 0);
}

void TstDatos::configuracion()
{
    const auto db = m_bd.documentos();
    // A missing key gives the default, but a stored empty value comes back empty.
    QCOMPARE(LeerConfiguracion(db, QStringLiteral("general"), QStringLiteral("falta"), QStringLiteral("def")),
             QStringLiteral("def"));
    QCOMPARE(LeerConfiguracion(db, QStringLiteral("general"), QStringLiteral("vacio"), QStringLiteral("def")),
             QString());
    // Non-ASCII section and key round-trip, and a second save of the pair overwrites the first.
    QVERIFY(
        GuardarConfiguracion(db, QStringLiteral("búsqueda"), QStringLiteral("días"), QStringLiteral("uno")));
    QCOMPARE(LeerConfiguracion(db, QStringLiteral("búsqueda"), QStringLiteral("días")),
             QStringLiteral("uno"));
    QVERIFY(
        GuardarConfiguracion(db, QStringLiteral("búsqueda"), QStringLiteral("días"), QStringLiteral("dos")));
    QCOMPARE(LeerConfiguracion(db, QStringLiteral("búsqueda"), QStringLiteral("días")),
             QStringLiteral("dos"));
    // A null text is stored as an empty value, not refused as NULL.
    QVERIFY(GuardarConfiguracion(db, QStringLiteral("búsqueda"), QStringLiteral("días"), QString()));
    QCOMPARE(LeerConfiguracion(db, QStringLiteral("búsqueda"), QStringLiteral("días"), QStringLiteral("def")),
             QString());
}

void TstDatos::configuracionNuncaDuplicaElPar()
{
    const auto db = m_bd.documentos();
    // Three saves of one pair leave a single row.
    for (int i = 0; i < 3; ++i)
        QVERIFY(
            GuardarConfiguracion(db, QStringLiteral("opciones"), QStringLiteral("k"), QString::number(i)));
    QCOMPARE(ObtenerValor(QStringLiteral("SELECT valor FROM configuracion WHERE seccion = 'opciones'"),
                          QStringLiteral("count()"), db, true),
             QStringLiteral("1"));
    // The table itself refuses a second row for a pair, whoever writes it.
    QVERIFY(!Ejecutar(
        db, QStringLiteral("INSERT INTO configuracion (seccion, clave, valor) VALUES ('opciones', 'k', 'b')"),
        {}, false));
}

// A read that failed is not a missing key: the caller gets the server's message beside the default.
void TstDatos::configuracionFallidaLlegaAlLlamador()
{
    prueba::PromptsGuion p;
    // Preset so that a successful read can be seen to clear it.
    QString error = QStringLiteral("previo");
    QCOMPARE(
        LeerConfiguracion(m_bd.documentos(), QStringLiteral("general"), QStringLiteral("lleno"), {}, &error),
        QStringLiteral("x"));
    QVERIFY(error.isEmpty());
    // The catalogs database has no configuracion table.
    QCOMPARE(LeerConfiguracion(m_bd.catalogos(), QStringLiteral("general"), QStringLiteral("lleno"),
                               QStringLiteral("def"), &error),
             QStringLiteral("def"));
    // The error names the missing table, and the failure reaches only the caller, with no prompt.
    QVERIFY2(error.contains(QLatin1String("configuracion")), qPrintable(error));
    QVERIFY(p.vacio());
}

void TstDatos::opcionesDeConexion_data()
{
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("socket");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("autoridad");
    QTest::addColumn<QString>("esperado"); // the options after the common ones, or "!" + a piece of the error
    const QString ca = QStringLiteral(NBX_TEST_DATA_DIR "/app/tst_datos.cpp"); // any readable file
    // A socket adds UNIX_SOCKET.
    QTest::newRow("socket") << "localhost"
                            << "/run/x.sock" << false << ""
                            << ";UNIX_SOCKET=/run/x.sock";
    // A remote host without tls adds nothing, even with a CA file given.
    QTest::newRow("remoto sin tls") << "db.oficina"
                                    << "" << false << ca << "";
    QTest::newRow("remoto con tls") << "db.oficina"
                                    << "" << true << ca << ";SSL_CA=" + ca;
    // Over the socket tls is ignored.
    QTest::newRow("tls nunca por el socket") << "localhost"
                                             << "/run/x.sock" << true << ca << ";UNIX_SOCKET=/run/x.sock";
    // localhost with no socket adds no SSL option even with tls and a CA.
    QTest::newRow("localhost es el socket") << "localhost"
                                            << "" << true << ca << "";
    // tls to a remote host needs a CA; the error names CertificadoCA.
    QTest::newRow("tls sin autoridad") << "db.oficina"
                                       << "" << true << ""
                                       << "!CertificadoCA";
    QTest::newRow("autoridad ilegible") << "db.oficina"
                                        << "" << true << "/no/existe.pem"
                                        << "!/no/existe.pem";
    // A semicolon would open a further option in the semicolon-separated string, so the path is
    // refused.
    QTest::newRow("autoridad con punto y coma") << "db.oficina"
                                                << "" << true << "/a;SSL_CA=/b"
                                                << "!no válida";
    // An equals sign in the socket path is refused too.
    QTest::newRow("socket con igual") << "localhost"
                                      << "/a=b" << false << ""
                                      << "!no válida";
}

void TstDatos::opcionesDeConexion()
{
    QFETCH(QString, servidor);
    QFETCH(QString, socket);
    QFETCH(bool, tls);
    QFETCH(QString, autoridad);
    QFETCH(QString, esperado);
    DatosConexion d;
    d.servidor = servidor;
    d.socket = socket;
    d.tls = tls;
    d.certificadoCA = autoridad;
    QString opciones, error;
    const bool ok = OpcionesConexion(d, opciones, &error);
    // Rows whose expectation starts with "!" must fail with that piece in the error.
    if (esperado.startsWith(u'!')) {
        QVERIFY(!ok);
        QVERIFY2(error.contains(esperado.mid(1)), qPrintable(error));
        return;
    }
    QVERIFY2(ok, qPrintable(error));
    // Every accepted case starts with the same two options, then adds the row's suffix.
    QCOMPARE(opciones, QStringLiteral("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=10") + esperado);
}

void TstDatos::prefijoCatalogos()
{
    Sistema().BaseCat = QStringLiteral("dae_catalogos");
    // The name is quoted with backticks and followed by a dot; an empty BaseCat gives an empty
    // prefix.
    QCOMPARE(PrefijoCatalogos(), QStringLiteral("`dae_catalogos`."));
    Sistema().BaseCat.clear();
    QCOMPARE(PrefijoCatalogos(), QString());
    QVERIFY(EsIdentificadorValido(QStringLiteral("dae_catalogos")));
    // Backticks, a dot or an empty name make an identifier invalid.
    QVERIFY(!EsIdentificadorValido(QStringLiteral("x`; DROP DATABASE y; --")));
    QVERIFY(!EsIdentificadorValido(QStringLiteral("a.b")));
    QVERIFY(!EsIdentificadorValido(QString()));
}

void TstDatos::registrarHistorial()
{
    // A fixed clock is set for the record and reset to the real clock before the checks.
    EstablecerReloj([] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678)); });
    Sistema().UsuarioSesion = QStringLiteral("ana");
    // Arguments in order: table, number, series, description, sid, action, as the column checks
    // below show.
    QVERIFY(RegistrarHistorial(QStringLiteral("facturas_historico"), QStringLiteral("F-1"),
                               QStringLiteral("A"), QStringLiteral("Se agregó factura."), 7,
                               QStringLiteral("AGREGAR")));
    EstablecerReloj({});
    QSqlQuery q(m_bd.documentos());
    QVERIFY(q.exec(QStringLiteral(
        "SELECT fecha, sid, numero, serie, accion, usuario, estacion, descripcion FROM facturas_historico")));
    QVERIFY(q.next());
    // Milliseconds of the clock are dropped: the stored time is compared at whole seconds.
    QCOMPARE(q.value(0).toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    QCOMPARE(q.value(1).toInt(), 7);
    QCOMPARE(q.value(2).toString(), QStringLiteral("F-1"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("A"));
    QCOMPARE(q.value(4).toString(), QStringLiteral("AGREGAR"));
    QCOMPARE(q.value(5).toString(), QStringLiteral("ana"));
    // The station is the local computer name and the system user joined by " por ".
    QCOMPARE(q.value(6).toString(), NombreEquipoLocal() + QStringLiteral(" por ") + UsuarioWindows());
    QCOMPARE(q.value(7).toString(), QStringLiteral("Se agregó factura."));

    prueba::PromptsGuion p;
    // A missing history table returns false, keeps the text in ErrorHistorial and shows an Error.
    QVERIFY(!RegistrarHistorial(QStringLiteral("no_existe_historico"), QString(), QString(), QString(), 1,
                                QStringLiteral("X")));
    QVERIFY(!sesion().ErrorHistorial.isEmpty());
    QCOMPARE(p.ultimo().titulo, QStringLiteral("Error"));
}

void TstDatos::transaccionRevierteSinCommit()
{
    const auto db = m_bd.documentos();
    {
        // Destroyed without commit, the guard rolls back, so the read gives the default.
        Transaccion t(db);
        QVERIFY(t.activa());
        QVERIFY(GuardarConfiguracion(db, QStringLiteral("t"), QStringLiteral("a"), QStringLiteral("1")));
    }
    QCOMPARE(LeerConfiguracion(db, QStringLiteral("t"), QStringLiteral("a"), QStringLiteral("none")),
             QStringLiteral("none"));
    {
        Transaccion t(db);
        QVERIFY(GuardarConfiguracion(db, QStringLiteral("t"), QStringLiteral("a"), QStringLiteral("1")));
        QVERIFY(t.commit());
    }
    QCOMPARE(LeerConfiguracion(db, QStringLiteral("t"), QStringLiteral("a")), QStringLiteral("1"));
}

void TstDatos::transaccionAnidadaEsPuntoDeGuardado()
{
    const auto db = m_bd.documentos();
    const auto leer = [&](const QString &k) {
        return LeerConfiguracion(db, QStringLiteral("t"), k, QStringLiteral("none"));
    };
    {
        Transaccion externa(db);
        QVERIFY(
            GuardarConfiguracion(db, QStringLiteral("t"), QStringLiteral("externa"), QStringLiteral("1")));
        {
            // A nested guard on the same connection is a savepoint; leaving it without commit
            // undoes only its writes.
            Transaccion interna(db);
            QVERIFY(interna.activa());
            QVERIFY(GuardarConfiguracion(db, QStringLiteral("t"), QStringLiteral("interna"),
                                         QStringLiteral("1")));
        } // the inner guard rolls back only its own writes
        QCOMPARE(leer(QStringLiteral("interna")), QStringLiteral("none"));
        QCOMPARE(leer(QStringLiteral("externa")), QStringLiteral("1"));
        {
            Transaccion interna(db);
            QVERIFY(GuardarConfiguracion(db, QStringLiteral("t"), QStringLiteral("interna2"),
                                         QStringLiteral("1")));
            // An inner commit only keeps its writes within the outer transaction.
            QVERIFY(interna.commit());
        }
    } // an inner commit does not survive the outer rollback
    QCOMPARE(leer(QStringLiteral("externa")), QStringLiteral("none"));
    QCOMPARE(leer(QStringLiteral("interna2")), QStringLiteral("none"));
    {
        Transaccion externa(db);
        {
            Transaccion interna(db);
            QVERIFY(GuardarConfiguracion(db, QStringLiteral("t"), QStringLiteral("interna3"),
                                         QStringLiteral("1")));
            QVERIFY(interna.commit());
        }
        // Stored only when both levels commit.
        QVERIFY(externa.commit());
    }
    QCOMPARE(leer(QStringLiteral("interna3")), QStringLiteral("1"));
}

// The server rolls the guard's transaction back in a real deadlock with a second station: commit()
// then fails, and nothing written inside the guard is stored.
void TstDatos::transaccionPerdidaEnUnInterbloqueoNoSeConfirma()
{
    const auto db = m_bd.documentos();
    // Fixed ids let every statement lock its rows by primary key.
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QStringLiteral(
            "INSERT INTO configuracion (id_configuracion, seccion, clave, valor) VALUES (101, 't', 'k1', "
            "'0'), "
            "(102, 't', 'k2', '0'), (103, 't', 'p1', '0'), (104, 't', 'p2', '0'), (105, 't', 'p3', '0'), "
            "(106, 't', 'p4', '0');")));
    const DatosConexion datos = m_bd.conexion(m_bd.baseDocumentos());
    QSemaphore listo;
    QString errorOtra;
    Transaccion tx(db);
    QVERIFY(tx.activa());
    // The main station holds row 101 and has inserted a row before the other station starts.
    QVERIFY(Ejecutar(db, QStringLiteral("UPDATE configuracion SET valor = 'A' WHERE id_configuracion = 101"),
                     {}, false));
    QVERIFY(Ejecutar(
        db, QStringLiteral("INSERT INTO configuracion (seccion, clave, valor) VALUES ('t', 'nuevo', 'A')"),
        {}, false));
    // The other station changes more rows, so the server takes this one as the deadlock's victim. Every
    // statement names its rows by the primary key, so each locks only those rows.
    std::thread otra([&] {
        const QString nombre = QStringLiteral("otra_estacion");
        {
            QString fallo;
            if (!AbrirConexion(nombre, datos, &fallo)) {
                errorOtra = fallo;
                // Released on failure as well, or the main thread would wait on acquire forever.
                listo.release();
                return;
            }
            // A connection is used only from the thread that made it, so this station opens its
            // own by name.
            QSqlDatabase b = QSqlDatabase::database(nombre);
            QSqlQuery q(b);
            bool ok = b.transaction();
            for (int id = 102; ok && id <= 106; ++id)
                ok = EjecutarConsulta(
                    q, QStringLiteral("UPDATE configuracion SET valor = 'B' WHERE id_configuracion = ?"),
                    {id});
            // Released once rows 102 to 106 are held, so the main thread asks for 102 only after
            // it is locked.
            listo.release();
            // This waits on row 101, held by the main station, and can commit once the deadlock
            // rolls the main transaction back.
            if (!ok ||
                !q.exec(
                    QStringLiteral("UPDATE configuracion SET valor = 'B' WHERE id_configuracion = 101")) ||
                !b.commit())
                errorOtra = TextoError(q);
            // The connection is closed and its handles leave scope before removeDatabase, which
            // expects none still in use.
            b.close();
        }
        QSqlDatabase::removeDatabase(nombre);
    });
    listo.acquire();
    QString fallo;
    // Closes the cycle: each station waits on a row the other holds, and the main one, with fewer
    // changed rows, is rolled back.
    const bool segunda =
        Ejecutar(db, QStringLiteral("UPDATE configuracion SET valor = 'A' WHERE id_configuracion = 102"), {},
                 false, &fallo);
    // Joined before the checks, so the other station's commit is done before the rows are read.
    otra.join();
    QVERIFY2(errorOtra.isEmpty(), qPrintable(errorOtra));
    QVERIFY(!segunda);
    // "eadlock" matches the word whatever the case of its first letter.
    QVERIFY2(fallo.contains(QLatin1String("eadlock")), qPrintable(fallo));
    // The server already rolled back, so commit fails and records an error.
    QVERIFY(!tx.commit());
    QVERIFY(!tx.error().isEmpty());
    const auto leer = [&](const QString &k) {
        return LeerConfiguracion(db, QStringLiteral("t"), k, QStringLiteral("none"));
    };
    QCOMPARE(leer(QStringLiteral("nuevo")), QStringLiteral("none"));
    // Both rows hold the other station's value; the inserted row is gone with the lost
    // transaction.
    QCOMPARE(leer(QStringLiteral("k1")), QStringLiteral("B"));
    QCOMPARE(leer(QStringLiteral("k2")), QStringLiteral("B"));
    QVERIFY(!EnTransaccion(db));
}

// The COMMIT statement itself fails: it waits behind the administrator's global read lock and its
// connection is killed meanwhile (as a server or a cluster node that goes away ends it; a cluster's
// certification failure answers 1213 at the same place). commit() says so with the server's error
// number, FalloConfirmacion carries it, and nothing of the transaction is stored.
void TstDatos::commitRechazadoPorElServidorNoEsGuardado()
{
    QSqlDatabase db = m_bd.documentos();
    // The server's id for this connection, used to find it in the process list and to kill it.
    const QString conexion = prueba::Valor(db, QStringLiteral("SELECT CONNECTION_ID()"));
    // The administrator connection can take the global read lock and kill another connection.
    const DatosConexion admin = m_bd.conexionAdministrador(m_bd.baseDocumentos());
    QSemaphore bloqueado;
    QString fallo;
    bool cortada = false;
    Transaccion tx(db);
    QVERIFY(tx.activa());
    // This write makes the COMMIT wait behind the global read lock.
    QVERIFY(
        GuardarConfiguracion(db, QStringLiteral("t"), QStringLiteral("confirmado"), QStringLiteral("si")));
    std::thread asesino([&] {
        {
            QString error;
            if (!AbrirConexion(QStringLiteral("asesino"), admin, &error)) {
                fallo = error;
                // Released on failure too; the commit below is then skipped because fallo is set.
                bloqueado.release();
                return;
            }
            QSqlDatabase a = QSqlDatabase::database(QStringLiteral("asesino"));
            QSqlQuery q(a);
            if (!q.exec(QStringLiteral("FLUSH TABLES WITH READ LOCK")))
                fallo = TextoError(q);
            bloqueado.release();
            // Polls up to 2000 times with 5 ms pauses, about ten seconds, until the connection
            // runs COMMIT, then kills it.
            for (int i = 0; fallo.isEmpty() && !cortada && i < 2000; ++i) {
                if (q.exec(QStringLiteral("SELECT INFO FROM information_schema.PROCESSLIST WHERE ID = ") +
                           conexion) &&
                    q.next() && q.value(0).toString() == QLatin1String("COMMIT"))
                    cortada = q.exec(QStringLiteral("KILL CONNECTION ") + conexion);
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // The kill takes effect when the connection's thread next looks: the lock is held until the
            // connection is gone, or its COMMIT could go through in between.
            for (int i = 0; cortada && i < 2000; ++i) {
                // Waits until the connection has left the process list before the lock is
                // released.
                if (q.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ") +
                           conexion) &&
                    q.next() && q.value(0).toInt() == 0)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            q.exec(QStringLiteral("UNLOCK TABLES"));
            a.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("asesino"));
    });
    bloqueado.acquire();
    // Skipping commit when the lock failed keeps it from succeeding unblocked; otherwise it waits
    // here until the kill.
    const bool confirmado = fallo.isEmpty() && tx.commit();
    asesino.join();
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    QVERIFY(cortada);
    QVERIFY(!confirmado);
    // The failure code of the killed commit is classed as a lost transaction.
    QVERIFY(EsTransaccionPerdida(CodigoFalloConfirmacion(db)));
    // The result carries the Fallo outcome, the same code, and a message starting with the given
    // prefix and followed by more text.
    const Resultado r = FalloConfirmacion(db, tx, QStringLiteral("Guardar(COMMIT)"), QStringLiteral("No: "));
    QCOMPARE(r.desenlace, Desenlace::Fallo);
    QCOMPARE(r.codigo, CodigoFalloConfirmacion(db));
    QVERIFY2(r.mensaje.startsWith(QLatin1String("No: ")) && r.mensaje.size() > 4, qPrintable(r.mensaje));
    QVERIFY(!EnTransaccion(db));
    // The server ended this connection, so it is reopened before reading.
    db.close();
    QVERIFY(db.open());
    // One server had not begun the COMMIT: nothing is stored. A Galera node may already have handed
    // the transaction to the cluster when the connection went; it is then committed after the lock,
    // although the station was told of a failure: a commit whose connection is lost has an unknown
    // outcome, never a reported success (the next save of such a document meets the new version).
    const QString guardado =
        LeerConfiguracion(db, QStringLiteral("t"), QStringLiteral("confirmado"), QStringLiteral("no"));
    if (prueba::Valor(db, QStringLiteral("SELECT @@wsrep_on")) == QLatin1String("1"))
        QVERIFY2(guardado == QLatin1String("no") || guardado == QLatin1String("si"), qPrintable(guardado));
    else
        QCOMPARE(guardado, QStringLiteral("no"));
}

void TstDatos::metadatosDeTabla()
{
    // The auto-increment column's name, or an empty text for an unknown table.
    QCOMPARE(CampoAutoIncremento(QStringLiteral("facturas_historico")), QStringLiteral("id_registro"));
    QCOMPARE(CampoAutoIncremento(QStringLiteral("tabla_que_no_existe")), QString());
    // Column names joined by "|"; with true the first entry reads Registro rather than
    // id_registro.
    const QString columnas = ColumnasDeTabla(QStringLiteral("facturas_historico"), false);
    QVERIFY(columnas.startsWith(QStringLiteral("id_registro|")));
    QVERIFY(columnas.split(u'|').contains(QStringLiteral("descripcion")));
    QVERIFY(
        ColumnasDeTabla(QStringLiteral("facturas_historico"), true).startsWith(QStringLiteral("Registro|")));
    // A catalogs table addressed with its database.
    QVERIFY(!ColumnasDeTabla(m_bd.baseCatalogos() + QStringLiteral(".sac"), false).isEmpty());

    QSqlQuery q(m_bd.documentos());
    // The escaped text must compare equal to the doubled-quote literal, giving 1.
    QVERIFY(
        q.exec(QStringLiteral("SELECT 'O''Brien' = '") + EscaparTexto(QStringLiteral("O'Brien")) + u'\''));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
}

void TstDatos::registroPorUsuario()
{
    // The process id keeps runs apart in the registry.
    const QString titulo = QStringLiteral("NbxQuivanderPrueba%1").arg(QCoreApplication::applicationPid());
    QCOMPARE(LeerRegistro(titulo, QStringLiteral("General"), QStringLiteral("Usuario"), QStringLiteral("d")),
             QStringLiteral("d"));
    GuardarRegistro(titulo, QStringLiteral("General"), QStringLiteral("Usuario"), QStringLiteral("ana"));
    // A section beginning with "#" and containing spaces works as well.
    GuardarRegistro(titulo, QStringLiteral("#Lista de precios"), QStringLiteral("c01"),
                    QStringLiteral("120"));
    QCOMPARE(LeerRegistro(titulo, QStringLiteral("General"), QStringLiteral("Usuario")),
             QStringLiteral("ana"));
    QCOMPARE(LeerRegistro(titulo, QStringLiteral("#Lista de precios"), QStringLiteral("c01")),
             QStringLiteral("120"));
    // A missing key returns the default passed, here a null text.
    QCOMPARE(LeerRegistro(titulo, QStringLiteral("general"), QStringLiteral("Otro"), QString()), QString());
}

// No widgets are needed, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TstDatos)
#include "tst_datos.moc"
