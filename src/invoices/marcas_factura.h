#pragma once

#include "catalog/configuracion_duca.h"
#include "invoices/casillas_factura.h"

#include <QMap>
#include <QString>

namespace nbx {

// What a regime and class require of an invoice: a "*" (mandatory) or "#" (conditional) mark per
// header box and per detail column. The marks only inform; no check depends on them.
struct MarcasFactura
{
    // Configuration rows of the regime and class; 0 means it has no configuration.
    int filas = 0;
    QMap<CasillaFactura, QString> casillas;
    // By ColumnaDetalle.
    QMap<int, QString> columnas;
};

// The marks of the configured nodes (duca_configuracion_xml with cat_duca_xml_nodo).
void MarcarFactura(const QList<NodoRegimen> &nodos, MarcasFactura &marcas);
// The same read on the catalogs connection.
bool LeerMarcasFactura(const QString &regimen, const QString &clase, MarcasFactura &marcas,
                       QString *error = nullptr);

// A detail column's caption with its mark ("* Partida"), or its base caption without one.
QString TituloMarcado(int columna, const QMap<int, QString> &marcas);
// A caption without the "* " or "# " a regime put before it.
QString TituloSinMarca(const QString &titulo);
// The detail column of a caption, marked or not (what matches columns by caption: file headers,
// layouts); -1 when none has it.
int ColumnaDetalleDeTitulo(const QString &titulo);

inline constexpr auto kTextoSinConfiguracionRegimen =
    "No se encontro configuracion para el regimen y clase seleccionados";
inline constexpr auto kLeyendaObligatorios = "* Campos Obligatorios para el Regimen y Clase Seleccionado";
inline constexpr auto kLeyendaCondicionales = "# Campos Condicionales para el Regimen y Clase Seleccionado";
// "Ultimo Regimen y clase consultados: R-K".
QString TextoRegimenConsultado(const QString &regimen, const QString &clase);

} // namespace nbx
