#pragma once

#include <QSqlDatabase>
#include <QString>

namespace nbx {

class ModeloFactura;

// The work table of "Prorrateo de Otros Gastos" in the scratch schema: one row per line
// (`link` = position 1..N, `descripcion`, `partida`, `cantidad`, `unitario`, `total`, and the
// results `unitariovalor`, `totalvalor`, 0 until the spreading window fills them). A temporary
// table of the connection given: it belongs to this object and is dropped with it (or with the
// connection), and only statements on that connection see it.
class TablaProrrateoOtros
{
public:
    explicit TablaProrrateoOtros(const QSqlDatabase &db);
    ~TablaProrrateoOtros();
    TablaProrrateoOtros(const TablaProrrateoOtros &) = delete;
    TablaProrrateoOtros &operator=(const TablaProrrateoOtros &) = delete;

    // Creates and fills the table from the lines. The base is the header FOB (FOB mode) or CIF
    // (CIF mode); a base that is not greater than 0 is refused with a message (nothing to spread
    // in proportion to). Failures are reported; false then.
    bool preparar(const ModeloFactura &modelo);

    // Name inside the scratch schema, and the same quoted with the schema for statements.
    QString nombre() const { return m_nombre; }
    QString tabla() const;
    double base() const { return m_base; }
    // 0 = FOB, 1 = CIF.
    int tipoBase() const { return m_tipoBase; }

    // After the spreading window closed with OK: each line takes `unitariovalor` and
    // `totalvalor` of its position, its US$ columns follow, and the sum of `totalvalor`, when not
    // 0, replaces the header FOB (FOB mode) or CIF (CIF mode).
    bool leer(ModeloFactura &modelo) const;

    void descartar();

private:
    QSqlDatabase m_db;
    QString m_nombre;
    double m_base = 0.0;
    int m_tipoBase = 0;
};

} // namespace nbx
