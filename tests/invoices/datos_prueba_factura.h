/*
 * Shared fixture for the invoice-editor tests: one function loads catalogue and document rows, and
 * three helpers build on those rows. CargarDatosFactura has to run first, because the header
 * helper picks supplier 1, importer 1, country "US", issuer "PROV" and currency "USD", and all of
 * these come from its rows. Cell edits go through the detail model just as the grid writes them.
 * The edit subclass puts its own checks object in place when it is built.
 */
#pragma once

// Catalogue, importer, supplier and shipping-document rows the invoice-editor tests share.

#include "invoices/edicion_factura.h"
#include "invoices/modelo_detalle_factura.h"
#include "support/base_datos_prueba.h"

#include <QString>

namespace nbx::prueba {

// Runs the catalogue script, then the documents script only if the first one succeeded; the &&
// stops at the first failure and leaves its reason in error. Some rows share a name: importers 1
// and 3 have different addresses, suppliers 1 and 3 differ and supplier 3 has an empty incoterm,
// and shipping document 11 is of type 714 with bl_master holding 10, the id_bl of the first row.
inline bool CargarDatosFactura(BaseDatosPrueba &bd, QString *error)
{
    // Catalogue rows: document types with two sub_tipo values, issuers flagged for invoice or
    // shipping document, countries including the "VP" entry, currencies, incoterms, units, package
    // types, goods states and commercial levels.
    return bd.ejecutarScript(bd.baseCatalogos(), QStringLiteral(R"(
INSERT INTO tipo_documento (id_tipo, descripcion, sub_tipo) VALUES
  ('380', 'FACTURA COMERCIAL', 2), ('381', 'NOTA DE CRÉDITO', 2), ('704', 'CONOCIMIENTO DE EMBARQUE MASTER', 1),
  ('714', 'CONOCIMIENTO DE EMBARQUE HOUSE', 1);
INSERT INTO emisores_doc (id_emisor, descripcion, factura, bl) VALUES
  ('PROV', 'PROVEEDOR', 1, 0), ('EXPO', 'EXPORTADOR', 1, 0), ('NAVI', 'NAVIERA', 0, 1);
INSERT INTO paises (id_pais, descripcion) VALUES
  ('GT', 'Guatemala'), ('US', 'Estados Unidos'), ('MX', 'México'), ('CN', 'China'), ('VP', 'VARIOS PAÍSES');
INSERT INTO monedas (id_moneda, descripcion) VALUES
  ('USD', 'Dólar Estadounidense'), ('EUR', 'Euro'), ('MXN', 'Peso Mexicano');
INSERT INTO incoterms (id_incoterms, descripcion, observacion) VALUES
  ('FOB', 'FOB - Franco a bordo', 'Flete y seguro son del comprador.'), ('CIF', 'CIF - Costo, seguro y flete', ''),
  ('EXW', 'EXW - En fábrica', 'Todo es del comprador.');
INSERT INTO unidades (id_unidad, descripcion) VALUES ('KGS', 'KILOGRAMO'), ('UNI', 'UNIDAD'), ('PAR', 'PAR');
INSERT INTO tipo_bulto (id_tipo, descripcion) VALUES ('BX', 'Caja'), ('PX', 'Tarima');
INSERT INTO estado_mercaderia (id_estado, descripcion) VALUES ('N', 'NUEVO'), ('U', 'USADO');
INSERT INTO nivel_comercial (id_nivel, descripcion, tipo) VALUES ('FAB', 'FABRICANTE', 2), ('IMP', 'IMPORTADOR', 1);
)"),
                             error) &&
           bd.ejecutarScript(bd.baseDocumentos(), QStringLiteral(R"(
INSERT INTO importadores (id_importador, nombre, direccion, activo) VALUES
  (1, 'Distribuidora La Ceiba, S.A.', '6a. Avenida 12-45 zona 9', 1),
  (2, 'Comercial Xelajú, S.A.', '14 Avenida 3-20 zona 1', 1),
  (3, 'Distribuidora La Ceiba, S.A.', 'Km 14 carretera a El Salvador', 1);
INSERT INTO proveedores (id_proveedor, nombre, direccion, id_pais, id_incoterms, activo) VALUES
  (1, 'Pacific Textile Corp.', '1200 E. Olympic Blvd.', 'US', 'FOB', 1),
  (2, 'Shenzhen Bright Electronics', 'No. 88 Keji Road', 'CN', 'CIF', 1),
  (3, 'Pacific Textile Corp.', 'Otra dirección', 'US', '', 1);
INSERT INTO bl (id_bl, id_importador, id_tipo, numero, serie, fecha, bl_master) VALUES
  (10, 1, '704', 'MAEU-100', 'A', '2024-06-01', 0),
  (11, 2, '714', 'HBL-200', '', '2024-06-02', 10),
  (12, 1, '704', 'MAEU-300', '', '2024-06-03', 0);
)"),
                             error);
}

// An edit object whose save runs without the invoice checks (they have tests of their own): for
// tests of the save's machinery with invoices the checks would stop.
class EdicionSinComprobaciones : public EdicionFactura
{
public:
    // Defaults to an empty interlocutor and the documents connection, so a test can build one with
    // no arguments; the interlocutor is moved into the base.
    explicit EdicionSinComprobaciones(Interlocutor interlocutor = {},
                                      const QSqlDatabase &db = ConexionDocumentos())
        : EdicionFactura(std::move(interlocutor), db)
    {
        // Runs after the base constructor, so this default-constructed ComprobacionesFactura
        // replaces whatever checks object the edit already held.
        establecerComprobaciones(std::make_unique<ComprobacionesFactura>());
    }
};

// A cell typed as in the grid.
inline bool Celda(EdicionFactura &e, int fila, int columna, const QString &texto)
{
    // Goes through the detail model's setData with the default edit role, so the model's own
    // parsing runs exactly as for a grid edit; the result is setData's, false when the model turns
    // the text down.
    return e.detalle()->setData(e.detalle()->index(fila, columna), texto);
}

// The header every check lets through: number, series, date, supplier and importer 1, countries
// "US", issuer, dollars.
inline void EncabezadoCompleto(EdicionFactura &e, const QString &numero)
{
    // Number, series, date and the three countries are plain field writes; supplier, importer and
    // currency go through the edit object's setters, and their keys have to exist among the rows
    // CargarDatosFactura loads.
    DatosFactura &d = e.datos();
    d.numero = numero;
    d.serie = "A";
    d.fecha = QDate(2024, 6, 10);
    e.establecerProveedor(1);
    e.establecerImportador(1);
    d.idPaisOrigen = "US";
    d.idPaisVendedor = "US";
    d.idPaisEmision = "US";
    d.idEmisor = "PROV";
    e.establecerMoneda("USD");
}

} // namespace nbx::prueba
