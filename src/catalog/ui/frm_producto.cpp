/*
 * A product form over EdicionProducto, which holds the Producto and does the loading, checking and
 * saving. Before each action the dialog copies its controls into the product with leerControles,
 * and afterwards it redraws them with mostrar. m_llenando is set while the code itself fills
 * controls, so the change signals it triggers are ignored. Typing a tariff line calls
 * cambiarPartida, which refreshes the descriptions, unit and the suggestion table. AbrirProducto
 * runs the sequence the class needs: alGuardar, iniciar, exec, and then cerrar on the edit.
 */
#include "catalog/ui/frm_producto.h"

#include "app/prompts.h"
#include "catalog/ui/frm_arancel.h"
#include "catalog/ui/listas_catalogo.h"
#include "catalog/ui/ventanas_item.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace nbx {

namespace {
const QString kTitulo = QStringLiteral("Producto");

QLabel *etiqueta(const QString &texto, QWidget *padre)
{
    return new QLabel(texto, padre);
}
} // namespace

// Lists and product data are not filled here; iniciar must succeed before the dialog is shown.
Tproducto::Tproducto(QWidget *parent)
    : QDialog(parent), m_edicion(std::make_unique<EdicionProducto>(m_interlocutor))
{
    setWindowTitle(kTitulo);
    resize(900, 640);

    auto *barra = new QToolBar(this);
    QAction *guardarBarra = barra->addAction(QStringLiteral(" Guardar"));
    m_descripcionesMinimas = barra->addAction(QStringLiteral("Descripciones Minimas"));
    m_caracteristicasItem = barra->addAction(QStringLiteral("Caracteristicas"));
    QAction *cerrarBarra = barra->addAction(QStringLiteral("Cerrar"));

    m_codigo = new QLineEdit(this);
    m_codigo->setMaxLength(kLargoCodigoProducto);
    m_partida = new QComboBox(this);
    m_partida->setEditable(true);
    m_partida->setInsertPolicy(QComboBox::NoInsert);
    // The typed text is the tariff line; the suggestions below complete it, not the list.
    m_partida->setCompleter(nullptr);
    m_partida->lineEdit()->setMaxLength(kLargoPartida);
    m_modeloPartidas = new ModeloArancel(this);
    auto *vistaPartidas = new QTableView(this);
    vistaPartidas->verticalHeader()->hide();
    vistaPartidas->horizontalHeader()->setStretchLastSection(true);
    vistaPartidas->setSelectionBehavior(QAbstractItemView::SelectRows);
    vistaPartidas->setMinimumWidth(640);
    // The dropdown shows the tariff model as a table, and column 0 supplies the text placed in the
    // edit field when a row is picked.
    m_partida->setView(vistaPartidas);
    m_partida->setModel(m_modeloPartidas);
    m_partida->setModelColumn(0);
    vistaPartidas->setColumnWidth(0, 110);
    m_buscarPartida = new QPushButton(QStringLiteral("..."), this);
    m_buscarPartida->setToolTip(QStringLiteral("Búsqueda en el arancel"));

    // The five columns match the cell order written by mostrarSugerencias.
    m_lupa = new QTableWidget(0, 5, this);
    m_lupa->setHorizontalHeaderLabels({QStringLiteral("Partida"), QStringLiteral("Descripción"),
                                       QStringLiteral("Unidad"), QStringLiteral("DAI"),
                                       QStringLiteral("IVA")});
    m_lupa->verticalHeader()->hide();
    m_lupa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lupa->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lupa->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lupa->setWordWrap(false);
    m_lupa->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_lupa->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_lupa->setMaximumHeight(150);

    m_descripcion = new QLineEdit(this);
    m_descripcion->setMaxLength(kLargoIdentificacion);
    m_descripcionFactura = new QLineEdit(this);
    m_descripcionFactura->setMaxLength(kLargoIdentificacion);
    m_medida = new QComboBox(this);
    m_caracteristicas = new QPlainTextEdit(this);
    m_caracteristicas->setMaximumHeight(70);
    m_caracteristicas->setTabChangesFocus(true);
    m_origen = new QComboBox(this);
    m_importador = new QComboBox(this);
    m_proveedor = new QComboBox(this);
    m_marca = new QLineEdit(this);
    m_marca->setMaxLength(kLargoMarca);
    m_modelo = new QLineEdit(this);
    m_modelo->setMaxLength(kLargoModelo);
    m_estado = new QComboBox(this);

    auto *formulario = new QGridLayout;
    int f = 0;
    // Adds a buddied label in column 0 and the control across columns 1..3 by default, then
    // advances the row counter f.
    const auto fila = [&](const QString &texto, QWidget *control, int columnas = 3) {
        auto *e = etiqueta(texto, this);
        e->setBuddy(control);
        formulario->addWidget(e, f, 0);
        formulario->addWidget(control, f, 1, 1, columnas);
        ++f;
    };
    fila(QStringLiteral("Código *"), m_codigo);
    auto *partidaFila = new QHBoxLayout;
    partidaFila->addWidget(m_partida, 1);
    partidaFila->addWidget(m_buscarPartida);
    // This row holds a layout, not a widget, so it is built by hand and its label gets no buddy.
    formulario->addWidget(etiqueta(QStringLiteral("Partida *"), this), f, 0);
    formulario->addLayout(partidaFila, f, 1, 1, 3);
    ++f;
    // The suggestion table sits under the tariff line row without a label of its own.
    formulario->addWidget(m_lupa, f++, 1, 1, 3);
    fila(QStringLiteral("Descripcion DUA *"), m_descripcion);
    fila(QStringLiteral("Descripción Factura"), m_descripcionFactura);
    fila(QStringLiteral("Unidad *"), m_medida);
    fila(QStringLiteral("Caracteristicas *"), m_caracteristicas);
    fila(QStringLiteral("Orígen *"), m_origen);
    fila(QStringLiteral("Importador *"), m_importador);
    fila(QStringLiteral("Proveedor *"), m_proveedor);
    // Marca and Modelo share one row, in columns 1 and 3.
    formulario->addWidget(etiqueta(QStringLiteral("Marca *"), this), f, 0);
    formulario->addWidget(m_marca, f, 1);
    formulario->addWidget(etiqueta(QStringLiteral("Modelo *"), this), f, 2);
    formulario->addWidget(m_modelo, f, 3);
    ++f;
    fila(QStringLiteral("Estado *"), m_estado);
    formulario->setColumnStretch(1, 1);
    formulario->setColumnStretch(3, 1);

    auto *cajaImagen = new QGroupBox(QStringLiteral("Imagen"), this);
    m_imagen = new QLabel(cajaImagen);
    m_imagen->setFixedSize(220, 220);
    m_imagen->setAlignment(Qt::AlignCenter);
    m_imagen->setFrameShape(QFrame::StyledPanel);
    auto *agregarImagen = new QPushButton(QStringLiteral("Agregar Imagen"), cajaImagen);
    auto *eliminarImagen = new QPushButton(QStringLiteral("Eliminar imagen"), cajaImagen);
    auto *imagenCapa = new QVBoxLayout(cajaImagen);
    imagenCapa->addWidget(m_imagen);
    imagenCapa->addWidget(agregarImagen);
    imagenCapa->addWidget(eliminarImagen);
    imagenCapa->addStretch(1);

    auto *centro = new QHBoxLayout;
    centro->addLayout(formulario, 1);
    centro->addWidget(cajaImagen);

    m_guardar = new QPushButton(QStringLiteral("Guardar"), this);
    m_cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    auto *pie = new QHBoxLayout;
    pie->addWidget(etiqueta(QStringLiteral("(*) Campos obligatorios"), this), 1);
    pie->addWidget(m_guardar);
    pie->addWidget(m_cerrar);
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    auto *raiz = new QVBoxLayout(this);
    raiz->setMenuBar(barra);
    raiz->addLayout(centro, 1);
    raiz->addLayout(pie);

    // The Enter key moves to the next field.
    for (QWidget *w : QList<QWidget *>{m_codigo, m_partida, m_descripcion, m_descripcionFactura, m_medida,
                                       m_origen, m_importador, m_proveedor, m_marca, m_modelo, m_estado})
        w->installEventFilter(this);
    // While the combo is being edited, key presses go to its line edit, so that line edit needs
    // the filter too.
    m_partida->lineEdit()->installEventFilter(this);

    connect(m_guardar, &QPushButton::clicked, this, &Tproducto::BotonGuardarClick);
    connect(guardarBarra, &QAction::triggered, this, &Tproducto::BotonGuardarClick);
    // However the dialog ends, AbrirProducto calls cerrar on the edit after exec.
    connect(m_cerrar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cerrarBarra, &QAction::triggered, this, &QDialog::reject);
    connect(m_descripcionesMinimas, &QAction::triggered, this, &Tproducto::BotonDescripcionesMinimasClick);
    connect(m_caracteristicasItem, &QAction::triggered, this, &Tproducto::BotonCaracteristicasClick);
    connect(agregarImagen, &QPushButton::clicked, this, &Tproducto::BotonAgregarImagenClick);
    connect(eliminarImagen, &QPushButton::clicked, this, &Tproducto::BotonEliminarImagenClick);
    connect(m_buscarPartida, &QPushButton::clicked, this, &Tproducto::BotonBuscarPartidaClick);
    connect(m_lupa, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) { LupaDobleClick(fila); });
    connect(m_codigo, &QLineEdit::editingFinished, this, &Tproducto::alSalirCodigo);
    connect(m_partida, &QComboBox::editTextChanged, this, &Tproducto::alCambiarPartida);
}

