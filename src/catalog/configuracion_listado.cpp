/*
 * Helpers behind a list window's configuration. They parse child-table entries, pick the window
 * caption, and supply the date panel's period entries with the date range of each. They also
 * decide which toolbar commands show. PeriodosListado and RangoPeriodo must use the same strings,
 * since the panel passes an entry of the first to the second.
 */
#include "catalog/configuracion_listado.h"

namespace nbx {

QList<TablaHija> LeerTablasHijas(const QStringList &entradas)
{
    QList<TablaHija> r;
    for (const QString &e : entradas) {
        // Example: "detalle, id_factura, x" gives {"detalle", "id_factura"}. "detalle" alone, or
        // an entry with a blank first or second part, adds nothing.
        const QStringList partes = e.split(u',');
        if (partes.size() < 2 || partes.at(0).trimmed().isEmpty() || partes.at(1).trimmed().isEmpty())
            continue;
        r.append({partes.at(0).trimmed(), partes.at(1).trimmed()});
    }
    return r;
}

QString TituloListado(const QString &titulo, const QString &tabla)
{
    // Only an empty caption is replaced; a caption of spaces is kept as it is.
    return titulo.isEmpty() ? QStringLiteral("Catálogo de ") + tabla : titulo;
}

QStringList PeriodosListado()
{
    // Both the display order and the exact spelling matter: RangoPeriodo recognises only these
    // texts.
    return {QStringLiteral("Mes Actual"),      QStringLiteral("Año Actual"),
            QStringLiteral("Ultimo Año"),      QStringLiteral("Ultimo Mes"),
            QStringLiteral("Ultimo Semestre"), QStringLiteral("Ultimo Trimestre")};
}

bool RangoPeriodo(const QString &periodo, const QDate &hoy, QDate &desde, QDate &hasta)
{
    // The month-based periods count back from the first of the current month.
    const QDate primeroMes(hoy.year(), hoy.month(), 1);
    hasta = hoy;
    if (periodo == QLatin1String("Mes Actual")) {
        desde = primeroMes;
    } else if (periodo == QStringLiteral("Año Actual")) {
        desde = QDate(hoy.year(), 1, 1);
    } else if (periodo == QStringLiteral("Ultimo Año")) {
        desde = QDate(hoy.year() - 1, 1, 1);
        hasta = QDate(hoy.year() - 1, 12, 31);
    } else if (periodo == QLatin1String("Ultimo Mes")) {
        desde = primeroMes.addMonths(-1);
        // QDate::addMonths clamps to the month's last day: from day 31, the end lands on the last
        // day of a shorter previous month.
        hasta = hoy.addMonths(-1);
    } else if (periodo == QLatin1String("Ultimo Semestre")) {
        // Example: hoy in month 8 gives desde as the first of month 2, and hasta stays today.
        desde = primeroMes.addMonths(-6);
    } else if (periodo == QLatin1String("Ultimo Trimestre")) {
        desde = primeroMes.addMonths(-3);
    } else {
        // By this point hasta has already been set to hoy, while desde keeps whatever it held.
        return false;
    }
    return true;
}

QString ConfiguracionListado::tituloVentana() const
{
    return TituloListado(titulo, tabla);
}

bool ConfiguracionListado::esDocumento() const
{
    // These are the two document tables; the special search is offered only for them.
    return tabla == QLatin1String("bl") || tabla == QLatin1String("facturas");
}

bool ConfiguracionListado::muestra(BotonListado boton) const
{
    // Standard commands show unless hidden. The two record-processing commands show only for
    // cavoec_request, and the special search only for documents. Every other command needs to be
    // in visibles, so listing it in ocultos has no effect.
    switch (boton) {
    case BotonListado::Nuevo:
    case BotonListado::Editar:
    case BotonListado::Borrar:
    case BotonListado::Buscar:
    case BotonListado::Actualizar:
    case BotonListado::Exportar:
    case BotonListado::Maximizar:
        return !ocultos.contains(boton);
    case BotonListado::ProcesarRegistro:
    case BotonListado::ImprimirEmbarque:
        return tabla == QLatin1String("cavoec_request") && !ocultos.contains(boton);
    case BotonListado::BusquedaEspecial:
        return esDocumento() && !ocultos.contains(boton);
    default:
        return visibles.contains(boton);
    }
}

} // namespace nbx
