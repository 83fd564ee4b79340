#include "app/datos.h"
#include "app/preferencias.h"
#include "app/registro.h"
#include "app/sesion.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace nbx;

class TstPreferencias : public QObject
{
    Q_OBJECT

private slots:
    // Checks the preference layer: the table that ties each control to a place and form of
    // storage, how stored text turns into values and back, number normalizing, defaults on a fresh
    // installation, the checks run before saving, and saving to the configuracion table, the
    // registry and the settings file. Every test starts from a cleaned database and an empty
    // registry entry, so no value one test saves reaches the next. Prompts raised by the code
    // under test are caught by prueba::PromptsGuion, so a test can assert none appeared or read
    // the last one's text.
    void initTestCase();
    void init();

    void tablaSinRepetidos();
    void formas_data();
    void formas();
    void normalizar_data();
    void normalizar();
    void instalacionNueva();
    void comprobaciones_data();
    void comprobaciones();
    void guardarYLeerDeNuevo();
    void sinCalculoQuedanFleteYSeguro();
    void activoDesmarcado();
    void falloDeEscrituraNoDejaNadaAMedias();
    void observacion();
    void longitudDeLosPredeterminados();
    void opcionesPredeterminado();

private:
    QString configuracion(const char *seccion, const char *clave);

    prueba::BaseDatosPrueba m_bd;
};

void TstPreferencias::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstPreferencias::init()
{
    // The registry entry "Requerimiento/Archivo" is emptied each time. guardarYLeerDeNuevo writes
    // "/plantillas/req.rpv" there, and instalacionNueva expects Celda15 to read as "".
    m_bd.limpiar();
    GuardarRegistro(QLatin1String(kTituloAplicacion), QStringLiteral("Requerimiento"),
                    QStringLiteral("Archivo"), {});
}

QString TstPreferencias::configuracion(const char *seccion, const char *clave)
{
    // Exact bytes: the table's collation would also match the name without accents.
    QSqlQuery q(m_bd.documentos());
    q.prepare(
        QStringLiteral("SELECT valor FROM configuracion WHERE seccion = BINARY ? AND clave = BINARY ?"));
    q.addBindValue(QString::fromUtf8(seccion));
    q.addBindValue(QString::fromUtf8(clave));
    if (!q.exec() || !q.next())
        return QStringLiteral("<none>");
    return q.value(0).toString();
}

// Fails on a control listed twice, or on two preferences with the same place, section and key.
// Names are lowercased, so "Opciones/ValidaContenedor" and "opciones/validacontenedor" count as
// the same place.
void TstPreferencias::tablaSinRepetidos()
{
    QSet<QString> controles;
    QSet<QString> lugares;
    for (const Preferencia &p : TablaPreferencias()) {
        QVERIFY2(!controles.contains(QLatin1String(p.control)), p.control);
        controles.insert(QLatin1String(p.control));
        // Sections and keys compare without case (and, in the table, without accents).
        const QString lugar = QString::number(int(p.lugar)) + u'/' + QString::fromUtf8(p.seccion).toLower() +
                              u'/' + QString::fromUtf8(p.clave).toLower();
        QVERIFY2(!lugares.contains(lugar), qPrintable(lugar));
        lugares.insert(lugar);
    }
}

