/*
 * Keeps one invoice line's additional-series descriptions in a grid model, loads them from the
 * line's scratch rows and writes them back through an AlmacenItems. iniciar must run first: it
 * creates the store and records the line key that guardar later uses, and guardar refuses while no
 * store exists. importarCSV only replaces the grid's contents from a file; only guardar writes to
 * the database. Read-only mode is kept both here and in the model, and it blocks both importing
 * and saving.
 */
#include "items/edicion_series_adicionales.h"

#include "app/errores.h"
#include "app/texto_archivo.h"
#include "items/archivo_csv_items.h"

namespace nbx {

EdicionSeriesAdicionales::EdicionSeriesAdicionales(Interlocutor interlocutor)
    : m_interlocutor(std::move(interlocutor)), m_modelo(std::make_unique<ModeloSeriesAdicionales>())
{
}

EdicionSeriesAdicionales::~EdicionSeriesAdicionales() = default;

Resultado EdicionSeriesAdicionales::iniciar(const QSqlDatabase &db, const QString &tabla, qint64 idLinea)
{
    // Each call makes a new store, so calling iniciar again binds the editor to another table and
    // line.
    m_almacen = std::make_unique<AlmacenItems>(db, tabla);
    m_idLinea = idLinea;
    QStringList descripciones;
    const Resultado r = m_almacen->leerSeries(idLinea, descripciones);
    if (!r) {
        m_interlocutor.mostrar(r, QString::fromUtf8(kModuloSeriesAdicionales));
        return r;
    }
    // An empty line still gets one blank row so the grid has a row to type in; guardar drops blank
    // rows, so this row is never stored.
    if (descripciones.isEmpty())
        descripciones.append(QString());
    m_modelo->establecerDescripciones(descripciones);
    return Resultado::exito();
}

Resultado EdicionSeriesAdicionales::importarCSV()
{
    const QString ruta = m_interlocutor.abrirArchivo(QString::fromUtf8(kTituloImportarCSVItems),
                                                     QString::fromUtf8(kFiltroCSVItems));
    if (ruta.isEmpty())
        return m_interlocutor.cancelado();
    return importarCSV(ruta);
}

Resultado EdicionSeriesAdicionales::importarCSV(const QString &ruta)
{
    // The refusal comes before any file is read, so read-only mode never touches the grid.
    if (m_soloLectura)
        return Resultado::rechazo({});
    const QString modulo = QString::fromUtf8(kModuloCargaSeries);
    const QString proceso = QString::fromUtf8(kProcesoCargaCSV);
    QString texto, error;
    if (!LeerArchivoTexto(ruta, texto, &error)) {
        const Resultado r = Resultado::fallo(error, proceso);
        m_interlocutor.mostrar(r, modulo);
        return r;
    }
    QStringList descripciones, errores;
    for (const LineaArchivo &la : LineasDatosCSV(texto)) {
        const QString prefijo = QStringLiteral("Línea %1: ").arg(la.numero);
        // Only a line with more than one field is rejected; a line with no fields passes, and
        // value(0) then yields an empty description.
        if (la.campos.size() > 1) {
            errores.append(prefijo + QStringLiteral("tiene %1 campos, se espera 1").arg(la.campos.size()));
            continue;
        }
        const QString descripcion = la.campos.value(0);
        if (descripcion.size() > ModeloSeriesAdicionales::kLargoDescripcion) {
            errores.append(prefijo + QStringLiteral("la descripción tiene %1 caracteres, el máximo es %2")
                                         .arg(descripcion.size())
                                         .arg(ModeloSeriesAdicionales::kLargoDescripcion));
            continue;
        }
        descripciones.append(descripcion);
    }
    // The accepted lines replace the grid even when some lines were rejected; if none was accepted
    // the grid becomes empty, without the blank row that iniciar adds.
    m_modelo->establecerDescripciones(descripciones);
    if (!errores.isEmpty()) {
        // Rejections are logged and listed together, but the import still returns exito because
        // the good lines were taken.
        AnotarError(errores.join(u'\n'), modulo, proceso);
        m_interlocutor.lista({modulo, errores, true, {}, 0});
    }
    return Resultado::exito();
}

Resultado EdicionSeriesAdicionales::guardar()
{
    if (m_soloLectura || !m_almacen)
        return Resultado::rechazo({});
    QStringList descripciones;
    // Blank and whitespace-only rows are dropped; kept rows keep their untrimmed text and their
    // grid order.
    for (const QString &d : m_modelo->descripciones()) {
        if (!d.trimmed().isEmpty())
            descripciones.append(d);
    }
    const Resultado r = m_almacen->reemplazarSeries(m_idLinea, descripciones);
    if (!r)
        m_interlocutor.mostrar(r, QString::fromUtf8(kModuloSeriesAdicionales));
    return r;
}

void EdicionSeriesAdicionales::establecerSoloLectura(bool soloLectura)
{
    // The flag is set both here and in the model, so the grid refuses edits as well.
    m_soloLectura = soloLectura;
    m_modelo->establecerSoloLectura(soloLectura);
}

} // namespace nbx
