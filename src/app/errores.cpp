/*
 * Reports errors to the user and to the session's log file. MostrarError shows a box and then logs
 * through AnotarError, and AnotarError only logs. ReportarError logs first and then shows a
 * top-most box. The two paths differ in how they stamp the time and in the limit they pass to
 * AgregarEntradaBitacora.
 */
#include "app/errores.h"

#include "app/bitacora.h"
#include "app/prompts.h"
#include "app/reporte_html.h"
#include "app/rutinas.h"
#include "app/sesion.h"

namespace nbx {

void MostrarError(const QString &mensaje, const QString &modulo, const QString &proceso, bool esError)
{
    const QString texto = mensaje + QLatin1String("\n\n") + QStringLiteral("Módulo: ") + modulo +
                          QLatin1String("\n") + QStringLiteral("Proceso: ") + proceso;
    prompts().mensaje(esError ? QStringLiteral("Error") : QStringLiteral("Aviso"), texto,
                      esError ? Icono::Error : Icono::Aviso);
    AnotarError(mensaje, modulo, proceso);
}

void AnotarError(const QString &mensaje, const QString &modulo, const QString &proceso)
{
    const Sesion &s = sesion();
    const QString tab = QStringLiteral("\t");
    EntradaBitacora e;
    e.tiempo = Ahora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // Tab-separated station, user, module and process, ending with a tab before the description.
    e.titulo = s.NombreEquipo + tab + s.UsuarioLog + tab + modulo + tab + proceso + tab;
    e.descripcion = mensaje;
    // The short limit: these entries share the log under kLimiteMostrarError, not
    // kLimiteReportarError.
    AgregarEntradaBitacora(s.ArchivoLog, e, kLimiteMostrarError);
}

void ReportarError(const QString &mensaje, const QString &modulo, const QString &procedimiento)
{
    // The busy cursor is cleared before the box appears; this is skipped when interfaz() returns
    // null.
    if (interfaz())
        interfaz()->cursorOcupado(false);
    const QDateTime ahora = Ahora();
    EntradaBitacora e;
    // Local short date and long time formats, unlike the fixed dd/MM/yyyy hh:mm:ss of AnotarError.
    e.tiempo = FechaCortaLocal(ahora.date()) + u' ' + HoraLargaLocal(ahora.time());
    e.titulo = QStringLiteral("Error");
    e.descripcion = mensaje + QStringLiteral("   Procedimiento:") + procedimiento +
                    QStringLiteral("Módulo: ") + modulo + QStringLiteral(" Terminal:") + NombreEquipoLocal() +
                    QStringLiteral("Usuario: ") + UsuarioWindows();
    AgregarEntradaBitacora(sesion().ArchivoLog, e, kLimiteReportarError);
    const QString texto = mensaje + QLatin1String("\n\n") + QStringLiteral("Procedimiento\t") +
                          procedimiento + QLatin1String("\n") + QStringLiteral("Módulo\t") + modulo +
                          QLatin1String("\n") + QStringLiteral("Terminal:\t") + NombreEquipoLocal() +
                          QLatin1String("\n") + QStringLiteral("Usuario: \t") + UsuarioWindows();
    OpcionesMensaje o;
    o.siempreEncima = true;
    prompts().mensaje(QStringLiteral("Error"), texto, Icono::Error, o);
}

} // namespace nbx
