/*
 * Reads and writes invoices. cargar, cargarLineas and cargarDeterminacion fill the editor's
 * structures from facturas, facturas_detalle and facturas_determinacion, and small queries answer
 * the editor's checks: signed declarations, duplicate number and series, sibling invoices of a BL,
 * and the shipping document. guardar backs up the item scratch tables, then guardarEnTransaccion
 * writes the header, history, warnings, lines, learning, item tables, determination and document
 * links in one transaction, stopping at the first failure. Only after the commit does the snapshot
 * take the stored row. Amounts are stored in US$ and shown in the invoice currency through the
 * exchange rate.
 */
#include "invoices/almacen_facturas.h"

#include "app/confirmacion.h"
#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/historial_documento.h"
#include "app/rutinas.h"
#include "invoices/comprobaciones_factura.h"
#include "invoices/tablas_item_factura.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace nbx {

namespace {

// A failure of the save names its statement the way the log of the invoice editor does.
Resultado enGuardar(Resultado r)
{
    // Successes, and failures whose proceso already starts with "Guardar", pass through unchanged.
    // For example, a failure tagged "CargarDatos" with an empty sentencia becomes
    // "Guardar(CargarDatos)".
    if (!r && !r.proceso.startsWith(QLatin1String("Guardar")))
        r.proceso = QStringLiteral("Guardar(") + (r.sentencia.isEmpty() ? r.proceso : r.sentencia) + u')';
    return r;
}

QString texto(const QVariant &v)
{
    // NULL columns read as empty text.
    return v.isNull() ? QString() : v.toString();
}

// The box as the editor shows it: the stored US$ amount in the invoice currency, to the cent.
double enMoneda(double dolares, double cambio)
{
    // For example, 250 US$ at a rate of 7.75 shows as 1937.5.
    return round2(dolares * cambio);
}

} // namespace

// Built once on first use: the table, its key, the history table, the tracked columns with their
// labels and a flag, and the action names and messages the history writes.
const DefinicionHistorial &HistorialFacturas()
{
    static const DefinicionHistorial d{
        QStringLiteral("facturas"),
        QStringLiteral("id_factura"),
        QStringLiteral("facturas_historico"),
        {
            {QStringLiteral("numero"), QStringLiteral("Número"), false},
            {QStringLiteral("serie"), QStringLiteral("Serie"), false},
            {QStringLiteral("fecha"), QStringLiteral("Fecha"), false},
            {QStringLiteral("id_moneda"), QStringLiteral("Moneda"), false},
            {QStringLiteral("id_proveedor"), QStringLiteral("Proveedor"), true},
            {QStringLiteral("id_importador"), QStringLiteral("Importador"), true},
            {QStringLiteral("id_bl"), QStringLiteral("BL"), true},
            {QStringLiteral("id_pais_origen"), QStringLiteral("País origen"), false},
            {QStringLiteral("id_pais_vendedor"), QStringLiteral("País vendedor"), false},
            {QStringLiteral("id_pais_emision"), QStringLiteral("País emisión"), false},
            {QStringLiteral("fob"), QStringLiteral("FOB"), false},
            {QStringLiteral("cif"), QStringLiteral("CIF"), false},
            {QStringLiteral("flete"), QStringLiteral("FLETE"), false},
            {QStringLiteral("seguro"), QStringLiteral("SEGURO"), false},
            {QStringLiteral("otros"), QStringLiteral("OTROS"), false},
        },
        QStringLiteral("AGREGAR"),
        QStringLiteral("MODIFICAR"),
        QStringLiteral("Se agregó factura."),
        QStringLiteral("Se modifico factura."),
    };
    return d;
}

QString TextoAdvertenciasFactura(const QStringList &advertencias)
{
    // Blank warnings are dropped, and the rest are sorted so that unique removes every repeat,
    // then joined with CRLF: {"B", "A", " ", "B"} gives "A\r\nB". An empty result makes
    // escribirAdvertencias store nothing.
    QStringList lineas;
    for (const QString &a : advertencias) {
        if (!a.trimmed().isEmpty())
            lineas.append(a);
    }
    std::sort(lineas.begin(), lineas.end());
    lineas.erase(std::unique(lineas.begin(), lineas.end()), lineas.end());
    return lineas.join(QStringLiteral("\r\n"));
}

