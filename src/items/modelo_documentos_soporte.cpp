/*
 * Serves a nine-column table of supporting documents, each row a DocumentoSoporte set in bulk by
 * establecerFilas or appended by agregar. Types and permits are held as ids and shown through the
 * catalogue's descriptions when a catalogue and a description exist, otherwise as the raw id. The
 * line column maps each line key through a number table set separately by establecerNumeros. Only
 * the document number and the date of issue accept edits, and none in read-only mode; flags and
 * setData check the same columns and flag.
 */
#include "items/modelo_documentos_soporte.h"

#include "app/sesion.h"

#include <algorithm>

namespace nbx {

namespace {
// Used by both date columns; an invalid date formats to an empty string.
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
}

ModeloDocumentosSoporte::ModeloDocumentosSoporte(const CatalogoDocumentos *catalogo, QObject *parent)
    : QAbstractTableModel(parent), m_catalogo(catalogo)
{
}

int ModeloDocumentosSoporte::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_filas.size());
}

int ModeloDocumentosSoporte::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NumColumnas;
}

QVariant ModeloDocumentosSoporte::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const DocumentoSoporte &d = m_filas.at(index.row());
    // The edit role gives editors typed values, the raw document string and a QDate, rather than
    // display text.
    if (role == Qt::EditRole) {
        if (index.column() == ColDocumento)
            return d.documento;
        if (index.column() == ColExpedicion)
            return d.fechaExpedicion.isValid() ? d.fechaExpedicion : Ahora().date();
        // Other columns give an editor the same value as the display.
        return data(index, Qt::DisplayRole);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColNo:
        // Drawn by the view from the row: as data it would change under the rows that stay.
        return {};
    case ColLinea:
        // A key with a line number shows that number; e.g. key 5012 mapped to 3 shows 3, and an
        // unmapped key shows 5012. Both branches return qint64.
        return m_numeros.contains(d.idLinea) ? qint64(m_numeros.value(d.idLinea)) : d.idLinea;
    case ColPartida:
        return d.partida;
    case ColDescripcion:
        return d.descripcion;
    case ColTipo: {
        // With no catalogue, or no description for the type, the type id is shown.
        const QString descripcion = m_catalogo ? m_catalogo->descripcionTipo(d.tipo) : QString();
        return descripcion.isEmpty() ? d.tipo : descripcion;
    }
    case ColDocumento:
        return d.documento;
    case ColPermiso: {
        const PermisoDocumento *p = m_catalogo ? m_catalogo->permiso(d.permiso) : nullptr;
        // An unknown permit, or no catalogue, shows the permit id.
        return p ? p->descripcion : d.permiso;
    }
    case ColExpedicion:
        return d.fechaExpedicion.toString(kFormatoFecha);
    case ColVencimiento:
        return d.fechaVencimiento.toString(kFormatoFecha);
    default:
        return {};
    }
}

bool ModeloDocumentosSoporte::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Read-only mode refuses every edit, matching flags.
    if (role != Qt::EditRole || !index.isValid() || m_soloLectura)
        return false;
    DocumentoSoporte &d = m_filas[index.row()];
    if (index.column() == ColDocumento) {
        d.documento = value.toString();
    } else if (index.column() == ColExpedicion) {
        const QDate fecha = value.toDate();
        // An invalid date is refused and the stored date stays as it was.
        if (!fecha.isValid())
            return false;
        d.fechaExpedicion = fecha;
    } else {
        return false;
    }
    // Both roles are signalled because the date's display text is derived from the stored QDate.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant ModeloDocumentosSoporte::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList titulos{QStringLiteral("No"),
                                     QStringLiteral("Linea"),
                                     QStringLiteral("Partida"),
                                     QStringLiteral("Descripción"),
                                     QStringLiteral("Tipo"),
                                     QStringLiteral("No. de Documento"),
                                     QStringLiteral("Permiso"),
                                     QStringLiteral("Fecha Expedición"),
                                     QStringLiteral("Fecha Vencimiento")};
    return titulos.value(section);
}

Qt::ItemFlags ModeloDocumentosSoporte::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Same columns and flag that setData accepts.
    if (!m_soloLectura && (index.column() == ColDocumento || index.column() == ColExpedicion))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloDocumentosSoporte::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count <= 0 || row < 0 || row + count > m_filas.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_filas.remove(row, count);
    endRemoveRows();
    return true;
}

void ModeloDocumentosSoporte::establecerFilas(const QList<DocumentoSoporte> &filas)
{
    beginResetModel();
    m_filas = filas;
    endResetModel();
}

void ModeloDocumentosSoporte::agregar(const DocumentoSoporte &fila)
{
    const int n = int(m_filas.size());
    beginInsertRows({}, n, n);
    m_filas.append(fila);
    endInsertRows();
}

bool ModeloDocumentosSoporte::contiene(qint64 idLinea, const QString &tipo, const QString &permiso) const
{
    return std::any_of(m_filas.cbegin(), m_filas.cend(), [&](const DocumentoSoporte &d) {
        return d.idLinea == idLinea && d.tipo == tipo && d.permiso == permiso;
    });
}

void ModeloDocumentosSoporte::establecerNumeros(const QHash<qint64, int> &numeros)
{
    m_numeros = numeros;
    // Only the line column depends on the numbers, so only it is refreshed; with no rows nothing
    // is emitted.
    if (!m_filas.isEmpty())
        emit dataChanged(index(0, ColLinea), index(int(m_filas.size()) - 1, ColLinea), {Qt::DisplayRole});
}

} // namespace nbx
