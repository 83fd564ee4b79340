/*
 * Builds the main window's fixed menu and toolbar tables, finds files that sit next to a base
 * path, and parses loose text and splits screen areas for the window code. Each table is a
 * function-local static list that is built on the first call and returned by reference, so every
 * caller shares one list. The file helpers return an empty string or false rather than throwing.
 * Beyond reading and copying files, the code here keeps no state.
 */
#include "app/principal.h"

#include "app/rutinas.h"
#include "app/sesion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace nbx {

// Each line starts with its depth: 0 for a top menu, 1 for its items, 2 for the items of a submenu
// line such as "&Configuración". A line with an empty command name only heads the lines below it.
const QList<LineaMenu> &MenuPrincipal()
{
    static const QList<LineaMenu> menu = {
        {0, "", "&Archivo", "", false},
        {1, "nuevo_documento", "Nuevo Doc. de Embarque (Ctrl+F2)", "Ctrl+F2", false},
        {1, "listado_documentos", "Listado Doc. de Embarque (Ctrl+F3)", "Ctrl+F3", false},
        {1, "nueva_factura", "Nueva Factura (Ctrl+F4)", "Ctrl+F4", true},
        {1, "listado_facturas", "Listado Facturas (Ctrl+F5)", "Ctrl+F5", false},
        {1, comando::kUsuarios, "Usuarios", "", true},
        {1, "", "&Configuración", "", true},
        {2, "preferencias", "&Preferencias...", "Ctrl+O", false},
        {2, "importacion_datos", "&Importación de datos", "", true},
        {1, comando::kSalir, "&Salir", "", true},

        {0, "", "Reportes", "", false},
        {1, "", "Historial", "", false},
        {2, "historial_documentos", "Conocimientos de embarque", "", false},
        {2, "historial_facturas", "Facturas", "", false},
        {2, "bitacora_facturas", "Bitacora Detalle de Facturas", "", true},
        {2, "bitacora_documentos", "Bitacora Detalle de Doc. Embarque", "", false},
        {1, "reporte_productos", "Productos", "", false},
        {1, "advertencias_documento", "Ver advertencias con las que se guardó el Conocimiento de Embarque",
         "", true},
        {1, "advertencias_factura", "Ver advertencias con las que se guardó la Factura", "", false},

        {0, "", "Catálogos", "", false},
        {1, "catalogo_productos", "Productos", "", false},
        {1, "partida_importador", "Partida por Importador", "", false},
        {1, "partida_proveedor", "Partida por Proveedor", "", false},

        {0, "", "Expediente Digital", "", false},
        {1, "expediente_creacion", "Creación Expediente/Ubicación Fisica", "", false},
        {1, "expediente_integrar", "Integrar Expediente", "", true},
        {1, "expediente_digitalizar", "Digitalizar Expediente", "", false},
        {1, "expediente_visualizar", "Visualizar Expediente", "", true},
        {1, "expediente_cierre", "Cierre y Validación", "", false},
        {1, "", "Compartir Expediente", "", false},
        {2, "expediente_importar", "Importar Expediente", "", false},
        {2, "expediente_exportar", "Exportar Expediente", "", false},

        {0, "", "&Ventana", "", false},
        {1, comando::kCascada, "&Cascada", "", false},
        {1, comando::kMosaicoHorizontal, "Mosaico &horizontal", "", false},
        {1, comando::kMosaicoVertical, "Mosaico &vertical", "", false},
        {1, comando::kOrganizarIconos, "&Organizar íconos", "", true},

        {0, "", "&Ayuda", "", false},
        {1, comando::kAcerca, "&Acerca de...", "", false},
        {1, comando::kInformacionExpediente, "Información Expediente Digital", "", false},
        {1, comando::kRestablecerColumnas, "Restablecer el orden de las columnas listado", "", true},
    };
    return menu;
}

// Built once like the menu; the command names match menu entries, so a button and its menu line
// run the same command.
const QList<BotonBarra> &BarraBotonesGrandes()
{
    static const QList<BotonBarra> barra = {
        {"nuevo_documento", "Nuevo Doc. de Embarque (Ctrl+F2)", false},
        {"nueva_factura", "Nueva Factura (Ctrl+F4)", true},
        {comando::kUsuarios, "Usuarios", true},
        {comando::kSalir, "Salir", true},
    };
    return barra;
}

