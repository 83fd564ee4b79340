// The invoice editor window offscreen: its pages bound to the edit object, the header lookups,
// the grid keys and item windows, the commands of its toolbar, the lock, automatic saving, the
// layout files and the registrations of the invoices room.

#include "app/datos.h"
#include "app/inicio_sesion.h"
#include "app/sesion.h"
#include "app/ui/comandos.h"
#include "catalog/ui/combo_listado.h"
#include "catalog/ui/frm_agregar.h"
#include "catalog/ui/frm_partidas.h"
#include "catalog/ui/registro_listados.h"
#include "catalog/ui/ventanas_item.h"
#include "datos_prueba_factura.h"
#include "invoices/catalogos_factura.h"
#include "invoices/modelo_detalle_factura.h"
#include "invoices/ui/clasificacion_factura.h"
#include "invoices/ui/comandos_facturas.h"
#include "invoices/ui/frm_factura.h"
#include "invoices/ui/pagina_detalle_factura.h"
#include "invoices/ui/pagina_encabezado_factura.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/datos_minimas.h"
#include "support/prompts_guion.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace nbx;
using prueba::Valor;

namespace {
// Searches the whole widget tree beneath v for a child of type T with the given object name. If
// none is found, qFatal ends the entire test run at that point, so a renamed or retyped control
// fails loudly instead of handing a null pointer to the caller's next call.
template <class T> T *hijo(QWidget &v, const char *nombre)
{
    T *w = v.findChild<T *>(QLatin1String(nombre));
    if (!w)
        qFatal("control %s missing", nombre);
    return w;
}
} // namespace

// Each private slot is one test. Qt Test calls initTestCase once, then runs init before each test
// and cleanup after it, in declaration order.
class TstFrmFactura : public QObject
{
    Q_OBJECT

private slots:
    // Prepares the test database once for the whole case. If that fails, the error text becomes
    // the failure message and no test runs.
    void initTestCase();
    void init();
    void cleanup();

    void nuevaFacturaDesdeLaVentana();
    void facturaGuardadaSeMuestraEntera();
    void monedaMuestraUOcultaDolares();
    void proveedorYDocumentoDeEmbarque();
    void agregarProveedorDesdeLaVentana();
    void fechaYNumero();
    void teclasDeLaGrilla();
    void ventanasDeItems();
    void ventanasDeDescripcionesMinimas();
    void botonesDeLosTextosMinimos();
    void facturaFirmadaSoloSeMira();
    void guardadoAutomatico();
    void exportarCSV();
    void disposicionDeColumnas();
    void programasExternos();
    void registrosDeLaSala();
    void clasificacionDesdeLaVentana();

private:
    // Opens an editor window for a new invoice, or for an existing invoice with the given id.
    // Returns null when the window cannot start.
    std::unique_ptr<TfrmFactura> abrir(bool nuevo, qint64 id = 0);
    // Saves a complete invoice through the window and returns its key, or 0 if it failed.
    qint64 facturaGuardada(const QString &numero);
    // Queues an action for the next modal dialog of type Dialogo.
    template <class Dialogo> void alAbrir(std::function<void(Dialogo *)> accion);

    // Test database. Its documents connection is what the window writes to and what the assertions
    // query.
    prueba::BaseDatosPrueba m_bd;
    // Scripted prompts. They record every message and question the code under test shows, and hand
    // out queued answers in order, so tests queue an answer before the action that asks.
    prueba::PromptsGuion m_guion;
    // Temporary folder that lives for the whole test case. It holds the program's layout files,
    // the exported CSV and the fake converter.
    QTemporaryDir m_dir;
};

void TstFrmFactura::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

// Every test starts from the same state: the tables are emptied and the scripted prompts are
// cleared, then the invoice fixture data is reloaded. Loading must come after the cleanup or the
// rows would be duplicated.
void TstFrmFactura::init()
{
    m_bd.limpiar();
    m_guion.limpiar();
    QString error;
    QVERIFY2(prueba::CargarDatosFactura(m_bd, &error), qPrintable(error));
    // Fixes the clock at 15 June 2024, 10:30:05. The defaults and checks that depend on today then
    // give known results: a new invoice dated 15/06/2024, 20/06/2024 refused as being in the
    // future, and the shipping-document range worked out from 15 June.
    EstablecerReloj([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 30, 5)); });
    // The program's files (layouts) go to a folder of this test.
    PrepararRutasPrograma(m_dir.filePath("nbxquivander"));
}

void TstFrmFactura::cleanup()
{
    // Delivers pending events, such as deferred deletions and queued slots, while the clock set by
    // init is still in force. Only then is the clock reset with an empty function.
    QCoreApplication::processEvents();
    EstablecerReloj({});
    // Removes the item-window registrations these four keys may have received during a test, so a
    // callback capturing a dead test's locals cannot answer in a later test.
    for (const char *clave : {ventana_item::Vehiculos, ventana_item::NombreComercial,
                              ventana_item::Caracteristicas, ventana_item::DocumentosSoporte})
        QuitarVentanaItem(QLatin1String(clave));
}

// Taking a std::function means the dialog type cannot be deduced from a lambda, so callers name
// it, as in alAbrir<TfrmAgregar>(...). The action runs on the next modal of that type opened while
// this object lives.
template <class Dialogo> void TstFrmFactura::alAbrir(std::function<void(Dialogo *)> accion)
{
    prueba::ResponderSiguienteModal<Dialogo>(this, accion);
}

std::unique_ptr<TfrmFactura> TstFrmFactura::abrir(bool nuevo, qint64 id)
{
    // The window is owned by the returned pointer. Every test's window is therefore destroyed when
    // the test's scope ends.
    auto v = std::make_unique<TfrmFactura>();
    // A failed start returns null, and every caller checks it with QVERIFY before touching
    // controls.
    if (!v->Iniciar(nuevo, id))
        return nullptr;
    // The window's mechanics with invoices the checks would stop: the checks have tests of their own.
    v->Edicion().establecerComprobaciones(std::make_unique<ComprobacionesFactura>());
    return v;
}

