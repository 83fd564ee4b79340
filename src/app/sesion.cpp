/*
 * Holds the one session record of the run and the program clock behind free functions. sesion()
 * builds the Sesion on first use, and every helper here reads or writes that same object, so
 * windows see the choices and saved ids that others publish.
 */
#include "app/sesion.h"

namespace nbx {

namespace {
std::function<QDateTime()> &reloj()
{
    static std::function<QDateTime()> r;
    return r;
}
} // namespace

Sesion &sesion()
{
    static Sesion s;
    return s;
}

bool EsPerfil(qint32 perfil)
{
    return sesion().PerfilActual == perfil;
}

void PublicarEleccion(const Seleccion &eleccion)
{
    sesion().Elegido = eleccion;
}

void PublicarEleccion(const QString &id, const QString &texto)
{
    sesion().Elegido.Aceptado = 1;
    sesion().Elegido.Id = id;
    sesion().Elegido.Texto = texto;
}

void PublicarGuardado(const std::optional<QString> &id)
{
    // An empty optional sets Guardado to false and IdGuardado to an empty string.
    sesion().Guardado = id.has_value();
    sesion().IdGuardado = id.value_or(QString());
}

void ReiniciarSeleccion()
{
    sesion().Elegido = Seleccion{};
}

QSqlDatabase ConexionDocumentos()
{
    return QSqlDatabase::database(QLatin1String(kConexionDocumentos), false);
}

QSqlDatabase ConexionCatalogos()
{
    return QSqlDatabase::database(QLatin1String(kConexionCatalogos), false);
}

QDateTime Ahora()
{
    const auto &r = reloj();
    // An empty clock gives the system time. The clock is empty before any EstablecerReloj call, or
    // after an empty function is passed to it.
    return r ? r() : QDateTime::currentDateTime();
}

QDateTime AhoraAlSegundo()
{
    const QDateTime t = Ahora();
    // Rebuilds the time from its hour, minute and second only, so 10:15:30.750 becomes 10:15:30 on
    // the same date.
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

void EstablecerReloj(std::function<QDateTime()> r)
{
    reloj() = std::move(r);
}

} // namespace nbx
