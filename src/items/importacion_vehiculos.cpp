/*
 * Turns the lines of a supplier's import file into vehicle grid rows. preparar must run first. It
 * pairs each structure field with its position in the format and with the grid column whose
 * caption matches its name, and it records where the invoice number and the tariff line sit. leer
 * then registers each field's catalogue lookup with the given ConsultorCatalogo and keeps only the
 * lines whose invoice, and tariff line when configured, match. It translates or copies each field,
 * replaces empty values and bad numbers with the field's default, and gathers messages and line
 * counts. The results stay in the object until they are taken.
 */
#include "items/importacion_vehiculos.h"

#include "app/rutinas.h"
#include "catalog/archivo_importacion.h"
#include "items/vehiculos.h"

namespace nbx {

namespace {
// EsNumero, with the common form of a file's numbers (digits, a point and digits) told apart
// without the general parser: a long file has several numbers a line.
bool esNumero(const QString &texto)
{
    // Fast path: optional sign, digits, then optionally a point followed by digits. Anything else,
    // including "12." or ".5", goes to EsNumero.
    const QStringView t = QStringView(texto).trimmed();
    qsizetype i = !t.isEmpty() && (t.front() == u'-' || t.front() == u'+') ? 1 : 0;
    const qsizetype inicio = i;
    while (i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9')
        ++i;
    if (i > inicio && i < t.size() && t.at(i) == u'.') {
        const qsizetype decimales = ++i;
        while (i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9')
            ++i;
        if (i == decimales)
            return EsNumero(texto);
    }
    // For example, "-12.50" stops with i equal to the size and returns true; text longer than 30
    // characters falls through to EsNumero.
    if (i > inicio && i == t.size() && t.size() <= 30)
        return true;
    return EsNumero(texto);
}
} // namespace

ImportacionVehiculos::ImportacionVehiculos(const FormatoImportacion &formato,
                                           const EstructuraImportacion &estructura,
                                           const QStringList &titulos, bool csv)
    : m_formato(formato), m_estructura(estructura), m_titulos(titulos), m_csv(csv)
{
    // Replaces the stored format's delimiter for CSV files only.
    if (m_csv)
        m_formato.delimitador = QStringLiteral(",");
}

Resultado ImportacionVehiculos::preparar()
{
    // Cleared so that preparar can run again on the same object.
    m_campos.clear();
    m_posFactura.reset();
    m_posPartida.reset();
    for (const CampoEstructura &e : std::as_const(m_estructura.campos)) {
        Campo c;
        c.estructura = e;
        c.posicion = m_formato.campo(e.id);
        // Columns are 1-based and the first matching caption wins. A field without a matching
        // caption keeps columna -1 and is not read, but it can still supply the invoice or tariff
        // position.
        for (qsizetype i = 0; i < m_titulos.size(); ++i) {
            if (m_titulos.at(i).toUpper() == e.nombre.toUpper()) {
                c.columna = int(i + 1);
                break;
            }
        }
        // The invoice and tariff positions come from the first field whose default value is
        // exactly factura or partida.
        if (!m_posFactura && e.valor == QLatin1String("factura"))
            m_posFactura = c.posicion;
        if (!m_posPartida && e.valor == QLatin1String("partida"))
            m_posPartida = c.posicion;
        if (c.columna > 0) {
            // A field is numeric only when its default is exactly "0" or "0.00".
            c.numerico = e.valor == QLatin1String("0") || e.valor == QLatin1String("0.00");
            // A field whose lookup cannot be built stops preparation with that result.
            const Resultado r = BusquedaDeCampo(e, m_formato.descripcion, c.busqueda);
            if (!r)
                return r;
            m_campos.append(c);
        }
    }
    if (!m_posFactura)
        return Resultado::rechazo(QStringLiteral(
            "No se ha especificado la posición para la factura en la configuración de la importación"));
    // The tariff filter applies only when its field exists and has a nonzero start.
    m_conPartida = m_posPartida && m_posPartida->inicio != 0;
    return Resultado::exito();
}

Resultado ImportacionVehiculos::leer(ArchivoImportacion &archivo, const QString &factura,
                                     const QString &partida, ConsultorCatalogo &consultor,
                                     const std::function<bool(qint64, qint64)> &progreso)
{
    m_filas.clear();
    m_mensajes.clear();
    m_lineasArchivo = m_lineasFactura = m_omitidas = 0;
    // Guards against leer being called before a successful preparar.
    if (!m_posFactura)
        return Resultado::rechazo(QStringLiteral("La importación no está preparada"));

    for (Campo &c : m_campos)
        c.consulta = c.busqueda ? consultor.registrar(*c.busqueda) : -1;
    LineaImportacion linea = LineaImportacion::de(m_formato);
    const QString numero = factura.trimmed();
    const QString suPartida = partida.trimmed();
    QString texto;
    while (archivo.siguiente(texto)) {
        ++m_lineasArchivo;
        // On every 500th line the callback may stop the run; the partial rows and messages are
        // dropped, so a stopped import hands over nothing.
        if (progreso && m_lineasArchivo % 500 == 0 && !progreso(archivo.posicion(), archivo.tamanio())) {
            m_filas.clear();
            m_mensajes.clear();
            return Resultado::cancelado(QStringLiteral("Importación detenida"));
        }
        linea.asignar(texto);
        // Both comparisons use the trimmed arguments; lines of other invoices or tariff lines are
        // only counted as omitted.
        if (linea.vista(*m_posFactura) != numero ||
            (m_conPartida && linea.vista(*m_posPartida) != suPartida)) {
            ++m_omitidas;
            continue;
        }
        ++m_lineasFactura;
        const auto n = [this] { return QString::number(m_lineasArchivo); };
        // Each row starts with ColumnasVehiculo empty cells, and columns without a field stay
        // empty.
        QStringList fila(ColumnasVehiculo);
        for (const Campo &c : std::as_const(m_campos)) {
            QString valor;
            // A code that the lookup does not know is kept as read, and the line reported.
            if (c.consulta >= 0) {
                const QStringView crudo = linea.vista(c.posicion);
                // An empty raw value skips the lookup.
                valor = crudo.isEmpty() ? QString() : consultor.buscar(c.consulta, crudo);
                if (valor.isEmpty() && !crudo.isEmpty()) {
                    valor = crudo.toString();
                    m_mensajes << QStringLiteral("Línea #") + n() + QStringLiteral(":  dato \"") + valor +
                                      QStringLiteral("\" no es válido para la columna \"") +
                                      c.estructura.nombre + u'"';
                }
            } else {
                valor = linea.campo(c.posicion);
            }
            const QString &defecto = c.estructura.valor;
            // An empty value takes the default. A non-numeric value in a numeric field is reported
            // and also replaced by the default; for example, default "0.00" with "abc" read gives
            // "0.00" plus a message.
            if (valor.isEmpty()) {
                valor = defecto;
            } else if (c.numerico && !esNumero(valor)) {
                m_mensajes << QStringLiteral("Línea #") + n() +
                                  QStringLiteral(
                                      ": Se ha intentado asignar un dato no numérico a la columna \"") +
                                  c.estructura.nombre + u'"';
                valor = defecto;
            }
            // columna is at least 1 here, because preparar kept only fields that matched a
            // caption.
            fila[c.columna - 1] = std::move(valor);
        }
        m_filas.append(std::move(fila));
    }
    // A final call reports the whole file as read.
    if (progreso)
        progreso(archivo.tamanio(), archivo.tamanio());
    return Resultado::exito();
}

} // namespace nbx
