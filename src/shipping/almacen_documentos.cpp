/*
 * Loads and saves shipping documents (bl rows) with their containers and keeps their history.
 * InstantaneaDocumento holds copies of a document's bl and container rows; each save compares
 * against them for the field and container history and for the check that nobody saved meanwhile,
 * and reemplazar moves them onto the stored rows after commit. AlmacenDocumentos::guardar writes
 * in one transaction: comprobarDentro repeats the signature and number checks with locking reads,
 * then the bl row, log detail, save history, warnings, field history, containers and container
 * history follow in that order, each only if the previous step succeeded.
 */
#include "shipping/almacen_documentos.h"

#include "app/confirmacion.h"
#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/historial_documento.h"
#include "app/sesion.h"
#include "shipping/verificacion_documento.h"

#include <QSqlError>
#include <QSqlQuery>

namespace nbx {

namespace {

const QString kProceso = QStringLiteral("Guardar");

} // namespace

// Built once, on the first call, and shared by every store and by DiferenciasDocumento. Each field
// entry pairs a bl column with the label the history writes for it; the last four strings give the
// add and modify actions, which the container history also uses, and their messages.
const DefinicionHistorial &HistorialBL()
{
    static const DefinicionHistorial d{
        QStringLiteral("bl"),
        QStringLiteral("id_bl"),
        QStringLiteral("bl_historico"),
        {
            {QStringLiteral("id_importador"), QStringLiteral("Importador"), true},
            {QStringLiteral("id_tipo"), QStringLiteral("Tipo"), false},
            {QStringLiteral("numero"), QStringLiteral("Número"), false},
            {QStringLiteral("serie"), QStringLiteral("Serie"), false},
            {QStringLiteral("fecha"), QStringLiteral("Fecha"), false},
            {QStringLiteral("id_emisor"), QStringLiteral("Emisor"), false},
            {QStringLiteral("bultos"), QStringLiteral("Bultos"), true},
            {QStringLiteral("marcas"), QStringLiteral("Marcas"), false},
            {QStringLiteral("embarque"), QStringLiteral("Embarque"), true},
            {QStringLiteral("destino"), QStringLiteral("Destino"), true},
            {QStringLiteral("transportista"), QStringLiteral("Transportista"), false},
            {QStringLiteral("fecha_manifiesto"), QStringLiteral("Fecha manifiesto"), false},
            {QStringLiteral("guia"), QStringLiteral("Guía"), false},
            {QStringLiteral("bl_master"), QStringLiteral("Bl Master"), true},
        },
        QStringLiteral("AGREGO"),
        QStringLiteral("MODIFICO"),
        QStringLiteral("Se agregó BL."),
        QStringLiteral("Se modifico BL."),
    };
    return d;
}

QList<CambioCampo> DiferenciasDocumento(const QVariantMap &antes, const QVariantMap &despues)
{
    return DiferenciasCampos(HistorialBL(), antes, despues);
}

// ---- Snapshot ----

InstantaneaDocumento::InstantaneaDocumento(const QSqlDatabase &db)
    : m_bl(db, QStringLiteral("bl"), QStringLiteral("id_bl"), QStringLiteral("Bl")),
      m_contenedores(db, QStringLiteral("bl_contenedores"), QStringLiteral("id_bl"),
                     QStringLiteral("Bl_contenedores"))
{
}

Resultado InstantaneaDocumento::crear(qint64 idBl)
{
    // The bl copy comes first and the container copy only if that worked; on either failure both
    // are dropped, so a snapshot is never left with one copy.
    Resultado r = m_bl.crear(idBl);
    if (r)
        r = m_contenedores.crear(idBl);
    if (!r)
        eliminar();
    return r;
}

void InstantaneaDocumento::eliminar()
{
    m_bl.eliminar();
    m_contenedores.eliminar();
}

Resultado InstantaneaDocumento::reemplazar(qint64 idBl)
{
    Resultado r = m_bl.reemplazar(idBl);
    // A failed bl copy returns its error without touching the container copy; a failure in the
    // second leaves the bl copy already replaced.
    return r ? m_contenedores.reemplazar(idBl) : r;
}

// ---- Store ----

AlmacenDocumentos::AlmacenDocumentos(const QSqlDatabase &db) : m_db(db), m_historial(HistorialBL(), db) {}

Resultado AlmacenDocumentos::cargar(qint64 idBl, DocumentoEmbarque &d) const
{
    QSqlQuery q(m_db);
    // The column order here fixes the value indexes below, so a column added to the SELECT must
    // shift every later index.
    Resultado r = ConsultarComoEscritas(
        q,
        QStringLiteral("SELECT id_bl, id_importador, id_tipo, numero, serie, guia, fecha, "
                       "id_emisor, bultos, id_marca, marcas, transportista, embarque, destino, "
                       "fecha_manifiesto, bl_master FROM bl WHERE id_bl = ?"),
        {idBl}, QStringLiteral("Cargar"));
    if (!r)
        return r;
    // A missing id fails under the Cargar process and leaves d untouched, since d is only reset
    // below.
    if (!q.next())
        return Resultado::fallo(
            QStringLiteral("No existe el documento de embarque con registro %1").arg(idBl),
            QStringLiteral("Cargar"));
    // Reset first, so no field keeps a value from the document d held before.
    d = DocumentoEmbarque{};
    d.id = q.value(0).toLongLong();
    d.idImportador = q.value(1).toLongLong();
    d.idTipo = q.value(2).toString();
    d.numero = q.value(3).toString();
    d.serie = q.value(4).toString();
    d.guia = q.value(5).toString();
    d.fecha = q.value(6).toDate();
    d.idEmisor = q.value(7).toString();
    d.bultos = q.value(8).toInt();
    d.idMarca = q.value(9).toString();
    d.marcas = q.value(10).toString();
    d.transportista = q.value(11).toString();
    d.embarque = q.value(12).toLongLong();
    d.destino = q.value(13).toLongLong();
    d.fechaManifiesto = q.value(14).toDate();
    d.blMaster = q.value(15).toLongLong();
    return Resultado::exito();
}

Resultado AlmacenDocumentos::cargarContenedores(qint64 idBl, QList<FilaContenedor> &dua,
                                                QList<FilaContenedor> &duca) const
{
    // Both lists are cleared before the query, so a failed read hands back two empty grids.
    dua.clear();
    duca.clear();
    QSqlQuery q(m_db);
    // The LEFT JOINs turn equipment type and seal issuer codes into catalogue descriptions and
    // still keep rows whose code has none, which then read as empty text; ordering by modo, orden
    // and id restores each grid's row order.
    Resultado r = ConsultarComoEscritas(
        q,
        QStringLiteral("SELECT c.modo, c.numero, c.tipo, te.descripcion, c.entidad, cm.descripcion, "
                       "c.marchamo, c.tipo_equipamiento, c.tamanio_equipamiento, c.tipo_carga "
                       "FROM bl_contenedores c "
                       "LEFT JOIN %1tipo_equipo te ON te.id_tipo = c.tipo "
                       "LEFT JOIN %1coloca_marchamo cm ON cm.id_coloca = c.entidad "
                       "WHERE c.id_bl = ? ORDER BY c.modo, c.orden, c.id")
            .arg(PrefijoCatalogos()),
        {idBl}, QStringLiteral("Cargar"));
    if (!r)
        return r;
    while (q.next()) {
        FilaContenedor f;
        f.numero = q.value(1).toString();
        f.marchamo = q.value(6).toString();
        // DUCA rows keep the raw issuer code (column 4) and the equipment columns; every other
        // modo goes to the DUA grid with the joined descriptions of type and issuer (columns 3 and
        // 5).
        if (q.value(0).toInt() == int(ModoContenedor::Duca)) {
            f.entidad = q.value(4).toString();
            f.tipoEquipamiento = q.value(7).toString();
            f.tamanio = q.value(8).toString();
            f.tipoCarga = q.value(9).toString();
            duca.append(f);
        } else {
            f.tipo = q.value(3).toString();
            f.entidad = q.value(5).toString();
            dua.append(f);
        }
    }
    return Resultado::exito();
}

Resultado AlmacenDocumentos::declaracionesFirmadas(qint64 idBl, int &firmadas, bool bloquear) const
{
    // Only names the two link tables and the key; the counting and locking live in
    // ContarDeclaracionesFirmadas.
    return ContarDeclaracionesFirmadas(m_db, QStringLiteral("dua_bl"), QStringLiteral("duca_bl"),
                                       QStringLiteral("id_bl"), idBl, bloquear, QStringLiteral("Firma"),
                                       firmadas);
}

Resultado AlmacenDocumentos::existeDuplicado(const QString &numero, const QString &serie, qint64 idExcluido,
                                             bool &existe, bool bloquear) const
{
    QSqlQuery q(m_db);
    // The locking read keeps the number free until the save's commit.
    Resultado r = ConsultarComoEscritas(
        q,
        QStringLiteral("SELECT id_bl FROM bl WHERE numero = ? AND serie = ? AND id_bl <> ? "
                       "LIMIT 1") +
            (bloquear ? QStringLiteral(" FOR UPDATE") : QString()),
        {numero, serie, idExcluido}, QStringLiteral("Duplicado"));
    // existe is false whenever the query fails, so a caller must check the returned result before
    // trusting it; LIMIT 1 suffices since only presence matters.
    existe = r && q.next();
    return r;
}

Resultado AlmacenDocumentos::facturasConOtroImportador(qint64 idBl, qint64 idImportador, bool &hay) const
{
    hay = false;
    // A document not stored yet (id 0 or below) can have no invoices, so no query is run and hay
    // stays false.
    if (idBl <= 0)
        return Resultado::exito();
    QSqlQuery q(m_db);
    Resultado r = ConsultarComoEscritas(
        q, QStringLiteral("SELECT id_factura FROM facturas WHERE id_bl = ? AND id_importador <> ? LIMIT 1"),
        {idBl, idImportador}, QStringLiteral("Facturas"));
    hay = r && q.next();
    return r;
}

QString AlmacenDocumentos::numeroDocumento(qint64 idBl) const
{
    // An id of 0 or below, a failed query and a missing row all give an empty string, so callers
    // cannot tell them apart; the number comes back trimmed.
    if (idBl <= 0)
        return {};
    QSqlQuery q(m_db);
    if (!ConsultarComoEscritas(q, QStringLiteral("SELECT numero FROM bl WHERE id_bl = ?"), {idBl},
                               QString()) ||
        !q.next())
        return {};
    return q.value(0).toString().trimmed();
}

QString AlmacenDocumentos::descripcionTipo(const QString &idTipo) const
{
    // An empty code returns empty without a query; the description comes from the catalogue schema
    // named by PrefijoCatalogos, trimmed, or empty when absent or when the query fails.
    if (idTipo.isEmpty())
        return {};
    QSqlQuery q(m_db);
    if (!ConsultarComoEscritas(q,
                               QStringLiteral("SELECT descripcion FROM %1tipo_documento WHERE id_tipo = ?")
                                   .arg(PrefijoCatalogos()),
                               {idTipo}, QString()) ||
        !q.next())
        return {};
    return q.value(0).toString().trimmed();
}

Resultado AlmacenDocumentos::comprobarDentro(const PeticionGuardado &p)
{
    const qint64 id = p.documento.id;
    // Only a stored document can have linked declarations; the locking count holds the declaration
    // rows it reads until the save ends.
    if (id > 0) {
        int firmadas = 0;
        Resultado r = declaracionesFirmadas(id, firmadas, true);
        if (!r)
            return r;
        // A signature blocks the save before the number is looked at, so Bloqueado wins over a
        // duplicate.
        if (firmadas > 0)
            return Resultado::bloqueado(QString::fromUtf8(kMensajeFirmado));
    }
    // A blank number (after trimming) skips the duplicate check, so several documents may be saved
    // without one; a new document passes id 0 as the excluded id.
    if (!p.documento.numero.trimmed().isEmpty()) {
        bool existe = false;
        Resultado r = existeDuplicado(p.documento.numero, p.documento.serie, id, existe, true);
        if (!r)
            return r;
        if (existe)
            return Resultado::rechazo(QString::fromUtf8(kMensajeDuplicado));
    }
    return Resultado::exito();
}

Resultado AlmacenDocumentos::guardar(const PeticionGuardado &p, InstantaneaDocumento &instantanea,
                                     qint64 *idGuardado)
{
    if (p.documento.id <= 0)
        SinBloqueoDeHuecos(m_db);
    Transaccion transaccion(m_db);
    if (!transaccion.activa())
        return FalloInicio(m_db, QStringLiteral("Guardar(BEGIN)"));
    qint64 id = p.documento.id;
    const bool nuevo = id <= 0;
    // Checked again under the transaction: another station may have signed the declaration, taken
    // the number or saved the document since the form's checks ran.
    Resultado r = comprobarDentro(p);
    // New documents are written with version 0; a stored one gets its stored version plus one,
    // e.g. 4 becomes 5.
    qint64 version = 0;
    if (r && !nuevo) {
        QVariantMap guardada;
        // Checks against the snapshot's bl copy unless forced; guardada is read below only for its
        // version.
        r = m_historial.bloquearSinCambios(id, instantanea.bl(), p.forzar,
                                           QString::fromUtf8(kMensajeCambiado),
                                           QString::fromUtf8(kMensajeBorrado), guardada);
        version = guardada.value(QStringLiteral("version")).toLongLong() + 1;
    }
    // Filled by registrarGuardado and reused as id_registro of the warnings log row.
    int contador = 0;
    const DocumentoEmbarque &d = p.documento;
    // From here each step runs only while r holds, so the first failure skips every later write
    // and returns before the commit.
    if (r) {
        // tipo_bultos belongs to the shipment-message import: the editor has no control for it
        // and leaves it as it is.
        Fila fila{{QStringLiteral("id_importador"), d.idImportador},
                  {QStringLiteral("id_tipo"), d.idTipo},
                  {QStringLiteral("numero"), d.numero},
                  {QStringLiteral("serie"), d.serie},
                  {QStringLiteral("guia"), d.guia},
                  {QStringLiteral("fecha"), FechaONulo(d.fecha)},
                  {QStringLiteral("id_emisor"), d.idEmisor},
                  {QStringLiteral("bultos"), d.bultos},
                  {QStringLiteral("id_marca"), d.idMarca},
                  {QStringLiteral("marcas"), d.marcas},
                  {QStringLiteral("transportista"), d.transportista},
                  {QStringLiteral("embarque"), d.embarque},
                  {QStringLiteral("destino"), d.destino},
                  {QStringLiteral("fecha_manifiesto"), FechaONulo(d.fechaManifiesto)},
                  {QStringLiteral("bl_master"), d.blMaster},
                  {QStringLiteral("version"), version}};
        // Only a new document gets fecha_evento; InsertarFila sets id to the new key, which every
        // later row of this save uses.
        if (nuevo)
            r = InsertarFila(m_db, QStringLiteral("bl"),
                             fila.con(QStringLiteral("fecha_evento"), AhoraAlSegundo()), &id);
        else
            r = ActualizarFila(m_db, QStringLiteral("bl"), fila, Fila{{QStringLiteral("id_bl"), id}});
    }
    // A log-detail row with both grid texts is added on each save, new or not.
    if (r)
        r = InsertarFila(m_db, QStringLiteral("bl_bitacora_detalles"),
                         Fila{{QStringLiteral("id_bl"), id},
                              {QStringLiteral("detalle_almacenado1"), p.textoDua},
                              {QStringLiteral("detalle_almacenado2"), p.textoDuca},
                              {QStringLiteral("fecha"), AhoraAlSegundo()},
                              {QStringLiteral("usuario"), Sistema().UsuarioSesion}});
    // Must come before the warnings, which use the contador it returns.
    if (r)
        r = m_historial.registrarGuardado(id, nuevo, d.numero, d.serie, p.numeroCargado, p.serieCargada,
                                          &contador);
    if (r)
        r = escribirAdvertencias(p, id, contador);
    // Compares with the snapshot's bl copy, which still holds the row as loaded; it is replaced
    // only after the commit.
    if (r)
        r = m_historial.registrarCampos(id, d.numero, d.serie, instantanea.bl());
    // Containers are written before their history, which reads the saved rows back and compares
    // them with the snapshot's copy.
    if (r)
        r = escribirContenedores(p, id);
    if (r)
        r = escribirHistorialContenedores(p, id, instantanea);
    if (!r)
        return r;
    if (!transaccion.commit())
        return FalloConfirmacion(m_db, transaccion, QStringLiteral("Guardar(COMMIT)"));
    // The snapshot follows the stored rows only now: a failed save must leave it as it was. A
    // failure here leaves the document saved; the next save then reports a change by another
    // station, which is the safe side.
    instantanea.reemplazar(id);
    // idGuardado is optional; a new document learns its key only through it.
    if (idGuardado)
        *idGuardado = id;
    return Resultado::exito();
}

Resultado AlmacenDocumentos::escribirAdvertencias(const PeticionGuardado &p, qint64 id, int contador)
{
    // Old warnings are deleted on each save, so a save with none clears them and writes nothing
    // else.
    Resultado r = BorrarFilas(m_db, QStringLiteral("bl_advertencias"), Fila{{QStringLiteral("id_bl"), id}});
    if (!r || p.advertencias.isEmpty())
        return r;
    const QString texto = TextoAdvertencias(p.advertencias);
    const QDateTime ahora = AhoraAlSegundo();
    Fila fila{{QStringLiteral("id_bl"), id},
              {QStringLiteral("alertas"), texto},
              {QStringLiteral("fecha_alerta"), ahora},
              {QStringLiteral("usuario"), Sistema().UsuarioSesion}};
    // The log row written next repeats these warnings with id_registro set to the counter from
    // registrarGuardado.
    r = InsertarFila(m_db, QStringLiteral("bl_advertencias"), fila);
    if (!r)
        return r;
    return InsertarFila(m_db, QStringLiteral("bl_advertencias_bitacora"),
                        fila.con(QStringLiteral("id_registro"), contador));
}

Resultado AlmacenDocumentos::idPorDescripcion(const QString &tabla, const QString &columnaId,
                                              const QString &descripcion, QHash<QString, QString> &cache,
                                              QString &id)
{
    // Turns a grid description into its catalogue id; an empty description gives an empty id
    // without a query.
    id.clear();
    if (descripcion.isEmpty())
        return Resultado::exito();
    // The cache lives for one escribirContenedores call and also stores misses, so each
    // description is queried once per save.
    if (const auto it = cache.constFind(descripcion); it != cache.constEnd()) {
        id = *it;
        return Resultado::exito();
    }
    QSqlQuery q(m_db);
    // Table and column are quoted identifiers placed in the SQL, while the description is bound.
    Resultado r = ConsultarComoEscritas(
        q,
        QStringLiteral("SELECT %1 FROM %2%3 WHERE descripcion = ? LIMIT 1")
            .arg(CitarIdentificador(columnaId), PrefijoCatalogos(), CitarIdentificador(tabla)),
        {descripcion}, QStringLiteral("GuardarDetalle"));
    if (!r)
        return r;
    // An unknown description yields an empty id, and the container is then saved with an empty
    // code.
    id = q.next() ? q.value(0).toString() : QString();
    cache.insert(descripcion, id);
    return Resultado::exito();
}

Resultado AlmacenDocumentos::escribirContenedores(const PeticionGuardado &p, qint64 id)
{
    // Every container row of the document is deleted and written again from the grids.
    Resultado r = BorrarFilas(m_db, QStringLiteral("bl_contenedores"), Fila{{QStringLiteral("id_bl"), id}});
    if (!r)
        return r;
    InsercionMultiple filas(m_db, QStringLiteral("bl_contenedores"),
                            {QStringLiteral("id_bl"), QStringLiteral("modo"), QStringLiteral("orden"),
                             QStringLiteral("numero"), QStringLiteral("tipo"), QStringLiteral("entidad"),
                             QStringLiteral("marchamo"), QStringLiteral("tipo_equipamiento"),
                             QStringLiteral("tamanio_equipamiento"), QStringLiteral("tipo_carga")});
    QHash<QString, QString> tipos;
    QHash<QString, QString> entidades;
    // orden is the grid index, skipped rows included: if row 1 of three is not savable, rows 0 and
    // 2 keep orden 0 and 2.
    for (int i = 0; i < p.dua.size(); ++i) {
        const FilaContenedor &f = p.dua.at(i);
        if (!FilaDuaGuardable(f))
            continue;
        QString tipo, entidad;
        // DUA grids hold descriptions, so type and issuer are turned into catalogue ids before
        // storing.
        r = idPorDescripcion(QStringLiteral("tipo_equipo"), QStringLiteral("id_tipo"), f.tipo, tipos, tipo);
        if (r)
            r = idPorDescripcion(QStringLiteral("coloca_marchamo"), QStringLiteral("id_coloca"), f.entidad,
                                 entidades, entidad);
        if (r)
            r = filas.agregar({id, int(ModoContenedor::Dua), i, f.numero, tipo, entidad, f.marchamo,
                               QString(), QString(), QString()});
        if (!r)
            return r;
    }
    for (int i = 0; i < p.duca.size(); ++i) {
        const FilaContenedor &f = p.duca.at(i);
        if (!FilaDucaGuardable(f))
            continue;
        // DUCA rows already hold codes and are stored as given, with no type.
        r = filas.agregar({id, int(ModoContenedor::Duca), i, f.numero, QString(), f.entidad, f.marchamo,
                           f.tipoEquipamiento, f.tamanio, f.tipoCarga});
        if (!r)
            return r;
    }
    // The write's outcome is what terminar returns for the whole multi-row insert.
    return filas.terminar();
}

Resultado AlmacenDocumentos::escribirHistorialContenedores(const PeticionGuardado &p, qint64 id,
                                                           const InstantaneaDocumento &instantanea)
{
    struct Fila
    {
        int modo;
        QString numero, tipo, entidad, marchamo;
    };
    const auto leer = [&](const QString &sql, const Parametros &params, QList<Fila> &filas) {
        QSqlQuery q(m_db);
        Resultado r = ConsultarComoEscritas(q, sql, params, QStringLiteral("GuardarDetalle"));
        while (r && q.next())
            filas.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString(), q.value(4).toString()});
        return r;
    };
    QList<Fila> guardadas;
    QList<Fila> anteriores;
    // The saved rows are sorted by number, so added containers are recorded in number order; the
    // snapshot table holds only this document's containers, so it needs no WHERE.
    Resultado r = leer(QStringLiteral("SELECT modo, numero, tipo, entidad, marchamo FROM bl_contenedores "
                                      "WHERE id_bl = ? ORDER BY numero, modo, orden"),
                       {id}, guardadas);
    if (r)
        r = leer(QStringLiteral("SELECT modo, numero, tipo, entidad, marchamo FROM %1 ORDER BY modo, orden")
                     .arg(instantanea.tablaContenedores()),
                 {}, anteriores);
    if (!r)
        return r;

    const auto historial = [&](const QString &descripcion, const QString &accion) {
        return m_historial.registrar(id, p.documento.numero, p.documento.serie, descripcion, accion);
    };
    const QString agrego = HistorialBL().accionAgregado;
    const QString modifico = HistorialBL().accionModificado;
    const qsizetype totalAnteriores = anteriores.size();
    for (const Fila &g : guardadas) {
        // The same container may sit in both grids: a row is matched within its own grid, once.
        qsizetype i = 0;
        while (i < anteriores.size() &&
               !(anteriores.at(i).modo == g.modo && anteriores.at(i).numero == g.numero))
            ++i;
        // A saved row with no earlier match gets a single added entry and no field entries.
        if (i == anteriores.size()) {
            r = historial(QStringLiteral("Se agregó un Contenedor"), agrego);
            if (!r)
                return r;
            continue;
        }
        const Fila a = anteriores.takeAt(i);
        QList<CambioCampo> cambios;
        // For DUA rows tipo and entidad are stored catalogue ids, so their changes are compared as
        // ids.
        AgregarCambio(a.tipo, g.tipo, QStringLiteral("Tipo de contenedor"), agrego, modifico, cambios);
        AgregarCambio(a.numero, g.numero, QStringLiteral("N° de contenedor"), agrego, modifico, cambios);
        AgregarCambio(a.entidad, g.entidad, QStringLiteral("Emisor del marchamo"), agrego, modifico, cambios);
        AgregarCambio(a.marchamo, g.marchamo, QStringLiteral("N° de Marchamo"), agrego, modifico, cambios);
        for (const CambioCampo &c : cambios) {
            r = historial(c.descripcion, c.accion);
            if (!r)
                return r;
        }
    }
    // Removals come from the totals alone: 3 rows before and 2 after record 'Se eliminó 1
    // Contenedor(es)', under the add action.
    if (totalAnteriores > guardadas.size())
        return historial(
            QStringLiteral("Se eliminó %1 Contenedor(es)").arg(totalAnteriores - guardadas.size()), agrego);
    return Resultado::exito();
}

} // namespace nbx
