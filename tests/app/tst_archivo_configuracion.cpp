/*
 * Tests ArchivoConfiguracion, an INI reader and writer, against a file in a temporary folder. init
 * points each test at a fresh path; escribirArchivo plants raw bytes, and leerArchivo reads the
 * result back as UTF-8 so expected file text can be compared character for character. The cases
 * cover defaults for a missing file, case-insensitive and blank-trimmed names, skipped malformed
 * lines, writes that keep the rest of the file, refused line breaks, integer reads, Windows-1252
 * text, accents across a reload, and refusal to replace a path that cannot be read as a file.
 */
#include "app/archivo_configuracion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace nbx;

class TstArchivoConfiguracion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void archivoAusenteDaDefectos();
    void nombresSinMayusculasNiBlancos_data();
    void nombresSinMayusculasNiBlancos();
    void lineasBasuraYSinSecciones();
    void escribirCreaArchivoSeccionYClave();
    void escribirConservaLoDemas();
    void saltosDeLineaRechazados_data();
    void saltosDeLineaRechazados();
    void enteros();
    void windows1252();
    void acentosIdaYVuelta();
    void archivoIlegibleNoSeReemplaza();

private:
    void escribirArchivo(const QByteArray &contenido);
    QString leerArchivo() const;
    QTemporaryDir m_dir;
    QString m_ruta;
};

void TstArchivoConfiguracion::init()
{
    // m_dir is one folder for the whole test object, so removing the file gives each test a start
    // without it.
    m_ruta = m_dir.filePath(QStringLiteral("nbxquivander.INI"));
    QFile::remove(m_ruta);
}

