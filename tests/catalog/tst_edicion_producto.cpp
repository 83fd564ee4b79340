/*
 * Tests the product editor EdicionProducto against a test database that init reseeds before every
 * test with catalog rows, two suppliers, two importers and an empty picture folder. Each test
 * opens an editor with iniciar, fills or changes the product, and calls helpers such as
 * salirCodigo, cambiarPartida, puedeAbrirDetalle, the picture calls and guardar. It then checks
 * the returned Guardado and the rows left in the tables. A PromptsGuion is given button or file
 * answers before the call that needs them, and is checked afterwards for the messages the user
 * saw.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/almacen_productos.h"
#include "catalog/edicion_producto.h"
#include "catalog/imagenes_catalogo.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace nbx;
using prueba::PromptsGuion;

namespace {
// Title that every message checked in this file is expected to carry.
const QString kTitulo = QStringLiteral("Producto");

// A product with every required field, ready to save.
void llenar(Producto &p, const QString &codigo, qint64 proveedor, qint64 importador)
{
    // Supplier and importer ids 1 and 2 exist only because init inserts them, so tests pass only
    // those values.
    p.clave = {codigo, proveedor, importador};
    p.partida = QStringLiteral("8471300000");
    p.idMedida = QStringLiteral("UNI");
    p.identificacion = QStringLiteral("Portátil");
    p.descripcionFactura = QStringLiteral("Laptop");
    p.caracteristica = QStringLiteral("14 pulgadas");
    p.marca = QStringLiteral("Marca");
    p.modelo = QStringLiteral("M-1");
    p.estado = QStringLiteral("1");
    p.origen = QStringLiteral("CN");
}
} // namespace

// Each slot below gets a freshly cleaned and seeded database from init. Slots with a _data twin
// run once per data row.
class TstEdicionProducto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void mismoCodigoEnDosImportadores();
    void aplicabilidadPorPrefijo_data();
    void aplicabilidadPorPrefijo();
    void detalleRequiereDatos();
    void partidaCompletaSobrescribeDescripciones();
    void otroProductoConservaDatos();
    void caracteristicasBorradasSoloConCopiaVacia();
    void imagenQuitadaBorraSuArchivo_data();
    void imagenQuitadaBorraSuArchivo();
    void imagenNuevaSobreLaQuitada();
    void imagenQueNoEsImagenYCopiaFallida();
    void partidaQueNoEsDelArancel_data();
    void partidaQueNoEsDelArancel();
    void textoConComillasYSql();
    void productoEHijasEnUnaTransaccion();

private:
    // Runs setup SQL on the given connection. A failure reports the server error together with the
    // statement.
    void ejecutar(const QSqlDatabase &db, const QString &sql);
    // Reads the first column of the first row from the documents connection. It returns "<sin
    // fila>" when the query fails or yields no row, so this stays distinct from the empty string
    // that a NULL value gives.
    QString valor(const QString &sql);
    // Writes a 4×4 solid blue picture, which is enough for any check that needs a real, decodable
    // image file.
    void crearImagen(const QString &ruta, const char *formato = "PNG");

    // Owns both connections: catalogos for reference data and documentos for products, suppliers
    // and configuration.
    prueba::BaseDatosPrueba m_bd;
    // Folder for product pictures. init stores its path in the configuration and empties it before
    // every test.
    QTemporaryDir m_imagenes;
};

void TstEdicionProducto::ejecutar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + QStringLiteral(" in ") + sql));
}

QString TstEdicionProducto::valor(const QString &sql)
{
    QSqlQuery q(m_bd.documentos());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<sin fila>");
    return q.value(0).toString();
}

void TstEdicionProducto::crearImagen(const QString &ruta, const char *formato)
{
    QImage i(4, 4, QImage::Format_RGB32);
    i.fill(Qt::blue);
    QVERIFY(i.save(ruta, formato));
}

void TstEdicionProducto::initTestCase()
{
    QString error;
    // Preparing the schema once is a precondition for every test. Its error text explains why
    // nothing else can run.
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    QVERIFY(m_imagenes.isValid());
}

void TstEdicionProducto::init()
{
    // Data left by the previous test is cleared first, so the counts checked later start from
    // zero.
    m_bd.limpiar();
    const QSqlDatabase c = m_bd.catalogos();
    ejecutar(c, QStringLiteral("INSERT INTO unidades (id_unidad, descripcion) VALUES ('UNI', 'UNIDAD'), "
                               "('KGS', 'KILOGRAMO')"));
    ejecutar(c,
             QStringLiteral("INSERT INTO estado_mercaderia (id_estado, descripcion) VALUES ('1', 'NUEVAS')"));
    ejecutar(c, QStringLiteral("INSERT INTO paises (id_pais, descripcion) VALUES ('CN', 'CHINA')"));
    // These codes set up cases for the lookups. 8471 is a 4-character heading. 8471300000,
    // 8471410000 and 8471490000 are three lines under it. The other two codes serve the
    // 6-character and characteristics-only cases.
    ejecutar(c, QStringLiteral("INSERT INTO sac (codigo, descripcion) VALUES ('8471', 'Máquinas'), "
                               "('8471300000', 'Máquinas portátiles'), ('8471410000', 'Las demás máquinas'), "
                               "('8471490000', 'Otras'), ('8703231000', 'Automóviles nuevos'), "
                               "('6109100000', 'T-shirts de algodón')"));
    // The heading's row gives the unit of its lines; a line's own row wins.
    ejecutar(c, QStringLiteral("INSERT INTO medida_partida (partida, id_unidad, predeterminado) VALUES "
                               "('8471', 'KGS', 1), ('8471300000', 'UNI', 1), ('8471300000', 'KGS', 0)"));
    // Label names used when the characteristic text is rebuilt: COMPO reads COMPOSICIÓN and TALLA
    // reads TALLA.
    ejecutar(c,
             QStringLiteral("INSERT INTO cat_descripciones_minimas_tablas (codigo_etiqueta, nombre_etiqueta, "
                            "tipo_catalogo) VALUES ('COMPO', 'COMPOSICIÓN', 2), ('TALLA', 'TALLA', 2)"));
    // Prefixes of 4, 6 and 10 characters with tipo_catalogo 1, plus one tipo 2 row.
    // aplicabilidadPorPrefijo relies on exactly these rows.
    ejecutar(
        c, QStringLiteral("INSERT INTO cat_iniciso_descripcion_caracteristicas (inciso, codigo_etiqueta, "
                          "tipo_catalogo) VALUES ('8471', 'X', 1), ('870323', 'Y', 1), ('6109', 'COMPO', 2), "
                          "('0901210000', 'Z', 1)"));
    const QSqlDatabase d = m_bd.documentos();
    ejecutar(
        d, QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre) VALUES (1, 'Prov'), (2, 'Otro')"));
    ejecutar(
        d, QStringLiteral("INSERT INTO importadores (id_importador, nombre) VALUES (1, 'Imp'), (2, 'Imp2')"));
    QSqlQuery q(d);
    // Bound rather than concatenated, so a temp path with quotes or backslashes is stored exactly.
    // Native separators keep the format the editor reads on each platform.
    q.prepare(QStringLiteral("INSERT INTO configuracion (seccion, clave, valor) VALUES ('reportes', "
                             "'imagenes_dec_zoli', ?)"));
    q.addBindValue(QDir::toNativeSeparators(m_imagenes.path()));
    QVERIFY(q.exec());
    // Pictures written by an earlier test would otherwise make the file-existence checks pass or
    // fail for the wrong reason.
    for (const QString &f : QDir(m_imagenes.path()).entryList(QDir::Files))
        QFile::remove(QDir(m_imagenes.path()).filePath(f));
}

void TstEdicionProducto::mismoCodigoEnDosImportadores()
{
    PromptsGuion guion;
    Interlocutor yo;
    // The key is code, supplier and importer. With supplier 1 fixed, X-1 is new for each importer,
    // so both saves must succeed.
    for (const qint64 importador : {1, 2}) {
        EdicionProducto e(yo);
        QVERIFY(e.iniciar({}, true));
        llenar(e.producto(), QStringLiteral("X-1"), 1, importador);
        QVERIFY(e.salirCodigo());
        // Queued answer to the "another product?" question. Answering No is why g.cerrar is set
        // and g.otro is not.
        guion.responderBoton(BotonNo); // no other product
        const EdicionProducto::Guardado g = e.guardar();
        QVERIFY(g.resultado);
        QVERIFY(g.cerrar);
        QCOMPARE(e.codigoGuardado(), std::optional<QString>(QStringLiteral("X-1")));
    }
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM productos WHERE codigo = 'X-1'")),
             QStringLiteral("2"));

    // The same pair again: leaving the code already says so, and saving writes nothing.
    guion.limpiar();
    // A third editor reuses the key X-1/1/1. The changed identificacion later shows that the
    // stored row was not overwritten.
    EdicionProducto e(yo);
    QVERIFY(e.iniciar({}, true));
    llenar(e.producto(), QStringLiteral("X-1"), 1, 1);
    e.producto().identificacion = QStringLiteral("Otra");
    // Leaving the code field already checks the key. It returns false, shows the message and
    // clears the code.
    QVERIFY(!e.salirCodigo());
    QVERIFY(
        guion.huboMensaje(kTitulo, QStringLiteral("Por favor verificar el código X-1, ya fue ingresado.")));
    QVERIFY(e.producto().clave.codigo.isEmpty());
    e.producto().clave.codigo = QStringLiteral("X-1");
    // Even with the code typed back, guardar rejects the duplicate without closing and clears the
    // code again. Only the two earlier rows remain.
    const EdicionProducto::Guardado g = e.guardar();
    QCOMPARE(g.resultado.desenlace, Desenlace::Rechazo);
    QCOMPARE(g.resultado.mensaje, MensajeCodigoRepetido(QStringLiteral("X-1")));
    QVERIFY(!g.cerrar);
    QVERIFY(e.producto().clave.codigo.isEmpty());
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM productos")), QStringLiteral("2"));
    QCOMPARE(valor(QStringLiteral(
                 "SELECT identificacion FROM productos WHERE codigo = 'X-1' AND id_importador = 1")),
             QStringLiteral("Portátil"));
}

void TstEdicionProducto::aplicabilidadPorPrefijo_data()
{
    QTest::addColumn<QString>("partida");
    QTest::addColumn<bool>("aplica");
    // 8471300000 matches through its first four characters, because the row '8471' has
    // tipo_catalogo 1.
    QTest::newRow("4 caracteres bastan") << "8471300000" << true;
    QTest::newRow("6 caracteres") << "8703231000" << true;
    QTest::newRow("10 caracteres") << "0901210000" << true;
    // Only 0901210000 is listed at 10 characters, and a 10-character entry must match the whole
    // line.
    QTest::newRow("otro inciso de 10") << "0901220000" << false;
    // 6109 is listed only with tipo_catalogo 2. No tipo 1 prefix matches, so neither detail
    // applies.
    QTest::newRow("solo filas de caracteristicas (tipo 2)") << "6109100000" << false;
    QTest::newRow("ninguna longitud") << "9999999999" << false;
}

void TstEdicionProducto::aplicabilidadPorPrefijo()
{
    QFETCH(QString, partida);
    QFETCH(bool, aplica);
    PromptsGuion guion;
    Interlocutor yo;
    EdicionProducto e(yo);
    QVERIFY(e.iniciar({}, true));
    llenar(e.producto(), QStringLiteral("X-1"), 1, 1);
    e.producto().partida = partida;
    // Both detail windows share the same applicability rule. They must agree on every row.
    QCOMPARE(e.puedeAbrirDetalle(DetalleProducto::Caracteristicas), aplica);
    QCOMPARE(e.puedeAbrirDetalle(DetalleProducto::DescripcionesMinimas), aplica);
    if (!aplica) {
        // A refusal shows one informational message per detail, with the leading and trailing
        // spaces the text carries.
        QVERIFY(guion.huboMensaje(
            kTitulo, QStringLiteral(" La partida seleccionada no aplica para Caracteristicas ")));
        QVERIFY(guion.huboMensaje(
            kTitulo, QStringLiteral(" La partida seleccionada no aplica para Descripciones Minimas ")));
    } else {
        // An applicable line must open without any message being shown.
        QVERIFY(guion.vacio());
    }
}

void TstEdicionProducto::detalleRequiereDatos()
{
    PromptsGuion guion;
    Interlocutor yo;
    EdicionProducto e(yo);
    QVERIFY(e.iniciar({}, true));
    // Each missing value in turn, in the order the user is told.
    const QStringList mensajes{
        QStringLiteral(" No ingreso Codigo "), QStringLiteral(" No ingreso el Importador"),
        QStringLiteral(" No ingreso el Proveedor"), QStringLiteral(" No ingreso la Partida")};
    // After the three fills the fourth pass still fails, since the line is never filled. Exactly
    // one message shows per attempt.
    for (const QString &m : mensajes) {
        guion.limpiar();
        QVERIFY(!e.puedeAbrirDetalle(DetalleProducto::Caracteristicas));
        QCOMPARE(guion.pedidos().size(), 1);
        QCOMPARE(guion.ultimo().texto, m);
        QCOMPARE(guion.ultimo().icono, Icono::Informacion);
        Producto &p = e.producto();
        if (m.contains(QLatin1String("Codigo")))
            p.clave.codigo = QStringLiteral("X");
        else if (m.contains(QLatin1String("Importador")))
            p.clave.idImportador = 1;
        else if (m.contains(QLatin1String("Proveedor")))
            p.clave.idProveedor = 1;
    }
}

void TstEdicionProducto::partidaCompletaSobrescribeDescripciones()
{
    ejecutar(m_bd.documentos(),
             QStringLiteral(
                 "INSERT INTO productos (codigo, id_proveedor, id_importador, id_medida, identificacion, "
                 "descripcion_factura, partida) VALUES ('P', 1, 1, 'KGS', 'vieja', 'vieja f', "
                 "'8703231000')"));
    PromptsGuion guion;
    Interlocutor yo;
    EdicionProducto e(yo);
    // An existing product is opened with false, and its stored descriptions are loaded as they
    // are.
    QVERIFY(e.iniciar({QStringLiteral("P"), 1, 1}, false));
    QCOMPARE(e.producto().identificacion, QStringLiteral("vieja"));

    // While typing: suggestions by prefix, the descriptions stay.
    QVERIFY(e.cambiarPartida(QStringLiteral(" 84714")));
    QCOMPARE(e.sugerencias().size(), 2);
    QCOMPARE(e.sugerencias().at(0).codigo, QStringLiteral("8471410000"));
    QCOMPARE(e.producto().identificacion, QStringLiteral("vieja"));
    // "_" typed is a character, not any character.
    QVERIFY(e.cambiarPartida(QStringLiteral("84_1")));
    QVERIFY(e.sugerencias().isEmpty());

    // A whole line: both descriptions and the unit follow it, in an existing product too.
    QVERIFY(e.cambiarPartida(QStringLiteral("8471300000")));
    QCOMPARE(e.producto().identificacion, QStringLiteral("Máquinas portátiles"));
    QCOMPARE(e.producto().descripcionFactura, QStringLiteral("Máquinas portátiles"));
    QCOMPARE(e.producto().idMedida, QStringLiteral("UNI"));
    QCOMPARE(e.sugerencias().size(), 1);
    QCOMPARE(e.sugerencias().at(0).unidad, QStringLiteral("UNI"));
    // A line without a row of its own takes its heading's unit.
    QVERIFY(e.cambiarPartida(QStringLiteral("8471490000")));
    QCOMPARE(e.producto().idMedida, QStringLiteral("KGS"));
    QCOMPARE(e.producto().identificacion, QStringLiteral("Otras"));

    // A suggestion chosen: its code and unit; the description only when there is none.
    QVERIFY(e.cambiarPartida(QStringLiteral("84713")));
    e.producto().identificacion = QStringLiteral("propia");
    e.elegirSugerencia(0);
    QCOMPARE(e.producto().partida, QStringLiteral("8471300000"));
    QCOMPARE(e.producto().identificacion, QStringLiteral("propia"));
    QCOMPARE(e.producto().idMedida, QStringLiteral("UNI"));
    QVERIFY(guion.vacio());
}

void TstEdicionProducto::otroProductoConservaDatos()
{
    PromptsGuion guion;
    Interlocutor yo;
    EdicionProducto e(yo);
    QVERIFY(e.iniciar({}, true));
    // Supplier 2 and importer 1 are values the next product should keep after "another product".
    llenar(e.producto(), QStringLiteral("A-1"), 2, 1);
    QSqlQuery q(m_bd.documentos());
    // Rows written into the editor's work table are copied into productos_caracteristicas when the
    // product is saved.
    QVERIFY(
        q.exec(QStringLiteral("INSERT INTO ") + e.trabajo().tablaCaracteristicas() +
               QStringLiteral(" (codigo, id_caracteristicas, nombre_catalogo) VALUES ('A-1', 1, 'COMPO')")));
    int refrescos = 0;
    // The callback runs once per successful save, which the count below checks.
    e.alGuardar([&] { ++refrescos; });
    // Yes to "another product?" sets g.otro instead of closing, and resets the editor for a new
    // product.
    guion.responderBoton(BotonSi);
    const EdicionProducto::Guardado g = e.guardar();
    QVERIFY(g.resultado);
    QVERIFY(g.otro);
    QVERIFY(!g.cerrar);
    QCOMPARE(refrescos, 1);
    QVERIFY(guion.huboMensaje(
        kTitulo, QStringLiteral("Datos ingresados correctamente ¿Desea ingresar otro producto?")));
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM productos_caracteristicas WHERE codigo = 'A-1'")),
             QStringLiteral("1"));

    const Producto &p = e.producto();
    // After the reset the editor is in new mode. It keeps the supplier, importer, brand, model,
    // state and origin, and clears the key code, line, descriptions, characteristic and unit.
    QVERIFY(e.esNuevo());
    QCOMPARE(p.clave.idProveedor, 2);
    QCOMPARE(p.clave.idImportador, 1);
    QCOMPARE(p.marca, QStringLiteral("Marca"));
    QCOMPARE(p.modelo, QStringLiteral("M-1"));
    QCOMPARE(p.estado, QStringLiteral("1"));
    QCOMPARE(p.origen, QStringLiteral("CN"));
    for (const QString &vacio :
         {p.clave.codigo, p.partida, p.identificacion, p.descripcionFactura, p.caracteristica, p.idMedida})
        QVERIFY(vacio.isEmpty());
    int filas = -1;
    // The work copy is emptied too, so A-1's characteristic rows cannot carry over to A-2.
    QVERIFY(e.trabajo().contarCaracteristicas(filas));
    QCOMPARE(filas, 0);

    // The next product saves with the kept values.
    llenar(e.producto(), QStringLiteral("A-2"), 2, 1);
    guion.responderBoton(BotonNo);
    QVERIFY(e.guardar().cerrar);
    // Zero rows for A-2 proves that the emptied work copy, and not A-1's rows, was saved.
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM productos_caracteristicas WHERE codigo = 'A-2'")),
             QStringLiteral("0"));
}

void TstEdicionProducto::caracteristicasBorradasSoloConCopiaVacia()
{
    const QSqlDatabase d = m_bd.documentos();
    ejecutar(d,
             QStringLiteral("INSERT INTO productos (codigo, id_proveedor, id_importador) VALUES ('C', 1, 1), "
                            "('S', 1, 1)"));
    // C of importer 1 has two characteristic rows. The row under importer 2 must survive every
    // save of C/1/1.
    ejecutar(d, QStringLiteral("INSERT INTO productos_caracteristicas (codigo, id_proveedor, id_importador, "
                               "id_caracteristicas, nombre_catalogo, descripcion_catalogo, texto) VALUES "
                               "('C', 1, 1, 1, 'COMPO', 'ALGODÓN', '100'), ('C', 1, 1, 2, 'TALLA', 'M', ''), "
                               "('C', 1, 2, 1, 'COMPO', 'otro importador', '')"));
    ejecutar(
        d, QStringLiteral("INSERT INTO productos_descripciones_minimas (codigo, id_proveedor, id_importador, "
                          "descripcion_catalogo) VALUES ('C', 1, 1, 'CAMISETA')"));
    PromptsGuion guion;
    Interlocutor yo;
    // Opens C/1/1, fills it, runs the optional step, answers No to "another product?" and saves.
    // Each call uses a new editor.
    const auto guardar = [&](const QString &codigo, const std::function<void(EdicionProducto &)> &antes) {
        EdicionProducto e(yo);
        QVERIFY(e.iniciar({codigo, 1, 1}, false));
        llenar(e.producto(), codigo, 1, 1);
        if (antes)
            antes(e);
        guion.responderBoton(BotonNo); // stay in the window
        QVERIFY(e.guardar().resultado);
    };
    // GROUP_CONCAT returns a NULL row when nothing matches, so valor yields an empty string rather
    // than "<sin fila>".
    const QString caracteristicas = QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT(id_caracteristicas, nombre_catalogo) ORDER BY id_caracteristicas) "
        "FROM productos_caracteristicas WHERE codigo = 'C' AND id_importador = 1");

    // Never opened: the copies hold what was stored, so nothing is lost.
    guardar(QStringLiteral("C"), {});
    QCOMPARE(valor(caracteristicas), QStringLiteral("1COMPO,2TALLA"));
    QCOMPARE(valor(QStringLiteral("SELECT descripcion_catalogo FROM productos_descripciones_minimas")),
             QStringLiteral("CAMISETA"));

    // The characteristics text rebuilt from the rows, as after the item window.
    guardar(QStringLiteral("C"), [](EdicionProducto &e) {
        // The text is rebuilt from the work rows in id order. Each row is label name, catalog
        // value and text, joined by spaces. Rows are joined with "|", and an empty text adds
        // nothing: COMPOSICIÓN ALGODÓN 100|TALLA M.
        QVERIFY(e.despuesDeDetalle(DetalleProducto::Caracteristicas));
        QCOMPARE(e.producto().caracteristica, QStringLiteral("COMPOSICIÓN ALGODÓN 100|TALLA M"));
    });

    // Emptied by the item window: the characteristics go, the minimum description stays when its
    // copy is emptied too.
    guardar(QStringLiteral("C"), [&](EdicionProducto &e) {
        QSqlQuery q(d);
        // Emptying both work tables, as the item window would, is the only way stored
        // characteristics get deleted.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM ") + e.trabajo().tablaCaracteristicas()));
        QVERIFY(q.exec(QStringLiteral("DELETE FROM ") + e.trabajo().tablaDescripcion()));
    });
    // The characteristics of C/1/1 are gone, while the minimum description below is still stored.
    QCOMPARE(valor(caracteristicas), QString());
    QCOMPARE(valor(QStringLiteral("SELECT descripcion_catalogo FROM productos_descripciones_minimas")),
             QStringLiteral("CAMISETA"));
    // The same code of another importer keeps its rows.
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM productos_caracteristicas WHERE id_importador = 2")),
             QStringLiteral("1"));
}

void TstEdicionProducto::imagenQuitadaBorraSuArchivo_data()
{
    QTest::addColumn<bool>("compartida");
    QTest::newRow("solo este producto") << false;
    QTest::newRow("el mismo código de otro proveedor la muestra") << true;
}

void TstEdicionProducto::imagenQuitadaBorraSuArchivo()
{
    QFETCH(bool, compartida);
    const QSqlDatabase d = m_bd.documentos();
    ejecutar(d,
             QStringLiteral("INSERT INTO productos (codigo, id_proveedor, id_importador, tipo_imagen) VALUES "
                            "('A/1', 1, 1, '.png')"));
    if (compartida)
        ejecutar(d, QStringLiteral(
                        "INSERT INTO productos (codigo, id_proveedor, id_importador, tipo_imagen) VALUES "
                        "('A/1', 2, 1, '.png')"));
    // The file name comes from NombreImagenProducto, the same helper the editor is expected to
    // use, so the code's slash needs no handling here.
    const QString archivo =
        QDir(m_imagenes.path()).filePath(NombreImagenProducto(QStringLiteral("A/1"), ".png"));
    crearImagen(archivo);
    PromptsGuion guion;
    Interlocutor yo;
    EdicionProducto e(yo);
    QVERIFY(e.iniciar({QStringLiteral("A/1"), 1, 1}, false));
    // Opening a product whose tipo_imagen is set resolves its picture inside the configured
    // folder. The paths are compared canonically to ignore separator and symlink differences.
    QCOMPARE(QFileInfo(e.rutaImagen()).canonicalFilePath(), QFileInfo(archivo).canonicalFilePath());
    llenar(e.producto(), QStringLiteral("A/1"), 1, 1);
    e.producto().tipoImagen = QStringLiteral(".png");
    // Removing clears the path at once. The file itself is only dealt with when guardar runs.
    e.eliminarImagen();
    QVERIFY(e.rutaImagen().isEmpty());
    guion.responderBoton(BotonNo);
    QVERIFY(e.guardar().resultado);
    QCOMPARE(valor(QStringLiteral("SELECT tipo_imagen FROM productos WHERE id_proveedor = 1")), QString());
    // The file is deleted only when no other product with the same code still records a picture.
    // In the shared case supplier 2's row keeps it.
    QCOMPARE(QFileInfo::exists(archivo), compartida);
}

void TstEdicionProducto::imagenNuevaSobreLaQuitada()
{
    // Removed, then a new picture of the same kind chosen: the new file is not deleted.
    ejecutar(m_bd.documentos(), QStringLiteral("INSERT INTO productos (codigo, id_proveedor, id_importador, "
                                               "tipo_imagen) VALUES ('B', 1, 1, '.png')"));
    // The stored file name for code B with .png. The new picture must land on this same path.
    const QString archivo = QDir(m_imagenes.path()).filePath(QStringLiteral("p_B.png"));
    crearImagen(archivo);
    QTemporaryDir fuera;
    const QString nueva = fuera.filePath(QStringLiteral("nueva.png"));
    crearImagen(nueva);
    PromptsGuion guion;
    Interlocutor yo;
    EdicionProducto e(yo);
    QVERIFY(e.iniciar({QStringLiteral("B"), 1, 1}, false));
    llenar(e.producto(), QStringLiteral("B"), 1, 1);
    e.producto().tipoImagen = QStringLiteral(".png");
    e.eliminarImagen();
    // Queued answer to the file dialog that agregarImagen opens.
    guion.responder(nueva);
    QVERIFY(e.agregarImagen());
    guion.responderBoton(BotonNo);
    QVERIFY(e.guardar().resultado);
    QCOMPARE(valor(QStringLiteral("SELECT tipo_imagen FROM productos")), QStringLiteral(".png"));
    QFile a(archivo), b(nueva);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Equal bytes show that the chosen picture replaced the old file, and that removing the
    // earlier picture did not delete the new copy.
    QCOMPARE(a.readAll(), b.readAll());
}

void TstEdicionProducto::imagenQueNoEsImagenYCopiaFallida()
{
    QTemporaryDir fuera;
    // A .jpg extension holding text. The content, not the extension, decides whether it counts as
    // a picture.
    const QString texto = fuera.filePath(QStringLiteral("foto.jpg"));
    QFile f(texto);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("no soy una imagen");
    f.close();
    const QString imagen = fuera.filePath(QStringLiteral("foto.png"));
    crearImagen(imagen);

    PromptsGuion guion;
    Interlocutor yo;
    EdicionProducto e(yo);
    QVERIFY(e.iniciar({}, true));
    llenar(e.producto(), QStringLiteral("N-1"), 1, 1);
    guion.responder(texto);
    // A rejected file shows "no es una imagen" and leaves tipoImagen unset.
    QVERIFY(!e.agregarImagen());
    QVERIFY(guion.huboMensaje(kTitulo, QStringLiteral("no es una imagen")));
    QVERIFY(e.producto().tipoImagen.isEmpty());

    // The picture folder is gone: the product is saved, without the extension, and the user told.
    guion.responder(imagen);
    QVERIFY(e.agregarImagen());
    QCOMPARE(e.producto().tipoImagen, QStringLiteral(".png"));
    ejecutar(
        m_bd.documentos(),
        QStringLiteral("UPDATE configuracion SET valor = '/no/existe/' WHERE clave = 'imagenes_dec_zoli'"));
    // The editor is restarted for N-1 after the folder setting points to a path that does not
    // exist.
    QVERIFY(e.iniciar({}, true));
    llenar(e.producto(), QStringLiteral("N-1"), 1, 1);
    guion.responder(imagen);
    QVERIFY(e.agregarImagen());
    guion.limpiar();
    // Answers are used in order: Aceptar closes the missing-folder message, then No answers
    // "another product?".
    guion.responderBoton(BotonAceptar);
    guion.responderBoton(BotonNo);
    QVERIFY(e.guardar().resultado);
    // The product row is still saved, but tipo_imagen stays empty because the picture could not be
    // copied.
    QCOMPARE(valor(QStringLiteral("SELECT tipo_imagen FROM productos WHERE codigo = 'N-1'")), QString());
    QVERIFY(guion.huboMensaje(kTitulo, QStringLiteral("La carpeta de imágenes no existe")));
}

void TstEdicionProducto::partidaQueNoEsDelArancel_data()
{
    QTest::addColumn<QString>("partida");
    // Every row here must be rejected with the same message: a 9-character line, a heading that
    // exists only in 4 characters, and a 10-character line missing from sac.
    QTest::newRow("9 caracteres") << "847130000";
    QTest::newRow("encabezado") << "8471";
    QTest::newRow("no existe") << "8471999999";
}

void TstEdicionProducto::partidaQueNoEsDelArancel()
{
    QFETCH(QString, partida);
    PromptsGuion guion;
    Interlocutor yo;
    EdicionProducto e(yo);
    QVERIFY(e.iniciar({}, true));
    llenar(e.producto(), QStringLiteral("X-9"), 1, 1);
    e.producto().partida = partida;
    // No button is queued, since a rejected save asks nothing more.
    const EdicionProducto::Guardado g = e.guardar();
    QCOMPARE(g.resultado.desenlace, Desenlace::Rechazo);
    QVERIFY(guion.huboMensaje(kTitulo, QStringLiteral("no es una partida arancelaria de 10 caracteres")));
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM productos")), QStringLiteral("0"));

    // An empty required field is told first.
    guion.limpiar();
    // A brand of only blanks counts as empty, so the required-fields message comes before the line
    // check.
    e.producto().marca = QStringLiteral("   ");
    QVERIFY(!e.guardar().resultado);
    QVERIFY(guion.huboMensaje(kTitulo, QStringLiteral("Verificar que estén llenas todos los campos.")));
}

void TstEdicionProducto::textoConComillasYSql()
{
    // Quotes, a backslash, a statement separator, a comment marker and the LIKE wildcards. It
    // serves as the key code too, so the key must round-trip as well.
    const QString malo = QStringLiteral("O'Brien \"x\" \\'; DROP TABLE productos; -- %_");
    PromptsGuion guion;
    Interlocutor yo;
    EdicionProducto e(yo);
    QVERIFY(e.iniciar({}, true));
    Producto &p = e.producto();
    llenar(p, malo, 1, 1);
    p.identificacion = p.descripcionFactura = p.caracteristica = malo;
    // Brand and model are cut to their limits, so the comparison checks storage and not
    // truncation.
    p.marca = malo.left(kLargoMarca);
    p.modelo = malo.right(kLargoModelo);
    const Producto esperado = p;
    guion.responderBoton(BotonNo);
    QVERIFY(e.guardar().resultado);

    Producto leido;
    bool existe = false;
    // Read back through AlmacenProductos, so each field is compared exactly as the store returns
    // it.
    QVERIFY(AlmacenProductos().leer(esperado.clave, leido, existe));
    QVERIFY(existe);
    QCOMPARE(leido.clave, esperado.clave);
    QCOMPARE(leido.identificacion, malo);
    QCOMPARE(leido.descripcionFactura, malo);
    QCOMPARE(leido.caracteristica, malo);
    QCOMPARE(leido.marca, esperado.marca);
    QCOMPARE(leido.modelo, esperado.modelo);
}

void TstEdicionProducto::productoEHijasEnUnaTransaccion()
{
    // The trigger is the test's set-up: the administrator's.
    QVERIFY(m_bd.ejecutarAdministrador(
        m_bd.baseDocumentos(),
        QStringLiteral("CREATE TRIGGER prueba_falla BEFORE INSERT ON productos_caracteristicas FOR EACH ROW "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla a proposito'")));
    PromptsGuion guion;
    Interlocutor yo;
    EdicionProducto e(yo);
    QVERIFY(e.iniciar({}, true));
    llenar(e.producto(), QStringLiteral("T-1"), 1, 1);
    QSqlQuery q(m_bd.documentos());
    // One work row is needed so that guardar reaches the failing child insert.
    QVERIFY(q.exec(QStringLiteral("INSERT INTO ") + e.trabajo().tablaCaracteristicas() +
                   QStringLiteral(" (codigo, id_caracteristicas) VALUES ('T-1', 1)")));
    const EdicionProducto::Guardado g = e.guardar();
    // Dropped right after guardar, before any check that could stop the test, so later tests do
    // not inherit the trigger.
    m_bd.ejecutarAdministrador(m_bd.baseDocumentos(), QStringLiteral("DROP TRIGGER prueba_falla"));
    QCOMPARE(g.resultado.desenlace, Desenlace::Fallo);
    QVERIFY2(g.resultado.mensaje.contains(QStringLiteral("falla a proposito")),
             qPrintable(g.resultado.mensaje));
    QVERIFY(guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("falla a proposito")));
    // No product row remains, so the product and its child rows were written as one unit that was
    // undone together.
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM productos")), QStringLiteral("0"));
    // The work copy is still there for another try.
    int filas = 0;
    QVERIFY(e.trabajo().contarCaracteristicas(filas));
    QCOMPARE(filas, 1);
}

QTEST_MAIN(TstEdicionProducto)
#include "tst_edicion_producto.moc"
