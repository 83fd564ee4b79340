/*
 * Looks up and checks the minimum descriptions and characteristics of tariff lines against catalog
 * tables. CatalogoDescripciones pairs a connection with the catalogs' table prefix; buscarInciso
 * finds the shortest prefix of a tariff code that has labels, and aplica, requiere and
 * RevisarFactura build on it. Text helpers compose the strings that are stored and compared.
 * VerificarDescripcionesMinimas compares scratch tables with grid lines. The lines themselves
 * travel through a temporary table: PrepararLineasDescripciones, then LeerLineasDescripciones,
 * then DescartarLineasDescripciones, all on the same connection, since a temporary table exists
 * only on the connection that created it.
 */
#include "catalog/descripciones_minimas.h"

#include "app/escritor_filas.h"
#include "app/sesion.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace nbx {

namespace {

// Line break used inside the mismatch message.
const QString kCrLf = QStringLiteral("\r\n");

QString TipoNormalizado(const QString &tipo)
{
    return tipo.trimmed().toUpper();
}

// Example: Marcadores(3) gives "?,?,?"; the count must match the prefixes bound.
QString Marcadores(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m.append(QStringLiteral("?"));
    return m.join(u',');
}

// Characters after the first ".", or -1 without one.
qsizetype Decimales(const QString &texto)
{
    // Examples: "12.345" gives 3, "12." gives 0, "12" gives -1.
    const qsizetype punto = texto.indexOf(u'.');
    return punto < 0 ? -1 : texto.size() - punto - 1;
}

// Gives "No se pudo verificar <que> (<server message>)".
QString NoSePudoVerificar(const QString &que, const Resultado &r)
{
    return QStringLiteral("No se pudo verificar ") + que + QStringLiteral(" (") + r.mensaje + u')';
}

} // namespace

// Exact, case-sensitive match on the label code.
bool BusquedaInciso::contiene(const QString &codigo) const
{
    for (const EtiquetaInciso &e : etiquetas) {
        if (e.codigo == codigo)
            return true;
    }
    return false;
}

// Duplicate codes are dropped, and the first-seen order is kept.
QStringList BusquedaInciso::codigos() const
{
    QStringList r;
    for (const EtiquetaInciso &e : etiquetas) {
        if (!r.contains(e.codigo))
            r.append(e.codigo);
    }
    return r;
}

Listado BusquedaInciso::ofrecidas(const Listado &todas) const
{
    // When no prefix matched, every label stays on offer.
    if (!encontrada())
        return todas;
    Listado r;
    QSet<QString> vistos;
    for (const EtiquetaInciso &e : etiquetas) {
        if (vistos.contains(e.codigo))
            continue;
        vistos.insert(e.codigo);
        // Each code is offered once, as the value, with "code-description" as the display text.
        r.append({e.codigo, e.codigo + u'-' + e.descripcion});
    }
    return r;
}

QString PreguntaNoAplica(bool caracteristicas)
{
    return (caracteristicas ? QStringLiteral("El inciso arancelario no aplica para Características")
                            : QStringLiteral("El inciso arancelario no aplica para Descripciones Minimas")) +
           QStringLiteral("\n\n¿Desea Continuar?");
}

QStringList PrefijosPartida(const QString &partida)
{
    // Example: "01012100" gives "0101", "01012", "010121", "0101210", "01012100". Fewer than 4
    // characters give nothing, and characters past the tenth are never used.
    const QString p = partida.trimmed();
    QStringList r;
    for (int largo = 4; largo <= 10 && largo <= p.size(); ++largo)
        r.append(p.left(largo));
    return r;
}

CatalogoDescripciones::CatalogoDescripciones(const QSqlDatabase &db, const QString &prefijo)
    : m_db(db), m_prefijo(prefijo)
{
}

CatalogoDescripciones CatalogoDescripciones::deDocumentos()
{
    return {ConexionDocumentos(), PrefijoCatalogos()};
}

