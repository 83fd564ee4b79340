/*
 * A report filter dialog for picking a date range, one or several elements of a table, or both.
 * Both groups start hidden: the caller shows the ones it needs with PrepararLista and/or
 * PrepararFechas, then runs the dialog, and accept() reads only the groups that are visible. Combo
 * entries carry their key as item data, and the multiple-choice list keeps each key under
 * Qt::UserRole. On a valid accept, the report dates go into the session, and the accepted flag and
 * id go into m_eleccion, which is handed to PublicarEleccion before the dialog closes.
 */
#include "lists/ui/frm_filtro.h"

#include "app/consulta_filas.h"
#include "app/errores.h"
#include "app/prompts.h"
#include "app/sesion.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace nbx {

TfrmFiltro::TfrmFiltro(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Seleccionar datos"));
    setObjectName(QStringLiteral("TfrmFiltro"));
    auto *capa = new QVBoxLayout(this);

    // Stays hidden until PrepararLista shows it. accept() and revisarTodoEscrito use isHidden() on
    // this group to tell whether an element choice is in use.
    m_grupoElemento = new QGroupBox(QStringLiteral("Seleccionar elemento"), this);
    auto *capaElemento = new QVBoxLayout(m_grupoElemento);
    m_combo = new QComboBox(m_grupoElemento);
    m_combo->setObjectName(QStringLiteral("ComboSeleccion"));
    m_combo->setEditable(true);
    // With NoInsert, typed text never becomes a new entry, so a key can only come from an existing
    // item that indiceElegido finds by text.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMinimumWidth(330);
    capaElemento->addWidget(m_combo);
    m_botonAgregar = new QPushButton(QStringLiteral("&Agregar al listado"), m_grupoElemento);
    // No button here is auto-default, so pressing Enter in the editable combo does not click
    // Agregar, Continuar or Cerrar.
    m_botonAgregar->setAutoDefault(false);
    auto *filaBoton = new QHBoxLayout;
    filaBoton->addWidget(m_botonAgregar);
    filaBoton->addStretch();
    capaElemento->addLayout(filaBoton);
    m_lista = new QListWidget(m_grupoElemento);
    m_lista->setObjectName(QStringLiteral("ListaSeleccion"));
    m_lista->setMinimumHeight(70);
    // The filter only intercepts Delete on this list, which removes the current entry through
    // quitarDeLista.
    m_lista->installEventFilter(this);
    capaElemento->addWidget(m_lista);
    m_grupoElemento->hide();
    capa->addWidget(m_grupoElemento);

    m_grupoFechas = new QGroupBox(QStringLiteral("Rango de fecha"), this);
    auto *capaFechas = new QGridLayout(m_grupoFechas);
    m_fechaInicio = new QDateEdit(m_grupoFechas);
    m_fechaInicio->setObjectName(QStringLiteral("FechaInicio"));
    m_fechaFin = new QDateEdit(m_grupoFechas);
    m_fechaFin->setObjectName(QStringLiteral("FechaFin"));
    for (QDateEdit *f : {m_fechaInicio, m_fechaFin}) {
        f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        f->setCalendarPopup(true);
    }
    m_etiquetaFin = new QLabel(QStringLiteral("Final"), m_grupoFechas);
    capaFechas->addWidget(new QLabel(QStringLiteral("Inicial"), m_grupoFechas), 0, 0);
    capaFechas->addWidget(m_fechaInicio, 0, 1);
    capaFechas->addWidget(m_etiquetaFin, 0, 2);
    capaFechas->addWidget(m_fechaFin, 0, 3);
    // The empty stretching column 4 keeps the labels and date fields packed to the left.
    capaFechas->setColumnStretch(4, 1);
    m_grupoFechas->hide();
    capa->addWidget(m_grupoFechas);

    capa->addStretch();
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_botonAceptar = new QPushButton(QStringLiteral("&Continuar"), this);
    m_botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    m_botonCancelar = new QPushButton(QStringLiteral("&Cerrar"), this);
    m_botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    m_botonAceptar->setAutoDefault(false);
    m_botonCancelar->setAutoDefault(false);
    botones->addWidget(m_botonAceptar);
    botones->addWidget(m_botonCancelar);
    capa->addLayout(botones);

    connect(m_botonAgregar, &QPushButton::clicked, this, &TfrmFiltro::BotonAgregarClick);
    connect(m_botonAceptar, &QPushButton::clicked, this, &TfrmFiltro::accept);
    connect(m_botonCancelar, &QPushButton::clicked, this, &TfrmFiltro::reject);
    connect(m_combo->lineEdit(), &QLineEdit::editingFinished, this, &TfrmFiltro::revisarTodoEscrito);

    // Publishes the reset m_eleccion so that a dialog closed with Cerrar leaves no earlier choice
    // published.
    PublicarEleccion(m_eleccion);
}

QString TfrmFiltro::Todo()
{
    return QStringLiteral("<Todo>");
}

void TfrmFiltro::PrepararLista(const QString &tabla, const QString &columnaRetorno, bool unico,
                               const QString &columnaMostrar)
{
    m_unico = unico;
    m_grupoElemento->show();
    m_combo->clear();
    if (!unico)
        m_combo->addItem(Todo());
    Listado elementos;
    QString error;
    const bool ok =
        ElementosDeTabla(ConexionDocumentos(), tabla, columnaMostrar, columnaRetorno, elementos, &error);
    // Each entry keeps its own key: two rows with the same text must not return the same id.
    for (const ElementoLista &e : elementos)
        m_combo->addItem(e.texto, e.id);
    m_botonAgregar->setVisible(!unico);
    m_lista->setVisible(!unico);
    m_combo->setCurrentIndex(unico ? -1 : 0);
    if (unico)
        m_combo->setEditText(QString());
    // The error is shown after filling, and the dialog stays usable with whatever entries were
    // added.
    if (!ok)
        MostrarError(error, QString(), QString(), true);
}

