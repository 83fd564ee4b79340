#include "shipping/almacen_documentos.h"

#include "app/errores.h"
#include "app/sesion.h"
#include "shipping/verificacion_documento.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace nbx {

namespace {

const QString kHistorico = QStringLiteral("bl_historico");

// Columns of bl compared by the field history, in the order of its rows.
const struct
{
    const char *columna;
    const char *descripcion;
    bool entero;
} kCamposHistorial[] = {
    {"id_importador", "Importador", true},
    {"id_tipo", "Tipo", false},
    {"numero", "Número", false},
    {"serie", "Serie", false},
    {"fecha", "Fecha", false},
    {"id_emisor", "Emisor", false},
    {"bultos", "Bultos", true},
    {"marcas", "Marcas", false},
    {"embarque", "Embarque", true},
    {"destino", "Destino", true},
    {"transportista", "Transportista", false},
    {"fecha_manifiesto", "Fecha manifiesto", false},
    {"guia", "Guía", false},
    {"bl_master", "Bl Master", true},
};

QString comparable(const QVariant &v, bool entero)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString t = v.toString();
    if (entero && t.trimmed().toLongLong() == 0)
        return {};
    return t;
}

void marca(const QString &antes, const QString &despues, const QString &descripcion, QList<CambioCampo> &r)
{
    if (antes == despues)
        return;
    if (antes.isEmpty())
        r.append({QStringLiteral("Se agregó ") + descripcion, QStringLiteral("AGREGO")});
    else
        r.append({QStringLiteral("Se modificó ") + descripcion, QStringLiteral("MODIFICO")});
}

// A null QString binds as NULL; the text columns are NOT NULL and mean "none" by ''.
QString noNulo(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

QVariant fechaONulo(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

QVariantMap registro(const QSqlQuery &q)
{
    QVariantMap m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        m.insert(r.fieldName(i), q.value(i));
    return m;
}

QDateTime alSegundo(const QDateTime &t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

} // namespace

QList<CambioCampo> DiferenciasDocumento(const QVariantMap &antes, const QVariantMap &despues)
{
    QList<CambioCampo> r;
    for (const auto &c : kCamposHistorial) {
        const QString col = QLatin1String(c.columna);
        marca(comparable(antes.value(col), c.entero), comparable(despues.value(col), c.entero),
              QString::fromUtf8(c.descripcion), r);
    }
    return r;
}

// ---- Snapshot ----

InstantaneaDocumento::InstantaneaDocumento(const QSqlDatabase &db) : m_db(db) {}

InstantaneaDocumento::~InstantaneaDocumento()
{
    eliminar();
}

QString InstantaneaDocumento::tablaBl() const
{
    return TablaTemporal(m_nombreBl);
}

QString InstantaneaDocumento::tablaContenedores() const
{
    return TablaTemporal(m_nombreContenedores);
}

bool InstantaneaDocumento::crear(qint64 idBl, QString *error)
{
    eliminar();
    // The moment of opening names the tables; the token keeps two windows of this connection
    // opened in the same second apart.
    const QString marcaTiempo = Ahora().toString(QStringLiteral("ddMMyyyyhhmmss"));
    const QString token =
        QString::number(QRandomGenerator::global()->bounded(0x1000000u), 16).rightJustified(6, u'0');
    m_nombreBl = marcaTiempo + QStringLiteral("Bl_") + token;
    m_nombreContenedores = marcaTiempo + QStringLiteral("Bl_contenedores_") + token;
    QSqlQuery q(m_db);
    const auto falla = [&] {
        if (error)
            *error = TextoError(q);
        eliminar();
        return false;
    };
    if (!q.exec(QStringLiteral("CREATE TEMPORARY TABLE %1 LIKE bl").arg(tablaBl())))
        return falla();
    m_creada = true;
    if (!q.exec(QStringLiteral("CREATE TEMPORARY TABLE %1 LIKE bl_contenedores").arg(tablaContenedores())))
        return falla();
    if (idBl > 0 && (!reemplazarBl(idBl, error) || !reemplazarContenedores(idBl, error))) {
        eliminar();
        return false;
    }
    return true;
}

void InstantaneaDocumento::eliminar()
{
    if (!m_creada)
        return;
    m_creada = false;
    if (!m_db.isOpen())
        return;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(tablaBl()));
    q.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(tablaContenedores()));
}

