/*
 * Builds the comma-separated export of the invoice detail grid and writes it to disk.
 * TextoCSVDetalle takes the captions from TitulosDetalle and the cell texts from the detail model,
 * and passes every field through CampoCSV. The caller then uses NombreArchivoCSV for the file name
 * and EscribirCSVDetalle to store the text.
 */
#include "invoices/exportacion_detalle.h"

#include "app/rutinas.h"
#include "app/texto_archivo.h"
#include "invoices/linea_factura.h"
#include "invoices/modelo_detalle_factura.h"
#include "invoices/modelo_factura.h"

#include <QFile>
#include <QStringList>

namespace nbx {

namespace {

// Only these columns are exported as numbers. Weights, packages, "Inciso" and the document amount
// are numeric in the grid but are exported here as text cells.
bool esNumericaExportada(int columna)
{
    switch (columna) {
    case ColUnidades:
    case ColFactor:
    case ColCantidad:
    case ColUnitario:
    case ColTotal:
    case ColUnitarioUS:
    case ColTotalUS:
    case ColTasa:
    case ColValorTransaccion:
    case ColValorTransaccionUS:
        return true;
    default:
        return false;
    }
}

QString enUnaLinea(QString t)
{
    // CR LF is replaced before the single characters, so a Windows line break becomes one blank
    // rather than two.
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t;
}

} // namespace

QString TextoCSVDetalle(const ModeloDetalleFactura &detalle, const ModeloFactura &modelo,
                        const QList<int> &columnas)
{
    QStringList lineas;
    QStringList titulos;
    for (int c : columnas)
        titulos.append(CampoCSV(enUnaLinea(TitulosDetalle().value(c)), true));
    lineas.append(titulos.join(u','));
    // The same grid index f is used for the model line and for the detail texts, so both must list
    // the lines in the same order.
    for (int f = 0; f < modelo.cantidadLineas(); ++f) {
        if (!modelo.linea(f).tieneDescripcionYPartida())
            continue;
        QStringList celdas;
        for (int c : columnas) {
            const QString t = enUnaLinea(detalle.textoCelda(f, c));
            celdas.append(esNumericaExportada(c) ? CampoCSV(t, false) : CampoCSV(t, true));
        }
        lineas.append(celdas.join(u','));
    }
    // The last line also ends in CR LF. An empty column list still gives one empty caption line.
    return lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString NombreArchivoCSV(const QString &nombre)
{
    return nombre.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? nombre
                                                                       : nombre + QStringLiteral(".csv");
}

bool EscribirCSVDetalle(const QString &archivo, const QString &texto, QString *error)
{
    // A file that exists but cannot be deleted stops the write with the "locked" message. Other
    // failures carry the message from EscribirArchivoTexto.
    if (QFile::exists(archivo) && !QFile::remove(archivo)) {
        if (error)
            *error = QStringLiteral("El archivo ") + archivo +
                     QStringLiteral(" está bloqueado por otra aplicación o el sistema operativo");
        return false;
    }
    return EscribirArchivoTexto(archivo, texto, error);
}

} // namespace nbx