// The history helper uses the same connection, so its statements run inside the save's
// transaction.
AlmacenFacturas::AlmacenFacturas(const QSqlDatabase &db) : m_db(db), m_historial(HistorialFacturas(), db) {}

Resultado AlmacenFacturas::cargar(qint64 idFactura, DatosFactura &d, EncabezadoFactura &e) const
{
    QSqlQuery q(m_db);
    Resultado r = ConsultarComoEscritas(
        q,
        QStringLiteral(
            "SELECT f.id_factura, f.numero, f.serie, f.chk_cancela, f.id_tipo, f.fecha, f.id_bl, "
            "f.id_proveedor, "
            "f.id_importador, f.id_importadorf, f.id_pais_origen, f.id_pais_vendedor, f.id_pais_emision, "
            "f.id_emisor, f.id_moneda, f.modo, f.id_incoterm, f.pos_otros, f.cambio, f.fob, f.cif, f.flete, "
            "f.seguro, f.otros, f.valor_transaccion, b.numero, b.serie "
            "FROM facturas f LEFT JOIN bl b ON b.id_bl = f.id_bl WHERE f.id_factura = ?"),
        {idFactura}, QStringLiteral("CargarDatos"));
    if (!r)
        return r;
    // A missing invoice is reported as a failure naming the requested id.
    if (!q.next())
        return Resultado::fallo(QStringLiteral("No existe la factura con registro %1").arg(idFactura),
                                QStringLiteral("CargarDatos()"));
    d = DatosFactura{};
    d.id = q.value(0).toLongLong();
    d.numero = texto(q.value(1));
    d.serie = texto(q.value(2));
    d.idTipo = texto(q.value(4));
    d.fecha = q.value(5).toDate();
    d.idBl = q.value(6).toLongLong();
    d.idProveedor = q.value(7).toLongLong();
    d.idImportador = q.value(8).toLongLong();
    // A NULL final importer reads as 0, meaning none.
    d.idImportadorFinal = q.value(9).isNull() ? 0 : q.value(9).toLongLong();
    d.idPaisOrigen = texto(q.value(10)).trimmed();
    d.idPaisVendedor = texto(q.value(11)).trimmed();
    d.idPaisEmision = texto(q.value(12)).trimmed();
    d.idEmisor = texto(q.value(13)).trimmed();
    d.idIncoterm = texto(q.value(16)).trimmed();
    // The BL number and series are kept only when the invoice has a BL. Otherwise the LEFT JOIN
    // gives NULLs, which would read as empty anyway.
    d.numeroBl = d.idBl > 0 ? texto(q.value(25)) : QString();
    d.serieBl = d.idBl > 0 ? texto(q.value(26)) : QString();

    e = EncabezadoFactura{};
    const QString chk = texto(q.value(3)).trimmed();
    // The flag is stored as text: "-1" or "1" mean true, and anything else, including empty or
    // "0", means false.
    e.calcular = chk == QLatin1String("-1") || chk == QLatin1String("1");
    e.idMoneda = texto(q.value(14)).trimmed();
    // Any nonzero mode reads as CIF, and 0 or NULL read as FOB.
    e.modo = q.value(15).toInt() != 0 ? ModoImportes::CIF : ModoImportes::FOB;
    e.posOtros = q.value(17).toInt();
    const double cambio = q.value(18).toDouble();
    // The stored rate applies only to a foreign currency and only when it is positive. Otherwise 1
    // is used, so local amounts show unchanged and a rate of 0 does not zero the boxes.
    e.cambio = e.extranjera() ? (cambio > 0.0 ? cambio : 1.0) : 1.0;
    e.fob = enMoneda(q.value(19).toDouble(), e.cambio);
    e.cif = enMoneda(q.value(20).toDouble(), e.cambio);
    e.flete = enMoneda(q.value(21).toDouble(), e.cambio);
    e.seguro = enMoneda(q.value(22).toDouble(), e.cambio);
    e.otros = enMoneda(q.value(23).toDouble(), e.cambio);
    e.valorTransaccion = enMoneda(q.value(24).toDouble(), e.cambio);
    // The transaction value is kept both converted and as stored in US$.
    e.valorTransaccionUS = q.value(24).toDouble();
    return Resultado::exito();
}