// Each row gives a control, the text as stored, the value it reads as, and the text written back.
// For example, "True" for chkModDesc reads true and is written as "-1", and "-1" for Opcion2 reads
// true but is written as "1". "4" for Seguro is out of range and reads as -1. "|Codigo||Marca|"
// drops its empty parts and is written back with a trailing "|". A folder gets a closing separator
// in its own style, and "5" for Celda10 is written as "5.0".
void TstPreferencias::formas_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("almacenado");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("escrito");
    QTest::newRow("1/0 ticked") << "Opcion3"
                                << "1" << QVariant(true) << "1";
    QTest::newRow("1/0 other text") << "Opcion3"
                                    << "si" << QVariant(false) << "0";
    QTest::newRow("1/-1 unticked") << "ValidarContenedor"
                                   << "-1" << QVariant(false) << "-1";
    QTest::newRow("1/-1 ticked") << "ValidarContenedor"
                                 << "1" << QVariant(true) << "1";
    QTest::newRow("bool text -1") << "chkCancela"
                                  << "-1" << QVariant(true) << "-1";
    QTest::newRow("bool text True") << "chkModDesc"
                                    << "True" << QVariant(true) << "-1";
    QTest::newRow("bool text number") << "chkCodProd"
                                      << "2" << QVariant(true) << "-1";
    QTest::newRow("bool text 0") << "chkbustameq"
                                 << "0" << QVariant(false) << "0";
    QTest::newRow("bool text empty") << "chkConcat"
                                     << "" << QVariant(false) << "0";
    QTest::newRow("settings boolean") << "Opcion2"
                                      << "-1" << QVariant(true) << "1";
    QTest::newRow("settings boolean false") << "vMax"
                                            << "False" << QVariant(false) << "0";
    QTest::newRow("index") << "rgFiltro"
                           << "6" << QVariant(6) << "6";
    QTest::newRow("index out of range") << "Seguro"
                                        << "4" << QVariant(-1) << "-1";
    QTest::newRow("index no number") << "Seguro"
                                     << "" << QVariant(-1) << "-1";
    QTest::newRow("fields") << "lstIncluir"
                            << "|Codigo||Marca|" << QVariant(QStringList{"Codigo", "Marca"})
                            << "Codigo|Marca|";
    QTest::newRow("no fields") << "lstIncluir"
                               << "" << QVariant(QStringList{}) << "";
    QTest::newRow("folder") << "direRepoImagenes"
                            << "/srv/img" << QVariant(QStringLiteral("/srv/img")) << "/srv/img/";
    QTest::newRow("windows folder") << "direRepoImagenes"
                                    << "C:\\img" << QVariant(QStringLiteral("C:\\img")) << "C:\\img\\";
    QTest::newRow("folder with separator") << "direRepoImagenes"
                                           << "/srv/" << QVariant(QStringLiteral("/srv/")) << "/srv/";
    QTest::newRow("freight") << "Celda10"
                             << "5" << QVariant(QStringLiteral("5")) << "5.0";
    QTest::newRow("memo keeps blanks") << "MensajeBL"
                                       << " a\n b " << QVariant(QStringLiteral(" a\n b ")) << " a\n b ";
}

// Looks the preference up by control name, reads the stored text into a value, then writes that
// value back as text.
void TstPreferencias::formas()
{
    QFETCH(QString, control);
    QFETCH(QString, almacenado);
    QFETCH(QVariant, valor);
    QFETCH(QString, escrito);
    const Preferencia *p = BuscarPreferencia(control);
    QVERIFY(p);
    const QVariant leido = ValorPreferencia(*p, almacenado);
    QCOMPARE(leido, valor);
    QCOMPARE(TextoPreferencia(*p, leido), escrito);
}

// Whole numbers round half away from zero ("25.5" gives "26", ".5" gives "1"). Decimals keep up to
// four places ("5.123456" gives "5.1235") and always show one. Text that is not a number stays as
// it is, and so does "99999999999" as a whole number, though as a decimal it still gains ".0".
void TstPreferencias::normalizar_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("entero");
    QTest::addColumn<QString>("decimal");
    QTest::newRow("whole") << " 25 "
                           << "25"
                           << "25.0";
    QTest::newRow("rounds half away") << "25.5"
                                      << "26"
                                      << "25.5";
    QTest::newRow("many decimals") << "5.123456"
                                   << "5"
                                   << "5.1235";
    QTest::newRow("leading point") << ".5"
                                   << "1"
                                   << "0.5";
    QTest::newRow("trailing point") << "7."
                                    << "7"
                                    << "7.0";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("no number kept") << "abc"
                                    << "abc"
                                    << "abc";
    QTest::newRow("too big kept") << "99999999999"
                                  << "99999999999"
                                  << "99999999999.0";
}

void TstPreferencias::normalizar()
{
    QFETCH(QString, texto);
    QFETCH(QString, entero);
    QFETCH(QString, decimal);
    QCOMPARE(NormalizarEntero(texto), entero);
    QCOMPARE(NormalizarDecimal(texto), decimal);
}

