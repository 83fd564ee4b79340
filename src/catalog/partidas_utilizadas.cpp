/*
 * Stores and edits the tariff lines an importer or supplier has used, each with an optional
 * picture. DuenioPartida picks one of two DefinicionDuenio records, which name the table, the
 * owner column and the owner table. AlmacenPartidasUtilizadas runs the SQL against them, and
 * EdicionPartidaUtilizada drives the record window through an Interlocutor. The window calls
 * iniciar first, then any of elegirDuenio, elegirPartida, agregarImagen and eliminarImagen, then
 * guardar. guardar validates the row, copies the picture in two steps around the row's save, and
 * deletes a supplier's removed picture file. State shared between calls lives in m_fila, in its
 * loaded copy m_cargada, and in m_tipoQuitado.
 */
#include "catalog/partidas_utilizadas.h"

#include "app/escritor_filas.h"
#include "catalog/imagenes_catalogo.h"
#include "catalog/informacion_partida.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace nbx {

namespace {
// On failure the Resultado carries the process name followed by the statement in parentheses, as
// in "Cargar(SELECT ...)".
Resultado consultar(QSqlQuery &q, const QString &sql, const Parametros &p, const QString &proceso)
{
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, p))
        return Resultado::fallo(q, proceso + u'(' + sql + u')');
    return Resultado::exito();
}

// The column order must follow the SELECT in leer: id, owner id, code, description, date, picture
// type.
PartidaUtilizada leerFila(const QSqlQuery &q)
{
    PartidaUtilizada f;
    f.id = q.value(0).toLongLong();
    f.idDuenio = q.value(1).toLongLong();
    f.codigo = q.value(2).toString();
    f.descripcion = q.value(3).toString();
    f.fecha = q.value(4).toDate();
    f.tipoImagen = q.value(5).toString();
    return f;
}

// This is the column set shared by insert and update. tipo_imagen is left out so each caller
// decides whether to write it.
Fila valores(const DefinicionDuenio &d, const PartidaUtilizada &f)
{
    return Fila{{d.columna, f.idDuenio},
                {QStringLiteral("codigo"), f.codigo},
                {QStringLiteral("descripcion"), f.descripcion},
                {QStringLiteral("fecha_utilizada"), FechaONulo(f.fecha)}};
}
} // namespace

const DefinicionDuenio &Definicion(DuenioPartida duenio)
{
    // The function-local statics are built once, on first use, and live for the whole program, so
    // the returned references stay valid. The last field is true only for the importer.
    static const DefinicionDuenio importador{QStringLiteral("partida_importador"),
                                             QStringLiteral("id_importador"), QStringLiteral("importadores"),
                                             QStringLiteral("Partida por Importador"), true};
    static const DefinicionDuenio proveedor{QStringLiteral("partida_proveedor"),
                                            QStringLiteral("id_proveedor"), QStringLiteral("proveedores"),
                                            QStringLiteral("Partida por Proveedor"), false};
    return duenio == DuenioPartida::Importador ? importador : proveedor;
}

// ---- Store ----

AlmacenPartidasUtilizadas::AlmacenPartidasUtilizadas(DuenioPartida duenio, const QSqlDatabase &db)
    : m_def(Definicion(duenio)), m_db(db)
{
}

Resultado AlmacenPartidasUtilizadas::leer(qint64 id, qint64 idDuenio, const QString &codigo,
                                          PartidaUtilizada &fila, bool &existe) const
{
    existe = false;
    const QString columnas = QStringLiteral("SELECT id, ") + CitarIdentificador(m_def.columna) +
                             QStringLiteral(", codigo, descripcion, fecha_utilizada, tipo_imagen FROM ") +
                             CitarIdentificador(m_def.tabla);
    QSqlQuery q(m_db);
    // With a positive id the row is found by id. Otherwise the lowest-id row of that owner and
    // code is taken.
    const Resultado r =
        id > 0 ? consultar(q, columnas + QStringLiteral(" WHERE id = ?"), {id}, QStringLiteral("Cargar"))
               : consultar(q,
                           columnas + QStringLiteral(" WHERE ") + CitarIdentificador(m_def.columna) +
                               QStringLiteral(" = ? AND codigo = ? ORDER BY id LIMIT 1"),
                           {idDuenio, codigo}, QStringLiteral("Cargar"));
    // existe stays false both when the statement fails and when no row matches; the Resultado
    // tells the two cases apart.
    if (r && q.next()) {
        fila = leerFila(q);
        existe = true;
    }
    return r;
}

