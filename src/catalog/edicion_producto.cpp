/*
 * Drives the editing of one product record over two connections: documents for products and work
 * tables, catalogs for lookups and the tariff. iniciar resets all per-product state, creates the
 * work tables, fills the lookup lists and, for an existing product, loads its row, picture path
 * and child rows; the window then calls the flow methods and reads state back. m_rutaImagen,
 * m_tipoCargado and m_tipoQuitado track picture changes so that guardar can copy a new file, fall
 * back to the stored extension when the copy fails, and delete a removed file only after the row
 * is saved.
 */
#include "catalog/edicion_producto.h"

#include "catalog/imagenes_catalogo.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace nbx {

namespace {
// Caption of every box this class shows through the interlocutor.
const QString kTitulo = QStringLiteral("Producto");

// Runs sql with p on q and leaves q before its first row for the caller's next(); a failure
// carries the statement wrapped in the process label, e.g. "Aplica(SELECT ...)".
Resultado consultar(QSqlQuery &q, const QString &sql, const Parametros &p, const QString &proceso)
{
    // Every caller walks the rows once, so no scrolling back is needed.
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, p))
        return Resultado::fallo(q, proceso + u'(' + sql + u')');
    return Resultado::exito();
}

// Fills lista from a parameterless statement on db; a failure carries the error text and the
// statement under the label "Iniciar(...)".
Resultado listado(const QString &sql, Listado &lista, const QSqlDatabase &db)
{
    QString error;
    if (!LeerListado(sql, {}, lista, &error, db))
        return Resultado::fallo(error, QStringLiteral("Iniciar(") + sql + u')', sql);
    return Resultado::exito();
}

// Blank-only text counts as empty, so "   " fails every required-field check.
bool vacio(const QString &texto)
{
    return texto.trimmed().isEmpty();
}
} // namespace

// aplica is cleared first, so a short line or a failed query leaves it false. Example:
// "1234567890" sends seven placeholders, for "1234", "12345", up to "1234567890"; text longer than
// 10 characters still stops at the 10-character prefix.
Resultado PartidaConDetalle(const QSqlDatabase &catalogos, const QString &partida, bool &aplica)
{
    aplica = false;
    const QString p = partida.trimmed();
    // Under 4 characters there is no prefix to look up: success with aplica false and no query.
    if (p.size() < 4)
        return Resultado::exito();
    // The 4- to 10-character prefixes at once: the line applies when any of them is listed.
    QStringList marcas;
    Parametros valores;
    // One "?" and one bound value per prefix length; for "123456" that is "1234", "12345" and
    // "123456".
    for (int n = 4; n <= qMin(10, int(p.size())); ++n) {
        marcas.append(QStringLiteral("?"));
        valores.append(p.left(n));
    }
    QSqlQuery q(catalogos);
    const Resultado r = consultar(
        q,
        QStringLiteral("SELECT 1 FROM cat_iniciso_descripcion_caracteristicas WHERE tipo_catalogo = 1 "
                       "AND inciso IN (") +
            marcas.join(QStringLiteral(", ")) + QStringLiteral(") LIMIT 1"),
        valores, QStringLiteral("Aplica"));
    // LIMIT 1 means a single row is enough; a failed query never sets aplica.
    aplica = r && q.next();
    return r;
}

// The store and the work tables both use the documents connection; lookups use either connection
// per list.
EdicionProducto::EdicionProducto(Interlocutor &interlocutor, const QSqlDatabase &documentos,
                                 const QSqlDatabase &catalogos)
    : m_interlocutor(interlocutor), m_documentos(documentos), m_catalogos(catalogos), m_almacen(documentos),
      m_trabajo(std::make_unique<TablasTrabajoProducto>(documentos))
{
}

EdicionProducto::~EdicionProducto() = default;

// All per-product state is cleared before anything can fail, so a failure leaves nothing of a
// previous product. Steps run in order: work tables, lookups, picture folder, stored row.
Resultado EdicionProducto::iniciar(const ClaveProducto &clave, bool nuevo)
{
    m_nuevo = nuevo;
    m_almacenada = clave;
    // The form starts empty apart from the key, so a new product keeps the supplier and importer
    // it was opened with.
    m_producto = {};
    m_producto.clave = clave;
    m_tipoCargado.clear();
    m_tipoQuitado.clear();
    m_rutaImagen.clear();
    m_sugerencias.clear();
    Resultado r = m_trabajo->crear();
    if (r)
        r = llenarListas();
    if (!r)
        return r;
    // Read before cargar, which needs the folder to build the picture path.
    m_carpeta = CarpetaImagenes(m_documentos);
    // For a new product the stored row is never read.
    return nuevo ? r : cargar();
}

