/*
 * Implements the window-less supporting-documents editor. iniciar() creates the store, keeps the
 * invoice lines, loads the catalogue for their tariff lines and reads the scratch documents. It
 * then builds the line grid through llenarLineas(), which also rebuilds the required-documents
 * list. The line model holds the checks that elegirRequisito() and alternarTodas() set and
 * agregar() reads. The documents model holds the rows that agregar() and cargarCSV() fill,
 * exportarCSV() writes to a file and aceptar() stores, so aceptar() refuses until iniciar() has
 * made the store.
 */
#include "items/edicion_documentos_soporte.h"

#include "app/errores.h"
#include "app/sesion.h"
#include "app/texto_archivo.h"
#include "items/archivo_csv_items.h"

#include <algorithm>

namespace nbx {

namespace {

const QString kTitulo = QString::fromUtf8(kTituloDocumentosItem);
const QString kModulo = QString::fromUtf8(kModuloDocumentosItem);

// True when any character is whitespace by QChar::isSpace, tabs and line breaks included;
// aceptar() uses it to flag document numbers.
bool tieneBlanco(const QString &texto)
{
    return std::any_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isSpace(); });
}

} // namespace

EdicionDocumentosSoporte::EdicionDocumentosSoporte(Interlocutor interlocutor)
    : m_interlocutor(std::move(interlocutor)), m_lineas(std::make_unique<ModeloLineasDocumentos>()),
      m_documentos(std::make_unique<ModeloDocumentosSoporte>(&m_catalogo)),
      m_formatoFecha(FormatoFechaCortaSistema())
{
}

EdicionDocumentosSoporte::~EdicionDocumentosSoporte() = default;

// Today's date from Ahora(), handed to the CSV reader.
QDate EdicionDocumentosSoporte::hoy() const
{
    return Ahora().date();
}

Resultado EdicionDocumentosSoporte::iniciar(const QSqlDatabase &db, const QString &tabla,
                                            const QList<LineaDocumentos> &lineas)
{
    m_almacen = std::make_unique<AlmacenItems>(db, tabla);
    m_lineasFactura = lineas;
    QStringList partidas;
    // Maps each line's key to its line number, which the documents model keeps for export.
    QHash<qint64, int> numeros;
    for (const LineaDocumentos &l : lineas) {
        partidas.append(l.partida);
        numeros.insert(l.clave, l.numero);
    }
    // The catalogue load and the read of scratch rows chain through r. A catalogue failure skips
    // the read, and either failure is shown once and leaves both models unfilled.
    Resultado r = m_catalogo.cargar(db, partidas);
    QList<DocumentoSoporte> filas;
    if (r)
        r = m_almacen->leerDocumentos(filas);
    if (!r) {
        m_interlocutor.mostrar(r, kModulo);
        return r;
    }
    m_documentos->establecerNumeros(numeros);
    m_documentos->establecerFilas(filas);
    // Each successful iniciar() resets the filter to on and the header toggle to off, whatever
    // state the window had before.
    m_filtro = true;
    m_todas = false;
    llenarLineas();
    return Resultado::exito();
}

void EdicionDocumentosSoporte::llenarLineas()
{
    // The required list is rebuilt on each call from every line, even lines the filter hides, so
    // switching the filter never changes its content.
    m_requeridos.clear();
    QList<ModeloLineasDocumentos::Fila> filas;
    for (const LineaDocumentos &l : std::as_const(m_lineasFactura)) {
        NecesidadLinea n = m_catalogo.necesidad(l);
        for (const RequisitoDocumento &r : std::as_const(n.requisitos)) {
            // Duplicates are judged by clave(). Two lines whose requirements share a clave() give
            // one entry, placed where the first was found.
            const bool listado =
                std::any_of(m_requeridos.cbegin(), m_requeridos.cend(),
                            [&r](const RequisitoDocumento &x) { return x.clave() == r.clave(); });
            if (!listado)
                m_requeridos.append(r);
        }
        // The filter only hides lines from the grid. Rows are added unchecked, which is why
        // alternarFiltro() clears every check.
        if (m_filtro && !n.necesitaAlgo())
            continue;
        filas.append({l, std::move(n), false});
    }
    m_lineas->establecerFilas(filas);
}