Tproducto::~Tproducto() = default;

// The callback is handed straight to the edit object; it must be set before iniciar for
// AbrirProducto's use.
void Tproducto::alGuardar(std::function<void()> refrescar)
{
    m_edicion->alGuardar(std::move(refrescar));
}

// On failure the result is shown and the controls are left untouched. The lists are filled with
// m_llenando set so their change signals are ignored. The tariff model is cleared before it is
// filled, so calling iniciar again does not duplicate entries.
bool Tproducto::iniciar(const ClaveProducto &clave, bool nuevo)
{
    const Resultado r = m_edicion->iniciar(clave, nuevo);
    if (!r) {
        m_interlocutor.mostrar(r, kTitulo);
        return false;
    }
    m_llenando = true;
    LlenarLista(m_medida, m_edicion->unidades());
    LlenarLista(m_estado, m_edicion->estados());
    LlenarLista(m_origen, m_edicion->paises());
    LlenarLista(m_importador, m_edicion->importadores());
    LlenarLista(m_proveedor, m_edicion->proveedores());
    m_modeloPartidas->limpiar();
    m_modeloPartidas->agregar(m_edicion->partidas());
    m_llenando = false;
    mostrar();
    return true;
}

// Code, importer and supplier can be edited only for a new product. An importer or supplier id of
// 0 or less is shown as no selection.
void Tproducto::mostrar()
{
    m_llenando = true;
    const Producto &p = m_edicion->producto();
    const bool nuevo = m_edicion->esNuevo();
    m_codigo->setText(p.clave.codigo);
    m_codigo->setEnabled(nuevo);
    m_partida->setEditText(p.partida);
    m_descripcion->setText(p.identificacion);
    m_descripcionFactura->setText(p.descripcionFactura);
    ElegirId(m_medida, p.idMedida);
    m_caracteristicas->setPlainText(p.caracteristica);
    ElegirId(m_origen, p.origen);
    ElegirId(m_importador, p.clave.idImportador > 0 ? QString::number(p.clave.idImportador) : QString());
    ElegirId(m_proveedor, p.clave.idProveedor > 0 ? QString::number(p.clave.idProveedor) : QString());
    m_importador->setEnabled(nuevo);
    m_proveedor->setEnabled(nuevo);
    m_marca->setText(p.marca);
    m_modelo->setText(p.modelo);
    ElegirId(m_estado, p.estado);
    MostrarImagen(m_imagen, m_edicion->rutaImagen());
    mostrarSugerencias();
    m_llenando = false;
}

