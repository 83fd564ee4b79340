#pragma once

#include "items/documentos_soporte.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

namespace nbx {

// The documents grid of the supporting-documents window: one row per document of any line;
// "No" (the row's position from 1) is drawn by the view.
// Only the document number and the date of issue can be edited; the type and the permit are
// kept by id and shown by their descriptions.
class ModeloDocumentosSoporte : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Columna {
        ColNo,
        ColLinea,
        ColPartida,
        ColDescripcion,
        ColTipo,
        ColDocumento,
        ColPermiso,
        ColExpedicion,
        ColVencimiento,
        NumColumnas
    };

    // The catalogue gives the descriptions; it must outlive the model.
    explicit ModeloDocumentosSoporte(const CatalogoDocumentos *catalogo, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    const QList<DocumentoSoporte> &filas() const { return m_filas; }
    void establecerFilas(const QList<DocumentoSoporte> &filas);
    void agregar(const DocumentoSoporte &fila);
    // Whether the line already has a document of this type and permit.
    bool contiene(qint64 idLinea, const QString &tipo, const QString &permiso) const;

    // The line number shown for each line key ("Linea"); a key without one shows itself.
    void establecerNumeros(const QHash<qint64, int> &numeros);
    const QHash<qint64, int> &numeros() const { return m_numeros; }
    void establecerSoloLectura(bool soloLectura) { m_soloLectura = soloLectura; }

private:
    const CatalogoDocumentos *m_catalogo;
    QList<DocumentoSoporte> m_filas;
    QHash<qint64, int> m_numeros;
    bool m_soloLectura = false;
};

} // namespace nbx
