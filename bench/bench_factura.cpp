// Saving and opening a 1,000-line invoice (each line with a commercial name, two characteristics
// and one vehicle) through the invoice edit object, as ratios to baselines of the same run:
//   - save: the mariadb client running one transaction that inserts the same rows (the rows the
//     save wrote, read back) with multi-row INSERTs;
//   - open: reading the same rows (header, lines, value determination, item rows) through the
//     program's own connection;
//   - the editor window's start on that invoice (offscreen), the longest the user waits.
//   bench_factura [runs]         (QT_QPA_PLATFORM=offscreen when there is no display)
// Connection from NBX_DB_SOCKET, NBX_DB_USER and NBX_DB_PASSWORD, as the tests use it; the
// databases nbx_bench_fac_* are made from the test templates (scripts/dev-test-env.sh).
#include "app/datos.h"
#include "app/prompts.h"
#include "app/sesion.h"
#include "invoices/edicion_factura.h"
#include "invoices/ui/frm_factura.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace nbx;

namespace {

// Each run saves a freshly filled invoice, writes the rows that save produced into a script for
// the external client, times a plain read of those rows, and then reopens the invoice, first
// through the edit object and then through the editor window. Per-measure vectors collect one
// sample per run, and their medians give the ratios. prepararBases runs on the documents
// connection before main reopens the documents and catalogs connections on the bench databases,
// which every later helper reaches through ConexionDocumentos. kLineas sets both the invoice's
// line count and the seq_1_to_N sequence the item rows come from.
constexpr int kLineas = 1000;
// Prefix of the four bench databases: appending documentos, catalogos, temporal or copia gives
// each name, and the cleanup at the end of main drops the same four.
const QString kPrefijo = QStringLiteral("nbx_bench_fac_");

// Prompts that never wait for a user: messages go to stderr and get an automatic answer, text,
// file and folder requests return empty, and option choices return 0.
class PromptsMudos final : public Prompts
{
public:
    int mensaje(const QString &titulo, const QString &texto, Icono, const OpcionesMensaje &o) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(titulo), qPrintable(texto));
        // Answers Aceptar when the button mask includes it and Si otherwise, whatever other
        // buttons were offered.
        return (o.botones & BotonAceptar) ? BotonAceptar : BotonSi;
    }
    std::optional<QString> pedirTexto(const QString &, const QString &, const QString &, bool) override
    {
        return {};
    }
    QString abrirArchivo(const QString &, const QString &, const QString &) override { return {}; }
    QStringList abrirArchivos(const QString &, const QString &, const QString &) override { return {}; }
    QString guardarArchivo(const QString &, const QString &, const QString &) override { return {}; }
    QString elegirCarpeta(const QString &, const QString &) override { return {}; }
    int elegirOpcion(const QString &, const QString &, int, const QString &, const QString &) override
    {
        return 0;
    }
};

// Takes the vector by value, so sorting leaves the caller's samples in run order. For even sizes
// it returns the upper middle, e.g. {3,1,4,2} sorts to {1,2,3,4} and gives v[2] = 3; with no
// samples it returns 0.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Elapsed time in milliseconds with sub-millisecond precision, e.g. 1,500,000 ns gives 1.5.
double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Runs one statement on the documents connection unless another is given. On failure it prints the
// first 200 characters of the SQL and the error, so callers just chain results with &&.
bool ejecutar(const QString &sql, const QSqlDatabase &db = ConexionDocumentos())
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(200)), qPrintable(TextoError(q)));
    return false;
}