QString CatalogoDescripciones::tabla(const QString &nombre) const
{
    // The prefix is prepended as it is; only the table name is quoted.
    return m_prefijo + CitarIdentificador(nombre);
}

Resultado CatalogoDescripciones::buscarInciso(const QString &partida, int tipoCatalogo, bool soloActivos,
                                              BusquedaInciso &busqueda) const
{
    // Cleared first, so a failure or a short code leaves an empty search.
    busqueda = {};
    const QStringList prefijos = PrefijosPartida(partida);
    // Too short for any prefix: success, with nothing found.
    if (prefijos.isEmpty())
        return Resultado::exito();
    // All lengths in one statement; the shortest one with rows wins.
    Parametros p;
    for (const QString &x : prefijos)
        p.append(x);
    // Appended after the prefixes to match the placeholder order of the statement.
    p.append(tipoCatalogo);
    const QString sql = QStringLiteral("SELECT inciso, codigo_etiqueta, descripcion, activo FROM ") +
                        tabla(QStringLiteral("cat_iniciso_descripcion_caracteristicas")) +
                        QStringLiteral(" WHERE inciso IN (") + Marcadores(prefijos.size()) +
                        QStringLiteral(") AND tipo_catalogo = ?") +
                        (soloActivos ? QStringLiteral(" AND activo = 1") : QString()) +
                        QStringLiteral(" ORDER BY CHAR_LENGTH(inciso), orden, id");
    QSqlQuery q(m_db);
    if (!EjecutarConsulta(q, sql, p))
        return Resultado::fallo(q, QStringLiteral("BuscarInciso"));
    // Rows come sorted by prefix length, so the first row fixes the shortest matching prefix.
    // Example: rows for "0101" and "010121" keep only the labels of "0101"; the loop stops at the
    // first longer inciso.
    int largo = -1;
    while (q.next()) {
        const QString inciso = q.value(0).toString();
        if (largo < 0) {
            largo = int(inciso.size());
            busqueda.inciso = inciso;
        } else if (inciso.size() != largo) {
            break;
        }
        // A label counts as active only when its activo column is 1.
        busqueda.etiquetas.append({q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() == 1});
    }
    return Resultado::exito();
}

Resultado CatalogoDescripciones::aplica(const QString &partida, bool &aplica) const
{
    BusquedaInciso b;
    // Checks the trade-name catalog including inactive labels, while requiere checks only active
    // characteristic labels. On a failed query the flag is false and the failure is returned.
    const Resultado r = buscarInciso(partida, kCatalogoNombreComercial, false, b);
    aplica = r && b.encontrada();
    return r;
}

Resultado CatalogoDescripciones::requiere(const QString &partida, bool &requiere) const
{
    BusquedaInciso b;
    const Resultado r = buscarInciso(partida, kCatalogoCaracteristicas, true, b);
    requiere = r && b.encontrada();
    return r;
}

Resultado CatalogoDescripciones::etiquetas(int tipoCatalogo, Listado &lista) const
{
    // Cleared before the query, so a failure leaves an empty list.
    lista.clear();
    QSqlQuery q(m_db);
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT codigo_etiqueta, nombre_etiqueta FROM ") +
                              tabla(QStringLiteral("cat_descripciones_minimas_tablas")) +
                              QStringLiteral(" WHERE tipo_catalogo = ? ORDER BY codigo_etiqueta"),
                          {tipoCatalogo}))
        return Resultado::fallo(q, QStringLiteral("Etiquetas"));
    while (q.next())
        lista.append({q.value(0).toString(), q.value(0).toString() + u'-' + q.value(1).toString()});
    return Resultado::exito();
}

