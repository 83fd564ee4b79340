/*
 * Drives the special search dialog TfrmBusquedaEspecial for its two sources, "bl" and "facturas".
 * It checks which tab and check boxes appear, how the select-all and vehicle buttons and the
 * mixing warning interact, and what Aceptar stores. The constructor's argument picks the visible
 * tab and the list that Opciones() returns; marcas snapshots their checked states in that order.
 * Aceptar writes the search text and one 0 or 1 per option into Sistema() only when its checks
 * pass. init resets the shared session before every test, and a PromptsGuion records or answers
 * the prompts the dialog raises.
 */
#include "app/sesion.h"
#include "catalog/ui/frm_busqueda_especial.h"
#include "support/prompts_guion.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace nbx;
using prueba::PromptsGuion;

namespace {
// Checked state of every option, in Opciones() order, so a whole selection compares as one list.
QList<bool> marcas(const TfrmBusquedaEspecial &d)
{
    QList<bool> r;
    for (const QCheckBox *c : d.Opciones())
        r.append(c->isChecked());
    return r;
}
} // namespace

class TstFrmBusquedaEspecial : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void pestanaYOpcionesIniciales();
    void seleccionarTodosDocumentos();
    void seleccionarTodosYVehiculosFacturas();
    void avisoDeMezclaUnaVezSiOtraNo();
    void aceptarValida();
    void todasLasOpcionesPidenConfirmacion();
};

void TstFrmBusquedaEspecial::init()
{
    // A default Sesion keeps values stored by a previous test out of the next one.
    sesion() = Sesion{};
}

void TstFrmBusquedaEspecial::pestanaYOpcionesIniciales()
{
    TfrmBusquedaEspecial bl(QStringLiteral("bl"));
    QCOMPARE(bl.windowTitle(), QStringLiteral("Seleccion para busqueda especial"));
    QVERIFY(bl.Pestanas()->isTabVisible(0));
    QVERIFY(!bl.Pestanas()->isTabVisible(1));
    QCOMPARE(bl.Pestanas()->tabText(0), QStringLiteral("Conocimientos de embarque"));
    // For "bl" there are six options and only the second starts checked.
    QCOMPARE(marcas(bl), QList<bool>({false, true, false, false, false, false}));
    QCOMPARE(bl.Opciones().at(5)->text(), QStringLiteral("Marchamo"));

    TfrmBusquedaEspecial f(QStringLiteral("facturas"));
    QVERIFY(!f.Pestanas()->isTabVisible(0));
    QVERIFY(f.Pestanas()->isTabVisible(1));
    QCOMPARE(f.Opciones().size(), 9);
    // For "facturas" there are nine options and only the first starts checked; indexes 7 and 8 are
    // the vehicle options the tests below use.
    QCOMPARE(marcas(f), QList<bool>({true, false, false, false, false, false, false, false, false}));
    QCOMPARE(f.Opciones().at(3)->text(), QStringLiteral("Detalle mercancías: Descripcíon"));
    QCOMPARE(f.Opciones().at(8)->text(), QStringLiteral("Vehículos: MARCA"));
}

void TstFrmBusquedaEspecial::seleccionarTodosDocumentos()
{
    TfrmBusquedaEspecial d(QStringLiteral("bl"));
    d.SeleccionarTodos()->click();
    QCOMPARE(marcas(d), QList<bool>(6, true));
    d.SeleccionarTodos()->click();
    QCOMPARE(marcas(d), QList<bool>(6, false));
}

void TstFrmBusquedaEspecial::seleccionarTodosYVehiculosFacturas()
{
    PromptsGuion guion;
    TfrmBusquedaEspecial d(QStringLiteral("facturas"));
    // The vehicle button checks only options 7 and 8 and clears the rest, the preset first option
    // included.
    d.SeleccionarVehiculos()->click();
    QCOMPARE(marcas(d), QList<bool>({false, false, false, false, false, false, false, true, true}));
    // Select-all is the complement: options 0 to 6 on, the vehicle pair off and the vehicle button
    // unchecked, so the two buttons exclude each other.
    d.SeleccionarTodos()->click();
    QCOMPARE(marcas(d), QList<bool>({true, true, true, true, true, true, true, false, false}));
    QVERIFY(!d.SeleccionarVehiculos()->isChecked());
    d.SeleccionarVehiculos()->click();
    QVERIFY(!d.SeleccionarTodos()->isChecked());
    QCOMPARE(marcas(d), QList<bool>({false, false, false, false, false, false, false, true, true}));
    // Clicking the checked vehicle button again clears every option instead of restoring the
    // earlier ones.
    d.SeleccionarVehiculos()->click();
    QCOMPARE(marcas(d), QList<bool>(9, false));
    d.SeleccionarTodos()->click();
    d.SeleccionarTodos()->click();
    QCOMPARE(marcas(d), QList<bool>(9, false));
    // None of these bulk changes raises the mixing warning.
    QVERIFY(guion.vacio());
}

