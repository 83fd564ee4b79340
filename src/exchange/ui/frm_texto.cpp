/*
 * Builds the text-file format dialog on top of an EdicionFormato, which holds the header values
 * and the field-grid model. Iniciar must run before exec: it reads the format or asks for its
 * kind, then mostrarFormato copies the values into the controls and hides whatever the kind's
 * structure does not use. On save, leerControles copies the controls back, guardar checks and
 * writes, and a refusal moves focus to the control it names. A successful save publishes the id
 * and accepts. The vehicles button only opens its window for a format that already has an id.
 */
#include "exchange/ui/frm_texto.h"

#include "app/prompts.h"
#include "app/sesion.h"
#include "items/ui/frm_archivos_vehiculos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace nbx {

namespace {
// A short line edit that accepts up to four digits, or nothing. The validator is a child of the
// edit, so the edit owns it.
QLineEdit *numero(QWidget *padre, const char *nombre)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), c));
    c->setMaximumWidth(60);
    return c;
}
} // namespace

TfrmTexto::TfrmTexto(const QSqlDatabase &db, QWidget *parent) : QDialog(parent), m_edicion(db)
{
    setObjectName(QStringLiteral("TfrmTexto"));
    setWindowTitle(QStringLiteral("Formato de archivo de texto"));

    // Celda0 shows the record id and cannot be edited. Celda1 holds the description, limited to 50
    // characters.
    m_celda0 = new QLineEdit(this);
    m_celda0->setObjectName(QStringLiteral("Celda0"));
    m_celda0->setReadOnly(true);
    m_celda0->setMaximumWidth(90);
    m_celda1 = new QLineEdit(this);
    m_celda1->setObjectName(QStringLiteral("Celda1"));
    m_celda1->setMaxLength(50);
    auto *datos = new QGridLayout;
    datos->addWidget(new QLabel(QStringLiteral("Registro"), this), 0, 0);
    datos->addWidget(m_celda0, 0, 1);
    datos->addWidget(new QLabel(QStringLiteral("Descripción"), this), 1, 0);
    datos->addWidget(m_celda1, 1, 1, 1, 3);

    // The options group is kept as a member so mostrarFormato can hide it and shrink the window by
    // its height.
    m_opciones = new QGroupBox(QStringLiteral("  Opciones  "), this);
    m_opciones->setObjectName(QStringLiteral("Opciones"));
    m_pais = new QCheckBox(QStringLiteral("El país de orígen es abreviatura"), m_opciones);
    m_pais->setObjectName(QStringLiteral("Pais"));
    m_fob = new QCheckBox(QStringLiteral("Actualizar Total"), m_opciones);
    m_fob->setObjectName(QStringLiteral("Fob"));
    m_flete = new QCheckBox(QStringLiteral("Actualizar Flete"), m_opciones);
    m_flete->setObjectName(QStringLiteral("Flete"));
    m_seguro = new QCheckBox(QStringLiteral("Actualizar Seguro"), m_opciones);
    m_seguro->setObjectName(QStringLiteral("Seguro"));
    m_otros = new QCheckBox(QStringLiteral("Actualizar Otros"), m_opciones);
    m_otros->setObjectName(QStringLiteral("Otros"));
    m_colProv = numero(m_opciones, "Proveedor");
    m_colSerie = numero(m_opciones, "Serie");
    m_colFecfac = numero(m_opciones, "FechaFactura");
    auto *opciones = new QGridLayout(m_opciones);
    opciones->addWidget(m_pais, 0, 0);
    opciones->addWidget(m_fob, 1, 0);
    opciones->addWidget(m_flete, 2, 0);
    opciones->addWidget(m_seguro, 3, 0);
    opciones->addWidget(m_otros, 4, 0);
    opciones->addWidget(new QLabel(QStringLiteral("Encabezado"), m_opciones), 0, 1, 1, 2);
    opciones->addWidget(new QLabel(QStringLiteral("Proveedor"), m_opciones), 1, 1);
    opciones->addWidget(m_colProv, 1, 2);
    opciones->addWidget(new QLabel(QStringLiteral("No. de serie"), m_opciones), 2, 1);
    opciones->addWidget(m_colSerie, 2, 2);
    opciones->addWidget(new QLabel(QStringLiteral("Fecha Factura"), m_opciones), 3, 1);
    opciones->addWidget(m_colFecfac, 3, 2);

    // Modo0 means tab-delimited. Modo1 means delimited by the single character typed in Celda2,
    // whose maximum length is 1.
    m_modo0 = new QRadioButton(QStringLiteral("Deliminato por caracteres de tabulación"), this);
    m_modo0->setObjectName(QStringLiteral("Modo0"));
    m_modo1 = new QRadioButton(QStringLiteral("Delimitado por:"), this);
    m_modo1->setObjectName(QStringLiteral("Modo1"));
    m_celda2 = new QLineEdit(this);
    m_celda2->setObjectName(QStringLiteral("Celda2"));
    m_celda2->setMaxLength(1);
    m_celda2->setMaximumWidth(40);
    auto *delimitador = new QHBoxLayout;
    delimitador->addWidget(m_modo0);
    delimitador->addWidget(m_modo1);
    delimitador->addWidget(m_celda2);
    delimitador->addStretch();

    m_grilla = new QTableView(this);
    m_grilla->setObjectName(QStringLiteral("Grilla"));
    // The view edits the model owned by m_edicion directly, so grid values need no copying in
    // leerControles.
    m_grilla->setModel(&m_edicion.modelo());
    m_grilla->verticalHeader()->hide();
    // With every trigger, typing in a cell starts editing it.
    m_grilla->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The Fila column holds the field id and stays hidden.
    m_grilla->setColumnHidden(ModeloCamposFormato::ColFila, true);
    m_grilla->horizontalHeader()->setSectionResizeMode(ModeloCamposFormato::ColDato, QHeaderView::Stretch);

    m_botonGuardar = new QPushButton(QStringLiteral("&Guardar"), this);
    m_botonGuardar->setObjectName(QStringLiteral("BotonGuardar"));
    m_botonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    m_botonVehiculos = new QPushButton(QStringLiteral("Agregar Conf. Vehiculos"), this);
    m_botonVehiculos->setObjectName(QStringLiteral("BotonVehiculos"));
    auto *botones = new QHBoxLayout;
    botones->addWidget(m_botonVehiculos);
    botones->addStretch();
    botones->addWidget(m_botonGuardar);
    botones->addWidget(m_botonCancelar);

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(datos);
    raiz->addWidget(m_opciones);
    raiz->addLayout(delimitador);
    raiz->addWidget(m_grilla, 1);
    raiz->addLayout(botones);
    resize(640, 640);

    connect(m_botonGuardar, &QPushButton::clicked, this, &TfrmTexto::BotonGuardarClick);
    connect(m_botonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_botonVehiculos, &QPushButton::clicked, this, &TfrmTexto::BotonVehiculosClick);
    // Only Modo1 is connected. Both radio buttons share this dialog as parent and are
    // auto-exclusive, so checking Modo0 unchecks Modo1 and still emits its toggled signal.
    connect(m_modo1, &QRadioButton::toggled, this, &TfrmTexto::modoDelimitador);
}

