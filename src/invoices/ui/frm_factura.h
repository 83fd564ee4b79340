#pragma once

#include "invoices/edicion_factura.h"

#include <QDialog>
#include <QSet>

#include <optional>

class QAction;
class QCheckBox;
class QLineEdit;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;

namespace nbx {

class ComboListado;
class EnlaceClasificacion;
class MarcasEncabezadoFactura;
class PaginaDetalleFactura;
class PaginaDeterminacionFactura;
class PaginaEncabezadoFactura;

// Editor of one commercial invoice: the header page, the detail grid and the value
// determination over an EdicionFactura, which holds the invoice and every flow. Modal; after a
// save it closes with Accepted unless the user asked to review the INCOTERM. Closing without
// saving keeps nothing: the edit object and its scratch tables go with the window.
class TfrmFactura : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFactura(QWidget *parent = nullptr);
    ~TfrmFactura() override;

    // Prepares a new invoice (id 0) or loads a stored one. False, after the error box, when a
    // step failed: the window must not be shown then.
    bool Iniciar(bool nuevo, qint64 idFactura);

    EdicionFactura &Edicion() { return m_edicion; }
    qint64 IdFactura() const { return m_edicion.id(); }
    bool Guardado() const { return m_edicion.guardado(); }

    PaginaEncabezadoFactura *Encabezado() const { return m_encabezado; }
    PaginaDetalleFactura *Detalle() const { return m_detalle; }
    PaginaDeterminacionFactura *Determinacion() const { return m_determinacion; }
    QTableView *Grilla() const;
    QTabWidget *Pestanas() const { return m_pestanas; }
    QToolBar *Barra() const { return m_barra; }
    QAction *Accion(const QString &nombre) const;
    EnlaceClasificacion *Clasificacion() const { return m_clasificacion; }
    QCheckBox *NavegacionRapida() const { return m_navegacionRapida; }
    // "Validar características, marca y modelo" and the regime marks of the header page.
    QCheckBox *ValidarCaracteristicas() const { return m_validarCaracteristicas; }
    MarcasEncabezadoFactura *Marcas() const { return m_marcas; }
    QStatusBar *Estado() const { return m_estado; }

    // The auto-save timer counts ticks of one minute; tests give it a shorter one.
    void EstablecerTickAutoGuardado(int milisegundos);
    QTimer *RelojAutoGuardado() const { return m_reloj; }

public slots:
    void BotonGuardarClick();
    void BotonCerrarClick();
    void cmdExportarClick();
    void ReordenarDetalleClick();
    void CalculadoraClick();
    void ConvertidorClick();
    void BotonDocumentoClick();
    void BotonAgregarProveedorClick();
    void BotonModificarProveedorClick();
    void BotonCambioClick();
    void DocumentosSoporteClick();
    void EliminarLineaClick();
    void AgregarLineaClick();
    void ValidarDatosClick();
    // The ellipsis buttons of "Descripción" and "Características" on a line.
    void TextoMinimoClick(int fila, int columna);
    // "Consultar Campos Mandatorios por Regimen/Clase".
    void btnconsultaregClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void done(int resultado) override;

private:
    void construir();
    void construirBarra();
    void conectarEncabezado();
    void conectarDetalle();
    void conectarComprobaciones();
    void marcarRegimen(const QString &regimen, const QString &clase);
    void cargarListas();
    void mostrarFactura();
    void mostrarImportes();
    void mostrarDocumento();
    void aplicarMoneda();
    void aplicarBloqueo();
    void escribirFormulario();
    bool validarFormulario();
    void confirmarEdicionGrilla();
    void refrescarDetalle();
    void editarImporte(QLineEdit *caja, CampoImporte campo);
    void validarFecha();
    void validarNumero();
    void proveedorElegido();
    void importadorElegido();
    void editarProveedor(bool agregar);
    void abrirItem(int fila, int columna);
    void prorratearOtros();
    void descripcionesMinimas(bool copiar);
    void autoGuardadoTick();
    void aplicarNavegacionRapida(bool activa);
    QString archivoDisposicion() const;
    void leerDisposicion(const QString &archivo);
    void guardarDisposicion();
    void leerBarra();
    void guardarBarra();
    void iniciarPrograma(const QString &programa, const QString &titulo, const QString &faltante);
    int filaActual() const;

    EdicionFactura m_edicion;
    bool m_guardando = false;
    bool m_mostrando = false;
    bool m_validandoFecha = false;
    bool m_editandoImporte = false;
    int m_ticks = 0;
    QSet<int> m_ocultasPorMoneda;

    QToolBar *m_barra = nullptr;
    QTabWidget *m_pestanas = nullptr;
    PaginaEncabezadoFactura *m_encabezado = nullptr;
    PaginaDetalleFactura *m_detalle = nullptr;
    PaginaDeterminacionFactura *m_determinacion = nullptr;
    QStatusBar *m_estado = nullptr;
    QCheckBox *m_navegacionRapida = nullptr;
    QCheckBox *m_validarCaracteristicas = nullptr;
    MarcasEncabezadoFactura *m_marcas = nullptr;
    QTimer *m_reloj = nullptr;
    QHash<QString, QAction *> m_acciones;
    QToolButton *m_importar = nullptr;
    QToolButton *m_descuento = nullptr;
    QToolButton *m_tasasTlc = nullptr;
    EnlaceClasificacion *m_clasificacion = nullptr;
};

// Opens the editor modally: a new invoice, or the stored one with this id. The id when it was
// saved at least once (also published in the editors' result globals), nullopt otherwise.
std::optional<qint64> AbrirFactura(QWidget *parent, bool nuevo, qint64 idFactura);

} // namespace nbx
