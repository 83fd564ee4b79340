#pragma once

#include "app/resultado.h"
#include "catalog/busqueda_catalogo.h"
#include "catalog/formatos_importacion.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace nbx {

class ArchivoImportacion;

// Vehicles of one invoice line read from a supplier's file through an import format of kind
// "Listado de vehículos" and the vehicle structure of the settings: the lines of the invoice
// (and of the line's tariff line, when the file has one) become grid rows; the rest is counted.
// Nothing is written anywhere: the rows go to the grid and are stored only when the user saves.
class ImportacionVehiculos
{
public:
    // titulos: the grid's captions without marks (columns 1..19); a field fills the column whose
    // caption equals its name, letter case ignored. A CSV file is split at commas whatever the
    // format's delimiter.
    ImportacionVehiculos(const FormatoImportacion &formato, const EstructuraImportacion &estructura,
                         const QStringList &titulos, bool csv);

    // Refuses a structure without the invoice-number field and a field whose lookup is not a
    // plain lookup in a known catalogue.
    Resultado preparar();

    // Reads every line. progreso(read, total) is called now and then; false stops the reading
    // (Cancelado) and nothing of it is kept.
    Resultado leer(ArchivoImportacion &archivo, const QString &factura, const QString &partida,
                   ConsultorCatalogo &consultor, const std::function<bool(qint64, qint64)> &progreso = {});

    const QList<QStringList> &filas() const { return m_filas; }
    // The rows read, handed over (the import keeps none).
    QList<QStringList> tomarFilas() { return std::exchange(m_filas, {}); }
    const QStringList &mensajes() const { return m_mensajes; }
    int lineasArchivo() const { return m_lineasArchivo; }
    int lineasFactura() const { return m_lineasFactura; }
    int lineasOmitidas() const { return m_omitidas; }
    // Whether the lines were also chosen by the tariff line (the field has a start).
    bool conPartida() const { return m_conPartida; }

private:
    struct Campo
    {
        CampoEstructura estructura;
        int columna = -1; // grid column, 1..19
        CampoFormato posicion;
        std::optional<BusquedaCatalogo> busqueda;
        int consulta = -1;     // the lookup as registered with the reader of a run
        bool numerico = false; // its default is "0" or "0.00": a text that is not a number is refused
    };

    FormatoImportacion m_formato;
    EstructuraImportacion m_estructura;
    QStringList m_titulos;
    bool m_csv = false;
    QList<Campo> m_campos;
    std::optional<CampoFormato> m_posFactura;
    std::optional<CampoFormato> m_posPartida;
    bool m_conPartida = false;

    QList<QStringList> m_filas;
    QStringList m_mensajes;
    int m_lineasArchivo = 0;
    int m_lineasFactura = 0;
    int m_omitidas = 0;
};

} // namespace nbx
