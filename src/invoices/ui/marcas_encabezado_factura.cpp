/*
 * Adds required and conditional field markers to the invoice header page, and maps each header
 * field to its input widget. The constructor rebuilds each listed label's grid cell as a row
 * holding the label and two hidden red markers, "*" and "#". It then adds three information labels
 * below the "capaDatos" grid. aplicar() resets everything through quitar(), fills the regime and
 * legend texts, then shows the marker that each field's mark selects. CajaDeCasilla works apart
 * from the markers.
 */
#include "invoices/ui/marcas_encabezado_factura.h"

#include "app/prompts.h"
#include "invoices/ui/pagina_encabezado_factura.h"

#include "ui_pagina_encabezado_factura.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace nbx {

namespace {

// The grid layout that holds the widget directly, searched from the page's layout down.
QGridLayout *rejillaDe(QLayout *capa, QWidget *w)
{
    // A null layout ends the recursion for items that are plain widgets or spacers, whose layout()
    // is null.
    if (!capa)
        return nullptr;
    // Only a grid holding the widget directly qualifies; nested grids are searched depth-first by
    // the loop, and the first match wins.
    if (auto *g = qobject_cast<QGridLayout *>(capa); g && g->indexOf(w) >= 0)
        return g;
    for (int i = 0; i < capa->count(); ++i) {
        if (QGridLayout *g = rejillaDe(capa->itemAt(i)->layout(), w))
            return g;
    }
    return nullptr;
}

// Markers start hidden and are shown only by aplicar when a field's mark selects them.
QLabel *nuevoMarcador(QWidget *padre, const QString &nombre, const QString &marca)
{
    auto *l = new QLabel(marca, padre);
    l->setObjectName(nombre);
    l->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    l->hide();
    return l;
}

} // namespace

MarcasEncabezadoFactura::MarcasEncabezadoFactura(PaginaEncabezadoFactura *pagina) : QObject(pagina)
{
    auto &u = pagina->ui();
    const QList<std::pair<CasillaFactura, QLabel *>> etiquetas{
        {CasillaFactura::Proveedor, u.etiquetaProveedor},
        {CasillaFactura::DireccionProveedor, u.etiquetaDireccionProveedor},
        {CasillaFactura::Numero, u.etiquetaFactura},
        {CasillaFactura::Moneda, u.etiquetaMoneda},
        {CasillaFactura::Cambio, u.etiquetaCambio},
        {CasillaFactura::PaisEmision, u.etiquetaPaisEmision},
        {CasillaFactura::Importador, u.etiquetaImportador},
        {CasillaFactura::DireccionImportador, u.etiquetaDireccionImportador},
        {CasillaFactura::PaisOrigen, u.etiquetaPaisOrigen},
        {CasillaFactura::Emisor, u.etiquetaEmisor},
        {CasillaFactura::ValorTransaccion, u.etiquetaValorTransaccion},
        {CasillaFactura::FOB, u.etiquetaFOB},
        {CasillaFactura::Flete, u.etiquetaFlete},
        {CasillaFactura::Seguro, u.etiquetaSeguro},
        {CasillaFactura::Otros, u.etiquetaOtros},
        {CasillaFactura::Incoterm, u.etiquetaIncoterm},
    };
    // A label not held directly by any grid under the page's layout gets no markers, so marcador
    // returns null for that field and it never shows a mark.
    for (const auto &[casilla, etiqueta] : etiquetas) {
        QGridLayout *rejilla = rejillaDe(pagina->layout(), etiqueta);
        if (!rejilla)
            continue;
        int fila = 0, columna = 0, filas = 1, columnas = 1;
        const int indice = rejilla->indexOf(etiqueta);
        // The cell and span are read before removal so the new row takes the same place; a label
        // at row 2, column 0, spanning 1×1 yields a box at row 2, column 0.
        rejilla->getItemPosition(indice, &fila, &columna, &filas, &columnas);
        // takeAt detaches only the layout item. Deleting that item frees the wrapper, while the
        // label lives on under its parent widget and is re-added to the box below.
        delete rejilla->takeAt(indice);
        QWidget *padre = etiqueta->parentWidget();
        const QString base = etiqueta->objectName();
        auto *obligatorio = nuevoMarcador(padre, base + QStringLiteral("Obligatorio"), QStringLiteral("*"));
        auto *condicional = nuevoMarcador(padre, base + QStringLiteral("Condicional"), QStringLiteral("#"));
        auto *fila2 = new QHBoxLayout;
        fila2->setSpacing(2);
        fila2->addWidget(etiqueta);
        fila2->addWidget(obligatorio);
        fila2->addWidget(condicional);
        // The stretch keeps the label and its markers packed to the left of the cell.
        fila2->addStretch();
        rejilla->addLayout(fila2, fila, columna, filas, columnas);
        m_marcadores.insert(casilla, std::make_pair(obligatorio, condicional));
    }

    // Without a grid named capaDatos, the three information labels stay null, which is why quitar
    // and aplicar check each one.
    if (auto *datos = pagina->findChild<QGridLayout *>(QStringLiteral("capaDatos"))) {
        auto *informacion = new QVBoxLayout;
        m_regimen = new QLabel(pagina);
        m_regimen->setObjectName(QStringLiteral("RegimenConsultado"));
        m_obligatorios = new QLabel(pagina);
        m_obligatorios->setObjectName(QStringLiteral("LeyendaObligatorios"));
        m_condicionales = new QLabel(pagina);
        m_condicionales->setObjectName(QStringLiteral("LeyendaCondicionales"));
        for (QLabel *l : {m_regimen, m_obligatorios, m_condicionales})
            informacion->addWidget(l);
        // Goes into a new row after the existing ones, spanning every column.
        datos->addLayout(informacion, datos->rowCount(), 0, 1, datos->columnCount());
    }
}