qint64 TstFrmFactura::facturaGuardada(const QString &numero)
{
    auto v = abrir(true);
    if (!v)
        return 0;
    // Fills the fields the save needs: number, supplier, importer, country, date and value. After
    // saving, this number, date, supplier and importer are read back from the database and from a
    // reopened window.
    hijo<QLineEdit>(*v, "Celda2")->setText(numero);
    hijo<ComboListado>(*v, "Combo2")->seleccionarTexto("Pacific Textile Corp.");
    hijo<ComboListado>(*v, "Combo1")->seleccionarTexto("Comercial Xelajú, S.A.");
    hijo<ComboListado>(*v, "Combo3")->seleccionarTexto("Estados Unidos - US");
    hijo<QLineEdit>(*v, "Fecha")->setText("10/06/2024");
    hijo<QLineEdit>(*v, "Celda4")->setText("125");
    // setText alone does not emit editingFinished. Emitting it by hand runs the window's handling
    // for leaving the field, as a user pressing Enter or tabbing out would.
    emit hijo<QLineEdit>(*v, "Celda4")->editingFinished();
    // One detail line consistent with the header: 10 units × 12.5 = 125, matching the 125 typed in
    // Celda4.
    ModeloDetalleFactura *m = v->Edicion().detalle();
    m->setData(m->index(0, ColDescripcion), "Camisas");
    m->setData(m->index(0, ColPartida), "6109100000");
    m->setData(m->index(0, ColUnidades), "10");
    m->setData(m->index(0, ColUnitario), "12.5");
    m->setData(m->index(0, ColTotal), "125");
    v->BotonGuardarClick();
    // Only an accepted dialog counts as saved. Any other result, such as a refused check, yields
    // 0, which the callers reject with id > 0.
    return v->result() == QDialog::Accepted ? v->IdFactura() : 0;
}

// A new invoice shows its defaults, then a minimal filled-in invoice saves without any question.
// Its header and one line reach the database.
void TstFrmFactura::nuevaFacturaDesdeLaVentana()
{
    auto v = abrir(true);
    QVERIFY(v);
    QCOMPARE(v->windowTitle(), QString("Agregar factura"));
    QCOMPARE(v->Pestanas()->tabText(0), QString(" Datos generales "));
    QCOMPARE(v->Pestanas()->tabText(1), QString(" Detalle de mercancías"));
    QCOMPARE(v->Pestanas()->tabText(2), QString(" Determinación del valor "));
    // The default date is the fixed clock's day.
    QCOMPARE(hijo<QLineEdit>(*v, "Fecha")->text(), QString("15/06/2024"));
    QCOMPARE(hijo<ComboListado>(*v, "ComboDocumentos")->currentText(), QString("FACTURA COMERCIAL"));
    QCOMPARE(hijo<ComboListado>(*v, "Combo5")->currentText(), QString("Dólar Estadounidense - USD"));
    // With dollars as the default currency, the rate is 1 with four decimals and cannot be edited.
    QCOMPARE(hijo<QLineEdit>(*v, "Celda13")->text(), QString("1.0000"));
    QVERIFY(hijo<QLineEdit>(*v, "Celda13")->isReadOnly());
    // The detail grid starts with 40 columns and one empty line, and sorting is off so row order
    // stays the entry order.
    QCOMPARE(v->Grilla()->model()->columnCount(), 40);
    QCOMPARE(v->Grilla()->model()->rowCount(), 1);
    QVERIFY(!v->Grilla()->isSortingEnabled());

    hijo<QLineEdit>(*v, "Celda2")->setText("F-100");
    // Choosing the supplier also fills its INCOTERM and address from the fixture.
    QVERIFY(hijo<ComboListado>(*v, "Combo2")->seleccionarTexto("Shenzhen Bright Electronics"));
    QCOMPARE(hijo<ComboListado>(*v, "Combo8")->currentText(),
             QString("CIF - Costo, seguro y flete")); // the supplier's INCOTERM
    QCOMPARE(hijo<QLineEdit>(*v, "Txt_Direccion")->text(), QString("No. 88 Keji Road"));
    QVERIFY(hijo<ComboListado>(*v, "Combo1")->seleccionarTexto("Comercial Xelajú, S.A."));
    // Choosing the importer sets the final importer to the same entry.
    QCOMPARE(hijo<ComboListado>(*v, "ImportadorFinal")->currentText(), QString("Comercial Xelajú, S.A."));
    hijo<QLineEdit>(*v, "Celda4")->setText("150");
    emit hijo<QLineEdit>(*v, "Celda4")->editingFinished();
    // The value typed as 150 is echoed into Celda11 with two decimals.
    QCOMPARE(hijo<QLineEdit>(*v, "Celda11")->text(), QString("150.00"));
    ModeloDetalleFactura *m = v->Edicion().detalle();
    QVERIFY(m->setData(m->index(0, ColDescripcion), "Audífonos"));
    QVERIFY(m->setData(m->index(0, ColPartida), "8518300000"));
    QVERIFY(m->setData(m->index(0, ColTotal), "150"));
    // The prompts are cleared just before saving, so the vacio check covers only the save itself.
    m_guion.limpiar();
    v->BotonGuardarClick();
    QCOMPARE(v->result(), int(QDialog::Accepted));
    QVERIFY(m_guion.vacio());
    // One row joins the saved header fields. The fob column comes from the 150 typed in Celda4 and
    // is rounded to 150.00.
    QCOMPARE(Valor(m_bd.documentos(),
                   "SELECT CONCAT_WS('|', numero, id_proveedor, id_importador, id_importadorf, "
                   "id_incoterm, ROUND(fob, 2)) FROM facturas"),
             QString("F-100|2|2|2|CIF|150.00"));
    QCOMPARE(Valor(m_bd.documentos(), "SELECT descripcion FROM facturas_detalle"), QString("Audífonos"));
}

