#pragma once

#include "app/historial_documento.h"
#include "app/resultado.h"
#include "app/sesion.h"
#include "shipping/documento_embarque.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace nbx {

// How the history of shipping documents is kept: bl_historico, its field list and its words.
const DefinicionHistorial &HistorialBL();

// The state of one open document before its next save: a copy of its bl row and of its
// bl_contenedores rows, against which the save writes the field-by-field history and finds out
// whether someone else saved the document meanwhile. Both are temporary tables of the
// connection, so no other window or station sees them; they go when this object goes.
class InstantaneaDocumento
{
public:
    explicit InstantaneaDocumento(const QSqlDatabase &db = ConexionDocumentos());

    // Creates both copies and, for an existing document, fills them with its rows.
    Resultado crear(qint64 idBl);
    void eliminar();
    bool creada() const { return m_bl.creada(); }

    // Quoted names in the scratch schema.
    QString tablaBl() const { return m_bl.tabla(); }
    QString tablaContenedores() const { return m_contenedores.tabla(); }
    const QString &nombreBl() const { return m_bl.nombre(); }
    const QString &nombreContenedores() const { return m_contenedores.nombre(); }
    const InstantaneaTabla &bl() const { return m_bl; }

    // Replaces the copies by the document's current rows, after the commit of a save.
    Resultado reemplazar(qint64 idBl);

private:
    InstantaneaTabla m_bl;
    InstantaneaTabla m_contenedores;
};

// Everything one save writes.
struct PeticionGuardado
{
    // id 0 for a document not stored yet.
    DocumentoEmbarque documento;
    // Number and series as loaded, to move the creation history row when they change.
    QString numeroCargado;
    QString serieCargada;
    QList<FilaContenedor> dua;
    QList<FilaContenedor> duca;
    // The two grids as tab-separated text.
    QString textoDua;
    QString textoDuca;
    // Warnings the user accepted; none when the checks found nothing.
    QStringList advertencias;
    // Save over a change that another station made since the document was loaded.
    bool forzar = false;
};

// The outcomes of a save that a check inside its transaction refused.
inline constexpr auto kMensajeFirmado =
    "Este documento no puede ser modificado porque la declaración asociada ya tiene firma electrónica";
inline constexpr auto kMensajeDuplicado = "1) Nº de documento y serie ya existe en el sistema";
inline constexpr auto kMensajeCambiado =
    "Otro usuario guardó este documento de embarque después de que usted lo "
    "abrió.";
inline constexpr auto kMensajeBorrado = "El documento de embarque ya no existe en el sistema";

// Differences between two bl rows (column name -> value), in the order the history lists them.
QList<CambioCampo> DiferenciasDocumento(const QVariantMap &antes, const QVariantMap &despues);

// Reads and writes shipping documents on one connection with bound statements. It never shows
// anything: every operation returns its outcome.
class AlmacenDocumentos
{
public:
    explicit AlmacenDocumentos(const QSqlDatabase &db = ConexionDocumentos());

    Resultado cargar(qint64 idBl, DocumentoEmbarque &documento) const;
    // Containers of the document: modo 2 rows to duca (codes), the rest to dua (descriptions).
    Resultado cargarContenedores(qint64 idBl, QList<FilaContenedor> &dua, QList<FilaContenedor> &duca) const;

    // Linked DUA declarations with a signature, or else linked DUCA ones. Inside a save the read
    // locks the declaration rows it looked at until the save ends.
    Resultado declaracionesFirmadas(qint64 idBl, int &firmadas, bool bloquear = false) const;
    // Another document (not idExcluido) with this number and series.
    Resultado existeDuplicado(const QString &numero, const QString &serie, qint64 idExcluido, bool &existe,
                              bool bloquear = false) const;
    // An invoice of the document belongs to another importer.
    Resultado facturasConOtroImportador(qint64 idBl, qint64 idImportador, bool &hay) const;
    QString numeroDocumento(qint64 idBl) const;
    QString descripcionTipo(const QString &idTipo) const;

    // Writes the document, its grid texts, history, warnings, field history, containers and their
    // history in one transaction; the snapshot follows the saved rows. Checked again inside the
    // transaction, with locking reads: the signature (Bloqueado), the number and series
    // (Rechazo with kMensajeDuplicado) and, unless forced, that nobody saved the document since it
    // was loaded (Conflicto). On anything but Exito nothing is written and the snapshot is as it was.
    Resultado guardar(const PeticionGuardado &peticion, InstantaneaDocumento &instantanea,
                      qint64 *idGuardado = nullptr);

private:
    Resultado comprobarDentro(const PeticionGuardado &p);
    Resultado escribirDocumento(const DocumentoEmbarque &d, qint64 &id);
    Resultado escribirAdvertencias(const PeticionGuardado &p, qint64 id, int contador);
    Resultado escribirContenedores(const PeticionGuardado &p, qint64 id);
    Resultado escribirHistorialContenedores(const PeticionGuardado &p, qint64 id,
                                            const InstantaneaDocumento &instantanea);
    Resultado idPorDescripcion(const QString &tabla, const QString &columnaId, const QString &descripcion,
                               QHash<QString, QString> &cache, QString &id);

    QSqlDatabase m_db;
    HistorialDocumento m_historial;
};

inline constexpr auto kModuloDocumento = "Documento de embarque";

} // namespace nbx
