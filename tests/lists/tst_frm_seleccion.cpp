/*
 * Exercises the generic selection dialogs against the test database. TfrmFiltro picks one or
 * several rows of a table, or a date range. TfrmCriterio shows a query as a checkable list with
 * lookups and remembered column widths. TfrmElegir offers a grid of semicolon-separated options,
 * TfrmSeleccionaVarios a drop-down with optional code and date ranges, alongside TfrmMensaje. Most
 * of them report through sesion().Elegido, where Aceptado says how the dialog ended and Id carries
 * the chosen key or keys; TfrmSeleccionaVarios exposes public fields instead. A PromptsGuion
 * captures warnings instead of showing them, so tests assert on each prompt's title and text.
 */
#include "app/registro.h"
#include "app/sesion.h"
#include "app/ui/frm_criterio.h"
#include "app/ui/frm_mensaje.h"
#include "lists/ui/frm_elegir.h"
#include "lists/ui/frm_filtro.h"
#include "lists/ui/frm_selecciona_varios.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace nbx;

namespace {
// Fixed moment the clock returns; the PrepararFechas defaults are counted from it (today
// 2024-03-15, tomorrow 2024-03-16).
const QDateTime kAhora(QDate(2024, 3, 15), QTime(10, 30));
}

class TstFrmSeleccion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void filtroVariosElementos_data();
    void filtroVariosElementos();
    void filtroListaSinRepetidosNiTodo();
    void filtroSuprimirSeleccionaElSiguiente();
    void filtroUnicoExigeElemento();
    void filtroNombresRepetidosDevuelvenSuPropiaClave();
    void filtroFechas_data();
    void filtroFechas();
    void filtroCerrarDejaCero();

    void criterioNadaMarcadoAvisaYCerrarDejaVacio();
    void criterioMarcadosEnOrdenConBusquedas();
    void criterioSinCasillasDevuelveLaFilaElegida();
    void criterioAnchosGuardadosSeAplican();
    void criterioFalloSeMuestraYNoGuardaAnchos();

    void elegirDevuelveNumeroDeFila();
    void elegirDevuelveColumnaYCancelar();

    void seleccionaVariosSinElegir();
    void seleccionaVariosExigeEleccionYRangos();

    void mensajeSegundoBoton();

private:
    void llenarProveedores();
    prueba::BaseDatosPrueba m_bd;
};

void TstFrmSeleccion::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstFrmSeleccion::init()
{
    m_bd.limpiar();
    EstablecerReloj([] { return kAhora; });
}

void TstFrmSeleccion::cleanupTestCase()
{
    EstablecerReloj({});
}

// Seeds providers 1 Acme, 2 Beta and 3, whose name holds a quote and a semicolon; the doubled
// quote is the SQL escape for a single quote.
void TstFrmSeleccion::llenarProveedores()
{
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(),
                                QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre) VALUES "
                                               "(1, 'Acme'), (2, 'Beta'), (3, 'O''Hara; DROP TABLE bl');")));
}

// Multiple mode: the list wins over the drop-down; an empty list takes the drop-down.
void TstFrmSeleccion::filtroVariosElementos_data()
{
    QTest::addColumn<QStringList>("listados");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("aceptado");
    QTest::addColumn<QString>("id");
    QTest::newRow("all") << QStringList() << "<Todo>" << -1 << "";
    QTest::newRow("one in the drop-down") << QStringList() << "Beta" << 1 << "2";
    QTest::newRow("quotes and SQL in the name") << QStringList() << "O'Hara; DROP TABLE bl" << 1 << "3";
    QTest::newRow("two listed") << QStringList{"Beta", "Acme"} << "<Todo>" << -2 << "2|1";
}

