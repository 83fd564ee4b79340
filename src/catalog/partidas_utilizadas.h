#pragma once

#include "app/datos.h"
#include "app/interlocutor.h"
#include "app/resultado.h"
#include "app/sesion.h"
#include "catalog/arancel.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace nbx {

// Tariff lines used per importer (partida_importador) or per supplier (partida_proveedor).
enum class DuenioPartida { Importador, Proveedor };

struct DefinicionDuenio
{
    QString tabla;        // partida_importador
    QString columna;      // id_importador
    QString tablaDuenios; // importadores
    QString titulo;       // window caption
    bool importador = true;
};
const DefinicionDuenio &Definicion(DuenioPartida duenio);

// One row of those tables. A tariff line may be listed several times for one owner with other
// descriptions (the invoices learn them), so a row is found by its id.
struct PartidaUtilizada
{
    qint64 id = 0;
    qint64 idDuenio = 0;
    QString codigo;
    QString descripcion;
    QDate fecha;
    QString tipoImagen;
    bool operator==(const PartidaUtilizada &) const = default;
};

class AlmacenPartidasUtilizadas
{
public:
    explicit AlmacenPartidasUtilizadas(DuenioPartida duenio, const QSqlDatabase &db = ConexionDocumentos());

    // By id; or, without one, the first row of the owner and tariff line.
    Resultado leer(qint64 id, qint64 idDuenio, const QString &codigo, PartidaUtilizada &fila,
                   bool &existe) const;
    // Sets fila.id.
    Resultado insertar(PartidaUtilizada &fila);
    // By fila.id; the picture extension only with conTipoImagen. filas gets the rows matched.
    Resultado actualizar(const PartidaUtilizada &fila, bool conTipoImagen, int *filas = nullptr);
    // Whether another row of the owner and line names the same picture file.
    Resultado imagenCompartida(const PartidaUtilizada &fila, const QString &extension,
                               bool &compartida) const;
    Resultado escribirTipoImagen(qint64 id, const QString &extension);

    // The edits of the picker's grid for one importer, in one transaction: rows deleted and
    // changed by id (only rows of that importer), new rows inserted for it. Rows the grid never
    // loaded are never touched.
    Resultado guardarCambios(qint64 idDuenio, const QList<qint64> &borradas,
                             const QList<PartidaUtilizada> &cambiadas, const QList<PartidaUtilizada> &nuevas);

private:
    const DefinicionDuenio &m_def;
    QSqlDatabase m_db;
};

// The record window of a tariff line per importer or supplier, without widgets: the owner and
// tariff-line lists, their panes, the picture and the save. It tells the user everything itself.
class EdicionPartidaUtilizada
{
public:
    EdicionPartidaUtilizada(DuenioPartida duenio, Interlocutor &interlocutor,
                            const QSqlDatabase &documentos = ConexionDocumentos());

    // Edit mode loads the row (by id when given, else by owner and line).
    Resultado iniciar(bool nuevo, const QString &codigo, qint64 idDuenio, qint64 id = 0);
    const DefinicionDuenio &definicion() const { return m_def; }
    bool esNuevo() const { return m_nuevo; }
    // Called after a save succeeded (the list of the catalogue refreshes itself through it).
    void alGuardar(std::function<void()> refrescar) { m_alGuardar = std::move(refrescar); }

    const Listado &duenios() const { return m_duenios; }
    const QList<LineaArancel> &partidas() const { return m_partidas; }

    PartidaUtilizada &fila() { return m_fila; }
    const PartidaUtilizada &fila() const { return m_fila; }

    // Choosing an owner: its pane. Choosing a tariff line: its panes and, for a complete line,
    // its description into the description.
    Resultado elegirDuenio(qint64 id, QString &html);
    Resultado elegirPartida(const QString &codigo, QString &html);

    bool agregarImagen();
    void eliminarImagen();
    const QString &rutaImagen() const { return m_rutaImagen; }

    struct Guardado
    {
        Resultado resultado;
        bool cerrar = false;
    };
    Guardado guardar();
    // The tariff line of the last save; nullopt when nothing was saved.
    const std::optional<QString> &codigoGuardado() const { return m_guardado; }

private:
    QString nombreImagen(const QString &extension) const;

    const DefinicionDuenio &m_def;
    Interlocutor &m_interlocutor;
    QSqlDatabase m_db;
    AlmacenPartidasUtilizadas m_almacen;
    bool m_nuevo = true;
    PartidaUtilizada m_fila;
    PartidaUtilizada m_cargada;
    Listado m_duenios;
    QList<LineaArancel> m_partidas;
    QString m_carpeta;
    QString m_rutaImagen;
    QString m_tipoQuitado;
    std::optional<QString> m_guardado;
    std::function<void()> m_alGuardar;
};

} // namespace nbx
