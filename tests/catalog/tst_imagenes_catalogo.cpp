/*
 * Checks the helpers that turn a product or tariff-line code into a picture file name, that choose
 * a picture's extension from its bytes, and that copy a picture into the picture folder in two
 * steps. The name tests write each produced name into a temporary folder and check that the file
 * lands directly inside it. The copy tests check that preparar leaves the destination as it was
 * until confirmar, and that a failed preparar creates no file.
 */
#include "catalog/imagenes_catalogo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace nbx;

class TstImagenesCatalogo : public QObject
{
    Q_OBJECT

private slots:
    void nombreNuncaSaleDeLaCarpeta_data();
    void nombreNuncaSaleDeLaCarpeta();
    void codigosDistintosNombresDistintos();
    void extensionPorContenido();
    void copiaEnDosPasos();
    void copiaFallida();
};

// In the expected names, characters other than letters, digits, '-', '_' and '.' become %XX of
// their UTF-8 bytes: '/' is %2F, 'ñ' is %C3%B1 and a space is %20. Dots stay, so '..' gives
// 'p_...jpg', which is one ordinary name.
void TstImagenesCatalogo::nombreNuncaSaleDeLaCarpeta_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("código común") << "ABC-12_x.5"
                                  << "p_ABC-12_x.5.jpg";
    QTest::newRow("barra") << "A/B"
                           << "p_A%2FB.jpg";
    QTest::newRow("subir con barras") << "../../etc/passwd"
                                      << "p_..%2F..%2Fetc%2Fpasswd.jpg";
    QTest::newRow("barra invertida y unidad") << "C:\\Windows\\x"
                                              << "p_C%3A%5CWindows%5Cx.jpg";
    QTest::newRow("solo puntos") << ".."
                                 << "p_...jpg";
    QTest::newRow("nombre reservado") << "CON"
                                      << "p_CON.jpg";
    QTest::newRow("caracteres que un disco rechaza") << "a<b>c:\"d|e?*"
                                                     << "p_a%3Cb%3Ec%3A%22d%7Ce%3F%2A.jpg";
    QTest::newRow("espacios, acentos y el escape mismo") << "año 50% "
                                                         << "p_a%C3%B1o%2050%25%20.jpg";
    QTest::newRow("control") << QString::fromUtf8("a\nb\x01") << "p_a%0Ab%01.jpg";
}

void TstImagenesCatalogo::nombreNuncaSaleDeLaCarpeta()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nombre);
    QCOMPARE(NombreImagenProducto(codigo, QStringLiteral(".jpg")), nombre);

    // Creating the file and comparing canonical folders proves that the name adds no folder level
    // and does not climb out of the folder.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile f(QDir(dir.path()).filePath(nombre));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QCOMPARE(QFileInfo(f).canonicalPath(), QFileInfo(dir.path()).canonicalFilePath());
}

void TstImagenesCatalogo::codigosDistintosNombresDistintos()
{
    // "%" itself is escaped, so a code that looks escaped never takes another code's picture.
    QVERIFY(ParteNombreArchivo(QStringLiteral("A/B")) != ParteNombreArchivo(QStringLiteral("A%2FB")));
    // A code as long as the column holds, all escaped, still fits a file name; two such codes that
    // differ only at the end get different names.
    const QString largo(100, QChar(u'ñ'));
    // Each 'ñ' escapes to six characters, so 100 of them would give 600 before the prefix and
    // extension. The 200-byte check forces the name to be shortened, and a != b shows that the
    // shortened name still tells the last character apart.
    const QString a = NombreImagenProducto(largo, QStringLiteral(".png"));
    const QString b = NombreImagenProducto(largo.left(99) + u'n', QStringLiteral(".png"));
    QVERIFY(a.toUtf8().size() <= 200);
    QVERIFY(a != b);
    QVERIFY(!a.contains(u'/') && !a.contains(u'\\'));
    // The flag picks the prefix, 'i_' for true and 'p_' for false. The number comes next, then the
    // escaped code.
    QCOMPARE(NombreImagenPartida(true, 7, QStringLiteral("8471300000"), QStringLiteral(".bmp")),
             QStringLiteral("i_7_8471300000.bmp"));
    QCOMPARE(NombreImagenPartida(false, 7, QStringLiteral("84/71"), QStringLiteral(".bmp")),
             QStringLiteral("p_7_84%2F71.bmp"));
}