void TstFrmSeleccion::filtroVariosElementos()
{
    QFETCH(QStringList, listados);
    QFETCH(QString, combo);
    QFETCH(int, aceptado);
    QFETCH(QString, id);
    llenarProveedores();
    prueba::PromptsGuion guion;
    TfrmFiltro v;
    // Passing false allows several rows, with the add button and the list shown; "Nombre" here
    // fills the combo just as "nombre" does in the other tests.
    v.PrepararLista(QStringLiteral("proveedores"), QStringLiteral("id_proveedor"), false,
                    QStringLiteral("Nombre"));
    QCOMPARE(v.windowTitle(), QStringLiteral("Seleccionar datos"));
    QCOMPARE(v.ComboSeleccion()->itemText(0), QStringLiteral("<Todo>"));
    QCOMPARE(v.ComboSeleccion()->currentText(), QStringLiteral("<Todo>"));
    QCOMPARE(v.ComboSeleccion()->count(), 4);
    QVERIFY(v.GrupoFechas()->isHidden());
    for (const QString &e : listados) {
        v.ComboSeleccion()->setCurrentText(e);
        v.BotonAgregar()->click();
    }
    v.ComboSeleccion()->setCurrentText(combo);
    // A stale Id proves that accepting "all" overwrites it with empty text.
    sesion().Elegido.Id = QStringLiteral("viejo");
    v.BotonAceptar()->click();
    QCOMPARE(v.result(), int(QDialog::Accepted));
    QCOMPARE(sesion().Elegido.Aceptado, aceptado);
    QCOMPARE(sesion().Elegido.Id, id);
    QVERIFY(guion.vacio());
    // The bl table still answers a query after the quoted name has travelled through the dialog.
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(), QStringLiteral("SELECT COUNT(*) FROM bl;")));
}

void TstFrmSeleccion::filtroListaSinRepetidosNiTodo()
{
    llenarProveedores();
    TfrmFiltro v;
    v.PrepararLista(QStringLiteral("proveedores"), QStringLiteral("id_proveedor"), false,
                    QStringLiteral("nombre"));
    for (const QString &e : {QStringLiteral("Beta"), QStringLiteral("<Todo>"), QStringLiteral("Beta"),
                             QStringLiteral("No existe"), QStringLiteral("Acme")}) {
        v.ComboSeleccion()->setCurrentText(e);
        v.BotonAgregar()->click();
    }
    QCOMPARE(v.ListaSeleccion()->count(), 2);
    QCOMPARE(v.ListaSeleccion()->item(0)->text(), QStringLiteral("Beta"));
    QCOMPARE(v.ListaSeleccion()->item(1)->text(), QStringLiteral("Acme"));
    QCOMPARE(v.ListaSeleccion()->currentRow(), 1);
    QVERIFY(v.ComboSeleccion()->currentText().isEmpty());
}

void TstFrmSeleccion::filtroSuprimirSeleccionaElSiguiente()
{
    llenarProveedores();
    TfrmFiltro v;
    v.PrepararLista(QStringLiteral("proveedores"), QStringLiteral("id_proveedor"), false,
                    QStringLiteral("nombre"));
    for (const QString &e :
         {QStringLiteral("Acme"), QStringLiteral("Beta"), QStringLiteral("O'Hara; DROP TABLE bl")}) {
        v.ComboSeleccion()->setCurrentText(e);
        v.BotonAgregar()->click();
    }
    // Deleting row 1 of Acme, Beta, O'Hara leaves the row that moved up as current; deleting that
    // last row then leaves row 0 current.
    v.ListaSeleccion()->setCurrentRow(1);
    QTest::keyClick(v.ListaSeleccion(), Qt::Key_Delete);
    QCOMPARE(v.ListaSeleccion()->count(), 2);
    QCOMPARE(v.ListaSeleccion()->currentItem()->text(), QStringLiteral("O'Hara; DROP TABLE bl"));
    QTest::keyClick(v.ListaSeleccion(), Qt::Key_Delete);
    QCOMPARE(v.ListaSeleccion()->count(), 1);
    QCOMPARE(v.ListaSeleccion()->currentRow(), 0);
}

