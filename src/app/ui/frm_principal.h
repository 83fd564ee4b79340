#pragma once

#include "app/ui/prompts_qt.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>

class QAction;
class QLabel;
class QToolBar;

namespace nbx {

class AreaMdi;

struct OpcionesPrincipal
{
    // How long the splash stays on screen while the window opens (milliseconds).
    int esperaPresentacion = 1500;
};

// The multi-document frame of the run: menus, toolbars, the client area where lists and
// catalogues open, and the status bar that MostrarEstado writes. Closing it ends the program.
class TfrmPrincipal : public QMainWindow, public InterfazQt
{
    Q_OBJECT
public:
    explicit TfrmPrincipal(const OpcionesPrincipal &opciones = {}, QWidget *parent = nullptr);
    ~TfrmPrincipal() override;

    void mostrarEstado(const QString &texto, bool ocupado) override;

    AreaMdi *area() const { return m_area; }
    QToolBar *barraBotones() const { return m_barraBotones; }
    QToolBar *barraListados() const { return m_barraListados; }
    // Text of status panel 1..5.
    QLabel *panelEstado(int numero) const;
    // Whether panel 5 shows the busy image.
    bool estadoOcupado() const { return m_ocupadoEstado; }
    // The menu item and the toolbar buttons of a command key.
    QList<QAction *> acciones(const QString &clave) const { return m_acciones.value(clave); }
    QAction *accionMenu(const QString &clave) const;

    // Command handlers.
    void AccionUsuarios();
    void AccionCascada();
    void AccionMosaicoHorizontal();
    void AccionMosaicoVertical();
    void AccionOrganizarIconos();
    void AccionAcerca(bool informacionExpediente);
    void AccionRestablecerColumnas();
    void LogoDobleClic();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void crearMenus();
    void crearBarras();
    void crearEstado();
    void cargarDatos(int esperaPresentacion);
    void aplicarVisual();
    void ejecutar(const QString &clave);
    void actualizarComando(const QString &clave);
    QAction *nuevaAccion(const QString &clave, const QString &texto);
    bool cargarBarras(const QString &archivo);

    AreaMdi *m_area = nullptr;
    QToolBar *m_barraBotones = nullptr;
    QToolBar *m_barraListados = nullptr;
    QList<QLabel *> m_paneles;
    QList<QLabel *> m_imagenesPanel;
    QHash<QString, QList<QAction *>> m_acciones;
    QByteArray m_barrasIniciales;
    Interfaz *m_interfazAnterior = nullptr;
    bool m_ocupadoEstado = false;
};

} // namespace nbx
