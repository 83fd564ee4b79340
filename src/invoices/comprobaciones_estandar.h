#pragma once

#include "invoices/casillas_factura.h"
#include "invoices/comprobaciones_factura.h"
#include "invoices/comprobaciones_reglas.h"

#include <functional>

namespace nbx {

// The checks an invoice's save runs, over the rules of comprobaciones_reglas.h: it reads the rows
// they need (lists, other invoices, the vehicles and minimum-description scratch tables,
// conf_incoterm) on the editor's connection and asks through the Interlocutor. Silent (batch work)
// every question or warning fails the save with its text as the reason.
class ComprobacionesFacturaEstandar : public ComprobacionesFactura
{
public:
    // enfocar: the window's hook to show the box a header check refused (none without a window).
    explicit ComprobacionesFacturaEstandar(std::function<void(CasillaFactura)> enfocar = {});

    Resultado advertencias(EdicionFactura &edicion, Interlocutor &interlocutor,
                           QStringList &aceptadas) override;
    Resultado encabezadoYLineas(EdicionFactura &edicion, Interlocutor &interlocutor, QStringList &aceptadas,
                                bool &sumasCoinciden) override;
    bool revisarIncoterm(EdicionFactura &edicion, Interlocutor &interlocutor) override;
    Resultado validarDatos(EdicionFactura &edicion, Interlocutor &interlocutor) override;

    // The validation warnings of the invoice as they stand (required fields, vehicles, minimum
    // descriptions), without asking.
    static QStringList leerAdvertencias(EdicionFactura &edicion);

private:
    Resultado encabezado(EdicionFactura &edicion, Interlocutor &interlocutor, bool sinDuplicado);
    Resultado lineas(EdicionFactura &edicion, Interlocutor &interlocutor, QStringList &aceptadas,
                     bool &sumasCoinciden);
    Resultado mostrarHallazgo(const HallazgoEncabezado &h, Interlocutor &interlocutor);

    std::function<void(CasillaFactura)> m_enfocar;
};

// Reading what the checks need, on the editor's connection. Failures carry process "Comprobar".
// The other invoices (not idExcluido) with this number, series and supplier.
Resultado ContarDuplicadosFactura(const QSqlDatabase &db, const QString &numero, const QString &serie,
                                  qint64 idProveedor, qint64 idExcluido, int &duplicados);
// The rows of the vehicles scratch table ("base.tabla") ordered by orden.
Resultado LeerVehiculosComprobacion(const QSqlDatabase &db, const QString &tabla,
                                    QList<FilaVehiculoComprobacion> &filas);
// The conf_incoterm row of the first three characters of the INCOTERM's text (its description in
// incoterms, the code itself when it has none); encontrada false without one.
Resultado LeerReglaIncoterm(const QSqlDatabase &db, const QString &idIncoterm, ReglaIncoterm &regla,
                            bool &encontrada);

} // namespace nbx