namespace {

// LeerValor reads these columns by position, so any change here must keep their order.
const QString kColumnasValor =
    QStringLiteral("c.codigo_detalle, c.descripcion, c.cantidad_registros, v.tipo");

ValorCatalogo LeerValor(const QSqlQuery &q)
{
    ValorCatalogo v;
    v.codigo = q.value(0).toString();
    v.descripcion = q.value(1).toString();
    // A NULL count leaves cantidad unset.
    if (!q.value(2).isNull())
        v.cantidad = q.value(2).toInt();
    // Upper-cased and trimmed, so it compares with "C", "N" and "T". Through the LEFT JOIN, a code
    // with no value row gets an empty type.
    v.tipo = TipoNormalizado(q.value(3).toString());
    return v;
}

} // namespace

Resultado CatalogoDescripciones::valores(const QString &etiqueta, QList<ValorCatalogo> &valores) const
{
    valores.clear();
    QSqlQuery q(m_db);
    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT ") + kColumnasValor + QStringLiteral(" FROM ") +
                tabla(QStringLiteral("cat_descripciones_minimas_codigos")) + QStringLiteral(" c LEFT JOIN ") +
                tabla(QStringLiteral("cat_descripciones_minimas_valores")) +
                QStringLiteral(" v ON v.codigo_valor = c.codigo_detalle WHERE c.codigo_etiqueta = ? "
                               "ORDER BY c.codigo_detalle"),
            {etiqueta}))
        return Resultado::fallo(q, QStringLiteral("Valores"));
    while (q.next())
        valores.append(LeerValor(q));
    return Resultado::exito();
}

Resultado CatalogoDescripciones::valor(const QString &etiqueta, const QString &codigo,
                                       std::optional<ValorCatalogo> &valor) const
{
    // No matching code still counts as success, with the optional left empty.
    valor.reset();
    QSqlQuery q(m_db);
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT ") + kColumnasValor + QStringLiteral(" FROM ") +
                              tabla(QStringLiteral("cat_descripciones_minimas_codigos")) +
                              QStringLiteral(" c LEFT JOIN ") +
                              tabla(QStringLiteral("cat_descripciones_minimas_valores")) +
                              QStringLiteral(" v ON v.codigo_valor = c.codigo_detalle "
                                             "WHERE c.codigo_etiqueta = ? AND c.codigo_detalle = ? LIMIT 1"),
                          {etiqueta, codigo}))
        return Resultado::fallo(q, QStringLiteral("Valor"));
    if (q.next())
        valor = LeerValor(q);
    return Resultado::exito();
}

bool EsNumeroMinimo(const QString &texto)
{
    // Accepts "12", "+1.5", ".5" and "3."; rejects "", "1e3" and "1,5".
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return numero.match(texto.trimmed()).hasMatch();
}

ComprobacionTexto ComprobarTexto(const QString &tipo, const QString &texto)
{
    using Estado = ComprobacionTexto::Estado;
    // By type: "C" must have no text; "N" needs a number below 1000 with at most two decimals; "T"
    // needs text of at most kLargoMaximoTextoMinimo characters. Any other type is rejected with no
    // message. Blank C text, and valid N and T text, return a default ComprobacionTexto.
    const QString t = texto.trimmed();
    const QString k = TipoNormalizado(tipo);
    if (k == u"C") {
        if (t.isEmpty())
            return {};
        return {Estado::Preguntar, QStringLiteral("El codigo seleccionado no aplica Texto Libre")};
    }
    if (k == u"N") {
        if (t.isEmpty())
            return {Estado::Preguntar, QStringLiteral("Debe ingresar  valor numerico casilla Texto Libre")};
        if (!EsNumeroMinimo(t))
            return {Estado::Preguntar, QStringLiteral("El codigo seleccionado debe ser un valor numerico")};
        // The range is checked before the decimals. "999.99" passes, "1000" fails here, and
        // "12.345" fails on the next check because Decimales gives 3.
        if (t.toDouble() >= 1000.0)
            return {Estado::Preguntar, QStringLiteral("El valor no debe ser mayor a 999.99")};
        if (Decimales(t) >= 3)
            return {Estado::Preguntar, QStringLiteral("El valor decimal no debe ser mayor a XXX.99")};
        return {};
    }
    if (k == u"T") {
        if (t.isEmpty())
            return {Estado::Preguntar, QStringLiteral("Debe ingresar  valor casilla Texto Libre")};
        if (t.size() > kLargoMaximoTextoMinimo)
            return {Estado::Preguntar, QStringLiteral("La cantidad de caracteres debe ser menor a 150")};
        return {};
    }
    return {Estado::Rechazado, {}};
}