Resultado AlmacenPartidasUtilizadas::insertar(PartidaUtilizada &fila)
{
    Fila f = valores(m_def, fila);
    f.con(QStringLiteral("tipo_imagen"), fila.tipoImagen);
    qint64 id = 0;
    const Resultado r = InsertarFila(m_db, m_def.tabla, f, &id);
    // The new id is written back only on success; after a failed insert, fila.id keeps its old
    // value.
    if (r)
        fila.id = id;
    return r;
}

Resultado AlmacenPartidasUtilizadas::actualizar(const PartidaUtilizada &fila, bool conTipoImagen, int *filas)
{
    Fila f = valores(m_def, fila);
    if (conTipoImagen)
        f.con(QStringLiteral("tipo_imagen"), fila.tipoImagen);
    // The update matches by id alone. filas receives the affected-row count, which guardar reads
    // to detect a row deleted elsewhere.
    return ActualizarFila(m_db, m_def.tabla, f, Fila{{QStringLiteral("id"), fila.id}}, filas);
}

Resultado AlmacenPartidasUtilizadas::imagenCompartida(const PartidaUtilizada &fila, const QString &extension,
                                                      bool &compartida) const
{
    compartida = false;
    QSqlQuery q(m_db);
    // Counts the other rows of the same owner and code that record the same extension, and so name
    // the same file. The row itself is excluded by its id.
    const Resultado r = consultar(q,
                                  QStringLiteral("SELECT COUNT(*) FROM ") + CitarIdentificador(m_def.tabla) +
                                      QStringLiteral(" WHERE ") + CitarIdentificador(m_def.columna) +
                                      QStringLiteral(" = ? AND codigo = ? AND tipo_imagen = ? AND id <> ?"),
                                  {fila.idDuenio, fila.codigo, extension, fila.id}, QStringLiteral("Imagen"));
    if (r && q.next())
        compartida = q.value(0).toLongLong() > 0;
    return r;
}

Resultado AlmacenPartidasUtilizadas::escribirTipoImagen(qint64 id, const QString &extension)
{
    // Writes only the picture type. guardar uses it to correct the row after the picture could not
    // be put in place.
    return ActualizarFila(m_db, m_def.tabla, Fila{{QStringLiteral("tipo_imagen"), extension}},
                          Fila{{QStringLiteral("id"), id}});
}

Resultado AlmacenPartidasUtilizadas::guardarCambios(qint64 idDuenio, const QList<qint64> &borradas,
                                                    const QList<PartidaUtilizada> &cambiadas,
                                                    const QList<PartidaUtilizada> &nuevas)
{
    // All deletes, updates and inserts run in one transaction. Any early return below skips the
    // commit.
    Transaccion t(m_db);
    if (!t.activa())
        return Resultado::fallo(QStringLiteral("No se pudo iniciar la transacción."),
                                QStringLiteral("Guardar"));
    Resultado r;
    for (const qint64 id : borradas) {
        // Each delete also matches the owner column, so an id that belongs to another owner
        // changes nothing.
        r = BorrarFilas(m_db, m_def.tabla, Fila{{QStringLiteral("id"), id}, {m_def.columna, idDuenio}});
        if (!r)
            return r;
    }
    // Taken by value, so idDuenio can be forced on a copy; the caller's list is left as it was.
    // Changed rows do not write tipo_imagen.
    for (PartidaUtilizada f : cambiadas) {
        f.idDuenio = idDuenio;
        r = ActualizarFila(m_db, m_def.tabla, valores(m_def, f),
                           Fila{{QStringLiteral("id"), f.id}, {m_def.columna, idDuenio}});
        if (!r)
            return r;
    }
    if (!nuevas.isEmpty()) {
        // All new rows go through one InsercionMultiple over four columns, so no picture type is
        // stored for them.
        InsercionMultiple insercion(m_db, m_def.tabla,
                                    {m_def.columna, QStringLiteral("codigo"), QStringLiteral("descripcion"),
                                     QStringLiteral("fecha_utilizada")});
        for (const PartidaUtilizada &f : nuevas) {
            r = insercion.agregar({idDuenio, f.codigo, f.descripcion, FechaONulo(f.fecha)});
            if (!r)
                return r;
        }
        r = insercion.terminar();
        if (!r)
            return r;
    }
    if (!t.commit())
        return Resultado::fallo(QStringLiteral("No se pudo confirmar el guardado: ") + t.error(),
                                QStringLiteral("Guardar"));
    return Resultado::exito();
}

