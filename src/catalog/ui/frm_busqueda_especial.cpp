/*
 * Builds a modal dialog that collects a search text and a set of checkbox choices for either the
 * shipping-document tab or the invoice tab; the table name picks the tab once. The handlers keep
 * the invoice choices consistent: general fields and the two vehicle fields are meant to be picked
 * apart, and mixing them draws an occasional warning. On acceptance the text and one 0/1 per
 * choice of the active tab are kept in the dialog and written to the matching session fields
 * through publicar. OlvidarBusqueda later reuses publicar with empty values to clear those fields.
 */
#include "catalog/ui/frm_busqueda_especial.h"

#include "app/prompts.h"
#include "app/sesion.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace nbx {

namespace {
// Lays the boxes out row by row, index i going to row i / columnas and column i % columnas. With 6
// texts and 2 columns the last box lands at row 2, column 1, so row 3 is the first free row.
QList<QCheckBox *> casillas(QWidget *padre, QGridLayout *capa, const QStringList &textos, int columnas)
{
    QList<QCheckBox *> r;
    for (int i = 0; i < textos.size(); ++i) {
        auto *c = new QCheckBox(textos.at(i), padre);
        capa->addWidget(c, i / columnas, i % columnas);
        r.append(c);
    }
    return r;
}
} // namespace

TfrmBusquedaEspecial::TfrmBusquedaEspecial(const QString &tabla, QWidget *parent)
    : QDialog(parent), m_tabla(tabla)
{
    setWindowTitle(QStringLiteral("Seleccion para busqueda especial"));
    setObjectName(QStringLiteral("TfrmBusquedaEspecial"));
    setModal(true);
    auto *capa = new QVBoxLayout(this);
    auto *formulario = new QFormLayout;
    m_texto = new QLineEdit(this);
    m_texto->setObjectName(QStringLiteral("txtBuscar"));
    m_texto->setMinimumWidth(320);
    formulario->addRow(QStringLiteral("Texto a buscar"), m_texto);
    capa->addLayout(formulario);

    m_pestanas = new QTabWidget(this);
    // Shipping documents.
    auto *paginaBL = new QWidget(m_pestanas);
    auto *capaBL = new QVBoxLayout(paginaBL);
    auto *grupoBL = new QGroupBox(QStringLiteral("El texto ingresado se buscará en :"), paginaBL);
    auto *rejillaBL = new QGridLayout(grupoBL);
    m_opcionesBL = casillas(grupoBL, rejillaBL,
                            {QStringLiteral("Importador"), QStringLiteral("Numero manifiesto"),
                             QStringLiteral("Manifiesto de carga"), QStringLiteral("Marcas"),
                             QStringLiteral("Numero de contenedor"), QStringLiteral("Marchamo")},
                            2);
    // Index 1 ("Numero manifiesto") is the default choice on the shipping-document tab.
    m_opcionesBL.at(1)->setChecked(true);
    m_todosBL = new QCheckBox(QStringLiteral("Seleccionar todos"), grupoBL);
    rejillaBL->addWidget(m_todosBL, 3, 0);
    capaBL->addWidget(grupoBL);
    capaBL->addStretch(1);
    m_pestanas->addTab(paginaBL, QStringLiteral("Conocimientos de embarque"));

    // Invoices.
    auto *paginaF = new QWidget(m_pestanas);
    auto *capaF = new QVBoxLayout(paginaF);
    auto *grupoF = new QGroupBox(QStringLiteral("El texto ingresado se buscará en :"), paginaF);
    auto *rejillaF = new QGridLayout(grupoF);
    m_opcionesFacturas = casillas(
        grupoF, rejillaF,
        {QStringLiteral("Numero factura"), QStringLiteral("Importador"), QStringLiteral("Proveedor"),
         QStringLiteral("Detalle mercancías: Descripcíon"),
         QStringLiteral("Detalle mercancías: Características"), QStringLiteral("Detalle mercancías: Marca"),
         QStringLiteral("Detalle mercancías: Cod. de fábrica")},
        1);
    m_todosFacturas = new QCheckBox(QStringLiteral("Seleccionar todos"), grupoF);
    rejillaF->addWidget(m_todosFacturas, 7, 0);
    m_vehiculos = new QCheckBox(QStringLiteral("Seleccionar datos vehiculos:"), grupoF);
    rejillaF->addWidget(m_vehiculos, 8, 0);
    for (const QString &t : {QStringLiteral("Vehículos: VIN"), QStringLiteral("Vehículos: MARCA")}) {
        auto *c = new QCheckBox(t, grupoF);
        // The list holds 7 and then 8 boxes here, so the two vehicle choices go to rows 9 and 10.
        // They become indices 7 and 8 of m_opcionesFacturas, which every handler below relies on.
        rejillaF->addWidget(c, int(m_opcionesFacturas.size()) + 2, 0);
        m_opcionesFacturas.append(c);
    }
    m_opcionesFacturas.at(0)->setChecked(true);
    capaF->addWidget(grupoF);
    auto *nota = new QLabel(
        QStringLiteral("Entre menos opciones seleccione, mas rapida sera la obtencion de datos."), paginaF);
    nota->setWordWrap(true);
    capaF->addWidget(nota);
    capaF->addStretch(1);
    m_pestanas->addTab(paginaF, QStringLiteral("Facturas"));

    // Any table name other than "bl" shows the invoice tab. The hidden tab still exists, so both
    // lists of choices are always built.
    const bool bl = tabla == QLatin1String("bl");
    m_pestanas->setTabVisible(0, bl);
    m_pestanas->setTabVisible(1, !bl);
    m_pestanas->setCurrentIndex(bl ? 0 : 1);
    capa->addWidget(m_pestanas);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    m_aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_aceptar->setDefault(true);
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    botones->addWidget(m_aceptar);
    botones->addWidget(m_cancelar);
    capa->addLayout(botones);

    // The handlers are tied to clicked, which Qt emits only for user clicks, so the setChecked
    // calls inside them never re-enter another handler.
    connect(m_aceptar, &QPushButton::clicked, this, &TfrmBusquedaEspecial::BotonAceptarClick);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_todosBL, &QCheckBox::clicked, this, &TfrmBusquedaEspecial::todosBLClick);
    connect(m_todosFacturas, &QCheckBox::clicked, this, &TfrmBusquedaEspecial::todosFacturasClick);
    connect(m_vehiculos, &QCheckBox::clicked, this, &TfrmBusquedaEspecial::vehiculosClick);
    for (int i = 7; i < 9; ++i)
        connect(m_opcionesFacturas.at(i), &QCheckBox::clicked, this,
                &TfrmBusquedaEspecial::opcionVehiculoClick);
}