Resultado AlmacenFacturas::cargarLineas(qint64 idFactura, const CatalogosDetalle &catalogos,
                                        QList<LineaFactura> &lineas) const
{
    // The list is cleared first, so after a failed query it is empty.
    lineas.clear();
    QSqlQuery q(m_db);
    Resultado r = ConsultarComoEscritas(
        q,
        QStringLiteral(
            "SELECT id_linea, elementos, factor, cantidad, id_medida, bruto, neto, bultos, tipo_bultos, "
            "descripcion, caracteristicas, marca, modelo, estado, cod_fabrica, partida, tasa, cambio, valor, "
            "unitario, total, id_pais_origen, dec_precedente, inc_precedente, fecha_precedente, "
            "valor_precedente, usa_tlc, valor_transaccion, valor_transaccion_dls "
            "FROM facturas_detalle WHERE id_factura = ? ORDER BY linea, id_linea"),
        {idFactura}, QStringLiteral("CargarDatos"));
    if (!r)
        return r;
    while (q.next()) {
        LineaFactura l;
        l.id = q.value(0).toInt();
        l.unidades = q.value(1).toDouble();
        l.factor = q.value(2).toDouble();
        l.cantidad = q.value(3).toDouble();
        // Catalog codes are turned into the display texts the editor shows.
        l.medida = catalogos.unidades.texto(texto(q.value(4)));
        l.pesoBruto = q.value(5).toDouble();
        l.pesoNeto = q.value(6).toDouble();
        l.bultos = q.value(7).toDouble();
        l.tipoBulto = catalogos.tiposBulto.texto(texto(q.value(8)));
        l.descripcion = texto(q.value(9));
        l.caracteristicas = texto(q.value(10));
        l.marca = texto(q.value(11));
        l.modelo = texto(q.value(12));
        l.estado = catalogos.estados.texto(texto(q.value(13)));
        l.codFabrica = texto(q.value(14));
        l.partida = texto(q.value(15));
        l.tasa = q.value(16).toDouble();
        l.unitario = q.value(17).toDouble();
        l.total = q.value(18).toDouble();
        l.unitarioUS = q.value(19).toDouble();
        l.totalUS = q.value(20).toDouble();
        l.origen = catalogos.paises.texto(texto(q.value(21)));
        l.decPrecedente = texto(q.value(22));
        l.inciso = q.value(23).toInt();
        const QDate fecha = q.value(24).toDate();
        // The sentinel date reads as an empty date, so it shows as no date.
        l.fechaPrecedente = fecha == QDate(1899, 12, 30) ? QDate() : fecha;
        l.montoDocumento = q.value(25).toDouble();
        const QString tlc = texto(q.value(26)).trimmed();
        // Read the same way as chk_cancela: only "-1" or "1" mean true.
        l.usaTLC = tlc == QLatin1String("-1") || tlc == QLatin1String("1");
        l.valorTransaccion = q.value(27).toDouble();
        l.valorTransaccionUS = q.value(28).toDouble();
        lineas.append(l);
    }
    return Resultado::exito();
}

Resultado AlmacenFacturas::cargarDeterminacion(qint64 idFactura, DeterminacionValor &determinacion) const
{
    // Cleared first, then each row sets the box of its line. The loop does not run when the query
    // failed.
    determinacion.limpiar();
    QSqlQuery q(m_db);
    Resultado r = ConsultarComoEscritas(
        q,
        QStringLiteral("SELECT linea, valor FROM facturas_determinacion WHERE id_factura = ? ORDER BY linea"),
        {idFactura}, QStringLiteral("CargarDatos"));
    while (r && q.next())
        determinacion.establecerValor(q.value(0).toInt(), q.value(1).toDouble());
    return r;
}