// setRowCount drops rows left from an earlier call; with no suggestions the table is empty and
// nothing is selected.
void Tproducto::mostrarSugerencias()
{
    const QList<SugerenciaPartida> &s = m_edicion->sugerencias();
    m_lupa->setRowCount(int(s.size()));
    for (int i = 0; i < s.size(); ++i) {
        const QStringList celdas{s[i].codigo, s[i].descripcion, s[i].unidad, s[i].tarifa, s[i].iva};
        for (int c = 0; c < celdas.size(); ++c)
            m_lupa->setItem(i, c, new QTableWidgetItem(celdas.at(c)));
    }
    if (!s.isEmpty())
        m_lupa->selectRow(0);
}

// Mirror of mostrar. The tariff line comes from the combo's text, not its selected row. Importer
// and supplier ids are converted with toLongLong, which gives 0 for an empty selection.
void Tproducto::leerControles()
{
    Producto &p = m_edicion->producto();
    p.clave.codigo = m_codigo->text();
    p.partida = m_partida->currentText();
    p.identificacion = m_descripcion->text();
    p.descripcionFactura = m_descripcionFactura->text();
    p.idMedida = IdElegido(m_medida);
    p.caracteristica = m_caracteristicas->toPlainText();
    p.origen = IdElegido(m_origen);
    p.clave.idImportador = IdElegido(m_importador).toLongLong();
    p.clave.idProveedor = IdElegido(m_proveedor).toLongLong();
    p.marca = m_marca->text();
    p.modelo = m_modelo->text();
    p.estado = IdElegido(m_estado);
}

