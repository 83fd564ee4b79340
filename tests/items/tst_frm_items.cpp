// The three item windows of this room as the invoice editor opens them, through the item-window
// registry, driven as a user would: the scratch rows change only by their accept button, and a
// failed accept leaves the window open with the user's rows.

#include "catalog/ui/caja_fecha.h"
#include "catalog/ui/ventanas_item.h"
#include "datos_items.h"
#include "items/ui/comandos_items.h"
#include "items/ui/frm_composicion.h"
#include "items/ui/frm_docs_item.h"
#include "items/ui/frm_lista_adicionales_datos.h"
#include "items/ui/grilla_items.h"
#include "support/prompts_guion.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

using namespace nbx;
using prueba::ResponderSiguienteModal;
using prueba::Valor;
using prueba::Volcado;

namespace {

// Looks up an action by object name anywhere under the window and fails with that name as the
// message if it is missing or disabled. A failed QVERIFY2 returns only from this helper, so the
// calling lambda goes on running. trigger() runs the action's handlers the same way a toolbar or
// menu press would.
void pulsar(QWidget *ventana, const char *accion)
{
    auto *a = ventana->findChild<QAction *>(QLatin1String(accion));
    QVERIFY2(a, accion);
    QVERIFY2(a->isEnabled(), accion);
    a->trigger();
}

// Clicks the centre of the row's visual rectangle in the viewport, so selection and click signals
// pass through the view's real mouse handling instead of a direct setCurrentRow. The row must be
// present; a null item fails the check.
void clicEnItem(QListWidget *lista, int fila)
{
    QListWidgetItem *item = lista->item(fila);
    QVERIFY(item);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(item).center());
}

// Whatever a check inside the modal answer does, the window closes: a failed check must not
// leave the test waiting for it.
auto alFinal(QDialog *v)
{
    // The guard fires on any scope exit, including the early return of a failed QCOMPARE. It
    // rejects only when the dialog is still shown, so a window already closed by its own accept or
    // exit button keeps that result.
    return qScopeGuard([v] {
        if (v->isVisible())
            v->reject();
    });
}

// Saves the window's picture into the folder NBX_CAPTURAS names, when it names one.
void capturar(QWidget *ventana, const QString &nombre)
{
    // The grab is checked on every run, so a window that cannot render fails even when no capture
    // folder is set. The file is written as the given name plus .png.
    const QPixmap imagen = ventana->grab();
    QVERIFY(!imagen.isNull());
    const QString carpeta = qEnvironmentVariable("NBX_CAPTURAS");
    if (!carpeta.isEmpty())
        QVERIFY(imagen.save(QDir(carpeta).filePath(nombre + QStringLiteral(".png"))));
}

} // namespace

// Each test slot arms ResponderSiguienteModal to drive the next window of one type, then opens
// that window through AbrirVentanaItem. It checks the window's optional<bool> result and the work
// table's contents afterwards.
class TstFrmItems : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase runs once before all slots, init before each slot and cleanup after each slot,
    // per the Qt Test convention.
    void initTestCase();
    void init();
    void cleanup();

    void documentosDesdeElEditor();
    void documentosSalirNoEscribe();
    void aceptarFallidoDejaLaVentanaAbierta();
    void seriesGuardarYCerrar();
    void composicionAgregarEliminarGuardar();
    void facturaBloqueadaSoloSeMira();

private:
    // Builds the context passed to AbrirVentanaItem for one work table and invoice line;
    // soloLectura keeps its default unless a test sets it afterwards.
    ContextoItem contexto(const QString &tabla, qint64 linea) const;

    prueba::BaseDatosPrueba m_bd;
    // Scripted prompts are recreated for each test, so messages recorded and answers queued never
    // carry over between slots.
    std::unique_ptr<prueba::PromptsGuion> m_guion;
    // Names of the three work tables, made fresh in init() and quoted with CitarNombreCalificado
    // wherever they go into SQL.
    QString m_docs, m_series, m_composicion;
};

void TstFrmItems::initTestCase()
{
    QString error;
    // A failure here stops the whole run, since no slot can work without the database.
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    RegistrarComandosItems();
}