void TstFrmSeleccion::filtroNombresRepetidosDevuelvenSuPropiaClave()
{
    llenarProveedores();
    // A second provider also named Acme, with key 40.
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre) VALUES (40, 'Acme');")));
    {
        TfrmFiltro v;
        // Single mode: the chosen entry's stored key, not its name, is what Elegido.Id receives.
        v.PrepararLista(QStringLiteral("proveedores"), QStringLiteral("id_proveedor"), true,
                        QStringLiteral("nombre"));
        // findText returns the first Acme, so the next index holds the other one, as the following
        // check confirms.
        const int segundo = v.ComboSeleccion()->findText(QStringLiteral("Acme")) + 1;
        QCOMPARE(v.ComboSeleccion()->itemText(segundo), QStringLiteral("Acme"));
        v.ComboSeleccion()->setCurrentIndex(segundo);
        const QString clave = v.ComboSeleccion()->itemData(segundo).toString();
        v.BotonAceptar()->click();
        QCOMPARE(sesion().Elegido.Id, clave);
    }
    TfrmFiltro v;
    v.PrepararLista(QStringLiteral("proveedores"), QStringLiteral("id_proveedor"), false,
                    QStringLiteral("nombre"));
    const int primero = v.ComboSeleccion()->findText(QStringLiteral("Acme"));
    // The first Acme is added twice and the second once; two rows result, so duplicates are
    // detected by key rather than by name.
    for (int i : {primero, primero + 1, primero}) {
        v.ComboSeleccion()->setCurrentIndex(i);
        v.BotonAgregar()->click();
    }
    QCOMPARE(v.ListaSeleccion()->count(), 2);
    v.BotonAceptar()->click();
    QCOMPARE(sesion().Elegido.Aceptado, -2);
    QStringList ids = sesion().Elegido.Id.split(u'|');
    // Sorting removes any dependence on which Acme the drop-down lists first.
    ids.sort();
    QCOMPARE(ids, (QStringList{QStringLiteral("1"), QStringLiteral("40")}));
}

void TstFrmSeleccion::filtroUnicoExigeElemento()
{
    llenarProveedores();
    prueba::PromptsGuion guion;
    TfrmFiltro v;
    v.PrepararLista(QStringLiteral("proveedores"), QStringLiteral("id_proveedor"), true,
                    QStringLiteral("nombre"));
    // Showing the dialog lets isVisible tell whether accepting closed it.
    v.show();
    QVERIFY(v.BotonAgregar()->isHidden());
    QVERIFY(v.ListaSeleccion()->isHidden());
    QCOMPARE(v.ComboSeleccion()->findText(QStringLiteral("<Todo>")), -1);

    // With nothing chosen, accepting warns and keeps the dialog open.
    v.BotonAceptar()->click();
    QVERIFY(v.isVisible());
    QCOMPARE(guion.pedidos().size(), 1);
    QCOMPARE(guion.ultimo().titulo, QStringLiteral("Seleccionar datos"));
    QCOMPARE(guion.ultimo().texto, QStringLiteral("Debe seleccionar un elemento del listado"));

    v.ComboSeleccion()->setEditText(QStringLiteral("<Todo>"));
    v.BotonAceptar()->click();
    QVERIFY(v.isVisible());
    QCOMPARE(guion.pedidos().size(), 2);
    QVERIFY(v.ComboSeleccion()->currentText().isEmpty());

    // Only a real entry closes the dialog, returning provider 1 with Aceptado 1.
    v.ComboSeleccion()->setCurrentText(QStringLiteral("Acme"));
    v.BotonAceptar()->click();
    QVERIFY(!v.isVisible());
    QCOMPARE(sesion().Elegido.Aceptado, 1);
    QCOMPARE(sesion().Elegido.Id, QStringLiteral("1"));
}

void TstFrmSeleccion::filtroFechas_data()
{
    QTest::addColumn<bool>("dos");
    QTest::addColumn<QDate>("hasta");
    QTest::newRow("one date") << false << QDate(2024, 3, 1);
    QTest::newRow("two dates") << true << QDate(2024, 3, 20);
}