QString PreguntaConfirmacion(const QString &motivo)
{
    return motivo + QStringLiteral("\n\n¿Confirma que desea continuar de todas formas?");
}

QString TextoDescripcionMinima(const FilaMinima &fila)
{
    // Joined with one space; if either part is empty, the other is returned alone.
    if (fila.texto.isEmpty())
        return fila.descripcion;
    if (fila.descripcion.isEmpty())
        return fila.texto;
    return fila.descripcion + u' ' + fila.texto;
}

QString TextoCaracteristicas(const QList<FilaMinima> &filas, const QHash<QString, QString> &nombres)
{
    QStringList partes;
    for (const FilaMinima &f : filas) {
        // Each part is the label's name, followed by the description and text when present. Parts
        // are joined with "|". Example: name "Color", description "Rojo" and no text give "Color
        // Rojo". An unknown label gives an empty name.
        QString parte = nombres.value(f.etiqueta);
        if (!f.descripcion.isEmpty())
            parte += u' ' + f.descripcion;
        if (!f.texto.isEmpty())
            parte += u' ' + f.texto;
        partes.append(parte);
    }
    return partes.join(u'|');
}

Resultado LeerTextoDescripcionMinima(const CatalogoDescripciones &catalogo, const QString &tabla,
                                     std::optional<qint64> orden, QString &texto)
{
    texto.clear();
    QSqlQuery q(catalogo.db());
    const QString sql = QStringLiteral("SELECT descripcion_catalogo, texto FROM ") +
                        CitarNombreCalificado(tabla) +
                        (orden ? QStringLiteral(" WHERE orden = ?") : QString()) + QStringLiteral(" LIMIT 1");
    if (!EjecutarConsulta(q, sql, orden ? Parametros{*orden} : Parametros{}))
        return Resultado::fallo(q, QStringLiteral("LeerDescripcionMinima"));
    // No row: the text stays empty and the call still succeeds.
    if (q.next()) {
        FilaMinima f;
        f.descripcion = q.value(0).toString();
        f.texto = q.value(1).toString();
        texto = TextoDescripcionMinima(f);
    }
    return Resultado::exito();
}

Resultado LeerTextoCaracteristicas(const CatalogoDescripciones &catalogo, const QString &tabla,
                                   std::optional<qint64> orden, QString &texto)
{
    texto.clear();
    QSqlQuery q(catalogo.db());
    // The LEFT JOIN keeps characteristics whose label has no catalog name; they get an empty name.
    const QString sql =
        QStringLiteral("SELECT c.nombre_catalogo, t.nombre_etiqueta, c.descripcion_catalogo, c.texto FROM ") +
        CitarNombreCalificado(tabla) + QStringLiteral(" c LEFT JOIN ") +
        catalogo.tabla(QStringLiteral("cat_descripciones_minimas_tablas")) +
        QStringLiteral(" t ON t.codigo_etiqueta = c.nombre_catalogo") +
        (orden ? QStringLiteral(" WHERE c.orden = ?") : QString()) +
        QStringLiteral(" ORDER BY c.id_caracteristicas");
    if (!EjecutarConsulta(q, sql, orden ? Parametros{*orden} : Parametros{}))
        return Resultado::fallo(q, QStringLiteral("LeerCaracteristicas"));
    QList<FilaMinima> filas;
    QHash<QString, QString> nombres;
    while (q.next()) {
        FilaMinima f;
        f.etiqueta = q.value(0).toString();
        f.descripcion = q.value(2).toString();
        f.texto = q.value(3).toString();
        // Keyed by label; a repeated label just sets the same name again.
        nombres.insert(f.etiqueta, q.value(1).toString());
        filas.append(f);
    }
    texto = TextoCaracteristicas(filas, nombres);
    return Resultado::exito();
}

