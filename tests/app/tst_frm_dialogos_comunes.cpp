/*
 * Drives the shared dialogs in process: the option picker TfrmOpciones, the comment box
 * TfrmComentario, the error list TfrmErrores, the import format chooser, and the Qt implementation
 * of the prompts (message box, text input and save dialog). Tests that expect a prompt create a
 * prueba::PromptsGuion for their scope and read back what was asked through pedidos() and
 * ultimo(). Tests of the real widgets install PromptsQt with EstablecerPrompts and queue a
 * zero-delay timer. The timer fires inside the modal loop, finds QApplication::activeModalWidget()
 * and operates it. The prompts are then reset to nullptr. Results come out through
 * sesion().Elegido and Sistema().
 */
#include "app/elegir_formato.h"
#include "app/prompts.h"
#include "app/sesion.h"
#include "app/ui/frm_comentario.h"
#include "app/ui/frm_criterio.h"
#include "app/ui/frm_errores.h"
#include "app/ui/frm_opciones.h"
#include "app/ui/prompts_qt.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace nbx;

class TstFrmDialogosComunes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void opcionesDevuelveLaElegida();
    void opcionesSinMarcarPideUnaYSigueAbierta();
    void opcionesCancelarDaCero();
    void opcionesReporteHtmlSoloParaElAgrupamiento_data();
    void opcionesReporteHtmlSoloParaElAgrupamiento();
    void comentarioUneLineasYMarcaBlancos();
    void comentarioCancelarNoDejaTexto();
    void erroresEstiloDeFila_data();
    void erroresEstiloDeFila();
    void erroresLlenarListaYBotones();
    void formatoConGuion();
    void formatoEnLaVentanaDeLista();
    void cajasMuestranTextoPlano();
    void guardarPreguntaPorElNombreFinal();

private:
    prueba::BaseDatosPrueba m_bd;
};

void TstFrmDialogosComunes::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstFrmDialogosComunes::init()
{
    // Each test starts from emptied tables, so the aforo_archivos rows inserted by
    // formatoEnLaVentanaDeLista do not carry into other tests.
    m_bd.limpiar();
}

void TstFrmDialogosComunes::opcionesDevuelveLaElegida()
{
    prueba::PromptsGuion guion;
    TfrmOpciones v;
    // Eleven options, so a disabled "10" must not disable option 1 or 0.
    v.Preparar(QStringLiteral("Sin_agrupar,\"Partida, inciso\",C,D,E,F,G,H,I,J,K"), QStringLiteral("Elija"),
               2, {}, QStringLiteral("10,4"));
    QCOMPARE(v.windowTitle(), QStringLiteral("Seleccionar opción"));
    // Options are split on commas except inside double quotes, and underscores become spaces. So
    // "Sin_agrupar" shows as "Sin agrupar", and "\"Partida, inciso\"" stays a single option.
    QCOMPARE(v.CantidadOpciones(), 11);
    QCOMPARE(v.Opcion(0)->text(), QStringLiteral("Sin agrupar"));
    QCOMPARE(v.Opcion(1)->text(), QStringLiteral("Partida, inciso"));
    // The third argument, 2, is a zero-based default: Opcion(2) starts checked, and only it is
    // bold.
    QVERIFY(v.Opcion(2)->isChecked());
    QVERIFY(v.Opcion(2)->font().bold());
    QVERIFY(!v.Opcion(0)->font().bold());
    QVERIFY(v.Opcion(0)->isEnabled());
    QVERIFY(v.Opcion(1)->isEnabled());
    // "10,4" lists the options to disable by index. Options 10 and 4 are off while 1 and 0 stay
    // on, so the list is matched by whole numbers, not by the digits it contains.
    QVERIFY(!v.Opcion(4)->isEnabled());
    QVERIFY(!v.Opcion(10)->isEnabled());
    // The HTML check box stays hidden because "Elija" is not the grouping prompt.
    QVERIFY(v.CasillaHtml()->isHidden());

    v.Opcion(1)->setChecked(true);
    v.BotonAceptar()->click();
    QCOMPARE(v.result(), int(QDialog::Accepted));
    // Resultado is one-based: checking Opcion(1) gives 2, and the same number is copied to
    // sesion().Elegido.Aceptado. A valid choice raises no prompt, so the guion stays empty.
    QCOMPARE(v.Resultado(), 2);
    QCOMPARE(sesion().Elegido.Aceptado, 2);
    QVERIFY(guion.vacio());
}