// ---- Record window ----

EdicionPartidaUtilizada::EdicionPartidaUtilizada(DuenioPartida duenio, Interlocutor &interlocutor,
                                                 const QSqlDatabase &documentos)
    : m_def(Definicion(duenio)), m_interlocutor(interlocutor), m_db(documentos), m_almacen(duenio, documentos)
{
}

Resultado EdicionPartidaUtilizada::iniciar(bool nuevo, const QString &codigo, qint64 idDuenio, qint64 id)
{
    m_nuevo = nuevo;
    // Everything from the previous record is reset, so the same object can open another record.
    m_fila = {};
    m_fila.codigo = codigo;
    m_fila.idDuenio = idDuenio;
    m_rutaImagen.clear();
    m_tipoQuitado.clear();
    QString error;
    if (!LeerListado(QStringLiteral("SELECT ") + CitarIdentificador(m_def.columna) +
                         QStringLiteral(", nombre FROM ") + CitarIdentificador(m_def.tablaDuenios) +
                         QStringLiteral(" ORDER BY nombre"),
                     {}, m_duenios, &error, m_db))
        return Resultado::fallo(error, QStringLiteral("Iniciar"));
    m_partidas.clear();
    QSqlQuery q(m_db);
    // Only 10-character codes of the catalog's sac table are kept. guardar later rejects any code
    // missing from this list.
    Resultado r = consultar(q,
                            QStringLiteral("SELECT codigo, descripcion FROM ") + PrefijoCatalogos() +
                                QStringLiteral("sac WHERE CHAR_LENGTH(codigo) = 10 ORDER BY codigo"),
                            {}, QStringLiteral("Iniciar"));
    // r is tested before next(), so a failed statement adds no rows.
    while (r && q.next())
        m_partidas.append({q.value(0).toString(), q.value(1).toString()});
    if (!r)
        return r;
    // Read before the new-record return, so a new row can also copy a picture.
    m_carpeta = CarpetaImagenes(m_db);
    if (nuevo)
        return r;
    bool existe = false;
    r = m_almacen.leer(id, idDuenio, codigo, m_fila, existe);
    if (!r)
        return r;
    // A row that no longer matches is reported as a conflict rather than a failure.
    if (!existe)
        return Resultado::conflicto(QStringLiteral("La partida ") + codigo +
                                    QStringLiteral(" ya no está registrada: otra estación la eliminó."));
    // m_cargada keeps the row as loaded; guardar names the old picture file from it.
    m_cargada = m_fila;
    // The path is kept only when the file exists. A recorded type without its file shows no
    // picture, but the type stays in m_fila.
    if (!m_fila.tipoImagen.isEmpty() && !m_carpeta.isEmpty()) {
        const QString ruta = m_carpeta + nombreImagen(m_fila.tipoImagen);
        if (QFileInfo(ruta).isFile())
            m_rutaImagen = ruta;
    }
    return r;
}

QString EdicionPartidaUtilizada::nombreImagen(const QString &extension) const
{
    // The name follows the current owner and code, so changing either one before saving points at
    // a different file.
    return NombreImagenPartida(m_def.importador, m_fila.idDuenio, m_fila.codigo, extension);
}