void TstFrmSeleccion::filtroFechas()
{
    QFETCH(bool, dos);
    QFETCH(QDate, hasta);
    TfrmFiltro v;
    // Date mode hides the element group; the start defaults to today and the end, shown only when
    // dos is true, to tomorrow.
    v.PrepararFechas(dos);
    v.AjustarAltura();
    QVERIFY(v.GrupoElemento()->isHidden());
    QCOMPARE(v.FechaInicio()->date(), kAhora.date());
    QCOMPARE(v.FechaFin()->isHidden(), !dos);
    if (dos)
        QCOMPARE(v.FechaFin()->date(), kAhora.date().addDays(1));
    v.FechaInicio()->setDate(QDate(2024, 3, 1));
    v.FechaFin()->setDate(QDate(2024, 3, 20));
    // With one date the hidden end is ignored and the range ends on the start day, so hasta is
    // 2024-03-01 in that row; both bounds are stored at midnight and Id stays empty.
    v.BotonAceptar()->click();
    QCOMPARE(sesion().Elegido.Aceptado, 1);
    QVERIFY(sesion().Elegido.Id.isEmpty());
    QCOMPARE(sesion().ReporteDesde, QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    QCOMPARE(sesion().ReporteHasta, QDateTime(hasta, QTime(0, 0)));
}

void TstFrmSeleccion::filtroCerrarDejaCero()
{
    sesion().Elegido.Aceptado = 1;
    TfrmFiltro v;
    v.PrepararFechas(true);
    // Cancelling rejects the dialog and resets Aceptado to 0 even though it was 1 before.
    v.BotonCancelar()->click();
    QCOMPARE(v.result(), int(QDialog::Rejected));
    QCOMPARE(sesion().Elegido.Aceptado, 0);
}

void TstFrmSeleccion::criterioNadaMarcadoAvisaYCerrarDejaVacio()
{
    llenarProveedores();
    prueba::PromptsGuion guion;
    sesion().Elegido.Id = QStringLiteral("viejo");
    TfrmCriterio v;
    // With return column -1 the first field is returned, as the test without check boxes shows;
    // Iniciar clears any old Id before the user acts.
    QVERIFY(v.Iniciar(QStringLiteral("SELECT id_proveedor, nombre FROM proveedores ORDER BY id_proveedor"),
                      QStringLiteral("id_proveedor,nombre"), -1, QStringLiteral("Prueba nada"),
                      QStringLiteral("No,Nombre")));
    QVERIFY(sesion().Elegido.Id.isEmpty());
    v.show();
    // No box is checked, so selecting warns under a title built from the caption and the dialog
    // stays open.
    v.BotonSeleccionar()->trigger();
    QVERIFY(v.isVisible());
    QCOMPARE(guion.pedidos().size(), 1);
    QCOMPARE(guion.ultimo().titulo, QStringLiteral("Seleccionar - [Prueba nada]"));
    QCOMPARE(guion.ultimo().texto, QStringLiteral("Debe seleccionar al menos un elemento del listado"));
    // Key C closes the list without a choice, leaving Id empty and Aceptado 0.
    QTest::keyClick(v.Lista(), Qt::Key_C);
    QVERIFY(!v.isVisible());
    QVERIFY(sesion().Elegido.Id.isEmpty());
    QCOMPARE(sesion().Elegido.Aceptado, 0);
}

void TstFrmSeleccion::criterioMarcadosEnOrdenConBusquedas()
{
    llenarProveedores();
    // Lookup table in the catalogs database; provider 2 gets no country and shows an empty cell.
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseCatalogos(),
        QStringLiteral("CREATE TABLE paises_prueba (codigo CHAR(2) PRIMARY KEY, nombre VARCHAR(40));"
                       "INSERT INTO paises_prueba VALUES ('GT', 'Guatemala'), ('MX', 'México');")));
    QVERIFY(
        m_bd.ejecutarScript(m_bd.baseDocumentos(),
                            QStringLiteral("UPDATE proveedores SET id_pais = 'MX' WHERE id_proveedor = 1;"
                                           "UPDATE proveedores SET id_pais = 'GT' WHERE id_proveedor = 3;")));
    prueba::PromptsGuion guion;
    TfrmCriterio v;
    // The id_pais column is shown through paises_prueba, with each code replaced by its nombre.
    v.AgregarBusqueda(QStringLiteral("id_pais"), QStringLiteral("paises_prueba,codigo,nombre,%lista%"));
    // The extra {0} binds the ? placeholder, so all three providers (ids above 0) load, ordered by
    // name descending: O'Hara, Beta, Acme.
    QVERIFY(v.Iniciar(
        QStringLiteral("SELECT id_proveedor, nombre, id_pais FROM proveedores WHERE id_proveedor > ? "
                       "ORDER BY nombre DESC"),
        QStringLiteral("id_proveedor,nombre,id_pais"), 0, QStringLiteral("Prueba marcados"),
        QStringLiteral("No,Nombre_del proveedor,A=C;País"), {0}));
    // In the captions an underscore becomes a space, and an "A=C;" prefix centres the column, as
    // the alignment check confirms.
    QCOMPARE(v.Lista()->headerItem()->text(1), QStringLiteral("Nombre del proveedor"));
    QCOMPARE(v.Lista()->headerItem()->text(2), QStringLiteral("País"));
    // The status bar reports the row count with a leading space.
    QCOMPARE(v.BarraEstado()->currentMessage(), QStringLiteral(" 3 Registro(s) recuperado(s)"));
    QCOMPARE(v.Lista()->topLevelItem(0)->text(2), QStringLiteral("Guatemala"));
    QCOMPARE(v.Lista()->topLevelItem(1)->text(2), QString());
    QCOMPARE(v.Lista()->topLevelItem(2)->text(2), QStringLiteral("México"));
    QCOMPARE(v.Lista()->topLevelItem(0)->textAlignment(2) & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));
    // The first row is current after loading.
    QCOMPARE(v.Lista()->currentItem(), v.Lista()->topLevelItem(0));

    // T checks every row, Beta is then unchecked, and S selects the checked rows.
    QTest::keyClick(v.Lista(), Qt::Key_T);
    v.Lista()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    QTest::keyClick(v.Lista(), Qt::Key_S);
    QCOMPARE(v.result(), int(QDialog::Accepted));
    // Return column 0 is the second field, in list order.
    QCOMPARE(sesion().Elegido.Id, QStringLiteral("O'Hara; DROP TABLE bl,Acme"));
    QCOMPARE(sesion().Elegido.Aceptado, 1);
    QVERIFY(guion.vacio());
}

