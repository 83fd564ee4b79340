#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

namespace nbx {

// Rows of an item grid, each a list of field texts. Column 0 is "Nº", the row's position + 1,
// read only; column c > 0 edits field c - 1. Subclasses check a typed value before it is
// stored (aceptar) and react after it was (aceptado); values set by the program (asignar,
// establecerFilas) pass no check. Rows inserted by the user are remembered as new until the
// rows are replaced.
class ModeloGrillaItem : public QAbstractTableModel
{
    Q_OBJECT

public:
    ModeloGrillaItem(const QStringList &titulos, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    int campos() const { return int(m_titulos.size()); }
    const QList<QStringList> &filas() const { return m_filas; }
    QStringList fila(int fila) const { return m_filas.value(fila); }
    void establecerFilas(const QList<QStringList> &filas);
    void agregarFila(const QStringList &valores = {});
    QString valor(int fila, int campo) const;
    void asignar(int fila, int campo, const QString &valor);
    bool filaVacia(int fila) const;
    bool filaNueva(int fila) const { return m_nuevas.value(fila); }

    QString titulo(int campo) const { return m_titulos.value(campo); }
    void establecerTitulo(int campo, const QString &titulo);
    void establecerSoloLectura(bool soloLectura) { m_soloLectura = soloLectura; }

    // The grid as text, as a grid copied as text: the captions, then one line per row, every
    // column (the number included) as shown, separated by tabs.
    QString textoTabulado() const;

protected:
    // A typed value: may change it, or refuse it (nothing stored) by returning false.
    virtual bool aceptar(int fila, int campo, QString &valor);
    virtual void aceptado(int fila, int campo);
    // The text shown for a stored value.
    virtual QString mostrar(int fila, int campo) const;
    virtual Qt::Alignment alineacion(int campo) const;

private:
    QStringList normalizar(const QStringList &valores) const;

    QStringList m_titulos;
    QList<QStringList> m_filas;
    QList<bool> m_nuevas;
    bool m_soloLectura = false;
};

} // namespace nbx
