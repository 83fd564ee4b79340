#pragma once

#include "invoices/casillas_factura.h"
#include "invoices/marcas_factura.h"

#include <QMap>
#include <QObject>

class QLabel;
class QWidget;

namespace nbx {

class PaginaEncabezadoFactura;

// The regime marks of the " Datos generales " page: a "*" and a "#" marker beside the label of
// every box a regime may require (hidden until a regime and class are consulted) and the three
// information labels under the boxes. Made over the page's Designer form, owned by the page.
class MarcasEncabezadoFactura : public QObject
{
    Q_OBJECT

public:
    explicit MarcasEncabezadoFactura(PaginaEncabezadoFactura *pagina);

    // Shows the marks of a regime and class; without configuration rows tells so and leaves none.
    void aplicar(const MarcasFactura &marcas, const QString &regimen, const QString &clase);
    // Every marker hidden, the two legends cleared.
    void quitar();

    // "*" or "#" marker of a box; nullptr for a box without markers.
    QLabel *marcador(CasillaFactura casilla, const QString &marca) const;
    QLabel *regimenConsultado() const { return m_regimen; }
    QLabel *leyendaObligatorios() const { return m_obligatorios; }
    QLabel *leyendaCondicionales() const { return m_condicionales; }

private:
    QMap<CasillaFactura, std::pair<QLabel *, QLabel *>> m_marcadores;
    QLabel *m_regimen = nullptr;
    QLabel *m_obligatorios = nullptr;
    QLabel *m_condicionales = nullptr;
};

// The control of the page that a header check focuses; nullptr for none.
QWidget *CajaDeCasilla(PaginaEncabezadoFactura *pagina, CasillaFactura casilla);

} // namespace nbx