// With no saved values, the read returns each preference's default. This checks a sample of them,
// and the size check makes sure no preference is missing or extra.
void TstPreferencias::instalacionNueva()
{
    const ValoresPreferencias v = LeerPreferencias();
    const QHash<QString, QVariant> esperado{
        {"Celda10", "5"},
        {"Celda3", "25"},
        {"Celda4", "3"},
        {"Celda6", "200"},
        {"Celda5", "200"},
        {"Celda11", "1"},
        {"Celda12", "0"},
        {"Celda13", "0"},
        {"edCont1", "Contenedor_1"},
        {"edCont2", "Contenedor_2"},
        {"edCont3", "Contenedor_3"},
        {"Seguro", 0},
        {"rgFiltro", 0},
        {"Opcion3", true},
        {"Opcion4", true},
        {"Opcion11", true},
        {"ActBusMod", true},
        {"chkRecalcularVal", true},
        {"Opcion2", true},
        {"vMax", false},
        {"ValidarContenedor", false},
        {"CheckActiva", false},
        {"chkCancela", false},
        {"Opcion7", false},
        {"vehiprefcaracteres", ""},
        {"Celda15", ""},
        {"Observacion", ""},
        {"lstDisponibles", QStringList{"Codigo", "Caracteristicas", "Marca", "Modelo"}},
        {"lstIncluir", QStringList{}},
    };
    // On a mismatch the message shows the key and the value actually read.
    for (auto i = esperado.cbegin(); i != esperado.cend(); ++i)
        QVERIFY2(v.value(i.key()) == i.value(), qPrintable(i.key() + u'=' + v.value(i.key()).toString()));
    QCOMPARE(v.size(), TablaPreferencias().size());
}

// calculo sets Opcion3, the automatic calculation. Celda10 (freight) and Seguro (insurance type)
// are only checked when it is on, which is why the same bad values pass in the "not written" rows.
// An empty value is allowed for cantidadVeh but not for Celda13.
void TstPreferencias::comprobaciones_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<bool>("calculo");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("defaults pass") << "Celda3" << QVariant("25") << true << "";
    QTest::newRow("not whole") << "Celda3" << QVariant("abc") << true
                               << "El campo \"Líneas por hoja\" debe contener un número entero";
    QTest::newRow("empty whole")
        << "Celda13" << QVariant("") << true
        << "El campo \"Intervalo del respaldo automático (en días)\" debe contener un número entero";
    QTest::newRow("empty allowed") << "cantidadVeh" << QVariant("") << true << "";
    QTest::newRow("negative") << "Celda4" << QVariant("-3") << true
                              << "El campo \"Líneas de facturas\" debe contener un número entero";
    QTest::newRow("freight") << "Celda10" << QVariant("x") << true
                             << "El campo \"Flete (%)\" debe contener un número";
    QTest::newRow("freight not written") << "Celda10" << QVariant("x") << false << "";
    QTest::newRow("no insurance type")
        << "Seguro" << QVariant(-1) << true
        << "Debe seleccionar el tipo de seguro que aplicará en el cálculo automático";
    QTest::newRow("insurance type not written") << "Seguro" << QVariant(-1) << false << "";
}

void TstPreferencias::comprobaciones()
{
    QFETCH(QString, control);
    QFETCH(QVariant, valor);
    QFETCH(bool, calculo);
    QFETCH(QString, mensaje);
    // Starting from the defaults, which pass every check, leaves the changed control as the only
    // possible failure.
    ValoresPreferencias v = LeerPreferencias();
    v[control] = valor;
    v[QStringLiteral("Opcion3")] = calculo;
    const QList<FalloPreferencia> fallos = ComprobarPreferencias(v);
    if (mensaje.isEmpty()) {
        QVERIFY(fallos.isEmpty());
        return;
    }
    QCOMPARE(fallos.size(), 1);
    QCOMPARE(fallos.first().control, control);
    QCOMPARE(fallos.first().mensaje, mensaje);
    // Only the missing insurance type is a warning; the others are shown as information.
    QCOMPARE(fallos.first().icono, control == QLatin1String("Seguro") ? Icono::Aviso : Icono::Informacion);
}