void TstFrmSeleccion::criterioSinCasillasDevuelveLaFilaElegida()
{
    llenarProveedores();
    TfrmCriterio v;
    v.EstablecerCasillas(false);
    v.EstablecerSeleccionMultiple(false);
    v.OcultarTodos();
    QVERIFY(v.Iniciar(QStringLiteral("SELECT id_proveedor, nombre FROM proveedores ORDER BY id_proveedor"),
                      QStringLiteral("id_proveedor,nombre"), -1, QStringLiteral("Prueba simple"),
                      QStringLiteral("No,Nombre")));
    QVERIFY(!v.Lista()->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
    v.show();
    QVERIFY(!v.BotonTodos()->isVisible());
    QVERIFY(!v.BotonNinguno()->isVisible());
    v.Lista()->setCurrentItem(v.Lista()->topLevelItem(1));
    // Return accepts the current row, here provider 2.
    QTest::keyClick(v.Lista(), Qt::Key_Return);
    QCOMPARE(v.result(), int(QDialog::Accepted));
    QCOMPARE(sesion().Elegido.Id, QStringLiteral("2"));
}

void TstFrmSeleccion::criterioAnchosGuardadosSeAplican()
{
    // The process id in the title keeps widths saved by other runs out of this test.
    const QString titulo = QStringLiteral("Prueba anchos %1").arg(QCoreApplication::applicationPid());
    const QString sql = QStringLiteral("SELECT id_proveedor, nombre FROM proveedores");
    int anchoInicial = 0;
    {
        TfrmCriterio v;
        QVERIFY(
            v.Iniciar(sql, QStringLiteral("id_proveedor,nombre"), -1, titulo, QStringLiteral("No,Nombre")));
        // Column 0 starts as wide as "NO" in the header font plus 50 pixels.
        anchoInicial = v.Lista()->columnWidth(0);
        QCOMPARE(anchoInicial,
                 QFontMetrics(v.Lista()->header()->font()).horizontalAdvance(QStringLiteral("NO")) + 50);
        v.Lista()->setColumnWidth(1, 222);
        // Once the dialog is closed and destroyed at the end of the scope, the widths are found
        // under the application, key "#" plus title, with c01 for column 1.
        v.BotonCerrar()->trigger();
    }
    QCOMPARE(LeerRegistro(QLatin1String(kTituloAplicacion), u'#' + titulo, QStringLiteral("c01")),
             QStringLiteral("222"));
    TfrmCriterio otra;
    QVERIFY(
        otra.Iniciar(sql, QStringLiteral("id_proveedor,nombre"), -1, titulo, QStringLiteral("No,Nombre")));
    // A dialog with the same title applies the saved width and leaves the other column at its
    // computed width.
    QCOMPARE(otra.Lista()->columnWidth(0), anchoInicial);
    QCOMPARE(otra.Lista()->columnWidth(1), 222);
}

void TstFrmSeleccion::criterioFalloSeMuestraYNoGuardaAnchos()
{
    const QString titulo = QStringLiteral("Prueba fallo %1").arg(QCoreApplication::applicationPid());
    prueba::PromptsGuion guion;
    {
        TfrmCriterio v;
        // A query on a missing table makes Iniciar return false and report the error through
        // prompts.
        QVERIFY(!v.Iniciar(QStringLiteral("SELECT nada FROM tabla_que_no_existe"), QStringLiteral("nada"), -1,
                           titulo, QStringLiteral("Nada")));
        v.BotonCerrar()->trigger();
    }
    QVERIFY(guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("Módulo: Criterio")));
    QVERIFY(guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("Proceso: Iniciar")));
    // Reading c00 with "-" as default returns "-", so the failed dialog saved no widths.
    QCOMPARE(LeerRegistro(QLatin1String(kTituloAplicacion), u'#' + titulo, QStringLiteral("c00"),
                          QStringLiteral("-")),
             QStringLiteral("-"));

    guion.limpiar();
    TfrmCriterio mal;
    // A lookup on paises also makes Iniciar fail with the same module message.
    mal.AgregarBusqueda(QStringLiteral("nombre"), QStringLiteral("paises,codigo,nombre"));
    QVERIFY(!mal.Iniciar(QStringLiteral("SELECT id_proveedor, nombre FROM proveedores"),
                         QStringLiteral("id_proveedor,nombre"), -1, titulo, QStringLiteral("No,Nombre")));
    QVERIFY(guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("Módulo: Criterio")));
}