void TstArchivoConfiguracion::escribirArchivo(const QByteArray &contenido)
{
    QFile f(m_ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

QString TstArchivoConfiguracion::leerArchivo() const
{
    QFile f(m_ruta);
    // An absent or unreadable file gives an empty string, which makes any exact comparison fail.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TstArchivoConfiguracion::archivoAusenteDaDefectos()
{
    ArchivoConfiguracion ini(m_ruta);
    QCOMPARE(ini.leer(QStringLiteral("Servidor"), QStringLiteral("Datos"), QStringLiteral("dae_documentos")),
             QStringLiteral("dae_documentos"));
    // Reading, even with a default, must not create the file.
    QVERIFY(!QFile::exists(m_ruta));
}

void TstArchivoConfiguracion::nombresSinMayusculasNiBlancos_data()
{
    QTest::addColumn<QString>("seccion");
    QTest::addColumn<QString>("clave");
    QTest::newRow("exact") << "Envio_EXP"
                           << "PATH_FI";
    QTest::newRow("trailing blank asked") << "Envio_EXP"
                                          << "PATH_FI ";
    QTest::newRow("other case") << "envio_exp"
                                << "path_fi";
    QTest::newRow("blanks around section") << "  ENVIO_EXP "
                                           << " Path_Fi";
}

void TstArchivoConfiguracion::nombresSinMayusculasNiBlancos()
{
    QFETCH(QString, seccion);
    QFETCH(QString, clave);
    // The file has blanks around the section name, the key and the value. Every row finds the
    // value trimmed to "/srv/exp/".
    escribirArchivo("[ Envio_EXP ]\r\n  PATH_FI = /srv/exp/ \r\n");
    ArchivoConfiguracion ini(m_ruta);
    QCOMPARE(ini.leer(seccion, clave, QStringLiteral("def")), QStringLiteral("/srv/exp/"));
}

void TstArchivoConfiguracion::lineasBasuraYSinSecciones()
{
    // Ignored here: a key before any header, a line without "=", an unclosed "[", a key starting
    // with ";" and an empty key name. Only x=1 under [A] is read.
    escribirArchivo(
        "clave=fuera de seccion\nbasura sin igual\n[roto\n;comentario=1\n[A]\nbasura\n=sin nombre\nx=1\n");
    ArchivoConfiguracion ini(m_ruta);
    // A null section does not reach keys written before the first header.
    QCOMPARE(ini.leer(QString(), QStringLiteral("clave"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(ini.leer(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("1"));
    QCOMPARE(ini.leer(QStringLiteral("A"), QStringLiteral(";comentario"), QStringLiteral("d")),
             QStringLiteral("d"));
    QCOMPARE(ini.leer(QStringLiteral("roto"), QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
}

void TstArchivoConfiguracion::escribirCreaArchivoSeccionYClave()
{
    ArchivoConfiguracion ini(m_ruta);
    QVERIFY(
        ini.escribir(QStringLiteral("Servidor"), QStringLiteral("Servidor"), QStringLiteral("localhost")));
    QVERIFY(
        ini.escribir(QStringLiteral("Servidor"), QStringLiteral("Datos"), QStringLiteral("dae_documentos")));
    QVERIFY(ini.escribir(QStringLiteral("Usuario_DB"), QStringLiteral("Usu_DB"), QStringLiteral("root")));
    // "servidor" and "DATOS " match the existing [Servidor] section and Datos key regardless of
    // case and blanks. The value is replaced in place, and the key is written back trimmed, with
    // the spelling of this write. New sections follow a blank line, and lines end in LF.
    QVERIFY(ini.escribir(QStringLiteral("servidor"), QStringLiteral("DATOS "), QStringLiteral("otra")));
    QCOMPARE(leerArchivo(),
             QStringLiteral("[Servidor]\nServidor=localhost\nDATOS=otra\n\n[Usuario_DB]\nUsu_DB=root\n"));
    // A second object reads the file back, which shows it parses as it was written.
    ArchivoConfiguracion otra(m_ruta);
    QCOMPARE(otra.secciones(), (QStringList{"Servidor", "Usuario_DB"}));
    QCOMPARE(otra.leer(QStringLiteral("Servidor"), QStringLiteral("Datos")), QStringLiteral("otra"));
}

void TstArchivoConfiguracion::escribirConservaLoDemas()
{
    escribirArchivo("; hecho a mano\n[A]\nx=1\n\n[B]\ny=2\n");
    ArchivoConfiguracion ini(m_ruta);
    QVERIFY(ini.escribir(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3")));
    // The new key goes at the end of its own section, before the blank line ahead of [B]. The
    // hand-written comment line is kept.
    QCOMPARE(leerArchivo(), QStringLiteral("; hecho a mano\n[A]\nx=1\nz=3\n\n[B]\ny=2\n"));
}

void TstArchivoConfiguracion::saltosDeLineaRechazados_data()
{
    QTest::addColumn<QString>("seccion");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("valor");
    QTest::newRow("valor con LF") << "A"
                                  << "x"
                                  << "1\n[Servidor]\nServidor=otro";
    QTest::newRow("valor con CR") << "A"
                                  << "x"
                                  << "1\rz=9";
    QTest::newRow("clave con salto") << "A"
                                     << "x\ny"
                                     << "1";
    QTest::newRow("seccion con salto") << "A]\n[B"
                                       << "x"
                                       << "1";
}

// A line break would turn the rest of a value into lines of their own (another section, another key).
void TstArchivoConfiguracion::saltosDeLineaRechazados()
{
    QFETCH(QString, seccion);
    QFETCH(QString, clave);
    QFETCH(QString, valor);
    escribirArchivo("[A]\nx=1\n");
    ArchivoConfiguracion ini(m_ruta);
    // A refused write changes neither the file nor the values held in memory.
    QVERIFY(!ini.escribir(seccion, clave, valor));
    QCOMPARE(leerArchivo(), QStringLiteral("[A]\nx=1\n"));
    QCOMPARE(ini.leer(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("1"));
    QCOMPARE(ini.secciones(), QStringList{QStringLiteral("A")});
}

void TstArchivoConfiguracion::enteros()
{
    escribirArchivo("[dua]\nfiltro=abc\nfiltroImpoDEC=12\n");
    ArchivoConfiguracion ini(m_ruta);
    // A non-numeric value falls back to the default, the same as an absent key.
    QCOMPARE(ini.leerEntero(QStringLiteral("dua"), QStringLiteral("filtro"), 30), 30);
    QCOMPARE(ini.leerEntero(QStringLiteral("dua"), QStringLiteral("filtroImpoDEC"), 0), 12);
    QCOMPARE(ini.leerEntero(QStringLiteral("dua"), QStringLiteral("nada"), 7), 7);
}

void TstArchivoConfiguracion::windows1252()
{
    // The test expects bytes that are not valid UTF-8 to be read as Windows-1252, coming back as
    // "ó" and "€".
    escribirArchivo("[Opciones]\nTexto=Descripci\xf3n \x80\n");
    ArchivoConfiguracion ini(m_ruta);
    QCOMPARE(ini.leer(QStringLiteral("Opciones"), QStringLiteral("Texto")),
             QString::fromUtf8("Descripción €"));
}

void TstArchivoConfiguracion::acentosIdaYVuelta()
{
    {
        // The inner scope destroys the writer before the reader is built, so the accents must
        // survive the file itself, not just memory.
        ArchivoConfiguracion ini(m_ruta);
        QVERIFY(
            ini.escribir(QStringLiteral("búsqueda"), QStringLiteral("descripción"), QStringLiteral("Año")));
    }
    ArchivoConfiguracion ini(m_ruta);
    QCOMPARE(ini.secciones(), QStringList{QStringLiteral("búsqueda")});
    // Case folding also covers accented letters: "BÚSQUEDA" finds "búsqueda".
    QCOMPARE(ini.leer(QStringLiteral("BÚSQUEDA"), QStringLiteral("descripción")), QStringLiteral("Año"));
}

void TstArchivoConfiguracion::archivoIlegibleNoSeReemplaza()
{
    // Something that exists and cannot be read as a file: no write may replace it.
    QVERIFY(QDir().mkpath(m_ruta));
    ArchivoConfiguracion ini(m_ruta);
    QVERIFY(ini.ilegible());
    QVERIFY(!ini.escribir(QStringLiteral("Servidor"), QStringLiteral("Datos"), QStringLiteral("x")));
    QVERIFY(QFileInfo(m_ruta).isDir());
    QVERIFY(QDir(m_ruta).removeRecursively());
    // cargar reloads from the path. With the directory gone, the file counts as absent rather than
    // unreadable, and writes succeed again.
    ini.cargar();
    QVERIFY(!ini.ilegible());
    QVERIFY(ini.escribir(QStringLiteral("Servidor"), QStringLiteral("Datos"), QStringLiteral("x")));
}

QTEST_GUILESS_MAIN(TstArchivoConfiguracion)
#include "tst_archivo_configuracion.moc"