// The bench databases as empty copies of the test templates.
bool prepararBases()
{
    // copia: the documents tables again, for the client's inserts of the baseline.
    for (const QString &tipo : {QStringLiteral("documentos"), QStringLiteral("catalogos"),
                                QStringLiteral("temporal"), QStringLiteral("copia")}) {
        const QString base = CitarIdentificador(kPrefijo + tipo);
        // copia has no template of its own; it takes the documentos tables so the client's inserts
        // land in the same schema.
        const QString plantilla = tipo == QLatin1String("copia") ? QStringLiteral("documentos") : tipo;
        // Dropping first means each start of the program begins from empty databases, even if an
        // earlier run never reached the cleanup at the end of main.
        if (!ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + base) ||
            !ejecutar(QStringLiteral("CREATE DATABASE ") + base +
                      QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")))
            return false;
        QSqlQuery q(ConexionDocumentos());
        // Lists only base tables of the template, so views are not copied. The result of exec is
        // not checked; a failed query yields no rows and so no tables.
        q.exec(QStringLiteral(
                   "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'nbx_tmpl_%1' "
                   "AND TABLE_TYPE = 'BASE TABLE'")
                   .arg(plantilla));
        QStringList tablas;
        while (q.next())
            tablas.append(q.value(0).toString());
        for (const QString &t : tablas) {
            // CREATE TABLE ... LIKE copies column definitions and indexes but no rows, which is
            // why the reference rows are inserted below.
            if (!ejecutar(QStringLiteral("CREATE TABLE %1.%2 LIKE nbx_tmpl_%3.%2")
                              .arg(base, CitarIdentificador(t), plantilla)))
                return false;
        }
    }
    const QString cat = CitarIdentificador(kPrefijo + QStringLiteral("catalogos"));
    const QString doc = CitarIdentificador(kPrefijo + QStringLiteral("documentos"));
    // Reference rows the invoice from llenar points to: unit UNI, country US, incoterm FOB,
    // importer 1 and supplier 1. The chain stops at the first failing insert.
    return ejecutar(QStringLiteral("INSERT INTO %1.unidades VALUES ('UNI', 'UNIDAD')").arg(cat)) &&
           ejecutar(QStringLiteral("INSERT INTO %1.paises VALUES ('US', 'Estados Unidos')").arg(cat)) &&
           ejecutar(
               QStringLiteral("INSERT INTO %1.incoterms (id_incoterms, descripcion) VALUES ('FOB', 'FOB')")
                   .arg(cat)) &&
           ejecutar(
               QStringLiteral("INSERT INTO %1.importadores (id_importador, nombre) VALUES (1, 'Importadora')")
                   .arg(doc)) &&
           ejecutar(QStringLiteral("INSERT INTO %1.proveedores (id_proveedor, nombre, id_incoterms) VALUES "
                                   "(1, 'Proveedor', 'FOB')")
                        .arg(doc));
}

// A 1,000-line invoice in an edit object, its item rows in the scratch tables.
bool llenar(EdicionFactura &e, int n)
{
    // The run number goes into the invoice number, so each run's invoice gets a distinct one, e.g.
    // BENCH-0, then BENCH-1.
    e.datos().numero = QStringLiteral("BENCH-%1").arg(n);
    e.datos().fecha = QDate::currentDate();
    e.datos().idIncoterm = QStringLiteral("FOB");
    e.establecerProveedor(1);
    e.establecerImportador(1);
    e.datos().idPaisOrigen = QStringLiteral("US");
    QList<LineaFactura> lineas;
    for (int i = 0; i < kLineas; ++i) {
        LineaFactura l;
        l.id = i + 1;
        // Units cycle through 1..7 and unit prices through 10..22, so totals vary by line; for i =
        // 8, 2 units at 18 give a total of 36.
        l.unidades = 1 + i % 7;
        l.cantidad = l.unidades;
        l.unitario = 10 + i % 13;
        l.total = l.unidades * l.unitario;
        l.descripcion = QStringLiteral("Automóvil tipo sedán, línea %1").arg(i + 1);
        l.caracteristicas = QStringLiteral("Color gris, 4 puertas, motor 1.6 L");
        l.marca = QStringLiteral("TOYOTA");
        l.modelo = QStringLiteral("COROLLA");
        l.partida = QStringLiteral("8703230000");
        l.medida = QStringLiteral("UNIDAD");
        l.origen = QStringLiteral("Estados Unidos");
        l.tasa = 15;
        lineas.append(l);
    }
    e.modelo().establecerLineas(lineas);
    // The FOB amount is taken from the totals the model reports after establecerLineas, so it is
    // read once all 1,000 lines are loaded.
    e.modelo().establecerImporte(CampoImporte::FOB, e.modelo().totales().fob);
    // A MariaDB sequence table yielding seq = 1..1000, so each item table is filled by one INSERT
    // ... SELECT instead of 1,000 statements.
    const QString seq = QStringLiteral("seq_1_to_%1").arg(kLineas);
    const auto t = [&](const char *tabla) {
        return CitarNombreCalificado(e.tablaItem(QLatin1String(tabla)));
    };
    // Item rows carry id_factura 0 and use seq as orden or id_linea. This gives one commercial
    // name per line and, through the join with a two-row derived table, two characteristics per
    // line (2,000 in all). The VIN pads seq to nine digits, e.g. 42 gives JTDBR32E000000042.
    // refrescarConteo runs after these direct inserts into facturas_vehiculos.
    return ejecutar(
               QStringLiteral("INSERT INTO %1 (id_factura, orden, nombre_catalogo, valor_catalogo, "
                              "descripcion_catalogo, texto) SELECT 0, seq, 'AUTOMOVIL', '12', 'Automóvil de "
                              "turismo', CONCAT('Sedán ', seq) FROM %2")
                   .arg(t("facturas_item_nombre_comercial"), seq)) &&
           ejecutar(QStringLiteral(
                        "INSERT INTO %1 (id_factura, orden, id_caracteristicas, nombre_catalogo, "
                        "valor_catalogo, descripcion_catalogo, texto) SELECT 0, seq, k.n, 'COLOR', "
                        "'GR', 'Gris', CONCAT('car ', k.n) FROM %2 JOIN (SELECT 1 AS n UNION ALL SELECT 2) k")
                        .arg(t("facturas_item_caracteristicas"), seq)) &&
           ejecutar(QStringLiteral(
                        "INSERT INTO %1 (id_factura, id_linea, vin, chasis, motor, cc, id_marca, id_tipo, "
                        "modelo, color, orden) SELECT 0, seq, CONCAT('JTDBR32E', LPAD(seq, 9, '0')), "
                        "CONCAT('CH', seq), CONCAT('MT', seq), '1600', '80', '79', 2024, 'GRIS', 1 FROM %2")
                        .arg(t("facturas_vehiculos"), seq)) &&
           e.refrescarConteo(QStringLiteral("facturas_vehiculos"));
}

// Tables whose rows for one invoice go into the client baseline; condicion names the column that
// selects those rows.
const QStringList kTablasFactura{QStringLiteral("facturas"),
                                 QStringLiteral("facturas_detalle"),
                                 QStringLiteral("facturas_determinacion"),
                                 QStringLiteral("factura_bitacora_detalles"),
                                 QStringLiteral("facturas_historico"),
                                 QStringLiteral("facturas_item_nombre_comercial"),
                                 QStringLiteral("facturas_item_caracteristicas"),
                                 QStringLiteral("facturas_vehiculos")};

QString condicion(const QString &tabla)
{
    // facturas_historico is linked to the invoice through sid; every other table uses id_factura.
    return tabla == QLatin1String("facturas_historico") ? QStringLiteral("sid")
                                                        : QStringLiteral("id_factura");
}

// The rows the save wrote, as one transaction of multi-row INSERTs under another invoice id.
QString sqlInsercion(qint64 id, qint64 otroId)
{
    // One script text fed to the client's stdin, so the whole copy runs as a single transaction.
    QString sql = QStringLiteral("START TRANSACTION;\n");
    // The driver turns each field into an SQL literal in the server's syntax, quoting strings and
    // writing nulls as NULL.
    QSqlDriver *driver = ConexionDocumentos().driver();
    for (const QString &tabla : kTablasFactura) {
        QSqlQuery q(ConexionDocumentos());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(tabla, condicion(tabla)).arg(id));
        const QSqlRecord r = q.record();
        QStringList columnas;
        // Index of the one auto-increment column to leave out, or -1 when the table has none.
        int salto = -1;
        for (int i = 0; i < r.count(); ++i) {
            // Auto-increment keys are left to the server, as the save leaves them.
            if ((tabla == QLatin1String("facturas_historico") &&
                 r.fieldName(i) == QLatin1String("id_registro")) ||
                (tabla == QLatin1String("factura_bitacora_detalles") &&
                 r.fieldName(i) == QLatin1String("id")))
                salto = i;
            else
                columnas.append(r.fieldName(i));
        }
        QStringList filas;
        // Appends one multi-row INSERT for the pending rows and empties the list. With nothing
        // pending it writes nothing, so a table with no rows for the invoice adds no statement.
        const auto volcar = [&] {
            if (!filas.isEmpty())
                sql += QStringLiteral("INSERT INTO %1 (%2) VALUES %3;\n")
                           .arg(tabla, columnas.join(u','), filas.join(u','));
            filas.clear();
        };
        while (q.next()) {
            QStringList valores;
            QSqlRecord fila = q.record();
            for (int i = 0; i < fila.count(); ++i) {
                if (i == salto)
                    continue;
                QSqlField f = fila.field(i);
                // The key column is rewritten to otroId. main passes the saved id for both
                // arguments, so the copy keeps the same key inside copia.
                if (fila.fieldName(i) == condicion(tabla))
                    f.setValue(otroId);
                valores.append(driver->formatValue(f));
            }
            filas.append(u'(' + valores.join(u',') + u')');
            // Flushes every 500 rows, so the 2,000 characteristic rows become four INSERTs and the
            // 1,000 lines become two.
            if (filas.size() == 500)
                volcar();
        }
        // Flushes the remainder, e.g. 1,001 rows end up as statements of 500, 500 and 1.
        volcar();
    }
    return sql + QStringLiteral("COMMIT;\n");
}

