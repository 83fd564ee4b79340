/*
 * Builds the report viewer: a fixed toolbar with four actions above a text browser that renders an
 * HTML page. MostrarPagina keeps the HTML string and renders it. Preview and printing both go
 * through ImprimirEn, which prints the browser's document, while "Guardar copia" writes the kept
 * string. MostrarReporte creates a viewer, fills it and places it either as a child window of the
 * main area, sized to that area, or as a window of its own. In both cases the window deletes
 * itself when closed.
 */
#include "app/ui/frm_reporte.h"

#include "app/errores.h"
#include "app/prompts.h"
#include "app/texto_archivo.h"
#include "app/ui/ventanas.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace nbx {

namespace {
// Uses the theme icon with that name, and the style's standard pixmap when the theme has none, so
// every action shows some picture.
QIcon icono(const QWidget *w, const char *tema, QStyle::StandardPixmap alterno)
{
    return QIcon::fromTheme(QLatin1String(tema), w->style()->standardIcon(alterno));
}
} // namespace

TfrmReporte::TfrmReporte(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReporte"));

    m_barra = new QToolBar(this);
    m_barra->setObjectName(QStringLiteral("Barra"));
    m_barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_barra->setMovable(false);
    m_vistaPrevia =
        m_barra->addAction(icono(this, "document-print-preview", QStyle::SP_FileDialogContentsView),
                           QStringLiteral("Vista previa"));
    m_imprimir =
        m_barra->addAction(icono(this, "document-print", QStyle::SP_DriveFDIcon), QStringLiteral("Imprimir"));
    m_guardarCopia = m_barra->addAction(icono(this, "document-save-as", QStyle::SP_DialogSaveButton),
                                        QStringLiteral("Guardar copia"));
    m_barra->addSeparator();
    m_cerrar = m_barra->addAction(icono(this, "window-close", QStyle::SP_DialogCloseButton),
                                  QStringLiteral("Cerrar"));
    connect(m_vistaPrevia, &QAction::triggered, this, &TfrmReporte::VistaPreviaClick);
    connect(m_imprimir, &QAction::triggered, this, &TfrmReporte::ImprimirClick);
    connect(m_guardarCopia, &QAction::triggered, this, &TfrmReporte::GuardarCopiaClick);
    connect(m_cerrar, &QAction::triggered, this, &TfrmReporte::CerrarClick);

    m_vista = new QTextBrowser(this);
    m_vista->setObjectName(QStringLiteral("Vista"));
    // The pages hold no links; nothing in them may make the view load another document.
    m_vista->setOpenLinks(false);
    m_vista->setOpenExternalLinks(false);

    auto *disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    disposicion->addWidget(m_barra);
    disposicion->addWidget(m_vista);
    resize(900, 600);
}

void TfrmReporte::MostrarPagina(const QString &titulo, const QString &html)
{
    // Keeps the string as given, because GuardarCopiaClick writes m_html rather than anything read
    // back from the view.
    m_html = html;
    setWindowTitle(titulo);
    m_vista->setHtml(html);
}

void TfrmReporte::ImprimirEn(QPrinter *impresora) const
{
    // Serves the print dialog and also the preview's paintRequested, so the preview and the paper
    // come from the same document.
    m_vista->document()->print(impresora);
}

void TfrmReporte::VistaPreviaClick()
{
    QPrintPreviewDialog vista(this);
    vista.setWindowTitle(QStringLiteral("Vista previa"));
    // The preview emits paintRequested each time it needs its pages, and each time the whole
    // document is painted on the preview's printer.
    connect(&vista, &QPrintPreviewDialog::paintRequested, this, &TfrmReporte::ImprimirEn);
    vista.exec();
}

void TfrmReporte::ImprimirClick()
{
    QPrinter impresora(QPrinter::HighResolution);
    QPrintDialog dialogo(&impresora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    // Cancelling the dialog prints nothing.
    if (dialogo.exec() == QDialog::Accepted)
        ImprimirEn(&impresora);
}

void TfrmReporte::GuardarCopiaClick()
{
    QString archivo = prompts().guardarArchivo(
        QStringLiteral("Guardar copia"),
        QStringLiteral("Archivos HTML|*.html|Archivos Excel|*.xls|Archivos Doc|*.doc"));
    if (archivo.isEmpty())
        return;
    // For example "informe" becomes "informe.html", while "informe.xls" is kept and still receives
    // HTML text.
    if (QFileInfo(archivo).suffix().isEmpty())
        archivo += QStringLiteral(".html");
    QString error;
    // On failure, error holds the reason, which the message shows. Nothing is retried and the
    // viewer stays open.
    if (!EscribirArchivoTexto(archivo, m_html, &error)) {
        MostrarError(QStringLiteral("No fue posible guardar el archivo \"%1\": %2").arg(archivo, error),
                     QStringLiteral("Reporte"), QStringLiteral("Guardar copia"));
    }
}

void TfrmReporte::CerrarClick()
{
    // Inside the area the viewer's parent is the QMdiSubWindow, so that frame is closed. It was
    // given WA_DeleteOnClose and is deleted with the viewer. Closing only the inner widget would
    // hide it and leave the frame.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

TfrmReporte *MostrarReporte(const Reporte &reporte)
{
    auto *ventana = new TfrmReporte;
    ventana->MostrarPagina(reporte.titulo, reporte.html);
    if (QMdiArea *area = AreaMDI()) {
        QMdiSubWindow *sub = area->addSubWindow(ventana);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        const QSize espacio = area->viewport()->size();
        // Takes nine tenths of the visible area with a floor: a 1000x700 viewport gives 900x630,
        // and a 300x200 one gives 400x300.
        sub->resize(qMax(400, espacio.width() * 9 / 10), qMax(300, espacio.height() * 9 / 10));
        sub->show();
        area->setActiveSubWindow(sub);
    } else {
        // With no area the viewer is a top-level window. The returned pointer is no longer valid
        // once it is closed.
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        ventana->show();
    }
    return ventana;
}

} // namespace nbx