namespace {

// Rows per line key of a scratch table.
Resultado ContarPorOrden(const QSqlDatabase &db, const QString &tabla, QHash<qint64, int> &cuentas)
{
    // An orden that has no rows is absent from the map, which callers read as a count of 0.
    cuentas.clear();
    QSqlQuery q(db);
    if (!EjecutarConsulta(q, QStringLiteral("SELECT orden, COUNT(*) FROM ") + CitarNombreCalificado(tabla) +
                                 QStringLiteral(" GROUP BY orden")))
        return Resultado::fallo(q, QStringLiteral("ContarFilas"));
    while (q.next())
        cuentas.insert(q.value(0).toLongLong(), q.value(1).toInt());
    return Resultado::exito();
}

} // namespace

QStringList VerificarDescripcionesMinimas(const CatalogoDescripciones &catalogo, const TablasMinimas &tablas,
                                          const QList<LineaDescripcion> &lineas)
{
    QStringList hallazgos;
    QHash<qint64, int> nombres, caracteristicas;
    QHash<qint64, QString> textos;
    // Each read runs only while the previous ones succeeded, so leido holds the first failure.
    Resultado leido = ContarPorOrden(catalogo.db(), tablas.nombreComercial, nombres);
    if (leido)
        leido = ContarPorOrden(catalogo.db(), tablas.caracteristicas, caracteristicas);
    if (leido) {
        QSqlQuery q(catalogo.db());
        if (EjecutarConsulta(q, QStringLiteral("SELECT orden, descripcion_catalogo, texto FROM ") +
                                    CitarNombreCalificado(tablas.nombreComercial))) {
            while (q.next()) {
                const qint64 orden = q.value(0).toLongLong();
                // Only the first row of each orden gives the expected text.
                if (textos.contains(orden))
                    continue;
                FilaMinima f;
                f.descripcion = q.value(1).toString();
                f.texto = q.value(2).toString();
                textos.insert(orden, TextoDescripcionMinima(f));
            }
        } else {
            leido = Resultado::fallo(q, QStringLiteral("LeerDescripcionesMinimas"));
        }
    }

    // Caches requiere per trimmed tariff code, so each distinct code is queried once. A failed
    // lookup is not cached, so it is retried on later lines.
    QHash<QString, bool> requeridas;
    for (const LineaDescripcion &l : lineas) {
        const QString k = QString::number(l.clave);
        const QString partida = l.partida.trimmed();
        auto it = requeridas.constFind(partida);
        if (it == requeridas.constEnd()) {
            bool requiere = false;
            const Resultado r = catalogo.requiere(partida, requiere);
            if (!r) {
                hallazgos.append(
                    NoSePudoVerificar(QStringLiteral("las Descripciones Minimas de la linea : ") + k, r));
                continue;
            }
            it = requeridas.insert(partida, requiere);
        }
        // Lines whose code needs no descriptions skip every other check.
        if (!it.value())
            continue;
        // A failure to read the scratch tables is reported once for each line that requires
        // descriptions.
        if (!leido) {
            hallazgos.append(
                NoSePudoVerificar(QStringLiteral("las Descripciones Minimas de la linea : ") + k, leido));
            continue;
        }
        if (nombres.value(l.clave) == 0) {
            hallazgos.append(QStringLiteral("No se ingreso Descripciones Minimas para la linea : ") + k);
        } else {
            // The comparison is exact and case-sensitive, against the text built the same way
            // LeerTextoDescripcionMinima builds it.
            const QString esperada = textos.value(l.clave);
            if (esperada != l.descripcion)
                hallazgos.append(
                    QStringLiteral("!!ERROR!! En la línea ") + k +
                    QStringLiteral(") La Descripción Mínima ingresada :") + kCrLf + u'[' + l.descripcion +
                    u']' + kCrLf + QStringLiteral(" NO coincide con la Descripción esperada por SAT: ") +
                    kCrLf + u'[' + esperada + u']' + kCrLf +
                    QStringLiteral(" Evite errores y multas revisando la información. ") + kCrLf);
        }
        // Checked even when the trade-name rows are missing, so one line can yield two findings.
        if (caracteristicas.value(l.clave) == 0)
            hallazgos.append(
                QStringLiteral("No se ingreso Caracteristicas(Descripciones Minimas) para la linea : ") + k);
    }
    return hallazgos;
}

