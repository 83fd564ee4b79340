#pragma once

#include "catalog/ui/ventanas_item.h"
#include "items/lista_vehiculos.h"

#include <QDialog>

class QAction;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace nbx {

class DelegadoItems;
class GrillaItem;

// "Listado de vehículos": the vehicles of one invoice line over the line's rows in the scratch
// copy of facturas_vehiculos that its opener made. "&Guardar" checks and replaces the line's rows,
// then closes with Accepted; "&Cerrar" closes without storing.
class TfrmLista : public QDialog
{
    Q_OBJECT

public:
    // contexto: the line number (idLinea), the invoice number and the line's tariff line.
    explicit TfrmLista(const ContextoItem &contexto, QWidget *parent = nullptr);

    // Lists, rows and the marks of the session's last chosen regime and class. False (after the
    // box) when the rows cannot be read: the window must not be shown then.
    bool Iniciar();

    ListaVehiculos &Lista() { return m_lista; }
    GrillaItem *Grilla() const { return m_grilla; }
    QStatusBar *Estado() const { return m_estado; }

public slots:
    void BotonGuardarClick();
    void BotonExportarClick();
    void Importar(TipoArchivoVehiculos tipo = TipoArchivoVehiculos::SegunExtension);

private:
    void mostrar(const Resultado &r);

    ListaVehiculos m_lista;
    bool m_soloLectura = false;
    QToolBar *m_barra = nullptr;
    QAction *m_botonGuardar = nullptr;
    QAction *m_botonCerrar = nullptr;
    QToolButton *m_botonImportar = nullptr;
    QAction *m_importarTexto = nullptr;
    QAction *m_importarCsv = nullptr;
    QAction *m_botonExportar = nullptr;
    DelegadoItems *m_delegado = nullptr;
    GrillaItem *m_grilla = nullptr;
    QStatusBar *m_estado = nullptr;
};

} // namespace nbx
