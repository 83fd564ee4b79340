/*
 * Marks which invoice header boxes and detail grid columns a customs regime and class involve, and
 * handles the marked column captions. The two tables map pairs of node group and field names to a
 * header box or a grid column. LeerMarcasFactura loads the regime's nodes, and MarcarFactura runs
 * MarcarCampos over them with each table and copies the results into MarcasFactura. TituloMarcado
 * puts a mark before a caption; TituloSinMarca and ColumnaDetalleDeTitulo strip it to find the
 * column again.
 */
#include "invoices/marcas_factura.h"

#include "invoices/linea_factura.h"

namespace nbx {

namespace {

const NodoCampo<CasillaFactura> kCasillas[] = {
    {"DUCA_DVA", "NOMBRE_PROVEEDOR", CasillaFactura::Proveedor},
    {"DUCA_DVA", "DIRECCION_PROVEEDOR", CasillaFactura::DireccionProveedor},
    {"DUCA_DVA_FACTURAS", "NUMERO_FACTURA", CasillaFactura::Numero},
    {"DUCA_DVA_FACTURAS", "MONEDA_TRANSACCION", CasillaFactura::Moneda},
    {"DUCA_DVA_FACTURAS", "TIPO_CAMBIO", CasillaFactura::Cambio},
    {"DUCA_DVA_FACTURAS", "PAIS_EMISION", CasillaFactura::PaisEmision},
    {"DUCA_POLIZA", "RAZON_SOCIAL_DECLARANTE", CasillaFactura::Importador},
    {"DUCA_POLIZA", "DOMICILIO_DECLARANTE", CasillaFactura::DireccionImportador},
    {"DUCA_POLIZA", "PAIS_PROCE_DESTINO", CasillaFactura::PaisOrigen},
    {"DUCA_DOCUMENTOS_SOPORTE", "ENTIDAD_EMITE", CasillaFactura::Emisor},
    {"DUCA_POLIZA", "TOTAL_VALOR_TRANSACCION_DOLARES", CasillaFactura::ValorTransaccion},
    {"DUCA_POLIZA", "TOTAL_FOB_DOLARES", CasillaFactura::FOB},
    {"DUCA_POLIZA", "TOTAL_FLETE_DOLARES", CasillaFactura::Flete},
    {"DUCA_POLIZA", "TOTAL_SEGURO_DOLARES", CasillaFactura::Seguro},
    {"DUCA_POLIZA", "TOTAL_OTROS_DOLARES", CasillaFactura::Otros},
    {"DUCA_POLIZA", "INCOTERM", CasillaFactura::Incoterm},
};

// One field can mark several columns. VALOR_TRANSACCION_DOLARES marks both transaction value
// columns, and VALOR_UNITARIO marks all four price columns.
const NodoCampo<int> kColumnas[] = {
    {"DUCA_FRACCION", "CANTIDAD_UNIDADES", ColCantidad},
    {"DUCA_FRACCION", "TIPO_UNIDADES", ColMedida},
    {"DUCA_FRACCION", "PESO_BRUTO", ColPesoBruto},
    {"DUCA_FRACCION", "PESO_NETO", ColPesoNeto},
    {"DUCA_FRACCION", "CANTIDAD_BULTOS", ColBultos},
    {"DUCA_FRACCION", "CLASE_BULTOS", ColTipoBulto},
    {"DUCA_FRACCION", "DESCRIPCION_MERCANCIA", ColDescripcion},
    {"DUCA_FRACCION", "CLASIFICACION_ARANCELARIA", ColPartida},
    {"DUCA_FRACCION", "VALOR_TRANSACCION_DOLARES", ColValorTransaccion},
    {"DUCA_FRACCION", "VALOR_TRANSACCION_DOLARES", ColValorTransaccionUS},
    {"DUCA_FRACCION", "PAIS_ORIGEN", ColOrigen},
    {"DUCA_DVA_ITEMS", "CARACTERISTICAS", ColCaracteristicas},
    {"DUCA_DVA_ITEMS", "MARCA", ColMarca},
    {"DUCA_DVA_ITEMS", "MODELO_ESTILO", ColModelo},
    {"DUCA_DVA_ITEMS", "ESTADO_MERCANCIA", ColEstado},
    {"DUCA_DVA_ITEMS", "VALOR_UNITARIO", ColUnitario},
    {"DUCA_DVA_ITEMS", "VALOR_UNITARIO", ColTotal},
    {"DUCA_DVA_ITEMS", "VALOR_UNITARIO", ColUnitarioUS},
    {"DUCA_DVA_ITEMS", "VALOR_UNITARIO", ColTotalUS},
};

} // namespace

void MarcarFactura(const QList<NodoRegimen> &nodos, MarcasFactura &marcas)
{
    MarcasCampos<CasillaFactura> casillas;
    MarcarCampos<CasillaFactura>(nodos, kCasillas, casillas);
    MarcasCampos<int> columnas;
    MarcarCampos<int>(nodos, kColumnas, columnas);
    // The rows come only from the box table; the rows found for the column table are not kept.
    marcas.filas = casillas.filas;
    marcas.casillas = casillas.marcas;
    marcas.columnas = columnas.marcas;
}

bool LeerMarcasFactura(const QString &regimen, const QString &clase, MarcasFactura &marcas, QString *error)
{
    // The marks are reset first, so a failed read leaves empty marks rather than those of the last
    // regime read.
    marcas = MarcasFactura{};
    QList<NodoRegimen> nodos;
    if (!LeerNodosRegimen(regimen, clase, {}, nodos, error))
        return false;
    MarcarFactura(nodos, marcas);
    return true;
}

QString TituloMarcado(int columna, const QMap<int, QString> &marcas)
{
    const QString base = TitulosDetalle().value(columna);
    const QString marca = marcas.value(columna);
    // With mark "*" and caption "Marca", the result is "* Marca"; with no mark, the plain caption
    // is returned.
    return marca.isEmpty() ? base : marca + u' ' + base;
}

QString TituloSinMarca(const QString &titulo)
{
    // Only one leading "* " or "# " (a mark plus one blank) is removed.
    if (titulo.startsWith(QLatin1String("* ")) || titulo.startsWith(QLatin1String("# ")))
        return titulo.mid(2);
    return titulo;
}

int ColumnaDetalleDeTitulo(const QString &titulo)
{
    // Example: "  # peso neto " is trimmed, loses its mark and matches "Peso neto" regardless of
    // case, giving ColPesoNeto (6). An empty base gives -1, so column 25, whose caption is empty,
    // is never found this way.
    const QString base = TituloSinMarca(titulo.trimmed()).trimmed();
    if (base.isEmpty())
        return -1;
    const QStringList &titulos = TitulosDetalle();
    for (int c = 0; c < titulos.size(); ++c) {
        if (titulos.at(c).compare(base, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

QString TextoRegimenConsultado(const QString &regimen, const QString &clase)
{
    return QStringLiteral("Ultimo Regimen y clase consultados: ") + regimen + u'-' + clase;
}

} // namespace nbx