// Changes values bound for each kind of storage, saves once, and checks each destination:
// configuracion rows by section and key, the registry for Celda15, and the settings file. Celda7
// holds a quote and a semicolon and is stored verbatim, except that the blanks around it are
// trimmed.
void TstPreferencias::guardarYLeerDeNuevo()
{
    prueba::PromptsGuion guion;
    ValoresPreferencias v = LeerPreferencias();
    v[QStringLiteral("Opcion4")] = false;
    v[QStringLiteral("Celda13")] = QStringLiteral("7");
    v[QStringLiteral("Celda10")] = QStringLiteral("12.5");
    v[QStringLiteral("Seguro")] = 2;
    v[QStringLiteral("chkCancela")] = true;
    v[QStringLiteral("ValidarContenedor")] = true;
    v[QStringLiteral("Celda7")] = QStringLiteral("  Agencia O'Brien; DROP TABLE x  ");
    v[QStringLiteral("Celda15")] = QStringLiteral("/plantillas/req.rpv");
    v[QStringLiteral("rgFiltro")] = 5;
    v[QStringLiteral("vMax")] = true;
    v[QStringLiteral("Opcion2")] = false;
    v[QStringLiteral("chkMostrarFCreacion")] = true;
    v[QStringLiteral("lstDisponibles")] = QStringList{"Codigo", "Modelo"};
    v[QStringLiteral("lstIncluir")] = QStringList{"Marca", "Caracteristicas"};
    v[QStringLiteral("MensajeFactura")] = QStringLiteral("Revise\nel incoterm");
    QVERIFY(GuardarPreferencias(v));
    QVERIFY2(guion.vacio(), qPrintable(guion.vacio() ? QString() : guion.ultimo().texto));

    // Accented sections and keys are stored exactly as written.
    QCOMPARE(configuracion("búsqueda", "descripción"), QStringLiteral("0"));
    QCOMPARE(configuracion("búsqueda", "partidas por cliente"), QStringLiteral("1"));
    QCOMPARE(configuracion("respaldo", "días"), QStringLiteral("7"));
    QCOMPARE(configuracion("opciones", "cálculo"), QStringLiteral("1"));
    QCOMPARE(configuracion("opciones", "flete"), QStringLiteral("12.5"));
    QCOMPARE(configuracion("opciones", "tipo_seguro"), QStringLiteral("2"));
    // chkCancela is stored as "-1" when ticked, while ValidarContenedor below uses "1" in the 1/-1
    // form.
    QCOMPARE(configuracion("predeterminado", "chkCancela"), QStringLiteral("-1"));
    QCOMPARE(configuracion("Opciones", "ValidaContenedor"), QStringLiteral("1"));
    QCOMPARE(configuracion("perfil", "nombre"), QStringLiteral("Agencia O'Brien; DROP TABLE x"));
    QCOMPARE(configuracion("carga_fact", "not_join_desc"), QStringLiteral("Codigo|Modelo|"));
    QCOMPARE(configuracion("carga_fact", "join_desc"), QStringLiteral("Marca|Caracteristicas|"));
    QCOMPARE(configuracion("exp_dig", "cont2"), QStringLiteral("Contenedor_2"));
    QCOMPARE(configuracion("Opciones", "MensjFact"), QStringLiteral("Revise\nel incoterm"));
    QCOMPARE(LeerRegistro(QLatin1String(kTituloAplicacion), QStringLiteral("Requerimiento"),
                          QStringLiteral("Archivo")),
             QStringLiteral("/plantillas/req.rpv"));

    // The settings file on disk, read back from scratch.
    ArchivoConfiguracion ini(Ini().ruta());
    QCOMPARE(ini.leer(QStringLiteral("dua"), QStringLiteral("filtro")), QStringLiteral("5"));
    QCOMPARE(ini.leer(QStringLiteral("Ventana"), QStringLiteral("vMax")), QStringLiteral("1"));
    QCOMPARE(ini.leer(QStringLiteral("Ventana"), QStringLiteral("Maximizar")), QStringLiteral("0"));
    QCOMPARE(ini.leer(QStringLiteral("Opciones"), QStringLiteral("mostrarFechaCreacion")),
             QStringLiteral("1"));
    QCOMPARE(ini.leer(QStringLiteral("Opciones"), QStringLiteral("ValidaFact")), QStringLiteral("0"));
    // Reports true with vMax stored as "1" and Maximizar as "0".
    QVERIFY(AbrirVentanasMaximizadas());

    // Nothing but the workstation's own values goes to the settings file.
    QCOMPARE(ini.secciones(), (QStringList{"Opciones", "visual", "cargacsv", "Ventana", "dua"}));

    // Reading back gives the saved values after normalizing. For example, Celda7 comes back
    // without its surrounding blanks.
    ValoresPreferencias esperado = v;
    NormalizarPreferencias(esperado);
    QCOMPARE(LeerPreferencias(), esperado);
}

