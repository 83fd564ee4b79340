#pragma once

#include "app/interlocutor.h"
#include "app/resultado.h"
#include "catalog/formatos_importacion.h"
#include "exchange/modelo_campos_formato.h"

#include <QSqlDatabase>
#include <QString>

namespace nbx {

// Writes a format with its field rows as one unit: the header inserted (formato.id 0; the id the
// server assigned is set on success only) or updated, the field rows replaced. Another format
// with the same description is refused. Nothing is half written on any failure.
Resultado GuardarFormatoImportacion(const QSqlDatabase &db, FormatoImportacion &formato);

// A text-file import format being added or changed: its kind and mode, the header values the
// window edits, and the field rows of the kind's structure.
class EdicionFormato
{
public:
    // The control a refused save points the user to.
    enum class Foco { Ninguno, Descripcion, Delimitador, Grilla };

    explicit EdicionFormato(const QSqlDatabase &db, Interlocutor interlocutor = Interlocutor());

    // A new format asks its kind and mode (cancelled: false); an existing one is read. Without a
    // structure for the kind the user is told and the format cannot be saved, but it opens.
    bool iniciar(bool nuevo, qint32 id);

    // The values of the controls.
    FormatoImportacion formato;
    // Delimited formats: the tab option, else the character typed.
    bool tabulador = true;
    QString caracter;
    // Header field numbers as typed (empty reads 0).
    QString colProv;
    QString colSerie;
    QString colFecfac;

    bool nuevo() const { return m_nuevo; }
    bool guardable() const { return m_guardable; }
    const EstructuraImportacion &estructura() const { return m_estructura; }
    ModeloCamposFormato &modelo() { return m_modelo; }
    // "Agregar formato - [kind]" or "Modificar formato - [kind]".
    QString titulo() const;

    // Checks, then writes everything as one unit. A refusal is shown with the window caption
    // and foco() names the control to go to.
    Resultado guardar();
    Foco foco() const { return m_foco; }

private:
    Resultado rechazar(const QString &mensaje, Foco foco);

    QSqlDatabase m_db;
    Interlocutor m_interlocutor;
    bool m_nuevo = true;
    bool m_guardable = false;
    EstructuraImportacion m_estructura;
    ModeloCamposFormato m_modelo;
    Foco m_foco = Foco::Ninguno;
};

} // namespace nbx