void TstFrmDialogosComunes::opcionesSinMarcarPideUnaYSigueAbierta()
{
    prueba::PromptsGuion guion;
    TfrmOpciones v;
    // A default of -1 leaves no option checked, so Aceptar has nothing to return yet.
    v.Preparar(QStringLiteral("Uno,Dos"), QStringLiteral("Elija"), -1);
    v.show();
    v.BotonAceptar()->click();
    // Accepting with nothing checked keeps the dialog open and asks once, with an information
    // icon, under the dialog's own title.
    QVERIFY(v.isVisible());
    QCOMPARE(guion.pedidos().size(), 1);
    QCOMPARE(guion.ultimo().titulo, QStringLiteral("Seleccionar opción"));
    QCOMPARE(guion.ultimo().texto, QStringLiteral("Debe seleccionar una opción"));
    QCOMPARE(guion.ultimo().icono, Icono::Informacion);

    v.Opcion(1)->setChecked(true);
    v.BotonAceptar()->click();
    // Once an option is checked, the same click closes the dialog and gives the one-based result
    // 2.
    QVERIFY(!v.isVisible());
    QCOMPARE(v.Resultado(), 2);
}

void TstFrmDialogosComunes::opcionesCancelarDaCero()
{
    TfrmOpciones v;
    v.Preparar(QStringLiteral("Uno,Dos"), QStringLiteral("Elija"));
    // A stale 5 is put in Aceptado first, which proves Cancelar writes 0 rather than leaving the
    // old value.
    sesion().Elegido.Aceptado = 5;
    v.BotonCancelar()->click();
    QCOMPARE(v.result(), int(QDialog::Rejected));
    QCOMPARE(v.Resultado(), 0);
    QCOMPARE(sesion().Elegido.Aceptado, 0);
}

void TstFrmDialogosComunes::opcionesReporteHtmlSoloParaElAgrupamiento_data()
{
    QTest::addColumn<QString>("indicacion");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("marcar");
    QTest::addColumn<bool>("esperado");
    // The HTML check box is shown only for this grouping prompt. As the third row expects, any
    // other prompt hides it, and ReporteHtml ends false even if the hidden box is ticked.
    const QString agrupar = QStringLiteral("Seleccionar el tipo de agrupamiento para el detalle");
    QTest::newRow("grouping, ticked") << agrupar << true << true << true;
    QTest::newRow("grouping, not ticked") << agrupar << true << false << false;
    QTest::newRow("another prompt") << QStringLiteral("Seleccione el tipo de datos a importar") << false
                                    << true << false;
}

void TstFrmDialogosComunes::opcionesReporteHtmlSoloParaElAgrupamiento()
{
    QFETCH(QString, indicacion);
    QFETCH(bool, visible);
    QFETCH(bool, marcar);
    QFETCH(bool, esperado);
    // ReporteHtml starts at the opposite of the expected value, which proves accepting writes the
    // flag instead of leaving its old value in place.
    Sistema().ReporteHtml = !esperado;
    TfrmOpciones v;
    v.Preparar(QStringLiteral("Sin_agrupar,Partida"), indicacion);
    QCOMPARE(!v.CasillaHtml()->isHidden(), visible);
    v.CasillaHtml()->setChecked(marcar);
    v.BotonAceptar()->click();
    QCOMPARE(Sistema().ReporteHtml, esperado);
}

void TstFrmDialogosComunes::comentarioUneLineasYMarcaBlancos()
{
    // Elegido is filled with stale values before construction. Building TfrmComentario must reset
    // Aceptado to 0 and Id to empty.
    sesion().Elegido.Id = QStringLiteral("anterior");
    sesion().Elegido.Aceptado = 7;
    TfrmComentario v;
    QCOMPARE(v.windowTitle(), QStringLiteral("Comentarios"));
    QCOMPARE(sesion().Elegido.Aceptado, 0);
    QVERIFY(sesion().Elegido.Id.isEmpty());
    // MostrarTexto turns &nbsp; back into a plain space for editing.
    v.MostrarTexto(QStringLiteral("Carga&nbsp;fragil"));
    QCOMPARE(v.Texto()->toPlainText(), QStringLiteral("Carga fragil"));
    v.Texto()->setPlainText(QStringLiteral("Primera linea\nO'Brien; DROP TABLE x"));
    v.BotonAceptar()->click();
    QCOMPARE(sesion().Elegido.Aceptado, 1);
    // On accept, each space becomes &nbsp; and the line break becomes \r\n. The quote and
    // semicolon pass through unchanged, so Id holds the text exactly as typed, in that encoded
    // form.
    QCOMPARE(sesion().Elegido.Id,
             QStringLiteral("Primera&nbsp;linea\r\nO'Brien;&nbsp;DROP&nbsp;TABLE&nbsp;x"));
}

