#pragma once

#include "app/resultado.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace nbx {

// One item-detail table of an invoice and how its rows name their line.
struct TablaItem
{
    QString tabla;   // the real table ("facturas_vehiculos")
    QString clave;   // the line key column ("id_linea", or "orden" for the minimum descriptions)
    QString palabra; // the fixed word of the scratch table's name
};

// The item-detail tables of an invoice, in the order the save writes them (the supporting
// documents last).
const QList<TablaItem> &TablasItem();
inline constexpr auto kTablaVehiculos = "facturas_vehiculos";
inline constexpr auto kTablaMaquinaria = "facturas_maquinaria";
inline constexpr auto kTablaAeronaves = "facturas_aeronaves";
inline constexpr auto kTablaEmbarcaciones = "facturas_embarcaciones";
inline constexpr auto kTablaAdicionales = "facturas_datos_adicionales";
inline constexpr auto kTablaComposicion = "facturas_descripcion";
inline constexpr auto kTablaNombreComercial = "facturas_item_nombre_comercial";
inline constexpr auto kTablaCaracteristicas = "facturas_item_caracteristicas";
inline constexpr auto kTablaDocumentos = "facturas_documentos";

// Rows of the item tables per line key: table -> line key -> rows.
using ConteosItems = QHash<QString, QHash<int, int>>;

// The scratch copies of the item-detail tables of one open invoice: temporary tables of the
// editor's connection in the scratch schema (no other window, user or station sees them; a crash
// leaves nothing), created like the real tables and empty, dropped with this object. The item
// windows edit them; the invoice's save writes them back.
class TablasItemFactura
{
public:
    explicit TablasItemFactura(const QSqlDatabase &db);
    ~TablasItemFactura();
    TablasItemFactura(const TablasItemFactura &) = delete;
    TablasItemFactura &operator=(const TablasItemFactura &) = delete;

    // Creates every scratch table empty (and the work table of the line numbers).
    Resultado crear();
    void eliminar();
    bool creadas() const { return m_creadas; }

    // The scratch table of a real table as created: "schema.name" (quote it with
    // CitarNombreCalificado); empty for an unknown table.
    QString tabla(const QString &tablaReal) const;

    // Replaces the scratch rows by the stored rows of the invoice (supporting documents by tipo,
    // id_linea). Columns are named; auto-increment keys are left to the scratch table.
    Resultado copiar(qint64 idFactura);

    // Rows per line key of one table, or of all of them.
    Resultado contar(const QString &tablaReal, QHash<int, int> &conteos) const;
    Resultado contarTodas(ConteosItems &conteos) const;

    // A line left the grid: its rows go and the rows of later lines move down by one, in every
    // table, as one unit.
    Resultado borrarLinea(int idLinea);
    // Rows keyed above the highest line key in use belong to no line (lines that went without
    // their rows): they go, so a new line starts with none.
    Resultado borrarSobrantes(int idMaximo);

    // Inside the caller's save transaction: every line's key (ids, in grid order) becomes its
    // position 1..N in every scratch table, rows of no line go, the rows take the invoice id and
    // replace the invoice's rows of the real tables.
    Resultado guardar(qint64 idFactura, const QList<int> &ids);

    // Before a save whose lines are not in key order 1..N, outside its transaction: a copy of
    // every scratch table, put back with restaurar() when the save fails. MariaDB 10.11 loses, on
    // the ROLLBACK of an InnoDB temporary table, a deleted row whose key the same transaction
    // inserted again, which is what moving the keys does. tomado tells whether a copy was taken.
    Resultado respaldar(const QList<int> &ids, bool &tomado);
    Resultado restaurar();

    // Every scratch row held in memory, one list of rows per scratch table: a temporary table goes
    // with its connection, so a save keeps them to write them again should the connection be lost.
    using FilasEnMemoria = QList<QList<QList<QVariant>>>;
    Resultado leerFilas(FilasEnMemoria &filas) const;
    // Into freshly created (empty) scratch tables.
    Resultado escribirFilas(const FilasEnMemoria &filas);
    static bool enOrden(const QList<int> &ids);

private:
    struct Copia
    {
        TablaItem item;
        QString nombre;       // scratch table name in the scratch schema
        QString respaldo;     // its copy while a save that moves keys runs
        QStringList columnas; // columns copied (auto-increment keys left out)
        QString orden;        // ORDER BY of the copy
    };
    Resultado leerColumnas();
    Resultado tomarRespaldo();
    Resultado desplazar(int idLinea);
    Resultado renumerar(const Copia &c, bool identidad, int lineas);
    QString citada(const Copia &c) const;

    QSqlDatabase m_db;
    QList<Copia> m_copias;
    QString m_mapa; // work table old line key -> position
    bool m_creadas = false;
    bool m_respaldosCreados = false;
};

} // namespace nbx
