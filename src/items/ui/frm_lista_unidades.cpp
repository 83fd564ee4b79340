/*
 * Builds and drives the unit-list dialog. The constructor lays out a toolbar, a GrillaItem over
 * the ListaUnidades model and a status bar, and sets one DelegadoItems editor per definition
 * column. Iniciar must be called next: it reads the rows, fills the drop-down columns and applies
 * the session's regime and class marks. Guardar commits the open cell, stores through
 * ListaUnidades and accepts, while Importar loads a CSV file into the same list. Each failure goes
 * to an Interlocutor box titled with the definition's module, and read-only mode disables both
 * storing actions, whose slots also refuse.
 */
#include "items/ui/frm_lista_unidades.h"

#include "app/prompts.h"
#include "app/sesion.h"
#include "items/ui/grilla_item.h"

#include <QAction>
#include <QHeaderView>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace nbx {

// The dialog falls back to the context's window as parent when none is passed, and the list is
// bound to the context's database, scratch table and line key.
TfrmListaUnidades::TfrmListaUnidades(TipoUnidad tipo, const ContextoItem &contexto, QWidget *parent)
    : QDialog(parent ? parent : contexto.padre), m_lista(tipo, contexto.db, contexto.tabla, contexto.idLinea),
      m_soloLectura(contexto.soloLectura)
{
    const DefinicionUnidades &d = m_lista.definicion();
    setObjectName(d.nombreVentana);
    setWindowTitle(d.titulo);

    m_barra = new QToolBar(this);
    m_barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_botonGuardar =
        m_barra->addAction(QStringLiteral("&Guardar"), this, &TfrmListaUnidades::BotonGuardarClick);
    m_botonGuardar->setObjectName(QStringLiteral("BotonGuardar"));
    m_botonCerrar = m_barra->addAction(QStringLiteral("&Cerrar"), this, &QDialog::reject);
    m_botonCerrar->setObjectName(QStringLiteral("BotonCerrar"));
    m_botonImportar =
        m_barra->addAction(QStringLiteral("&Importar..."), this, &TfrmListaUnidades::BotonImportarClick);
    m_botonImportar->setObjectName(QStringLiteral("BotonImportar"));

    m_delegado = new DelegadoItems(this);
    // Definition column i is grid column i + 1, because the delegate gives grid column 0 no
    // editor. A ClaseUnidad other than Entero or Lista gets a text editor, limited to c.largo
    // characters when that is above zero.
    for (int i = 0; i < d.columnas.size(); ++i) {
        const ColumnaUnidad &c = d.columnas.at(i);
        const auto editor = c.clase == ClaseUnidad::Entero  ? DelegadoItems::Editor::Entero
                            : c.clase == ClaseUnidad::Lista ? DelegadoItems::Editor::Lista
                                                            : DelegadoItems::Editor::Texto;
        m_delegado->establecerColumna(i + 1, editor, c.largo);
    }
    m_grilla = new GrillaItem(&m_lista.modelo(), m_delegado, this);
    m_grilla->setObjectName(QStringLiteral("Grilla"));
    m_estado = new QStatusBar(this);
    m_estado->setSizeGripEnabled(false);

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(m_barra);
    raiz->addWidget(m_grilla, 1);
    raiz->addWidget(m_estado);
    resize(1000, 420);

    // Read-only is applied to the actions, the model and the grid alike, and the public slots
    // check the flag again because they can be called without the buttons.
    if (m_soloLectura) {
        m_botonGuardar->setEnabled(false);
        m_botonImportar->setEnabled(false);
        m_lista.modelo().establecerSoloLectura(true);
        m_grilla->establecerSoloLectura(true);
    }
}

bool TfrmListaUnidades::Iniciar()
{
    const Resultado r = m_lista.abrir();
    if (!r) {
        Interlocutor().mostrar(r, m_lista.definicion().modulo);
        return false;
    }
    const DefinicionUnidades &d = m_lista.definicion();
    // Only columns tied to a list get drop-down items, and only their element texts are passed, so
    // a combo offers and stores plain texts.
    for (int i = 0; i < d.columnas.size(); ++i) {
        const int lista = d.columnas.at(i).lista;
        if (lista == SinLista)
            continue;
        QStringList elementos;
        for (const ElementoLista &e : m_lista.lista(lista))
            elementos << e.texto;
        m_delegado->establecerElementos(i + 1, elementos);
    }
    marcar();
    return true;
}

void TfrmListaUnidades::marcar()
{
    // Uses the session's last chosen regime and class. A failure is only reported: Iniciar still
    // returns true and the status line is refreshed either way.
    const Resultado r = m_lista.marcar(Sistema().RegimenElegido, Sistema().ClaseElegida);
    if (!r)
        Interlocutor().mostrar(r, m_lista.definicion().modulo);
    m_estado->showMessage(m_lista.estado());
}

void TfrmListaUnidades::BotonGuardarClick()
{
    if (m_soloLectura)
        return;
    // The cell being edited is part of what is stored.
    if (!m_grilla->terminarEdicion())
        return;
    // A failed store leaves the dialog open with the rows as edited, so they can be corrected and
    // saved again.
    const Resultado r = m_lista.guardar();
    if (!r) {
        Interlocutor().mostrar(r, m_lista.definicion().modulo);
        return;
    }
    accept();
}

void TfrmListaUnidades::BotonImportarClick()
{
    if (m_soloLectura)
        return;
    const QString ruta = prompts().abrirArchivo(QStringLiteral("Importar desde archivo CSV"),
                                                QStringLiteral("Archivos de texto (*.csv)|*.csv"));
    // An empty path ends the import without touching the list.
    if (ruta.isEmpty())
        return;
    // Imports with the same regime and class as the marks and refreshes the status line whether or
    // not it succeeded. The dialog stays open, so imported rows can be reviewed before Guardar.
    const Resultado r = m_lista.importarCsv(ruta, Sistema().RegimenElegido, Sistema().ClaseElegida);
    if (!r)
        Interlocutor().mostrar(r, m_lista.definicion().modulo);
    m_estado->showMessage(m_lista.estado());
}

} // namespace nbx