bool TfrmTexto::Iniciar(bool nuevo, qint32 id)
{
    // The accepted flag of the selection is cleared whether or not iniciar succeeded, so a caller
    // that reads the selection after a cancelled start sees nothing accepted.
    const bool ok = m_edicion.iniciar(nuevo, id);
    Seleccion nada = sesion().Elegido;
    nada.Aceptado = 0;
    PublicarEleccion(nada);
    if (!ok)
        return false;
    setWindowTitle(m_edicion.titulo());
    mostrarFormato();
    return true;
}

void TfrmTexto::mostrarFormato()
{
    const FormatoImportacion &f = m_edicion.formato;
    // A new format has id 0, which shows as an empty box.
    m_celda0->setText(f.id == 0 ? QString() : QString::number(f.id));
    m_celda1->setText(f.descripcion);
    m_pais->setChecked(f.pais);
    m_fob->setChecked(f.fob);
    m_flete->setChecked(f.flete);
    m_seguro->setChecked(f.seguro);
    m_otros->setChecked(f.otros);
    m_colProv->setText(m_edicion.colProv);
    m_colSerie->setText(m_edicion.colSerie);
    m_colFecfac->setText(m_edicion.colFecfac);
    const bool delimitado = f.delimitado();
    (m_edicion.tabulador ? m_modo0 : m_modo1)->setChecked(true);
    m_celda2->setText(m_edicion.caracter);
    m_modo0->setEnabled(delimitado);
    m_modo1->setEnabled(delimitado);
    // Called directly because setChecked emits no toggled signal when the state does not change,
    // and Celda2 must match the format either way.
    modoDelimitador();
    // Delimited formats place a field by its number in Inicio, so they have no Final or Longitud
    // columns.
    m_grilla->setColumnHidden(ModeloCamposFormato::ColFinal, delimitado);
    m_grilla->setColumnHidden(ModeloCamposFormato::ColLongitud, delimitado);
    m_grilla->setColumnHidden(ModeloCamposFormato::ColExcepciones,
                              !m_edicion.estructura().mostrarExcepciones);
    // When the kind has no options, the window also loses the group's hinted height plus 5 pixels,
    // so it does not keep the empty space.
    if (!m_edicion.estructura().mostrarOpciones) {
        const int alto = m_opciones->sizeHint().height() + 5;
        m_opciones->hide();
        resize(width(), height() - alto);
    }
    // Without a structure for the kind the format cannot be saved, so the save button is hidden.
    m_botonGuardar->setVisible(m_edicion.guardable());
}