void EdicionDocumentosSoporte::alternarFiltro()
{
    m_filtro = !m_filtro;
    llenarLineas();
}

void EdicionDocumentosSoporte::alternarTodas()
{
    // The toggle state lives here, not in the rows. After elegirRequisito() has checked a subset,
    // the next header click still sets every row to the flipped stored value.
    m_todas = !m_todas;
    const bool valor = m_todas;
    m_lineas->marcarSi([valor](const ModeloLineasDocumentos::Fila &) { return valor; });
}

EdicionDocumentosSoporte::Eleccion EdicionDocumentosSoporte::elegirRequisito(int indice)
{
    // An index outside the list returns an empty Eleccion and leaves the checks untouched.
    if (indice < 0 || indice >= m_requeridos.size())
        return {};
    const RequisitoDocumento r = m_requeridos.at(indice);
    const QString clave = r.clave();
    m_lineas->marcarSi(
        [&clave](const ModeloLineasDocumentos::Fila &f) { return f.necesidad.necesita(clave); });
    // Example: a permit "P1" gives the prefix "P1-", while no permit gives an empty prefix, so
    // agregar() stores the number as typed.
    return {r.tipo, r.permiso, r.permiso.isEmpty() ? QString() : r.permiso + u'-'};
}

Resultado EdicionDocumentosSoporte::agregar(const Entrada &e, int *agregadas)
{
    if (agregadas)
        *agregadas = 0;
    if (m_soloLectura)
        return Resultado::rechazo({});
    // The checks run in this order and only the first missing item is reported. A permit is
    // required only when the catalogue lists permits for the chosen type.
    QString falta;
    if (e.tipo.isEmpty())
        falta = QStringLiteral("Ingrese el Tipo de Documento");
    else if (!e.expedicion.isValid())
        falta = QStringLiteral("Ingrese una Fecha de expedición Válida");
    else if (!e.vencimiento.isValid())
        falta = QStringLiteral("Ingrese una Fecha de vencimiento Válida");
    else if (e.numero.trimmed().isEmpty())
        falta = QStringLiteral("Ingrese el número de documento");
    else if (e.permiso.isEmpty() && !m_catalogo.permisosDeTipo(e.tipo).isEmpty())
        falta = QStringLiteral("Ingrese el Tipo de Permiso");
    if (!falta.isEmpty()) {
        m_interlocutor.detener(kTitulo, falta, Icono::Aviso);
        return Resultado::rechazo(falta);
    }
    // Only checked lines receive the document. A line that already has this type and permit is
    // skipped without a message, so agregadas can be below the checked count, or zero with Exito.
    for (const LineaDocumentos &l : m_lineas->marcadas()) {
        if (m_documentos->contiene(l.clave, e.tipo, e.permiso))
            continue;
        // The stored number is prefijo + numero, so a prefix set by elegirRequisito() becomes part
        // of the document number.
        m_documentos->agregar({l.clave, l.partida, l.descripcion, e.tipo, e.prefijo + e.numero, e.permiso,
                               e.expedicion, e.vencimiento});
        if (agregadas)
            ++*agregadas;
    }
    return Resultado::exito();
}

Resultado EdicionDocumentosSoporte::cargarCSV()
{
    const QString ruta = m_interlocutor.abrirArchivo(QString::fromUtf8(kTituloImportarCSVItems),
                                                     QString::fromUtf8(kFiltroCSVItems));
    // An empty path means the file dialog was dismissed.
    if (ruta.isEmpty())
        return m_interlocutor.cancelado();
    return cargarCSV(ruta);
}