void TstFrmItems::init()
{
    // The order matters: the database is cleaned, fresh prompts are created, the catalogs are
    // loaded and the clock is pinned to one fixed moment, all before the work tables are made and
    // seeded.
    m_bd.limpiar();
    m_guion = std::make_unique<prueba::PromptsGuion>();
    QString error;
    QVERIFY2(prueba::CargarCatalogosItems(m_bd, &error), qPrintable(error));
    EstablecerReloj([] { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); });
    const QSqlDatabase db = m_bd.documentos();
    // Each call makes a work table shaped like the named invoice table and returns its name; the
    // seed rows and every later query use that name.
    m_docs = prueba::CrearTablaTrabajo(db, QStringLiteral("docs"), QStringLiteral("facturas_documentos"));
    m_series =
        prueba::CrearTablaTrabajo(db, QStringLiteral("series"), QStringLiteral("facturas_datos_adicionales"));
    m_composicion =
        prueba::CrearTablaTrabajo(db, QStringLiteral("composicion"), QStringLiteral("facturas_descripcion"));
    QVERIFY(
        prueba::Ejecutar(db, QStringLiteral("INSERT INTO %1 (id_factura, id_linea, documentospartida, tipo, "
                                            "documento, fecha_exp, fecha) VALUES (7, 3, '0303000000', '130', "
                                            "'L-1', '2026-01-05', '2026-12-31')")
                                 .arg(CitarNombreCalificado(m_docs))));
    QVERIFY(prueba::Ejecutar(
        db, QStringLiteral("INSERT INTO %1 (id_factura, id_linea, orden, descripcion) VALUES "
                           "(7, 2, 1, 'SERIE A'), (7, 3, 1, 'OTRA')")
                .arg(CitarNombreCalificado(m_series))));
    QVERIFY(
        prueba::Ejecutar(db, QStringLiteral("INSERT INTO %1 (id_factura, id_linea, id_tabla, codigo, orden) "
                                            "VALUES (7, 2, 1, 'A', 1), (7, 2, 1, 'P', 2), (7, 2, 2, 'N', 3)")
                                 .arg(CitarNombreCalificado(m_composicion))));
}

void TstFrmItems::cleanup()
{
    // Restores the default clock and drops the prompts so that no state leaks into the next slot.
    EstablecerReloj({});
    m_guion.reset();
}

ContextoItem TstFrmItems::contexto(const QString &tabla, qint64 linea) const
{
    ContextoItem c;
    c.db = m_bd.documentos();
    c.tabla = tabla;
    c.idLinea = linea;
    c.numeroFactura = QStringLiteral("F-100");
    c.extra = prueba::ExtraLineasItems();
    return c;
}