Resultado EdicionPartidaUtilizada::elegirDuenio(qint64 id, QString &html)
{
    // The owner is set before the read, so it stays chosen even when the read fails.
    m_fila.idDuenio = id;
    QString error;
    if (!LeerInformacionDuenio(m_db, m_def.tablaDuenios, m_def.columna, id, html, &error))
        return Resultado::fallo(error, QStringLiteral("Importador"));
    return Resultado::exito();
}

Resultado EdicionPartidaUtilizada::elegirPartida(const QString &codigo, QString &html)
{
    m_fila.codigo = codigo.trimmed();
    html.clear();
    // A code shorter than a full line clears the pane and keeps the previous description.
    if (!EsPartidaCompleta(m_fila.codigo))
        return Resultado::exito();
    InformacionPartida info;
    QString error;
    if (!LeerInformacionPartida(m_db, PrefijoCatalogos(), m_fila.codigo, info, &error))
        return Resultado::fallo(error, QStringLiteral("Partida"));
    html = info.unida();
    QSqlQuery q(m_db);
    const Resultado r = consultar(q,
                                  QStringLiteral("SELECT descripcion FROM ") + PrefijoCatalogos() +
                                      QStringLiteral("sac WHERE codigo = ? LIMIT 1"),
                                  {m_fila.codigo}, QStringLiteral("Partida"));
    // The catalog description replaces the current one. A code missing from sac keeps the old
    // description.
    if (r && q.next())
        m_fila.descripcion = q.value(0).toString();
    return r;
}

bool EdicionPartidaUtilizada::agregarImagen()
{
    const QString ruta = m_interlocutor.abrirArchivo(QStringLiteral("Agregar Imagen"), FiltroImagenes());
    if (ruta.isEmpty())
        return false;
    // The picture type is judged by the file's content, not by its name.
    const QString extension = ExtensionImagen(ruta);
    if (extension.isEmpty()) {
        m_interlocutor.detener(
            m_def.titulo, QStringLiteral("El archivo elegido no es una imagen JPG, PNG o BMP:\n") + ruta);
        return false;
    }
    // Only the source path is kept; nothing is copied until guardar.
    m_rutaImagen = ruta;
    m_fila.tipoImagen = extension;
    return true;
}

void EdicionPartidaUtilizada::eliminarImagen()
{
    m_rutaImagen.clear();
    // Keeps the removed type so guardar can name and delete its file. A second removal, with the
    // type already empty, does not overwrite it.
    if (!m_fila.tipoImagen.isEmpty())
        m_tipoQuitado = m_fila.tipoImagen;
    m_fila.tipoImagen.clear();
}

