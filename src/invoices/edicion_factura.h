#pragma once

#include "app/historial_documento.h"
#include "app/interlocutor.h"
#include "invoices/almacen_facturas.h"
#include "invoices/catalogos_factura.h"
#include "invoices/comprobaciones_factura.h"
#include "invoices/datos_factura.h"
#include "invoices/modelo_factura.h"
#include "invoices/tablas_item_factura.h"

#include <QVariantMap>

#include <functional>
#include <memory>

namespace nbx {

class ModeloDeterminacion;
class ModeloDetalleFactura;
class ModeloTotalesFactura;

// One commercial invoice being edited, without any window: its header, its lines and amounts
// (ModeloFactura and the grid models over it), the item scratch tables of its lines, the snapshot
// of its stored header and every flow — open, new, line life, save, close. It talks to the user
// only through its Interlocutor; silent (batch copies and imports), anything that would ask fails
// the operation and nothing is written. Closing is destroying it: nothing is saved and the
// scratch tables go with it.
class EdicionFactura
{
public:
    explicit EdicionFactura(Interlocutor interlocutor = {}, const QSqlDatabase &db = ConexionDocumentos());
    ~EdicionFactura();
    EdicionFactura(const EdicionFactura &) = delete;
    EdicionFactura &operator=(const EdicionFactura &) = delete;

    // Opens a new invoice (id 0) or a stored one: settings, catalogues, the item scratch tables
    // (empty, then filled with the stored rows) and the header snapshot, then the stored rows and
    // the signature lock. A failure (kept for the caller to show, process "Iniciar()" or
    // "CargarDatos()") leaves nothing open. A locked invoice opens read-only after telling so.
    Resultado iniciar(bool nuevo, qint64 idFactura);
    // Reads the stored invoice again, dropping what was changed since (after another station
    // saved it); alRecargar then lets the window show it.
    Resultado recargar();
    std::function<void()> alRecargar;

    // ---- State ----
    qint64 id() const { return m_datos.id; }
    bool esNuevo() const { return m_datos.id <= 0; }
    // A linked declaration carries an electronic signature: nothing can be saved.
    bool bloqueado() const { return m_bloqueado; }
    // Saves since the window opened.
    int guardados() const { return m_guardados; }
    bool guardado() const { return m_guardados > 0; }
    bool cargando() const { return m_cargando; }
    bool abierta() const { return m_instantanea != nullptr; }
    const QString &numeroCargado() const { return m_numeroCargado; }
    const QString &serieCargada() const { return m_serieCargada; }

    DatosFactura &datos() { return m_datos; }
    const DatosFactura &datos() const { return m_datos; }
    ModeloFactura &modelo() { return m_modelo; }
    const ModeloFactura &modelo() const { return m_modelo; }
    ModeloDetalleFactura *detalle() const { return m_detalle.get(); }
    ModeloTotalesFactura *totales() const { return m_totales.get(); }
    // Grid 0 (boxes 39-40), 1 (42.1-42.12) or 2 (44.1-44.5) of the value determination.
    ModeloDeterminacion *determinacion(int grilla) const;
    const CatalogosDetalle &catalogos() const { return m_catalogos; }
    const TablasItemFactura &tablas() const { return m_tablas; }
    const ConteosItems &conteos() const { return m_conteos; }
    const AlmacenFacturas &almacen() const { return m_almacen; }
    Interlocutor &interlocutor() { return m_interlocutor; }
    const QSqlDatabase &conexion() const { return m_db; }
    const InstantaneaTabla *instantanea() const { return m_instantanea.get(); }

    // Auto-save interval in minutes ("factura"/"guardar"); 0 is off.
    int minutosAutoGuardado() const { return m_minutosAutoGuardado; }

    // ---- Header ----
    // The supplier also brings its INCOTERM, when it has one.
    void establecerProveedor(qint64 idProveedor);
    // Outside loading, the final importer follows the importer.
    void establecerImportador(qint64 idImportador);
    // "USD" forces the rate to 1 (and the US$ columns hide).
    void establecerMoneda(const QString &idMoneda);
    // The shipping document: checked against bl; an unknown id clears the three fields and says so.
    Resultado establecerDocumento(qint64 idBl);
    // "Facturas relacionadas: " + the numbers of the other invoices of the document, or "(ninguna)".
    QString facturasRelacionadas() const;
    // A new invoice whose number and series another invoice already has: the message to show;
    // empty when they are free (or the invoice is stored).
    QString numeroRepetido() const;