void TstFrmItems::documentosDesdeElEditor()
{
    // Counts how many times the responder ran; comparing it with 1 proves that the window really
    // opened and that the checks inside ran.
    int atendidas = 0;
    ResponderSiguienteModal<TfrmDocsItem>(
        this,
        [](TfrmDocsItem *v) {
            const auto cierre = alFinal(v);
            QCOMPARE(v->windowTitle(), QStringLiteral("Agregar Documentos"));
            auto *filtro = v->findChild<QAction *>(QStringLiteral("BotonFiltro"));
            QCOMPARE(filtro->text(), QStringLiteral("Mostrar Todos"));
            // With the filter on, three lines show; after the filter toggles below, the grid shows
            // four.
            QCOMPARE(v->GrillaLineas()->model()->rowCount(), 3);
            QCOMPARE(v->ListaRequeridos()->count(), 4);

            // Focusing a line shows what it needs.
            QTest::mouseClick(
                v->GrillaLineas()->viewport(), Qt::LeftButton, {},
                v->GrillaLineas()->visualRect(v->GrillaLineas()->model()->index(1, 2)).center());
            QVERIFY(v->findChild<QPlainTextEdit *>(QStringLiteral("TextoNecesidad"))
                        ->toPlainText()
                        .contains(QStringLiteral("861   CERTIFICADO DE ORIGEN")));

            // Permit 123 from the required list: both lines that need it ticked, the panel ready.
            clicEnItem(v->ListaRequeridos(), 0);
            // Picking the permit ticks the two lines that need it, and each ticked line gets one
            // document from a single press of Agregar.
            QCOMPARE(v->Edicion().modeloLineas()->marcadas().size(), 2);
            auto *tipo = v->findChild<ComboElementos *>(QStringLiteral("ComboTipo"));
            auto *permiso = v->findChild<ComboElementos *>(QStringLiteral("ComboPermiso"));
            QCOMPARE(tipo->currentText(), QStringLiteral("PERMISO SANITARIO"));
            QCOMPARE(permiso->id(), QStringLiteral("123"));
            QVERIFY(permiso->isEnabled());
            QCOMPARE(v->findChild<QLabel *>(QStringLiteral("EtiquetaPrefijo"))->text(),
                     QStringLiteral("123-"));
            QTest::keyClicks(v->findChild<QLineEdit *>(QStringLiteral("CajaNumero")), QStringLiteral("ABC"));
            auto *agregar = v->findChild<QPushButton *>(QStringLiteral("BotonAgregar"));
            agregar->click();
            agregar->click(); // nothing more: the number is gone and the type cleared
            // The count of three is the seeded row plus one row for each of the two ticked lines.
            QCOMPARE(v->GrillaDocumentos()->model()->rowCount(), 3);
            QCOMPARE(v->GrillaDocumentos()
                         ->model()
                         ->index(1, ModeloDocumentosSoporte::ColDocumento)
                         .data()
                         .toString(),
                     QStringLiteral("123-ABC"));
            QVERIFY(tipo->currentText().isEmpty());
            QVERIFY(!permiso->isEnabled());

            // The header of the check boxes ticks every line, then none.
            QHeaderView *cabecera = v->GrillaLineas()->horizontalHeader();
            QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                              QPoint(cabecera->sectionViewportPosition(0) + 5, cabecera->height() / 2));
            // The header click ticks all three lines visible under the filter.
            QCOMPARE(v->Edicion().modeloLineas()->marcadas().size(), 3);

            pulsar(v, "BotonFiltro");
            QCOMPARE(filtro->text(), QStringLiteral("Filtrar"));
            QCOMPARE(v->GrillaLineas()->model()->rowCount(), 4);
            pulsar(v, "BotonFiltro");
            QCOMPARE(filtro->text(), QStringLiteral("Mostrar todos"));
            QTest::mouseClick(
                v->GrillaLineas()->viewport(), Qt::LeftButton, {},
                v->GrillaLineas()->visualRect(v->GrillaLineas()->model()->index(0, 2)).center());
            QVERIFY(v->findChild<QPlainTextEdit *>(QStringLiteral("TextoNecesidad"))
                        ->toPlainText()
                        .contains(QStringLiteral("Permiso: 124   MAGA SANITARIO")));
            capturar(v, QStringLiteral("documentos_soporte"));
            pulsar(v, "BotonAceptar");
        },
        &atendidas);
    // AbrirVentanaItem blocks until the modal closes, which is why the responder has to be armed
    // first. The window was closed by BotonAceptar, so the result is true.
    const std::optional<bool> r =
        AbrirVentanaItem(QLatin1String(ventana_item::DocumentosSoporte), contexto(m_docs, 0));
    QCOMPARE(atendidas, 1);
    QCOMPARE(r, std::optional<bool>(true));
    QCOMPARE(
        Valor(m_bd.documentos(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', id_factura, id_linea, "
                                                "documento, permiso) ORDER BY id SEPARATOR ';') FROM ") +
                                     CitarNombreCalificado(m_docs)),
        QStringLiteral("-1|3|L-1|;-1|1|123-ABC|123;-1|5|123-ABC|123"));
}

void TstFrmItems::documentosSalirNoEscribe()
{
    // The table is dumped before the window opens, so any write made while the window is open or
    // while it closes would show up as a difference.
    const QString antes = Volcado(m_bd.documentos(), {m_docs});
    ResponderSiguienteModal<TfrmDocsItem>(this, [](TfrmDocsItem *v) {
        const auto cierre = alFinal(v);
        QTableView *g = v->GrillaDocumentos();
        // The current index is set and focus given first, so the Delete key reaches the grid and
        // removes the only row.
        g->setCurrentIndex(g->model()->index(0, 1));
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(g->model()->rowCount(), 0);
        pulsar(v, "BotonSalir");
    });
    // The exit button closes the window with false, and the row deleted in the grid never reaches
    // the table.
    QCOMPARE(AbrirVentanaItem(QLatin1String(ventana_item::DocumentosSoporte), contexto(m_docs, 0)),
             std::optional<bool>(false));
    QCOMPARE(Volcado(m_bd.documentos(), {m_docs}), antes);
}