void TfrmBusquedaEspecial::todosBLClick(bool marcado)
{
    for (QCheckBox *c : std::as_const(m_opcionesBL))
        c->setChecked(marcado);
}

void TfrmBusquedaEspecial::todosFacturasClick(bool marcado)
{
    // Indices 0 to 6 are the general invoice fields. Selecting or clearing all of them always
    // clears the vehicle switch and both vehicle fields.
    for (int i = 0; i < 7; ++i)
        m_opcionesFacturas.at(i)->setChecked(marcado);
    m_vehiculos->setChecked(false);
    m_opcionesFacturas.at(7)->setChecked(false);
    m_opcionesFacturas.at(8)->setChecked(false);
}

void TfrmBusquedaEspecial::vehiculosClick(bool marcado)
{
    // Toggling the vehicle switch resets the warning flag, so the next mixed choice warns again.
    m_avisoMezcla = false;
    if (marcado) {
        m_todosFacturas->setChecked(false);
        for (int i = 0; i < 7; ++i)
            m_opcionesFacturas.at(i)->setChecked(false);
    }
    m_opcionesFacturas.at(7)->setChecked(marcado);
    m_opcionesFacturas.at(8)->setChecked(marcado);
}

void TfrmBusquedaEspecial::opcionVehiculoClick(bool marcado)
{
    // Only checking a vehicle field can create a mix; unchecking one never warns.
    if (!marcado)
        return;
    bool otros = m_todosFacturas->isChecked();
    for (int i = 0; i < 7 && !otros; ++i)
        otros = m_opcionesFacturas.at(i)->isChecked();
    if (!otros)
        return;
    // The flag alternates: a mixed check warns and sets it, and the next mixed check only clears
    // it, so the warning shows on every other mixed check.
    if (m_avisoMezcla) {
        m_avisoMezcla = false;
        return;
    }
    m_avisoMezcla = true;
    prompts().informar(
        windowTitle(),
        QStringLiteral(
            " Se recomienda que no mezcle la informacion de busqueda entre vehiculos y otros datos "));
}

void TfrmBusquedaEspecial::BotonAceptarClick()
{
    const QString texto = m_texto->text().trimmed();
    OpcionesMensaje ok;
    if (texto.isEmpty()) {
        prompts().mensaje(windowTitle(), QStringLiteral("No ingreso el texto a buscar"), Icono::Error, ok);
        m_texto->setFocus();
        return;
    }
    // Opciones() gives the active tab's list; on the invoice tab that is nine entries with the two
    // vehicle fields last. Example: only "Numero factura" checked gives 1,0,0,0,0,0,0,0,0.
    const QList<QCheckBox *> &opciones = Opciones();
    QList<int> campos;
    int marcadas = 0;
    for (QCheckBox *c : opciones) {
        campos.append(c->isChecked() ? 1 : 0);
        marcadas += c->isChecked() ? 1 : 0;
    }
    if (marcadas == 0) {
        prompts().mensaje(windowTitle(), QStringLiteral("No selecciono ninguna opcion en donde buscar"),
                          Icono::Error, ok);
        return;
    }
    // The text and choices are stored and published before the confirmation below. Answering No
    // keeps the dialog open, but they are already in the session.
    m_busqueda = texto;
    m_campos = campos;
    publicar(texto, campos);
    // The confirmation appears only when every choice of the tab is checked, for example all nine
    // on the invoice tab.
    if (marcadas == opciones.size()) {
        OpcionesMensaje o;
        o.botones = BotonSi | BotonNo;
        o.porDefecto = BotonNo;
        if (prompts().mensaje(
                QStringLiteral("Confirmar"),
                QStringLiteral("Selecciono todas la opciones, esto puede hacer mas lenta la busqueda \n\n"
                               "¿Desea continuar?"),
                Icono::Pregunta, o) != BotonSi)
            return;
    }
    accept();
}

void TfrmBusquedaEspecial::publicar(const QString &texto, const QList<int> &campos) const
{
    udfSistema &s = Sistema();
    // Uses the same table test as the constructor: "bl" writes the shipping-document fields and
    // any other name writes the invoice fields.
    if (m_tabla == QLatin1String("bl")) {
        s.BusquedaBL = texto;
        s.CamposBusquedaBL = campos;
    } else {
        s.BusquedaFacturas = texto;
        s.CamposBusquedaFacturas = campos;
    }
}

void TfrmBusquedaEspecial::OlvidarBusqueda() const
{
    // Empty text and an empty list clear only the session fields of this dialog's table.
    publicar({}, {});
}

} // namespace nbx
