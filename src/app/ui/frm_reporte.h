#pragma once

#include "app/reporte_html.h"

#include <QString>
#include <QWidget>

class QAction;
class QPrinter;
class QTextBrowser;
class QToolBar;

namespace nbx {

// The report viewer: an HTML page built by a report, shown as it is, with print preview,
// printing and a copy of the page saved to a file. It lives inside the main window's area.
class TfrmReporte : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmReporte(QWidget *parent = nullptr);

    // The caption and the page; the page is kept unchanged for "Guardar copia".
    void MostrarPagina(const QString &titulo, const QString &html);
    const QString &Html() const { return m_html; }

    QTextBrowser *Vista() const { return m_vista; }
    QToolBar *Barra() const { return m_barra; }
    QAction *AccionVistaPrevia() const { return m_vistaPrevia; }
    QAction *AccionImprimir() const { return m_imprimir; }
    QAction *AccionGuardarCopia() const { return m_guardarCopia; }
    QAction *AccionCerrar() const { return m_cerrar; }

    // Paints the page on a printer (the preview's and the print dialog's).
    void ImprimirEn(QPrinter *impresora) const;

public slots:
    void VistaPreviaClick();
    void ImprimirClick();
    // Asks for a file and writes the page to it whatever extension was chosen; a name without
    // extension gets ".html".
    void GuardarCopiaClick();
    void CerrarClick();

private:
    QString m_html;
    QTextBrowser *m_vista = nullptr;
    QToolBar *m_barra = nullptr;
    QAction *m_vistaPrevia = nullptr;
    QAction *m_imprimir = nullptr;
    QAction *m_guardarCopia = nullptr;
    QAction *m_cerrar = nullptr;
};

// Opens a new viewer with the page: a child window of the main window when there is one, a
// window of its own otherwise. The viewer deletes itself when closed.
TfrmReporte *MostrarReporte(const Reporte &reporte);

} // namespace nbx