// Some commands here, such as "procesos_consumo", have no menu line and are reachable only from
// this bar.
const QList<BotonBarra> &BarraListados()
{
    static const QList<BotonBarra> barra = {
        {"listado_documentos", "Listado Doc. de Embarque (Ctrl+F3)", false},
        {"listado_facturas", "    Listado Facturas (Ctrl+F5)", true},
        {"procesos_consumo", "Manejo Procesos de Consumo", true},
        {"partidas_homologado", "Registo Partidas Homologado", true},
    };
    return barra;
}

// Tries the image named after the base path first, then "logo.bmp" in carpeta, and returns the
// first one that is a regular file. For example, base "/opt/nbx/app" gives "/opt/nbx/app.jpg" when
// that file exists. Returns empty when neither file exists.
QString ArchivoFondo(const QString &base, const QString &carpeta)
{
    for (const QString &f :
         {base + QStringLiteral(".jpg"), QDir(carpeta).filePath(QStringLiteral("logo.bmp"))}) {
        if (QFileInfo(f).isFile())
            return f;
    }
    return {};
}

QString ArchivoBarrasInicial(const QString &base, const QString &carpeta)
{
    // The toolbar manager names its file after the application title; on a case-sensitive file
    // system that is not the file the program writes at exit (X + "menuprincipal"), so that one
    // is read when the first is missing.
    const QString propio =
        QDir(carpeta).filePath(QLatin1String(kTituloAplicacion) + QStringLiteral("menuprincipal"));
    if (QFileInfo(propio).isFile())
        return propio;
    // Returns empty when neither file exists, so the caller keeps the built-in layout.
    const QString salida = ArchivoBarrasSalida(base);
    return QFileInfo(salida).isFile() ? salida : QString();
}

QString ArchivoBarrasSalida(const QString &base)
{
    return base + QStringLiteral("menuprincipal");
}

QString ArchivoBarrasRestaurar(const QString &base)
{
    return base + QStringLiteral("menuprincipalR");
}

// A whole number decides first, so " -1 " and "2" read true and "0" reads false. Otherwise "true"
// or "false" in any case is accepted. Anything else, such as "1.5", "yes" or empty text, gives
// defecto.
bool LeerBooleano(const QString &texto, bool defecto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok)
        return n != 0;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return defecto;
}

// The C locale is tried first, so "17.25" always reads as 17.25. The system locale is tried next,
// so "17,25" also reads under a comma-decimal locale. Text that fits neither gives 0.0.
double TextoTipoCambio(const QString &texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        v = QLocale::system().toDouble(t, &ok);
    return ok ? v : 0.0;
}

// The code is the first five characters of what DigestoMD5 returns for the machine name.
QString CalcularCodigoEstacion(const QString &nombreEquipo)
{
    return DigestoMD5(nombreEquipo).left(5);
}

// Deletes base + "CNF.ini" and, when base + "CNF_restore.ini" exists, copies it into place. The
// removal must come first because QFile::copy does not overwrite an existing file. Returns false
// when the removal or the copy fails. With no restore copy the settings are only deleted, which
// still counts as success.
bool RestablecerColumnasListado(const QString &base)
{
    const QString archivo = base + QStringLiteral("CNF.ini");
    const QString copia = base + QStringLiteral("CNF_restore.ini");
    if (QFileInfo::exists(archivo) && !QFile::remove(archivo))
        return false;
    if (QFileInfo(copia).isFile())
        return QFile::copy(copia, archivo);
    return true;
}

namespace {
// Returns an empty list when cantidad is zero or less, or when the area is empty.
QList<QRect> mosaico(const QRect &area, int cantidad, bool enFilas)
{
    QList<QRect> r;
    if (cantidad <= 0 || area.isEmpty())
        return r;
    const int total = enFilas ? area.height() : area.width();
    for (int i = 0; i < cantidad; ++i) {
        // Integer shares that add up to the whole area.
        const int desde = total * i / cantidad;
        const int hasta = total * (i + 1) / cantidad;
        if (enFilas)
            r.append(QRect(area.left(), area.top() + desde, area.width(), hasta - desde));
        else
            r.append(QRect(area.left() + desde, area.top(), hasta - desde, area.height()));
    }
    return r;
}
} // namespace

// Full-width strips are stacked from top to bottom.
QList<QRect> MosaicoFilas(const QRect &area, int cantidad)
{
    return mosaico(area, cantidad, true);
}

// Full-height strips are placed side by side from left to right.
QList<QRect> MosaicoColumnas(const QRect &area, int cantidad)
{
    return mosaico(area, cantidad, false);
}

} // namespace nbx
