// Logic of the main window and the helpers it added: digests, paths, tiling, settings values.
#include "app/principal.h"
#include "app/rutinas.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace nbx;

class TstPrincipal : public QObject
{
    Q_OBJECT

private slots:
    void digestoMD5_data();
    void digestoMD5();
    void rutaSinExtension_data();
    void rutaSinExtension();
    void mosaicoCubreElArea_data();
    void mosaicoCubreElArea();
    void leerBooleano_data();
    void leerBooleano();
    void archivoDeBarrasAlAbrir();
};

// Each row pairs an input text with its expected digest, written as 32 lowercase hex digits, so
// DigestoMD5 must return lowercase hex for the QString comparison in digestoMD5 to pass.
void TstPrincipal::digestoMD5_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("digesto");
    // RFC 1321 test suite.
    QTest::newRow("vacio") << ""
                           << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("abc") << "abc"
                         << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("message digest") << "message digest"
                                    << "f96b697d7cb7938d525a2f31aaf161d0";
}

void TstPrincipal::digestoMD5()
{
    QFETCH(QString, texto);
    QFETCH(QString, digesto);
    QCOMPARE(DigestoMD5(texto), digesto);
}

// The rows show that only the text after the last dot of the file name is removed, that a name
// with no dot comes back unchanged, and that a dot inside a folder name is never taken as an
// extension.
void TstPrincipal::rutaSinExtension_data()
{
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<QString>("esperada");
    QTest::newRow("sin extension") << "/opt/nbx/nbxquivander"
                                   << "/opt/nbx/nbxquivander";
    QTest::newRow("exe") << "/opt/nbx/NbxQuivander.exe"
                         << "/opt/nbx/NbxQuivander";
    QTest::newRow("solo la ultima") << "/opt/nbx/prog.v2.bin"
                                    << "/opt/nbx/prog.v2";
    QTest::newRow("punto en la carpeta") << "/opt/nbx.1/prog"
                                         << "/opt/nbx.1/prog";
}

void TstPrincipal::rutaSinExtension()
{
    QFETCH(QString, ruta);
    QFETCH(QString, esperada);
    QCOMPARE(RutaSinExtension(ruta), esperada);
}

void TstPrincipal::mosaicoCubreElArea_data()
{
    QTest::addColumn<int>("alto");
    QTest::addColumn<int>("cantidad");
    QTest::newRow("exacto") << 300 << 3;
    QTest::newRow("con resto") << 100 << 3;
    QTest::newRow("una") << 57 << 1;
}

// For "con resto", 100 pixels in 3 rows cannot split evenly, yet the heights must still add up to
// 100 (for example 33 + 33 + 34). The loop checks only that each row starts where the previous one
// ended and spans the full width of 200, not which row takes the remainder.
void TstPrincipal::mosaicoCubreElArea()
{
    QFETCH(int, alto);
    QFETCH(int, cantidad);
    const QRect area(0, 0, 200, alto);
    const QList<QRect> filas = MosaicoFilas(area, cantidad);
    QCOMPARE(filas.size(), cantidad);
    int y = 0;
    for (const QRect &r : filas) {
        QCOMPARE(r.top(), y);
        QCOMPARE(r.width(), 200);
        y += r.height();
    }
    QCOMPARE(y, alto);
    // The transposed area is alto wide and 200 high, so the last column must end at x = alto - 1.
    // With alto 300, its right edge is 299.
    const QList<QRect> columnas = MosaicoColumnas(area.transposed(), cantidad);
    QCOMPARE(columnas.last().right(), alto - 1);
    // A count of zero must give an empty list rather than a division by zero.
    QVERIFY(MosaicoFilas(area, 0).isEmpty());
}

void TstPrincipal::leerBooleano_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("defecto");
    QTest::addColumn<bool>("valor");
    // Only empty text falls back to the default. "0" and "-1" are read as numbers, and "True" and
    // "FALSE" show that case is ignored. The "basura" row passes false as the default, so it
    // cannot tell whether unknown text returns the default or false.
    QTest::newRow("vacio") << "" << true << true;
    QTest::newRow("0") << "0" << true << false;
    QTest::newRow("-1") << "-1" << false << true;
    QTest::newRow("True") << "True" << false << true;
    QTest::newRow("FALSE") << "FALSE" << true << false;
    QTest::newRow("basura") << "quizas" << false << false;
}

void TstPrincipal::leerBooleano()
{
    QFETCH(QString, texto);
    QFETCH(bool, defecto);
    QFETCH(bool, valor);
    QCOMPARE(LeerBooleano(texto, defecto), valor);
}

// Three states in one empty temporary folder. With no file, the result is an empty string. With
// only the file written at exit, that file is chosen. With the mixed-case file present as well,
// the mixed-case file wins.
void TstPrincipal::archivoDeBarrasAlAbrir()
{
    QTemporaryDir d;
    const QString base = d.filePath(QStringLiteral("nbxquivander"));
    QCOMPARE(ArchivoBarrasInicial(base, d.path()), QString());
    // The layout saved at exit is read back on a case-sensitive file system.
    QFile salida(ArchivoBarrasSalida(base));
    QVERIFY(salida.open(QIODevice::WriteOnly));
    salida.close();
    QCOMPARE(ArchivoBarrasInicial(base, d.path()), base + QStringLiteral("menuprincipal"));
    // The toolbar manager's own file comes first.
    QFile propio(d.filePath(QStringLiteral("NbxQuivandermenuprincipal")));
    QVERIFY(propio.open(QIODevice::WriteOnly));
    propio.close();
    QCOMPARE(ArchivoBarrasInicial(base, d.path()), d.filePath(QStringLiteral("NbxQuivandermenuprincipal")));
}

QTEST_GUILESS_MAIN(TstPrincipal)
#include "tst_principal.moc"