// Each of the five lists is read only if the previous one succeeded, and the first failure is
// returned. Units, conditions and countries come from catalogs; importers and suppliers come from
// documents.
Resultado EdicionProducto::llenarListas()
{
    Resultado r =
        listado(QStringLiteral("SELECT id_unidad, CONCAT(id_unidad, ' - ', descripcion) FROM unidades "
                               "ORDER BY id_unidad"),
                m_unidades, m_catalogos);
    if (r)
        r = listado(
            QStringLiteral("SELECT id_estado, descripcion FROM estado_mercaderia ORDER BY descripcion"),
            m_estados, m_catalogos);
    if (r)
        r = listado(QStringLiteral("SELECT id_pais, descripcion FROM paises ORDER BY descripcion"), m_paises,
                    m_catalogos);
    if (r)
        r = listado(QStringLiteral("SELECT id_importador, nombre FROM importadores ORDER BY nombre"),
                    m_importadores, m_documentos);
    if (r)
        r = listado(QStringLiteral("SELECT id_proveedor, nombre FROM proveedores ORDER BY nombre"),
                    m_proveedores, m_documentos);
    if (!r)
        return r;
    // Rows are appended below, so this clear keeps a second iniciar from duplicating them.
    m_partidas.clear();
    QSqlQuery q(m_catalogos);
    r = consultar(
        q,
        QStringLiteral("SELECT codigo, descripcion FROM sac WHERE CHAR_LENGTH(codigo) = 10 ORDER BY codigo"),
        {}, QStringLiteral("Iniciar"));
    // A failed query appends nothing.
    while (r && q.next())
        m_partidas.append({q.value(0).toString(), q.value(1).toString()});
    return r;
}

// The row is read by the stored key; when it is gone the result is a conflict, not a failure.
Resultado EdicionProducto::cargar()
{
    bool existe = false;
    Resultado r = m_almacen.leer(m_almacenada, m_producto, existe);
    if (!r)
        return r;
    if (!existe)
        return Resultado::conflicto(QStringLiteral("El producto ") + m_almacenada.codigo +
                                    QStringLiteral(" ya no existe: otra estación lo eliminó."));
    // The stored extension is kept even when its file is missing, because guardar falls back to
    // it.
    m_tipoCargado = m_producto.tipoImagen;
    if (!m_producto.tipoImagen.isEmpty() && !m_carpeta.isEmpty()) {
        // A missing or unreadable file leaves the picture empty without a word.
        const QString ruta = m_carpeta + NombreImagenProducto(m_producto.clave.codigo, m_producto.tipoImagen);
        // A missing path or a directory leaves m_rutaImagen empty.
        if (QFileInfo(ruta).isFile())
            m_rutaImagen = ruta;
    }
    // Child rows go into the work tables last, keyed by the stored key.
    return m_trabajo->cargar(m_almacenada);
}

// Checks only a new product with code, supplier and importer all set; otherwise it returns true so
// the focus can leave. A failed lookup is shown and still returns true, and guardar checks the
// code again before writing.
bool EdicionProducto::salirCodigo()
{
    const ClaveProducto &c = m_producto.clave;
    if (!m_nuevo || vacio(c.codigo) || c.idProveedor <= 0 || c.idImportador <= 0)
        return true;
    bool existe = false;
    const Resultado r = m_almacen.existe(c, existe);
    if (!r) {
        m_interlocutor.mostrar(r, kTitulo);
        return true;
    }
    if (!existe)
        return true;
    m_interlocutor.detener(kTitulo, QStringLiteral("Por favor verificar el código ") + c.codigo +
                                        QStringLiteral(", ya fue ingresado."));
    // The cleared code makes the user type a new one.
    m_producto.clave.codigo.clear();
    return false;
}

// Matches any default row whose partida is a prefix of the line, longest first, ties broken by
// id_unidad. Rows with an empty partida are excluded because they would match every line. Example:
// rows "1234" and "123456" both match "1234567890", and "123456" wins. When no row matches, unidad
// stays empty and the result is success.
Resultado EdicionProducto::unidadPredeterminada(const QString &partida, QString &unidad) const
{
    unidad.clear();
    QSqlQuery q(m_catalogos);
    // A row for a heading serves every line under it; the longest one wins.
    const Resultado r =
        consultar(q,
                  QStringLiteral("SELECT id_unidad FROM medida_partida WHERE predeterminado = 1 "
                                 "AND partida <> '' AND LEFT(?, CHAR_LENGTH(partida)) = partida "
                                 "ORDER BY CHAR_LENGTH(partida) DESC, id_unidad LIMIT 1"),
                  {partida}, QStringLiteral("CambiaPartida"));
    if (r && q.next())
        unidad = q.value(0).toString();
    return r;
}