void TstFrmBusquedaEspecial::avisoDeMezclaUnaVezSiOtraNo()
{
    PromptsGuion guion;
    TfrmBusquedaEspecial d(QStringLiteral("facturas"));
    const QString aviso = QStringLiteral(
        " Se recomienda que no mezcle la informacion de busqueda entre vehiculos y otros datos ");
    QCheckBox *vin = d.Opciones().at(7);
    vin->click(); // "Numero factura" is checked: warned
    QCOMPARE(guion.pedidos().size(), 1);
    QCOMPARE(guion.ultimo().texto, aviso);
    vin->click(); // cleared: nothing
    vin->click(); // the second occasion passes silently
    QCOMPARE(guion.pedidos().size(), 1);
    // The warning alternates between occasions: the first and third are warned, the second passes
    // silently.
    vin->click();
    vin->click(); // the third is warned again
    QCOMPARE(guion.pedidos().size(), 2);
    // Clicking "Seleccionar datos vehiculos:" clears the flag: the next occasion is warned.
    d.SeleccionarVehiculos()->click();
    d.SeleccionarVehiculos()->click();
    d.Opciones().at(0)->setChecked(true);
    d.Opciones().at(8)->click();
    QCOMPARE(guion.pedidos().size(), 3);
    // With only vehicle choices there is nothing to warn about.
    guion.limpiar();
    TfrmBusquedaEspecial solo(QStringLiteral("facturas"));
    solo.Opciones().at(0)->setChecked(false);
    solo.Opciones().at(7)->click();
    QVERIFY(guion.vacio());
}

void TstFrmBusquedaEspecial::aceptarValida()
{
    PromptsGuion guion;
    TfrmBusquedaEspecial d(QStringLiteral("bl"));
    d.BotonAceptar()->click();
    QCOMPARE(guion.ultimo().texto, QStringLiteral("No ingreso el texto a buscar"));
    QCOMPARE(guion.ultimo().icono, Icono::Error);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    d.TextoBuscar()->setText(QStringLiteral("MAEU"));
    // Unchecking the preset option leaves none selected, which also blocks acceptance; nothing is
    // stored in Sistema() while Aceptar fails.
    d.Opciones().at(1)->setChecked(false);
    d.BotonAceptar()->click();
    QCOMPARE(guion.ultimo().texto, QStringLiteral("No selecciono ninguna opcion en donde buscar"));
    QVERIFY(Sistema().BusquedaBL.isEmpty());
    d.Opciones().at(2)->setChecked(true);
    d.Opciones().at(4)->setChecked(true);
    d.BotonAceptar()->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(Sistema().BusquedaBL, QStringLiteral("MAEU"));
    // One entry per option in Opciones() order, 1 for each checked box: options 2 and 4 give {0,
    // 0, 1, 0, 1, 0}.
    QCOMPARE(Sistema().CamposBusquedaBL, QList<int>({0, 0, 1, 0, 1, 0}));
    // A "bl" search writes only the BL fields; the invoice ones stay empty.
    QVERIFY(Sistema().BusquedaFacturas.isEmpty());
}

void TstFrmBusquedaEspecial::todasLasOpcionesPidenConfirmacion()
{
    PromptsGuion guion;
    TfrmBusquedaEspecial d(QStringLiteral("facturas"));
    d.TextoBuscar()->setText(QStringLiteral("x"));
    for (QCheckBox *c : d.Opciones())
        c->setChecked(true);
    // Queues the answer to the next question; with No the confirmation stops Aceptar and the
    // dialog stays rejected.
    guion.responderBoton(BotonNo);
    d.BotonAceptar()->click();
    QCOMPARE(guion.ultimo().titulo, QStringLiteral("Confirmar"));
    QCOMPARE(guion.ultimo().texto,
             QStringLiteral("Selecciono todas la opciones, esto puede hacer mas lenta la busqueda \n\n"
                            "¿Desea continuar?"));
    QCOMPARE(guion.ultimo().botones, int(BotonSi | BotonNo));
    QCOMPARE(d.result(), int(QDialog::Rejected));
    // The same all-options selection answered Yes is accepted and stores 1 for all nine options.
    guion.responderBoton(BotonSi);
    d.BotonAceptar()->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(Sistema().CamposBusquedaFacturas, QList<int>(9, 1));
}

QTEST_MAIN(TstFrmBusquedaEspecial)
#include "tst_frm_busqueda_especial.moc"