Resultado AlmacenFacturas::declaracionesFirmadas(qint64 idFactura, int &firmadas, bool bloquear) const
{
    // Counts signatures in both dua_facturas and duca_facturas. bloquear is passed on, and the
    // save passes true when it checks again inside its transaction.
    return ContarDeclaracionesFirmadas(m_db, QStringLiteral("dua_facturas"), QStringLiteral("duca_facturas"),
                                       QStringLiteral("id_factura"), idFactura, bloquear,
                                       QStringLiteral("Iniciar"), firmadas);
}

Resultado AlmacenFacturas::facturasRelacionadas(qint64 idBl, qint64 idExcluido, QStringList &numeros) const
{
    numeros.clear();
    // An invoice without a BL has no siblings, so no query runs.
    if (idBl <= 0)
        return Resultado::exito();
    QSqlQuery q(m_db);
    Resultado r = ConsultarComoEscritas(
        q,
        QStringLiteral("SELECT numero FROM facturas WHERE id_bl = ? AND id_factura <> ? "
                       "ORDER BY numero, id_factura"),
        {idBl, idExcluido}, QStringLiteral("Relacionadas"));
    while (r && q.next())
        numeros.append(q.value(0).toString());
    return r;
}

Resultado AlmacenFacturas::existeNumeroSerie(const QString &numero, const QString &serie, qint64 idExcluido,
                                             bool &existe) const
{
    QSqlQuery q(m_db);
    Resultado r = ConsultarComoEscritas(
        q,
        QStringLiteral(
            "SELECT id_factura FROM facturas WHERE numero = ? AND serie = ? AND id_factura <> ? LIMIT 1"),
        {numero, serie, idExcluido}, QStringLiteral("Valida"));
    // existe is true only when the query succeeded and found a row. idExcluido keeps an existing
    // invoice from matching its own row.
    existe = r && q.next();
    return r;
}

Resultado AlmacenFacturas::documentoEmbarque(qint64 idBl, bool &existe, QString &numero, QString &serie) const
{
    // The outputs are cleared first, so a missing BL or an id of 0 or less gives existe false with
    // empty texts.
    existe = false;
    numero.clear();
    serie.clear();
    if (idBl <= 0)
        return Resultado::exito();
    QSqlQuery q(m_db);
    Resultado r = ConsultarComoEscritas(q, QStringLiteral("SELECT numero, serie FROM bl WHERE id_bl = ?"),
                                        {idBl}, QStringLiteral("DocumentoEmbarque"));
    if (r && q.next()) {
        existe = true;
        numero = texto(q.value(0));
        serie = texto(q.value(1));
    }
    return r;
}

Resultado AlmacenFacturas::guardar(const PeticionGuardadoFactura &p, InstantaneaTabla &instantanea,
                                   TablasItemFactura &tablas, AprendizajeFactura *aprendizaje,
                                   qint64 *idGuardado)
{
    // respaldo tells whether there was a backup to restore if the save fails.
    bool respaldo = false;
    Resultado r = tablas.respaldar(p.ids, respaldo);
    if (!r)
        return enGuardar(r);
    qint64 id = p.datos.id;
    r = guardarEnTransaccion(p, instantanea, tablas, aprendizaje, id);
    if (!r) {
        // The transaction is over (rolled back): the scratch rows whose keys it moved come back.
        if (respaldo) {
            // A failed restore is appended to the message, and the original failure stays the one
            // reported.
            if (const Resultado restaurado = tablas.restaurar(); !restaurado)
                r.mensaje +=
                    QStringLiteral("\nNo se pudieron restaurar los detalles de ítems de la ventana: ") +
                    restaurado.mensaje;
        }
        return r;
    }
    // The snapshot follows the stored row only now: a failed save must leave it as it was. A
    // failure here leaves the invoice saved; the next save then reports a change by another
    // station, which is the safe side.
    instantanea.reemplazar(id);
    // For a new invoice, id now holds the key that the insert assigned.
    if (idGuardado)
        *idGuardado = id;
    return Resultado::exito();
}

