#pragma once

#include "catalog/configuracion_duca.h"
#include "items/modelo_grilla_item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace nbx {

// Grid columns of the vehicle list (column 0 is "Nº"); field = column - 1.
enum ColumnaVehiculo {
    ColVin = 1,
    ColChasis,
    ColMotor,
    ColColor,
    ColFob,
    ColLinea,
    ColCc,
    ColCilindros,
    ColMarcaVehiculo,
    ColTipo,
    ColTonelaje,
    ColPuertas,
    ColAsientos,
    ColEjes,
    ColCombustible,
    ColModeloVehiculo,
    ColUnidadElectrica,
    ColCantidadElectrica,
    ColFechaFabricacion,
    ColumnasVehiculo = ColFechaFabricacion
};

// The captions as the window first sets them.
QStringList TitulosVehiculo();
// The captions without marks that the import matches field names against (the engine, CC and
// cylinder captions with two blanks before "*NO DECLARAR").
QStringList TitulosVehiculoSinMarca();
// The captions for the configuration rows of a regime and class (group DUCA_VEHICULOS);
// without rows, the captions without marks.
QStringList TitulosVehiculoMarcados(const QList<NodoRegimen> &nodos);
QString EstadoMarcasVehiculo(const QString &regimen, const QString &clase);

// The VIN length the office requires ("OpcionesV"/"vinActivoTamano" and "vinTamano"); 0: none.
struct ReglaVin
{
    int largo = 0;
    // The refusal text for a VIN of another length, empty when it fits.
    QString motivo(const QString &vin) const;
};

inline constexpr double kTonelajeMaximo = 999.99;

// Tonnage above 999.99 in any row: " El valor de tonejale: ..., en el registro :n No es
// correcto, no debe ser mayor a 999.99".
QStringList ErroresTonelaje(const QList<QStringList> &filas);
// A row counts (is checked and stored) when both its VIN and its chassis are filled.
bool FilaVehiculoCuenta(const QStringList &fila);
// The content check of the rows that count: CC and cylinders not numbers, VIN and chassis
// repeated in any letter case (each value once, at its first row), VIN lengths.
QStringList RevisionVehiculos(const QList<QStringList> &filas, const ReglaVin &regla);

// The vehicle grid with its typing rules: a VIN of another length than the office's is refused;
// an accepted VIN fills an empty chassis and, on a new row below the first, the empty cells from
// "FOB" on take the row above's values; a tonnage above 999.99 becomes 0.00; numbers and dates
// are checked. Messages go to the function given.
class ModeloVehiculos : public ModeloGrillaItem
{
    Q_OBJECT

public:
    explicit ModeloVehiculos(QObject *parent = nullptr);

    void establecerRegla(const ReglaVin &regla) { m_regla = regla; }
    const ReglaVin &regla() const { return m_regla; }
    void establecerAviso(std::function<void(const QString &titulo, const QString &texto)> aviso)
    {
        m_aviso = std::move(aviso);
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    bool aceptar(int fila, int campo, QString &valor) override;
    void aceptado(int fila, int campo) override;
    QString mostrar(int fila, int campo) const override;
    Qt::Alignment alineacion(int campo) const override;

private:
    void avisar(const QString &titulo, const QString &texto) const;

    ReglaVin m_regla;
    std::function<void(const QString &, const QString &)> m_aviso;
};

} // namespace nbx