void TfrmTexto::modoDelimitador()
{
    m_celda2->setEnabled(m_edicion.formato.delimitado() && m_modo1->isChecked());
}

void TfrmTexto::leerControles()
{
    // Only header controls are copied here. tabulador is true unless Modo1 is checked, and the
    // character is copied even when tab is chosen.
    FormatoImportacion &f = m_edicion.formato;
    f.descripcion = m_celda1->text();
    f.pais = m_pais->isChecked();
    f.fob = m_fob->isChecked();
    f.flete = m_flete->isChecked();
    f.seguro = m_seguro->isChecked();
    f.otros = m_otros->isChecked();
    m_edicion.colProv = m_colProv->text();
    m_edicion.colSerie = m_colSerie->text();
    m_edicion.colFecfac = m_colFecfac->text();
    m_edicion.tabulador = !m_modo1->isChecked();
    m_edicion.caracter = m_celda2->text();
}

void TfrmTexto::BotonGuardarClick()
{
    // What the open editor of the grid holds is part of the save.
    if (QWidget *editor = m_grilla->indexWidget(m_grilla->currentIndex()))
        editor->clearFocus();
    // The controls are read on every attempt, so a refused save followed by an edit is checked
    // against the new text.
    leerControles();
    const Resultado r = m_edicion.guardar();
    if (!r) {
        // After the refusal is shown the dialog stays open, with focus on the named control.
        Interlocutor().mostrar(r, QStringLiteral("Formato de archivo de texto"));
        switch (m_edicion.foco()) {
        case EdicionFormato::Foco::Descripcion:
            m_celda1->setFocus();
            break;
        case EdicionFormato::Foco::Delimitador:
            m_celda2->setFocus();
            break;
        case EdicionFormato::Foco::Grilla:
            m_grilla->setFocus();
            break;
        case EdicionFormato::Foco::Ninguno:
            break;
        }
        return;
    }
    // Accepting sets the result the caller checks, and Id() then returns the format's id, which
    // the save assigns to a new format.
    PublicarEleccion(QString::number(Id()));
    accept();
}

void TfrmTexto::BotonVehiculosClick()
{
    // A format that has not been stored yet has id 0, and the vehicle configuration needs a stored
    // id, so the user is asked to save first.
    if (Id() == 0) {
        prompts().informar(windowTitle(), QStringLiteral("Debe de almacenar primero el registro"));
        return;
    }
    // The id and description are passed as shown in Celda0 and Celda1, so a description edited but
    // not yet saved is passed as typed.
    TtrfmArchivosVehiculos v(ConexionDocumentos(), Id(), m_celda0->text(), m_celda1->text(), this);
    if (v.Iniciar())
        v.exec();
}

} // namespace nbx