void TstFrmFactura::facturaGuardadaSeMuestraEntera()
{
    const qint64 id = facturaGuardada("F-200");
    QVERIFY(id > 0);
    // The shipping document and seller country are set straight in the table. A second invoice on
    // the same shipping document then shows up as related, while the invoice being edited is left
    // out of that list.
    QVERIFY(prueba::Ejecutar(m_bd.documentos(),
                             "UPDATE facturas SET id_bl = 10, id_pais_vendedor = 'MX' WHERE id_factura = ?",
                             {id}));
    QVERIFY(
        prueba::Ejecutar(m_bd.documentos(), "INSERT INTO facturas (numero, id_bl) VALUES ('F-OTRA', 10)"));
    auto v = abrir(false, id);
    QVERIFY(v);
    // An existing id opens in modify mode. Each header field and the line are shown as stored.
    QCOMPARE(v->windowTitle(), QString("Modificar factura"));
    QCOMPARE(hijo<QLineEdit>(*v, "Celda2")->text(), QString("F-200"));
    QCOMPARE(hijo<QLineEdit>(*v, "Fecha")->text(), QString("10/06/2024"));
    QCOMPARE(hijo<ComboListado>(*v, "Combo2")->currentText(), QString("Pacific Textile Corp."));
    QCOMPARE(hijo<ComboListado>(*v, "Combo1")->currentText(), QString("Comercial Xelajú, S.A."));
    QCOMPARE(hijo<ComboListado>(*v, "Combo4")->currentText(), QString("México - MX"));
    // The shipping document key stored as 10 is shown by its number from the fixture data.
    QCOMPARE(hijo<QLineEdit>(*v, "Celda14")->text(), QString("MAEU-100"));
    QCOMPARE(hijo<QLineEdit>(*v, "CeldaSerieDoc")->text(), QString("A"));
    QCOMPARE(hijo<QLabel>(*v, "Informacion00")->text(), QString("Facturas relacionadas: F-OTRA"));
    // Stored amounts come back formatted with two decimals: 125 as 125.00, and the unit price 12.5
    // as 12.50.
    QCOMPARE(hijo<QLineEdit>(*v, "Celda4")->text(), QString("125.00"));
    QCOMPARE(hijo<ComboListado>(*v, "Combo8")->toolTip(), QString("Flete y seguro son del comprador."));
    QAbstractItemModel *m = v->Grilla()->model();
    QCOMPARE(m->data(m->index(0, ColDescripcion)).toString(), QString("Camisas"));
    QCOMPARE(m->data(m->index(0, ColUnitario)).toString(), QString("12.50"));
    QCOMPARE(m->data(m->index(0, ColID)).toString(), QString("1"));
    // A line with no commercial-name entries shows "Sin datos" in that column.
    QCOMPARE(m->data(m->index(0, ColNombreComercial)).toString(), QString("Sin datos"));
}

void TstFrmFactura::monedaMuestraUOcultaDolares()
{
    auto v = abrir(true);
    QVERIFY(v);
    // The window must be shown, because isVisible is false for every child of a window that was
    // never shown. The visibility checks below would otherwise pass or fail regardless of the
    // currency.
    v->show();
    // With dollars, the US$ columns, the converted total and the prorate action are hidden.
    QVERIFY(v->Grilla()->isColumnHidden(ColTotalUS));
    QVERIFY(!hijo<QLineEdit>(*v, "Cambio4")->isVisible());
    QVERIFY(!v->Accion("ProrratearUSD")->isVisible());
    // Another currency makes the rate editable and reveals the converted total and the US$
    // columns.
    QVERIFY(hijo<ComboListado>(*v, "Combo5")->seleccionarTexto("Euro - EUR"));
    QVERIFY(!hijo<QLineEdit>(*v, "Celda13")->isReadOnly());
    QVERIFY(hijo<QLineEdit>(*v, "Cambio4")->isVisible());
    QVERIFY(!v->Grilla()->isColumnHidden(ColTotalUS));
    QVERIFY(!v->Grilla()->isColumnHidden(ColValorTransaccionUS));
    QCOMPARE(hijo<QLabel>(*v, "TituloMoneda")->text(), QString("Otra moneda"));
    hijo<QLineEdit>(*v, "Celda13")->setText("0.5");
    emit hijo<QLineEdit>(*v, "Celda13")->editingFinished();
    hijo<QLineEdit>(*v, "Celda4")->setText("100");
    emit hijo<QLineEdit>(*v, "Celda4")->editingFinished();
    // The converted total divides the value by the rate: 100 / 0.5 = 200.00.
    QCOMPARE(hijo<QLineEdit>(*v, "Cambio4")->text(), QString("200.00"));
    // A rate of 0 is refused and the rate stays.
    hijo<QLineEdit>(*v, "Celda13")->setText("0");
    emit hijo<QLineEdit>(*v, "Celda13")->editingFinished();
    QVERIFY(m_guion.huboMensaje("Comprobación", "El tipo de cambio debe ser mayor que cero"));
    // After the refused 0, the field shows the previous rate again with four decimals.
    QCOMPARE(hijo<QLineEdit>(*v, "Celda13")->text(), QString("0.5000"));
    // The button beside the rate takes the value of one unit in dollars.
    m_guion.responder(QString("1.25"));
    // The scripted answer 1.25 is the value of one unit in dollars, and the rate becomes its
    // inverse: 1 / 1.25 = 0.8000.
    v->BotonCambioClick();
    QCOMPARE(hijo<QLineEdit>(*v, "Celda13")->text(), QString("0.8000"));
    // Returning to dollars resets the rate to 1.0000 and hides the converted fields again.
    QVERIFY(hijo<ComboListado>(*v, "Combo5")->seleccionarTexto("Dólar Estadounidense - USD"));
    QCOMPARE(hijo<QLineEdit>(*v, "Celda13")->text(), QString("1.0000"));
    QVERIFY(v->Grilla()->isColumnHidden(ColUnitarioUS));
    QVERIFY(!hijo<QLineEdit>(*v, "Cambio4")->isVisible());
}

