#pragma once

#include "shipping/documento_embarque.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <functional>

namespace nbx {

// Rows of the DUA containers grid or of the DUCA equipment grid. The first column is the row
// number (position + 1, read only, drawn by the view); the others edit one field of
// FilaContenedor each.
class ModeloContenedores : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class Campo { Posicion, Tipo, Numero, Entidad, Marchamo, TipoEquipamiento, TipoCarga, Tamanio };

    explicit ModeloContenedores(ModoContenedor modo, QObject *parent = nullptr);

    ModoContenedor modo() const { return m_modo; }
    Campo campo(int columna) const;
    int columna(Campo campo) const; // -1 when the grid has no such column

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    const QList<FilaContenedor> &filas() const { return m_filas; }
    void establecerFilas(const QList<FilaContenedor> &filas);
    void agregarFila(const FilaContenedor &fila = {});
    // Imported rows replace a grid of fewer than three rows and are appended to a longer one.
    void importar(const QList<FilaContenedor> &filas);
    // Writes the value into this column of every row.
    void establecerEnTodas(Campo campo, const QString &valor);

    // Marks of required ("*") and conditional ("#") fields, shown before the caption.
    void establecerMarca(Campo campo, const QString &marca);
    void quitarMarcas();

    // A typed container number is accepted only when this says so; it shows its own reason.
    void establecerValidadorNumero(std::function<bool(const QString &)> validador)
    {
        m_validadorNumero = std::move(validador);
    }
    void establecerSoloLectura(bool soloLectura) { m_soloLectura = soloLectura; }

    // The grid as text: one line per row, the columns separated by tabs.
    QString textoTabulado() const;

    static QString valor(const FilaContenedor &fila, Campo campo);
    static void asignar(FilaContenedor &fila, Campo campo, const QString &valor);

private:
    ModoContenedor m_modo;
    QList<Campo> m_campos;
    QStringList m_titulos;
    QList<QString> m_marcas;
    QList<FilaContenedor> m_filas;
    std::function<bool(const QString &)> m_validadorNumero;
    bool m_soloLectura = false;
};

} // namespace nbx