QString HallazgoValor(AmbitoRevision ambito, const QString &tipo, const QString &valor, const QString &texto)
{
    const bool nombre = ambito == AmbitoRevision::NombreComercial;
    const QString k = TipoNormalizado(tipo);
    const QString t = texto.trimmed();
    const QString codigo = QStringLiteral("codigo :") + valor;
    const QString seIngreso = QStringLiteral(", se ingreso :") + texto;
    const QString prefijo =
        nombre ? QStringLiteral("Descripciones minimas: ") : QStringLiteral("Caracteristicas :  ");
    if (k == u"C") {
        if (t.isEmpty())
            return {};
        // For type C, the characteristic prefix carries a single space.
        return (nombre ? prefijo : QStringLiteral("Caracteristicas : ")) +
               QStringLiteral("El valor ingresado no aplica para el codigo seleccionado, ") + codigo +
               seIngreso;
    }
    if (k == u"N") {
        if (t.isEmpty())
            return prefijo +
                   QStringLiteral("No se ingreso valor para el codigo seleccionado, debe ser Numerico, ") +
                   codigo;
        if (!EsNumeroMinimo(t))
            return prefijo +
                   QStringLiteral("El valor ingresado para el codigo seleccionado, debe ser Numerico, ") +
                   codigo + seIngreso;
        // Trade names are checked only for presence and numeric form; the range and decimal checks
        // apply to characteristics only.
        if (nombre)
            return {};
        if (t.toDouble() >= 1000.0)
            return QStringLiteral(
                       "Caracteristicas: El valor ingresado para el codigo seleccionado, es mayor a "
                       "999.99, ") +
                   codigo + seIngreso;
        // Same limit as ComprobarTexto: more than two decimals, so "1.234" is reported and "1.23"
        // is not.
        if (Decimales(t) > 2)
            return QStringLiteral(
                       "Caracteristicas: El valor ingresado para el codigo seleccionado, el valor decimal "
                       "no debe ser mayor a XXX.99, ") +
                   codigo + seIngreso;
        return {};
    }
    // Type T is checked only for being empty, not for length. Any other type, including the empty
    // type of a value missing from the catalog, gives no finding.
    if (k == u"T" && t.isEmpty())
        return prefijo + QStringLiteral("No se ingreso valor para el codigo seleccionado, ") + codigo;
    return {};
}