void TstFrmDialogosComunes::comentarioCancelarNoDejaTexto()
{
    TfrmComentario v;
    v.Texto()->setPlainText(QStringLiteral("algo"));
    v.BotonCancelar()->click();
    // Cancel leaves Aceptado at 0 and Id empty even though text was typed.
    QCOMPARE(v.result(), int(QDialog::Rejected));
    QCOMPARE(sesion().Elegido.Aceptado, 0);
    QVERIFY(sesion().Elegido.Id.isEmpty());
}

void TstFrmDialogosComunes::erroresEstiloDeFila_data()
{
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("estilo");
    QTest::addColumn<QColor>("fondo");
    QTest::addColumn<QColor>("letra");
    QTest::addColumn<bool>("negrita");
    // The style comes from the text alone. "!!  OJO  !!" is critical (red, white, bold), "Revise
    // el peso!" ends in a bang and gets the caution yellow, and a bang only in the middle stays
    // normal.
    const QColor amarillo(255, 255, 128);
    QTest::newRow("critical") << "!!  OJO  !!" << int(TfrmErrores::EstiloCritico) << QColor(Qt::red)
                              << QColor(Qt::white) << true;
    QTest::newRow("caution") << "Revise el peso!" << int(TfrmErrores::EstiloPrecaucion) << amarillo
                             << QColor() << false;
    QTest::newRow("plain") << "Falta la marca" << int(TfrmErrores::EstiloNormal) << QColor() << QColor()
                           << false;
    QTest::newRow("bang inside only")
        << "Hola! que tal" << int(TfrmErrores::EstiloNormal) << QColor() << QColor() << false;
}

void TstFrmDialogosComunes::erroresEstiloDeFila()
{
    QFETCH(QString, mensaje);
    QFETCH(int, estilo);
    QFETCH(QColor, fondo);
    QFETCH(QColor, letra);
    QFETCH(bool, negrita);
    QCOMPARE(int(TfrmErrores::EstiloDe(mensaje)), estilo);
    TfrmErrores v;
    v.LlenarLista({mensaje});
    const QTableWidgetItem *celda = v.Lista()->item(0, 1);
    QCOMPARE(celda->text(), mensaje);
    // A cell with no brush maps to an invalid QColor, so uncoloured cells compare equal to
    // QColor() in the data rows.
    QCOMPARE(celda->background().style() == Qt::NoBrush ? QColor() : celda->background().color(), fondo);
    QCOMPARE(celda->foreground().style() == Qt::NoBrush ? QColor() : celda->foreground().color(), letra);
    QCOMPARE(celda->font().bold(), negrita);
}

void TstFrmDialogosComunes::erroresLlenarListaYBotones()
{
    TfrmErrores v;
    QCOMPARE(v.windowTitle(), QStringLiteral("Errores detectados en el formulario"));
    v.resize(600, 300);
    v.show();
    v.LlenarLista({QStringLiteral("uno"), QStringLiteral("dos")});
    v.AgregarMensaje(QStringLiteral("tres"), TfrmErrores::IconoInformacion);
    QCOMPARE(v.Lista()->rowCount(), 3);
    // Column 0 keeps an icon code in Qt::UserRole. LlenarLista gives each of its rows 2, while
    // AgregarMensaje with IconoInformacion gives 1.
    QCOMPARE(v.Lista()->item(0, 0)->data(Qt::UserRole).toInt(), 2);
    QCOMPARE(v.Lista()->item(1, 0)->data(Qt::UserRole).toInt(), 2);
    QCOMPARE(v.Lista()->item(2, 0)->data(Qt::UserRole).toInt(), 1);
    QVERIFY(v.Lista()->horizontalHeader()->isHidden());
    // The message column fills the list's width less 46 pixels. The dialog is resized and shown
    // first so that width has settled.
    QCOMPARE(v.Lista()->columnWidth(1), v.Lista()->width() - 46);
    QVERIFY(v.Lista()->editTriggers() == QAbstractItemView::NoEditTriggers);

    QCOMPARE(v.BotonContinuar()->text(), QStringLiteral("Continuar"));
    QCOMPARE(v.BotonCancelar()->text(), QStringLiteral("Cancelar"));
    // Cancelar is the default button, and Escape rejects the dialog.
    QVERIFY(v.BotonCancelar()->isDefault());
    QTest::keyClick(&v, Qt::Key_Escape);
    QCOMPARE(v.result(), int(QDialog::Rejected));

    TfrmErrores informativa;
    // The informative variant hides Cancelar and the icon column, leaving Continuar, which
    // accepts.
    informativa.OcultarCancelar();
    informativa.OcultarIconos();
    QVERIFY(informativa.BotonCancelar()->isHidden());
    QVERIFY(informativa.Lista()->isColumnHidden(0));
    informativa.BotonContinuar()->click();
    QCOMPARE(informativa.result(), int(QDialog::Accepted));
}

