/*
 * Builds the modal window that edits one tariff line used by an importer or a supplier, and opens
 * it. The window only shows and gathers values: the EdicionPartidaUtilizada object holds the
 * edited row and does the loading, the pane text, the picture and the saving. iniciar must run
 * before exec, and it fills the lists and calls mostrar. While m_llenando is set, changes to the
 * combo boxes don't reach the edit object, so filling the widgets never counts as a user choice.
 * AbrirPartidaUtilizada ties these steps together and returns the saved tariff line.
 */
#include "catalog/ui/frm_partida_importador.h"

#include "catalog/ui/frm_arancel.h"
#include "catalog/ui/frm_partida_proveedor.h"
#include "catalog/ui/listas_catalogo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace nbx {

// The public constructor always makes the importer window; the supplier window reaches the
// protected constructor with its own owner.
TfrmPartidaxImportador::TfrmPartidaxImportador(QWidget *parent)
    : TfrmPartidaxImportador(DuenioPartida::Importador, parent)
{
}

// m_edicion gets m_interlocutor by reference. That works because the header declares
// m_interlocutor before m_edicion, so it is built first; swapping the two fields would hand over
// an unbuilt object.
TfrmPartidaxImportador::TfrmPartidaxImportador(DuenioPartida duenio, QWidget *parent)
    : QDialog(parent), m_edicion(std::make_unique<EdicionPartidaUtilizada>(duenio, m_interlocutor))
{
    const DefinicionDuenio &d = m_edicion->definicion();
    setWindowTitle(d.titulo);
    resize(820, 520);

    m_duenio = new QComboBox(this);
    m_partida = new QComboBox(this);
    // The tariff line can be typed freely, but NoInsert keeps typed text out of the list. With no
    // completer, only editTextChanged reacts to the typing.
    m_partida->setEditable(true);
    m_partida->setInsertPolicy(QComboBox::NoInsert);
    m_partida->setCompleter(nullptr);
    m_partida->lineEdit()->setMaxLength(kLargoPartida);
    m_modeloPartidas = new ModeloArancel(this);
    auto *vista = new QTableView(this);
    vista->verticalHeader()->hide();
    vista->horizontalHeader()->setStretchLastSection(true);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setMinimumWidth(600);
    // The popup is a table, so the list can show the tariff model's columns rather than a single
    // text.
    m_partida->setView(vista);
    m_partida->setModel(m_modeloPartidas);
    // This runs after setModel so that column 0 exists when its width is set.
    vista->setColumnWidth(0, 110);
    m_buscarPartida = new QPushButton(QStringLiteral("..."), this);
    m_buscarPartida->setToolTip(QStringLiteral("Búsqueda en el arancel"));
    m_descripcion = new QLineEdit(this);
    m_descripcion->setMaxLength(255);

    auto *formulario = new QGridLayout;
    formulario->addWidget(
        new QLabel(d.importador ? QStringLiteral("Importador *") : QStringLiteral("Proveedor *"), this), 0,
        0);
    formulario->addWidget(m_duenio, 0, 1, 1, 2);
    formulario->addWidget(new QLabel(QStringLiteral("Partida *"), this), 1, 0);
    formulario->addWidget(m_partida, 1, 1);
    formulario->addWidget(m_buscarPartida, 1, 2);
    formulario->addWidget(new QLabel(QStringLiteral("Descripción *"), this), 2, 0);
    formulario->addWidget(m_descripcion, 2, 1, 1, 2);
    formulario->setColumnStretch(1, 1);

    m_panelDuenio = new QTextBrowser(this);
    m_panelPartida = new QTextBrowser(this);
    auto *cajaDuenio = new QGroupBox(QStringLiteral("Importador"), this);
    (new QVBoxLayout(cajaDuenio))->addWidget(m_panelDuenio);
    auto *cajaPartida = new QGroupBox(QStringLiteral("Partida"), this);
    (new QVBoxLayout(cajaPartida))->addWidget(m_panelPartida);
    auto *paneles = new QHBoxLayout;
    paneles->addWidget(cajaDuenio);
    paneles->addWidget(cajaPartida);

    auto *cajaImagen = new QGroupBox(QStringLiteral("Imagen"), this);
    m_imagen = new QLabel(cajaImagen);
    m_imagen->setFixedSize(180, 180);
    m_imagen->setAlignment(Qt::AlignCenter);
    m_imagen->setFrameShape(QFrame::StyledPanel);
    auto *agregar = new QPushButton(QStringLiteral("Agregar Imagen"), cajaImagen);
    auto *eliminar = new QPushButton(QStringLiteral("Eliminar imagen"), cajaImagen);
    auto *capaImagen = new QVBoxLayout(cajaImagen);
    capaImagen->addWidget(m_imagen);
    capaImagen->addWidget(agregar);
    capaImagen->addWidget(eliminar);
    capaImagen->addStretch(1);

    auto *izquierda = new QVBoxLayout;
    izquierda->addLayout(formulario);
    izquierda->addLayout(paneles, 1);
    auto *centro = new QHBoxLayout;
    centro->addLayout(izquierda, 1);
    centro->addWidget(cajaImagen);

    m_guardar = new QPushButton(QStringLiteral("Guardar"), this);
    auto *cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    auto *pie = new QHBoxLayout;
    pie->addStretch(1);
    pie->addWidget(m_guardar);
    pie->addWidget(cerrar);
    // With auto-default off, Enter in a field presses neither Guardar nor Cerrar.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(centro, 1);
    raiz->addLayout(pie);

    connect(m_guardar, &QPushButton::clicked, this, &TfrmPartidaxImportador::BotonGuardarClick);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    connect(agregar, &QPushButton::clicked, this, &TfrmPartidaxImportador::BotonAgregarImagenClick);
    connect(eliminar, &QPushButton::clicked, this, &TfrmPartidaxImportador::BotonEliminarImagenClick);
    connect(m_buscarPartida, &QPushButton::clicked, this, &TfrmPartidaxImportador::BotonBuscarPartidaClick);
    connect(m_duenio, &QComboBox::currentIndexChanged, this, &TfrmPartidaxImportador::alElegirDuenio);
    connect(m_partida, &QComboBox::editTextChanged, this, &TfrmPartidaxImportador::alElegirPartida);
}