void TstFrmFactura::proveedorYDocumentoDeEmbarque()
{
    auto v = abrir(true);
    QVERIFY(v);
    // The shipping-document list is limited to this importer's documents.
    QVERIFY(hijo<ComboListado>(*v, "Combo1")->seleccionarTexto("Distribuidora La Ceiba, S.A."));
    // The picker lists the importer's documents of the configured range and returns the id.
    Ini().escribir("dua", "filtro", "2");
    // The queued answer "12" is the key the list picker returns. The window then shows that
    // document's number and stores the key in its edit data.
    m_guion.responder(QString("12"));
    QTest::keyClick(hijo<QLineEdit>(*v, "Celda14"), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(m_guion.ultimo().tipo, QString("lista"));
    QCOMPARE(m_guion.ultimo().titulo, QString("Documentos de embarque"));
    QCOMPARE(hijo<QLineEdit>(*v, "Celda14")->text(), QString("MAEU-300"));
    QCOMPARE(v->Edicion().datos().idBl, qint64(12));
    QCOMPARE(hijo<QLabel>(*v, "Informacion00")->text(), QString("Facturas relacionadas: (ninguna)"));
    // Delete in the field clears both the shown number and the stored key, so the key cannot
    // survive without a number.
    QTest::keyClick(hijo<QLineEdit>(*v, "Celda14"), Qt::Key_Delete);
    QVERIFY(hijo<QLineEdit>(*v, "Celda14")->text().isEmpty());
    QCOMPARE(v->Edicion().datos().idBl, qint64(0));
    QDate desde, hasta;
    // With filter 2 the range starts three months before the given day: 15 June gives 15 March.
    RangoDocumentosEmbarque(QDate(2024, 6, 15), desde, hasta);
    QCOMPARE(desde, QDate(2024, 3, 15));
    Ini().escribir("dua", "filtro", "4");
    // With filter 4 the start is 84 days back: 15 June minus 28, 56 and 84 days gives 18 May, 20
    // April and 23 March. The end stays the given day.
    RangoDocumentosEmbarque(QDate(2024, 6, 15), desde, hasta);
    QCOMPARE(desde, QDate(2024, 3, 23)); // a year back becomes twelve weeks back
    QCOMPARE(hasta, QDate(2024, 6, 15));
}

void TstFrmFactura::agregarProveedorDesdeLaVentana()
{
    auto v = abrir(true);
    QVERIFY(v);
    QString titulo;
    // Runs inside the add dialog while it is modal. The name carries double quotes and an
    // apostrophe so the test shows they reach the list and combo unchanged.
    alAbrir<TfrmAgregar>([&](TfrmAgregar *a) {
        titulo = a->windowTitle();
        qobject_cast<QLineEdit *>(a->Control("nombre"))->setText("Proveedor \"Nuevo\" O'Neil");
        // Both lists must have at least one entry, and the first is taken. Only the INCOTERM is
        // chosen by text, because its value is checked afterwards.
        for (const char *lista : {"id_pais", "condicion"}) {
            auto *c = qobject_cast<QComboBox *>(a->Control(lista));
            QVERIFY2(c && c->count() > 0, lista);
            c->setCurrentIndex(0);
        }
        auto *incoterm = qobject_cast<QComboBox *>(a->Control("id_incoterms"));
        incoterm->setCurrentIndex(incoterm->findText("EXW - En fábrica"));
        a->cmdAceptar()->click();
        // If accepting was refused and the dialog stayed open, it is rejected so the modal loop
        // ends and the test does not hang.
        if (a->isVisible())
            a->reject();
    });
    // Ctrl+Enter in the empty supplier box adds one.
    QTest::keyClick(hijo<ComboListado>(*v, "Combo2"), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(titulo, QString("Agregar proveedor / destinatario"));
    QCOMPARE(hijo<ComboListado>(*v, "Combo2")->currentText(), QString("Proveedor \"Nuevo\" O'Neil"));
    // The new supplier's INCOTERM is applied to the invoice, just as when an existing supplier is
    // chosen.
    QCOMPARE(hijo<ComboListado>(*v, "Combo8")->currentText(), QString("EXW - En fábrica"));
    // Modified: the renamed entry replaces the old one.
    alAbrir<TfrmAgregar>([&](TfrmAgregar *a) {
        qobject_cast<QLineEdit *>(a->Control("nombre"))->setText("Proveedor renombrado");
        a->cmdAceptar()->click();
        if (a->isVisible())
            a->reject();
    });
    // The modify button opens the same dialog for the current supplier. On accept, the combo shows
    // the new name and the old text is gone from its list.
    hijo<QPushButton>(*v, "BotonModificarProveedor")->click();
    QCOMPARE(hijo<ComboListado>(*v, "Combo2")->currentText(), QString("Proveedor renombrado"));
    QCOMPARE(hijo<ComboListado>(*v, "Combo2")->findText("Proveedor \"Nuevo\" O'Neil"), -1);
}

void TstFrmFactura::fechaYNumero()
{
    // A saved invoice F-300 is needed for the duplicate check further down.
    const qint64 id = facturaGuardada("F-300");
    QVERIFY(id > 0);
    auto v = abrir(true);
    QVERIFY(v);
    hijo<QLineEdit>(*v, "Fecha")->setText("5/");
    emit hijo<QLineEdit>(*v, "Fecha")->editingFinished();
    // A partial date "5/" is completed with the clock's month and year, giving 05/06/2024.
    QCOMPARE(hijo<QLineEdit>(*v, "Fecha")->text(), QString("05/06/2024"));
    hijo<QLineEdit>(*v, "Fecha")->setText("20/06/2024");
    emit hijo<QLineEdit>(*v, "Fecha")->editingFinished();
    QVERIFY(m_guion.huboMensaje("Fecha", "no puede ser superior a la fecha actual"));
    // A date after the fixed today is refused and the field falls back to 15/06/2024.
    QCOMPARE(hijo<QLineEdit>(*v, "Fecha")->text(), QString("15/06/2024"));
    // A number another invoice has with the same series refuses the save until it changes.
    QVERIFY(prueba::Ejecutar(m_bd.documentos(), "UPDATE facturas SET serie = 'A'"));
    hijo<QLineEdit>(*v, "Celda2")->setText("F-300");
    emit hijo<QLineEdit>(*v, "Celda2")->editingFinished();
    QVERIFY(v->Accion("BotonGuardar")->isEnabled());
    hijo<QLineEdit>(*v, "CeldaSerie")->setText("A");
    // Setting the same series completes the duplicate. The message is shown and the save action is
    // disabled until the number changes to one not taken.
    emit hijo<QLineEdit>(*v, "CeldaSerie")->editingFinished();
    QVERIFY(m_guion.huboMensaje("Factura",
                                "El Numero factura:F-300 y Serie:A\n\r ya estan ingresados en otra factura"));
    QVERIFY(!v->Accion("BotonGuardar")->isEnabled());
    hijo<QLineEdit>(*v, "Celda2")->setText("F-301");
    emit hijo<QLineEdit>(*v, "Celda2")->editingFinished();
    QVERIFY(v->Accion("BotonGuardar")->isEnabled());
}

void TstFrmFactura::teclasDeLaGrilla()
{
    auto v = abrir(true);
    QVERIFY(v);
    v->show();
    QTableView *g = v->Grilla();
    // The model is filled directly. The keys are then sent to the focused grid, as a user would
    // send them.
    ModeloDetalleFactura *m = v->Edicion().detalle();
    QVERIFY(m->setData(m->index(0, ColDescripcion), "Primera"));
    QVERIFY(m->setData(m->index(0, ColMarca), "ACME"));
    g->setFocus();
    g->setCurrentIndex(m->index(0, ColDescripcion));
    // Ctrl+Down on the last line appends a line, moves to it on the "Unidades" column, and numbers
    // its ID 2.
    QTest::keyClick(g, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(g->currentIndex().row(), 1);
    QCOMPARE(g->currentIndex().column(), int(ColUnidades));
    QCOMPARE(m->textoCelda(1, ColID), QString("2"));
    // F4 copies the previous line's description and brand into the current line. The line keeps
    // its own ID.
    QTest::keyClick(g, Qt::Key_F4);
    QCOMPARE(m->textoCelda(1, ColDescripcion), QString("Primera"));
    QCOMPARE(m->textoCelda(1, ColMarca), QString("ACME"));
    QCOMPARE(m->textoCelda(1, ColID), QString("2"));
    // Deleting asks first; "No" keeps the line.
    m_guion.responderBoton(BotonNo);
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m_guion.ultimo().titulo, QString("Confirmar"));
    QCOMPARE(m_guion.ultimo().texto, QString("¿Eliminar la fila seleccionada?"));
    QCOMPARE(m->rowCount(), 2);
    // "Sí" is queued before the action that asks. Deleting row 0 leaves the former second line,
    // now renumbered to ID 1.
    m_guion.responderBoton(BotonSi);
    g->setCurrentIndex(m->index(0, ColUnidades));
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->textoCelda(0, ColID), QString("1"));
    // Entering the detail page starts on "Unidades".
    v->Pestanas()->setCurrentIndex(0);
    g->setCurrentIndex(m->index(0, ColMarca));
    v->Pestanas()->setCurrentIndex(1);
    QCOMPARE(g->currentIndex().column(), int(ColUnidades));
    // Fast navigation keeps an editor open wherever the cursor goes, and is remembered.
    v->NavegacionRapida()->setChecked(true);
    QVERIFY(g->editTriggers() & QAbstractItemView::CurrentChanged);
    QCOMPARE(Ini().leer("opciones", "navegaciongridrapida"), QString("1"));
}

void TstFrmFactura::ventanasDeItems()
{
    auto v = abrir(true);
    QVERIFY(v);
    ModeloDetalleFactura *m = v->Edicion().detalle();
    QVERIFY(m->setData(m->index(0, ColPartida), "8703230000"));
    // Not registered: said so.
    v->Grilla()->setCurrentIndex(m->index(0, ColVehiculos));
    emit v->Grilla()->clicked(m->index(0, ColVehiculos));
    QVERIFY(m_guion.huboMensaje("Vehículos", "La ventana no está disponible."));

    ContextoItem recibido;
    // The registered callback receives the line's context and the table to write into. It inserts
    // two rows for the given line, and the window then shows the count of rows in the cell.
    RegistrarVentanaItem(QLatin1String(ventana_item::Vehiculos), [&](const ContextoItem &c) {
        recibido = c;
        QSqlQuery q(c.db);
        return EjecutarConsulta(
            q,
            QString("INSERT INTO %1 (id_factura, id_linea, vin, orden) VALUES (0, ?, 'VIN1', 1), "
                    "(0, ?, 'VIN2', 2)")
                .arg(CitarNombreCalificado(c.tabla)),
            {c.idLinea, c.idLinea});
    });
    emit v->Grilla()->clicked(m->index(0, ColVehiculos));
    // The context carries the clicked line's key and tariff line, "0" as the number of the unsaved
    // invoice, the window's own vehicles table and an origin marker.
    QCOMPARE(recibido.idLinea, qint64(1));
    QCOMPARE(recibido.partida, QString("8703230000"));
    QCOMPARE(recibido.numeroFactura, QString("0"));
    QCOMPARE(recibido.tabla, v->Edicion().tablaItem("facturas_vehiculos"));
    QCOMPARE(recibido.extra.value("origen").toString(), QString("factura"));
    QCOMPARE(m->textoCelda(0, ColVehiculos), QString("2"));

    QVariantMap extra;
    RegistrarVentanaItem(QLatin1String(ventana_item::DocumentosSoporte), [&](const ContextoItem &c) {
        extra = c.extra;
        return true;
    });
    // The support-documents action passes every line in extra "lineas", each with its tariff line
    // and its key. Here there is one line with key 1.
    v->Accion("DocumentosSoporte")->trigger();
    const QVariantList lineas = extra.value("lineas").toList();
    QCOMPARE(lineas.size(), 1);
    QCOMPARE(lineas.at(0).toMap().value("partida").toString(), QString("8703230000"));
    QCOMPARE(lineas.at(0).toMap().value("clave").toLongLong(), qint64(1));
}

void TstFrmFactura::ventanasDeDescripcionesMinimas()
{
    auto v = abrir(true);
    QVERIFY(v);
    ModeloDetalleFactura *m = v->Edicion().detalle();
    QVERIFY(m->setData(m->index(0, ColDescripcion), "Camisa"));
    QVERIFY(m->setData(m->index(0, ColPartida), "6109100000"));
    // Two lines: the copy window edits the second through the table it receives.
    QVERIFY(v->Edicion().agregarLinea());
    QVERIFY(m->setData(m->index(1, ColDescripcion), "Otra"));
    // The copy window gets the focused line and the lines table; what it wrote there goes back to
    // the lines by their keys.
    ContextoItem recibido;
    RegistrarVentanaItem(QLatin1String(ventana_item::CopiaDescripciones), [&](const ContextoItem &c) {
        recibido = c;
        QSqlQuery q(c.db);
        return EjecutarConsulta(
            q, QString("UPDATE %1 SET partida = '6109100000', descripcion = 'Camisa copiada' "
                       "WHERE linea = 2")
                   .arg(CitarNombreCalificado(c.tabla)));
    });
    // The focused line is the first. Its key and description go to the window, along with the name
    // of the commercial-name table.
    v->Grilla()->setCurrentIndex(m->index(0, ColDescripcion));
    hijo<QPushButton>(*v, "CopiarDescripciones")->click();
    QCOMPARE(recibido.idLinea, qint64(1));
    QCOMPARE(recibido.extra.value(extra_item::Descripcion).toString(), QString("Camisa"));
    QCOMPARE(recibido.extra.value(extra_item::TablaNombreComercial).toString(),
             v->Edicion().tablaItem("facturas_item_nombre_comercial"));
    // The window changed the row whose linea is 2. After it closes, that change is read back into
    // model row 1 by key.
    QCOMPARE(m->textoCelda(1, ColDescripcion), QString("Camisa copiada"));
    QCOMPARE(m->textoCelda(1, ColPartida), QString("6109100000"));
    // The lines table is gone afterwards.
    QSqlQuery q(m_bd.documentos());
    // The query must fail because the lines table was dropped after the window returned.
    QVERIFY(!q.exec("SELECT 1 FROM " + CitarNombreCalificado(recibido.tabla)));

    bool abierta = false;
    // The callback returns false, yet the flag shows the action opened the window. The return
    // value does not decide whether the window is opened.
    RegistrarVentanaItem(QLatin1String(ventana_item::LineasDescripciones), [&](const ContextoItem &) {
        abierta = true;
        return false;
    });
    v->Accion("ItemsDescripcionesMinimas")->trigger();
    QVERIFY(abierta);
}

// The ellipsis buttons of "Descripción" and "Características": a tariff line without minimum
// descriptions asks first ("No" opens nothing); an accepted window writes its composed text into the
// line, a cancelled one leaves the line as it was; the hidden cells open the windows without a tariff line.
void TstFrmFactura::botonesDeLosTextosMinimos()
{
    QString error;
    // Loads the minimum-descriptions catalog, which decides which tariff lines take minimum
    // descriptions and which do not.
    QVERIFY2(prueba::CargarCatalogoMinimas(m_bd, &error), qPrintable(error));
    auto v = abrir(true);
    QVERIFY(v);
    ModeloDetalleFactura *m = v->Edicion().detalle();
    QVERIFY(m->setData(m->index(0, ColDescripcion), "Silla de metal"));
    QVERIFY(m->setData(m->index(0, ColPartida), "9401710000"));
    QVERIFY(v->Edicion().agregarLinea());
    QVERIFY(m->setData(m->index(1, ColDescripcion), "Tornillo"));
    QVERIFY(m->setData(m->index(1, ColPartida), "7318150000"));

    // Counts openings of both windows. It shows when "No" opened nothing.
    int abiertas = 0;
    // The commercial-name callback writes its row and then returns this flag. Setting it to false
    // acts as a cancelled window whose rows were still written, and those rows must not reach the
    // line.
    bool aceptar = true;
    ContextoItem recibido;
    RegistrarVentanaItem(QLatin1String(ventana_item::NombreComercial), [&](const ContextoItem &c) {
        ++abiertas;
        recibido = c;
        QSqlQuery q(c.db);
        return EjecutarConsulta(q,
                                QString("INSERT INTO %1 (id_factura, orden, nombre_catalogo, valor_catalogo, "
                                        "descripcion_catalogo, texto) VALUES (0, ?, 'NCMUE', 'SIL', 'SILLA', "
                                        "'PLEGABLE')")
                                    .arg(CitarNombreCalificado(c.tabla)),
                                {c.idLinea}) &&
               aceptar;
    });
    RegistrarVentanaItem(QLatin1String(ventana_item::Caracteristicas), [&](const ContextoItem &c) {
        ++abiertas;
        recibido = c;
        QSqlQuery q(c.db);
        return EjecutarConsulta(
            q,
            QString("INSERT INTO %1 (id_factura, orden, id_caracteristicas, nombre_catalogo, "
                    "valor_catalogo, descripcion_catalogo, texto) VALUES "
                    "(0, ?, 1, 'MATER', 'MET', 'METAL', '')")
                .arg(CitarNombreCalificado(c.tabla)),
            {c.idLinea});
    });

    // 9401 takes minimum descriptions: no question; the composed text replaces the description.
    m_guion.limpiar();
    v->TextoMinimoClick(0, ColDescripcion);
    QCOMPARE(abiertas, 1);
    QVERIFY(m_guion.vacio());
    QCOMPARE(recibido.partida, QString("9401710000"));
    QCOMPARE(m->textoCelda(0, ColDescripcion), QString("SILLA PLEGABLE"));
    // The characteristics button of the same line composes "MATERIAL METAL" into the
    // characteristics cell.
    v->TextoMinimoClick(0, ColCaracteristicas);
    QCOMPARE(m->textoCelda(0, ColCaracteristicas), QString("MATERIAL METAL"));

    // 7318 takes none: asked, and "No" leaves the line and opens nothing.
    m_guion.responderBoton(BotonNo);
    v->TextoMinimoClick(1, ColDescripcion);
    QVERIFY(m_guion.huboMensaje("Confirmar", "El inciso arancelario no aplica para Descripciones Minimas"));
    // Still 2, the two openings above. "No" opened nothing and the description stays "Tornillo".
    QCOMPARE(abiertas, 2);
    QCOMPARE(m->textoCelda(1, ColDescripcion), QString("Tornillo"));
    // "Sí" opens it; a cancelled window writes nothing into the line.
    m_guion.responderBoton(BotonSi);
    aceptar = false;
    v->TextoMinimoClick(1, ColDescripcion);
    // "Sí" opened the window, the third opening. Because it returned false, the line keeps
    // "Tornillo".
    QCOMPARE(abiertas, 3);
    QCOMPARE(m->textoCelda(1, ColDescripcion), QString("Tornillo"));

    // The hidden cell opens the same window without a tariff line and without asking.
    m_guion.limpiar();
    // The hidden commercial-name cell opens the same window with an empty tariff line and without
    // the question, the fourth opening.
    emit v->Grilla()->clicked(m->index(1, ColNombreComercial));
    QCOMPARE(abiertas, 4);
    QVERIFY(recibido.partida.isEmpty());
    QVERIFY(m_guion.vacio());
}

void TstFrmFactura::facturaFirmadaSoloSeMira()
{
    const qint64 id = facturaGuardada("F-400");
    QVERIFY(id > 0);
    // A declaration with estado 3 linked to the saved invoice makes the window open it read-only,
    // after a warning.
    QVERIFY(prueba::Ejecutar(m_bd.documentos(), "INSERT INTO dua (id_declaracion, estado) VALUES (3, 3)"));
    QVERIFY(prueba::Ejecutar(m_bd.documentos(),
                             "INSERT INTO dua_facturas (id_declaracion, id_factura) VALUES (3, ?)", {id}));
    m_guion.limpiar();
    auto v = abrir(false, id);
    QVERIFY(v);
    QVERIFY(m_guion.huboMensaje("Aviso", "ya tiene firma electrónica"));
    // The editing commands are hidden and only closing remains.
    for (const char *nombre : {"BotonGuardar", "cmdImportar", "Descuento", "TasasTLC"})
        QVERIFY2(!v->Accion(nombre)->isVisible(), nombre);
    QVERIFY(v->Accion("BotonCerrar")->isVisible());
    // A dump of both tables is taken before calling the save slot directly, past the hidden
    // action. It must be identical afterwards.
    const QString antes = prueba::Volcado(m_bd.documentos(), {"facturas", "facturas_detalle"});
    v->BotonGuardarClick();
    // Cells also refuse editing.
    QVERIFY(
        !(v->Grilla()->model()->flags(v->Grilla()->model()->index(0, ColDescripcion)) & Qt::ItemIsEditable));
    QCOMPARE(prueba::Volcado(m_bd.documentos(), {"facturas", "facturas_detalle"}), antes);
}

void TstFrmFactura::guardadoAutomatico()
{
    // The automatic-save setting is stored under factura/guardar before the window opens, so the
    // window starts its timer on opening.
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), "factura", "guardar", "2"));
    auto v = abrir(true);
    QVERIFY(v);
    QVERIFY(v->RelojAutoGuardado()->isActive());
    // The tick setting is changed so the save happens within a few event rounds instead of waiting
    // in real time.
    v->EstablecerTickAutoGuardado(0);
    // The editor is made application modal and shown, so the second modal dialog below is the one
    // over it.
    v->setWindowModality(Qt::ApplicationModal);
    v->show();
    hijo<QLineEdit>(*v, "Celda2")->setText("AUTO-1");
    hijo<QLineEdit>(*v, "Fecha")->setText("10/06/2024");
    hijo<ComboListado>(*v, "Combo2")->seleccionarTexto("Pacific Textile Corp.");
    // A window over the editor (an item window, a box): no automatic save while it is open.
    {
        // While this modal dialog is open on top, five event rounds must pass with no invoice
        // written. It is destroyed at the end of the block, which lets saving resume.
        QDialog encima;
        encima.setWindowModality(Qt::ApplicationModal);
        encima.show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(Valor(m_bd.documentos(), "SELECT COUNT(*) FROM facturas"), QString("0"));
    }
    // Two ticks of the two-minute interval, then the save without questions.
    m_guion.limpiar();
    // Event rounds stop as soon as a row appears, or after five. The number, the empty prompt
    // script and the status message then show the save ran without questions.
    for (int i = 0; i < 5 && Valor(m_bd.documentos(), "SELECT COUNT(*) FROM facturas") == "0"; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(Valor(m_bd.documentos(), "SELECT numero FROM facturas"), QString("AUTO-1"));
    QVERIFY(m_guion.vacio());
    QVERIFY(v->Estado()->currentMessage().startsWith("Guardado automático"));
    QVERIFY(v->isVisible()); // the window stays open
    // The timer is stopped so no tick fires between the test's end and the window's destruction.
    v->RelojAutoGuardado()->stop();
}