void TfrmFiltro::PrepararFechas(bool dosFechas)
{
    m_grupoFechas->show();
    const QDate hoy = Ahora().date();
    m_fechaInicio->setDate(hoy);
    m_fechaFin->setDate(hoy.addDays(1));
    m_fechaFin->setVisible(dosFechas);
    m_etiquetaFin->setVisible(dosFechas);
}

void TfrmFiltro::AjustarAltura()
{
    adjustSize();
}

// If "Ana" is at rows 2 and 5 and row 5 is current, the result is 5. If "Ana" was typed with no
// current row, the first exact case-sensitive match, 2, is returned. Text that names no entry
// gives -1.
int TfrmFiltro::indiceElegido() const
{
    const QString texto = m_combo->currentText();
    if (texto.isEmpty())
        return -1;
    // The entry picked from the list, or the first one with the typed text.
    const int actual = m_combo->currentIndex();
    if (actual >= 0 && m_combo->itemText(actual) == texto)
        return actual;
    return m_combo->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

QString TfrmFiltro::elementoElegido() const
{
    const int i = indiceElegido();
    return i >= 0 ? m_combo->itemText(i) : QString();
}

QString TfrmFiltro::claveElegida() const
{
    const int i = indiceElegido();
    return i >= 0 ? m_combo->itemData(i).toString() : QString();
}

void TfrmFiltro::avisarSinElemento()
{
    OpcionesMensaje o;
    o.siempreEncima = true;
    prompts().mensaje(windowTitle(), QStringLiteral("Debe seleccionar un elemento del listado"), Icono::Aviso,
                      o);
}

void TfrmFiltro::revisarTodoEscrito()
{
    if (m_unico && !m_grupoElemento->isHidden() && m_combo->currentText().trimmed() == Todo()) {
        m_combo->setEditText(QString());
        avisarSinElemento();
        m_combo->setFocus();
    }
}

void TfrmFiltro::BotonAgregarClick()
{
    const QString elemento = elementoElegido();
    if (elemento == Todo())
        return;
    const QString clave = claveElegida();
    bool repetido = false;
    // Duplicates are judged by key, not text, so two rows with the same text but different ids can
    // both be listed.
    for (int i = 0; i < m_lista->count(); ++i)
        repetido = repetido || m_lista->item(i)->data(Qt::UserRole).toString() == clave;
    if (elemento.isEmpty() || repetido) {
        m_combo->setFocus();
        return;
    }
    auto *item = new QListWidgetItem(elemento, m_lista);
    item->setData(Qt::UserRole, clave);
    // Selects the new row and clears the combo, ready for the next pick.
    m_lista->setCurrentRow(m_lista->count() - 1);
    m_combo->setCurrentIndex(-1);
    m_combo->setEditText(QString());
    m_botonAgregar->setFocus();
}

void TfrmFiltro::quitarDeLista()
{
    const int fila = m_lista->currentRow();
    if (fila < 0)
        return;
    delete m_lista->takeItem(fila);
    if (m_lista->count() == 0)
        return;
    // The row that moved into the removed slot becomes current. If the last row was removed,
    // selection wraps to row 0. For example, with 3 items, removing row 2 leaves 2 items and
    // selects row 0.
    m_lista->setCurrentRow(fila < m_lista->count() ? fila : 0);
}

void TfrmFiltro::accept()
{
    Sesion &s = sesion();
    // Defaults to 1, which covers a dates-only dialog and a single element.
    m_eleccion = {};
    int valor = 1;
    if (!m_grupoFechas->isHidden()) {
        s.ReporteDesde = QDateTime(m_fechaInicio->date(), QTime(0, 0));
        // With only the start date shown, the range collapses to one day: Hasta equals Desde.
        s.ReporteHasta = m_fechaFin->isHidden() ? s.ReporteDesde : QDateTime(m_fechaFin->date(), QTime(0, 0));
    }
    if (!m_grupoElemento->isHidden()) {
        // In multiple-choice mode a non-empty list wins over the combo. Keys 4 and 9 give Id "4|9"
        // and flag -2.
        if (!m_unico && m_lista->count() > 0) {
            QStringList ids;
            for (int i = 0; i < m_lista->count(); ++i)
                ids.append(m_lista->item(i)->data(Qt::UserRole).toString());
            m_eleccion.Id = ids.join(u'|');
            valor = -2;
        } else {
            const QString elemento = elementoElegido();
            const bool todoEscrito = m_unico && m_combo->currentText().trimmed() == Todo();
            // The session dates were already written above. Returning here keeps the dialog open
            // and publishes nothing.
            if (elemento.isEmpty() || todoEscrito) {
                if (todoEscrito)
                    m_combo->setEditText(QString());
                avisarSinElemento();
                m_combo->setFocus();
                return;
            }
            if (!m_unico && elemento == Todo())
                valor = -1;
            else
                m_eleccion.Id = claveElegida();
        }
    }
    m_eleccion.Aceptado = valor;
    // Publishing happens before QDialog::accept, so the values are in place when exec() returns to
    // the caller.
    PublicarEleccion(m_eleccion);
    QDialog::accept();
}

bool TfrmFiltro::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_lista && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete) {
        quitarDeLista();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace nbx