// The text is stored untrimmed as typed. Suggestions are the first 10 codes that begin with the
// trimmed text, with wildcards escaped so a typed "%" or "_" matches itself; the unit is empty
// when no default row joins.
Resultado EdicionProducto::cambiarPartida(const QString &texto)
{
    m_producto.partida = texto;
    m_sugerencias.clear();
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty())
        return Resultado::exito();
    QSqlQuery q(m_catalogos);
    Resultado r =
        consultar(q,
                  QStringLiteral("SELECT s.codigo, s.descripcion, IFNULL(m.id_unidad, ''), s.tarifa, s.iva "
                                 "FROM sac s LEFT JOIN medida_partida m ON m.partida = s.codigo AND "
                                 "m.predeterminado = 1 WHERE s.codigo LIKE ?") +
                      QLatin1String(kEscapeLike) + QStringLiteral(" ORDER BY s.codigo LIMIT 10"),
                  {EscaparComodines(codigo) + u'%'}, QStringLiteral("CambiaPartida"));
    while (r && q.next())
        m_sugerencias.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString(), q.value(4).toString()});
    // Only a complete line goes on to overwrite the descriptions and the unit.
    if (!r || !EsPartidaCompleta(codigo))
        return r;
    r = consultar(q, QStringLiteral("SELECT descripcion FROM sac WHERE codigo = ? LIMIT 1"), {codigo},
                  QStringLiteral("CambiaPartida"));
    if (!r)
        return r;
    // A complete code with no sac row writes empty text into both descriptions.
    const QString descripcion = q.next() ? q.value(0).toString() : QString();
    m_producto.identificacion = descripcion;
    m_producto.descripcionFactura = descripcion;
    QString unidad;
    r = unidadPredeterminada(codigo, unidad);
    // Only a default unit that was found replaces the chosen one.
    if (r && !unidad.isEmpty())
        m_producto.idMedida = unidad;
    return r;
}

// An index outside the list is ignored. Unlike a complete typed line, this fills the description
// only when it is blank and never touches descripcionFactura.
void EdicionProducto::elegirSugerencia(int indice)
{
    if (indice < 0 || indice >= m_sugerencias.size())
        return;
    const SugerenciaPartida s = m_sugerencias.at(indice);
    m_producto.partida = s.codigo;
    if (vacio(m_producto.identificacion))
        m_producto.identificacion = s.descripcion;
    if (!s.unidad.isEmpty())
        m_producto.idMedida = s.unidad;
}

bool EdicionProducto::agregarImagen()
{
    const QString ruta = m_interlocutor.abrirArchivo(QStringLiteral("Agregar Imagen"), FiltroImagenes());
    // An empty path means the dialog was cancelled; nothing changes.
    if (ruta.isEmpty())
        return false;
    // An empty extension means the file is not one of the accepted picture kinds.
    const QString extension = ExtensionImagen(ruta);
    if (extension.isEmpty()) {
        m_interlocutor.detener(
            kTitulo, QStringLiteral("El archivo elegido no es una imagen JPG, PNG o BMP:\n") + ruta);
        return false;
    }
    // Only the source path and extension are kept here; the file is copied by guardar.
    m_rutaImagen = ruta;
    m_producto.tipoImagen = extension;
    return true;
}

// m_tipoQuitado is set only when there was an extension, so removing twice keeps the first one.
// The file is deleted by guardar.
void EdicionProducto::eliminarImagen()
{
    m_rutaImagen.clear();
    if (!m_producto.tipoImagen.isEmpty())
        m_tipoQuitado = m_producto.tipoImagen;
    m_producto.tipoImagen.clear();
}

// Fields are checked in order code, importer, supplier, tariff line, and only the first missing
// one is told. Then the line must take item windows, per PartidaConDetalle, which trims it.
bool EdicionProducto::puedeAbrirDetalle(DetalleProducto detalle)
{
    const Producto &p = m_producto;
    QString falta;
    if (vacio(p.clave.codigo))
        falta = QStringLiteral(" No ingreso Codigo ");
    else if (p.clave.idImportador <= 0)
        falta = QStringLiteral(" No ingreso el Importador");
    else if (p.clave.idProveedor <= 0)
        falta = QStringLiteral(" No ingreso el Proveedor");
    else if (vacio(p.partida))
        falta = QStringLiteral(" No ingreso la Partida");
    if (!falta.isEmpty()) {
        m_interlocutor.detener(kTitulo, falta, Icono::Informacion);
        return false;
    }
    bool aplica = false;
    const Resultado r = PartidaConDetalle(m_catalogos, p.partida, aplica);
    if (!r) {
        m_interlocutor.mostrar(r, kTitulo);
        return false;
    }
    if (!aplica) {
        m_interlocutor.detener(
            kTitulo,
            detalle == DetalleProducto::DescripcionesMinimas
                ? QStringLiteral(" La partida seleccionada no aplica para Descripciones Minimas ")
                : QStringLiteral(" La partida seleccionada no aplica para Caracteristicas "),
            Icono::Informacion);
        return false;
    }
    return true;
}

