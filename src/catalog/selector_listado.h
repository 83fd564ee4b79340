#pragma once

#include "app/datos.h"
#include "catalog/modelo_listado.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace nbx {

// The statement of a picker list with its values.
struct ConsultaSelector
{
    QString sql;
    Parametros parametros;
};

// A date range of the picker: first and last day.
struct RangoSelector
{
    QDate desde;
    QDate hasta;
};

// What a caller gives the list picker.
struct ConfiguracionSelector
{
    QString titulo;   // caption
    QString etiqueta; // table label: grid layout section and the table's own commands
    // The list; with a range when the user asked for one ("Filtrar" of the dates, "Recargar").
    std::function<ConsultaSelector(const std::optional<RangoSelector> &rango)> consulta;
    int columnaDescripcion = -1; // column whose text is the chosen description; -1 none
    QString tituloClave;         // caption of the key column
    bool panelFechas = true;
    bool panelDescripcion = false; // "Buscar Descripción  :" and "Buscar Descripción segun Factura :"
    bool edicion = false;          // the commands that edit partida_importador rows
    // "Importador/Exportador" shows only the rows of this importer until "&Mostrar todo".
    QString filtroImportador;
    qint64 idImportador = 0; // owner of the rows the edit commands write
    RangoSelector rango;     // initial dates; default: the session's list range
};

// The known pickers of the invoice editor.
// "Partidas de uso frecuente": partidas with code and description, grouped, by description;
// only those of a code or of a description when given.
ConfiguracionSelector SelectorPartidasFrecuentes(const QString &codigo = {}, const QString &descripcion = {});
// "Partidas de uso del Cliente": the importer's partida_importador rows, with the edit commands.
ConfiguracionSelector SelectorPartidasImportador(qint64 idImportador);
// "Productos por proveedor": products of the supplier and importer (either may be 0).
ConfiguracionSelector SelectorProductos(qint64 idProveedor, qint64 idImportador);
// "Documentos de embarque": shipping documents of the range, newest first, shown for one
// importer (its name) until "&Mostrar todo".
ConfiguracionSelector SelectorDocumentosEmbarque(const QString &nombreImportador, const RangoSelector &rango);

// The rows of a picker, read with their fields' kinds: integers right-aligned, floating numbers
// right-aligned as "#,##0.00", dates "dd/mm/yyyy". A column named id_importador and every column
// whose caption begins with "*" are hidden. With edition on, rows may be changed, added and
// removed; the model remembers which, by the row's "*id" column.
class ModeloSelector : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ModeloSelector(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    // Replaces the rows (columns come from the first load). Values that do not convert to their
    // column's kind are listed in avisos and shown empty; the load goes on. False with the server's
    // message when the statement failed.
    bool cargar(const QSqlDatabase &db, const ConsultaSelector &consulta, QStringList *avisos,
                QString *error);

    const QList<CampoListado> &campos() const { return m_campos; }
    bool oculta(int columna) const;
    // The column whose caption equals the text, any letter case; -1 when none.
    int columna(const QString &titulo) const;
    QString texto(int fila, int columna) const;
    QVariant valor(int fila, int columna) const;

    void establecerEdicion(bool edicion) { m_edicion = edicion; }
    bool edicion() const { return m_edicion; }
    // What changed since the load: ids of loaded rows removed, loaded rows changed, rows added.
    struct Cambios
    {
        QList<qint64> borradas;
        QList<int> cambiadas; // row numbers
        QList<int> nuevas;    // row numbers
        bool vacio() const { return borradas.isEmpty() && cambiadas.isEmpty() && nuevas.isEmpty(); }
    };
    Cambios cambios() const;

private:
    enum class Estado { Cargada, Cambiada, Nueva };
    struct FilaSelector
    {
        QList<QVariant> valores;
        Estado estado = Estado::Cargada;
    };

    QList<CampoListado> m_campos;
    QList<FilaSelector> m_filas;
    QList<qint64> m_borradas;
    int m_columnaId = -1;
    bool m_edicion = false;
};

// The filters of the picker on the loaded rows: one importer in a column, and texts contained in
// the first and the fifth column (any letter case).
class FiltroSelector : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit FiltroSelector(QObject *parent = nullptr);

    void filtrarImportador(int columna, const QString &nombre); // empty name: none
    void filtrarDescripcion(const QString &texto);
    void filtrarFactura(const QString &texto);
    QString importador() const { return m_importador; }

protected:
    bool filterAcceptsRow(int fila, const QModelIndex &padre) const override;

private:
    int m_columnaImportador = -1;
    QString m_importador;
    QString m_descripcion;
    QString m_factura;
};

} // namespace nbx