EdicionPartidaUtilizada::Guardado EdicionPartidaUtilizada::guardar()
{
    PartidaUtilizada &f = m_fila;
    f.codigo = f.codigo.trimmed();
    // An owner id of zero or less, an empty code or a blank description stops the save before
    // anything is written.
    if (f.idDuenio <= 0 || f.codigo.isEmpty() || f.descripcion.trimmed().isEmpty()) {
        const QString texto = QStringLiteral("Validar que todos los campos esten llenos.");
        m_interlocutor.detener(m_def.titulo, texto, Icono::Error);
        return {Resultado::rechazo(texto)};
    }
    bool listada = false;
    // Scans the whole loaded catalog; the code must equal a 10-character line exactly.
    for (const LineaArancel &l : m_partidas)
        listada = listada || l.codigo == f.codigo;
    if (!listada) {
        const QString texto = QStringLiteral("La partida ") + f.codigo +
                              QStringLiteral(" no es una partida arancelaria de 10 caracteres del arancel.");
        m_interlocutor.detener(m_def.titulo, texto, Icono::Error);
        return {Resultado::rechazo(texto)};
    }
    // Only an edit asks for confirmation. Any answer but "Sí" returns the interlocutor's cancelled
    // result.
    if (!m_nuevo) {
        OpcionesMensaje o;
        o.botones = BotonSi | BotonNo;
        if (m_interlocutor.mensaje(m_def.titulo, QStringLiteral("¿Esta seguro de modificar este registro?"),
                                   Icono::Pregunta, o) != BotonSi)
            return {m_interlocutor.cancelado()};
    }

    CopiaImagen copia;
    QString avisoImagen;
    // This is the type to fall back to when the copy fails. For an edit with no removal, it is the
    // loaded type, whose file is still in the folder. For a new row, or after a removal, it is
    // empty.
    const QString tipoSinCopia = m_nuevo || !m_tipoQuitado.isEmpty() ? QString() : m_cargada.tipoImagen;
    // A loaded picture already has m_rutaImagen inside the folder. If the owner and code are
    // unchanged, preparar finds the source equal to the destination and copies nothing. If either
    // one changed, the file is copied to the new name.
    if (!f.tipoImagen.isEmpty() && !m_rutaImagen.isEmpty()) {
        QString error;
        if (m_carpeta.isEmpty())
            error =
                QStringLiteral("No está configurada la carpeta de imágenes (reportes, imagenes_dec_zoli).");
        else
            copia.preparar(m_rutaImagen, m_carpeta + nombreImagen(f.tipoImagen), &error);
        // A picture failure does not stop the save: the row is saved with the fallback type, and
        // the reason is shown afterwards.
        if (!error.isEmpty()) {
            avisoImagen = error;
            f.tipoImagen = tipoSinCopia;
            m_rutaImagen.clear();
        }
    }

    // The used date is always set to today, whatever was loaded.
    f.fecha = Ahora().date();
    Resultado r;
    if (m_nuevo) {
        r = m_almacen.insertar(f);
    } else {
        // The importer's row keeps a removed picture recorded; the supplier's always follows it.
        const bool conTipo = !m_def.importador || !f.tipoImagen.isEmpty();
        int filas = 0;
        r = m_almacen.actualizar(f, conTipo, &filas);
        // Zero affected rows is read as the row having been deleted by another station.
        if (r && filas == 0)
            r = Resultado::conflicto(QStringLiteral("El registro ya no existe: otra estación lo eliminó."));
    }
    if (!r) {
        m_interlocutor.detener(m_def.titulo, QStringLiteral("Ocurrio un error: \n") + r.mensaje,
                               Icono::Error);
        return {r};
    }

    // The file is put in place only after the row is saved. If the save fails, the early return
    // drops the copy unconfirmed and the folder stays as it was.
    if (copia.preparada()) {
        QString error;
        if (!copia.confirmar(&error)) {
            avisoImagen = error;
            f.tipoImagen = tipoSinCopia;
            // The row is set back to the fallback type, so it does not name a file that was never
            // put in place.
            m_almacen.escribirTipoImagen(f.id, f.tipoImagen);
        }
    }
    // Only supplier rows delete a removed picture's file; importer rows keep both the file and the
    // recorded type.
    if (!m_nuevo && !m_def.importador && !m_tipoQuitado.isEmpty() && !m_carpeta.isEmpty()) {
        // The removed file is named after the row as it was loaded; it stays when the new picture
        // was copied over it or another row of the same owner and line names it.
        const PartidaUtilizada &antes = m_cargada;
        const QString quitado = NombreImagenPartida(false, antes.idDuenio, antes.codigo, m_tipoQuitado);
        const QString actual = f.tipoImagen.isEmpty() ? QString() : nombreImagen(f.tipoImagen);
        // Starts true, so a failed count keeps the file.
        bool compartida = true;
        if (quitado != actual && m_almacen.imagenCompartida(antes, m_tipoQuitado, compartida) && !compartida)
            QFile::remove(m_carpeta + quitado);
    }
    // The saved row becomes the loaded state for the next guardar, and m_guardado takes its code.
    // m_alGuardar, when set, runs last.
    m_tipoQuitado.clear();
    m_cargada = f;
    m_guardado = f.codigo;
    if (!avisoImagen.isEmpty())
        m_interlocutor.detener(m_def.titulo,
                               QStringLiteral("El registro se guardó sin imagen.\n\n") + avisoImagen);
    m_interlocutor.mensaje(QStringLiteral("Guardar"), QStringLiteral("Datos modificados con éxito"),
                           Icono::Informacion);
    if (m_alGuardar)
        m_alGuardar();
    // The second member, true only on this path, marks a completed save.
    return {Resultado::exito(), true};
}

} // namespace nbx