void TstFrmSeleccion::elegirDevuelveNumeroDeFila()
{
    QStringList lineas;
    // Twelve lines of the form "42.n;Casilla n; con punto y coma".
    for (int i = 1; i <= 12; ++i)
        lineas.append(QStringLiteral("42.%1;Casilla %1; con punto y coma").arg(i));
    TfrmElegir v;
    QCOMPARE(v.windowTitle(), QStringLiteral("Seleccionar opción"));
    QCOMPARE(v.Texto()->text(), QStringLiteral("(información adicional)"));
    // Each line splits at its first ';' only, so the rest stays whole in column 1; with -1 the
    // chosen row number is returned, and the first row starts current.
    v.LlenarOpciones(lineas, -1);
    QCOMPARE(v.cxDTabla()->currentRow(), 0);
    QCOMPARE(v.cxDTabla()->item(2, 0)->text(), QStringLiteral("42.3"));
    QCOMPARE(v.cxDTabla()->item(2, 1)->text(), QStringLiteral("Casilla 3; con punto y coma"));
    v.cxDTabla()->setCurrentCell(9, 1);
    v.BotonSeleccionar()->click();
    QCOMPARE(v.result(), int(QDialog::Accepted));
    QCOMPARE(sesion().Elegido.Aceptado, 1);
    // Cell (9, 1) was current, so the row number "9" is returned whatever the column.
    QCOMPARE(sesion().Elegido.Id, QStringLiteral("9"));
}