void TstFrmFactura::exportarCSV()
{
    auto v = abrir(true);
    QVERIFY(v);
    ModeloDetalleFactura *m = v->Edicion().detalle();
    // The description holds both a double quote and a comma, to exercise CSV quoting.
    QVERIFY(m->setData(m->index(0, ColDescripcion), "Tela \"fina\", azul"));
    QVERIFY(m->setData(m->index(0, ColPartida), "5208120000"));
    QVERIFY(m->setData(m->index(0, ColTotal), "1500.5"));
    // Only description, tariff line and total stay visible, so the file holds those three columns.
    for (int c = 0; c < ColumnasDetalle; ++c)
        v->Grilla()->setColumnHidden(c, !(c == ColDescripcion || c == ColTotal || c == ColPartida));
    const QString archivo = m_dir.filePath("detalle");
    // The scripted file name has no extension, and the window appends ".csv", as the message and
    // the opened path show.
    m_guion.responder(archivo);
    v->cmdExportarClick();
    QCOMPARE(m_guion.pedidos().at(0).titulo, QString("Guardar archivo delimitado por comas"));
    QVERIFY(m_guion.huboMensaje("Exportar datos",
                                "Se completado la exportación de datos\r\r" + archivo + ".csv"));
    QFile f(archivo + ".csv");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString texto = QString::fromUtf8(f.readAll());
    // The byte-order mark is removed before comparing, so only the content is checked.
    texto.remove(QChar(0xFEFF));
    // Expected content: a header row, then one row with CRLF endings. A field holding a comma or
    // quote is wrapped in quotes with each inner quote doubled, and the total 1500.5 is written as
    // 1500.50.
    QCOMPARE(texto,
             QString("Descripción,Partida,Total\r\n\"Tela \"\"fina\"\", azul\",5208120000,1500.50\r\n"));
}

