#pragma once

#include "app/prompts.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace nbx {

// Where a preference lives.
enum class LugarPreferencia {
    Archivo,       // the workstation settings file
    Configuracion, // table configuracion, for the whole office
    Registro,      // the per-user store
};

// How a preference is stored, and the kind of value the window holds for it.
enum class FormaPreferencia {
    UnoCero,     // check box (bool): "1" ticked, "0" not
    UnoMenosUno, // check box (bool): "1" ticked, "-1" not
    TextoLogico, // check box (bool): "-1" / "0" written; a non-zero number or "True" reads as ticked
    Logico,      // check box of the settings file (bool): "1" / "0"; read as TextoLogico
    Indice,      // choice (int): whole number from 0 to maximo; anything else reads as -1 (none)
    Entero,      // whole number (QString); empty only when the default is empty
    Decimal,     // number (QString) kept with 1 to 4 decimals
    Texto,       // free text (QString), trimmed
    Memo,        // free text of several lines (QString), kept as typed
    Carpeta,     // folder (QString); written ending in a path separator
    Campos,      // list (QStringList): each entry followed by "|"; empty entries are skipped
};

struct Preferencia
{
    const char *control; // name of the window's control; the key of ValoresPreferencias
    const char *titulo;  // its caption, for messages
    LugarPreferencia lugar;
    const char *seccion;
    const char *clave;
    FormaPreferencia forma;
    const char *defecto; // stored form
    int maximo = 0;      // highest index of an Indice
};

// Every preference of the window, in the order they are written.
const QList<Preferencia> &TablaPreferencias();
const Preferencia *BuscarPreferencia(const QString &control);

// Values as the window shows them, by control name.
using ValoresPreferencias = QHash<QString, QVariant>;

// Stored text -> value of the window, and back.
QVariant ValorPreferencia(const Preferencia &p, const QString &almacenado);
QString TextoPreferencia(const Preferencia &p, const QVariant &valor);

// Reads every preference from its place, missing ones with their default. error gets the server's
// message when office values could not be read (those show their default then).
ValoresPreferencias LeerPreferencias(QString *error = nullptr);

// The rules of the fields when they are left: whole numbers rounded, the freight percentage with
// 1 to 4 decimals, other single-line texts trimmed. A text that is no number stays as it is.
QString NormalizarEntero(const QString &texto);
QString NormalizarDecimal(const QString &texto);
void NormalizarPreferencias(ValoresPreferencias &valores);

// A finding that stops "&Aceptar" before anything is written.
struct FalloPreferencia
{
    QString control;
    QString mensaje;
    Icono icono = Icono::Informacion;
};
// Every finding, in the order of the table. Freight and insurance type count only while the
// calculation is ticked, as only then they are written.
QList<FalloPreferencia> ComprobarPreferencias(const ValoresPreferencias &valores);

// Writes the values: the office values in one transaction, then the settings file in the order of
// the table and the per-user value. With iniciales (what the window showed when it opened) only the
// values whose stored form changed are written, so what another station changed meanwhile stays.
// Freight and insurance type are left as stored while the calculation is unticked. False, with the
// reason shown, when something could not be written.
bool GuardarPreferencias(const ValoresPreferencias &valores, const ValoresPreferencias *iniciales = nullptr);

// Choices offered by a list of the defaults tab, by control name; empty for other controls.
QStringList OpcionesPredeterminado(const QString &control);

// The observation of the printout as the comment editor shows it ("&nbsp;" as blanks), and the
// stored form of the text the editor accepted: lines cut at commas and line breaks, empty ones
// dropped, joined by CR LF, blanks as "&nbsp;". Empty when nothing is left.
QString ObservacionParaMostrar(const QString &almacenada);
QString ObservacionDeComentario(const QString &aceptada);

// "Casilla (<campo>) debe de contener mas de 5 caracteres." for a text under 5 characters while
// "Opciones"/"ValidaCMM" is "1"; empty otherwise.
QString ComprobarLongitudDefecto(const QString &campo, const QString &texto);

// Child windows open maximised ("Ventana"/"vMax" of the settings file).
bool AbrirVentanasMaximizadas();

} // namespace nbx
