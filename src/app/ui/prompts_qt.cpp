/*
 * Implements the program's prompt and busy-cursor hooks with Qt dialogs, each parented to whatever
 * window is active at the moment of the call. Message boxes translate the program's button bit
 * flags to Qt standard buttons and back through one pairs table. File choosers turn the
 * pipe-separated filter form into Qt's ";;" form through FiltroQt. Choices from a list and message
 * lists go to the program's own dialogs. The busy cursor pushes onto and pops from the
 * application's override-cursor stack, so each busy-on call needs a matching busy-off.
 */
#include "app/ui/prompts_qt.h"

#include "app/sesion.h"
#include "app/ui/frm_criterio.h"
#include "app/ui/frm_errores.h"
#include "app/ui/frm_mensaje.h"
#include "app/ui/frm_opciones.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace nbx {

namespace {
// Looked up on every call; null when no window of the application is active, which gives a dialog
// without a parent.
QWidget *padre()
{
    return QApplication::activeWindow();
}

// One of the program's button flags and its Qt standard button; the table is read in both
// directions by mensaje.
struct ParBoton
{
    int nuestro;
    QMessageBox::StandardButton qt;
};
constexpr ParBoton kBotones[] = {
    {BotonAceptar, QMessageBox::Ok},     {BotonCancelar, QMessageBox::Cancel},
    {BotonSi, QMessageBox::Yes},         {BotonNo, QMessageBox::No},
    {BotonAbortar, QMessageBox::Abort},  {BotonReintentar, QMessageBox::Retry},
    {BotonIgnorar, QMessageBox::Ignore},
};
} // namespace

// Fields split on "|" are read in pairs, the name first and the patterns second. Example: "Texto
// (*.txt)|*.txt;*.log" gives the name cut to "Texto" and the patterns "*.txt *.log", so "Texto
// (*.txt *.log)".
QString FiltroQt(const QString &filtro)
{
    const QStringList partes = filtro.split(u'|');
    QStringList r;
    // A last field without a partner, as in an odd count of fields, is dropped.
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString patrones = partes.at(i + 1);
        patrones.replace(u';', u' ');
        QString nombre = partes.at(i);
        // A name that already shows its patterns in parentheses is cut there, so they are not
        // shown twice.
        if (nombre.contains(u'('))
            nombre = nombre.left(nombre.indexOf(u'(')).trimmed();
        r.append(nombre + QStringLiteral(" (") + patrones + u')');
    }
    // Text without any "|" gives no pairs and is passed through unchanged, such as a filter
    // already in Qt's form; empty text gives an empty string.
    if (r.isEmpty() && !filtro.isEmpty())
        r.append(filtro);
    return r.join(QLatin1String(";;"));
}

int PromptsQt::mensaje(const QString &titulo, const QString &texto, Icono icono,
                       const OpcionesMensaje &opciones)
{
    QMessageBox caja(padre());
    caja.setWindowTitle(titulo);
    caja.setText(texto);
    switch (icono) {
    case Icono::Informacion:
        caja.setIcon(QMessageBox::Information);
        break;
    case Icono::Aviso:
        caja.setIcon(QMessageBox::Warning);
        break;
    case Icono::Error:
        caja.setIcon(QMessageBox::Critical);
        break;
    case Icono::Pregunta:
        caja.setIcon(QMessageBox::Question);
        break;
    case Icono::Ninguno:
        break;
    }
    QMessageBox::StandardButtons botones;
    for (const auto &b : kBotones) {
        if (opciones.botones & b.nuestro)
            botones |= b.qt;
    }
    // When no flag in opciones.botones matches the table the box still gets an OK button, so it
    // can always be closed.
    if (!botones)
        botones = QMessageBox::Ok;
    caja.setStandardButtons(botones);
    // A porDefecto matching no table entry leaves Qt's own choice of default button.
    for (const auto &b : kBotones) {
        if (opciones.porDefecto == b.nuestro)
            caja.setDefaultButton(b.qt);
    }
    if (opciones.siempreEncima)
        caja.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // A box asked for in the middle of busy work still shows the normal cursor.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = caja.exec();
    // Pops only the arrow pushed above, leaving any busy cursor pushed earlier in place
    // underneath.
    QApplication::restoreOverrideCursor();
    for (const auto &b : kBotones) {
        if (r == b.qt)
            return b.nuestro;
    }
    // A result matching no table entry falls back to Cancel when it was offered, else No when
    // offered, else Aceptar.
    return (opciones.botones & BotonCancelar) ? BotonCancelar
           : (opciones.botones & BotonNo)     ? BotonNo
                                              : BotonAceptar;
}