// Minimum descriptions: a non-empty text from the work tables replaces both descriptions.
// Characteristics: with zero rows the existing text is kept.
Resultado EdicionProducto::despuesDeDetalle(DetalleProducto detalle)
{
    if (detalle == DetalleProducto::DescripcionesMinimas) {
        QString descripcion;
        const Resultado r = m_trabajo->descripcionMinima(descripcion);
        if (r && !descripcion.isEmpty()) {
            m_producto.identificacion = descripcion;
            m_producto.descripcionFactura = descripcion;
        }
        return r;
    }
    int filas = 0;
    Resultado r = m_trabajo->contarCaracteristicas(filas);
    if (!r || filas == 0)
        return r;
    QString texto;
    r = m_trabajo->resumenCaracteristicas(texto);
    if (r)
        m_producto.caracteristica = texto;
    return r;
}

// A line of any other length is invalid without a query; one of the right length must exist in
// sac.
Resultado EdicionProducto::partidaValida(const QString &partida, bool &valida) const
{
    valida = false;
    if (partida.size() != kLargoPartida)
        return Resultado::exito();
    QSqlQuery q(m_catalogos);
    const Resultado r = consultar(q, QStringLiteral("SELECT 1 FROM sac WHERE codigo = ? LIMIT 1"), {partida},
                                  QStringLiteral("Guardar"));
    valida = r && q.next();
    return r;
}

// m_tipoQuitado is cleared first, so each removal is handled once, whatever the outcome.
void EdicionProducto::borrarImagenQuitada()
{
    const QString quitado = m_tipoQuitado;
    m_tipoQuitado.clear();
    // The file of a removed picture goes, unless the row names it again (a new picture of the
    // same kind was copied over it) or another product with this code still shows it.
    if (quitado.isEmpty() || quitado == m_producto.tipoImagen || m_carpeta.isEmpty())
        return;
    // Starting at true keeps the file when the sharing check fails.
    bool compartida = true;
    if (!m_almacen.imagenCompartida(m_producto.clave, quitado, compartida) || compartida)
        return;
    QFile::remove(m_carpeta + NombreImagenProducto(m_producto.clave.codigo, quitado));
}