void TstFrmItems::aceptarFallidoDejaLaVentanaAbierta()
{
    // The failure is set up before the snapshot, so the save attempted below fails. The test then
    // checks that the window stayed open with its four rows, that an Error message was shown and
    // that the table is unchanged.
    prueba::FallarCon(m_bd.documentos(), m_composicion, QStringLiteral("codigo"), QStringLiteral("S"));
    const QString antes = Volcado(m_bd.documentos(), {m_composicion});
    bool abierta = false;
    ResponderSiguienteModal<TfrmComposicion>(this, [&abierta](TfrmComposicion *v) {
        const auto cierre = alFinal(v);
        v->ComboTablas()->setEditText(QStringLiteral("MATERIAL"));
        QVERIFY(v->ComboTablas()->validar());
        v->ComboDescripciones()->setEditText(QStringLiteral("seda"));
        v->findChild<QPushButton *>(QStringLiteral("BotonAgregar"))->click();
        QCOMPARE(v->DatosLista()->model()->rowCount(), 4);
        v->findChild<QPushButton *>(QStringLiteral("BotonGuardar"))->click();
        // Visibility is read right after the failed save, before Cerrar hides the window.
        abierta = v->isVisible();
        QCOMPARE(v->DatosLista()->model()->rowCount(), 4);
        v->findChild<QPushButton *>(QStringLiteral("BotonCerrar"))->click();
    });
    QCOMPARE(AbrirVentanaItem(QLatin1String(ventana_item::Composicion), contexto(m_composicion, 2)),
             std::optional<bool>(false));
    QVERIFY(abierta);
    QVERIFY(m_guion->huboMensaje(QStringLiteral("Error")));
    QCOMPARE(Volcado(m_bd.documentos(), {m_composicion}), antes);
}

void TstFrmItems::seriesGuardarYCerrar()
{
    // "&Cerrar" after typing keeps the scratch rows.
    const QString antes = Volcado(m_bd.documentos(), {m_series});
    ResponderSiguienteModal<TfrmListaAdicionalesDatos>(this, [](TfrmListaAdicionalesDatos *v) {
        const auto cierre = alFinal(v);
        // The model is edited directly, without the keyboard, and closing with Cerrar must still
        // leave the table as dumped.
        v->Edicion().modelo()->setData(v->Edicion().modelo()->index(0, 1), "CAMBIADA");
        pulsar(v, "BotonCerrar");
    });
    QCOMPARE(AbrirVentanaItem(QLatin1String(ventana_item::SeriesAdicionales), contexto(m_series, 2)),
             std::optional<bool>(false));
    QCOMPARE(Volcado(m_bd.documentos(), {m_series}), antes);

    ResponderSiguienteModal<TfrmListaAdicionalesDatos>(this, [](TfrmListaAdicionalesDatos *v) {
        const auto cierre = alFinal(v);
        QCOMPARE(v->windowTitle(),
                 QStringLiteral("Series adicionales (2do. párrafo del Artículo 320 del RECAUCA)."));
        QTableView *g = v->Grilla();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 1));
        // Down on the last row appends a row to type in; on an empty last row it adds none.
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Down);
        // Two rows are the seeded SERIE A plus the one row that the first Down key appended.
        QCOMPARE(g->model()->rowCount(), 2);
        QCOMPARE(g->currentIndex().row(), 1);
        // The cell's editor takes at most 50 characters.
        const QRect celda = g->visualRect(g->model()->index(1, 1));
        // A single click makes the cell current and the double click opens its editor, which is
        // then found as a line edit under the viewport.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celda.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celda.center());
        auto *editor = g->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QCOMPARE(editor->maxLength(), 50);
        QTest::keyClicks(editor, QStringLiteral("SN-002"));
        capturar(v, QStringLiteral("series_adicionales"));
        pulsar(v, "BotonGuardar"); // the cell being edited is part of the save
    });
    QCOMPARE(AbrirVentanaItem(QLatin1String(ventana_item::SeriesAdicionales), contexto(m_series, 2)),
             std::optional<bool>(true));
    QCOMPARE(Valor(m_bd.documentos(),
                   QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', id_linea, orden, descripcion) "
                                  "ORDER BY id_linea, orden SEPARATOR ';') FROM ") +
                       CitarNombreCalificado(m_series)),
             QStringLiteral("2|1|SERIE A;2|2|SN-002;3|1|OTRA"));
}

