/*
 * Tests the log written by AgregarEntradaBitacora, MostrarError and ReportarError: the line format
 * and its parser, trimming to a size limit, file permissions, and the boxes shown. init resets the
 * global sesion to a fresh Sesion aimed at a temporary log, fixes the machine and user names, and
 * sets a fixed clock with EstablecerReloj so entry times can be compared. Each test's PromptsGuion
 * records the boxes instead of showing them. An entry is "[time]title>description" ending in CR
 * LF, and trimming drops the oldest entries first.
 */
#include "app/bitacora.h"
#include "app/errores.h"
#include "app/sesion.h"
#include "support/prompts_guion.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace nbx;

class TstBitacora : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void tituloConMayorQueIdaYVuelta();
    void lineasRotasSeDescartan();
    void recorte_data();
    void recorte();
    void mostrarErrorRecortaAlLimiteCorto();
    void reportarErrorConservaLaVentanaLarga();
    void mensajeDeVariasLineasQuedaEnUnaEntrada();
    void soloSuDuenoLoLee();

private:
    QString leer() const;
    QTemporaryDir m_dir;
    QString m_log;
};

void TstBitacora::init()
{
    m_log = m_dir.filePath(QStringLiteral("nbxquivander.log"));
    QFile::remove(m_log);
    // Resetting the global session first drops anything a previous test left in it.
    sesion() = Sesion{};
    sesion().ArchivoLog = m_log;
    sesion().NombreEquipo = QStringLiteral("PC1");
    sesion().UsuarioLog = QStringLiteral("ana");
    EstablecerReloj([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
}

// The log holds statements and server messages: new or old, it is the owner's alone after a write.
void TstBitacora::soloSuDuenoLoLee()
{
    // These are the group and other bits. An empty result of the AND means none of them is set.
    constexpr auto kOtros = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    const EntradaBitacora e{QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("y")};
    QVERIFY(AgregarEntradaBitacora(m_log, e, 1024));
    QCOMPARE(QFile::permissions(m_log) & kOtros, QFile::Permissions());
    // The permissions are widened on an existing log before a second write, to check that writing
    // narrows them again, not only when the file is created.
    QVERIFY(QFile::setPermissions(m_log, QFile::permissions(m_log) | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(AgregarEntradaBitacora(m_log, e, 1024));
    QCOMPARE(QFile::permissions(m_log) & kOtros, QFile::Permissions());
    QCOMPARE(LeerEntradas(leer()).size(), 2);
}

QString TstBitacora::leer() const
{
    QFile f(m_log);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void TstBitacora::tituloConMayorQueIdaYVuelta()
{
    const EntradaBitacora e{QStringLiteral("t"), QStringLiteral("a>b>"), QStringLiteral("x > y")};
    const QString linea = FormatearEntrada(e);
    // Each ">" in the title is doubled, so the first single ">" ends the title. The description
    // keeps its ">" as typed, since all text after the separator is description.
    QCOMPARE(linea, QStringLiteral("[t]a>>b>>>x > y\r\n"));
    const auto leidas = LeerEntradas(linea);
    QCOMPARE(leidas.size(), 1);
    QCOMPARE(leidas.first(), e);
}

void TstBitacora::lineasRotasSeDescartan()
{
    // Dropped: a line not starting with "[", one without "]", empty lines and "basura]". "[2]solo
    // titulo" has no ">", so it is kept with all its text as title and an empty description.
    const QString texto = QStringLiteral("sin corchete>x\r\n[abierto sin cierre\r\n"
                                         "[1]t>d\r\n\r\n[2]solo titulo\r\nbasura]\r\n");
    const auto e = LeerEntradas(texto);
    QCOMPARE(e.size(), 2);
    QCOMPARE(e.at(0).descripcion, QStringLiteral("d"));
    QCOMPARE(e.at(1).titulo, QStringLiteral("solo titulo"));
    QCOMPARE(e.at(1).descripcion, QString());
}

void TstBitacora::recorte_data()
{
    // Each entry "[t]x>" + 5 characters + CR LF is 12 characters long.
    QTest::addColumn<int>("limite");
    QTest::addColumn<int>("quedan");
    // A limit of 24 holds exactly two entries. At 25 a third is kept, because the oldest kept
    // entry is the one whose length makes the sum reach the limit. At 5 the newest entry still
    // stays.
    QTest::newRow("exactly two") << 24 << 2;
    QTest::newRow("one more than two keeps the third") << 25 << 3;
    QTest::newRow("less than one keeps the newest") << 5 << 1;
    QTest::newRow("all fit") << 1000 << 4;
}

void TstBitacora::recorte()
{
    QFETCH(int, limite);
    QFETCH(int, quedan);
    QList<EntradaBitacora> l;
    for (int i = 0; i < 4; ++i)
        l.append({QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("desc%1").arg(i).left(5)});
    QCOMPARE(FormatearEntrada(l.first()).size(), 12);
    RecortarEntradas(l, limite);
    QCOMPARE(l.size(), quedan);
    // Trimming removes from the front, so the newest entry always survives.
    QCOMPARE(l.last().descripcion, QStringLiteral("desc3"));
}

void TstBitacora::mostrarErrorRecortaAlLimiteCorto()
{
    prueba::PromptsGuion p;
    for (int i = 0; i < 40; ++i)
        MostrarError(QStringLiteral("fallo número %1 ").arg(i) + QString(30, u'x'), QStringLiteral("Mod>ulo"),
                     QStringLiteral("Proc"), i % 2 == 0);
    QCOMPARE(p.pedidos().size(), 40);
    QCOMPARE(p.pedidos().at(0).titulo, QStringLiteral("Error"));
    QCOMPARE(p.pedidos().at(0).icono, Icono::Error);
    QCOMPARE(p.pedidos().at(1).titulo, QStringLiteral("Aviso"));
    QCOMPARE(p.pedidos().at(1).icono, Icono::Aviso);
    // The box text gets module and procedure lines and shows "Mod>ulo" as typed. In the file the
    // same module appears doubled, as checked at the end.
    QCOMPARE(p.pedidos().at(1).texto, QStringLiteral("fallo número 1 ") + QString(30, u'x') +
                                          QStringLiteral("\n\nMódulo: Mod>ulo\nProceso: Proc"));

    const QString texto = leer();
    const auto entradas = LeerEntradas(texto);
    // Forty long entries exceed kLimiteMostrarError, so the oldest are dropped.
    QVERIFY(entradas.size() < 40);
    QCOMPARE(entradas.last().descripcion, QStringLiteral("fallo número 39 ") + QString(30, u'x'));
    QCOMPARE(entradas.last().tiempo, QStringLiteral("04/03/2026 05:06:07"));
    // The title holds machine, user, module and procedure, each followed by a tab.
    QCOMPARE(entradas.last().titulo, QStringLiteral("PC1\tana\tMod>ulo\tProc\t"));
    // The oldest kept entry is the one that makes the sum reach the limit.
    qsizetype sinPrimera = 0;
    for (int i = 1; i < entradas.size(); ++i)
        sinPrimera += FormatearEntrada(entradas.at(i)).size();
    QVERIFY(sinPrimera < kLimiteMostrarError);
    QVERIFY(sinPrimera + FormatearEntrada(entradas.first()).size() >= kLimiteMostrarError);
    QVERIFY(texto.contains(QStringLiteral("Mod>>ulo")));
}

void TstBitacora::reportarErrorConservaLaVentanaLarga()
{
    prueba::PromptsGuion p;
    for (int i = 0; i < 30; ++i)
        ReportarError(QStringLiteral("caida %1").arg(i), QStringLiteral("mdeGeneral"),
                      QStringLiteral("ZValue(x)"));
    auto entradas = LeerEntradas(leer());
    // All 30 ReportarError entries stay: its trimming window is larger than MostrarError's.
    QCOMPARE(entradas.size(), 30);
    QCOMPARE(entradas.first().titulo, QStringLiteral("Error"));
    // In the log the report is flattened onto one line. The box text below uses line breaks and
    // tabs instead.
    QVERIFY(entradas.first().descripcion.startsWith(
        QStringLiteral("caida 0   Procedimiento:ZValue(x)Módulo: mdeGeneral Terminal:")));
    QVERIFY(p.ultimo().texto.startsWith(
        QStringLiteral("caida 29\n\nProcedimiento\tZValue(x)\nMódulo\tmdeGeneral\nTerminal:\t")));
    // One short-window entry trims the long-window entries too.
    MostrarError(QString(200, u'y'), QStringLiteral("m"), QStringLiteral("p"));
    entradas = LeerEntradas(leer());
    // The MostrarError write trims the whole file to the short limit, dropping reported entries
    // too.
    QVERIFY(entradas.size() < 31);
    qsizetype total = 0;
    for (const auto &e : entradas)
        total += FormatearEntrada(e).size();
    QVERIFY(total - FormatearEntrada(entradas.first()).size() < kLimiteMostrarError);
}

void TstBitacora::mensajeDeVariasLineasQuedaEnUnaEntrada()
{
    prueba::PromptsGuion p;
    // The line breaks turn into blanks ("linea 1 linea 2"), so "[falsa]entrada>x" cannot start an
    // entry of its own, and exactly two entries are read back.
    MostrarError(QStringLiteral("linea 1\nlinea 2\r\n[falsa]entrada>x"), QStringLiteral("m"),
                 QStringLiteral("p"));
    MostrarError(QStringLiteral("otra"), QStringLiteral("m"), QStringLiteral("p"));
    const auto entradas = LeerEntradas(leer());
    QCOMPARE(entradas.size(), 2);
    QVERIFY(entradas.first().descripcion.startsWith(QStringLiteral("linea 1 linea 2")));
}

QTEST_GUILESS_MAIN(TstBitacora)
#include "tst_bitacora.moc"