void TstFrmDialogosComunes::formatoConGuion()
{
    prueba::PromptsGuion guion;
    // The queued answer "7" comes back as format 7, after a "lista" prompt with the format title.
    // The second call finds no queued answer and returns 0.
    guion.responder(QStringLiteral("7"));
    QCOMPARE(ElegirFormatoImportacion(1), 7);
    QCOMPARE(guion.ultimo().tipo, QStringLiteral("lista"));
    QCOMPARE(guion.ultimo().titulo, QStringLiteral("Formato de archivo a importar"));
    QCOMPARE(ElegirFormatoImportacion(1), 0); // nothing queued: nothing chosen
}

void TstFrmDialogosComunes::formatoEnLaVentanaDeLista()
{
    // Two formats of tipo 0, inserted in non-alphabetical order, and one of tipo 1.
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QStringLiteral("INSERT INTO aforo_archivos (id_archivo, descripcion, tipo) VALUES "
                       "(11, 'Zeta', 0), (12, 'Alfa', 0), (13, 'Vehiculos', 1);")));
    PromptsQt reales;
    // With the real prompts, ElegirFormatoImportacion opens a modal TfrmCriterio. The zero-delay
    // timer runs inside that modal loop to read the window and close it with a choice.
    EstablecerPrompts(&reales);
    QStringList vistos;
    QString titulo;
    bool casillas = true;
    bool todosVisible = true;
    QTimer::singleShot(0, this, [&] {
        auto *v = qobject_cast<TfrmCriterio *>(QApplication::activeModalWidget());
        QVERIFY(v);
        titulo = v->windowTitle();
        // Each row is recorded as "id=description" from its first two columns.
        for (int i = 0; i < v->Lista()->topLevelItemCount(); ++i)
            vistos.append(v->Lista()->topLevelItem(i)->text(0) + u'=' + v->Lista()->topLevelItem(i)->text(1));
        casillas = v->Lista()->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid();
        todosVisible = v->BotonTodos()->isVisible();
        // The second row is 11=Zeta, so triggering Seleccionar returns 11.
        v->Lista()->setCurrentItem(v->Lista()->topLevelItem(1));
        v->BotonSeleccionar()->trigger();
    });
    // With 0, only the tipo 0 rows are listed, sorted by description (Alfa before Zeta), and 13 of
    // tipo 1 is absent.
    const qint32 id = ElegirFormatoImportacion(0);
    // The reset comes before the asserts, because a failing QCOMPARE returns at once and would
    // otherwise leave the real prompts installed.
    EstablecerPrompts(nullptr);
    QCOMPARE(titulo, QStringLiteral("Seleccionar - [Formato de archivo a importar]"));
    QCOMPARE(vistos, (QStringList{QStringLiteral("12=Alfa"), QStringLiteral("11=Zeta")}));
    // A single choice: the rows carry no check state and the "all" button is hidden.
    QVERIFY(!casillas);
    QVERIFY(!todosVisible);
    QCOMPARE(id, 11);
}