void TstPreferencias::sinCalculoQuedanFleteYSeguro()
{
    prueba::PromptsGuion guion;
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), QStringLiteral("opciones"), QStringLiteral("flete"),
                                 QStringLiteral("7.25")));
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), QStringLiteral("opciones"), QStringLiteral("tipo_seguro"),
                                 QStringLiteral("3")));
    ValoresPreferencias v = LeerPreferencias();
    v[QStringLiteral("Opcion3")] = false;
    v[QStringLiteral("Celda10")] = QStringLiteral("9");
    v[QStringLiteral("Seguro")] = -1;
    QVERIFY(ComprobarPreferencias(v).isEmpty());
    QVERIFY2(GuardarPreferencias(v), qPrintable(guion.vacio() ? QString() : guion.ultimo().texto));
    QCOMPARE(configuracion("opciones", "cálculo"), QStringLiteral("0"));
    QCOMPARE(configuracion("opciones", "flete"), QStringLiteral("7.25"));
    QCOMPARE(configuracion("opciones", "tipo_seguro"), QStringLiteral("3"));
}

// CheckActiva is stored as "1" when ticked and "-1" when not. The default importer and brand are
// saved either way.
void TstPreferencias::activoDesmarcado()
{
    ValoresPreferencias v = LeerPreferencias();
    v[QStringLiteral("CheckActiva")] = true;
    v[QStringLiteral("ComboImportador")] = QStringLiteral("Importadora Sur");
    v[QStringLiteral("edMarca")] = QStringLiteral("ACME");
    QVERIFY(GuardarPreferencias(v));
    QCOMPARE(configuracion("predeterminado", "Activo"), QStringLiteral("1"));
    v[QStringLiteral("CheckActiva")] = false;
    QVERIFY(GuardarPreferencias(v));
    QCOMPARE(configuracion("predeterminado", "Activo"), QStringLiteral("-1"));
    QCOMPARE(configuracion("predeterminado", "Imporatador"), QStringLiteral("Importadora Sur"));
    QCOMPARE(configuracion("predeterminado", "MarcaFact"), QStringLiteral("ACME"));
}

void TstPreferencias::falloDeEscrituraNoDejaNadaAMedias()
{
    prueba::PromptsGuion guion;
    // The trigger refuses the row whose key is 'nit', so the save fails partway through its
    // writes.
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QStringLiteral("CREATE TRIGGER prueba_falla BEFORE INSERT ON configuracion FOR EACH ROW "
                       "BEGIN IF NEW.clave = 'nit' THEN SIGNAL SQLSTATE '45000' SET "
                       "MESSAGE_TEXT = 'sin espacio'; END IF; END;")));
    ValoresPreferencias v = LeerPreferencias();
    v[QStringLiteral("Celda3")] = QStringLiteral("40");
    v[QStringLiteral("rgFiltro")] = 3;
    // The box comes after the rollback: no other station waits on the rows written before the failure.
    QStringList enTransaccion;
    // Runs when a prompt is raised and records whether a transaction is still open at that moment.
    // Exactly one prompt, seen with "0", is expected.
    guion.alPedir = [&](const prueba::Pedido &) {
        QSqlQuery q(m_bd.documentos());
        enTransaccion << (q.exec(QStringLiteral("SELECT @@in_transaction")) && q.next()
                              ? q.value(0).toString()
                              : QStringLiteral("?"));
    };
    const bool ok = GuardarPreferencias(v);
    // The trigger is dropped before the checks, because a failing QVERIFY returns early and would
    // leave it behind.
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(), QStringLiteral("DROP TRIGGER prueba_falla;")));
    QVERIFY(!ok);
    QVERIFY(guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("sin espacio")));
    QCOMPARE(enTransaccion, QStringList{QStringLiteral("0")});
    // No configuracion row may remain from before the failure, and the settings file must not have
    // been written.
    QCOMPARE(ObtenerValor(QStringLiteral("SELECT id_configuracion FROM configuracion"),
                          QStringLiteral("count()"), m_bd.documentos(), true),
             QStringLiteral("0"));
    QVERIFY(!QFile::exists(Ini().ruta()));
}