Resultado RevisarFactura(const CatalogoDescripciones &catalogo, qint64 idFactura,
                         QList<HallazgoLinea> &hallazgos)
{
    // Findings are appended line by line, so a failure part-way returns with the findings gathered
    // so far.
    hallazgos.clear();
    const QSqlDatabase &db = catalogo.db();
    QSqlQuery lineas(db);
    if (!EjecutarConsulta(
            lineas,
            QStringLiteral("SELECT id_linea, partida, descripcion, caracteristicas FROM facturas_detalle "
                           "WHERE id_factura = ? ORDER BY id_linea"),
            {idFactura}))
        return Resultado::fallo(lineas, QStringLiteral("RevisarFactura"));
    // The value table's qualified name is built once and used in both passes.
    const QString valores = catalogo.tabla(QStringLiteral("cat_descripciones_minimas_valores"));
    while (lineas.next()) {
        HallazgoLinea base;
        base.idLinea = lineas.value(0).toLongLong();
        base.partida = lineas.value(1).toString();
        base.descripcion = lineas.value(2).toString();
        base.caracteristicas = lineas.value(3).toString();
        // Every finding copies the line's data, so one line can produce several entries.
        const auto agregar = [&](const QString &mensaje) {
            HallazgoLinea h = base;
            h.mensaje = mensaje;
            hallazgos.append(h);
        };

        struct Leida
        {
            QString etiqueta, valor, texto, tipo;
        };
        QList<Leida> nombres, caracteristicas;
        // Two passes with the same query shape: trade names first, then characteristics in their
        // entry order.
        for (const bool esNombre : {true, false}) {
            QSqlQuery q(db);
            const QString sql =
                QStringLiteral("SELECT f.nombre_catalogo, f.valor_catalogo, f.texto, v.tipo FROM ") +
                (esNombre ? QStringLiteral("facturas_item_nombre_comercial")
                          : QStringLiteral("facturas_item_caracteristicas")) +
                QStringLiteral(" f LEFT JOIN ") + valores +
                QStringLiteral(
                    " v ON v.codigo_valor = f.valor_catalogo WHERE f.id_factura = ? AND f.orden = ? ") +
                (esNombre ? QStringLiteral("ORDER BY f.orden")
                          : QStringLiteral("ORDER BY f.orden, f.id_caracteristicas"));
            // The values follow the placeholder order; f.orden holds the invoice line id.
            if (!EjecutarConsulta(q, sql, {idFactura, base.idLinea}))
                return Resultado::fallo(q, QStringLiteral("RevisarFactura"));
            while (q.next())
                (esNombre ? nombres : caracteristicas)
                    .append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString()});
        }

        BusquedaInciso busqueda;
        // Looks for active characteristic labels; a failed lookup ends the whole review.
        if (Resultado r = catalogo.buscarInciso(base.partida, kCatalogoCaracteristicas, true, busqueda); !r)
            return r;
        // When no prefix applies, entries that are present are reported and nothing else is
        // checked.
        if (!busqueda.encontrada()) {
            if (!nombres.isEmpty())
                agregar(QStringLiteral("Se ingreso Descripciones Minimas para el item, y este no aplica "));
            if (!caracteristicas.isEmpty())
                agregar(QStringLiteral(
                    "Se ingreso Caracteristicas (Descripciones Minimas) para el item, y este no "
                    "aplica "));
            continue;
        }

        if (nombres.isEmpty()) {
            agregar(QStringLiteral("No se ingreso Descripciones Minimas para el item "));
        } else {
            // Only the first trade-name row is checked.
            const Leida &n = nombres.first();
            if (const QString h = HallazgoValor(AmbitoRevision::NombreComercial, n.tipo, n.valor, n.texto);
                !h.isEmpty())
                agregar(h);
        }

        if (caracteristicas.isEmpty()) {
            agregar(QStringLiteral(
                "Caracteristicas: No se ingreso Caracteristicas (Descripciones Minimas) para el "
                "item "));
            // Without characteristics, the check that every label is present is skipped.
            continue;
        }
        QStringList presentes;
        for (const Leida &c : caracteristicas) {
            presentes.append(c.etiqueta);
            if (const QString h = HallazgoValor(AmbitoRevision::Caracteristica, c.tipo, c.valor, c.texto);
                !h.isEmpty())
                agregar(h);
        }
        // Every label of the prefix, active or not, must be there.
        QSqlQuery codigos(db);
        // The labels come from the exact prefix that buscarInciso found.
        if (!EjecutarConsulta(
                codigos,
                QStringLiteral("SELECT codigo_etiqueta FROM ") +
                    catalogo.tabla(QStringLiteral("cat_iniciso_descripcion_caracteristicas")) +
                    QStringLiteral(" WHERE inciso = ? AND tipo_catalogo = ? ORDER BY orden, id"),
                {busqueda.inciso, kCatalogoCaracteristicas}))
            return Resultado::fallo(codigos, QStringLiteral("RevisarFactura"));
        QStringList vistos;
        while (codigos.next()) {
            const QString codigo = codigos.value(0).toString();
            // A label listed twice is checked, and reported, only once.
            if (vistos.contains(codigo))
                continue;
            vistos.append(codigo);
            if (!presentes.contains(codigo))
                agregar(QStringLiteral("Caracteristicas : No se ingreso el codigo :") + codigo);
        }
    }
    return Resultado::exito();
}

