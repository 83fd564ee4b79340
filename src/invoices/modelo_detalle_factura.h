#pragma once

#include "invoices/linea_factura.h"
#include "invoices/tablas_item_factura.h"

#include <QAbstractTableModel>
#include <QMap>
#include <QSet>

namespace nbx {

class ModeloFactura;

// The detail grid of the invoice editor: the 40 columns of the lines of a ModeloFactura with
// their formats, and in the item columns the rows each line has in the item scratch tables.
// Edits go through the arithmetic of ModeloFactura (derived cells and totals follow); lines are
// added and removed by the edit object through the functions below, so views stay in step. The
// grid keeps the order the user gave the lines: it is not sortable.
class ModeloDetalleFactura : public QAbstractTableModel
{
    Q_OBJECT

public:
    ModeloDetalleFactura(ModeloFactura &modelo, const ConteosItems &conteos, QObject *parent = nullptr);

    // "Nº" is the line's position: the view draws it from this role (its display data stays
    // empty, since it is no value of the line and moves with every insertion and removal).
    static constexpr int kRolPosicion = Qt::UserRole + 1;

    int rowCount(const QModelIndex &padre = {}) const override;
    int columnCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int rol = Qt::EditRole) override;

    // A locked invoice is shown, never edited.
    void establecerSoloLectura(bool soloLectura);

    // The regime marks of the captions ("* " or "# " before them, by column); empty: base captions.
    void establecerMarcas(const QMap<int, QString> &marcas);
    const QMap<int, QString> &marcas() const { return m_marcas; }
    bool soloLectura() const { return m_soloLectura; }

    // The cell's text as the grid shows it.
    QString textoCelda(int fila, int columna) const;
    // Every line, every column, tab-separated, one line per grid row (the snapshot of a save).
    QString textoTabulado() const;

    // Through the edit object only.
    void reiniciar();
    void insertarLinea(int fila, const LineaFactura &linea);
    void quitarLinea(int fila);
    void lineasCambiadas(int desde, int hasta);
    // The counts of one item table (or all) changed; the characteristics column shows 0 as read
    // on loading, blank after its window closed (marcarVentanaCerrada).
    void conteosCambiados(const QString &tabla = {});
    void marcarVentanaCerrada(const QString &tabla, int idLinea);

    // The item table behind an item column, and the other way round; empty / -1 for none.
    static QString tablaDeColumna(int columna);
    static int columnaDeTabla(const QString &tabla);
    // Largest text a text column stores; 0 for no limit or no text column.
    static int largoMaximo(int columna);
    static bool esColumnaDeItems(int columna);
    static bool esColumnaCasilla(int columna);

signals:
    // A cell changed the totals row.
    void totalesCambiados();
    // The user's text was taken into a cell (setData): what follows an entry (the classification)
    // hangs on this.
    void celdaEditada(int fila, int columna);

private:
    QString textoConteo(int fila, int columna) const;

    ModeloFactura &m_modelo;
    const ConteosItems &m_conteos;
    bool m_soloLectura = false;
    QSet<int> m_caracteristicasVistas;
    QMap<int, QString> m_marcas;
};

} // namespace nbx