void TstFrmFactura::disposicionDeColumnas()
{
    {
        auto v = abrir(true);
        QVERIFY(v);
        QHeaderView *h = v->Grilla()->horizontalHeader();
        // Moves tariff line to visual position 1, widens the description to 333 and hides the
        // brand. Each change must survive reopening.
        h->moveSection(h->visualIndex(ColPartida), 1);
        h->resizeSection(ColDescripcion, 333);
        v->Grilla()->setColumnHidden(ColMarca, true);
        v->BotonCerrarClick();
    }
    // Closing writes two files: the layout, and a second file with the _restore suffix.
    QVERIFY(QFile::exists(RutaBasePrograma() + "_facturadetalle.ini"));
    QVERIFY(QFile::exists(RutaBasePrograma() + "_facturadetalle_restore.ini"));
    auto v = abrir(true);
    QVERIFY(v);
    QHeaderView *h = v->Grilla()->horizontalHeader();
    QCOMPARE(h->visualIndex(ColPartida), 1);
    QCOMPARE(h->sectionSize(ColDescripcion), 333);
    QVERIFY(v->Grilla()->isColumnHidden(ColMarca));
    // The currency hides the US$ columns without the layout remembering them hidden.
    QVERIFY(v->Grilla()->isColumnHidden(ColTotalUS));
    // Resetting asks first, and "Sí" is queued. Afterwards each column's visual position equals
    // its logical index and brand shows again. The US$ columns stay hidden because the currency is
    // still dollars.
    m_guion.responderBoton(BotonSi);
    v->ReordenarDetalleClick();
    QCOMPARE(m_guion.ultimo().texto,
             QString("Esta acción aplicara el orden original en el listado de columnas de "
                     "detalle.¿Esta seguro de continuar?"));
    QCOMPARE(h->visualIndex(ColPartida), int(ColPartida));
    QVERIFY(!v->Grilla()->isColumnHidden(ColMarca));
    QVERIFY(v->Grilla()->isColumnHidden(ColTotalUS));
}

