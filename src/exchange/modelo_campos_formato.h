#pragma once

#include "catalog/formatos_importacion.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

namespace nbx {

// The field rows of an import format: one row per field of the structure, "Línea" (position),
// "Fila" (the field id, hidden), "Dato" (its name, read only), "Inicio", "Final", "Longitud"
// (computed) and "Excepciones". With fixed positions a change of "Inicio" or "Final" gives
// "Longitud" (0 when Inicio < 1 or Final < Inicio, else Final - Inicio + 1), and an "Inicio"
// entered while "Final" is 0 sets "Final" to it; delimited formats edit "Inicio" (the field
// number) and "Excepciones" only.
class ModeloCamposFormato : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Columna {
        ColLinea,
        ColFila,
        ColDato,
        ColInicio,
        ColFinal,
        ColLongitud,
        ColExcepciones,
        ColumnasCampos
    };

    struct FilaCampo
    {
        int id = 0;
        QString nombre;
        QString inicio;
        QString final;
        QString longitud;
        QString excepciones;
    };

    explicit ModeloCamposFormato(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void establecerDelimitado(bool delimitado) { m_delimitado = delimitado; }
    bool delimitado() const { return m_delimitado; }
    // One row per field of the structure, in its order, with nothing placed.
    void establecerEstructura(const QList<CampoEstructura> &campos);
    // Places the stored fields; those the structure does not have are left out.
    void cargarCampos(const QMap<int, CampoFormato> &campos);
    const QList<FilaCampo> &filas() const { return m_filas; }
    // The grid row of a field id, -1 when the structure does not have it.
    int filaDe(int id) const { return m_filaDeId.value(id, -1); }

    static int numero(const QString &texto);

private:
    void recalcular(int fila);

    QList<FilaCampo> m_filas;
    QHash<int, int> m_filaDeId;
    bool m_delimitado = false;
};

} // namespace nbx