bool InstantaneaDocumento::reemplazarBl(qint64 idBl, QString *error)
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("DELETE FROM %1").arg(tablaBl())) ||
        !EjecutarConsulta(q, QStringLiteral("INSERT INTO %1 SELECT * FROM bl WHERE id_bl = ?").arg(tablaBl()),
                          {idBl})) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    return true;
}

bool InstantaneaDocumento::reemplazarContenedores(qint64 idBl, QString *error)
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("DELETE FROM %1").arg(tablaContenedores())) ||
        !EjecutarConsulta(q,
                          QStringLiteral("INSERT INTO %1 SELECT * FROM bl_contenedores WHERE id_bl = ?")
                              .arg(tablaContenedores()),
                          {idBl})) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    return true;
}

// ---- Store ----

AlmacenDocumentos::AlmacenDocumentos(const QSqlDatabase &db) : m_db(db) {}

bool AlmacenDocumentos::cargar(qint64 idBl, DocumentoEmbarque &d, QString *error) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT id_bl, id_importador, id_tipo, numero, serie, guia, fecha, id_emisor, "
                           "bultos, id_marca, marcas, transportista, embarque, destino, "
                           "fecha_manifiesto, bl_master FROM bl WHERE id_bl = ?"),
            {idBl})) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    if (!q.next()) {
        if (error)
            *error = QStringLiteral("No existe el documento de embarque con registro %1").arg(idBl);
        return false;
    }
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
    return true;
}

bool AlmacenDocumentos::cargarContenedores(qint64 idBl, QList<FilaContenedor> &dua,
                                           QList<FilaContenedor> &duca, QString *error) const
{
    dua.clear();
    duca.clear();
    const QString cat = PrefijoCatalogos();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT c.modo, c.numero, c.tipo, te.descripcion, c.entidad, cm.descripcion, "
                           "c.marchamo, c.tipo_equipamiento, c.tamanio_equipamiento, c.tipo_carga "
                           "FROM bl_contenedores c "
                           "LEFT JOIN %1tipo_equipo te ON te.id_tipo = c.tipo "
                           "LEFT JOIN %1coloca_marchamo cm ON cm.id_coloca = c.entidad "
                           "WHERE c.id_bl = ? ORDER BY c.modo, c.orden, c.id")
                .arg(cat),
            {idBl})) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    while (q.next()) {
        FilaContenedor f;
        f.numero = q.value(1).toString();
        f.marchamo = q.value(6).toString();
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
    return true;
}

int AlmacenDocumentos::declaracionesFirmadas(qint64 idBl, QString *error) const
{
    static const QString consultas[] = {
        QStringLiteral("SELECT COUNT(*) FROM dua_bl d JOIN dua x ON x.id_declaracion = d.id_declaracion "
                       "WHERE d.id_bl = ? AND x.estado >= 3"),
        QStringLiteral(
            "SELECT COUNT(*) FROM duca_bl d JOIN duca_encabezado x ON x.id_duca = d.id_declaracion "
            "WHERE d.id_bl = ? AND x.estado >= 3"),
    };
    for (const QString &sql : consultas) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!EjecutarConsulta(q, sql, {idBl}) || !q.next()) {
            if (error)
                *error = TextoError(q);
            return -1;
        }
        if (const int n = q.value(0).toInt(); n > 0)
            return n;
    }
    return 0;
}

bool AlmacenDocumentos::existeDuplicado(const QString &numero, const QString &serie, qint64 idExcluido) const
{
    return ZExists(
        m_db, QStringLiteral("SELECT id_bl FROM bl WHERE numero = ? AND serie = ? AND id_bl <> ? LIMIT 1"),
        {noNulo(numero), noNulo(serie), idExcluido});
}

bool AlmacenDocumentos::facturasConOtroImportador(qint64 idBl, qint64 idImportador) const
{
    if (idBl <= 0)
        return false;
    return ZExists(
        m_db,
        QStringLiteral("SELECT id_factura FROM facturas WHERE id_bl = ? AND id_importador <> ? LIMIT 1"),
        {idBl, idImportador});
}

