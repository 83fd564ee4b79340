#pragma once

#include "catalog/selector_listado.h"

#include <QDialog>

#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace nbx {

// The row chosen in the list picker: the key column's text and, when configured, the
// description column's text.
struct FilaElegida
{
    QString clave;
    QString descripcion;
};

// The list picker ("Partidas de uso frecuente" and the other configurations of
// selector_listado.h): a modal list with filters on the loaded rows, from which one row is
// chosen. For partida_importador it also edits the importer's rows.
class TfrmPartidas : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPartidas(const ConfiguracionSelector &configuracion, QWidget *parent = nullptr);
    ~TfrmPartidas() override;

    // Loads the list; false after showing the failure.
    bool Cargar(const std::optional<RangoSelector> &rango = std::nullopt);
    const std::optional<FilaElegida> &Elegida() const { return m_elegida; }

    ModeloSelector *Modelo() const { return m_modelo; }
    FiltroSelector *Filtro() const { return m_filtro; }
    QTableView *Vista() const { return m_vista; }
    QLabel *Estado() const { return m_estado; }
    QLineEdit *TextoDescripcion() const { return m_textoDescripcion; }
    QLineEdit *TextoFactura() const { return m_textoFactura; }
    QDateEdit *FechaInicial() const { return m_desde; }
    QDateEdit *FechaFinal() const { return m_hasta; }
    QWidget *PanelFechas() const { return m_panelFechas; }
    QWidget *PanelDescripcion() const { return m_panelDescripcion; }
    QWidget *PanelImportador() const { return m_panelImportador; }
    QPushButton *BotonProductos() const { return m_productos; }
    QPushButton *BotonPartidaImportador() const { return m_partidaImportador; }
    QWidget *PanelEdicion() const { return m_panelEdicion; }

public slots:
    void BotonSeleccionarClick();
    void BotonMostrarTodoClick();
    void BotonFiltrarDescripcionClick();
    void BotonFiltrarFacturaClick();
    void BotonFiltrarFechasClick();
    void BotonProductosClick();
    void BotonPartidaImportadorClick();
    void BotonRecargarClick();
    void BotonEditarClick();
    void BotonBuscandoClick();
    void BotonBorrarClick();
    void BotonGuardarClick();
    void BotonAgregarFilaClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void done(int resultado) override;

private:
    void prepararColumnas();
    void guardarDisposicion();
    void mostrarCuenta();
    void aplicarFiltroImportador();
    RangoSelector rangoElegido() const;

    ConfiguracionSelector m_config;
    ModeloSelector *m_modelo = nullptr;
    FiltroSelector *m_filtro = nullptr;
    QTableView *m_vista = nullptr;
    QLabel *m_estado = nullptr;
    QWidget *m_panelImportador = nullptr;
    QWidget *m_panelDescripcion = nullptr;
    QWidget *m_panelFechas = nullptr;
    QWidget *m_panelEdicion = nullptr;
    QLineEdit *m_textoDescripcion = nullptr;
    QLineEdit *m_textoFactura = nullptr;
    QDateEdit *m_desde = nullptr;
    QDateEdit *m_hasta = nullptr;
    QPushButton *m_productos = nullptr;
    QPushButton *m_partidaImportador = nullptr;
    QPushButton *m_agregarFila = nullptr;
    int m_columnaClave = -1;
    bool m_columnasListas = false;
    std::optional<RangoSelector> m_rango;
    std::optional<FilaElegida> m_elegida;
};

} // namespace nbx