void TstPreferencias::observacion()
{
    // For display, "&nbsp;" becomes a plain space and line breaks stay as they are.
    QCOMPARE(ObservacionParaMostrar(QStringLiteral("Mercadería&nbsp;nueva\r\nsin&nbsp;uso")),
             QStringLiteral("Mercadería nueva\r\nsin uso"));
    // As the comment editor hands it over: blanks already as "&nbsp;", lines joined by CR LF.
    QCOMPARE(
        ObservacionDeComentario(QStringLiteral("Uno&nbsp;y&nbsp;dos,tres\r\n\r\n&nbsp;&nbsp;\r\n,cuatro")),
        QStringLiteral("Uno&nbsp;y&nbsp;dos\r\ntres\r\ncuatro"));
    // Commas and line breaks split the text into lines. Blank lines, including those with only
    // "&nbsp;", are dropped, spaces become "&nbsp;", and lines are joined by CR LF. Text with
    // nothing but separators gives an empty string.
    QCOMPARE(ObservacionDeComentario(QStringLiteral("a b\nc")), QStringLiteral("a&nbsp;b\r\nc"));
    QCOMPARE(ObservacionDeComentario(QStringLiteral(" , \r\n")), QString());
}

void TstPreferencias::longitudDeLosPredeterminados()
{
    // Without Opciones/ValidaCMM any length passes. Once it is "1", "abcd" (4 characters) is
    // refused for Marca, while "abcde" (5) passes for Modelo.
    QCOMPARE(ComprobarLongitudDefecto(QStringLiteral("Marca"), QStringLiteral("ab")), QString());
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), QStringLiteral("Opciones"), QStringLiteral("ValidaCMM"),
                                 QStringLiteral("1")));
    QCOMPARE(ComprobarLongitudDefecto(QStringLiteral("Marca"), QStringLiteral("abcd")),
             QStringLiteral("Casilla (Marca) debe de contener mas de 5 caracteres."));
    QCOMPARE(ComprobarLongitudDefecto(QStringLiteral("Modelo"), QStringLiteral("abcde")), QString());
}

void TstPreferencias::opcionesPredeterminado()
{
    // Seeds the catalogs and importers that the default-value lists are built from.
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseCatalogos(),
        QStringLiteral(
            "INSERT INTO tipo_documento (id_tipo, descripcion) VALUES ('704', 'BL MASTER'), "
            "('714', 'BL HIJO'), ('380', 'FACTURA');\n"
            "INSERT INTO emisores_doc (id_emisor, descripcion, factura, bl) VALUES "
            "('PROV', 'Proveedor', 1, 0), ('NAV', 'Naviera', 0, 1);\n"
            "INSERT INTO paises (id_pais, descripcion) VALUES ('GT', 'Guatemala'), ('CR', 'Costa Rica');")));
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(), QStringLiteral("INSERT INTO importadores (nombre, activo) VALUES ('Zeta', 1), "
                                              "('Alfa', 0);")));
    // Lists come out sorted by description. Type 380 is left out of ComboTipoDoc, ComboEmisor
    // shows only issuers with factura = 1 and ComboEmisorDoc only those with bl = 1. Countries
    // appear as "description - id". Importers are listed whether active or not, and edMarca has no
    // list.
    QCOMPARE(OpcionesPredeterminado(QStringLiteral("ComboTipoDoc")), (QStringList{"BL HIJO", "BL MASTER"}));
    QCOMPARE(OpcionesPredeterminado(QStringLiteral("ComboEmisor")), QStringList{"Proveedor"});
    QCOMPARE(OpcionesPredeterminado(QStringLiteral("ComboEmisorDoc")), QStringList{"Naviera"});
    QCOMPARE(OpcionesPredeterminado(QStringLiteral("ComboPaisDestino")),
             (QStringList{"Costa Rica - CR", "Guatemala - GT"}));
    QCOMPARE(OpcionesPredeterminado(QStringLiteral("comboImpDocEmbarque")), (QStringList{"Alfa", "Zeta"}));
    QCOMPARE(OpcionesPredeterminado(QStringLiteral("edMarca")), QStringList{});
}

QTEST_GUILESS_MAIN(TstPreferencias)
#include "tst_preferencias.moc"