QString AlmacenDocumentos::numeroDocumento(qint64 idBl) const
{
    if (idBl <= 0)
        return {};
    return ZValue(m_db, QStringLiteral("SELECT numero FROM bl WHERE id_bl = ?"), QStringLiteral("numero"),
                  {idBl});
}

QString AlmacenDocumentos::descripcionTipo(const QString &idTipo) const
{
    if (idTipo.isEmpty())
        return {};
    return ZValue(
        m_db,
        QStringLiteral("SELECT descripcion FROM %1tipo_documento WHERE id_tipo = ?").arg(PrefijoCatalogos()),
        QStringLiteral("descripcion"), {idTipo});
}

ResultadoGuardado AlmacenDocumentos::guardar(const PeticionGuardado &p, InstantaneaDocumento &instantanea,
                                             qint64 *idGuardado)
{
    Transaccion transaccion(m_db);
    if (!transaccion.activa()) {
        MostrarError(m_db.lastError().text(), QLatin1String(kModuloDocumento),
                     QStringLiteral("Guardar(BEGIN)"));
        return ResultadoGuardado::Fallo;
    }
    qint64 id = p.documento.id;
    // Checked again under the transaction: another station may have signed the declaration or
    // taken the number since the form's checks ran. The locking read keeps the number free until
    // the commit.
    if (id > 0) {
        QString error;
        const int firmadas = declaracionesFirmadas(id, &error);
        if (firmadas < 0) {
            MostrarError(error, QLatin1String(kModuloDocumento), QStringLiteral("Guardar(firma)"));
            return ResultadoGuardado::Fallo;
        }
        if (firmadas > 0)
            return ResultadoGuardado::Firmado;
    }
    if (!p.documento.numero.trimmed().isEmpty()) {
        QSqlQuery q(m_db);
        const QString sql = QStringLiteral(
            "SELECT id_bl FROM bl WHERE numero = ? AND serie = ? AND id_bl <> ? LIMIT 1 FOR UPDATE");
        if (!EjecutarConsulta(q, sql, {noNulo(p.documento.numero), noNulo(p.documento.serie), id})) {
            MostrarError(TextoError(q), QLatin1String(kModuloDocumento),
                         QStringLiteral("Guardar(") + sql + u')');
            return ResultadoGuardado::Fallo;
        }
        if (q.next())
            return ResultadoGuardado::Duplicado;
    }

    int contador = 0;
    if (!escribirDocumento(p.documento, id) || !escribirTextoGrillas(p, id) ||
        !escribirHistorial(p, id, contador) || !escribirAdvertencias(p, id, contador) ||
        !escribirHistorialCampos(p, id, instantanea) || !escribirContenedores(p, id) ||
        !escribirHistorialContenedores(p, id, instantanea))
        return ResultadoGuardado::Fallo;

    if (!transaccion.commit()) {
        MostrarError(m_db.lastError().text(), QLatin1String(kModuloDocumento),
                     QStringLiteral("Guardar(COMMIT)"));
        return ResultadoGuardado::Fallo;
    }
    // The snapshot follows the stored rows only now: the server does not reliably undo changes of
    // temporary tables on a rollback, and a failed save must leave the snapshot as it was.
    QString error;
    if (!instantanea.reemplazarBl(id, &error) || !instantanea.reemplazarContenedores(id, &error))
        MostrarError(error, QLatin1String(kModuloDocumento), QStringLiteral("Guardar(instantánea)"));
    if (idGuardado)
        *idGuardado = id;
    return ResultadoGuardado::Guardado;
}

