#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace nbx {

// How a list column shows and sorts its values.
enum class TipoCampo { Texto, Entero, Decimal, Fecha, FechaHora };

// A field of a list query: its caption (the field's name), kind and declared size in characters.
struct CampoListado
{
    QString nombre;
    TipoCampo tipo = TipoCampo::Texto;
    int largo = 0;
};

// The name of a grid column made from its caption: blanks to "_", "º" to "o", "/" and "." removed,
// á é í ó ú to a e i o u.
QString NombreColumnaListado(const QString &titulo);

// One loaded row kept in a single string: the end offsets of its cells first (two characters
// each), then the cells' texts. A list of tens of thousands of rows costs one allocation a row.
class FilaListado
{
public:
    FilaListado() = default;
    explicit FilaListado(const QStringList &celdas);

    int celdas() const { return m_celdas; }
    QStringView celda(int i) const;
    QStringList textos() const;
    qsizetype memoria() const { return m_texto.capacity() * 2; }

    // Built cell by cell without copies: reserve, then append each cell and close it.
    void iniciar(int celdas, qsizetype caracteres);
    QString &texto() { return m_texto; }
    void cerrarCelda(int i);

private:
    QString m_texto;
    int m_celdas = 0;
};

// The rows of a list window in their loaded order. Display texts are kept as shown; numbers and
// dates sort by their value (SortRole).
class ModeloListado : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int SortRole = Qt::UserRole + 1;

    explicit ModeloListado(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Columns come from the first result; later loads keep them.
    bool tieneColumnas() const { return !m_campos.isEmpty(); }
    void establecerCampos(const QList<CampoListado> &campos);
    const QList<CampoListado> &campos() const { return m_campos; }
    // The column whose caption equals the text, any letter case; -1 when none.
    int columna(const QString &titulo) const;

    void limpiar();
    void agregarFilas(QList<FilaListado> &filas);
    void reemplazarFila(int fila, FilaListado &&valores);
    void quitarFila(int fila);

    QString texto(int fila, int columna) const;
    QStringList textosFila(int fila) const;
    // Approximate bytes held by the rows.
    qsizetype memoria() const;

private:
    QList<CampoListado> m_campos;
    QList<FilaListado> m_filas;
};

} // namespace nbx