    // ---- Lines ----
    // A new line: "Unidades", "Factor" and "Cantidad" 1, the office's defaults when they are on,
    // the header's country of origin.
    LineaFactura lineaNueva() const;
    // Appends a new line with a fresh ID; rows left over with that key go from the scratch tables.
    Resultado agregarLinea();
    // A line without ID (imported, typed) gets one when it is focused: the highest ID + 1.
    Resultado asegurarId(int fila);
    // Removes a line (no question here): its item rows go, later lines and their item rows move
    // down by one. An emptied grid gets a fresh line.
    Resultado eliminarLinea(int fila);
    // F4: every column of the line above except the ID; item rows are not copied.
    void copiarLineaAnterior(int fila);
    // After an item window closed on a line: the counts of its table are read again.
    Resultado refrescarConteo(const QString &tablaItem, int idLinea = 0);
    // The scratch table of an item table ("schema.table"), for the item windows.
    QString tablaItem(const QString &tablaReal) const { return m_tablas.tabla(tablaReal); }

    // ---- Save ----
    // The Guardar command: cleans the lines, runs the blocking checks (negative quantities, the
    // date, the INCOTERM), then the save proper in question mode: the checks that warn, the one
    // transaction of the store and, after it, the INCOTERM review. A change saved by another
    // station meanwhile is told: save over it, reload the stored invoice, or go back. Exito when
    // saved; anything else was already told to the user (or, silent, is the reason).
    Resultado guardar();
    // Automatic saving: the same without a user; anything that would ask fails it unwritten.
    Resultado autoGuardar();
    // "Validar Datos": the header and line checks alone.
    Resultado validarDatos();
    // The last successful save ended with the user asking to review the INCOTERM: the editor
    // stays open.
    bool revisarIncotermPedido() const { return m_revisarIncoterm; }

    // The checks and the learning that plug into the save; ComprobacionesFacturaPredeterminadas()
    // and AprendizajeFacturaPredeterminado() unless set.
    void establecerComprobaciones(std::unique_ptr<ComprobacionesFactura> comprobaciones);
    void establecerAprendizaje(std::unique_ptr<AprendizajeFactura> aprendizaje);

    // The grids as the snapshot of a save stores them.
    QString textoDeterminacion() const;
    // The value-determination boxes from the header amounts (when the page is shown, and at save).
    void refrescarDeterminacion();

private:
    Resultado abrir(bool nuevo, qint64 idFactura);
    Resultado cargar(qint64 idFactura);
    void leerOpciones();
    void aplicarPredeterminados();
    int idMaximo() const;
    void anotarClaves();
    Resultado prepararClave(int clave);
    Resultado idsCompletos();
    QStringList limpiarLineas();
    Resultado guardarPropio(Interlocutor &interlocutor);
    Resultado escribir(Interlocutor &interlocutor, PeticionGuardadoFactura &peticion);
    Resultado restablecerConexion(const QVariantMap &filaInstantanea,
                                  const TablasItemFactura::FilasEnMemoria *filasItems);

    Interlocutor m_interlocutor;
    QSqlDatabase m_db;
    AlmacenFacturas m_almacen;
    TablasItemFactura m_tablas;
    std::unique_ptr<InstantaneaTabla> m_instantanea;
    // The snapshot's row as last read: the temporary table goes with a lost connection.
    QVariantMap m_filaInstantanea;
    ModeloFactura m_modelo;
    ConteosItems m_conteos;
    std::unique_ptr<ModeloDetalleFactura> m_detalle;
    std::unique_ptr<ModeloTotalesFactura> m_totales;
    std::unique_ptr<ModeloDeterminacion> m_determinacion[3];
    std::unique_ptr<ComprobacionesFactura> m_comprobaciones;
    std::unique_ptr<AprendizajeFactura> m_aprendizaje;
    CatalogosDetalle m_catalogos;
    DatosFactura m_datos;
    QString m_numeroCargado;
    QString m_serieCargada;
    bool m_bloqueado = false;
    bool m_cargando = false;
    bool m_guardando = false;
    bool m_revisarIncoterm = false;
    int m_guardados = 0;
    int m_minutosAutoGuardado = 0;
    // The highest line key the scratch tables may hold rows for: a new key above it has none to
    // clear.
    int m_claveMaximaUsada = 0;

    // Defaults of new lines ("predeterminado", read when the editor opens).
    bool m_predeterminadoActivo = false;
    QString m_estadoPredeterminado;
    QString m_tipoBultoPredeterminado;
    QString m_marcaPredeterminada;
    QString m_modeloPredeterminado;
    QString m_caracteristicasPredeterminadas;
};

inline constexpr auto kTituloErroresValidacion = "Errores en validación de datos";

} // namespace nbx