// Hides all markers and clears both legends; the regime label keeps its text.
void MarcasEncabezadoFactura::quitar()
{
    for (const auto &[obligatorio, condicional] : std::as_const(m_marcadores)) {
        obligatorio->hide();
        condicional->hide();
    }
    if (m_obligatorios)
        m_obligatorios->clear();
    if (m_condicionales)
        m_condicionales->clear();
}

void MarcasEncabezadoFactura::aplicar(const MarcasFactura &marcas, const QString &regimen,
                                      const QString &clase)
{
    // Resetting first stops markers from an earlier regime or class from lingering.
    quitar();
    if (m_regimen)
        m_regimen->setText(TextoRegimenConsultado(regimen, clase));
    if (m_obligatorios)
        m_obligatorios->setText(QString::fromUtf8(kLeyendaObligatorios));
    if (m_condicionales)
        m_condicionales->setText(QString::fromUtf8(kLeyendaCondicionales));
    // No configuration rows: after the message, the markers are hidden and the legends cleared
    // again, but the regime text stays on screen.
    if (marcas.filas == 0) {
        prompts().informar(QStringLiteral("Campos Mandatorios"),
                           QString::fromUtf8(kTextoSinConfiguracionRegimen));
        quitar();
        return;
    }
    // Marks other than "*" or "#", and fields that got no markers, are skipped with no message.
    for (auto it = marcas.casillas.cbegin(); it != marcas.casillas.cend(); ++it) {
        if (QLabel *l = marcador(it.key(), it.value()))
            l->show();
    }
}

QLabel *MarcasEncabezadoFactura::marcador(CasillaFactura casilla, const QString &marca) const
{
    const auto it = m_marcadores.constFind(casilla);
    if (it == m_marcadores.cend())
        return nullptr;
    if (marca == QLatin1String("*"))
        return it->first;
    if (marca == QLatin1String("#"))
        return it->second;
    return nullptr;
}

// Fields not named in the switch give null. Tipo, PaisVendedor and Documento have an input widget
// here but no marker label in the constructor.
QWidget *CajaDeCasilla(PaginaEncabezadoFactura *pagina, CasillaFactura casilla)
{
    auto &u = pagina->ui();
    switch (casilla) {
    case CasillaFactura::Proveedor:
        return u.Combo2;
    case CasillaFactura::Numero:
        return u.Celda2;
    case CasillaFactura::Tipo:
        return u.ComboDocumentos;
    case CasillaFactura::Moneda:
        return u.Combo5;
    case CasillaFactura::Cambio:
        return u.Celda13;
    case CasillaFactura::Incoterm:
        return u.Combo8;
    case CasillaFactura::Importador:
        return u.Combo1;
    case CasillaFactura::PaisOrigen:
        return u.Combo3;
    case CasillaFactura::PaisVendedor:
        return u.Combo4;
    case CasillaFactura::PaisEmision:
        return u.Combo7;
    case CasillaFactura::Emisor:
        return u.ComboEmisores;
    case CasillaFactura::Documento:
        return u.Celda14;
    case CasillaFactura::ValorTransaccion:
        return u.celdavaltran;
    case CasillaFactura::FOB:
        return u.Celda4;
    case CasillaFactura::Flete:
        return u.Celda5;
    case CasillaFactura::Seguro:
        return u.Celda6;
    case CasillaFactura::Otros:
        return u.Celda7;
    case CasillaFactura::DireccionProveedor:
        return u.Txt_Direccion;
    case CasillaFactura::DireccionImportador:
        return u.Direccion;
    }
    return nullptr;
}

} // namespace nbx
