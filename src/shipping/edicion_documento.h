#pragma once

#include "app/interlocutor.h"
#include "shipping/almacen_documentos.h"
#include "shipping/modelo_contenedores.h"

#include <memory>

namespace nbx {

// One shipping document being edited, without any window: its state, the two container grids,
// the snapshot of its stored rows and the flows that open and save it. It talks to the user only
// through its Interlocutor; silent, any question fails the save and nothing is written.
class EdicionDocumento
{
public:
    explicit EdicionDocumento(Interlocutor interlocutor = {}, const QSqlDatabase &db = ConexionDocumentos());
    ~EdicionDocumento();
    EdicionDocumento(const EdicionDocumento &) = delete;
    EdicionDocumento &operator=(const EdicionDocumento &) = delete;

    // A new document (idBl 0) or a stored one: the snapshot, the signature lock and the rows.
    // A failure (kept for the caller to show, process "Iniciar()") leaves nothing open. A locked
    // document opens read-only after telling the user so.
    Resultado iniciar(bool nuevo, qint64 idBl);

    qint64 id() const { return m_documento.id; }
    bool esNuevo() const { return m_documento.id <= 0; }
    // A linked declaration carries an electronic signature: nothing can be saved.
    bool bloqueado() const { return m_bloqueado; }
    // At least one save succeeded.
    bool guardado() const { return m_guardado; }

    // The form writes the document here before saving; the window reads it after loading.
    DocumentoEmbarque &documento() { return m_documento; }
    const DocumentoEmbarque &documento() const { return m_documento; }
    // The countries of the two ports as chosen (the checks need them; the row keeps the ports).
    void establecerPaises(const QString &embarque, const QString &destino);
    ModeloContenedores *modeloDua() const { return m_dua.get(); }
    ModeloContenedores *modeloDuca() const { return m_duca.get(); }
    const InstantaneaDocumento *instantanea() const { return m_instantanea.get(); }
    const AlmacenDocumentos &almacen() const { return m_almacen; }
    Interlocutor &interlocutor() { return m_interlocutor; }

    // The save: the form checks (blocking ones in the message list, warnings in the error list
    // that the user may accept), the three requirements, the question about invoices of another
    // importer, then the store's transaction; a change saved by another station meanwhile is
    // told and saved over only when the user says so. Exito when saved; anything else was
    // already told to the user (or, silent, is the reason).
    Resultado guardar();

private:
    Resultado guardarPeticion(PeticionGuardado &p);

    Interlocutor m_interlocutor;
    QSqlDatabase m_db;
    AlmacenDocumentos m_almacen;
    std::unique_ptr<InstantaneaDocumento> m_instantanea;
    std::unique_ptr<ModeloContenedores> m_dua;
    std::unique_ptr<ModeloContenedores> m_duca;
    DocumentoEmbarque m_documento;
    QString m_numeroCargado;
    QString m_serieCargada;
    QString m_paisEmbarque;
    QString m_paisDestino;
    bool m_bloqueado = false;
    bool m_guardado = false;
};

inline constexpr auto kTituloComprobacion = "Comprobación";

} // namespace nbx
