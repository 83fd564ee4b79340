// Loading the vehicles of an invoice line from a fixed-position supplier file into the vehicle
// list window (format and structure read from the database, brand, type and fuel codes turned
// into descriptions by catalogue lookups, rows into the grid), as a ratio to reading the same
// file and cutting every line into its fields alone, in the same run; with the memory used.
//   bench_importacion_vehiculos [template prefix] [rows] [runs]
// The tables come from the template databases of scripts/dev-test-env.sh (default "nbx_tmpl_"),
// copied into nbx_bench_veh_documentos and nbx_bench_veh_catalogos. Connection from
// NBX_DB_SOCKET, NBX_DB_USER and NBX_DB_PASSWORD, as the tests use it.
#include "app/datos.h"
#include "app/prompts.h"
#include "app/sesion.h"
#include "catalog/archivo_importacion.h"
#include "catalog/formatos_importacion.h"
#include "catalog/ui/ventanas_item.h"
#include "items/ui/frm_lista.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace nbx;

namespace {
// The file dialog answers the bench's file; every box is printed and answered with its first
// button: a benchmark never waits for a person.
class PromptsBanco final : public Prompts
{
public:
    QString archivo;
    bool mostrar = false;
    // Writes the box to stderr only when mostrar is set, with carriage returns turned into spaces
    // so a message keeps to one line; otherwise nothing is printed and only the answer is
    // returned.
    int mensaje(const QString &titulo, const QString &texto, Icono, const OpcionesMensaje &o) override
    {
        if (mostrar)
            std::fprintf(stderr, "[%s] %s\n", qPrintable(titulo),
                         qPrintable(QString(texto).replace(u'\r', u' ')));
        // A box that offers Aceptar gets it; any other box, such as a yes/no question, is answered
        // No.
        return (o.botones & BotonAceptar) ? BotonAceptar : BotonNo;
    }
    std::optional<QString> pedirTexto(const QString &, const QString &, const QString &, bool) override
    {
        return {};
    }
    // Every file dialog returns this path, so the window's import opens the file main wrote
    // without asking anyone.
    QString abrirArchivo(const QString &, const QString &, const QString &) override { return archivo; }
    QStringList abrirArchivos(const QString &, const QString &, const QString &) override { return {}; }
    QString guardarArchivo(const QString &, const QString &, const QString &) override { return {}; }
    QString elegirCarpeta(const QString &, const QString &) override { return {}; }
    int elegirOpcion(const QString &, const QString &, int, const QString &, const QString &) override
    {
        return 0;
    }
};

// Returns the number after a label of /proc/self/status, in kB as Linux reports VmRSS and VmHWM.
// For "VmHWM:\t  81234 kB" it skips the label and one more character, trims, and takes the first
// word, 81234. It returns -1 when the file cannot be read or no line starts with the label.
long estado(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lineas = f.readAll().split('\n');
    for (const QByteArray &l : lineas) {
        if (l.startsWith(campo))
            return l.mid(qstrlen(campo) + 1).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void reiniciarPico()
{
    // Writing 5 to clear_refs resets the peak resident size (VmHWM) to the current resident size,
    // so the next VmHWM read covers only what happened after this call.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// CPU time of this thread in ms: on a busy machine it shows the work apart from the waiting.
double cpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Sorts a copy and takes the upper middle. For example, {4, 1, 3, 2} gives 3, and an empty list
// gives 0.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

bool ejecutar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    // On failure the server's error and the statement go to stderr; main chains calls with &&, so
    // the first failure skips the rest.
    std::fprintf(stderr, "%s\n  in %s\n", qPrintable(TextoError(q)), qPrintable(sql));
    return false;
}

// Fields of the file: structure id, start, length, and the text of each of them on a line.
struct Campo
{
    int id;
    // Positions are 1-based and each field starts where the one before it ends: 1+10 is 11, 11+10
    // is 21. The last one, 142+4, gives a line of 145 characters.
    int inicio;
    int longitud;
};
// The same table is stored in aforo_archivo_detalle and used by the baseline to cut lines, and its
// widths must match those archivo() writes, so that the import and the baseline read identical
// fields.
const Campo kCampos[] = {
    {0, 1, 10},   {1, 11, 10},  {2, 21, 17},  {3, 38, 17},  {4, 55, 15},  {5, 70, 12},
    {6, 82, 12},  {7, 94, 15},  {8, 109, 6},  {9, 115, 3},  {10, 118, 4}, {11, 122, 4},
    {12, 126, 7}, {13, 133, 2}, {14, 135, 3}, {15, 138, 2}, {16, 140, 2}, {17, 142, 4},
};

QString estructura()
{
    // As the office keeps it: names equal to the grid's captions, codes turned into descriptions.
    const auto busqueda = [](int tabla) {
        // For example, busqueda(80) gives tabla="descripciones" clave="codigo" dato="descripcion"
        // filtro="id_tabla=80". Marca, Tipo and Combustible use 80, 79 and 85, the id_tabla values
        // of the rows main inserts.
        return QStringLiteral(
                   " tabla=\"descripciones\" clave=\"codigo\" dato=\"descripcion\" filtro=\"id_tabla=") +
               QString::number(tabla) + QStringLiteral("\"");
    };
    return QStringLiteral("<estructura><campos>"
                          "<campo id=\"0\" nombre=\"Factura\" valor=\"factura\"/>"
                          "<campo id=\"1\" nombre=\"Partida\" valor=\"partida\"/>"
                          "<campo id=\"2\" nombre=\"VIN\"/><campo id=\"3\" nombre=\"Chasis\"/>"
                          "<campo id=\"4\" nombre=\"Motor  *NO DECLARAR SI ES ELECTRICO\"/>"
                          "<campo id=\"5\" nombre=\"Color\"/><campo id=\"6\" nombre=\"FOB\" valor=\"0.00\"/>"
                          "<campo id=\"7\" nombre=\"Línea\"/>"
                          "<campo id=\"8\" nombre=\"CC  *NO DECLARAR SI ES ELECTRICO\"/>"
                          "<campo id=\"9\" nombre=\"Cilindros  *NO DECLARAR SI ES ELECTRICO\"/>"
                          "<campo id=\"10\" nombre=\"Marca\"") +
           busqueda(80) + QStringLiteral("/><campo id=\"11\" nombre=\"Tipo\"") + busqueda(79) +
           QStringLiteral("/><campo id=\"12\" nombre=\"Tonelaje\" valor=\"0.00\"/>"
                          "<campo id=\"13\" nombre=\"Puertas\" valor=\"0\"/>"
                          "<campo id=\"14\" nombre=\"Asientos\" valor=\"0\"/>"
                          "<campo id=\"15\" nombre=\"Ejes\" valor=\"0\"/>"
                          "<campo id=\"16\" nombre=\"Combustible\"") +
           busqueda(85) +
           QStringLiteral("/><campo id=\"17\" nombre=\"Modelo\" valor=\"0\"/></campos></estructura>");
}

// Each row is 145 characters plus "\r\n", so 147 bytes, and the buffer is reserved at 150 a row.
// Brands cycle through 8 codes, types and fuels through 4 each, so every code written has a
// catalogue row.
QByteArray archivo(int filas)
{
    static const char *const marcas[] = {"TOY", "NIS", "HON", "MAZ", "MIT", "HYU", "KIA", "FOR"};
    static const char *const tipos[] = {"AUT", "CAM", "PKP", "CMN"};
    static const char *const combustibles[] = {"G", "D", "E", "H"};
    QByteArray datos;
    datos.reserve(qsizetype(filas) * 150);
    for (int i = 0; i < filas; ++i) {
        // The row number is zero-padded to 8 digits: row 0 gives "00000001".
        const QByteArray n = QByteArray::number(i + 1).rightJustified(8, '0');
        QByteArray linea;
        const auto campo = [&linea](const QByteArray &texto, int largo) {
            // Cuts to the width and pads with spaces: "GRIS PLATA" in 12 becomes "GRIS PLATA  ",
            // and a longer text loses its tail.
            linea += texto.left(largo).leftJustified(largo, ' ');
        };
        campo("F-2024-001", 10);
        campo("8703239000", 10);
        // Ten characters plus the last seven digits of n fill the 17 exactly, so the VIN differs
        // on each row.
        campo("JTDBR32E72" + n.right(7), 17);
        campo("CHS00000" + n + "X", 17);
        campo("2NZ" + n, 15);
        campo(i % 3 ? "BLANCO" : "GRIS PLATA", 12);
        // The FOB value goes up by 3.25 and repeats every 500 rows: i = 2 gives 12006.50, and i =
        // 500 gives 12000.00 again.
        campo(QByteArray::number(12000 + (i % 500) * 3.25, 'f', 2), 12);
        campo("COROLLA", 15);
        campo("1500", 6);
        campo("4", 3);
        campo(marcas[i % 8], 4);
        campo(tipos[i % 4], 4);
        campo("0", 7);
        campo("4", 2);
        campo("5", 3);
        campo("2", 2);
        campo(combustibles[i % 4], 2);
        campo("2024", 4);
        datos += linea + "\r\n";
    }
    return datos;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString plantilla = args.value(1, QStringLiteral("nbx_tmpl_"));
    // toInt gives 0 for a missing or non-numeric argument only when a value is present. qMax then
    // raises 0 or a negative number to 1.
    const int filas = qMax(1, args.value(2, QStringLiteral("10000")).toInt());
    const int corridas = qMax(1, args.value(3, QStringLiteral("7")).toInt());

    PromptsBanco prompts;
    EstablecerPrompts(&prompts);
    QTemporaryDir carpeta;
    const QString documentos = QStringLiteral("nbx_bench_veh_documentos");
    const QString catalogos = QStringLiteral("nbx_bench_veh_catalogos");
    // The settings file lives in the temporary folder and goes away with it when main returns.
    Sistema().ArchivoIni = carpeta.filePath(QStringLiteral("bench.INI"));
    Sistema().BaseDatos = documentos;
    Sistema().BaseCat = catalogos;
    Sistema().Motor = QStringLiteral("mysql");
    sesion().Ini = ArchivoConfiguracion(Sistema().ArchivoIni);
    sesion().BaseTemporal = documentos;

    DatosConexion d;
    d.socket = qEnvironmentVariable("NBX_DB_SOCKET");
    d.usuario = qEnvironmentVariable("NBX_DB_USER", QStringLiteral("root"));
    d.clave = qEnvironmentVariable("NBX_DB_PASSWORD");
    d.servidor = QStringLiteral("localhost");
    QString error;
    // The connection is opened with no database named; the statements below create the databases
    // and select one.
    if (!AbrirConexion(QLatin1String(kConexionDocumentos), d, &error)) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(error));
        return 1;
    }
    QSqlDatabase db = ConexionDocumentos();
    // Dropping first lets each run start from empty copies, even after an earlier run ended before
    // its cleanup.
    bool ok = ejecutar(db, QStringLiteral("DROP DATABASE IF EXISTS ") + documentos) &&
              ejecutar(db, QStringLiteral("DROP DATABASE IF EXISTS ") + catalogos) &&
              ejecutar(db, QStringLiteral("CREATE DATABASE ") + documentos) &&
              ejecutar(db, QStringLiteral("CREATE DATABASE ") + catalogos);
    // CREATE TABLE … LIKE copies only the structure of the template tables, not their rows.
    for (const char *t : {"configuracion", "aforo_archivos", "aforo_archivo_detalle", "facturas_vehiculos"})
        ok = ok && ejecutar(db, QStringLiteral("CREATE TABLE ") + documentos + u'.' + QLatin1String(t) +
                                    QStringLiteral(" LIKE ") + plantilla + QStringLiteral("documentos.") +
                                    QLatin1String(t));
    for (const char *t : {"descripciones", "duca_configuracion_xml", "cat_duca_xml_nodo"})
        ok = ok && ejecutar(db, QStringLiteral("CREATE TABLE ") + catalogos + u'.' + QLatin1String(t) +
                                    QStringLiteral(" LIKE ") + plantilla + QStringLiteral("catalogos.") +
                                    QLatin1String(t));
    // Unqualified names in the later statements, including those GuardarConfiguracion runs,
    // resolve into the documents copy.
    ok = ok && ejecutar(db, QStringLiteral("USE ") + documentos);
    ok =
        ok && ejecutar(db, QStringLiteral("INSERT INTO ") + catalogos +
                               QStringLiteral(
                                   ".descripciones (id_tabla, codigo, descripcion) VALUES "
                                   "(80, 'TOY', 'TOYOTA'), (80, 'NIS', 'NISSAN'), (80, 'HON', 'HONDA'), "
                                   "(80, 'MAZ', 'MAZDA'), (80, 'MIT', 'MITSUBISHI'), (80, 'HYU', 'HYUNDAI'), "
                                   "(80, 'KIA', 'KIA'), (80, 'FOR', 'FORD'), (79, 'AUT', 'AUTOMÓVIL'), "
                                   "(79, 'CAM', 'CAMIONETA'), (79, 'PKP', 'PICK-UP'), (79, 'CMN', 'CAMIÓN'), "
                                   "(85, 'G', 'GASOLINA'), (85, 'D', 'DIÉSEL'), (85, 'E', 'ELÉCTRICO'), "
                                   "(85, 'H', 'HÍBRIDO')"));
    // Stores the structure XML under the importación/vehículos configuration; the window's vehicle
    // import reads it from there.
    ok = ok &&
         GuardarConfiguracion(db, QStringLiteral("importación"), QStringLiteral("vehículos"), estructura());
    // Format 1 is the one LeerFormatoImportacion reads back below, and the one the detail rows
    // attach their field positions to.
    ok = ok && ejecutar(db, QStringLiteral("INSERT INTO aforo_archivos (id_archivo, descripcion, tipo, modo) "
                                           "VALUES (1, 'Vehículos posiciones fijas', 1, 0)"));
    for (const Campo &c : kCampos)
        ok = ok &&
             ejecutar(db, QStringLiteral("INSERT INTO aforo_archivo_detalle (id_archivo, id_campo, inicio, "
                                         "longitud) VALUES (1, %1, %2, %3)")
                              .arg(c.id)
                              .arg(c.inicio)
                              .arg(c.longitud));
    // A temporary table exists only on this connection, and the window's context points its rows
    // at it.
    ok = ok && ejecutar(db, QStringLiteral("CREATE TEMPORARY TABLE ") + documentos +
                                QStringLiteral(".vehiculos_linea LIKE facturas_vehiculos"));
    if (!ok)
        return 1;

    const QByteArray datos = archivo(filas);
    prompts.archivo = carpeta.filePath(QStringLiteral("vehiculos.txt"));
    {
        QFile f(prompts.archivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size())
            return 1;
    }
    FormatoImportacion formato;
    // The format is read back from the database, so the baseline cuts lines with exactly what the
    // import uses.
    if (!LeerFormatoImportacion(db, 1, formato))
        return 1;

    ContextoItem c;
    c.db = db;
    c.tabla = documentos + QStringLiteral(".vehiculos_linea");
    c.idLinea = 1;
    // These match the first two fields written on every line of the file.
    c.numeroFactura = QStringLiteral("F-2024-001");
    c.partida = QStringLiteral("8703239000");

    std::vector<double> carga, cargaCpu;
    qint64 cargadas = 0;
    long pico = 0;
    // Resident memory is taken before any load, as the "before" figure printed at the end.
    const long reposo = estado("VmRSS:");
    // The sink is volatile, so the field cutting, whose result is otherwise unused, still happens.
    volatile qsizetype sumidero = 0;
    // Baseline: the file read and every line cut into the format's fields. Measured before the
    // loads and again after them (the heap the loads leave behind changes it); the faster of the
    // two medians is the baseline, so the ratio errs high.
    const auto lineaBase = [&](std::vector<double> &tiempo, std::vector<double> &tiempoCpu) {
        // Runs corridas + 1 times; round 0 is not recorded, as in the loads.
        for (int k = 0; k < corridas + 1; ++k) {
            QElapsedTimer t;
            t.start();
            const double c0 = cpu();
            ArchivoImportacion a;
            if (!a.abrir(prompts.archivo))
                return false;
            // The line object is built once per run from the format, then refilled by asignar for
            // each line read.
            LineaImportacion linea = LineaImportacion::de(formato);
            QString texto;
            while (a.siguiente(texto)) {
                linea.asignar(texto);
                for (const Campo &campo : kCampos)
                    sumidero = sumidero + linea.campo(campo.inicio, campo.longitud).size();
            }
            if (k > 0) {
                tiempo.push_back(double(t.nsecsElapsed()) / 1e6);
                tiempoCpu.push_back(cpu() - c0);
            }
        }
        return true;
    };
    std::vector<double> antes, antesCpu, despues, despuesCpu;
    if (!lineaBase(antes, antesCpu))
        return 1;
    for (int k = 0; k < corridas + 1; ++k) {
        // The window's import into its grid, from the click on its file to the rows shown.
        TfrmLista ventana(c);
        if (!ventana.Iniciar())
            return 1;
        ventana.show();
        QApplication::processEvents();
        // The peak is reset after the window is shown, so VmHWM reports the window plus what the
        // import adds.
        reiniciarPico();
        QElapsedTimer t;
        t.start();
        const double c0 = cpu();
        const Resultado r = ventana.Lista().importar(TipoArchivoVehiculos::Texto, {}, {});
        // Events are processed inside the timed span, so queued updates of the grid count toward
        // the load.
        QApplication::processEvents();
        const double l = double(t.nsecsElapsed()) / 1e6;
        const double lc = cpu() - c0;
        // The peak is kept across all rounds, the warm-up included.
        pico = qMax(pico, estado("VmHWM:"));
        if (!r) {
            std::fprintf(stderr, "import failed: %s\n", qPrintable(r.mensaje));
            return 1;
        }
        // The count kept is the model's row count less one, from the last round, which is what
        // gets printed.
        cargadas = ventana.Lista().modelo().rowCount() - 1;
        // The first round warms the server's buffers and the program's first use.
        if (k > 0) {
            carga.push_back(l);
            cargaCpu.push_back(lc);
        }
    }
    if (!lineaBase(despues, despuesCpu))
        return 1;
    // From here on, boxes are printed; during the timed rounds printing would have added to the
    // times.
    prompts.mostrar = true;
    const double b = std::min(mediana(antes), mediana(despues));
    const double l = mediana(carga);
    std::printf("file: %d lines, %.1f MB, fixed positions, %zu fields a line\n", filas,
                double(datos.size()) / (1024.0 * 1024.0), std::size(kCampos));
    std::printf("rows loaded into the grid: %lld (runs: %d, medians)\n", cargadas, corridas);
    // The CPU baseline takes the faster of its two medians too, by the same rule as the elapsed
    // one.
    const double bc = std::min(mediana(antesCpu), mediana(despuesCpu));
    const double lc = mediana(cargaCpu);
    std::printf("                                  elapsed   CPU of the program\n");
    std::printf("read and cut into fields alone: %9.1f ms %9.1f ms\n", b, bc);
    std::printf("load into the vehicle grid:     %9.1f ms %9.1f ms\n", l, lc);
    // A zero baseline prints a ratio of 0 rather than dividing by it.
    std::printf("ratio: %.2f elapsed, %.2f CPU (goal: at most 3)\n", b > 0 ? l / b : 0.0,
                bc > 0 ? lc / bc : 0.0);
    // kB from /proc divided by 1024 gives MB.
    std::printf("memory: %.1f MB resident before, peak during the loads %.1f MB\n", double(reposo) / 1024.0,
                double(pico) / 1024.0);
    // Drop results are not checked; an early return leaves the databases, and the next run drops
    // them at its start.
    ejecutar(db, QStringLiteral("DROP DATABASE ") + documentos);
    ejecutar(db, QStringLiteral("DROP DATABASE ") + catalogos);
    // The prompts are unregistered before the local object that implements them is destroyed.
    EstablecerPrompts(nullptr);
    return 0;
}