Resultado EdicionDocumentosSoporte::cargarCSV(const QString &ruta)
{
    if (m_soloLectura)
        return Resultado::rechazo({});
    const QString modulo = QString::fromUtf8(kModuloCargaDocumentos);
    const QString proceso = QString::fromUtf8(kProcesoCargaCSV);
    QString texto, error;
    if (!LeerArchivoTexto(ruta, texto, &error)) {
        const Resultado r = Resultado::fallo(error, proceso);
        m_interlocutor.mostrar(r, modulo);
        return r;
    }
    const LecturaDocumentos lectura =
        LeerDocumentosCSV(texto, m_lineasFactura, m_catalogo, m_formatoFecha, hoy());
    // The grid is replaced by the rows read, not merged. Rows that failed are logged and listed,
    // and the result is still Exito.
    m_documentos->establecerFilas(lectura.filas);
    if (!lectura.errores.isEmpty()) {
        AnotarError(lectura.errores.join(u'\n'), modulo, proceso);
        m_interlocutor.lista({modulo, lectura.errores, true, {}, 0});
    }
    return Resultado::exito();
}

Resultado EdicionDocumentosSoporte::exportarCSV()
{
    QString ruta =
        m_interlocutor.guardarArchivo(QStringLiteral("Exportar a archivo CSV"),
                                      QString::fromUtf8(kFiltroCSVItems), QStringLiteral("documentos.csv"));
    if (ruta.isEmpty())
        return m_interlocutor.cancelado();
    // The extension is compared without case: "doc.CSV" is kept, while "doc" becomes "doc.csv".
    if (!ruta.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        ruta += QStringLiteral(".csv");
    return exportarCSV(ruta);
}

Resultado EdicionDocumentosSoporte::exportarCSV(const QString &ruta)
{
    QString error;
    // The rows are written together with the line numbers set in iniciar(), and the whole text
    // goes out in one write.
    if (!EscribirArchivoTexto(ruta, EscribirDocumentosCSV(m_documentos->filas(), m_documentos->numeros()),
                              &error)) {
        const Resultado r = Resultado::fallo(error, QStringLiteral("ExportarCSV(") + ruta + u')');
        m_interlocutor.mostrar(r, kModulo);
        return r;
    }
    m_interlocutor.informar(kTitulo, QStringLiteral("Exportado exitosamente al archivo \"") + ruta + u'"');
    return Resultado::exito();
}

Resultado EdicionDocumentosSoporte::aceptar()
{
    if (m_soloLectura || !m_almacen)
        return Resultado::rechazo({});
    const QList<DocumentoSoporte> &filas = m_documentos->filas();
    QStringList mensajes;
    // Each row whose number holds whitespace gets a message, numbered from 1, that gives its
    // 1-based grid row. For example, if only grid rows 2 and 5 are flagged, the messages read "1)
    // Registro:2" and "2) Registro:5".
    for (qsizetype i = 0; i < filas.size(); ++i) {
        if (!tieneBlanco(filas.at(i).documento))
            continue;
        mensajes.append(
            QString::number(mensajes.size() + 1) + QStringLiteral(") Registro:") + QString::number(i + 1) +
            QStringLiteral("| El documento  ") + filas.at(i).documento +
            QStringLiteral(", tiene un espacio en blanco, corrijalo para evitar problemas en la duca"));
    }
    if (!mensajes.isEmpty()) {
        m_interlocutor.lista({QStringLiteral(" Errores de validacion "), mensajes, false, {}, 0});
        const int respuesta = m_interlocutor.mensaje(
            QStringLiteral("Confirmar"),
            QStringLiteral("Errores en la validacion\r\r¿Confirma que desea continuar?"), Icono::Pregunta,
            {BotonSi | BotonNo, BotonNo, true});
        // Any answer but Yes returns Cancelado and nothing is written. With Yes, the rows are
        // stored with their blanks unchanged.
        if (respuesta != BotonSi)
            return m_interlocutor.cancelado();
    }
    const Resultado r = m_almacen->reemplazarDocumentos(filas);
    if (!r)
        m_interlocutor.mostrar(r, kModulo);
    return r;
}

void EdicionDocumentosSoporte::establecerSoloLectura(bool soloLectura)
{
    m_soloLectura = soloLectura;
    // The flag is kept here for agregar(), cargarCSV() and aceptar() and is also passed on to the
    // documents model.
    m_documentos->establecerSoloLectura(soloLectura);
}

} // namespace nbx
