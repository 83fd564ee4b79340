#pragma once

#include "invoices/clasificacion_linea.h"

#include <QObject>

#include <functional>

class QAction;
class QGroupBox;
class QLineEdit;
class QTableView;
class QWidget;

namespace nbx {

class EdicionFactura;

// The classification as the invoice editor offers it: the four pickers of the focused line
// (F3 frequent tariff lines, the importer's, the tariff browser, Ctrl+F3 products), the entries
// of "Partida", "Descripción", "Cód. de fábrica" and "Modelo" after they were taken into the
// grid, the suggestion grid on the detail page and the TLC commands. The rules are
// ClasificacionLinea's; this only wires them to the window.
class EnlaceClasificacion : public QObject
{
    Q_OBJECT

public:
    struct Ventana
    {
        QWidget *ventana = nullptr;             // parent of the pickers, its caption for messages
        QTableView *grilla = nullptr;           // the detail grid
        QWidget *paginaDetalle = nullptr;       // where the suggestion grid goes, under the detail grid
        std::function<void()> confirmarEdicion; // takes an open cell editor into the grid
        std::function<void()> mostrarDetalle;   // brings the detail page forward
        std::function<void()> enfocarImportador;
        std::function<void()> alCambiar; // lines changed: totals and boxes follow
    };

    EnlaceClasificacion(EdicionFactura &edicion, Ventana ventana);
    ~EnlaceClasificacion() override;

    // Once the invoice is open: the office's switches, the suggestion grid shown or not.
    void iniciar();

    ClasificacionLinea &clasificacion() { return m_clasificacion; }
    ModeloSugerenciasPartida *sugerencias() const { return m_sugerencias; }
    QTableView *grillaSugerencias() const { return m_grillaSugerencias; }
    // "PartidasFrecuentes", "PartidasImportador", "Arancel", "Productos".
    QList<QAction *> acciones() const { return m_acciones; }

    void partidasFrecuentes();
    void partidasImportador();
    void arancel();
    void productos();
    void aplicarTasasTlc();
    void quitarTasasTlc();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void celdaEditada(int fila, int columna);
    void sugerenciaElegida(const QModelIndex &indice);
    void textoPartida(const QString &texto);
    int filaActual() const;
    bool disponible() const;
    // Nothing runs while the invoice is locked or another step is under way; the cell being edited is taken
    // first.
    bool empezar();
    // Runs a step that writes lines, then tells the window.
    void aplicar(const std::function<void()> &paso);

    EdicionFactura &m_edicion;
    Ventana m_ventana;
    ClasificacionLinea m_clasificacion;
    ModeloSugerenciasPartida *m_sugerencias = nullptr;
    QGroupBox *m_cajaSugerencias = nullptr;
    QTableView *m_grillaSugerencias = nullptr;
    QObject *m_vistaGrilla = nullptr; // the grid's viewport, watched for cell editors
    QList<QAction *> m_acciones;
    bool m_enCurso = false;
};

} // namespace nbx