Resultado PrepararLineasDescripciones(const QSqlDatabase &db, const QList<LineaDescripcion> &lineas,
                                      QString &tabla)
{
    // The name is fixed within the session's temporary base, so preparing again replaces the
    // previous table.
    tabla = sesion().BaseTemporal + QStringLiteral(".lineas_descripciones");
    const QString t = CitarNombreCalificado(tabla);
    QSqlQuery q(db);
    // Dropped first, so a repeated preparation starts from an empty table.
    if (!EjecutarConsulta(q, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + t))
        return Resultado::fallo(q, QStringLiteral("PrepararLineas"));
    // Wide columns: the grid may hold texts longer than the invoice's columns until its checks run.
    if (!EjecutarConsulta(q, QStringLiteral("CREATE TEMPORARY TABLE ") + t +
                                 QStringLiteral(" (posicion INT NOT NULL, linea BIGINT NOT NULL, "
                                                "partida VARCHAR(100) NOT NULL DEFAULT '', "
                                                "descripcion TEXT NOT NULL, caracteristicas TEXT NOT NULL, "
                                                "PRIMARY KEY (posicion), KEY (linea)) ENGINE=InnoDB "
                                                "DEFAULT CHARSET=utf8mb4")))
        return Resultado::fallo(q, QStringLiteral("PrepararLineas"));
    InsercionMultiple ins(db, tabla,
                          {QStringLiteral("posicion"), QStringLiteral("linea"), QStringLiteral("partida"),
                           QStringLiteral("descripcion"), QStringLiteral("caracteristicas")});
    // posicion counts from 1 in grid order. It is the primary key, and LeerLineasDescripciones
    // sorts by it to give the lines back in the same order.
    int posicion = 0;
    for (const LineaDescripcion &l : lineas) {
        if (Resultado r = ins.agregar(
                QList<QVariant>{++posicion, l.clave, l.partida, l.descripcion, l.caracteristicas});
            !r)
            return r;
    }
    // The result of terminar is the result of the whole preparation.
    return ins.terminar();
}

Resultado LeerLineasDescripciones(const QSqlDatabase &db, const QString &tabla,
                                  QList<LineaDescripcion> &lineas)
{
    lineas.clear();
    QSqlQuery q(db);
    // Sorting by posicion restores the order of the grid.
    if (!EjecutarConsulta(q, QStringLiteral("SELECT linea, partida, descripcion, caracteristicas FROM ") +
                                 CitarNombreCalificado(tabla) + QStringLiteral(" ORDER BY posicion")))
        return Resultado::fallo(q, QStringLiteral("LeerLineas"));
    while (q.next())
        lineas.append(
            {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return Resultado::exito();
}

void DescartarLineasDescripciones(const QSqlDatabase &db, const QString &tabla)
{
    QSqlQuery q(db);
    // The result is not checked; IF EXISTS makes a second discard harmless.
    q.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + CitarNombreCalificado(tabla));
}

} // namespace nbx