bool AlmacenDocumentos::escribirDocumento(const DocumentoEmbarque &d, qint64 &id)
{
    // tipo_bultos belongs to the shipment-message import: the editor has no control for it and
    // leaves it as it is.
    const Parametros valores{d.idImportador,
                             noNulo(d.idTipo),
                             noNulo(d.numero),
                             noNulo(d.serie),
                             noNulo(d.guia),
                             fechaONulo(d.fecha),
                             noNulo(d.idEmisor),
                             d.bultos,
                             noNulo(d.idMarca),
                             noNulo(d.marcas),
                             noNulo(d.transportista),
                             d.embarque,
                             d.destino,
                             fechaONulo(d.fechaManifiesto),
                             d.blMaster};
    QSqlQuery q(m_db);
    QString sql;
    bool ok = false;
    if (id <= 0) {
        sql = QStringLiteral(
            "INSERT INTO bl (id_importador, id_tipo, numero, serie, guia, fecha, id_emisor, bultos, "
            "id_marca, marcas, transportista, embarque, destino, fecha_manifiesto, bl_master, "
            "fecha_evento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        ok = EjecutarConsulta(q, sql, Parametros(valores) << alSegundo(Ahora()));
        if (ok) {
            ok = q.exec(QStringLiteral("SELECT LAST_INSERT_ID()")) && q.next();
            if (ok)
                id = q.value(0).toLongLong();
        }
    } else {
        sql = QStringLiteral(
            "UPDATE bl SET id_importador = ?, id_tipo = ?, numero = ?, serie = ?, guia = ?, "
            "fecha = ?, id_emisor = ?, bultos = ?, id_marca = ?, marcas = ?, transportista = ?, "
            "embarque = ?, destino = ?, fecha_manifiesto = ?, bl_master = ? WHERE id_bl = ?");
        ok = EjecutarConsulta(q, sql, Parametros(valores) << id);
        if (ok && q.numRowsAffected() < 1) {
            // Deleted from a list while the window was open.
            MostrarError(QStringLiteral("El documento de embarque ya no existe en el sistema"),
                         QLatin1String(kModuloDocumento), QStringLiteral("Guardar(") + sql + u')');
            return false;
        }
    }
    if (!ok) {
        MostrarError(TextoError(q), QLatin1String(kModuloDocumento), QStringLiteral("Guardar(") + sql + u')');
        return false;
    }
    return true;
}

bool AlmacenDocumentos::historial(const PeticionGuardado &p, qint64 id, const QString &descripcion,
                                  const QString &accion)
{
    return RegistrarHistorial(kHistorico, noNulo(p.documento.numero), noNulo(p.documento.serie), descripcion,
                              id, accion, m_db);
}

bool AlmacenDocumentos::escribirTextoGrillas(const PeticionGuardado &p, qint64 id)
{
    return Ejecutar(
        m_db,
        QStringLiteral("INSERT INTO bl_bitacora_detalles (id_bl, detalle_almacenado1, "
                       "detalle_almacenado2, fecha, usuario) VALUES (?, ?, ?, ?, ?)"),
        {id, noNulo(p.textoDua), noNulo(p.textoDuca), alSegundo(Ahora()), noNulo(Sistema().UsuarioSesion)});
}

bool AlmacenDocumentos::escribirHistorial(const PeticionGuardado &p, qint64 id, int &contador)
{
    const bool nuevo = p.documento.id <= 0;
    const QString accion = nuevo ? QStringLiteral("AGREGAR") : QStringLiteral("MODIFICAR");
    const QString usuario = noNulo(Sistema().UsuarioSesion);
    if (!historial(p, id, nuevo ? QStringLiteral("Se agregó BL.") : QStringLiteral("Se modifico BL."),
                   accion))
        return false;
    // The creation row follows a renumbered document, so the lists still find its date.
    if (!nuevo && (p.documento.numero != p.numeroCargado || p.documento.serie != p.serieCargada) &&
        !Ejecutar(m_db,
                  QStringLiteral(
                      "UPDATE bl_historico SET numero = ?, serie = ? WHERE sid = ? AND "
                      "accion = 'AGREGAR' AND descripcion = 'Se agregó BL.' AND numero = ? AND serie = ?"),
                  {noNulo(p.documento.numero), noNulo(p.documento.serie), id, noNulo(p.numeroCargado),
                   noNulo(p.serieCargada)}))
        return false;

    // Save counter: the row just written gets the next number of this user, station and document.
    const Parametros filtro{accion, usuario, EstacionHistorial(), id};
    QSqlQuery q(m_db);
    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT COALESCE(MAX(id_dato), 0), MAX(id_registro) FROM bl_historico "
                           "WHERE accion = ? AND usuario = ? AND estacion = ? AND sid = ?"),
            filtro) ||
        !q.next()) {
        MostrarError(TextoError(q), QStringLiteral("Funciones"), QStringLiteral("Getvalue(bl_historico)"));
        return false;
    }
    contador = q.value(0).toInt() + 1;
    return Ejecutar(m_db, QStringLiteral("UPDATE bl_historico SET id_dato = ? WHERE id_registro = ?"),
                    {contador, q.value(1)});
}

