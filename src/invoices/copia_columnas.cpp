/*
 * Copy and fill commands over the invoice detail model. Each first checks that the focused row
 * exists and that the column is a data column other than ID. CopiarRango writes the focused cell's
 * value over a range of rows, while LlenarEnSecuencia writes counted values after asking for an
 * amount and a start value through PedirEntero. CopiarColumna copies one field into another on
 * every line. ActualizarCantidad writes each line's quantity to the database in one transaction
 * and shows the outcome.
 */
#include "invoices/copia_columnas.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/escritor_filas.h"
#include "app/prompts.h"
#include "app/rutinas.h"
#include "invoices/modelo_factura.h"

namespace nbx {

namespace {
// "ID" keys the line's item details: copying it would make lines share or lose their rows.
bool Copiable(const ModeloFactura &modelo, int fila, int columna)
{
    return fila >= 0 && fila < modelo.cantidadLineas() && LineaFactura::esColumnaDeDatos(columna) &&
           columna != ColID;
}

void CopiarRango(ModeloFactura &modelo, int fila, int columna, int desde, int hasta)
{
    // The value is read once, before the loop, so every target gets the same value.
    const QVariant v = modelo.linea(fila).valor(columna);
    // The start is raised to 0 and the end cut at the last line, so callers may pass a range
    // running past either end.
    for (int i = std::max(desde, 0); i <= hasta && i < modelo.cantidadLineas(); ++i) {
        if (i != fila)
            modelo.linea(i).establecer(columna, v);
    }
    modelo.recalcularTotales();
}

// A whole number typed in an input box; nullopt when cancelled or not a whole number.
std::optional<int> PedirEntero(const QString &titulo, const QString &etiqueta, const QString &inicial)
{
    const std::optional<QString> r = prompts().pedirTexto(titulo, etiqueta, inicial);
    if (!r)
        return std::nullopt;
    if (!EsEntero(*r)) {
        prompts().avisar(titulo, QStringLiteral("El dato ingresado debe ser un valor numérico"));
        return std::nullopt;
    }
    return r->trimmed().toInt();
}
} // namespace

void CopiarATodasLasLineas(ModeloFactura &modelo, int fila, int columna)
{
    if (Copiable(modelo, fila, columna))
        CopiarRango(modelo, fila, columna, 0, modelo.cantidadLineas() - 1);
}

void CopiarALasSiguientesLineas(ModeloFactura &modelo, int fila, int columna)
{
    if (Copiable(modelo, fila, columna))
        CopiarRango(modelo, fila, columna, fila + 1, modelo.cantidadLineas() - 1);
}

bool CopiarALasSiguientesNLineas(ModeloFactura &modelo, int fila, int columna)
{
    if (!Copiable(modelo, fila, columna))
        return false;
    const std::optional<int> n =
        PedirEntero(QStringLiteral("Líneas a aplicar"), QStringLiteral("Cantidad"), QString());
    if (!n || *n <= 0)
        return false;
    CopiarRango(modelo, fila, columna, fila + 1,
                int(std::min<qint64>(qint64(fila) + *n, modelo.cantidadLineas() - 1)));
    return true;
}

bool LlenarEnSecuencia(ModeloFactura &modelo, int fila, int columna)
{
    if (!Copiable(modelo, fila, columna))
        return false;
    const std::optional<int> cantidad = PedirEntero(
        QStringLiteral("Líneas a llenar"), QStringLiteral("Cantidad (0 para todas)"), QStringLiteral("0"));
    if (!cantidad || *cantidad < 0)
        return false;
    const std::optional<int> inicial =
        PedirEntero(QStringLiteral("Valor inicial"), QStringLiteral("Valor"), QStringLiteral("1"));
    if (!inicial)
        return false;
    // Kept in qint64 so counting up from a large start value cannot overflow int.
    qint64 valor = *inicial;
    int llenas = 0;
    // The focused line itself receives the start value.
    for (int i = fila; i < modelo.cantidadLineas(); ++i) {
        if (*cantidad > 0 && llenas >= *cantidad)
            break;
        LineaFactura &l = modelo.linea(i);
        // Lines without a tariff line use no number and do not count toward the amount; example:
        // start 1, amount 2, the focused line, then one without a tariff line, then one with it
        // get 1, nothing and 2, and the fill stops.
        if (!l.tienePartida())
            continue;
        // Numeric columns get the number, the others its decimal text.
        if (LineaFactura::esColumnaNumerica(columna))
            l.establecer(columna, double(valor));
        else
            l.establecer(columna, QString::number(valor));
        ++valor;
        ++llenas;
    }
    modelo.recalcularTotales();
    return true;
}

void CopiarColumna(ModeloFactura &modelo, CopiaColumna copia)
{
    for (int i = 0; i < modelo.cantidadLineas(); ++i) {
        LineaFactura &l = modelo.linea(i);
        switch (copia) {
        case CopiaColumna::UnidadesABultos:
            l.bultos = l.unidades;
            break;
        case CopiaColumna::UnidadesAPesoNeto:
            l.pesoNeto = l.unidades;
            break;
        case CopiaColumna::DescripcionesACaracteristicas:
            l.caracteristicas = l.descripcion;
            break;
        case CopiaColumna::ModeloACodigoFabrica:
            l.codFabrica = l.modelo;
            break;
        case CopiaColumna::TotalAValorTransaccion:
            l.valorTransaccion = l.total;
            l.valorTransaccionUS = l.totalUS;
            break;
        }
    }
    // The totals row is recomputed once, after every line has been copied.
    modelo.recalcularTotales();
}

bool ActualizarCantidad(const ModeloFactura &modelo, qint64 idFactura, const QSqlDatabase &db)
{
    // Shown only after the rollback: the updated rows stay locked while the transaction is open.
    QString fallo;
    {
        // The failure text is only stored inside this block; it is shown after the Transaccion has
        // gone out of scope.
        Transaccion tx(db);
        // Rows are matched by invoice id and line ID; the first failed update stops the loop and
        // skips the commit.
        for (const LineaFactura &l : modelo.lineas()) {
            const Resultado r =
                ActualizarFila(db, QStringLiteral("cavoec_lineas_documento"),
                               Fila{{QStringLiteral("cantidades_linea"), FormatoDecimales(l.cantidad, 0, 7)}},
                               Fila{{QStringLiteral("nofacturalocal"), idFactura},
                                    {QStringLiteral("nolineafacturalocal"), l.id}});
            if (!r) {
                fallo = r.mensaje;
                break;
            }
        }
        // A failed commit is reported like a failed update, with the transaction's error text
        // appended.
        if (fallo.isEmpty() && !tx.commit())
            fallo = QStringLiteral("No se pudo confirmar la actualización de cantidades: ") + tx.error();
    }
    if (!fallo.isEmpty()) {
        MostrarError(fallo, QStringLiteral("Factura"), QStringLiteral("ActualizarCantidad"));
        return false;
    }
    prompts().informar(QStringLiteral("Actualizar cantidad"), QStringLiteral("Realizado."));
    return true;
}

} // namespace nbx
