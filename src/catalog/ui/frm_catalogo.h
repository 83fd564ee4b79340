#pragma once

#include "catalog/configuracion_listado.h"
#include "catalog/consulta_listado.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <memory>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QSplitter;
class QTableView;
class QTextBrowser;
class QToolBar;
class QToolButton;
class QWidget;

namespace nbx {

class CargadorListado;
class ModeloListado;
struct TablaExportacion;

// The one list window: lists the rows of a query, searches, refreshes, exports, prints, and adds,
// edits and deletes rows through the generic record dialog or the table's own record window.
// Rows show while they load; "&Cerrar" reads "D&etener" meanwhile and stops the load, keeping
// the rows read so far.
class TfrmCatalogo : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmCatalogo(const ConfiguracionListado &configuracion, QWidget *parent = nullptr);
    ~TfrmCatalogo() override;

    // Caption, help keyword, date panel and toolbar options; shows the window and loads the list.
    // False when the list could not be loaded (the failure was shown): the caller releases it.
    bool Abrir();
    // Reloads the whole list and focuses the last row; while a load runs it asks it to stop.
    void Actualizar();
    void Detener();
    bool Cargando() const;

    const ConfiguracionListado &Configuracion() const { return m_config; }
    QString PalabraAyudaListado() const { return m_config.palabraAyuda(); }
    const ConsultaListado &ConsultaActual() const { return m_consulta; }
    ModeloListado *Modelo() const { return m_modelo; }
    QTableView *Vista() const { return m_vista; }
    QTextBrowser *PanelInformacion() const { return m_info; }
    // The text of the summary panel as the lists build it (markup, "\n" for line breaks).
    QString TextoInformacion() const { return m_textoInfo; }

    // Rows are those of the model, in loaded order; -1 when none is focused.
    int FilaEnfocada() const;
    QString ClaveEnfocada() const;
    QString ClaveDeFila(int fila) const;
    void EnfocarFila(int fila);
    int ColumnaClave() const;

    QAction *BotonCerrar() const { return m_cerrar; }
    QAction *Boton(BotonListado boton) const { return m_botones.value(boton); }
    QAction *BotonAdicional(int numero) const; // 1..4
    QDateEdit *FechaInicio() const { return m_fechaInicio; }
    QDateEdit *FechaFin() const { return m_fechaFin; }
    QComboBox *cmbPeriodo() const { return m_periodo; }
    QPushButton *BotonConsultar() const { return m_consultar; }
    QWidget *PanelFechas() const { return m_panelFechas; }

    // Largest number of rows shown at once while loading (tests use small batches).
    void EstablecerLote(int filas);

public slots:
    void BotonCerrarClick();
    void BotonNuevoClick();
    void BotonEditarClick();
    void BotonBorrarClick();
    void BotonBuscarClick();
    void BotonActualizarClick();
    void BotonExportarClick();
    void BotonMaximizarClick();
    void BotonBusquedaEspecialClick();
    void BotonConsultarClick();
    void BotonAdicionalClick(int numero);
    void VistaPreliminar();

signals:
    // After each batch of rows shown, with the rows loaded so far by this load.
    void filasCargadas(qint64 filas);
    void cargaTerminada();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void crearBarra();
    void crearPanelFechas();
    QAction *agregarBoton(BotonListado boton, const QString &texto, const QString &clave);
    void ejecutarComando(const QString &titulo);
    void actualizarComandos();
    void aplicarVisual();
    void guardarBarras();

    // Loads the list query; a row condition reloads that row (fila >= 0) or appends the rows it
    // finds (fila -1). False when the query failed (shown).
    bool cargar(const QString &condicionFila, const QList<ValorListado> &valores, bool limpiar, int fila);
    bool recargarTodo();
    QString condicionDe(const QString &clave, const QStringList &textos, QList<ValorListado> &valores) const;
    void recargarFila(int fila, const QString &clave);
    void agregarFila(const QString &clave);
    void prepararColumnas();
    void guardarDisposicion();
    void restaurarDisposicion();
    void actualizarResumen();
    void limpiarSeleccionPublicada();
    void mostrarCuenta();
    FiltroListado filtroActual() const;
    TablaExportacion tablaVisible() const;

    ConfiguracionListado m_config;
    ConsultaListado m_consulta;
    std::unique_ptr<CargadorListado> m_cargador;
    ModeloListado *m_modelo = nullptr;
    QSortFilterProxyModel *m_orden = nullptr;
    QTableView *m_vista = nullptr;
    QTextBrowser *m_info = nullptr;
    QSplitter *m_division = nullptr;
    QToolBar *m_barra = nullptr;
    QAction *m_cerrar = nullptr;
    QHash<BotonListado, QAction *> m_botones;
    QAction *m_adicionales[4] = {};
    QWidget *m_panelFechas = nullptr;
    QDateEdit *m_fechaInicio = nullptr;
    QDateEdit *m_fechaFin = nullptr;
    QComboBox *m_periodo = nullptr;
    QPushButton *m_consultar = nullptr;
    QLabel *m_cuenta = nullptr;
    QString m_textoInfo;
    // A special search applies to the next load only.
    QString m_busqueda;
    QList<int> m_camposBusqueda;
    bool m_cerrarAlTerminar = false;
    bool m_disposicionRestaurada = false;
};

} // namespace nbx
