/*
 * Builds and drives the dialog for the single coded commercial name of one item: a label combo, a
 * value combo and a text box, plus a panel that shows the tariff line's suggested code. The
 * editing object m_edicion supplies the labels, values, suggestion and any stored entry, and it
 * checks and stores the entry on Aceptar. Iniciar must run after construction. It fills the
 * labels, preselects the initial label, then chooses the stored value and text.
 */
#include "items/ui/frm_comercial_item_dva.h"

#include "items/ui/ventanas_descripciones.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nbx {

// m_interlocutor is declared before m_edicion in the class, so it is already constructed when its
// reference is handed to m_edicion.
TfrmComercialItemDVA::TfrmComercialItemDVA(const DestinoMinimas &destino, const QString &partida,
                                           bool soloLectura, QWidget *parent)
    : QDialog(parent),
      m_edicion(destino, partida, CatalogoDescripciones(destino.db, PrefijoCatalogos()), m_interlocutor),
      m_soloLectura(soloLectura)
{
    // A product shows its code in the read-only item box; an invoice line shows its order number
    // instead.
    construir(destino.producto, destino.producto ? destino.codigo : QString::number(destino.orden));
}

void TfrmComercialItemDVA::construir(bool producto, const QString &item)
{
    setObjectName(QStringLiteral("TfrmComercialItemDVA"));
    setWindowTitle(QStringLiteral("Descripcion - Nombre comercial por Item "));
    resize(620, 300);

    auto *datos = new QGroupBox(this);
    auto *form = new QFormLayout(datos);
    auto *numero = new QLineEdit(item, datos);
    numero->setObjectName(QStringLiteral("Item"));
    numero->setReadOnly(true);
    form->addRow(producto ? QStringLiteral("Codigo Producto") : QStringLiteral("No. Item:"), numero);
    m_catalogo = new QComboBox(datos);
    m_catalogo->setObjectName(QStringLiteral("cbCatalogo"));
    form->addRow(QStringLiteral("Código Catálogo"), m_catalogo);
    m_descripciones = new QComboBox(datos);
    m_descripciones->setObjectName(QStringLiteral("cmbDescripciones"));
    form->addRow(QStringLiteral("Código Valor"), m_descripciones);
    m_texto = new QLineEdit(datos);
    m_texto->setObjectName(QStringLiteral("cbTexto"));
    form->addRow(QStringLiteral("Valor:"), m_texto);

    auto *sugerencias = new QGroupBox(this);
    auto *formSugerencia = new QFormLayout(sugerencias);
    // The legend is hidden by Iniciar when the tariff line has no suggested label.
    m_leyendaSugerencia =
        new QLabel(QStringLiteral("Se sugiere para esta partida, utilizar el codigo:"), sugerencias);
    formSugerencia->addRow(m_leyendaSugerencia);
    m_sugerencia = new QLabel(sugerencias);
    m_sugerencia->setObjectName(QStringLiteral("Sugerencia"));
    // Plain text, so text taken from the catalogues is never rendered as rich text.
    m_sugerencia->setTextFormat(Qt::PlainText);
    formSugerencia->addRow(QStringLiteral("Correlacion Inciso Descripcion:"), m_sugerencia);

    auto *botones = new QDialogButtonBox(this);
    m_aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    m_aceptar->setObjectName(QStringLiteral("BotonAceptar"));
    QPushButton *cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("BotonCancelar"));
    // Aceptar validates first: the box must not close the window by itself.
    connect(m_aceptar, &QPushButton::clicked, this, &TfrmComercialItemDVA::BotonAceptarClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(datos);
    layout->addWidget(sugerencias);
    layout->addStretch();
    layout->addWidget(botones);

    connect(m_catalogo, &QComboBox::currentIndexChanged, this, [this] { llenarValores(); });
    connect(m_descripciones, &QComboBox::currentIndexChanged, this, [this] { valorElegido(); });
    // In read-only mode Aceptar is disabled, and its slot also returns early.
    m_aceptar->setEnabled(!m_soloLectura);
}

bool TfrmComercialItemDVA::Iniciar()
{
    // When the data cannot be read, the caller must not show the dialog.
    if (!m_edicion.abrir())
        return false;
    // Signals are blocked so the refill does not reload values for each intermediate index. With
    // index -1 the value list is not filled until a label is chosen.
    m_catalogo->blockSignals(true);
    m_catalogo->clear();
    for (const ElementoLista &e : m_edicion.etiquetas())
        m_catalogo->addItem(e.texto, e.id);
    m_catalogo->setCurrentIndex(-1);
    m_catalogo->blockSignals(false);

    // Only the legend depends on there being a suggested label; the correlation text is set from
    // textoSugerencia in every case.
    const bool haySugerencia = !m_edicion.etiquetaSugerida().isEmpty();
    m_leyendaSugerencia->setVisible(haySugerencia);
    m_sugerencia->setText(m_edicion.textoSugerencia());

    // Choosing the label reloads the value list through the combo's signal, so the stored value is
    // looked up in the right list. The stored text is set last so it replaces whatever
    // valorElegido put in the box.
    ElegirEtiqueta(m_edicion.etiquetaInicial());
    if (const auto &g = m_edicion.guardada()) {
        ElegirValor(g->valor);
        m_texto->setText(g->texto);
    }
    return true;
}

bool TfrmComercialItemDVA::ElegirEtiqueta(const QString &codigo)
{
    int i = m_catalogo->findData(codigo);
    // Unlike the characteristics window, the added entry shows only the code, with no name.
    if (i < 0 && !codigo.isEmpty()) {
        // A stored label that the tariff line does not list.
        m_catalogo->addItem(codigo, codigo);
        i = m_catalogo->count() - 1;
    }
    // An empty code leaves no label chosen and returns false.
    m_catalogo->setCurrentIndex(i);
    return i >= 0;
}

bool TfrmComercialItemDVA::ElegirValor(const QString &codigo)
{
    // An unknown code leaves no value chosen and returns false.
    const int i = m_descripciones->findData(codigo);
    m_descripciones->setCurrentIndex(i);
    return i >= 0;
}

void TfrmComercialItemDVA::llenarValores()
{
    m_valores.clear();
    const QString etiqueta = m_catalogo->currentData().toString();
    // A failed lookup empties the list rather than keeping a partial result; with no label chosen
    // the list is empty too.
    if (!etiqueta.isEmpty() && !m_edicion.valores(etiqueta, m_valores))
        m_valores.clear();
    LlenarCajaValores(m_descripciones, m_valores);
    valorElegido();
}

void TfrmComercialItemDVA::valorElegido()
{
    AjustarTextoLibre(m_descripciones, m_valores, m_texto, m_soloLectura);
}

void TfrmComercialItemDVA::BotonAceptarClick()
{
    if (m_soloLectura)
        return;
    // m_edicion decides whether the entry is valid. On refusal or failure the window stays open
    // with the user's choices.
    if (m_edicion.aceptar(m_catalogo->currentData().toString(), m_descripciones->currentData().toString(),
                          m_texto->text()))
        accept();
}

} // namespace nbx
