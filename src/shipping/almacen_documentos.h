#pragma once

#include "app/datos.h"
#include "app/sesion.h"
#include "shipping/documento_embarque.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace nbx {

// The state of one open document before its next save: a copy of its bl row and of its
// bl_contenedores rows, against which the save writes the field-by-field history. The two
// tables are temporary tables of the connection, so no other window or station sees them; they
// go when this object goes.
class InstantaneaDocumento
{
public:
    explicit InstantaneaDocumento(const QSqlDatabase &db = ConexionDocumentos());
    ~InstantaneaDocumento();
    InstantaneaDocumento(const InstantaneaDocumento &) = delete;
    InstantaneaDocumento &operator=(const InstantaneaDocumento &) = delete;

    // Creates both tables empty and, for an existing document, copies its rows into them.
    bool crear(qint64 idBl, QString *error = nullptr);
    void eliminar();
    bool creada() const { return m_creada; }

    // Quoted names in the scratch schema.
    QString tablaBl() const;
    QString tablaContenedores() const;
    const QString &nombreBl() const { return m_nombreBl; }
    const QString &nombreContenedores() const { return m_nombreContenedores; }

    // Replaces the copies by the document's current rows. Not inside a transaction that may roll
    // back: the server does not reliably undo changes of temporary tables.
    bool reemplazarBl(qint64 idBl, QString *error = nullptr);
    bool reemplazarContenedores(qint64 idBl, QString *error = nullptr);

private:
    QSqlDatabase m_db;
    QString m_nombreBl;
    QString m_nombreContenedores;
    bool m_creada = false;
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
};

enum class ResultadoGuardado {
    Guardado,
    Firmado,   // a linked declaration was signed meanwhile
    Duplicado, // another document took the number and series meanwhile
    Fallo,     // a statement failed (already shown); nothing was written
};

// One history row of a changed field: "Se agregó <campo>" (AGREGO) when the old value was empty,
// "Se modificó <campo>" (MODIFICO) otherwise.
struct CambioCampo
{
    QString descripcion;
    QString accion;
    bool operator==(const CambioCampo &) const = default;
};

// Differences between two bl rows (column name -> value), in the order the history lists them.
// A missing old row counts as all empty; NULL, "" and an integer id of 0 are empty.
QList<CambioCampo> DiferenciasDocumento(const QVariantMap &antes, const QVariantMap &despues);

// Reads and writes shipping documents on one connection with bound statements.
class AlmacenDocumentos
{
public:
    explicit AlmacenDocumentos(const QSqlDatabase &db = ConexionDocumentos());

    // False with the reason when the document is missing or cannot be read.
    bool cargar(qint64 idBl, DocumentoEmbarque &documento, QString *error = nullptr) const;
    // Containers of the document: modo 2 rows to duca (codes), the rest to dua (descriptions).
    bool cargarContenedores(qint64 idBl, QList<FilaContenedor> &dua, QList<FilaContenedor> &duca,
                            QString *error = nullptr) const;

    // Linked DUA declarations with a signature, or else linked DUCA ones; -1 on failure.
    int declaracionesFirmadas(qint64 idBl, QString *error = nullptr) const;
    // Another document (not idExcluido) with this number and series.
    bool existeDuplicado(const QString &numero, const QString &serie, qint64 idExcluido) const;
    // An invoice of the document belongs to another importer.
    bool facturasConOtroImportador(qint64 idBl, qint64 idImportador) const;
    QString numeroDocumento(qint64 idBl) const;
    QString descripcionTipo(const QString &idTipo) const;

    // Writes the document, its grid texts, history, warnings, field history, containers and their
    // history in one transaction; the snapshot follows the saved rows. On anything but Guardado
    // nothing is written and the snapshot is as it was. Statement failures are shown here.
    ResultadoGuardado guardar(const PeticionGuardado &peticion, InstantaneaDocumento &instantanea,
                              qint64 *idGuardado = nullptr);

private:
    bool escribirDocumento(const DocumentoEmbarque &d, qint64 &id);
    bool escribirTextoGrillas(const PeticionGuardado &p, qint64 id);
    bool escribirHistorial(const PeticionGuardado &p, qint64 id, int &contador);
    bool escribirAdvertencias(const PeticionGuardado &p, qint64 id, int contador);
    bool escribirHistorialCampos(const PeticionGuardado &p, qint64 id, InstantaneaDocumento &instantanea);
    bool escribirContenedores(const PeticionGuardado &p, qint64 id);
    bool escribirHistorialContenedores(const PeticionGuardado &p, qint64 id,
                                       InstantaneaDocumento &instantanea);
    bool historial(const PeticionGuardado &p, qint64 id, const QString &descripcion, const QString &accion);
    QString idPorDescripcion(const QString &tabla, const QString &columnaId, const QString &descripcion,
                             QHash<QString, QString> &cache, bool &ok);

    QSqlDatabase m_db;
};

inline constexpr auto kModuloDocumento = "Documento de embarque";

} // namespace nbx