// Runs only for a new product and not while the code is filling controls. If the edit rejects the
// code, the whole form is redrawn from the product and focus returns to the code.
void Tproducto::alSalirCodigo()
{
    if (m_llenando || !m_edicion->esNuevo())
        return;
    leerControles();
    if (!m_edicion->salirCodigo()) {
        mostrar();
        m_codigo->setFocus();
    }
}

// Runs on every change of the combo's text. An error is shown, but the dependent fields are
// refreshed anyway. Only those fields are redrawn, not the whole form, so the tariff text being
// typed is not rewritten.
void Tproducto::alCambiarPartida(const QString &texto)
{
    if (m_llenando)
        return;
    leerControles();
    const Resultado r = m_edicion->cambiarPartida(texto);
    if (!r)
        m_interlocutor.mostrar(r, kTitulo);
    // The typed text stays as it is; the fields it fills follow.
    m_llenando = true;
    const Producto &p = m_edicion->producto();
    m_descripcion->setText(p.identificacion);
    m_descripcionFactura->setText(p.descripcionFactura);
    ElegirId(m_medida, p.idMedida);
    mostrarSugerencias();
    m_llenando = false;
}

// The row index is the suggestion's position; the full form is redrawn because the choice may
// change the tariff line and other fields.
void Tproducto::LupaDobleClick(int fila)
{
    leerControles();
    m_edicion->elegirSugerencia(fila);
    mostrar();
}

// If the tariff window cannot start, nothing changes. Setting the edit text emits editTextChanged,
// which runs alCambiarPartida.
void Tproducto::BotonBuscarPartidaClick()
{
    TfrmArancel d(this);
    if (!d.Iniciar())
        return;
    d.exec();
    if (d.Elegida())
        m_partida->setEditText(d.Elegida()->codigo); // as if chosen: the fields follow
}

// The picture is redrawn only when the edit reports that one was added.
void Tproducto::BotonAgregarImagenClick()
{
    leerControles();
    if (m_edicion->agregarImagen())
        MostrarImagen(m_imagen, m_edicion->rutaImagen());
}