bool AlmacenDocumentos::escribirAdvertencias(const PeticionGuardado &p, qint64 id, int contador)
{
    if (!Ejecutar(m_db, QStringLiteral("DELETE FROM bl_advertencias WHERE id_bl = ?"), {id}))
        return false;
    if (p.advertencias.isEmpty())
        return true;
    const QString texto = TextoAdvertencias(p.advertencias);
    const QDateTime ahora = alSegundo(Ahora());
    const QString usuario = noNulo(Sistema().UsuarioSesion);
    return Ejecutar(m_db,
                    QStringLiteral("INSERT INTO bl_advertencias (id_bl, alertas, fecha_alerta, usuario) "
                                   "VALUES (?, ?, ?, ?)"),
                    {id, texto, ahora, usuario}) &&
           Ejecutar(m_db,
                    QStringLiteral(
                        "INSERT INTO bl_advertencias_bitacora (id_bl, alertas, id_registro, fecha_alerta, "
                        "usuario) VALUES (?, ?, ?, ?, ?)"),
                    {id, texto, contador, ahora, usuario});
}

bool AlmacenDocumentos::escribirHistorialCampos(const PeticionGuardado &p, qint64 id,
                                                InstantaneaDocumento &instantanea)
{
    QVariantMap antes;
    QVariantMap despues;
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!EjecutarConsulta(q, QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(instantanea.tablaBl()))) {
            MostrarError(TextoError(q), QLatin1String(kModuloDocumento),
                         QStringLiteral("Guardar(historial)"));
            return false;
        }
        if (q.next())
            antes = registro(q);
        if (!EjecutarConsulta(q, QStringLiteral("SELECT * FROM bl WHERE id_bl = ?"), {id}) || !q.next()) {
            MostrarError(TextoError(q), QLatin1String(kModuloDocumento),
                         QStringLiteral("Guardar(historial)"));
            return false;
        }
        despues = registro(q);
    }
    for (const CambioCampo &c : DiferenciasDocumento(antes, despues)) {
        if (!historial(p, id, c.descripcion, c.accion))
            return false;
    }
    return true;
}

QString AlmacenDocumentos::idPorDescripcion(const QString &tabla, const QString &columnaId,
                                            const QString &descripcion, QHash<QString, QString> &cache,
                                            bool &ok)
{
    if (descripcion.isEmpty())
        return {};
    if (const auto it = cache.constFind(descripcion); it != cache.constEnd())
        return *it;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT %1 FROM %2%3 WHERE descripcion = ? LIMIT 1")
                .arg(CitarIdentificador(columnaId), PrefijoCatalogos(), CitarIdentificador(tabla)),
            {descripcion})) {
        MostrarError(TextoError(q), QLatin1String(kModuloDocumento), QStringLiteral("GuardarDetalle"));
        ok = false;
        return {};
    }
    const QString id = q.next() ? q.value(0).toString() : QString();
    cache.insert(descripcion, id);
    return id;
}

