// The invoice checks and regime marks in the editor window, offscreen: the regime/class query with
// its markers and captions, "Validar Datos", the box a refusing header check focuses and the
// editing-time length warnings.

#include "app/datos.h"
#include "app/inicio_sesion.h"
#include "app/sesion.h"
#include "catalog/ui/combo_listado.h"
#include "catalog/ui/frm_sel_regimen_clase.h"
#include "datos_prueba_factura.h"
#include "invoices/modelo_detalle_factura.h"
#include "invoices/ui/delegado_detalle_factura.h"
#include "invoices/ui/frm_factura.h"
#include "invoices/ui/marcas_encabezado_factura.h"
#include "invoices/ui/pagina_detalle_factura.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace nbx;
using prueba::Valor;

namespace {
// Looks up a child control by its object name and stops the whole run with qFatal when none
// exists, so every caller can dereference the result without a null check.
template <class T> T *hijo(QWidget &v, const char *nombre)
{
    T *w = v.findChild<T *>(QLatin1String(nombre));
    if (!w)
        qFatal("control %s missing", nombre);
    return w;
}
} // namespace

class TstFrmComprobacionesFactura : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void consultaDeRegimenMarcaYDesmarca();
    void validarDatosYCasillaEnfocada();
    void largoMinimoAlDejarLaCelda();

private:
    std::unique_ptr<TfrmFactura> abrir();
    void elegirRegimen(TfrmFactura &v, const QString &regimen, const QString &clase);

    // Test database, scripted dialog answers and a temporary folder for program paths, all shared
    // by every test and reset in init.
    prueba::BaseDatosPrueba m_bd;
    prueba::PromptsGuion m_guion;
    QTemporaryDir m_dir;
};

// Runs once before all tests; if preparing the database fails, its error text becomes the failure
// message.
void TstFrmComprobacionesFactura::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

// Runs before each test. It empties the database and the scripted answers, reloads the invoice
// data, then adds two regimes, two classes and four XML nodes. Only IM4-00 with class 1 gets
// configuration: nodes 1 and 3 are MANDATORIA and nodes 2 and 4 are CONDICIONAL. IM5-00 with class
// 2 has none, which the regime test relies on for its "not found" case.
void TstFrmComprobacionesFactura::init()
{
    m_bd.limpiar();
    m_guion.limpiar();
    QString error;
    QVERIFY2(prueba::CargarDatosFactura(m_bd, &error), qPrintable(error));
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseCatalogos(), R"(
INSERT INTO regimenes (id_regimen, id_grupo, descripcion) VALUES
  ('IM4-00', 'IM4', 'Importación definitiva'), ('IM5-00', 'IM5', 'Importación temporal');
INSERT INTO clase_dua (id_clase, descripcion) VALUES ('1', 'Declaración normal'), ('2', 'Declaración anticipada');
INSERT INTO cat_duca_xml_nodo (id, nodo_padre, nombre_nodo) VALUES
  (1, 'DUCA_DVA', 'NOMBRE_PROVEEDOR'), (2, 'DUCA_DVA_FACTURAS', 'NUMERO_FACTURA'),
  (3, 'DUCA_FRACCION', 'CLASIFICACION_ARANCELARIA'), (4, 'DUCA_DVA_ITEMS', 'MARCA');
INSERT INTO duca_configuracion_xml (id_nodo_xml, id_regimen, id_clase, tipo) VALUES
  (1, 'IM4-00', '1', 'MANDATORIA'), (2, 'IM4-00', '1', 'CONDICIONAL'), (3, 'IM4-00', '1', 'MANDATORIA'),
  (4, 'IM4-00', '1', 'CONDICIONAL');
)",
                                 &error),
             qPrintable(error));
    // Invoice validation is off by default; the test that needs it turns it on before opening the
    // window.
    Ini().escribir("Opciones", "ValidaFact", "0");
    // Fixes the clock at 2024-06-15 10:30:05 so that any time-dependent value is repeatable.
    EstablecerReloj([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 30, 5)); });
    PrepararRutasPrograma(m_dir.filePath("nbxquivander"));
}

void TstFrmComprobacionesFactura::cleanup()
{
    // Lets queued events run before the next test starts, then clears the fixed clock set in init.
    QCoreApplication::processEvents();
    EstablecerReloj({});
}

// Returns null when Iniciar refuses, so each test checks the pointer with QVERIFY before using it.
std::unique_ptr<TfrmFactura> TstFrmComprobacionesFactura::abrir()
{
    auto v = std::make_unique<TfrmFactura>();
    if (!v->Iniciar(true, 0))
        return nullptr;
    return v;
}

// The answer for the regime/class dialog is queued before the action fires, because triggering
// opens that dialog modally and would otherwise block.
void TstFrmComprobacionesFactura::elegirRegimen(TfrmFactura &v, const QString &regimen, const QString &clase)
{
    prueba::ResponderRegimenClase(this, regimen, clase);
    QAction *consulta = v.Accion("btnconsultareg");
    QVERIFY(consulta && consulta->isEnabled());
    QCOMPARE(consulta->text(), QString("Consultar Campos Mandatorios por Regimen/Clase"));
    consulta->trigger();
}

