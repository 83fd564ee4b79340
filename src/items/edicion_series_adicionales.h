#pragma once

#include "app/interlocutor.h"
#include "items/almacen_items.h"
#include "items/modelo_series_adicionales.h"

#include <memory>

namespace nbx {

// The additional series of one invoice line (numbered free descriptions: serial numbers and the
// like) while the invoice editor is open, without any window. The grid is a copy: guardar()
// replaces the line's scratch rows with it as one unit.
class EdicionSeriesAdicionales
{
public:
    explicit EdicionSeriesAdicionales(Interlocutor interlocutor = {});
    ~EdicionSeriesAdicionales();
    EdicionSeriesAdicionales(const EdicionSeriesAdicionales &) = delete;
    EdicionSeriesAdicionales &operator=(const EdicionSeriesAdicionales &) = delete;

    // The line's scratch rows by orden; the grid has at least one (empty) row to type in. A
    // failure was told to the user.
    Resultado iniciar(const QSqlDatabase &db, const QString &tabla, qint64 idLinea);
    ModeloSeriesAdicionales *modelo() const { return m_modelo.get(); }

    // "&Importar...": asks for a CSV file; the grid takes field 1 of every line after the header.
    // Lines that cannot be taken (more than one field, a description longer than 50 characters)
    // are left out and listed. A file that cannot be read changes nothing.
    Resultado importarCSV();
    Resultado importarCSV(const QString &ruta);

    // "&Guardar": the rows with a description, in grid order, numbered 1, 2, ... without gaps.
    // Exito when written; anything else was told to the user and the scratch rows are as they were.
    Resultado guardar();

    void establecerSoloLectura(bool soloLectura);
    bool soloLectura() const { return m_soloLectura; }

private:
    Interlocutor m_interlocutor;
    std::unique_ptr<AlmacenItems> m_almacen;
    std::unique_ptr<ModeloSeriesAdicionales> m_modelo;
    qint64 m_idLinea = 0;
    bool m_soloLectura = false;
};

inline constexpr auto kTituloSeriesAdicionales =
    "Series adicionales (2do. párrafo del Artículo 320 del RECAUCA).";
inline constexpr auto kModuloSeriesAdicionales = "Series adicionales";
inline constexpr auto kModuloCargaSeries = "Carga Aereo";

} // namespace nbx
