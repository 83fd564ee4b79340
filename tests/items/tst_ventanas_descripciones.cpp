/*
 * Tests the characteristics, commercial-name, copy and line-list description windows by driving
 * their widgets and checking the rows they leave in the test tables. Some windows are opened
 * through AbrirVentanaItem with a ContextoItem built by contexto(). For those,
 * ResponderSiguienteModal first queues a callback that acts as the user when the next modal of
 * that type appears. Others are constructed directly so their state can be inspected after a
 * failing save. Every test starts from a cleaned database holding the minimum catalog and freshly
 * created item tables. A new PromptsGuion then records each prompt, and Filas reads stored rows
 * back as strings for comparison.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/descripciones_minimas.h"
#include "catalog/ui/ventanas_item.h"
#include "items/ui/comandos_items.h"
#include "items/ui/frm_caracteristicas_dva.h"
#include "items/ui/frm_comercial_item_dva.h"
#include "items/ui/frm_items_descripcion.h"
#include "items/ui/frm_manejo_descripciones.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/datos_minimas.h"
#include "support/prompts_guion.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using namespace nbx;
using prueba::Valor;

namespace {

// Returns one space-joined string per row, ordered by orden and then the second column. For the
// commercial-name table the second column is the literal 0, giving "2 0 NCMUE OTR BANCO". An empty
// texto leaves a trailing space, as in "5 1 MATER MET ".
QStringList Filas(const QSqlDatabase &db, const QString &tabla, bool caracteristicas)
{
    QSqlQuery q(db);
    // The table name goes through CitarNombreCalificado; only the fixed column choice is spliced
    // in unquoted. If exec fails, next() returns false and the list comes back empty.
    q.exec(QString("SELECT orden, %1, nombre_catalogo, valor_catalogo, texto FROM %2 ORDER BY 1, 2")
               .arg(caracteristicas ? "id_caracteristicas" : "0", CitarNombreCalificado(tabla)));
    QStringList r;
    while (q.next())
        r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toString(), q.value(4).toString()}
                 .join(' ');
    return r;
}

} // namespace

// The four minimum-description windows as a user drives them, opened through the item-window
// registry as the invoice editor and the product window open them.
class TstVentanasDescripciones : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once, and init and cleanup around every other slot, so each test
    // sees only its own tables and prompts.
    void initTestCase();
    void init();
    void cleanup();

    void caracteristicasPorElRegistro();
    void caracteristicasFalloDejaLaVentanaAbierta();
    void caracteristicasSoloLectura();
    void nombreComercialPorElRegistro();
    // Supplies the option sets and expected results that copia runs once per data row.
    void copia_data();
    void copia();
    void copiaMismaPartidaYSinLinea();
    void listaDeLineas();
    void detalleDeUnaLinea();

private:
    ContextoItem contexto(const QString &tabla, qint64 linea, const QString &partida) const;
    QList<LineaDescripcion> prepararFactura();

    // Test database whose documents connection every window and query here uses.
    prueba::BaseDatosPrueba m_bd;
    // Names of the item tables, recreated by init for each test.
    prueba::TablasItemPrueba m_tablas;
    // Name of the lines table, filled in by PrepararLineasDescripciones and then passed to the
    // windows and to contexto.
    QString m_lineas;
    // Scripted prompts, replaced per test so ultimo(), pedidos() and vacio() only reflect the
    // current test.
    std::unique_ptr<prueba::PromptsGuion> m_guion;
};

void TstVentanasDescripciones::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    // Registration happens once for the run, before any test calls AbrirVentanaItem.
    RegistrarComandosItems();
}

void TstVentanasDescripciones::init()
{
    // Cleaning comes first so the catalog load and table creation below start from an empty
    // database.
    m_bd.limpiar();
    QString error;
    QVERIFY2(prueba::CargarCatalogoMinimas(m_bd, &error), qPrintable(error));
    m_tablas = prueba::CrearTablasItem(m_bd.documentos());
    m_guion = std::make_unique<prueba::PromptsGuion>();
}

void TstVentanasDescripciones::cleanup()
{
    m_guion.reset();
}

// Builds the context an invoice line passes, with invoice number F-100 and the given line id and
// tariff heading. The extras name both side tables, so the opened window writes to this test's
// tables.
ContextoItem TstVentanasDescripciones::contexto(const QString &tabla, qint64 linea,
                                                const QString &partida) const
{
    ContextoItem c;
    c.db = m_bd.documentos();
    c.tabla = tabla;
    c.idLinea = linea;
    c.numeroFactura = "F-100";
    c.partida = partida;
    c.extra = {{extra_item::Origen, extra_item::OrigenFactura},
               {extra_item::TablaNombreComercial, m_tablas.nombreComercial},
               {extra_item::TablaCaracteristicas, m_tablas.caracteristicas}};
    return c;
}

// Four lines as the invoice editor keeps them (grid order 1, 3, 2, 4), with the minimum
// description of line 1 and older rows on line 3.
QList<LineaDescripcion> TstVentanasDescripciones::prepararFactura()
{
    const QSqlDatabase db = m_bd.documentos();
    prueba::AgregarNombre(db, m_tablas, 1, "NCMUE", "OTR", "OTRO MUEBLE", "BANCO");
    prueba::AgregarCaracteristica(db, m_tablas, 1, 1, "MATER", "MET", "METAL", "");
    prueba::AgregarCaracteristica(db, m_tablas, 1, 2, "USO", "DOM", "DOMESTICO", "");
    prueba::AgregarNombre(db, m_tablas, 3, "NCMUE", "MES", "MESA", "");
    prueba::AgregarCaracteristica(db, m_tablas, 3, 1, "MATER", "MAD", "MADERA", "");
    const QList<LineaDescripcion> lineas{
        {1, "9401710000", "OTRO MUEBLE BANCO", "MATERIAL METAL|USO DOMESTICO"},
        {3, "9403200000", "MESA", "MATERIAL MADERA"},
        {2, "9401710000", "SILLA", ""},
        {4, "6109100000", "CAMISETA", ""}};
    // QVERIFY returns void on failure, so it runs inside a lambda. QTest still records the failure
    // even though this function returns a list.
    [&] { QVERIFY(PrepararLineasDescripciones(db, lineas, m_lineas)); }();
    return lineas;
}

void TstVentanasDescripciones::caracteristicasPorElRegistro()
{
    // Set from inside the modal callback, since only there is the dialog's result visible before
    // it is destroyed.
    bool guardada = false;
    prueba::ResponderSiguienteModal<TfrmCaracteristicasDVA>(this, [&](TfrmCaracteristicasDVA *v) {
        // The suggested labels were accepted when it opened (the script answers Si).
        QCOMPARE(v->Edicion().modelo()->rowCount(), 2);
        QCOMPARE(v->findChild<QLineEdit *>("Item")->text(), QString("5"));
        // Making row 0 current sets FilaModificada to 0, so the next add overwrites that row
        // instead of appending.
        v->Grilla()->setCurrentIndex(v->Edicion().modelo()->index(0, 0));
        QCOMPARE(v->FilaModificada(), 0);
        QCOMPARE(v->Catalogo()->currentData().toString(), QString("MATER"));
        QVERIFY(v->ElegirValor("MET"));
        QVERIFY(!v->Texto()->isEnabled()); // a coded value takes no text
        v->findChild<QPushButton *>("BotonAgregar")->click();
        // After the overwrite FilaModificada returns to -1, so the following add appends.
        QCOMPARE(v->FilaModificada(), -1);
        QVERIFY(v->ElegirEtiqueta("USO"));
        QVERIFY(v->ElegirValor("DOM"));
        v->findChild<QPushButton *>("BotonAgregar")->click(); // adds: the count of USO is then 2 > 1
        QCOMPARE(m_guion->ultimo().texto,
                 QString("Este codigo ya ha sido ingresado: 1 veces, solo es posible ingresarse :1"));
        // Since a second USO is refused, the test instead edits the suggested USO row (row 1) to
        // DOM.
        v->Grilla()->setCurrentIndex(v->Edicion().modelo()->index(1, 0));
        QVERIFY(v->ElegirValor("DOM"));
        v->findChild<QPushButton *>("BotonAgregar")->click();
        v->findChild<QAction *>("BotonGuardar")->trigger();
        guardada = v->result() == QDialog::Accepted;
    });
    const std::optional<bool> r =
        AbrirVentanaItem(ventana_item::Caracteristicas, contexto(m_tablas.caracteristicas, 5, "9401710000"));
    // A value in the optional means the window was opened, and true means it was accepted with
    // Guardar.
    QVERIFY(r.has_value());
    QVERIFY(*r);
    QVERIFY(guardada);
    // The first prompt of the test is the suggestion question; only its first paragraph is
    // compared.
    QCOMPARE(m_guion->pedidos().first().texto.section("\n\n", 0, 0),
             QString("Cargar caracteristias segun partida"));
    // Coded values store no texto, hence the trailing spaces.
    QCOMPARE(Filas(m_bd.documentos(), m_tablas.caracteristicas, true),
             (QStringList{"5 1 MATER MET ", "5 2 USO DOM "}));
    QString texto;
    QVERIFY(
        LeerTextoCaracteristicas(CatalogoDescripciones::deDocumentos(), m_tablas.caracteristicas, 5, texto));
    // The stored text is built by joining each row's catalog labels, "MATERIAL METAL", with '|'.
    QCOMPARE(texto, QString("MATERIAL METAL|USO DOMESTICO"));
}

void TstVentanasDescripciones::caracteristicasFalloDejaLaVentanaAbierta()
{
    const QSqlDatabase db = m_bd.documentos();
    prueba::AgregarCaracteristica(db, m_tablas, 1, 1, "MEDID", "ALT", "ALTO (CM)", "10");
    // The CHECK constraint makes any row with texto FALLA fail at save time, forcing the error
    // path.
    QVERIFY(prueba::Ejecutar(db, "ALTER TABLE " + CitarNombreCalificado(m_tablas.caracteristicas) +
                                     " ADD CONSTRAINT falla_prueba CHECK (texto <> 'FALLA')"));
    // Built directly rather than through the registry, so the window can be inspected after the
    // failed save.
    TfrmCaracteristicasDVA v(DestinoMinimas{db, m_tablas.caracteristicas, true, false, 1, {}, 0, 0},
                             "7318150000", false);
    QVERIFY(v.Iniciar());
    QVERIFY(m_guion->vacio()); // the line had rows: no suggestion
    v.show();
    QVERIFY(v.ElegirEtiqueta("OBSER"));
    QVERIFY(v.ElegirValor("TXT"));
    // OBSER with value TXT takes free text, unlike the coded values above.
    v.Texto()->setText("FALLA");
    v.BotonAgregarClick();
    v.BotonGuardarClick();
    // A failed save keeps the window open, and the model keeps both the stored row and the unsaved
    // one.
    QVERIFY(v.isVisible());
    QCOMPARE(v.Edicion().modelo()->rowCount(), 2);
    QCOMPARE(m_guion->ultimo().titulo, QString("Error"));
    // The table still holds only the seeded row, so nothing of the failed save reached the
    // database.
    QCOMPARE(Filas(db, m_tablas.caracteristicas, true), QStringList{"1 1 MEDID ALT 10"});
}

void TstVentanasDescripciones::caracteristicasSoloLectura()
{
    ContextoItem c = contexto(m_tablas.caracteristicas, 1, "9401710000");
    c.soloLectura = true;
    TfrmCaracteristicasDVA v(DestinoMinimas{c.db, c.tabla, true, false, 1, {}, 0, 0}, c.partida, true);
    QVERIFY(v.Iniciar());
    QVERIFY(m_guion->vacio()); // nothing offered to a locked invoice
    // In read-only mode every action that writes is disabled, while export stays available.
    QVERIFY(!v.findChild<QAction *>("BotonGuardar")->isEnabled());
    QVERIFY(!v.findChild<QAction *>("BotonImportar")->isEnabled());
    QVERIFY(!v.findChild<QPushButton *>("BotonAgregar")->isEnabled());
    QVERIFY(v.findChild<QAction *>("BotonExportar")->isEnabled());
}

void TstVentanasDescripciones::nombreComercialPorElRegistro()
{
    // Passed to ResponderSiguienteModal so the test can check the callback ran exactly once.
    int atendidos = 0;
    prueba::ResponderSiguienteModal<TfrmComercialItemDVA>(
        this,
        [&](TfrmComercialItemDVA *v) {
            QCOMPARE(v->Catalogo()->currentData().toString(), QString("NCMUE"));
            QCOMPARE(v->Sugerencia()->text(), QString("NCMUE-Nombre comercial del asiento"));
            QCOMPARE(v->findChild<QLineEdit *>("Item")->text(), QString("2"));
            // Accepting with no value chosen is refused and leaves the dialog open.
            v->findChild<QPushButton *>("BotonAceptar")->click(); // no value: stays open
            QVERIFY(v->isVisible());
            QVERIFY(v->ElegirValor("OTR"));
            // Value OTR enables the free-text box, which a coded-only value would leave disabled.
            QVERIFY(v->Texto()->isEnabled());
            // The surrounding spaces are dropped before storing, as the later Filas check shows
            // "BANCO".
            v->Texto()->setText("  BANCO  ");
            v->findChild<QPushButton *>("BotonAceptar")->click();
        },
        &atendidos);
    std::optional<bool> r =
        AbrirVentanaItem(ventana_item::NombreComercial, contexto(m_tablas.nombreComercial, 2, "9401710000"));
    QCOMPARE(atendidos, 1);
    QVERIFY(r && *r);
    QCOMPARE(Filas(m_bd.documentos(), m_tablas.nombreComercial, false), QStringList{"2 0 NCMUE OTR BANCO"});
    QString texto;
    QVERIFY(LeerTextoDescripcionMinima(CatalogoDescripciones::deDocumentos(), m_tablas.nombreComercial, 2,
                                       texto));
    // The readable text is the value label "OTRO MUEBLE" followed by the stored text.
    QCOMPARE(texto, QString("OTRO MUEBLE BANCO"));

    // Opened again it shows the stored entry; Cancelar changes nothing.
    prueba::ResponderSiguienteModal<TfrmComercialItemDVA>(this, [&](TfrmComercialItemDVA *v) {
        QCOMPARE(v->Descripciones()->currentData().toString(), QString("OTR"));
        QCOMPARE(v->Texto()->text(), QString("BANCO"));
        QVERIFY(v->ElegirValor("SIL"));
        v->findChild<QPushButton *>("BotonCancelar")->click();
    });
    r = AbrirVentanaItem(ventana_item::NombreComercial, contexto(m_tablas.nombreComercial, 2, "9401710000"));
    // Cancelar yields a value of false, and the table keeps the entry from the first pass.
    QVERIFY(r && !*r);
    QCOMPARE(Filas(m_bd.documentos(), m_tablas.nombreComercial, false), QStringList{"2 0 NCMUE OTR BANCO"});

    // From the product window: its key, no line.
    ContextoItem p = contexto(m_tablas.productoNombre, 0, "9401710000");
    // Product origin replaces the invoice extras. The row is keyed by code, supplier and importer
    // instead of a line id, and the Item box shows the code.
    p.extra = {{extra_item::Origen, extra_item::OrigenProducto},
               {extra_item::Codigo, "SILLA-01"},
               {extra_item::IdProveedor, 5},
               {extra_item::IdImportador, 9}};
    prueba::ResponderSiguienteModal<TfrmComercialItemDVA>(this, [&](TfrmComercialItemDVA *v) {
        QCOMPARE(v->findChild<QLineEdit *>("Item")->text(), QString("SILLA-01"));
        QVERIFY(v->ElegirValor("SIL"));
        v->BotonAceptarClick();
    });
    r = AbrirVentanaItem(ventana_item::NombreComercial, p);
    QVERIFY(r && *r);
    // Valor returns a single value, so this assumes the product table holds exactly one row.
    QCOMPARE(Valor(m_bd.documentos(),
                   "SELECT CONCAT(codigo, '/', id_proveedor, '/', id_importador, '/', valor_catalogo) "
                   "FROM " +
                       CitarNombreCalificado(m_tablas.productoNombre)),
             QString("SILLA-01/5/9/SIL"));
}

void TstVentanasDescripciones::copia_data()
{
    // Each option flag sets one of the five checkboxes of the copy window; the other columns are
    // the expected lines and side-table rows.
    QTest::addColumn<QList<bool>>("opciones");
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<QStringList>("nombres");
    QTest::addColumn<QStringList>("caracteristicas");

    const QStringList nombresAntes{"1 0 NCMUE OTR BANCO", "3 0 NCMUE MES "};
    const QStringList caracteristicasAntes{"1 1 MATER MET ", "1 2 USO DOM ", "3 1 MATER MAD "};
    QTest::newRow("todas") << QList<bool>{true, true, true, true, true}
                           << QStringList{"1|9401710000|OTRO MUEBLE BANCO|MATERIAL METAL|USO DOMESTICO",
                                          "3|9401710000|OTRO MUEBLE BANCO|MATERIAL METAL|USO DOMESTICO",
                                          "2|9401710000|OTRO MUEBLE BANCO|MATERIAL METAL|USO DOMESTICO",
                                          "4|6109100000|CAMISETA|"}
                           << QStringList{"1 0 NCMUE OTR BANCO", "2 0 NCMUE OTR BANCO", "3 0 NCMUE OTR BANCO"}
                           << QStringList{"1 1 MATER MET ", "1 2 USO DOM ",   "2 1 MATER MET ",
                                          "2 2 USO DOM ",   "3 1 MATER MET ", "3 2 USO DOM "};
    QTest::newRow("solo partida")
        << QList<bool>{false, false, false, false, true}
        << QStringList{"1|9401710000|OTRO MUEBLE BANCO|MATERIAL METAL|USO DOMESTICO",
                       "3|9401710000|MESA|MATERIAL MADERA", "2|9401710000|SILLA|", "4|6109100000|CAMISETA|"}
        << nombresAntes << caracteristicasAntes;
    // With only the first two options, the name and characteristic rows are copied, but the line
    // heading and texts stay as they were.
    QTest::newRow("filas sin textos")
        << QList<bool>{true, true, false, false, false}
        << QStringList{"1|9401710000|OTRO MUEBLE BANCO|MATERIAL METAL|USO DOMESTICO",
                       "3|9403200000|MESA|MATERIAL MADERA", "2|9401710000|SILLA|", "4|6109100000|CAMISETA|"}
        << QStringList{"1 0 NCMUE OTR BANCO", "2 0 NCMUE OTR BANCO", "3 0 NCMUE OTR BANCO"}
        << QStringList{"1 1 MATER MET ", "1 2 USO DOM ",   "2 1 MATER MET ",
                       "2 2 USO DOM ",   "3 1 MATER MET ", "3 2 USO DOM "};
}

void TstVentanasDescripciones::copia()
{
    QFETCH(QList<bool>, opciones);
    QFETCH(QStringList, lineas);
    QFETCH(QStringList, nombres);
    QFETCH(QStringList, caracteristicas);
    const QList<LineaDescripcion> factura = prepararFactura();
    ContextoItem c = contexto(m_lineas, 1, factura.first().partida);
    c.extra.insert(extra_item::Descripcion, factura.first().descripcion);
    c.extra.insert(extra_item::Caracteristicas, factura.first().caracteristicas);
    prueba::ResponderSiguienteModal<TfrmManejoDescripciones>(this, [&](TfrmManejoDescripciones *v) {
        QCOMPARE(v->Lista()->rowCount(), 3); // every line but the chosen one, in grid order
        QCOMPARE(v->Lista()->item(0, 1)->text(), QString("3"));
        QCOMPARE(v->Lista()->item(0, 0)->checkState(), Qt::Unchecked);
        // All five options start ticked; each is checked before being set from the data row.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(v->Opcion(i)->isChecked());
            v->Opcion(i)->setChecked(opciones.at(i));
        }
        // Marcar takes a line key, not a row index.
        QVERIFY(v->Marcar(3));
        QVERIFY(v->Marcar(2));
        v->findChild<QPushButton *>("BotonAceptar")->click();
    });
    const std::optional<bool> r = AbrirVentanaItem(ventana_item::CopiaDescripciones, c);
    QVERIFY(r && *r);
    // The editor reads its lines back by key.
    QList<LineaDescripcion> leidas;
    // Read back in grid order, 1, 3, 2, 4, which is the order the expected strings use.
    QVERIFY(LeerLineasDescripciones(m_bd.documentos(), m_lineas, leidas));
    QStringList obtenidas;
    for (const LineaDescripcion &l : leidas)
        obtenidas << QStringList{QString::number(l.clave), l.partida, l.descripcion, l.caracteristicas}.join(
            '|');
    QCOMPARE(obtenidas, lineas);
    QCOMPARE(Filas(m_bd.documentos(), m_tablas.nombreComercial, false), nombres);
    QCOMPARE(Filas(m_bd.documentos(), m_tablas.caracteristicas, true), caracteristicas);
}

void TstVentanasDescripciones::copiaMismaPartidaYSinLinea()
{
    const QList<LineaDescripcion> factura = prepararFactura();
    const QSqlDatabase db = m_bd.documentos();
    {
        TfrmManejoDescripciones v(db, {m_tablas.nombreComercial, m_tablas.caracteristicas}, m_lineas,
                                  factura.first(), false);
        QVERIFY(v.Iniciar());
        v.Marcar(4);
        v.MarcarMismaPartida();
        QCOMPARE(v.Lista()->item(0, 0)->checkState(), Qt::Unchecked); // 3: other tariff line
        QCOMPARE(v.Lista()->item(1, 0)->checkState(), Qt::Checked);   // 2
        QCOMPARE(v.Lista()->item(2, 0)->checkState(), Qt::Unchecked); // 4: untied
        v.MarcarTodos();
        v.DesmarcarTodos();
        QCOMPARE(v.Lista()->item(1, 0)->checkState(), Qt::Unchecked);
    }
    // Without a chosen line nothing is copied over the ticked ones.
    const QStringList antes = Filas(db, m_tablas.caracteristicas, true);
    // With no source line, all four lines are listed and Aceptar refuses with a message instead of
    // copying.
    TfrmManejoDescripciones v(db, {m_tablas.nombreComercial, m_tablas.caracteristicas}, m_lineas, {}, false);
    QVERIFY(v.Iniciar());
    QCOMPARE(v.Lista()->rowCount(), 4);
    v.MarcarTodos();
    v.BotonAceptarClick();
    QCOMPARE(v.result(), int(QDialog::Rejected));
    QCOMPARE(m_guion->ultimo().texto, QString("No hay un item seleccionado para copiar."));
    QCOMPARE(Filas(db, m_tablas.caracteristicas, true), antes);

    // A failing write changes nothing and keeps the window open.
    TfrmManejoDescripciones w(db, {m_tablas.nombreComercial, m_tablas.caracteristicas}, m_lineas,
                              factura.first(), false);
    QVERIFY(w.Iniciar());
    w.MarcarTodos();
    QVERIFY(prueba::Ejecutar(
        db, "ALTER TABLE " + CitarNombreCalificado(m_lineas) +
                " ADD CONSTRAINT falla_prueba CHECK (linea <> 4 OR partida <> '9401710000')"));
    const QString volcado =
        prueba::Volcado(db, {m_tablas.nombreComercial, m_tablas.caracteristicas, m_lineas});
    w.BotonAceptarClick();
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(m_guion->ultimo().titulo, QString("Error"));
    QCOMPARE(prueba::Volcado(db, {m_tablas.nombreComercial, m_tablas.caracteristicas, m_lineas}), volcado);
}

void TstVentanasDescripciones::listaDeLineas()
{
    const QSqlDatabase db = m_bd.documentos();
    // No line carries rows.
    QList<LineaDescripcion> sinFilas{{5, "9401710000", "SILLA", ""}};
    QVERIFY(PrepararLineasDescripciones(db, sinFilas, m_lineas));
    {
        TfrmItemsDescripcion v(db, {m_tablas.nombreComercial, m_tablas.caracteristicas}, m_lineas, false);
        QVERIFY(v.Iniciar());
        // An empty list is reported by a prompt; the block scope destroys the window before the
        // next part.
        QCOMPARE(v.Lista()->rowCount(), 0);
        QCOMPARE(m_guion->ultimo().texto,
                 QString(" Ninguno de los items tiene datos de descripciones minimas y caracteristicas "));
    }

    prepararFactura();
    prueba::AgregarCaracteristica(db, m_tablas, 4, 1, "COLOR", "ROJ", "ROJO", "");
    const QStringList nombres = Filas(db, m_tablas.nombreComercial, false);
    const QStringList caracteristicas = Filas(db, m_tablas.caracteristicas, true);
    ContextoItem c = contexto(m_lineas, 0, {});
    prueba::ResponderSiguienteModal<TfrmItemsDescripcion>(this, [&](TfrmItemsDescripcion *v) {
        QCOMPARE(v->Lista()->rowCount(), 3);
        QCOMPARE(v->Lista()->item(0, 0)->text(), QString("1"));
        QCOMPARE(v->Lista()->item(1, 0)->text(), QString("3"));
        QCOMPARE(v->Lista()->item(2, 0)->text(), QString("4"));
        QCOMPARE(v->Lista()->item(1, 3)->text(), QString("MESA"));
        // Eliminar with nothing ticked only reports and keeps the window open with the tables
        // unchanged.
        v->findChild<QPushButton *>("BotonEliminar")->click();
        QCOMPARE(m_guion->ultimo().texto, QString(" No se proceso ningun registro "));
        QVERIFY(v->isVisible());
        QCOMPARE(Filas(db, m_tablas.nombreComercial, false), nombres);
        QCOMPARE(Filas(db, m_tablas.caracteristicas, true), caracteristicas);
        v->Seleccionar();
        v->DeshacerSeleccion();
        QVERIFY(v->Marcar(3));
        QVERIFY(v->Marcar(4));
        v->findChild<QPushButton *>("BotonEliminar")->click();
    });
    const std::optional<bool> r = AbrirVentanaItem(ventana_item::LineasDescripciones, c);
    QVERIFY(r && *r);
    QCOMPARE(m_guion->ultimo().texto, QString(" Realizado, guarde la factura para completar el proceso "));
    QCOMPARE(Filas(db, m_tablas.nombreComercial, false), QStringList{"1 0 NCMUE OTR BANCO"});
    QCOMPARE(Filas(db, m_tablas.caracteristicas, true), (QStringList{"1 1 MATER MET ", "1 2 USO DOM "}));
}

void TstVentanasDescripciones::detalleDeUnaLinea()
{
    const QSqlDatabase db = m_bd.documentos();
    prepararFactura();
    // Text with HTML special characters checks that the detail page escapes stored values.
    prueba::AgregarCaracteristica(db, m_tablas, 3, 2, "OBSER", "TXT", "OBSERVACION",
                                  "<b>negrita</b> & \"x\"");
    QString archivo;
    {
        TfrmItemsDescripcion v(db, {m_tablas.nombreComercial, m_tablas.caracteristicas}, m_lineas, false);
        QVERIFY(v.Iniciar());
        v.show();
        // With no current row the detail panel stays hidden and a prompt explains why.
        v.BotonVerDetalleClick();
        QCOMPARE(m_guion->ultimo().texto, QString(" No selecciono ningun registro. "));
        QVERIFY(!v.PanelDetalle()->isVisible());

        v.Lista()->setCurrentCell(1, 0);
        v.BotonVerDetalleClick();
        QVERIFY(v.PanelDetalle()->isVisible());
        archivo = v.ArchivoDetalle();
        QVERIFY(QFile::exists(archivo));
        // The page file must carry no group or other read or write bits.
        QCOMPARE(QFile::permissions(archivo) &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString pagina = QString::fromUtf8(f.readAll());
        QVERIFY(pagina.contains("<td align=\"Left\">&lt;b&gt;negrita&lt;/b&gt; &amp; &quot;x&quot;</td>"));
        QVERIFY(!pagina.contains("<b>negrita"));
        QVERIFY(pagina.contains("<td align=\"left\">NCMUE</td>\r\n<td align=\"Left\">MESA</td>"));
        // Because the page escapes it, the browser shows the markup as literal text rather than
        // rendering it bold.
        QVERIFY(v.Navegador()->toPlainText().contains("<b>negrita</b>"));

        v.BotonCerrarDetalleClick();
        // Closing the detail panel deletes the page file.
        QVERIFY(!QFile::exists(archivo));
        QVERIFY(!v.PanelDetalle()->isVisible());

        // A line without characteristic rows says so; closing the window removes the page.
        v.Lista()->setCurrentCell(0, 0);
        prueba::Ejecutar(db, "DELETE FROM " + CitarNombreCalificado(m_tablas.caracteristicas) +
                                 " WHERE orden = 1");
        v.BotonVerDetalleClick();
        archivo = v.ArchivoDetalle();
        QFile g(archivo);
        QVERIFY(g.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(g.readAll())
                    .endsWith("<br><span><h3>Caracterististicas:</h3></span></br>\r\n<span>No hay datos para "
                              "descripciones minimas</span><br>\r\n"));
        v.reject();
        // Rejecting the whole window also removes the page it last wrote.
        QVERIFY(!QFile::exists(archivo));
    }
}

// QTEST_MAIN supplies main and runs the slots. The moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstVentanasDescripciones)
#include "tst_ventanas_descripciones.moc"