// The label is cleared right away; what happens to the stored picture is left to the edit object.
void Tproducto::BotonEliminarImagenClick()
{
    m_edicion->eliminarImagen();
    m_imagen->clear();
}

// The detail opens only if the edit allows it after reading the controls. The item window gets the
// work connection, the table for the chosen detail, invoice number "0", the trimmed tariff line
// and the product's key values. No result means the window is unavailable, which is reported;
// false means it was not accepted and nothing follows. Otherwise despuesDeDetalle runs and the
// form is redrawn even if it failed.
void Tproducto::abrirDetalle(DetalleProducto detalle)
{
    leerControles();
    if (!m_edicion->puedeAbrirDetalle(detalle))
        return;
    const Producto &p = m_edicion->producto();
    const TablasTrabajoProducto &t = m_edicion->trabajo();
    const bool minimas = detalle == DetalleProducto::DescripcionesMinimas;
    ContextoItem c;
    c.padre = this;
    c.db = t.conexion();
    c.tabla = minimas ? t.nombreDescripcion() : t.nombreCaracteristicas();
    c.numeroFactura = QStringLiteral("0");
    c.partida = p.partida.trimmed();
    c.extra = {{QStringLiteral("codigo"), p.clave.codigo},
               {QStringLiteral("id_importador"), p.clave.idImportador},
               {QStringLiteral("id_proveedor"), p.clave.idProveedor}};
    const std::optional<bool> aceptada = AbrirVentanaItem(
        minimas ? QLatin1String(ventana_item::NombreComercial) : QLatin1String(ventana_item::Caracteristicas),
        c);
    if (!aceptada) {
        prompts().informar(kTitulo,
                           minimas ? QStringLiteral("La ventana de Descripciones Minimas no está disponible.")
                                   : QStringLiteral("La ventana de Caracteristicas no está disponible."));
        return;
    }
    if (!*aceptada)
        return;
    const Resultado r = m_edicion->despuesDeDetalle(detalle);
    if (!r)
        m_interlocutor.mostrar(r, kTitulo);
    mostrar();
}

void Tproducto::BotonDescripcionesMinimasClick()
{
    abrirDetalle(DetalleProducto::DescripcionesMinimas);
}

void Tproducto::BotonCaracteristicasClick()
{
    abrirDetalle(DetalleProducto::Caracteristicas);
}

// The form is always redrawn from the product after saving. When g.otro is set, focus goes to the
// code and the dialog stays open. A failed save with an empty code also focuses the code, and the
// dialog closes only when g.cerrar is set.
void Tproducto::BotonGuardarClick()
{
    leerControles();
    const EdicionProducto::Guardado g = m_edicion->guardar();
    mostrar();
    if (g.otro) {
        m_codigo->setFocus();
        return;
    }
    if (!g.resultado && m_edicion->producto().clave.codigo.isEmpty())
        m_codigo->setFocus();
    if (g.cerrar)
        accept();
}

// Only plain Return or Enter is caught; with a modifier the key passes on. The characteristics box
// is not filtered, so Enter still adds a line there. On the code field the code check runs before
// focus moves on.
bool Tproducto::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (auto *w = qobject_cast<QWidget *>(objeto)) {
                if (w == m_codigo)
                    alSalirCodigo();
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// The edit object is closed before the normal close handling.
void Tproducto::closeEvent(QCloseEvent *evento)
{
    m_edicion->cerrar();
    QDialog::closeEvent(evento);
}

// Returns nullopt when iniciar fails. Otherwise it runs the dialog modally, closes the edit and
// returns whatever CodigoGuardado holds.
std::optional<QString> AbrirProducto(QWidget *padre, const ClaveProducto &clave, bool nuevo,
                                     std::function<void()> refrescar)
{
    Tproducto d(padre);
    d.alGuardar(std::move(refrescar));
    if (!d.iniciar(clave, nuevo))
        return std::nullopt;
    d.exec();
    d.Edicion().cerrar();
    return d.CodigoGuardado();
}

} // namespace nbx