TfrmPartidaxImportador::~TfrmPartidaxImportador() = default;

void TfrmPartidaxImportador::alGuardar(std::function<void()> refrescar)
{
    m_edicion->alGuardar(std::move(refrescar));
}

bool TfrmPartidaxImportador::iniciar(bool nuevo, const QString &partida, qint64 idDuenio, qint64 id)
{
    // On failure the window stays unfilled and the caller gets false after the reason is shown.
    const Resultado r = m_edicion->iniciar(nuevo, partida, idDuenio, id);
    if (!r) {
        m_interlocutor.mostrar(r, windowTitle());
        return false;
    }
    // Filling the owner list would fire currentIndexChanged; the flag makes alElegirDuenio ignore
    // it.
    m_llenando = true;
    LlenarLista(m_duenio, m_edicion->duenios());
    m_modeloPartidas->limpiar();
    m_modeloPartidas->agregar(m_edicion->partidas());
    m_llenando = false;
    mostrar();
    return true;
}

void TfrmPartidaxImportador::mostrar()
{
    m_llenando = true;
    const PartidaUtilizada &f = m_edicion->fila();
    // An id of 0 or less selects no owner.
    ElegirId(m_duenio, f.idDuenio > 0 ? QString::number(f.idDuenio) : QString());
    m_partida->setEditText(f.codigo);
    m_descripcion->setText(f.descripcion);
    QString html;
    const Resultado r1 = m_edicion->elegirDuenio(f.idDuenio, html);
    m_panelDuenio->setHtml(html);
    // The panes of the line as loaded; its stored description stays.
    const QString descripcion = f.descripcion;
    const Resultado r2 = m_edicion->elegirPartida(f.codigo, html);
    m_edicion->fila().descripcion = descripcion;
    m_panelPartida->setHtml(html);
    MostrarImagen(m_imagen, m_edicion->rutaImagen());
    // The errors of both panes are shown only after the widgets are filled and the flag is
    // cleared, so a message box never interrupts a half-filled window.
    m_llenando = false;
    for (const Resultado &r : {r1, r2}) {
        if (!r)
            m_interlocutor.mostrar(r, windowTitle());
    }
}

