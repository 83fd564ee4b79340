#pragma once

#include "app/datos.h"
#include "app/interlocutor.h"
#include "items/almacen_items.h"
#include "items/modelo_composicion.h"

#include <memory>

namespace nbx {

// The composition of one invoice line (pairs of a catalogue table of `tablas` and one of its
// entries of `descripciones`) while the invoice editor is open, without any window. The grid is
// a copy: guardar() replaces the line's scratch rows with it as one unit.
class EdicionComposicion
{
public:
    explicit EdicionComposicion(Interlocutor interlocutor = {});
    ~EdicionComposicion();
    EdicionComposicion(const EdicionComposicion &) = delete;
    EdicionComposicion &operator=(const EdicionComposicion &) = delete;

    // The list of tables and the line's rows. A list that cannot be read is told to the user
    // and stays empty; a failure to read the rows stops (told to the user).
    Resultado iniciar(const QSqlDatabase &db, const QString &tabla, qint64 idLinea);
    ModeloComposicion *modelo() const { return m_modelo.get(); }

    // The tables by description; ids are id_tabla.
    const Listado &tablas() const { return m_tablas; }
    // The entries of a table by description ("·" for each line break); ids are codigo. A
    // failure is told to the user and gives an empty list.
    Listado descripciones(const QString &idTabla);

    // "Agregar": both must be chosen from their lists (else a box and Rechazo); a pair already
    // in the grid is not added again. agregado says whether a row was added.
    Resultado agregar(const ElementoLista &tabla, const ElementoLista &descripcion, bool *agregado = nullptr);
    // Deletes the row after the user confirms; true when deleted.
    bool eliminar(int fila);

    // "Guardar": the grid's rows with orden 1, 2, ... Exito when written; anything else was told
    // to the user and the scratch rows are as they were.
    Resultado guardar();

    void establecerSoloLectura(bool soloLectura) { m_soloLectura = soloLectura; }
    bool soloLectura() const { return m_soloLectura; }

private:
    Interlocutor m_interlocutor;
    QSqlDatabase m_db;
    std::unique_ptr<AlmacenItems> m_almacen;
    std::unique_ptr<ModeloComposicion> m_modelo;
    Listado m_tablas;
    qint64 m_idLinea = 0;
    bool m_soloLectura = false;
};

inline constexpr auto kTituloComposicion = "Composición";
inline constexpr auto kModuloComposicion = "Facturas";

} // namespace nbx