// Times the mariadb client running the script from stdin against copia. The password reaches the
// child through MYSQL_PWD rather than its arguments, and --no-defaults keeps option files out of
// the connection. Returns -1 on a non-zero exit, or when waitForFinished returns false, e.g. after
// ten minutes.
double cliente(const QString &archivo)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("MYSQL_PWD"), qEnvironmentVariable("NBX_DB_PASSWORD"));
    p.setProcessEnvironment(e);
    p.setStandardInputFile(archivo);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    // The clock starts before start(), so process launch and connection count toward the baseline.
    t.start();
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--no-defaults"),
             QStringLiteral("--socket=") + qEnvironmentVariable("NBX_DB_SOCKET"),
             QStringLiteral("-u") + qEnvironmentVariable("NBX_DB_USER", QStringLiteral("root")),
             QStringLiteral("--default-character-set=utf8mb4"), kPrefijo + QStringLiteral("copia")});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    return ms(t);
}

// Reads the invoice's rows as the editor needs them, touching every value.
double leerFilas(qint64 id)
{
    QElapsedTimer t;
    t.start();
    // Counting valid values forces every column of every row to be fetched. A zero count means
    // nothing was read, and the sample becomes -1.
    qint64 valores = 0;
    // The list goes beyond kTablasFactura, e.g. facturas_maquinaria, and each of these queries is
    // timed whether or not it returns rows.
    const QStringList tablas{QStringLiteral("facturas"),
                             QStringLiteral("facturas_detalle"),
                             QStringLiteral("facturas_determinacion"),
                             QStringLiteral("facturas_vehiculos"),
                             QStringLiteral("facturas_maquinaria"),
                             QStringLiteral("facturas_aeronaves"),
                             QStringLiteral("facturas_embarcaciones"),
                             QStringLiteral("facturas_datos_adicionales"),
                             QStringLiteral("facturas_descripcion"),
                             QStringLiteral("facturas_item_nombre_comercial"),
                             QStringLiteral("facturas_item_caracteristicas"),
                             QStringLiteral("facturas_documentos")};
    for (const QString &tabla : tablas) {
        QSqlQuery q(ConexionDocumentos());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM %1 WHERE id_factura = %2").arg(tabla).arg(id));
        const int n = q.record().count();
        while (q.next()) {
            for (int i = 0; i < n; ++i)
                valores += q.value(i).isValid();
        }
    }
    return valores > 0 ? ms(t) : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Run count comes from the first argument and is at least 1: a non-numeric argument parses as
    // 0 and is raised to 1, and with no argument there are 5 runs.
    const int corridas = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    PromptsMudos mudos;
    // Installed before any edit object or window exists, so none of their prompts blocks the run.
    EstablecerPrompts(&mudos);
    QTemporaryDir carpeta;
    // The INI file sits in the temporary directory, which is removed when carpeta is destroyed at
    // the end of main.
    Sistema().ArchivoIni = carpeta.filePath(QStringLiteral("bench.INI"));
    Sistema().BaseDatos = kPrefijo + QStringLiteral("documentos");
    Sistema().BaseCat = kPrefijo + QStringLiteral("catalogos");
    Sistema().UsuarioSesion = QStringLiteral("bench");
    Sistema().Motor = QStringLiteral("mysql");
    sesion().Ini = ArchivoConfiguracion(Sistema().ArchivoIni);
    sesion().BaseTemporal = kPrefijo + QStringLiteral("temporal");
    sesion().CodigoEstacion = QStringLiteral("bench");
    DatosConexion d;
    d.servidor = QStringLiteral("localhost");
    d.usuario = qEnvironmentVariable("NBX_DB_USER", QStringLiteral("root"));
    d.clave = qEnvironmentVariable("NBX_DB_PASSWORD");
    d.socket = qEnvironmentVariable("NBX_DB_SOCKET");
    QString error;
    // The documents connection is first opened before d.base is set; prepararBases drops and
    // creates the bench databases through it.
    if (!AbrirConexion(QLatin1String(kConexionDocumentos), d, &error) || !prepararBases()) {
        std::fprintf(stderr, "cannot prepare the bench databases: %s\n", qPrintable(error));
        return 1;
    }
    // Reopened on the bench databases under the same connection names; these results are not
    // checked.
    d.base = Sistema().BaseDatos;
    AbrirConexion(QLatin1String(kConexionDocumentos), d, &error);
    d.base = Sistema().BaseCat;
    AbrirConexion(QLatin1String(kConexionCatalogos), d, &error);

    // One sample per run in each vector; a failed client run or an empty read stores -1, which
    // still takes part in the median.
    std::vector<double> guardar, insertar, abrir, leer, ventana;
    for (int n = 0; n < corridas; ++n) {
        qint64 id = 0;
        {
            // Each edit object lives in its own block, so it is destroyed before the next phase
            // starts.
            EdicionFactura e(Interlocutor::silencioso());
            // The save proper is measured; the checks before it are not part of the baseline.
            e.establecerComprobaciones(std::make_unique<ComprobacionesFactura>());
            // iniciar(true, 0) starts a new invoice, and llenar then writes its item rows into
            // this object's scratch tables.
            if (!e.iniciar(true, 0) || !llenar(e, n))
                return 1;
            QElapsedTimer t;
            t.start();
            const Resultado r = e.guardar();
            guardar.push_back(ms(t));
            if (!r) {
                std::fprintf(stderr, "save failed: %s\n", qPrintable(r.mensaje));
                return 1;
            }
            // The id the save assigned drives every later phase of this run.
            id = e.id();
        }
        const QString archivo = carpeta.filePath(QStringLiteral("insercion.sql"));
        QFile f(archivo);
        f.open(QIODevice::WriteOnly);
        f.write(sqlInsercion(id, id).toUtf8());
        f.close();
        // Writing the script stays outside the timing; only the client's run is measured.
        insertar.push_back(cliente(archivo));

        leer.push_back(leerFilas(id));
        {
            EdicionFactura e(Interlocutor::silencioso());
            QElapsedTimer t;
            t.start();
            // iniciar(false, id) opens the saved invoice; its time is the numerator of the open
            // ratio.
            if (!e.iniciar(false, id))
                return 1;
            abrir.push_back(ms(t));
        }
        {
            TfrmFactura v;
            QElapsedTimer t;
            t.start();
            if (!v.Iniciar(false, id))
                return 1;
            v.show();
            // Handles the events already queued after show() before the clock is read, so the
            // window's start includes them.
            QCoreApplication::processEvents();
            ventana.push_back(ms(t));
        }
        std::fprintf(
            stdout,
            "run %d: save %.0f ms, client insert %.0f ms, open %.0f ms, read %.0f ms, window %.0f ms\n",
            n + 1, guardar.back(), insertar.back(), abrir.back(), leer.back(), ventana.back());
    }
    // Ratios divide the edit object's medians by the baselines, e.g. a 900 ms save against a 600
    // ms client run gives 1.50. A -1 baseline gives a negative ratio.
    const double g = mediana(guardar), i = mediana(insertar), a = mediana(abrir), l = mediana(leer),
                 v = mediana(ventana);
    std::printf(
        "\n1,000 lines, each with 1 commercial name, 2 characteristics, 1 vehicle (%d runs, medians)\n",
        corridas);
    std::printf("save through the edit object   %8.0f ms\n", g);
    std::printf("mariadb client, same rows      %8.0f ms   ratio %.2f (goal <= 2)\n", i, g / i);
    std::printf("open through the edit object   %8.0f ms\n", a);
    std::printf("reading the same rows          %8.0f ms   ratio %.2f (goal <= 2)\n", l, a / l);
    std::printf("editor window ready            %8.0f ms\n", v);
    // Drops all four bench databases. The early return 1 paths skip this, and prepararBases drops
    // them again on the next start.
    for (const QString &tipo : {QStringLiteral("documentos"), QStringLiteral("catalogos"),
                                QStringLiteral("temporal"), QStringLiteral("copia")})
        ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + CitarIdentificador(kPrefijo + tipo));
    return 0;
}