// Each file is named against its real format, so only a result that reads the content can pass. A
// text file and a missing file both give an empty string.
void TstImagenesCatalogo::extensionPorContenido()
{
    QTemporaryDir dir;
    QImage imagen(8, 8, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    // The name says nothing: the content decides.
    const QString png = dir.filePath(QStringLiteral("foto.jpg"));
    QVERIFY(imagen.save(png, "PNG"));
    QCOMPARE(ExtensionImagen(png), QStringLiteral(".png"));
    const QString jpg = dir.filePath(QStringLiteral("foto"));
    QVERIFY(imagen.save(jpg, "JPEG"));
    QCOMPARE(ExtensionImagen(jpg), QStringLiteral(".jpg"));
    const QString bmp = dir.filePath(QStringLiteral("foto.bmp"));
    QVERIFY(imagen.save(bmp, "BMP"));
    QCOMPARE(ExtensionImagen(bmp), QStringLiteral(".bmp"));
    QFile texto(dir.filePath(QStringLiteral("no_es.jpg")));
    QVERIFY(texto.open(QIODevice::WriteOnly));
    texto.write("esto no es una imagen");
    texto.close();
    QCOMPARE(ExtensionImagen(texto.fileName()), QString());
    QCOMPARE(ExtensionImagen(dir.filePath(QStringLiteral("falta.png"))), QString());
}

// The destination starts with 'anterior' and the source holds 'nuevo', so the content read back
// shows which step wrote it.
void TstImagenesCatalogo::copiaEnDosPasos()
{
    QTemporaryDir dir;
    const QString origen = dir.filePath(QStringLiteral("origen.png"));
    QFile o(origen);
    QVERIFY(o.open(QIODevice::WriteOnly));
    o.write("nuevo");
    o.close();
    const QString destino = dir.filePath(QStringLiteral("p_X.png"));
    QFile d(destino);
    QVERIFY(d.open(QIODevice::WriteOnly));
    d.write("anterior");
    d.close();
    const auto contenido = [&] {
        QFile f(destino);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        // Not confirmed (the row was not saved): the folder stays as it was.
        CopiaImagen c;
        QString error;
        QVERIFY2(c.preparar(origen, destino, &error), qPrintable(error));
        QCOMPARE(contenido(), QByteArray("anterior"));
    }
    QCOMPARE(contenido(), QByteArray("anterior"));
    // After the unconfirmed CopiaImagen is destroyed, the folder still has exactly two files, so
    // preparar leaves nothing extra behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    CopiaImagen c;
    QString error;
    QVERIFY(c.preparar(origen, destino, &error));
    QVERIFY2(c.confirmar(&error), qPrintable(error));
    QCOMPARE(contenido(), QByteArray("nuevo"));
    // The stored picture chosen again: nothing to copy.
    CopiaImagen misma;
    // A source that is the destination itself must succeed and keep the content.
    QVERIFY(misma.preparar(destino, destino, &error));
    QVERIFY(misma.confirmar(&error));
    QCOMPARE(contenido(), QByteArray("nuevo"));
}

void TstImagenesCatalogo::copiaFallida()
{
    QTemporaryDir dir;
    const QString origen = dir.filePath(QStringLiteral("origen.png"));
    QFile o(origen);
    QVERIFY(o.open(QIODevice::WriteOnly));
    o.write("x");
    o.close();
    CopiaImagen c;
    QString error;
    // A destination in a missing folder is refused with its own message. A missing source is
    // refused as unreadable, and neither attempt creates p_X.png.
    QVERIFY(!c.preparar(origen, dir.filePath(QStringLiteral("no/existe/p_X.png")), &error));
    QVERIFY2(error.contains(QStringLiteral("La carpeta de imágenes no existe")), qPrintable(error));
    QVERIFY(!c.preparar(dir.filePath(QStringLiteral("falta.png")), dir.filePath(QStringLiteral("p_X.png")),
                        &error));
    QVERIFY2(error.startsWith(QStringLiteral("No se pudo leer la imagen")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("p_X.png"))));
}

QTEST_GUILESS_MAIN(TstImagenesCatalogo)
#include "tst_imagenes_catalogo.moc"
