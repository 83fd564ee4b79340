#pragma once

#include "app/historial_documento.h"
#include "app/resultado.h"
#include "app/sesion.h"
#include "invoices/catalogos_factura.h"
#include "invoices/datos_factura.h"
#include "invoices/determinacion_valor.h"
#include "invoices/encabezado_factura.h"
#include "invoices/importes_guardado.h"
#include "invoices/linea_factura.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>

namespace nbx {

class TablasItemFactura;
class AprendizajeFactura;

// How the history of invoices is kept: facturas_historico, its field list and its words.
const DefinicionHistorial &HistorialFacturas();

// The codes of a line's catalogue columns, looked up from the texts the grid shows.
struct CodigosLinea
{
    QString medida;
    QString tipoBulto;
    QString estado;
    QString origen;
};

// Everything one save writes.
struct PeticionGuardadoFactura
{
    DatosFactura datos; // id 0 for an invoice not stored yet
    // Number and series as loaded, to move the creation history row when they change.
    QString numeroCargado;
    QString serieCargada;
    QString idMoneda;
    // Header and line amounts as CalcularImportesGuardado gives them.
    ImportesGuardado importes;
    // The grid lines in grid order, their catalogue codes and their keys (the item rows' line key).
    QList<LineaFactura> lineas;
    QList<CodigosLinea> codigos;
    QList<int> ids;
    std::array<double, DeterminacionValor::kCasillas> determinacion{};
    // The grids as tab-separated text for factura_bitacora_detalles.
    QString textoDetalle;
    QString textoDeterminacion;
    QString textoTotales;
    // Warnings the user accepted; none when the checks found nothing.
    QStringList advertencias;
    // Save over a change that another station made since the invoice was loaded.
    bool forzar = false;
};

// The outcomes of a save that a check inside its transaction refused.
inline constexpr auto kMensajeFacturaFirmada =
    "Este documento no puede ser modificado porque la declaración asociada ya tiene firma electrónica";
inline constexpr auto kMensajeFacturaCambiada =
    "Otro usuario guardó esta factura después de que usted la abrió.";
inline constexpr auto kMensajeFacturaBorrada = "La factura ya no existe en el sistema";
inline constexpr auto kModuloFactura = "Factura";

// The warnings as stored: sorted, without repeats, one per line.
QString TextoAdvertenciasFactura(const QStringList &advertencias);

// Reads and writes invoices on one connection with bound statements. It never shows anything:
// every operation returns its outcome.
class AlmacenFacturas
{
public:
    explicit AlmacenFacturas(const QSqlDatabase &db = ConexionDocumentos());

    // The header row: header fields, amounts in the invoice currency as the boxes show them
    // (column × cambio, to the cent), mode, box of other expenses and option.
    Resultado cargar(qint64 idFactura, DatosFactura &datos, EncabezadoFactura &encabezado) const;
    // The lines ORDER BY linea, catalogue codes in the grid's form; a stored date of 1899-12-30
    // counts as none.
    Resultado cargarLineas(qint64 idFactura, const CatalogosDetalle &catalogos,
                           QList<LineaFactura> &lineas) const;
    Resultado cargarDeterminacion(qint64 idFactura, DeterminacionValor &determinacion) const;

    // Linked DUA declarations with a signature, or else linked DUCA ones. Inside a save the read
    // locks the declaration rows it looked at until the save ends.
    Resultado declaracionesFirmadas(qint64 idFactura, int &firmadas, bool bloquear = false) const;
    // Numbers of the other invoices of the shipping document.
    Resultado facturasRelacionadas(qint64 idBl, qint64 idExcluido, QStringList &numeros) const;
    // Another invoice (not idExcluido) with this number and series.
    Resultado existeNumeroSerie(const QString &numero, const QString &serie, qint64 idExcluido,
                                bool &existe) const;
    // The shipping document's number and series; existe false when there is no such document.
    Resultado documentoEmbarque(qint64 idBl, bool &existe, QString &numero, QString &serie) const;

    // Writes the header, its history (save row with its counter, creation-row repair, field rows),
    // the warnings, the lines with their snapshot text, the learned catalogues, the item tables,
    // the value determination, the supporting documents and the link to the shipping documents in
    // one transaction; the snapshot follows the saved row. Checked again inside the transaction
    // with locking reads: the signature (Bloqueado) and, unless forced, that nobody saved the
    // invoice since it was loaded (Conflicto). On anything but Exito nothing is written and the
    // snapshot and the scratch tables are as they were.
    Resultado guardar(const PeticionGuardadoFactura &peticion, InstantaneaTabla &instantanea,
                      TablasItemFactura &tablas, AprendizajeFactura *aprendizaje,
                      qint64 *idGuardado = nullptr);

private:
    Resultado guardarEnTransaccion(const PeticionGuardadoFactura &p, InstantaneaTabla &instantanea,
                                   TablasItemFactura &tablas, AprendizajeFactura *aprendizaje, qint64 &id);
    Resultado escribirEncabezado(const PeticionGuardadoFactura &p, qint64 &id, qint64 version);
    Resultado escribirAdvertencias(const PeticionGuardadoFactura &p, qint64 id, int contador);
    Resultado escribirLineas(const PeticionGuardadoFactura &p, qint64 id);
    Resultado escribirDeterminacion(const PeticionGuardadoFactura &p, qint64 id);
    Resultado enlazarDocumentos(const PeticionGuardadoFactura &p, qint64 id);

    QSqlDatabase m_db;
    HistorialDocumento m_historial;
};

} // namespace nbx