void TstFrmSeleccion::elegirDevuelveColumnaYCancelar()
{
    TfrmElegir v;
    // Sets the header text of column 0, with 85 passed as its width.
    v.EstablecerColumna(0, QStringLiteral("Número"), 85);
    QCOMPARE(v.cxDTabla()->horizontalHeaderItem(0)->text(), QStringLiteral("Número"));
    v.BotonSeleccionar()->click(); // empty grid: nothing happens
    QCOMPARE(v.result(), 0);
    QCOMPARE(sesion().Elegido.Aceptado, 0);
    // With return column 1, the chosen row's second cell, "12.50", becomes the Id.
    v.LlenarOpciones({QStringLiteral("Flete;150.00"), QStringLiteral("Seguro;12.50")}, 1);
    v.cxDTabla()->setCurrentCell(1, 0);
    QTest::keyClick(v.cxDTabla(), Qt::Key_Return); // Enter walks the cells, it does not choose
    QCOMPARE(v.cxDTabla()->currentColumn(), 1);
    QCOMPARE(v.result(), 0);
    v.BotonSeleccionar()->click();
    QCOMPARE(sesion().Elegido.Id, QStringLiteral("12.50"));

    TfrmElegir otra;
    otra.LlenarOpciones({QStringLiteral("a;b")}, -1);
    sesion().Elegido.Aceptado = 1;
    // Cancelling resets Aceptado to 0 even after it was set to 1.
    otra.BotonCancelar()->click();
    QCOMPARE(sesion().Elegido.Aceptado, 0);
}

void TstFrmSeleccion::seleccionaVariosSinElegir()
{
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QStringLiteral(
            "INSERT INTO bl (id_bl, numero, serie) VALUES (5, 'MAEU1', 'A'), (9, 'MSCU2', 'B');")));
    prueba::PromptsGuion guion;
    TfrmSeleccionaVarios v;
    // With the flags true, false, false, accepting with no row is allowed and both range panels
    // are hidden; the widths follow the three columns and "Codigo" is the key column.
    QVERIFY(v.Configurar(
        QStringLiteral("Documentos de Embarque"),
        QStringLiteral("SELECT id_bl as \"Codigo\", numero as \"Numero\", serie as \"Serie\" FROM bl "
                       "ORDER BY id_bl DESC"),
        true, false, false, {50, 200, 100}, QStringLiteral("Codigo"), QStringLiteral("Codigo;Numero;Serie")));
    QCOMPARE(v.windowTitle(), QStringLiteral("Documentos de Embarque"));
    QVERIFY(v.panelCodigo()->isHidden());
    QVERIFY(v.panelFecha()->isHidden());
    // The drop-down lists the Numero values in query order, MSCU2 first, with nothing preselected.
    QCOMPARE(v.cbDatos()->count(), 2);
    QCOMPARE(v.cbDatos()->itemText(0), QStringLiteral("MSCU2"));
    QCOMPARE(v.cbDatos()->currentIndex(), -1);
    v.BotonAceptar()->click();
    QCOMPARE(v.result(), int(QDialog::Accepted));
    // NadaElegido marks the empty choice, and every result field stays empty.
    QVERIFY(v.NadaElegido);
    QVERIFY(v.ClaveElegida.isEmpty());
    QVERIFY(v.CodigoInicial.isEmpty() && v.CodigoFinal.isEmpty());
    QVERIFY(v.FechaInicial.isEmpty() && v.FechaFinal.isEmpty());
    QVERIFY(guion.vacio());
}

