/*
 * Tests the Tproducto product form and the TfrmPartidaxProveedor dialog. They are opened either
 * from a catalog list row through AbrirRegistro or built directly. init seeds both databases
 * before every test. The catalogs get units, goods state, countries, two tariff lines with a
 * default unit, and characteristic labels. The documents database gets two suppliers with the same
 * name, one importer, the image folder setting and two products sharing code TS-1. Forms that
 * AbrirRegistro opens modally are driven by alAbrirModal from the event loop, while PromptsGuion
 * scripts the answers to messages and file pickers. cleanup unregisters the Caracteristicas window
 * so the registration in ventanasDeDetalle does not reach later tests.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/listados_catalogos.h"
#include "catalog/ui/comandos_catalogo.h"
#include "catalog/ui/frm_partida_proveedor.h"
#include "catalog/ui/frm_producto.h"
#include "catalog/ui/registro_listados.h"
#include "catalog/ui/ventanas_item.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace nbx;
using prueba::PromptsGuion;

namespace {
// Runs accion on the next modal dialog that opens.
void alAbrirModal(std::function<void(QWidget *)> accion)
{
    // AbrirRegistro blocks while its modal form runs, so the action has to come from the event
    // loop the form spins. A timer polling every 5 ms provides that. The timer has no parent; it
    // stops itself and is freed with deleteLater on the first modal widget it finds, and the
    // action runs once.
    auto *t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, accion] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            t->stop();
            t->deleteLater();
            accion(m);
        }
    });
    t->start();
}

void capturar(QWidget *w, const QString &nombre)
{
    // A screenshot is saved only when NBX_CAPTURAS names a folder. When the variable is unset or
    // empty, nothing is written.
    const QString carpeta = qEnvironmentVariable("NBX_CAPTURAS");
    if (!carpeta.isEmpty())
        w->grab().save(QDir(carpeta).filePath(nombre));
}
} // namespace

class TstFrmProducto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void editarDesdeElListadoPorSuClave();
    void nuevoDesdeLosControles();
    void ventanasDeDetalle();
    void partidaDelProveedorDesdeElListado();

private:
    void ejecutar(const QSqlDatabase &db, const QString &sql);
    QString valor(const QString &sql);

    prueba::BaseDatosPrueba m_bd;
    // This temporary folder is the image folder named in configuracion. Saved product pictures
    // land here.
    QTemporaryDir m_imagenes;
};

// Takes the connection explicitly because init seeds both the catalogs database and the documents
// database.
void TstFrmProducto::ejecutar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + QStringLiteral(" in ") + sql));
}

QString TstFrmProducto::valor(const QString &sql)
{
    QSqlQuery q(m_bd.documentos());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<sin fila>");
    return q.value(0).toString();
}

void TstFrmProducto::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    // Catalog commands are registered once for the whole case, before any AbrirRegistro call
    // below.
    RegistrarComandosCatalogo();
}

void TstFrmProducto::init()
{
    m_bd.limpiar();
    // The folder is emptied and recreated so the p_TS-2.jpg check sees only files written by the
    // current test.
    QDir(m_imagenes.path()).removeRecursively();
    QDir().mkpath(m_imagenes.path());
    const QSqlDatabase c = m_bd.catalogos();
    ejecutar(c, QStringLiteral("INSERT INTO unidades (id_unidad, descripcion) VALUES ('UNI', 'UNIDAD'), "
                               "('KGS', 'KILOGRAMO')"));
    ejecutar(c,
             QStringLiteral("INSERT INTO estado_mercaderia (id_estado, descripcion) VALUES ('1', 'NUEVAS')"));
    ejecutar(c, QStringLiteral("INSERT INTO paises (id_pais, descripcion) VALUES ('CN', 'CHINA'), "
                               "('US', 'ESTADOS UNIDOS')"));
    ejecutar(c, QStringLiteral("INSERT INTO sac (codigo, descripcion, tarifa, iva) VALUES "
                               "('6109100000', 'T-shirts de algodón', '15', '12'), "
                               "('6109900000', 'T-shirts de las demás materias', '15', '12')"));
    // 6109100000 has UNI as its default unit. Typing that line in the form selects UNI.
    ejecutar(c, QStringLiteral("INSERT INTO medida_partida (partida, id_unidad, predeterminado) VALUES "
                               "('6109100000', 'UNI', 1)"));
    ejecutar(c,
             QStringLiteral("INSERT INTO cat_descripciones_minimas_tablas (codigo_etiqueta, nombre_etiqueta, "
                            "tipo_catalogo) VALUES ('COMPO', 'COMPOSICIÓN', 2)"));
    ejecutar(c,
             QStringLiteral("INSERT INTO cat_iniciso_descripcion_caracteristicas (inciso, codigo_etiqueta, "
                            "tipo_catalogo) VALUES ('6109', 'NCPRE', 1)"));
    const QSqlDatabase d = m_bd.documentos();
    // Two suppliers with one name: the list's hidden ids tell them apart.
    ejecutar(d, QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre) VALUES (1, 'Textiles'), "
                               "(2, 'Textiles')"));
    ejecutar(d, QStringLiteral("INSERT INTO importadores (id_importador, nombre) VALUES (1, 'Imp')"));
    QSqlQuery q(d);
    q.prepare(QStringLiteral("INSERT INTO configuracion (seccion, clave, valor) VALUES ('reportes', "
                             "'imagenes_dec_zoli', ?)"));
    // Stored with a trailing slash; the form saves a product's picture in this folder as p_<code>
    // plus the image extension.
    q.addBindValue(m_imagenes.path() + u'/');
    QVERIFY(q.exec());
    // Both products share code TS-1 and differ only in supplier, so every edit must hit the right
    // one of the two rows.
    ejecutar(d, QStringLiteral(
                    "INSERT INTO productos (codigo, id_proveedor, id_importador, id_medida, identificacion, "
                    "caracteristica, marca, modelo, estado, origen, partida) VALUES "
                    "('TS-1', 1, 1, 'UNI', 'Camiseta uno', 'algodón', 'M', 'X', '1', 'CN', '6109100000'), "
                    "('TS-1', 2, 1, 'UNI', 'Camiseta dos', 'algodón', 'M', 'X', '1', 'CN', '6109100000')"));
}

void TstFrmProducto::cleanup()
{
    // Runs after every test, including ones that never registered the window.
    QuitarVentanaItem(QLatin1String(ventana_item::Caracteristicas));
}

void TstFrmProducto::editarDesdeElListadoPorSuClave()
{
    PromptsGuion guion;
    // The list row ends with the hidden supplier and importer ids "2" and "1". They pick "Camiseta
    // dos" of supplier 2 over supplier 1's row with the same code and the same supplier name.
    QStringList fila{QStringLiteral("TS-1"),       QStringLiteral("Textiles"),
                     QStringLiteral("Imp"),        QStringLiteral("Camiseta dos"),
                     QStringLiteral("6109100000"), QStringLiteral("CN"),
                     QStringLiteral("2"),          QStringLiteral("1")};
    QString mostrada;
    bool codigoHabilitado = true;
    // Runs inside AbrirRegistro once the product form is up. It records what the form shows,
    // changes the brand and saves.
    alAbrirModal([&](QWidget *w) {
        auto *p = qobject_cast<Tproducto *>(w);
        QVERIFY(p);
        mostrada = p->text_descripcion()->text();
        // True if either key field can be edited. The form must lock both code and supplier when
        // editing an existing product.
        codigoHabilitado = p->text_codigo()->isEnabled() || p->clboxProveedor()->isEnabled();
        p->text_marca()->setText(QStringLiteral("Nueva"));
        // The answer is queued before the click, because saving asks whether to leave the window.
        guion.responderBoton(BotonSi); // leave the window
        p->BotonGuardar()->click();
    });
    const std::optional<QString> guardada =
        AbrirRegistro(QStringLiteral("productos"), {nullptr, false, QStringLiteral("TS-1"), fila});
    QCOMPARE(guardada, std::optional<QString>(QStringLiteral("TS-1")));
    QCOMPARE(mostrada, QStringLiteral("Camiseta dos"));
    QVERIFY(!codigoHabilitado);
    QVERIFY(guion.huboMensaje(QStringLiteral("Producto"), QStringLiteral("¿Desea salir de esta ventana?")));
    // Only supplier 2's row takes the new brand; supplier 1 keeps "M", giving "1M,2Nueva".
    QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(id_proveedor, marca) ORDER BY id_proveedor) "
                                  "FROM productos")),
             QStringLiteral("1M,2Nueva"));
}

void TstFrmProducto::nuevoDesdeLosControles()
{
    PromptsGuion guion;
    Tproducto p;
    // Starts empty; the code and the supplier/importer pair are picked below.
    QVERIFY(p.iniciar({}, true));
    QCOMPARE(p.windowTitle(), QStringLiteral("Producto"));
    QCOMPARE(p.box_medida()->itemText(2), QStringLiteral("UNI - UNIDAD"));
    p.text_codigo()->setText(QStringLiteral("TS-1"));
    p.clboxProveedor()->setCurrentIndex(p.clboxProveedor()->findData(QStringLiteral("1")));
    p.clboxImportador()->setCurrentIndex(p.clboxImportador()->findData(QStringLiteral("1")));
    // Leaving a code that the pair already has: told, cleared, focused again.
    p.text_codigo()->setFocus();
    // Emitting editingFinished directly runs the duplicate-code check without a real focus change.
    // TS-1 already exists for supplier 1 and importer 1.
    emit p.text_codigo()->editingFinished();
    QVERIFY(guion.huboMensaje(QStringLiteral("Producto"), QStringLiteral("ya fue ingresado.")));
    QVERIFY(p.text_codigo()->text().isEmpty());

    p.text_codigo()->setText(QStringLiteral("TS-2"));
    // Typing the tariff line: suggestions, then the whole line fills the descriptions and unit.
    QTest::keyClicks(p.clboxPartida()->lineEdit(), QStringLiteral("6109"));
    // After "6109" both catalogue lines are offered, and the descriptions stay empty until the
    // line is complete.
    QCOMPARE(p.Lupa()->rowCount(), 2);
    QVERIFY(p.text_descripcion()->text().isEmpty());
    QTest::keyClicks(p.clboxPartida()->lineEdit(), QStringLiteral("100000"));
    QCOMPARE(p.text_descripcion()->text(), QStringLiteral("T-shirts de algodón"));
    QCOMPARE(p.edDescripcionFactura()->text(), QStringLiteral("T-shirts de algodón"));
    QCOMPARE(p.box_medida()->currentData().toString(), QStringLiteral("UNI"));
    p.edCaracteristicas()->setPlainText(QStringLiteral("100% algodón"));
    p.text_marca()->setText(QStringLiteral("Marca"));
    p.text_modelo()->setText(QStringLiteral("Modelo"));
    p.box_estado()->setCurrentIndex(1);
    p.box_origen()->setCurrentIndex(p.box_origen()->findData(QStringLiteral("US")));
    QTemporaryDir fuera;
    // A small JPEG is built in a separate folder. The scripted file answer hands its path to the
    // picker opened by BotonAgregarImagenClick.
    QImage foto(320, 240, QImage::Format_RGB32);
    foto.fill(QColor(0x2e, 0x6f, 0xb5));
    QPainter pintor(&foto);
    pintor.fillRect(60, 40, 200, 160, QColor(0xf2, 0xf2, 0xf2));
    pintor.end();
    QVERIFY(foto.save(fuera.filePath(QStringLiteral("camiseta.jpg")), "JPEG"));
    guion.responder(fuera.filePath(QStringLiteral("camiseta.jpg")));
    p.BotonAgregarImagenClick();
    QVERIFY(!p.ImgPartida()->pixmap().isNull());
    capturar(&p, QStringLiteral("producto.png"));

    // Earlier prompts are cleared. After saving, the "another product" question is answered Yes,
    // which keeps the form open for the next entry.
    guion.limpiar();
    guion.responderBoton(BotonSi); // another product
    p.BotonGuardar()->click();
    // Worked result: the line, unit UNI, origin US and picture extension .jpg are stored, and the
    // picture is copied into the configured folder as p_TS-2.jpg.
    QCOMPARE(valor(QStringLiteral(
                 "SELECT CONCAT(partida, '|', id_medida, '|', origen, '|', tipo_imagen) FROM productos "
                 "WHERE codigo = 'TS-2'")),
             QStringLiteral("6109100000|UNI|US|.jpg"));
    QVERIFY(QFileInfo::exists(QDir(m_imagenes.path()).filePath(QStringLiteral("p_TS-2.jpg"))));
    // The form is ready for the next one: what stays and what goes.
    QVERIFY(p.text_codigo()->text().isEmpty());
    QVERIFY(p.text_codigo()->isEnabled());
    QVERIFY(p.clboxPartida()->currentText().isEmpty());
    QVERIFY(p.text_descripcion()->text().isEmpty());
    QVERIFY(p.edCaracteristicas()->toPlainText().isEmpty());
    QCOMPARE(p.text_marca()->text(), QStringLiteral("Marca"));
    QCOMPARE(p.box_origen()->currentData().toString(), QStringLiteral("US"));
    QCOMPARE(p.clboxProveedor()->currentData().toString(), QStringLiteral("1"));
    // Answering Yes leaves the form unaccepted, ready for the next product.
    QVERIFY(!p.isVisible() || p.result() != QDialog::Accepted);
}

void TstFrmProducto::ventanasDeDetalle()
{
    PromptsGuion guion;
    Tproducto p;
    // Opens supplier 2's TS-1 for editing, with importer 1.
    QVERIFY(p.iniciar({QStringLiteral("TS-1"), 2, 1}, false));
    // Built elsewhere: until it is registered the button says so.
    p.BotonCaracteristicas()->trigger();
    QCOMPARE(guion.ultimo().texto, QStringLiteral("La ventana de Caracteristicas no está disponible."));

    ContextoItem recibido;
    // The registered callback gets the context the form builds. It writes one characteristic row
    // into the work table that the context names.
    RegistrarVentanaItem(QLatin1String(ventana_item::Caracteristicas), [&](const ContextoItem &c) {
        recibido = c;
        QSqlQuery q(c.db);
        // CitarNombreCalificado quotes the table name the context passed in.
        return q.exec(
            QStringLiteral("INSERT INTO ") + CitarNombreCalificado(c.tabla) +
            QStringLiteral(" (codigo, id_caracteristicas, nombre_catalogo, descripcion_catalogo, texto) "
                           "VALUES ('TS-1', 1, 'COMPO', 'ALGODÓN', '100')"));
    });
    p.BotonCaracteristicas()->trigger();
    QCOMPARE(recibido.partida, QStringLiteral("6109100000"));
    QCOMPARE(recibido.extra.value(QStringLiteral("codigo")).toString(), QStringLiteral("TS-1"));
    QCOMPARE(recibido.extra.value(QStringLiteral("id_proveedor")).toLongLong(), 2);
    QCOMPARE(recibido.extra.value(QStringLiteral("id_importador")).toLongLong(), 1);
    // The work table name comes from the form's own edit session, so the callback writes where the
    // form reads.
    QCOMPARE(recibido.tabla, p.Edicion().trabajo().nombreCaracteristicas());
    // The text joins the label's catalogue name for COMPO, the catalogue description and the
    // value: "COMPOSICIÓN" + "ALGODÓN" + "100".
    QCOMPARE(p.edCaracteristicas()->toPlainText(), QStringLiteral("COMPOSICIÓN ALGODÓN 100"));

    guion.responderBoton(BotonSi);
    p.BotonGuardar()->click();
    // Saving copies the work row into productos_caracteristicas for supplier 2 and stores the
    // composed text in the product.
    QCOMPARE(valor(QStringLiteral(
                 "SELECT CONCAT(id_proveedor, descripcion_catalogo) FROM productos_caracteristicas")),
             QStringLiteral("2ALGODÓN"));
    QCOMPARE(valor(QStringLiteral("SELECT caracteristica FROM productos WHERE id_proveedor = 2")),
             QStringLiteral("COMPOSICIÓN ALGODÓN 100"));
    // The work copies go with the window.
    const QString tabla = recibido.tabla;
    p.close();
    QSqlQuery q(m_bd.documentos());
    // After close, selecting from the work table fails, so the table no longer exists.
    QVERIFY(!q.exec(QStringLiteral("SELECT 1 FROM ") + CitarNombreCalificado(tabla)));
}

void TstFrmProducto::partidaDelProveedorDesdeElListado()
{
    ejecutar(m_bd.documentos(),
             QStringLiteral("INSERT INTO partida_proveedor (id, id_proveedor, codigo, descripcion) "
                            "VALUES (7, 2, '6109100000', 'A'), (8, 2, '6109100000', 'B')"));
    PromptsGuion guion;
    QString titulo, descripcion;
    alAbrirModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmPartidaxProveedor *>(w);
        QVERIFY(d);
        titulo = d->windowTitle();
        descripcion = d->text_descripcion()->text();
        d->text_descripcion()->setText(QStringLiteral("B2"));
        d->BotonGuardar()->click();
    });
    QStringList fila{QStringLiteral("6109100000"), QStringLiteral("2"), QStringLiteral("Textiles"),
                     QStringLiteral("B")};
    // The id "8" is inserted at the list's id column, so the dialog loads row 8 ("B") and not row
    // 7.
    fila.insert(kColumnaIdPartida, QStringLiteral("8"));
    const std::optional<QString> guardada = AbrirRegistro(
        QStringLiteral("partida_proveedor"), {nullptr, false, QStringLiteral("6109100000"), fila});
    QCOMPARE(guardada, std::optional<QString>(QStringLiteral("6109100000")));
    QCOMPARE(titulo, QStringLiteral("Partida por Proveedor"));
    QCOMPARE(descripcion, QStringLiteral("B"));
    // Only row 8 changes to "B2"; row 7 keeps "A".
    QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(descripcion ORDER BY id) FROM partida_proveedor")),
             QStringLiteral("A,B2"));
}

QTEST_MAIN(TstFrmProducto)
#include "tst_frm_producto.moc"
