#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace nbx {

// Chooses the text and the fields of a special search of the shipping-document or invoice list.
// On "Aceptar" the text and one 0/1 per choice go to the session (BusquedaBL / CamposBusquedaBL,
// BusquedaFacturas / CamposBusquedaFacturas) and the dialog ends with OK.
class TfrmBusquedaEspecial : public QDialog
{
    Q_OBJECT

public:
    // tabla: "bl" or "facturas"; only that tab is shown.
    explicit TfrmBusquedaEspecial(const QString &tabla, QWidget *parent = nullptr);

    QLineEdit *TextoBuscar() const { return m_texto; }
    QTabWidget *Pestanas() const { return m_pestanas; }
    // The choices of the table's tab, in their order.
    const QList<QCheckBox *> &Opciones() const
    {
        return m_tabla == QLatin1String("bl") ? m_opcionesBL : m_opcionesFacturas;
    }
    QCheckBox *SeleccionarTodos() const
    {
        return m_tabla == QLatin1String("bl") ? m_todosBL : m_todosFacturas;
    }
    QCheckBox *SeleccionarVehiculos() const { return m_vehiculos; }
    QPushButton *BotonAceptar() const { return m_aceptar; }
    QPushButton *BotonCancelar() const { return m_cancelar; }
    // What was accepted: the text and one 0/1 per choice of the table's tab.
    const QString &Busqueda() const { return m_busqueda; }
    const QList<int> &Campos() const { return m_campos; }
    // Clears the table's search of the session once the list used it.
    void OlvidarBusqueda() const;

public slots:
    void BotonAceptarClick();

private:
    void todosBLClick(bool marcado);
    void todosFacturasClick(bool marcado);
    void vehiculosClick(bool marcado);
    void opcionVehiculoClick(bool marcado);
    void publicar(const QString &texto, const QList<int> &campos) const;

    QString m_tabla;
    QLineEdit *m_texto = nullptr;
    QTabWidget *m_pestanas = nullptr;
    QList<QCheckBox *> m_opcionesBL;
    QList<QCheckBox *> m_opcionesFacturas;
    QCheckBox *m_todosBL = nullptr;
    QCheckBox *m_todosFacturas = nullptr;
    QCheckBox *m_vehiculos = nullptr;
    QPushButton *m_aceptar = nullptr;
    QPushButton *m_cancelar = nullptr;
    // Mixing vehicles with other fields is warned about every other time.
    bool m_avisoMezcla = false;
    QString m_busqueda;
    QList<int> m_campos;
};

} // namespace nbx