void TstFrmFactura::programasExternos()
{
    // The converter is taken from the program's folder by absolute path, only when it is there.
    Sistema().RutaAplicacion = m_dir.path() + "/";
    QVERIFY(ProgramaConvertidor().isEmpty());
    auto v = abrir(true);
    QVERIFY(v);
    v->ConvertidorClick();
    // Clicking with no converter present only shows a message.
    QVERIFY(m_guion.huboMensaje("Convertidor", "No se encontró el convertidor de unidades"));
    QFile programa(m_dir.filePath("convertidor"));
    QVERIFY(programa.open(QIODevice::WriteOnly));
    // A trivial shell script made executable for its owner only. Once it exists, the lookup
    // returns its absolute path inside the folder.
    programa.write("#!/bin/sh\nexit 0\n");
    programa.close();
    programa.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(ProgramaConvertidor(), m_dir.filePath("convertidor"));
    const QString calculadora = ProgramaCalculadora();
    // The calculator may or may not be on this system. If found, its path must be absolute.
    QVERIFY(calculadora.isEmpty() || QFileInfo(calculadora).isAbsolute());
}

void TstFrmFactura::registrosDeLaSala()
{
    // Registering the invoice commands provides the new-invoice command and the invoices list
    // window.
    RegistrarComandosFacturas();
    QVERIFY(ComandoRegistrado("nueva_factura"));
    QVERIFY(TieneVentanaRegistro("facturas"));
    // The list's "Nuevo" opens the editor and returns the key it saved.
    prueba::ResponderSiguienteModal<TfrmFactura>(this, [](TfrmFactura *v) { v->BotonCerrarClick(); });
    QVERIFY(!AbrirRegistro("facturas", PeticionRegistro{nullptr, true, {}, {}}));
    QVERIFY(!sesion().Guardado);
}

