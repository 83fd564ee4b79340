/*
 * Stores and edits where each of the 20 vehicle fields starts in the lines of a text-file format.
 * LeerPosicionesVehiculos fills a list from aforo_archivos_vehiculos, and
 * GuardarPosicionesVehiculos replaces the format's rows with a new list in one transaction.
 * ModeloPosicionesVehiculos shows the list as a three-column grid whose position column is edited
 * in place. A caller loads a list into the model with establecerPosiciones, takes the edited list
 * back with posiciones() and saves it, so the model and the database share the same field order.
 */
#include "catalog/posiciones_vehiculos.h"

#include "app/datos.h"
#include "app/escritor_filas.h"

#include <QSqlError>
#include <QSqlQuery>

namespace nbx {

const QStringList &NombresCamposVehiculo()
{
    // Order matters: entry i names field id i + 1. The model's Dato column and the field ids
    // written by GuardarPosicionesVehiculos both rely on this order.
    static const QStringList nombres{
        QStringLiteral("Item"),
        QStringLiteral("Vin"),
        QStringLiteral("Chasis"),
        QStringLiteral("Motor"),
        QStringLiteral("Color"),
        QStringLiteral("Fob"),
        QStringLiteral("Linea"),
        QStringLiteral("CC"),
        QStringLiteral("Cilindros"),
        QStringLiteral("Marca"),
        QStringLiteral("Tipo"),
        QStringLiteral("Tonelaje"),
        QStringLiteral("Puertas"),
        QStringLiteral("Asientos"),
        QStringLiteral("Ejes"),
        QStringLiteral("Combustible"),
        QStringLiteral("Modelo"),
        QStringLiteral("Tipo Cantidad Electrico"),
        QStringLiteral("Cantidad Electrico"),
        QStringLiteral("Fecha Fabricacion Electrico"),
    };
    return nombres;
}

Resultado LeerPosicionesVehiculos(const QSqlDatabase &db, qint32 idArchivo, QList<int> &posiciones)
{
    // Every field starts at 0, so a field with no row still reads 0 and the list always has
    // kCamposVehiculo entries. The reset also happens when the query fails.
    posiciones = QList<int>(kCamposVehiculo, 0);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT id_campo, inicio FROM aforo_archivos_vehiculos "
                                         "WHERE id_archivo = ? ORDER BY id_campo, id"),
                          {idArchivo}))
        return Resultado::fallo(q, QStringLiteral("LeerPosicionesVehiculos"));
    // Rows arrive ordered by field and then id, so when a field has several rows the one with the
    // lowest id wins and later ones are skipped. Ids outside 1..20 are ignored. For example, rows
    // (field 3, id 7, start 12) and (field 3, id 9, start 40) leave posiciones[2] at 12.
    QList<bool> leido(kCamposVehiculo, false);
    while (q.next()) {
        const int campo = q.value(0).toInt();
        if (campo < 1 || campo > kCamposVehiculo || leido.at(campo - 1))
            continue;
        leido[campo - 1] = true;
        posiciones[campo - 1] = q.value(1).toInt();
    }
    return Resultado::exito();
}

Resultado GuardarPosicionesVehiculos(const QSqlDatabase &db, qint32 idArchivo, const QList<int> &posiciones)
{
    const QString tabla = QStringLiteral("aforo_archivos_vehiculos");
    // The delete and the inserts share one transaction, and every early return below skips
    // commit().
    Transaccion tx(db);
    if (!tx.activa())
        return Resultado::fallo(db.lastError().text(), QStringLiteral("GuardarPosicionesVehiculos(BEGIN)"));
    Resultado r = BorrarFilas(db, tabla, Fila{{QStringLiteral("id_archivo"), idArchivo}});
    if (!r)
        return r;
    InsercionMultiple filas(
        db, tabla, {QStringLiteral("id_archivo"), QStringLiteral("id_campo"), QStringLiteral("inicio")});
    for (int i = 0; i < kCamposVehiculo; ++i) {
        // Exactly one row is written per field. A short list reads its missing entries as 0
        // through value(), and a negative value is stored as 0, so -5 becomes 0.
        r = filas.agregar({idArchivo, i + 1, qMax(0, posiciones.value(i))});
        if (!r)
            return r;
    }
    r = filas.terminar();
    if (!r)
        return r;
    if (!tx.commit())
        return Resultado::fallo(tx.error(), QStringLiteral("GuardarPosicionesVehiculos(COMMIT)"));
    return Resultado::exito();
}

ModeloPosicionesVehiculos::ModeloPosicionesVehiculos(QObject *parent)
    : QAbstractTableModel(parent), m_posiciones(kCamposVehiculo, 0)
{
}

int ModeloPosicionesVehiculos::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the root has children, one row per vehicle field.
    return parent.isValid() ? 0 : kCamposVehiculo;
}

int ModeloPosicionesVehiculos::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnasPosiciones;
}

QVariant ModeloPosicionesVehiculos::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= kCamposVehiculo)
        return {};
    // Field names are left-aligned and the two numeric columns are right-aligned.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == ColDato ? Qt::AlignLeft | Qt::AlignVCenter
                                                             : Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case ColLinea:
        return index.row() + 1;
    case ColDato:
        return NombresCamposVehiculo().at(index.row());
    case ColPosicion:
        return m_posiciones.at(index.row());
    default:
        return {};
    }
}

bool ModeloPosicionesVehiculos::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != ColPosicion ||
        index.row() >= kCamposVehiculo)
        return false;
    // Input is trimmed and empty text stores 0. Text that is not a whole number, or is negative,
    // is rejected and the old value stays: " 15 " stores 15, while "abc" or "-3" return false.
    const QString texto = value.toString().trimmed();
    bool ok = true;
    const int v = texto.isEmpty() ? 0 : texto.toInt(&ok);
    if (!ok || v < 0)
        return false;
    // dataChanged is emitted only when the value really changes, but an equal value still reports
    // success.
    if (m_posiciones.at(index.row()) != v) {
        m_posiciones[index.row()] = v;
        emit dataChanged(index, index);
    }
    return true;
}

QVariant ModeloPosicionesVehiculos::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColLinea:
        return QStringLiteral("Línea");
    case ColDato:
        return QStringLiteral("Dato");
    case ColPosicion:
        return QStringLiteral("Posicion");
    default:
        return {};
    }
}

Qt::ItemFlags ModeloPosicionesVehiculos::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ColPosicion)
        f |= Qt::ItemIsEditable;
    return f;
}

void ModeloPosicionesVehiculos::establecerPosiciones(const QList<int> &posiciones)
{
    // The list is resized to kCamposVehiculo so data() can index any row. Extra entries are
    // dropped and missing ones become 0.
    beginResetModel();
    m_posiciones = posiciones;
    m_posiciones.resize(kCamposVehiculo);
    endResetModel();
}

} // namespace nbx