Resultado AlmacenFacturas::guardarEnTransaccion(const PeticionGuardadoFactura &p,
                                                InstantaneaTabla &instantanea, TablasItemFactura &tablas,
                                                AprendizajeFactura *aprendizaje, qint64 &id)
{
    if (id <= 0)
        SinBloqueoDeHuecos(m_db);
    // Every early return below leaves without a commit, which guardar then treats as a rolled-back
    // transaction.
    Transaccion transaccion(m_db);
    if (!transaccion.activa())
        return FalloInicio(m_db, QStringLiteral("Guardar(BEGIN)"));
    // Captured before escribirEncabezado, because the insert replaces id with the new key.
    const bool nuevo = id <= 0;
    Resultado r;
    qint64 version = 0;
    if (!nuevo) {
        // Checked again under the transaction: another station may have signed a declaration of
        // the invoice or saved it since it was loaded.
        int firmadas = 0;
        r = declaracionesFirmadas(id, firmadas, true);
        // A signed declaration refuses the save with a blocked result, whose name enGuardar would
        // still rewrite unless it already starts with "Guardar".
        if (r && firmadas > 0)
            return Resultado::bloqueado(QString::fromUtf8(kMensajeFacturaFirmada));
        QVariantMap guardada;
        if (r)
            r = m_historial.bloquearSinCambios(id, instantanea, p.forzar,
                                               QString::fromUtf8(kMensajeFacturaCambiada),
                                               QString::fromUtf8(kMensajeFacturaBorrada), guardada);
        // The stored version plus one, so 4 becomes 5. New invoices write version 0.
        version = guardada.value(QStringLiteral("version")).toLongLong() + 1;
    }
    // registrarGuardado fills contador, and the warning log uses it as its id_registro.
    int contador = 0;
    // Each step runs only when all earlier ones succeeded. The header comes first because it
    // assigns the id of a new invoice that every later step writes.
    if (r)
        r = escribirEncabezado(p, id, version);
    if (r)
        r = m_historial.registrarGuardado(id, nuevo, p.datos.numero, p.datos.serie, p.numeroCargado,
                                          p.serieCargada, &contador);
    if (r)
        r = escribirAdvertencias(p, id, contador);
    if (r)
        r = m_historial.registrarCampos(id, p.datos.numero, p.datos.serie, instantanea);
    if (r)
        r = escribirLineas(p, id);
    // Learning is optional, and a null pointer skips it.
    if (r && aprendizaje)
        r = aprendizaje->aprender(m_db, p, id, tablas);
    if (r)
        r = tablas.guardar(id, p.ids);
    if (r)
        r = escribirDeterminacion(p, id);
    if (r)
        r = enlazarDocumentos(p, id);
    if (!r)
        return enGuardar(r);
    // A commit failure is reported on its own and is not renamed by enGuardar.
    if (!transaccion.commit())
        return FalloConfirmacion(m_db, transaccion, QStringLiteral("Guardar(COMMIT)"));
    return Resultado::exito();
}

Resultado AlmacenFacturas::escribirEncabezado(const PeticionGuardadoFactura &p, qint64 &id, qint64 version)
{
    const DatosFactura &d = p.datos;
    Fila fila{
        {QStringLiteral("numero"), d.numero},
        {QStringLiteral("serie"), d.serie},
        {QStringLiteral("id_tipo"), d.idTipo},
        {QStringLiteral("fecha"), FechaONulo(d.fecha)},
        {QStringLiteral("id_bl"), d.idBl > 0 ? d.idBl : 0},
        {QStringLiteral("id_proveedor"), d.idProveedor},
        {QStringLiteral("id_importador"), d.idImportador},
        {QStringLiteral("id_importadorf"), d.idImportadorFinal > 0 ? QVariant(d.idImportadorFinal) : Nulo()},
        {QStringLiteral("id_pais_origen"), d.idPaisOrigen},
        {QStringLiteral("id_pais_vendedor"), d.idPaisVendedor},
        {QStringLiteral("id_pais_emision"), d.idPaisEmision},
        {QStringLiteral("id_emisor"), d.idEmisor},
        {QStringLiteral("id_moneda"), p.idMoneda},
        {QStringLiteral("id_incoterm"), d.idIncoterm}};
    // The amount columns are appended after the fixed ones, in the order ColumnasEncabezado gives
    // them.
    const Fila importes = ColumnasEncabezado(p.importes.encabezado);
    for (qsizetype i = 0; i < importes.columnas().size(); ++i)
        fila.con(importes.columnas().at(i), importes.valores().at(i));
    fila.con(QStringLiteral("fecha_evento"), AhoraAlSegundo()).con(QStringLiteral("version"), version);
    if (id <= 0)
        return InsertarFila(m_db, QStringLiteral("facturas"), fila, &id);
    int filas = 0;
    Resultado r = ActualizarFila(m_db, QStringLiteral("facturas"), fila,
                                 Fila{{QStringLiteral("id_factura"), id}}, &filas);
    // An update that touches no row means the invoice was deleted since it was loaded, so the save
    // is refused with that message.
    if (r && filas != 1)
        return Resultado::rechazo(QString::fromUtf8(kMensajeFacturaBorrada));
    return r;
}

