#pragma once

#include "app/archivo_configuracion.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace nbx {

// The session record: windows set a field, the next window reads it.
struct udfSistema
{
    QString RutaAplicacion;
    QString ArchivoIni;
    QString ArchivoLog;
    QString ServidorDatos;
    QString BaseDatos;
    QString UsuarioSesion;
    QString ClaveBD;
    QString Motor;
    QString RutaExpediente;
    QString RutaExpedienteSQL;
    QString UrlServicio;
    quint8 EstadoSesion = 0;
    bool ReporteHtml = false;
    qint32 ValorFactura = 0;
    QString ServidorCat;
    QString BaseCat;
    QString FiltroImportador;
    QString FiltroProveedor;
    QString FiltroAduana;
    QString FiltroClase;
    QString FiltroRegimen;
    QString FiltroDeclaracion;
    QDateTime FechaDesde;
    QDateTime FechaHasta;
    QString CondicionBL;
    QString CondicionFacturas;
    QString RegimenElegido;
    QString ClaseElegida;
    QString BusquedaBL;
    QList<int> CamposBusquedaBL;
    QString BusquedaFacturas;
    QList<int> CamposBusquedaFacturas;
    QString UnionBL;
    QString UnionFacturas;
    QString CopiaOrigen;
    QString CopiaDestino;
};

// Parameters of an invoice window driven by a text-file import.
struct TParametrosFactura
{
    qint32 IdFormato = 0;
    QString Archivo;
    bool Desatendido = false;
};

// Results of the list and choice dialogs.
struct Seleccion
{
    int Aceptado = 0;
    QString Id;
    QString Texto;
};

// Everything shared by the windows of one run: the record and the globals beside it.
struct Sesion
{
    udfSistema Sistema;
    TParametrosFactura ParametrosFactura;

    QString UsuarioActual;
    qint32 PerfilActual = 0;
    QString NombreEquipo;
    QString UsuarioLog = QStringLiteral("(ninguno)");
    QString ArchivoLog;
    QString CodigoEstacion;
    double TipoCambio = 0.0;

    Seleccion Elegido;
    QDateTime ReporteDesde;
    QDateTime ReporteHasta;

    QString IdFacturaSeleccionada;
    QString IdBLSeleccionado;
    QString ErrorHistorial;

    // Result globals of the editors: saved flag and id of the saved row.
    bool Guardado = false;
    QString IdGuardado;

    // The workstation settings file, open for the whole run.
    ArchivoConfiguracion Ini;

    // Scratch schema; tests point it at a schema of their own.
    QString BaseTemporal = QStringLiteral("nbx_temporal");
};

Sesion &sesion();
inline udfSistema &Sistema()
{
    return sesion().Sistema;
}
inline ArchivoConfiguracion &Ini()
{
    return sesion().Ini;
}

// The only rights check of the program.
bool EsPerfil(qint32 perfil);
void ReiniciarSeleccion();
// Dialogs and editors return their results; these adapters alone copy a result into the globals
// that other windows read: the chosen entry (Elegido) and the editors' saved flag and id.
void PublicarEleccion(const Seleccion &eleccion);
void PublicarEleccion(const QString &id, const QString &texto = {});
void PublicarGuardado(const std::optional<QString> &id);

// Names of the two shared connections.
inline constexpr auto kConexionDocumentos = "documentos";
inline constexpr auto kConexionCatalogos = "catalogos";
QSqlDatabase ConexionDocumentos();
QSqlDatabase ConexionCatalogos();

// Wall clock of the program; tests fix it.
QDateTime Ahora();
// The clock without its milliseconds, as the DATETIME columns keep it.
QDateTime AhoraAlSegundo();
void EstablecerReloj(std::function<QDateTime()> reloj);

// Title used for the per-user store, the main caption and the single-instance guard.
inline constexpr auto kTituloAplicacion = "NbxQuivander";

} // namespace nbx