std::optional<QString> PromptsQt::pedirTexto(const QString &titulo, const QString &etiqueta,
                                             const QString &inicial, bool oculto)
{
    bool ok = false;
    const QString t = QInputDialog::getText(padre(), titulo, etiqueta,
                                            oculto ? QLineEdit::Password : QLineEdit::Normal, inicial, &ok);
    // Cancelling gives nullopt, so it is told apart from an accepted empty text.
    if (!ok)
        return std::nullopt;
    return t;
}

// These file and folder choosers return an empty string or list when the user cancels.
QString PromptsQt::abrirArchivo(const QString &titulo, const QString &filtro, const QString &carpeta)
{
    return QFileDialog::getOpenFileName(padre(), titulo, carpeta, FiltroQt(filtro));
}

QStringList PromptsQt::abrirArchivos(const QString &titulo, const QString &filtro, const QString &carpeta)
{
    return QFileDialog::getOpenFileNames(padre(), titulo, carpeta, FiltroQt(filtro));
}

QString PromptsQt::guardarArchivo(const QString &titulo, const QString &filtro, const QString &sugerido)
{
    // The suggested name goes in Qt's directory argument, which also takes a path with a file name
    // to preselect.
    return QFileDialog::getSaveFileName(padre(), titulo, sugerido, FiltroQt(filtro));
}

QString PromptsQt::elegirCarpeta(const QString &titulo, const QString &carpeta)
{
    return QFileDialog::getExistingDirectory(padre(), titulo, carpeta);
}

int PromptsQt::elegirOpcion(const QString &opciones, const QString &indicacion, int preseleccion,
                            const QString &informacion, const QString &deshabilitadas)
{
    return MostrarOpciones(opciones, indicacion, preseleccion, informacion, deshabilitadas, padre());
}

// Empty when the list cannot be set up or the dialog is not accepted; otherwise the Id of the
// chosen row.
QString PromptsQt::elegirDeLista(const EleccionLista &e)
{
    TfrmCriterio ventana(padre());
    ventana.EstablecerCasillas(e.casillas);
    ventana.EstablecerSeleccionMultiple(e.seleccionMultiple);
    if (!e.botonesTodos)
        ventana.OcultarTodos();
    if (!ventana.Iniciar(e.sql, e.campos, e.columnaRetorno, e.titulo, e.columnas, e.parametros))
        return {};
    if (ventana.exec() != QDialog::Accepted)
        return {};
    return ventana.Eleccion().Id;
}

// Every true pushes a wait cursor and every false pops the top one, so the calls must come in
// pairs.
void InterfazQt::cursorOcupado(bool ocupado)
{
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// The text is not shown anywhere; only the busy flag is applied, so a call with false also pops a
// cursor.
void InterfazQt::mostrarEstado(const QString &, bool ocupado)
{
    cursorOcupado(ocupado);
}

bool PromptsQt::mostrarLista(const ListaMensajes &lista)
{
    if (lista.iconos) {
        TfrmErrores d(padre());
        if (!lista.titulo.isEmpty())
            d.setWindowTitle(lista.titulo);
        d.LlenarLista(lista.lineas);
        if (lista.continuar.isEmpty())
            d.OcultarCancelar();
        else
            d.BotonContinuar()->setText(lista.continuar);
        // A width of zero or less keeps the dialog's own size; the height is never changed.
        if (lista.ancho > 0)
            d.resize(lista.ancho, d.height());
        // True only when accepted and a continue caption was given; without one the cancel button
        // is hidden and there is nothing to continue.
        return d.exec() == QDialog::Accepted && !lista.continuar.isEmpty();
    }
    TfrmMensaje d(padre());
    if (!lista.titulo.isEmpty())
        d.setWindowTitle(lista.titulo);
    d.AgregarLineas(lista.lineas);
    if (!lista.continuar.isEmpty())
        d.MostrarBotonAceptar(lista.continuar);
    if (lista.ancho > 0)
        d.resize(lista.ancho, d.height());
    return d.exec() == QDialog::Accepted;
}

} // namespace nbx