Resultado AlmacenFacturas::escribirAdvertencias(const PeticionGuardadoFactura &p, qint64 id, int contador)
{
    // Old warnings are always deleted, so a save without warnings clears them.
    Resultado r =
        BorrarFilas(m_db, QStringLiteral("factura_advertencias"), Fila{{QStringLiteral("id_factura"), id}});
    const QString alertas = TextoAdvertenciasFactura(p.advertencias);
    if (!r || alertas.isEmpty())
        return r;
    Fila fila{{QStringLiteral("id_factura"), id},
              {QStringLiteral("alertas"), alertas},
              {QStringLiteral("fecha_alerta"), AhoraAlSegundo()},
              {QStringLiteral("usuario"), Sistema().UsuarioSesion}};
    r = InsertarFila(m_db, QStringLiteral("factura_advertencias"), fila);
    if (!r)
        return r;
    // The log gets the same row plus id_registro taken from the history counter.
    return InsertarFila(m_db, QStringLiteral("factura_advertencias_bitacora"),
                        fila.con(QStringLiteral("id_registro"), contador));
}

Resultado AlmacenFacturas::escribirLineas(const PeticionGuardadoFactura &p, qint64 id)
{
    const Fila clave{{QStringLiteral("id_factura"), id}};
    // Lines and their series rows are replaced, not merged. A log row then keeps the text forms of
    // detail, determination and totals.
    Resultado r = BorrarFilas(m_db, QStringLiteral("facturas_detalle"), clave);
    if (r)
        r = BorrarFilas(m_db, QStringLiteral("facturas_serie"), clave);
    if (r)
        r = InsertarFila(m_db, QStringLiteral("factura_bitacora_detalles"),
                         Fila{{QStringLiteral("id_factura"), id},
                              {QStringLiteral("detalle_almacenado"), p.textoDetalle},
                              {QStringLiteral("determinacion_almacenado"), p.textoDeterminacion},
                              {QStringLiteral("detalle_totales_almacenado"), p.textoTotales},
                              {QStringLiteral("fecha"), AhoraAlSegundo()},
                              {QStringLiteral("usuario"), Sistema().UsuarioSesion}});
    if (!r)
        return r;
    // The three lists must have the same length. Otherwise nothing is inserted, and the deletions
    // above go back with the transaction.
    if (p.lineas.size() != p.importes.lineas.size() || p.lineas.size() != p.codigos.size())
        return Resultado::fallo(QStringLiteral("Las líneas de la factura no coinciden con sus importes"),
                                QStringLiteral("Guardar(facturas_detalle)"));
    std::optional<InsercionMultiple> filas;
    for (qsizetype i = 0; i < p.lineas.size(); ++i) {
        const LineaFactura &l = p.lineas.at(i);
        const CodigosLinea &c = p.codigos.at(i);
        // Both id_linea and linea take the 1-based position, so lines are renumbered on every
        // save: the third grid line is stored as 3.
        Fila fila{{QStringLiteral("id_factura"), id},
                  {QStringLiteral("id_linea"), int(i + 1)},
                  {QStringLiteral("linea"), int(i + 1)},
                  {QStringLiteral("id_medida"), c.medida},
                  {QStringLiteral("bruto"), l.pesoBruto},
                  {QStringLiteral("neto"), l.pesoNeto},
                  {QStringLiteral("bultos"), l.bultos},
                  {QStringLiteral("tipo_bultos"), c.tipoBulto},
                  {QStringLiteral("descripcion"), l.descripcion},
                  {QStringLiteral("estado"), c.estado},
                  {QStringLiteral("cod_fabrica"), l.codFabrica},
                  {QStringLiteral("partida"), l.partida},
                  {QStringLiteral("tasa"), l.tasa},
                  {QStringLiteral("id_pais_origen"), c.origen},
                  {QStringLiteral("dec_precedente"), l.decPrecedente},
                  {QStringLiteral("inc_precedente"), l.inciso},
                  {QStringLiteral("fecha_precedente"), FechaONulo(l.fechaPrecedente)},
                  {QStringLiteral("valor_precedente"), l.montoDocumento},
                  {QStringLiteral("usa_tlc"), l.usaTLC ? QStringLiteral("-1") : QStringLiteral("0")}};
        const Fila importes = ColumnasLinea(p.importes.lineas.at(i));
        for (qsizetype k = 0; k < importes.columnas().size(); ++k)
            fila.con(importes.columnas().at(k), importes.valores().at(k));
        // The multi-row insert is created at the first line with that line's columns. An invoice
        // without lines inserts nothing and succeeds.
        if (!filas)
            filas.emplace(m_db, QStringLiteral("facturas_detalle"), fila.columnas());
        r = filas->agregar(fila);
        if (!r)
            return r;
    }
    return filas ? filas->terminar() : Resultado::exito();
}

