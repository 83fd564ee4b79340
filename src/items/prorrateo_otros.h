#pragma once

#include "app/resultado.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace nbx {

// One invoice line in the spreading of other expenses, with its results.
struct LineaProrrateo
{
    int link = 0; // the line's position
    QString descripcion;
    QString partida;
    double cantidad = 0.0;
    double unitario = 0.0;
    double total = 0.0;
    double prorrateado = 0.0;   // "Valor Prorrateado"
    double nuevoTotal = 0.0;    // "Nuevo Valor Total"
    double nuevoUnitario = 0.0; // "Valor Nuevo Unitario"
};

enum class ModoProrrateo { Sumar, Restar };

// Spreads valor over the lines in proportion to their totals against the base: each share is
// rounded to 2 decimals and the cent left over goes to the last line; the new totals then add
// up to base + valor (base - valor when subtracting), the last line taking the difference. A
// line whose quantity is 0 keeps its unit value. A base of 0 is refused (nothing to spread in
// proportion to), so are no lines.
Resultado CalcularProrrateo(QList<LineaProrrateo> &lineas, double base, double valor, ModoProrrateo modo);

// The work table of the spreading (link, descripcion, partida, cantidad, unitario, total,
// unitariovalor, totalvalor): its lines in link order, and the results written back to
// unitariovalor and totalvalor of each link in one transaction.
Resultado LeerTablaProrrateo(const QSqlDatabase &db, const QString &tabla, QList<LineaProrrateo> &lineas);
Resultado TrasladarProrrateo(const QSqlDatabase &db, const QString &tabla,
                             const QList<LineaProrrateo> &lineas);

// The lines with their results, read only: "Nº", "Descripción", "Partida", "Cantidad",
// "Unitario", "Total", "Valor Prorrateado", "Nuevo Valor Total", "Valor Nuevo Unitario".
class ModeloProrrateo : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Columna {
        ColLink,
        ColDescripcion,
        ColPartida,
        ColCantidad,
        ColUnitario,
        ColTotal,
        ColProrrateado,
        ColNuevoTotal,
        ColNuevoUnitario,
        ColumnasProrrateo
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<LineaProrrateo> &lineas() const { return m_lineas; }
    void establecerLineas(const QList<LineaProrrateo> &lineas);

private:
    QList<LineaProrrateo> m_lineas;
};

// The spreading of other expenses over one invoice: the work table its opener prepared, the base
// (header FOB or CIF) and the model the window shows. The results can be handed over only after
// a calculation, and only those shown.
class ProrrateoOtros
{
public:
    ProrrateoOtros(const QSqlDatabase &db, const QString &tabla, double base, int tipoBase);

    Resultado abrir();
    Resultado calcular(double valor, ModoProrrateo modo);
    // The amount or the mode changed after a calculation: the results shown are stale.
    void invalidar() { m_calculado = false; }
    bool calculado() const { return m_calculado; }
    Resultado trasladar();

    double base() const { return m_base; }
    bool esCif() const { return m_tipoBase == 1; }
    ModeloProrrateo &modelo() { return m_modelo; }

private:
    QSqlDatabase m_db;
    QString m_tabla;
    double m_base = 0.0;
    int m_tipoBase = 0;
    bool m_calculado = false;
    ModeloProrrateo m_modelo;
};

} // namespace nbx
