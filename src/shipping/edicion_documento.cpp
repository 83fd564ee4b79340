/*
 * Drives the editing of one shipping document without a window. iniciar loads the stored row, its
 * containers and the signature lock. guardar runs the checks and hands a PeticionGuardado to the
 * store. All user contact goes through m_interlocutor. Every write goes through m_almacen together
 * with m_instantanea, the snapshot taken at iniciar. guardar needs an earlier successful iniciar:
 * without a snapshot it refuses, just as it does for a locked document.
 */
#include "shipping/edicion_documento.h"

#include "app/datos.h"
#include "shipping/listas_documento.h"
#include "shipping/verificacion_documento.h"

namespace nbx {

namespace {
const QString kModulo = QString::fromLatin1(kModuloDocumento);

QString opcion(const QSqlDatabase &db, const QString &seccion, const QString &clave)
{
    return LeerConfiguracion(db, seccion, clave);
}
} // namespace

// Both grids are created up front, so modeloDua and modeloDuca never return null.
EdicionDocumento::EdicionDocumento(Interlocutor interlocutor, const QSqlDatabase &db)
    : m_interlocutor(std::move(interlocutor)), m_db(db), m_almacen(db),
      m_dua(std::make_unique<ModeloContenedores>(ModoContenedor::Dua)),
      m_duca(std::make_unique<ModeloContenedores>(ModoContenedor::Duca))
{
}

EdicionDocumento::~EdicionDocumento() = default;

void EdicionDocumento::establecerPaises(const QString &embarque, const QString &destino)
{
    m_paisEmbarque = embarque;
    m_paisDestino = destino;
}

Resultado EdicionDocumento::iniciar(bool nuevo, qint64 idBl)
{
    // nuevo wins over idBl, and a non-positive idBl also opens a new document; iniciar(false, -3)
    // starts an empty one.
    const qint64 id = nuevo || idBl <= 0 ? 0 : idBl;
    m_documento = DocumentoEmbarque{};
    m_bloqueado = false;
    // A fresh snapshot replaces any earlier one, even for a new document.
    m_instantanea = std::make_unique<InstantaneaDocumento>(m_db);
    Resultado r = m_instantanea->crear(id);
    if (r && id > 0) {
        int firmadas = 0;
        r = m_almacen.declaracionesFirmadas(id, firmadas);
        // One signed declaration is enough to lock the document.
        m_bloqueado = firmadas > 0;
    }
    QList<FilaContenedor> dua, duca;
    // Each load runs only if every earlier step succeeded, so the first failure is the one
    // returned.
    if (r && id > 0)
        r = m_almacen.cargar(id, m_documento);
    if (r && id > 0)
        r = m_almacen.cargarContenedores(id, dua, duca);
    if (!r) {
        // Dropping the snapshot makes any later guardar refuse until iniciar succeeds.
        m_instantanea.reset();
        r.proceso = QStringLiteral("Iniciar()");
        return r;
    }
    // A new document starts with one empty DUA row; a stored one shows exactly its stored rows,
    // possibly none.
    if (id == 0)
        dua.append(FilaContenedor{});
    m_dua->establecerFilas(dua);
    m_duca->establecerFilas(duca);
    // The number and series as loaded are kept apart from the editable copy and go to the store as
    // numeroCargado and serieCargada.
    m_numeroCargado = m_documento.numero;
    m_serieCargada = m_documento.serie;
    m_paisEmbarque = m_documento.embarque > 0 ? PaisDeUbicacion(m_documento.embarque) : QString();
    m_paisDestino = m_documento.destino > 0 ? PaisDeUbicacion(m_documento.destino) : QString();
    // The user is told, but the result is still Exito: the document opens, and guardar refuses it.
    if (m_bloqueado)
        m_interlocutor.detener(QStringLiteral("Aviso"), QString::fromUtf8(kMensajeFirmado));
    return Resultado::exito();
}

Resultado EdicionDocumento::guardar()
{
    if (m_bloqueado || !m_instantanea)
        return Resultado::bloqueado(QString::fromUtf8(kMensajeFirmado));
    const QString comprobacion = QString::fromUtf8(kTituloComprobacion);
    DocumentoEmbarque &d = m_documento;

    DatosComprobacion datos;
    datos.paisEmbarque = m_paisEmbarque;
    // Port ids reach the checks as text, with 0 giving an empty string.
    datos.puertoEmbarque = d.embarque > 0 ? QString::number(d.embarque) : QString();
    datos.paisDestino = m_paisDestino;
    datos.puertoDestino = d.destino > 0 ? QString::number(d.destino) : QString();
    datos.idImportador = d.idImportador;
    datos.numero = d.numero;
    datos.guia = d.guia;
    datos.bultos = d.bultos;
    datos.transportista = d.transportista;
    datos.idTipo = d.idTipo;
    if (!d.numero.isEmpty()) {
        // A store error here is shown and ends the save before any check runs.
        Resultado r = m_almacen.existeDuplicado(d.numero, d.serie, d.id, datos.duplicado);
        if (!r) {
            m_interlocutor.mostrar(r, kModulo);
            return r;
        }
    }
    const ResultadoComprobacion resultado = ComprobarDocumento(datos);

    PeticionGuardado p;
    if (!resultado.mensajes.isEmpty()) {
        if (resultado.bloqueante) {
            // Blocking messages are listed with no way to continue, and the save ends as a
            // rejection with the messages joined by newlines.
            m_interlocutor.lista({comprobacion, resultado.mensajes, false, {}, 0});
            return Resultado::rechazo(resultado.mensajes.join(u'\n'));
        }
        if (!m_interlocutor.lista({QStringLiteral("Errores detectados en el formulario"), resultado.mensajes,
                                   true, QStringLiteral("Continuar"), 0}))
            return m_interlocutor.cancelado();
        // Reached only when the checks gave warnings that the user accepted; with no messages at
        // all, this requirement check is skipped.
        const QStringList faltantes = RequisitosFaltantes(d.idImportador, d.numero, d.idTipo);
        if (!faltantes.isEmpty()) {
            const QString texto = TextoRequisitosFaltantes(faltantes);
            m_interlocutor.detener(comprobacion, texto);
            return Resultado::rechazo(texto);
        }
        p.advertencias = resultado.mensajes;
    }

    bool otroImportador = false;
    Resultado r = m_almacen.facturasConOtroImportador(d.id, d.idImportador, otroImportador);
    if (!r) {
        m_interlocutor.mostrar(r, kModulo);
        return r;
    }
    // Invoices under another importer need an explicit yes; any other answer cancels the save.
    if (otroImportador && !m_interlocutor.preguntar(
                              QStringLiteral("Confirmar"),
                              QStringLiteral("Una o varias facturas relacionadas con este documento tienen "
                                             "diferente importador\n\n¿Confirma que desea continuar de todas "
                                             "formas?"),
                              BotonNo))
        return m_interlocutor.cancelado();

    // The request carries copies of the document and of both grids, as rows and as their
    // textoTabulado forms.
    p.documento = d;
    p.numeroCargado = m_numeroCargado;
    p.serieCargada = m_serieCargada;
    p.dua = m_dua->filas();
    p.duca = m_duca->filas();
    p.textoDua = m_dua->textoTabulado();
    p.textoDuca = m_duca->textoTabulado();
    return guardarPeticion(p);
}

Resultado EdicionDocumento::guardarPeticion(PeticionGuardado &p)
{
    qint64 id = 0;
    Resultado r = m_almacen.guardar(p, *m_instantanea, &id);
    if (r.desenlace == Desenlace::Conflicto) {
        // The transaction is over: the question holds no lock.
        if (!m_interlocutor.preguntar(QString::fromUtf8(kTituloComprobacion),
                                      r.mensaje +
                                          QStringLiteral("\n\n¿Desea guardar sus cambios de todas formas? "
                                                         "Los cambios del otro usuario se perderán."),
                                      BotonNo))
            return m_interlocutor.cancelado(r.mensaje);
        // The second attempt forces the write, and only after the user agrees. A second Conflicto
        // falls to the default case and is shown.
        p.forzar = true;
        r = m_almacen.guardar(p, *m_instantanea, &id);
    }
    switch (r.desenlace) {
    case Desenlace::Exito:
        break;
    case Desenlace::Bloqueado:
        // A lock reported by the store makes the editor read-only for every later save.
        m_bloqueado = true;
        m_interlocutor.detener(QStringLiteral("Aviso"), r.mensaje);
        return r;
    case Desenlace::Rechazo:
        if (r.mensaje == QString::fromUtf8(kMensajeDuplicado))
            m_interlocutor.lista({QString::fromUtf8(kTituloComprobacion), {r.mensaje}, false, {}, 0});
        else
            m_interlocutor.mostrar(r, kModulo);
        return r;
    default:
        m_interlocutor.mostrar(r, kModulo);
        return r;
    }
    // State moves forward only on Exito: the stored id turns a new document into a stored one, and
    // the saved number and series become the loaded ones.
    m_documento.id = id;
    m_guardado = true;
    m_numeroCargado = m_documento.numero;
    m_serieCargada = m_documento.serie;
    // The configured message is shown only when ActivaMjBL is exactly "1".
    if (opcion(m_db, QStringLiteral("Opciones"), QStringLiteral("ActivaMjBL")) == QLatin1String("1"))
        m_interlocutor.informar(QStringLiteral("Conocimiento de embarque"),
                                opcion(m_db, QStringLiteral("Opciones"), QStringLiteral("MensjBL")));
    return r;
}

} // namespace nbx