bool AlmacenDocumentos::escribirContenedores(const PeticionGuardado &p, qint64 id)
{
    QSqlQuery q(m_db);
    const auto falla = [&] {
        MostrarError(TextoError(q), QLatin1String(kModuloDocumento), QStringLiteral("GuardarDetalle"));
        return false;
    };
    if (!EjecutarConsulta(q, QStringLiteral("DELETE FROM bl_contenedores WHERE id_bl = ?"), {id}))
        return falla();
    const QString insertar =
        QStringLiteral("INSERT INTO bl_contenedores (id_bl, modo, orden, numero, tipo, entidad, marchamo, "
                       "tipo_equipamiento, "
                       "tamanio_equipamiento, tipo_carga) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!q.prepare(insertar))
        return falla();
    QHash<QString, QString> tipos;
    QHash<QString, QString> entidades;
    bool ok = true;
    for (int i = 0; i < p.dua.size(); ++i) {
        const FilaContenedor &f = p.dua.at(i);
        if (!FilaDuaGuardable(f))
            continue;
        const QString tipo =
            idPorDescripcion(QStringLiteral("tipo_equipo"), QStringLiteral("id_tipo"), f.tipo, tipos, ok);
        const QString entidad = idPorDescripcion(QStringLiteral("coloca_marchamo"),
                                                 QStringLiteral("id_coloca"), f.entidad, entidades, ok);
        if (!ok)
            return false;
        for (const QVariant &v :
             Parametros{id, int(ModoContenedor::Dua), i, noNulo(f.numero), noNulo(tipo), noNulo(entidad),
                        noNulo(f.marchamo), noNulo({}), noNulo({}), noNulo({})})
            q.addBindValue(v);
        if (!q.exec())
            return falla();
    }
    for (int i = 0; i < p.duca.size(); ++i) {
        const FilaContenedor &f = p.duca.at(i);
        if (!FilaDucaGuardable(f))
            continue;
        for (const QVariant &v : Parametros{id, int(ModoContenedor::Duca), i, noNulo(f.numero), noNulo({}),
                                            noNulo(f.entidad), noNulo(f.marchamo), noNulo(f.tipoEquipamiento),
                                            noNulo(f.tamanio), noNulo(f.tipoCarga)})
            q.addBindValue(v);
        if (!q.exec())
            return falla();
    }
    return true;
}

bool AlmacenDocumentos::escribirHistorialContenedores(const PeticionGuardado &p, qint64 id,
                                                      InstantaneaDocumento &instantanea)
{
    struct Fila
    {
        int modo;
        QString numero, tipo, entidad, marchamo;
    };
    const auto leer = [&](const QString &sql, const Parametros &params, QList<Fila> &filas) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!EjecutarConsulta(q, sql, params)) {
            MostrarError(TextoError(q), QLatin1String(kModuloDocumento), QStringLiteral("GuardarDetalle"));
            return false;
        }
        while (q.next())
            filas.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString(), q.value(4).toString()});
        return true;
    };
    QList<Fila> guardadas;
    QList<Fila> anteriores;
    if (!leer(QStringLiteral(
                  "SELECT modo, numero, tipo, entidad, marchamo FROM bl_contenedores WHERE id_bl = ? "
                  "ORDER BY numero, modo, orden"),
              {id}, guardadas) ||
        !leer(QStringLiteral("SELECT modo, numero, tipo, entidad, marchamo FROM %1 ORDER BY modo, orden")
                  .arg(instantanea.tablaContenedores()),
              {}, anteriores))
        return false;

    const qsizetype totalAnteriores = anteriores.size();
    for (const Fila &g : guardadas) {
        // The same container may sit in both grids: a row is matched within its own grid, once.
        qsizetype i = 0;
        while (i < anteriores.size() &&
               !(anteriores.at(i).modo == g.modo && anteriores.at(i).numero == g.numero))
            ++i;
        if (i == anteriores.size()) {
            if (!historial(p, id, QStringLiteral("Se agregó un Contenedor"), QStringLiteral("AGREGO")))
                return false;
            continue;
        }
        const Fila a = anteriores.takeAt(i);
        QList<CambioCampo> cambios;
        marca(a.tipo, g.tipo, QStringLiteral("Tipo de contenedor"), cambios);
        marca(a.numero, g.numero, QStringLiteral("N° de contenedor"), cambios);
        marca(a.entidad, g.entidad, QStringLiteral("Emisor del marchamo"), cambios);
        marca(a.marchamo, g.marchamo, QStringLiteral("N° de Marchamo"), cambios);
        for (const CambioCampo &c : cambios) {
            if (!historial(p, id, c.descripcion, c.accion))
                return false;
        }
    }
    if (totalAnteriores > guardadas.size() &&
        !historial(p, id,
                   QStringLiteral("Se eliminó %1 Contenedor(es)").arg(totalAnteriores - guardadas.size()),
                   QStringLiteral("AGREGO")))
        return false;
    return true;
}

} // namespace nbx