void TstFrmComprobacionesFactura::consultaDeRegimenMarcaYDesmarca()
{
    auto v = abrir();
    QVERIFY(v);
    MarcasEncabezadoFactura *m = v->Marcas();
    // Collects the names of marker labels that are not hidden, sorted so the comparison does not
    // depend on child order. It uses isHidden rather than isVisible because the window is never
    // shown in this test, and isVisible would be false for every label.
    const auto marcados = [&] {
        QStringList t;
        for (QLabel *l : v->findChildren<QLabel *>()) {
            if ((l->objectName().endsWith("Obligatorio") || l->objectName().endsWith("Condicional")) &&
                !l->isHidden())
                t.append(l->objectName());
        }
        t.sort();
        return t;
    };
    // Returns only the grid headers that differ from the defaults in TitulosDetalle, so an empty
    // list means the grid carries no marks.
    const auto titulos = [&] {
        QStringList t;
        for (int c = 0; c < ColumnasDetalle; ++c) {
            const QString titulo = v->Grilla()->model()->headerData(c, Qt::Horizontal).toString();
            if (titulo != TitulosDetalle().at(c))
                t.append(titulo);
        }
        return t;
    };
    QCOMPARE(marcados(), QStringList{});

    elegirRegimen(*v, "IM4-00", "1");
    QCOMPARE(Sistema().RegimenElegido, QString("IM4-00"));
    // Node 1 (NOMBRE_PROVEEDOR, mandatory) marks the supplier and node 2 (NUMERO_FACTURA,
    // conditional) marks the number. Nodes 3 and 4 affect grid headers instead: "*" prefixes
    // mandatory and "#" conditional, giving "* Partida" and "# Marca".
    QCOMPARE(marcados(), (QStringList{"etiquetaFacturaCondicional", "etiquetaProveedorObligatorio"}));
    QVERIFY(!m->marcador(CasillaFactura::Proveedor, "*")->isHidden());
    QCOMPARE(titulos(), (QStringList{"# Marca", "* Partida"}));
    // The caption joins regime and class with a dash: IM4-00 and 1 give IM4-00-1.
    QCOMPARE(m->regimenConsultado()->text(), QString("Ultimo Regimen y clase consultados: IM4-00-1"));
    QCOMPARE(m->leyendaObligatorios()->text(),
             QString("* Campos Obligatorios para el Regimen y Clase Seleccionado"));
    QCOMPARE(m->leyendaCondicionales()->text(),
             QString("# Campos Condicionales para el Regimen y Clase Seleccionado"));
    // A query that finds configuration shows no message at all.
    QVERIFY(m_guion.vacio());

    // A regime and class without configuration: told, and every mark goes.
    elegirRegimen(*v, "IM5-00", "2");
    QVERIFY(m_guion.huboMensaje("Campos Mandatorios",
                                "No se encontro configuracion para el regimen y clase seleccionados"));
    QCOMPARE(marcados(), QStringList{});
    QCOMPARE(titulos(), QStringList{});
    QCOMPARE(m->regimenConsultado()->text(), QString("Ultimo Regimen y clase consultados: IM5-00-2"));
    QVERIFY(m->leyendaObligatorios()->text().isEmpty());
    QVERIFY(m->leyendaCondicionales()->text().isEmpty());

    // Cancelling the choice leaves the marks as they are.
    elegirRegimen(*v, "IM4-00", "1");
    QCOMPARE(titulos(), (QStringList{"# Marca", "* Partida"}));
    // The dialog is rejected here, and the handler is called directly rather than through
    // elegirRegimen. The headers stay marked, but the chosen regime is cleared.
    prueba::ResponderSiguienteModal<Tdevselregcla>(this, [](Tdevselregcla *d) {
        QCOMPARE(d->windowTitle(), QString("Seleccion Regimen y Clase a Consultar"));
        d->reject();
    });
    v->btnconsultaregClick();
    QCOMPARE(titulos(), (QStringList{"# Marca", "* Partida"}));
    QVERIFY(Sistema().RegimenElegido.isEmpty());
}