Resultado AlmacenFacturas::escribirDeterminacion(const PeticionGuardadoFactura &p, qint64 id)
{
    Resultado r =
        BorrarFilas(m_db, QStringLiteral("facturas_determinacion"), Fila{{QStringLiteral("id_factura"), id}});
    if (!r)
        return r;
    InsercionMultiple filas(m_db, QStringLiteral("facturas_determinacion"),
                            {QStringLiteral("id_factura"), QStringLiteral("linea"), QStringLiteral("valor")});
    // Every box is written, including zeros, with linea running from 0 to kCasillas - 1.
    for (int i = 0; i < DeterminacionValor::kCasillas; ++i) {
        r = filas.agregar({id, i, p.determinacion[std::size_t(i)]});
        if (!r)
            return r;
    }
    r = filas.terminar();
    // The new name starts with "Guardar", so enGuardar leaves it as it is.
    if (!r)
        r.proceso = QStringLiteral("GuardarDeterminacion(") + r.sentencia + u')';
    return r;
}

Resultado AlmacenFacturas::enlazarDocumentos(const PeticionGuardadoFactura &p, qint64 id)
{
    const DatosFactura &d = p.datos;
    // Links are kept only for invoices with a final importer. Without one, the existing
    // bl_facturas rows of this invoice are not touched.
    if (d.idImportadorFinal <= 0)
        return Resultado::exito();
    Resultado r = BorrarFilas(m_db, QStringLiteral("bl_facturas"), Fila{{QStringLiteral("factura"), id}});
    // A final importer without a BL only has its old links deleted.
    if (!r || d.idBl <= 0)
        return r;
    // The house document of the final importer under the chosen one, when there is one.
    QSqlQuery q(m_db);
    r = ConsultarComoEscritas(q,
                              QStringLiteral("SELECT id_bl FROM bl WHERE id_importador = ? AND bl_master = ? "
                                             "ORDER BY id_bl LIMIT 1"),
                              {d.idImportadorFinal, d.idBl}, QStringLiteral("Guardar"));
    if (!r)
        return r;
    // When there is no house document, house is 0 and id_bl falls back to the master. For example,
    // master 10 with house 25 gives id_bl 25, id_blm 10 and id_blh 25.
    const qint64 house = q.next() ? q.value(0).toLongLong() : 0;
    return InsertarFila(m_db, QStringLiteral("bl_facturas"),
                        Fila{{QStringLiteral("id_bl"), house > 0 ? house : d.idBl},
                             {QStringLiteral("id_blm"), d.idBl},
                             {QStringLiteral("id_blh"), house},
                             {QStringLiteral("factura"), id}});
}

} // namespace nbx