// Runs these steps in order: required fields, tariff line, duplicate code, picture copy prepared,
// row saved, copy put in place, removed file deleted, state updated, callback, notice, then the
// question about another product or leaving.
EdicionProducto::Guardado EdicionProducto::guardar(bool cerrando)
{
    Producto &p = m_producto;
    const ClaveProducto &c = p.clave;
    // descripcionFactura and tipoImagen are not required.
    if (vacio(c.codigo) || c.idProveedor <= 0 || vacio(p.idMedida) || vacio(p.identificacion) ||
        vacio(p.caracteristica) || vacio(p.marca) || vacio(p.modelo) || vacio(p.estado) || vacio(p.origen) ||
        vacio(p.partida) || c.idImportador <= 0) {
        const QString texto = QStringLiteral("Verificar que estén llenas todos los campos.");
        m_interlocutor.detener(kTitulo, texto);
        // The user was already told; nothing was written.
        return {Resultado::rechazo(texto), false, false};
    }
    // The stored line has no surrounding blanks.
    p.partida = p.partida.trimmed();
    bool valida = false;
    Resultado r = partidaValida(p.partida, valida);
    // A failed query skips this box; r stays failed and is shown after the save step is skipped.
    if (r && !valida) {
        const QString texto = QStringLiteral("La partida ") + p.partida +
                              QStringLiteral(" no es una partida arancelaria de 10 caracteres del arancel.");
        m_interlocutor.detener(kTitulo, texto);
        return {Resultado::rechazo(texto), false, false};
    }

    // A code typed twice is refused before anything is copied or written.
    if (r && m_nuevo) {
        bool existe = false;
        r = m_almacen.existe(c, existe);
        if (r && existe)
            r = Resultado::rechazo(MensajeCodigoRepetido(c.codigo));
    }

    // The picture is copied beside its final name first and put in place once the row is saved;
    // a copy that fails is told and its extension is not stored.
    CopiaImagen copia;
    QString avisoImagen;
    // The extension kept when the copy fails. It is the stored one only for an existing product
    // whose picture was not removed, whose old file is still in place; otherwise it is empty.
    // Example: stored "png", a new "jpg" fails to copy, and the row keeps "png".
    const QString tipoSinCopia = m_nuevo || !m_tipoQuitado.isEmpty() ? QString() : m_tipoCargado;
    if (r && !p.tipoImagen.isEmpty() && !m_rutaImagen.isEmpty()) {
        QString error;
        // Without a folder the picture is dropped, but the product is still saved.
        if (m_carpeta.isEmpty())
            error =
                QStringLiteral("No está configurada la carpeta de imágenes (reportes, imagenes_dec_zoli).");
        else
            copia.preparar(m_rutaImagen, m_carpeta + NombreImagenProducto(c.codigo, p.tipoImagen), &error);
        if (!error.isEmpty()) {
            avisoImagen = error;
            p.tipoImagen = tipoSinCopia;
            m_rutaImagen.clear();
        }
    }

    // An existing product is written by its stored key, so a changed code or id updates that row;
    // the work tables are passed so child rows are saved with it.
    if (r)
        r = m_almacen.guardar(p, m_nuevo ? nullptr : &m_almacenada, *m_trabajo);
    if (!r) {
        m_interlocutor.mostrar(r, kTitulo);
        // For a new product a refusal such as a repeated code also clears the code.
        if (r.desenlace == Desenlace::Rechazo && m_nuevo)
            p.clave.codigo.clear();
        return {r, false, false};
    }

    // The copy is put in place only after the row is saved. When that fails, the fallback
    // extension is written back to the row.
    if (copia.preparada()) {
        QString error;
        if (!copia.confirmar(&error)) {
            avisoImagen = error;
            p.tipoImagen = tipoSinCopia;
            m_rutaImagen.clear();
            m_almacen.escribirTipoImagen(c, p.tipoImagen);
        }
    }
    // Runs after the save, so a failed save never loses the old file.
    borrarImagenQuitada();
    m_tipoCargado = p.tipoImagen;
    // The shown picture now points at the copy in the folder, not at the file the user picked.
    if (!p.tipoImagen.isEmpty() && !m_carpeta.isEmpty() && !m_rutaImagen.isEmpty())
        m_rutaImagen = m_carpeta + NombreImagenProducto(c.codigo, p.tipoImagen);
    // Becomes the stored key, so a later guardar of an existing product updates this row.
    m_guardado = c.codigo;
    m_almacenada = c;
    // The list refreshes before any box is shown.
    if (m_alGuardar)
        m_alGuardar();
    if (!avisoImagen.isEmpty())
        m_interlocutor.detener(kTitulo,
                               QStringLiteral("El producto se guardó sin imagen.\n\n") + avisoImagen);

    // For a new product, "no" closes the window. "Yes" needs fresh work tables, and if they cannot
    // be created the window closes after the error.
    if (m_nuevo) {
        if (!m_interlocutor.preguntar(
                kTitulo, QStringLiteral("Datos ingresados correctamente ¿Desea ingresar otro producto?")))
            return {Resultado::exito(), true, false};
        // Another product of the same supplier and importer: brand, model, condition and origin
        // stay as well; the work copies start empty.
        const Producto anterior = p;
        r = m_trabajo->crear();
        if (!r) {
            m_interlocutor.mostrar(r, kTitulo);
            return {r, true, false};
        }
        // m_tipoQuitado was already cleared by borrarImagenQuitada; m_tipoCargado is cleared
        // because nothing is stored for the next product yet.
        m_producto = {};
        m_producto.clave.idProveedor = anterior.clave.idProveedor;
        m_producto.clave.idImportador = anterior.clave.idImportador;
        m_producto.marca = anterior.marca;
        m_producto.modelo = anterior.modelo;
        m_producto.estado = anterior.estado;
        m_producto.origen = anterior.origen;
        m_producto.tipoImagen = anterior.tipoImagen;
        m_almacenada = {};
        m_tipoCargado.clear();
        m_sugerencias.clear();
        return {Resultado::exito(), false, true};
    }
    // With cerrando the question is skipped and the window is not told to close.
    const bool salir =
        !cerrando && m_interlocutor.preguntar(kTitulo, QStringLiteral("¿Desea salir de esta ventana?"));
    return {Resultado::exito(), salir, false};
}

// Drops the work tables.
void EdicionProducto::cerrar()
{
    m_trabajo->eliminar();
}

} // namespace nbx