void TfrmPartidaxImportador::alElegirDuenio()
{
    if (m_llenando)
        return;
    QString html;
    // When no owner is chosen, IdElegido yields a text that toLongLong turns into 0.
    const Resultado r = m_edicion->elegirDuenio(IdElegido(m_duenio).toLongLong(), html);
    m_panelDuenio->setHtml(html);
    if (!r)
        m_interlocutor.mostrar(r, windowTitle());
}

void TfrmPartidaxImportador::alElegirPartida(const QString &texto)
{
    if (m_llenando)
        return;
    // The typed description goes into the row first, so elegirPartida works from what the user has
    // written; the field then shows whatever the row holds afterwards.
    m_edicion->fila().descripcion = m_descripcion->text();
    QString html;
    const Resultado r = m_edicion->elegirPartida(texto, html);
    m_panelPartida->setHtml(html);
    m_descripcion->setText(m_edicion->fila().descripcion);
    if (!r)
        m_interlocutor.mostrar(r, windowTitle());
}

void TfrmPartidaxImportador::BotonBuscarPartidaClick()
{
    TfrmArancel d(this);
    if (!d.Iniciar())
        return;
    d.exec();
    if (d.Elegida())
        m_partida->setEditText(d.Elegida()->codigo);
}

void TfrmPartidaxImportador::BotonAgregarImagenClick()
{
    // The picture is redrawn only when agregarImagen reports success, so a cancelled pick keeps
    // the shown picture.
    if (m_edicion->agregarImagen())
        MostrarImagen(m_imagen, m_edicion->rutaImagen());
}

void TfrmPartidaxImportador::BotonEliminarImagenClick()
{
    m_edicion->eliminarImagen();
    m_imagen->clear();
}

void TfrmPartidaxImportador::BotonGuardarClick()
{
    PartidaUtilizada &f = m_edicion->fila();
    // The widgets' values are copied into the row just before saving; earlier edits reach the row
    // only through the pane handlers.
    f.idDuenio = IdElegido(m_duenio).toLongLong();
    f.codigo = m_partida->currentText();
    f.descripcion = m_descripcion->text();
    // A failed save, or one that says to stay, leaves the dialog open with its values.
    if (m_edicion->guardar().cerrar)
        accept();
}

std::optional<QString> AbrirPartidaUtilizada(QWidget *padre, DuenioPartida duenio, bool nuevo,
                                             const QString &partida, qint64 idDuenio, qint64 id,
                                             std::function<void()> refrescar)
{
    std::unique_ptr<TfrmPartidaxImportador> d;
    if (duenio == DuenioPartida::Importador)
        d = std::make_unique<TfrmPartidaxImportador>(padre);
    else
        d = std::make_unique<TfrmPartidaxProveedor>(padre);
    // The refresh is set before iniciar, so it is in place for any save made while the window is
    // open.
    d->alGuardar(std::move(refrescar));
    if (!d->iniciar(nuevo, partida, idDuenio, id))
        return std::nullopt;
    d->exec();
    // This holds whatever codigoGuardado reports, even when the window was closed without saving.
    return d->CodigoGuardado();
}

} // namespace nbx
