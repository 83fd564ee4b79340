// Fills a fresh demo database with a small office (shipping documents and invoices) through the
// program's own edit objects; ./run.sh runs it once after loading the demo catalogues.
//   nbx_oficina_demo DOCUMENTOS CATALOGOS TEMPORAL
// Connection as scripts/db-schema.sh takes it: NBX_DB_DEFAULTS names an owner-only option file of the
// client (socket, user, password of its [client] group); without it NBX_DB_SOCKET and NBX_DB_USER
// with no password.
#include "app/datos.h"
#include "app/principal.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "batch/oficina_demo.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace nbx;

namespace {

// The [client] group of a client option file: the password never travels on a command line or in
// the environment.
void LeerOpciones(const QString &ruta, DatosConexion &d)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&f);
    bool cliente = false;
    while (!in.atEnd()) {
        const QString linea = in.readLine().trimmed();
        if (linea.startsWith(u'[')) {
            cliente = linea == QLatin1String("[client]");
            continue;
        }
        const qsizetype igual = linea.indexOf(u'=');
        if (!cliente || igual < 0)
            continue;
        const QString clave = linea.left(igual).trimmed();
        const QString valor = linea.mid(igual + 1).trimmed();
        if (clave == QLatin1String("socket"))
            d.socket = valor;
        else if (clave == QLatin1String("user"))
            d.usuario = valor;
        else if (clave == QLatin1String("password"))
            d.clave = valor;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumentos = app.arguments().mid(1);
    if (argumentos.size() != 3 || !EsIdentificadorValido(argumentos.at(0)) ||
        !EsIdentificadorValido(argumentos.at(1)) || !EsIdentificadorValido(argumentos.at(2))) {
        std::fprintf(stderr, "usage: nbx_oficina_demo DOCUMENTOS CATALOGOS TEMPORAL\n");
        return 2;
    }
    DatosConexion d;
    d.servidor = QStringLiteral("localhost");
    d.usuario = qEnvironmentVariable("NBX_DB_USER", QStringLiteral("root"));
    d.socket = qEnvironmentVariable("NBX_DB_SOCKET");
    if (qEnvironmentVariableIsSet("NBX_DB_DEFAULTS"))
        LeerOpciones(qEnvironmentVariable("NBX_DB_DEFAULTS"), d);
    d.base = argumentos.at(0);
    QString error;
    if (!AbrirConexion(QLatin1String(kConexionDocumentos), d, &error)) {
        std::fprintf(stderr, "nbx_oficina_demo: %s\n", qPrintable(error));
        return 1;
    }
    d.base = argumentos.at(1);
    if (!AbrirConexion(QLatin1String(kConexionCatalogos), d, &error)) {
        std::fprintf(stderr, "nbx_oficina_demo: %s\n", qPrintable(error));
        return 1;
    }
    Sistema().BaseDatos = argumentos.at(0);
    Sistema().BaseCat = argumentos.at(1);
    Sistema().Motor = QStringLiteral("mysql");
    Sistema().UsuarioSesion = QStringLiteral("admin");
    sesion().BaseTemporal = argumentos.at(2);
    sesion().NombreEquipo = NombreEquipoLocal();
    sesion().CodigoEstacion = CalcularCodigoEstacion(sesion().NombreEquipo);

    InformeOficinaDemo informe;
    const Resultado r = CrearOficinaDemo(QDate::currentDate(), informe);
    if (!r) {
        std::fprintf(stderr, "nbx_oficina_demo: %s (%s)\n", qPrintable(r.mensaje), qPrintable(r.proceso));
        return 1;
    }
    if (informe.yaExistia)
        std::printf("The demo office is already there.\n");
    else
        std::printf("Demo office: %d shipping documents with %d containers, %d invoices with %d lines and %d "
                    "vehicles, "
                    "%d saved again, %d with accepted warnings.\n",
                    informe.documentos, informe.contenedores, informe.facturas, informe.lineas,
                    informe.vehiculos, informe.modificadas, informe.conAdvertencias);
    return 0;
}
