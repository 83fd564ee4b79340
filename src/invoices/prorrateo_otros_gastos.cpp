/*
 * Creates the work table for "Prorrateo de Otros Gastos" and later reads it back. preparar()
 * refuses a header base that is not above 0: the base is CIF in CIF mode and FOB otherwise.
 * Otherwise it drops any earlier table, creates a new temporary table named from the station code,
 * the time and a sequence number, and inserts one row per line inside a transaction. leer() copies
 * each row's unitariovalor and totalvalor back into the line at position link − 1, recomputes that
 * line's US$ columns, and puts the rounded sum into the header box for the base. descartar() is
 * also run by the destructor. An empty m_nombre means that no table exists.
 */
#include "invoices/prorrateo_otros_gastos.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/escritor_filas.h"
#include "app/principal.h"
#include "app/prompts.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "invoices/modelo_factura.h"

#include <QSqlError>

#include <atomic>

namespace nbx {

namespace {
const QString kModulo = QStringLiteral("Factura");
const QString kTitulo = QStringLiteral("Prorrateo de Otros Gastos");

// A blank session station code falls back to one computed from the local machine name. The result
// is cut to five characters so the table name stays short.
QString CodigoDeEstacion()
{
    QString codigo = sesion().CodigoEstacion.trimmed().toLower();
    if (codigo.isEmpty())
        codigo = CalcularCodigoEstacion(NombreEquipoLocal());
    return codigo.left(5);
}
} // namespace

TablaProrrateoOtros::TablaProrrateoOtros(const QSqlDatabase &db) : m_db(db) {}

TablaProrrateoOtros::~TablaProrrateoOtros()
{
    // Without this drop, the table would live on as long as the connection does.
    descartar();
}

QString TablaProrrateoOtros::tabla() const
{
    return TablaTemporal(m_nombre);
}

void TablaProrrateoOtros::descartar()
{
    // There is nothing to drop when no table was created or it was already dropped.
    if (m_nombre.isEmpty())
        return;
    Ejecutar(m_db, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + tabla(), {}, false);
    m_nombre.clear();
}

bool TablaProrrateoOtros::preparar(const ModeloFactura &modelo)
{
    // A second preparar() on the same object replaces the earlier table.
    descartar();
    const EncabezadoFactura &e = modelo.encabezado();
    // The mode and base are stored before the check, so base() and tipoBase() reflect this attempt
    // even when it is refused, and leer() uses m_tipoBase to pick the header box.
    m_tipoBase = e.modo == ModoImportes::CIF ? 1 : 0;
    m_base = m_tipoBase == 1 ? e.cif : e.fob;
    // The negated comparison also refuses NaN along with 0 and negative values.
    if (!(m_base > 0.0)) {
        prompts().avisar(
            kTitulo,
            m_tipoBase == 1
                ? QStringLiteral("El valor C.I.F. debe ser mayor que cero para prorratear otros gastos")
                : QStringLiteral("El valor F.O.B. debe ser mayor que cero para prorratear otros gastos"));
        return false;
    }

    // A temporary table of the connection: no other session sees it, creating it never commits the
    // caller's transaction, and the server drops it with the connection if the program dies. The
    // station code and the time name it; the sequence keeps two tables of this connection apart.
    static std::atomic<int> secuencia{0};
    // For example, station "abc12" at 14:05:09 on the first call gives "afabc12140509_1_detpro".
    const QString nombre = QStringLiteral("af") + CodigoDeEstacion() +
                           Ahora().toString(QStringLiteral("hhmmss")) + u'_' + QString::number(++secuencia) +
                           QStringLiteral("_detpro");
    // The name is spliced into the statement text, so it is checked before any statement uses it.
    if (!EsIdentificadorValido(nombre)) {
        MostrarError(QStringLiteral("No se pudo nombrar la tabla de trabajo del prorrateo"), kModulo,
                     QStringLiteral("ProrrateoOtros"));
        return false;
    }
    const QString t = TablaTemporal(nombre);
    QString fallo;
    if (!Ejecutar(m_db, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + t, {}, false, &fallo) ||
        !Ejecutar(m_db,
                  QStringLiteral("CREATE TEMPORARY TABLE ") + t +
                      QStringLiteral(
                          " (link INT NOT NULL PRIMARY KEY, descripcion VARCHAR(200) NOT NULL DEFAULT '', "
                          "partida VARCHAR(25) NOT NULL DEFAULT '', cantidad DOUBLE NOT NULL DEFAULT 0, "
                          "unitario DOUBLE NOT NULL DEFAULT 0, total DOUBLE NOT NULL DEFAULT 0, "
                          "unitariovalor DOUBLE NOT NULL DEFAULT 0, totalvalor DOUBLE NOT NULL DEFAULT 0) "
                          "DEFAULT CHARSET=utf8mb4"),
                  {}, false, &fallo)) {
        MostrarError(fallo, kModulo, QStringLiteral("ProrrateoOtros"));
        return false;
    }
    // The name is recorded only once the table exists, so any later failure can use descartar() to
    // drop exactly this table.
    m_nombre = nombre;

    Transaccion tx(m_db);
    // The row writer binds a line without description or tariff line as '' (the columns are NOT NULL).
    InsercionMultiple filas(m_db, sesion().BaseTemporal + u'.' + nombre,
                            {QStringLiteral("link"), QStringLiteral("descripcion"), QStringLiteral("partida"),
                             QStringLiteral("cantidad"), QStringLiteral("unitario"),
                             QStringLiteral("total")});
    Resultado r;
    // The loop stops at the first insertion that fails, because r is tested on each pass.
    for (int i = 0; r && i < modelo.cantidadLineas(); ++i) {
        const LineaFactura &l = modelo.linea(i);
        // Link is the 1-based position, and the texts are cut to the column widths of 200 and 25.
        // unitariovalor and totalvalor are not inserted and keep their default of 0.
        r = filas.agregar(
            {i + 1, l.descripcion.left(200), l.partida.left(25), l.cantidad, l.unitario, l.total});
    }
    if (r)
        r = filas.terminar();
    // On any insertion failure the transaction is rolled back, the half-filled table is dropped
    // and the message is shown.
    if (!r) {
        tx.rollback();
        descartar();
        MostrarError(r.mensaje, kModulo, QStringLiteral("ProrrateoOtros"));
        return false;
    }
    if (!tx.commit()) {
        descartar();
        MostrarError(tx.error(), kModulo, QStringLiteral("ProrrateoOtros"));
        return false;
    }
    return true;
}

bool TablaProrrateoOtros::leer(ModeloFactura &modelo) const
{
    // Without a table there is nothing to read; false comes back with no message.
    if (m_nombre.isEmpty())
        return false;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, QStringLiteral("SELECT link, unitariovalor, totalvalor FROM ") + tabla() +
                                 QStringLiteral(" ORDER BY link"))) {
        MostrarError(TextoError(q), kModulo, QStringLiteral("ProrrateoOtros"));
        return false;
    }
    double suma = 0.0;
    while (q.next()) {
        // Link is turned back into a row index. Rows whose position is outside the current line
        // count update nothing, but their totalvalor still counts in the sum.
        const int fila = q.value(0).toInt() - 1;
        const double totalValor = RealDe(q.value(2));
        suma += totalValor;
        if (fila < 0 || fila >= modelo.cantidadLineas())
            continue;
        LineaFactura &l = modelo.linea(fila);
        // Unitario and total are written through raw access, so recalcularDolares must follow to
        // bring "Total US$" and "Unitario US$" in line.
        l.unitario = RealDe(q.value(1));
        l.total = totalValor;
        modelo.recalcularDolares(fila);
    }
    // The sum is rounded to cents first. A sum of 0, for example when every totalvalor stayed at
    // its default, leaves the header box as it was. Otherwise establecerImporte applies its own
    // rules to the new value.
    suma = round2(suma);
    if (suma != 0.0)
        modelo.establecerImporte(m_tipoBase == 1 ? CampoImporte::CIF : CampoImporte::FOB, suma);
    // The totals row is recomputed last, after every line and the header box have changed.
    modelo.recalcularTotales();
    return true;
}

} // namespace nbx