void TstFrmItems::composicionAgregarEliminarGuardar()
{
    ResponderSiguienteModal<TfrmComposicion>(this, [this](TfrmComposicion *v) {
        const auto cierre = alFinal(v);
        ComboElementos *tablas = v->ComboTablas();
        ComboElementos *descripciones = v->ComboDescripciones();
        // A text outside the list is refused and cleared.
        tablas->setEditText(QStringLiteral("XYZ"));
        // validar() returns false for the unknown text, shows the message recorded by the scripted
        // prompts and empties the box.
        QVERIFY(!tablas->validar());
        QVERIFY(m_guion->huboMensaje(QStringLiteral("Listado de países"),
                                     QStringLiteral("No se encuentra el elemento en el listado")));
        QVERIFY(tablas->currentText().isEmpty());

        tablas->setEditText(QStringLiteral("fibra"));
        QVERIFY(tablas->validar());
        // Once the table is accepted, the description box offers the two entries of that table.
        QCOMPARE(descripciones->count(), 2);
        QCOMPARE(descripciones->itemText(0), QStringLiteral("LINEA UNO·LINEA DOS"));
        descripciones->setCurrentIndex(0);
        auto *agregar = v->findChild<QPushButton *>(QStringLiteral("BotonAgregar"));
        agregar->click();
        QVERIFY(descripciones->currentText().isEmpty());
        agregar->click(); // nothing chosen: the box, no row
        QVERIFY(m_guion->huboMensaje(QStringLiteral("Agregar"), QStringLiteral("Se debe seleccionar")));
        // The count of four is the three seeded rows plus the one added; the second press added
        // nothing.
        QCOMPARE(v->DatosLista()->model()->rowCount(), 4);

        // The middle of the first three rows goes after the question.
        QTableView *g = v->DatosLista();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(1, 1));
        // The answer is queued before the key press because the confirmation is asked modally
        // during the Delete handling.
        m_guion->responderBoton(BotonSi);
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(g->model()->rowCount(), 3);
        capturar(v, QStringLiteral("composicion"));
        v->findChild<QPushButton *>(QStringLiteral("BotonGuardar"))->click();
    });
    QCOMPARE(AbrirVentanaItem(QLatin1String(ventana_item::Composicion), contexto(m_composicion, 2)),
             std::optional<bool>(true));
    // Worked result: rows A(1), P(1) and N(2) plus the added L(2) become A, N, L once P, the
    // middle row, is deleted. Saving renumbers orden to 1, 2 and 3.
    QCOMPARE(
        Valor(m_bd.documentos(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', id_tabla, codigo, orden) "
                                                "ORDER BY orden SEPARATOR ';') FROM ") +
                                     CitarNombreCalificado(m_composicion)),
        QStringLiteral("1|A|1;2|N|2;2|L|3"));
}

void TstFrmItems::facturaBloqueadaSoloSeMira()
{
    // The same three windows are opened read-only in turn; each one must refuse edits and return
    // false when closed.
    ContextoItem c = contexto(m_docs, 0);
    c.soloLectura = true;
    ResponderSiguienteModal<TfrmDocsItem>(this, [](TfrmDocsItem *v) {
        const auto cierre = alFinal(v);
        QVERIFY(!v->findChild<QAction *>(QStringLiteral("BotonAceptar"))->isEnabled());
        QVERIFY(!v->findChild<QPushButton *>(QStringLiteral("BotonAgregar"))->isEnabled());
        // The one row shown is the seeded document; column 5 of that row must not be editable.
        QCOMPARE(v->GrillaDocumentos()->model()->rowCount(), 1);
        QVERIFY(!(v->GrillaDocumentos()->model()->flags(v->GrillaDocumentos()->model()->index(0, 5)) &
                  Qt::ItemIsEditable));
        pulsar(v, "BotonSalir");
    });
    QCOMPARE(AbrirVentanaItem(QLatin1String(ventana_item::DocumentosSoporte), c), std::optional<bool>(false));
    // contexto() builds a new value, so soloLectura has to be set again after each reassignment.
    c = contexto(m_series, 2);
    c.soloLectura = true;
    ResponderSiguienteModal<TfrmListaAdicionalesDatos>(this, [](TfrmListaAdicionalesDatos *v) {
        const auto cierre = alFinal(v);
        QVERIFY(!v->findChild<QAction *>(QStringLiteral("BotonGuardar"))->isEnabled());
        pulsar(v, "BotonCerrar");
    });
    QCOMPARE(AbrirVentanaItem(QLatin1String(ventana_item::SeriesAdicionales), c), std::optional<bool>(false));
    c = contexto(m_composicion, 2);
    c.soloLectura = true;
    ResponderSiguienteModal<TfrmComposicion>(this, [](TfrmComposicion *v) {
        const auto cierre = alFinal(v);
        QVERIFY(!v->findChild<QPushButton *>(QStringLiteral("BotonGuardar"))->isEnabled());
        v->findChild<QPushButton *>(QStringLiteral("BotonCerrar"))->click();
    });
    QCOMPARE(AbrirVentanaItem(QLatin1String(ventana_item::Composicion), c), std::optional<bool>(false));
}

// QTEST_MAIN supplies main() with an application object for the widgets. The .moc include is
// needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstFrmItems)
#include "tst_frm_items.moc"
