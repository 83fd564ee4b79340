#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace nbx {

// What the save checks look at, as the form holds it.
struct DatosComprobacion
{
    QString paisEmbarque;
    QString puertoEmbarque;
    QString paisDestino;
    QString puertoDestino;
    qint64 idImportador = 0;
    QString numero;
    QString guia;
    int bultos = 0;
    QString transportista;
    QString idTipo;
    // Another document already has this number and series.
    bool duplicado = false;
};

struct ResultadoComprobacion
{
    // Each message with its running number: "1)  No selecciono el pais de embarque".
    QStringList mensajes;
    // The duplicate number blocks the save; the rest may be accepted as warnings.
    bool bloqueante = false;
};

ResultadoComprobacion ComprobarDocumento(const DatosComprobacion &d);

// The three things a document cannot be saved without, one line each (" Importador no ingresado ").
QStringList RequisitosFaltantes(qint64 idImportador, const QString &numero, const QString &idTipo);
// " No es posible guardar el registro: " and the missing requirements, one per line.
QString TextoRequisitosFaltantes(const QStringList &faltantes);

// Accepted warnings as stored: sorted, without repeats, joined by CR LF.
QString TextoAdvertencias(const QStringList &advertencias);

// Date typed in a date box.
enum class EstadoFecha { Vacia, Valida, NoEsFecha, Futura, Anterior };

struct ResultadoFecha
{
    EstadoFecha estado = EstadoFecha::Vacia;
    // The text as completed ("5/" becomes "5/<month>/<year>").
    QString texto;
    QDate fecha;
    // The box text for a refused date; empty when the date is accepted.
    QString mensaje;
};

// A text of 2 or 3 characters ending in "/" gets the current month and year; one of 4 to 6
// characters ending in "/" gets the current year.
QString CompletarFecha(const QString &texto, const QDate &hoy);
// "dd/mm/yyyy" (or d/m/yy); dates after today or before 31/12/2000 are refused.
ResultadoFecha ComprobarFecha(const QString &texto, const QDate &hoy);
inline constexpr auto kTituloFecha = "Fecha";

// The address as a web page to open, or an invalid QUrl when it is not an absolute http or
// https address: nothing else (files, programs, other schemes) is handed to the desktop.
QUrl DireccionWeb(const QString &texto);

} // namespace nbx