void TstFrmFactura::clasificacionDesdeLaVentana()
{
    // Two tariff codes with their rates, and a trade-agreement rate of 5 for México on the first
    // code. The saved tariff line "Playera" serves as the frequent line taken by F3.
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseCatalogos(),
        "INSERT INTO sac (codigo, descripcion, tarifa) VALUES ('6109100000', 'Camisetas', '15'), "
        "('6109909000', 'Otras camisetas', '10');\n"
        "INSERT INTO tlc (id_pais, codigo, tarifa) VALUES ('MX', '6109100000', '5')"));
    QVERIFY(prueba::Ejecutar(m_bd.documentos(),
                             "INSERT INTO partidas (codigo, descripcion) VALUES ('6109909000', 'Playera')"));
    // Stores search setting sac as 0 before the window opens, so the window reads it when
    // starting.
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), "búsqueda", "sac", "0"));
    auto v = abrir(true);
    QVERIFY(v);
    v->show();
    v->NavegacionRapida()->setChecked(false); // one cell editor at a time
    v->Pestanas()->setCurrentIndex(1);
    QTableView *g = v->Grilla();
    ModeloDetalleFactura *m = v->Edicion().detalle();
    const LineaFactura &l = v->Edicion().modelo().linea(0);
    // Both agreement actions are enabled, and the two F3 variants have their shortcuts.
    QVERIFY(v->Accion("AplicarTLC")->isEnabled());
    QVERIFY(v->Accion("QuitarTLC")->isEnabled());
    QCOMPARE(v->Accion("PartidasFrecuentes")->shortcut(), QKeySequence(Qt::Key_F3));
    QCOMPARE(v->Accion("Productos")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F3));

    // An entry runs once the cell was taken: a short code goes unchecked, a whole one is checked.
    QVERIFY(m->setData(m->index(0, ColPartida), "610910000"));
    QCoreApplication::processEvents();
    QVERIFY(m_guion.vacio());
    // The origin is set before the whole code, so the whole code finds the México agreement rate
    // and asks whether to use it.
    QVERIFY(m->setData(m->index(0, ColOrigen), "México"));
    m_guion.responderBoton(BotonSi);
    QVERIFY(m->setData(m->index(0, ColPartida), "6109100000"));
    QCoreApplication::processEvents();
    QVERIFY(m_guion.huboMensaje("Confirmar", "¿Utilizar la tarifa TLC con México?"));
    // Accepting takes the agreement rate 5 and marks the line as using it.
    QCOMPARE(l.tasa, 5.0);
    QVERIFY(l.usaTLC);
    // "Quitar" from the menu, after its question.
    m_guion.responderBoton(BotonSi);
    v->Accion("QuitarTLC")->trigger();
    // Removing it restores the general rate 15 of 6109100000.
    QCOMPARE(l.tasa, 15.0);
    QVERIFY(!l.usaTLC);

    // Typing in "Partida" lists the tariff's codes; a double click takes one.
    EnlaceClasificacion *c = v->Clasificacion();
    QVERIFY(c->grillaSugerencias()->isVisible());
    g->setCurrentIndex(m->index(0, ColPartida));
    // Opens the cell editor on the tariff line column, so the typing goes through the real editor.
    g->edit(g->currentIndex());
    auto *editor = g->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->clear();
    QTest::keyClicks(editor, "61099");
    // Only 6109909000 starts with 61099, so the suggestions hold one row.
    QCOMPARE(c->sugerencias()->rowCount(), 1);
    QCOMPARE(c->sugerencias()->codigo(0), QString("6109909000"));
    emit c->grillaSugerencias()->doubleClicked(c->sugerencias()->index(0, 0));
    // Double-clicking a suggestion writes it into the line and empties the suggestions.
    QCOMPARE(l.partida, QString("6109909000"));
    QCOMPARE(c->sugerencias()->rowCount(), 0);

    // F3 takes a frequent line with its description into the focused line.
    alAbrir<TfrmPartidas>([](TfrmPartidas *d) {
        d->Vista()->setCurrentIndex(d->Vista()->model()->index(0, 0));
        QTest::keyClick(d->Vista(), Qt::Key_Return);
    });
    m_guion.limpiar();
    g->setFocus();
    g->setCurrentIndex(m->index(0, ColUnidades));
    QTest::keyClick(g, Qt::Key_F3);
    // The line takes the frequent entry's description and the general rate 10 of 6109909000.
    QCOMPARE(l.descripcion, QString("Playera"));
    QCOMPARE(l.tasa, 10.0);

    // The importer's lines need the importer.
    v->Accion("PartidasImportador")->trigger();
    QCOMPARE(m_guion.ultimo().titulo, v->windowTitle());
    QCOMPARE(m_guion.ultimo().texto, QString("De seleccionar el importador a buscar partidas "));
    QCOMPARE(m_guion.ultimo().icono, Icono::Error);
    QCOMPARE(v->Pestanas()->currentIndex(), 0);
}

QTEST_MAIN(TstFrmFactura)
#include "tst_frm_factura.moc"