void TstFrmSeleccion::seleccionaVariosExigeEleccionYRangos()
{
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QStringLiteral(
            "INSERT INTO bl (id_bl, numero, serie) VALUES (5, 'MAEU1', 'A'), (9, 'MSCU2', 'B');")));
    prueba::PromptsGuion guion;
    TfrmSeleccionaVarios v;
    // With the flags false, true, true, a row is required and the code and date ranges can be
    // filled.
    QVERIFY(v.Configurar(QStringLiteral("Documentos"),
                         QStringLiteral("SELECT id_bl AS Codigo, numero AS Numero FROM bl ORDER BY id_bl"),
                         false, true, true, {50, 200}, QStringLiteral("Codigo"),
                         QStringLiteral("Codigo;Numero")));
    v.show();
    v.BotonAceptar()->click();
    QVERIFY(v.isVisible());
    QVERIFY(guion.huboMensaje(QStringLiteral("Documentos"),
                              QStringLiteral("Debe seleccionar un elemento de la lista")));
    // The warning offers only an Aceptar button.
    QCOMPARE(guion.ultimo().botones, int(BotonAceptar));

    // The code fields are enabled only after their check box is ticked.
    QVERIFY(!v.CeldaCodigoInicial()->isEnabled());
    v.CasillaCodigos()->setChecked(true);
    QVERIFY(v.CeldaCodigoInicial()->isEnabled());
    v.CeldaCodigoInicial()->setText(QStringLiteral("A1"));
    v.CeldaCodigoFinal()->setText(QStringLiteral("Z9"));
    v.CasillaFechas()->setChecked(true);
    v.CeldaFechaInicial()->setDate(QDate(2024, 1, 2));
    v.CeldaFechaFinal()->setDate(QDate(2024, 2, 3));
    // Index 1 in id order is MSCU2, so the key returned is 9; the dates come back as ISO text.
    v.cbDatos()->setCurrentIndex(1);
    v.BotonAceptar()->click();
    QVERIFY(!v.isVisible());
    QVERIFY(!v.NadaElegido);
    QCOMPARE(v.ClaveElegida, QStringLiteral("9"));
    QCOMPARE(v.CodigoInicial, QStringLiteral("A1"));
    QCOMPARE(v.CodigoFinal, QStringLiteral("Z9"));
    QCOMPARE(v.FechaInicial, QStringLiteral("2024-01-02"));
    QCOMPARE(v.FechaFinal, QStringLiteral("2024-02-03"));
}

void TstFrmSeleccion::mensajeSegundoBoton()
{
    sesion().Elegido.Aceptado = 1;
    {
        TfrmMensaje v;
        // Constructing the message dialog resets Aceptado to 0.
        QCOMPARE(sesion().Elegido.Aceptado, 0);
        QCOMPARE(v.windowTitle(), QStringLiteral("Mensaje"));
        QVERIFY(v.BotonAceptar()->isHidden());
        // By default only the cancel button shows, labelled "&Aceptar", and closing through it
        // leaves Aceptado at 0.
        QCOMPARE(v.BotonCancelar()->text(), QStringLiteral("&Aceptar"));
        QVERIFY(v.minimumHeight() >= 250);
        v.AgregarLineas({QStringLiteral("uno"), QStringLiteral("dos")});
        // Lines are joined with newlines.
        QCOMPARE(v.Texto()->toPlainText(), QStringLiteral("uno\ndos"));
        v.BotonCancelar()->click();
        QCOMPARE(sesion().Elegido.Aceptado, 0);
    }
    TfrmMensaje v;
    // Shows the accept button with the first label and renames the cancel button with the second;
    // accepting then sets Aceptado to 1.
    v.MostrarBotonAceptar(QStringLiteral("Co&ntinuar"), QStringLiteral("&Cerrar"));
    QVERIFY(!v.BotonAceptar()->isHidden());
    QCOMPARE(v.BotonCancelar()->text(), QStringLiteral("&Cerrar"));
    v.BotonAceptar()->click();
    QCOMPARE(v.result(), int(QDialog::Accepted));
    QCOMPARE(sesion().Elegido.Aceptado, 1);
}

QTEST_MAIN(TstFrmSeleccion)
#include "tst_frm_seleccion.moc"