void TstFrmComprobacionesFactura::validarDatosYCasillaEnfocada()
{
    // The option must be stored before abrir, since that is when the ValidarDatos action's
    // visibility is checked.
    Ini().escribir("Opciones", "ValidaFact", "1");
    auto v = abrir();
    QVERIFY(v);
    QAction *validar = v->Accion("ValidarDatos");
    QVERIFY(validar->isVisible());
    // The window is shown and made active so that QApplication::focusWidget reports the box the
    // validation focuses.
    v->show();
    v->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(v.get()));
    // Starting on tab 1 lets the later check prove that the refusing check switches back to tab 0.
    v->Pestanas()->setCurrentIndex(1);
    QVERIFY(hijo<ComboListado>(*v, "Combo2")->seleccionarTexto("Pacific Textile Corp."));
    validar->trigger();
    // No shipping document: told and the checks go on, to the missing number, whose box is shown.
    QVERIFY(m_guion.huboMensaje("Documento de embarque",
                                "Debe ingresar el documento de embarque para esta factura"));
    QVERIFY(m_guion.huboMensaje("Factura", "Debe ingresar el número de factura"));
    QVERIFY(!m_guion.huboMensaje("Validar Datos"));
    // The missing-number refusal moves to the first tab and focuses Celda2, and no "Validar Datos"
    // success message appears.
    QCOMPARE(v->Pestanas()->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), hijo<QLineEdit>(*v, "Celda2"));
    QCOMPARE(Valor(m_bd.documentos(), "SELECT COUNT(*) FROM facturas"), QString("0"));

    // Everything in place: the checks pass and say so, nothing is saved.
    hijo<QLineEdit>(*v, "Celda2")->setText("F-1");
    QVERIFY(hijo<ComboListado>(*v, "Combo1")->seleccionarTexto("Comercial Xelajú, S.A."));
    QVERIFY(hijo<ComboListado>(*v, "Combo4")->seleccionarTexto("Estados Unidos - US"));
    QVERIFY(v->Edicion().establecerDocumento(10));
    ModeloDetalleFactura *d = v->Edicion().detalle();
    // One detail row where 2 units × 10.005 gives the total of 20.01.
    const QList<std::pair<int, QString>> celdas{
        {ColDescripcion, "Camisas"},   {ColPartida, "6109100000"}, {ColUnidades, "2"},
        {ColUnitario, "10.005"},       {ColTotal, "20.01"},        {ColMedida, "UNIDAD"},
        {ColOrigen, "Estados Unidos"}, {ColMarca, "Acme"},         {ColEstado, "NUEVO"},
        {ColPesoBruto, "5"},           {ColPesoNeto, "4"}};
    for (const auto &[columna, texto] : celdas)
        QVERIFY(d->setData(d->index(0, columna), texto));
    hijo<QLineEdit>(*v, "Celda4")->setText("20.01");
    // setText alone does not emit editingFinished, so the signal is emitted by hand to make the
    // window take the 20.01 invoice total.
    emit hijo<QLineEdit>(*v, "Celda4")->editingFinished();
    // Earlier prompts are cleared so the count below covers only this validation run.
    m_guion.limpiar();
    validar->trigger();
    QVERIFY(m_guion.huboMensaje("Validar Datos", "Validacion Terminada puede Guardar."));
    // Exactly one prompt is expected: the success message. The count of stored invoices stays 0.
    QCOMPARE(m_guion.pedidos().size(), 1);
    QCOMPARE(Valor(m_bd.documentos(), "SELECT COUNT(*) FROM facturas"), QString("0"));
    v->hide();
}

void TstFrmComprobacionesFactura::largoMinimoAlDejarLaCelda()
{
    // This option is stored in the documents database, not the ini file as in the other tests.
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), "Opciones", "ValidaCMM", "1"));
    auto v = abrir();
    QVERIFY(v);
    QCheckBox *opcion = v->ValidarCaracteristicas();
    QVERIFY(opcion->isChecked());
    QVERIFY(opcion->toolTip().startsWith("Estas casillas NO son obligatorias"));
    QTableView *g = v->Grilla();
    auto *delegado = v->Detalle()->delegado();
    // Drives the delegate the way a view would: it creates an editor, loads the cell, types the
    // text, writes the text back and emits commitData. The unique_ptr destroys the editor after
    // each call.
    const auto editar = [&](int columna, const QString &texto) {
        const QModelIndex i = g->model()->index(0, columna);
        g->setCurrentIndex(i);
        std::unique_ptr<QWidget> editor(delegado->createEditor(g->viewport(), {}, i));
        delegado->setEditorData(editor.get(), i);
        if (auto *l = qobject_cast<QLineEdit *>(editor.get()))
            l->setText(texto);
        delegado->setModelData(editor.get(), g->model(), i);
        emit delegado->commitData(editor.get());
    };
    // "abc" has 3 characters, too few for the brand, so the warning appears.
    editar(ColMarca, "abc");
    QVERIFY(m_guion.huboMensaje("Validar características, marca y modelo",
                                "Casilla (Marca) debe de contener mas de 5 caracteres."));
    m_guion.limpiar();
    // A 12-character model and a one-letter description both pass without any message.
    editar(ColModelo, "Modelo largo");
    editar(ColDescripcion, "a");
    QVERIFY(m_guion.vacio());
    // With the option off nothing is said.
    opcion->setChecked(false);
    editar(ColCaracteristicas, "x");
    QVERIFY(m_guion.vacio());
}

// Because QApplication is included, QTEST_MAIN creates a QApplication, which the widget tests
// require.
QTEST_MAIN(TstFrmComprobacionesFactura)
#include "tst_frm_comprobaciones_factura.moc"