// Names and messages that come from the database are shown as they are, never read as markup.
void TstFrmDialogosComunes::cajasMuestranTextoPlano()
{
    PromptsQt reales;
    EstablecerPrompts(&reales);
    // Markup and an ampersand. Getting the same text back, with PlainText format, shows the string
    // is displayed literally and not rendered.
    const QString texto = QStringLiteral("<b>Importadora</b> & <i>Cía</i>");
    QString visto;
    Qt::TextFormat formato = Qt::AutoText;
    QTimer::singleShot(0, this, [&] {
        auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(caja);
        formato = caja->textFormat();
        visto = caja->text();
        // Clicking Ok ends the modal loop, so informar returns.
        caja->button(QMessageBox::Ok)->click();
    });
    prompts().informar(QStringLiteral("Aviso"), texto);
    QCOMPARE(formato, Qt::PlainText);
    QCOMPARE(visto, texto);

    QList<Qt::TextFormat> etiquetas;
    QTimer::singleShot(0, this, [&] {
        auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        // Every label of the input dialog, the prompt included, must be plain text, because
        // AutoText would let Qt detect the tags as rich text.
        for (const QLabel *l : d->findChildren<QLabel *>())
            etiquetas.append(l->textFormat());
        d->setTextValue(QStringLiteral("<u>x</u>"));
        d->accept();
    });
    // The typed value comes back with its markup untouched.
    QCOMPARE(prompts().pedirTexto(QStringLiteral("Dato"), texto), QStringLiteral("<u>x</u>"));
    QVERIFY(!etiquetas.isEmpty());
    QVERIFY(!etiquetas.contains(Qt::AutoText) && !etiquetas.contains(Qt::RichText));

    TfrmOpciones opciones;
    // Both the prompt and the fourth argument carry the markup, and every label of the options
    // dialog must stay plain text.
    opciones.Preparar(QStringLiteral("Uno,Dos"), texto, 0, texto, QString());
    for (const QLabel *l : opciones.findChildren<QLabel *>())
        QCOMPARE(l->textFormat(), Qt::PlainText);
    EstablecerPrompts(nullptr);
}

// The save dialog adds the chosen type's extension itself, so a name typed without one is asked
// about (and replaces) the file that will really be written.
void TstFrmDialogosComunes::guardarPreguntaPorElNombreFinal()
{
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    // An existing lista.xlsx, so saving as "lista" must ask about overwriting it.
    QFile existente(carpeta.filePath(QStringLiteral("lista.xlsx")));
    QVERIFY(existente.open(QIODevice::WriteOnly));
    existente.close();
    // SufijoDeFiltro takes the first pattern's extension from a Qt filter: "*.xlsx *.xls" gives
    // "xlsx", and the bare "*" gives an empty suffix.
    QCOMPARE(SufijoDeFiltro(QStringLiteral("Archivo de excel (*.xlsx *.xls)")), QStringLiteral("xlsx"));
    QCOMPARE(SufijoDeFiltro(QStringLiteral("Todos (*)")), QString());

    PromptsQt reales;
    EstablecerPrompts(&reales);
    QStringList sufijos;
    QString pregunta;
    QTimer::singleShot(0, this, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        // The default suffix is read three times: at start, after switching to the second filter,
        // and after switching back. Emitting filterSelected by hand triggers the same handling as
        // a user's change of filter.
        sufijos.append(d->defaultSuffix());
        d->selectNameFilter(d->nameFilters().value(1));
        emit d->filterSelected(d->nameFilters().value(1));
        sufijos.append(d->defaultSuffix());
        d->selectNameFilter(d->nameFilters().value(0));
        emit d->filterSelected(d->nameFilters().value(0));
        sufijos.append(d->defaultSuffix());
        // A bare name with no extension. The test expects the dialog to add "xlsx" and so meet the
        // existing file.
        d->selectFile(QStringLiteral("lista"));
        // Replacing the existing file is asked about by its full name.
        QTimer::singleShot(0, this, [&] {
            auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(caja);
            pregunta = caja->text();
            caja->button(QMessageBox::Yes)->click();
        });
        // accept is invoked only after the nested timer is queued. The overwrite question opens
        // during accept, and the timer answers Yes from inside its modal loop.
        QMetaObject::invokeMethod(d, "accept");
    });
    // The filter text uses description|pattern pairs. They become two Qt filters, xlsx first,
    // which matches the suffix sequence checked below.
    const QString elegido = prompts().guardarArchivo(
        QStringLiteral("Exportar Listado"), QStringLiteral("Archivo de excel|*.xlsx|Archivo HTML|*.html"),
        carpeta.filePath(QStringLiteral("Productos.xlsx")));
    EstablecerPrompts(nullptr);
    QCOMPARE(sufijos, (QStringList{QStringLiteral("xlsx"), QStringLiteral("html"), QStringLiteral("xlsx")}));
    QVERIFY2(pregunta.contains(QLatin1String("lista.xlsx")), qPrintable(pregunta));
    // The returned path carries the added extension, not the bare name that was typed.
    QCOMPARE(elegido, carpeta.filePath(QStringLiteral("lista.xlsx")));
}

QTEST_MAIN(TstFrmDialogosComunes)
#include "tst_frm_dialogos_comunes.moc"
