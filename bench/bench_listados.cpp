// The invoice list and the shipping-document list loaded through the list window, for a
// three-month range and a whole year (or the range given), each as a ratio to three baselines
// measured in the same run on the same statement: the mariadb client storing the result before
// printing it into /dev/null, the streaming client (mariadb --quick, row by row as it arrives), and
// the server's own time (the query time its log records for the streaming client's run); the share of the
// load after which the first rows show; the peak memory of the year loads; and EXPLAIN of both list
// queries.
//   bench/generar-datos.sh                          (once: fills nbx_bench_documentos and ..._catalogos)
//   bench_listados [prefix] [runs] [from to]        dates as yyyy-mm-dd; QT_QPA_PLATFORM=offscreen
//                                                   when there is no display
// Connection from NBX_DB_SOCKET, NBX_DB_USER and NBX_DB_PASSWORD, as the tests use it; the client
// gets them in an owner-only option file.
#include "app/datos.h"
#include "app/prompts.h"
#include "app/sesion.h"
#include "catalog/modelo_listado.h"
#include "catalog/ui/frm_catalogo.h"
#include "lists/listados_documentos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace nbx;

namespace {
// Boxes are printed and answered with their first button; a benchmark never waits for a person.
class PromptsMudos final : public Prompts
{
public:
    int mensaje(const QString &titulo, const QString &texto, Icono, const OpcionesMensaje &o) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(titulo), qPrintable(texto));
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

struct Caso
{
    const char *lista;
    const char *rango;
    QDate desde;
    QDate hasta;
};

struct Medida
{
    double total = 0;
    double primeras = 0;
    qint64 filas = 0;
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

bool esFacturas(const Caso &c)
{
    return qstrcmp(c.lista, "facturas") == 0;
}

ConsultaListado consultaDe(const Caso &c)
{
    FiltroListado f;
    f.desde = c.desde;
    f.hasta = c.hasta;
    return esFacturas(c) ? ConsultaListadoFacturas(f, true) : ConsultaListadoBL(f, true);
}

// The statement as the client runs it: the variables set from literals, then the list query.
QString sqlCliente(const ConsultaListado &c)
{
    QStringList partes;
    for (const ValorListado &v : c.valores()) {
        const bool texto = v.valor.metaType().id() == QMetaType::QString;
        partes.append(u'@' + v.nombre + QStringLiteral(" = ") +
                      (texto ? u'\'' + v.valor.toString() + QStringLiteral("' COLLATE utf8mb4_unicode_ci")
                             : v.valor.toString()));
    }
    QString sql;
    if (!partes.isEmpty())
        sql = QStringLiteral("SET ") + partes.join(QStringLiteral(", ")) + QStringLiteral("; ");
    return sql + c.sql() + u';';
}

// The client's option file: socket, account and password, readable by this user only.
QString opcionesCliente(QTemporaryFile &archivo)
{
    if (!archivo.open())
        return {};
    archivo.write(QStringLiteral("[client]\nsocket=%1\nuser=%2\npassword=%3\ndefault-character-set=utf8mb4\n")
                      .arg(qEnvironmentVariable("NBX_DB_SOCKET"),
                           qEnvironmentVariable("NBX_DB_USER", QStringLiteral("root")),
                           qEnvironmentVariable("NBX_DB_PASSWORD"))
                      .toUtf8());
    archivo.flush();
    return archivo.fileName();
}

// The mariadb client running the statement into /dev/null; streaming: row by row as the rows come
// (--quick), otherwise the whole result stored first, as the client does by default.
double cliente(const QString &opciones, const QString &base, const QString &sql, bool streaming)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Comments kept: the server's log finds a run by the mark in its statement.
    QStringList argumentos{QStringLiteral("--defaults-file=") + opciones, QStringLiteral("--comments")};
    if (streaming)
        argumentos.append(QStringLiteral("--quick"));
    argumentos << base << QStringLiteral("-e") << sql;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("mariadb"), argumentos);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

// The server's own time for a statement: the query time its log records (the server's table log,
// switched on for the run: it needs the administrator's rights). -1 when unknown.
class RegistroServidor
{
public:
    RegistroServidor()
    {
        QSqlQuery q(ConexionDocumentos());
        if (!q.exec(QStringLiteral("SELECT @@global.log_output, @@global.slow_query_log")) || !q.next())
            return;
        m_salida = q.value(0).toString();
        m_activo = q.value(1).toString();
        m_disponible = q.exec(QStringLiteral("SET GLOBAL log_output = 'TABLE'")) &&
                       q.exec(QStringLiteral("SET GLOBAL slow_query_log = 1"));
        if (!m_disponible)
            std::fprintf(stderr, "server time not available: %s\n", qPrintable(TextoError(q)));
    }
    ~RegistroServidor()
    {
        if (m_salida.isEmpty())
            return;
        QSqlQuery q(ConexionDocumentos());
        EjecutarConsulta(q, QStringLiteral("SET GLOBAL log_output = ?"), {m_salida});
        q.exec(QStringLiteral("SET GLOBAL slow_query_log = ") +
               (m_activo == QLatin1String("1") ? u'1' : u'0'));
    }
    bool disponible() const { return m_disponible; }
    // The statement with the mark that finds it in the log, logged whatever its time.
    QString marcar(const QString &sql, int marca) const
    {
        if (!m_disponible)
            return sql;
        return QStringLiteral("SET SESSION long_query_time = 0; ") + sql.chopped(1) +
               QStringLiteral(" /* nbx_bench %1 */;").arg(marca);
    }
    double tiempo(int marca) const
    {
        if (!m_disponible)
            return -1;
        // The server writes the log row after the client has its last row: it may come a little later.
        for (int intento = 0; intento < 100; ++intento) {
            QSqlQuery q(ConexionDocumentos());
            if (!EjecutarConsulta(q,
                                  QStringLiteral("SELECT TIME_TO_SEC(query_time) * 1000 FROM mysql.slow_log "
                                                 "WHERE sql_text LIKE ? ORDER BY start_time DESC LIMIT 1"),
                                  {QStringLiteral("%/* nbx_bench %1 */%").arg(marca)}))
                return -1;
            if (q.next())
                return q.value(0).toDouble();
            QThread::msleep(10);
        }
        return -1;
    }

private:
    QString m_salida;
    QString m_activo;
    bool m_disponible = false;
};

Medida ventana(const Caso &c)
{
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroFec1"), c.desde.toString(Qt::ISODate));
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroFec2"), c.hasta.toString(Qt::ISODate));
    auto *v = new TfrmCatalogo(esFacturas(c) ? ConfiguracionListadoFacturas() : ConfiguracionListadoBL());
    v->resize(1200, 750);
    Medida m;
    QElapsedTimer t;
    QObject::connect(v, &TfrmCatalogo::filasCargadas, v, [&](qint64) {
        if (m.primeras == 0)
            m.primeras = double(t.nsecsElapsed()) / 1e6;
    });
    t.start();
    if (!v->Abrir())
        m.total = -1;
    else
        m.total = double(t.nsecsElapsed()) / 1e6;
    m.filas = v->Modelo()->rowCount();
    delete v;
    return m;
}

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
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// EXPLAIN of a list query; false when a table of a per-row look-up is read without an index.
bool explicar(const Caso &c)
{
    const ConsultaListado consulta = consultaDe(c);
    QSqlQuery set(ConexionDocumentos());
    Parametros p;
    for (const ValorListado &v : consulta.valores())
        p.append(v.valor);
    EjecutarConsulta(set, ConsultaListado::SentenciaValores(consulta.valores()), p);
    QSqlQuery q(ConexionDocumentos());
    if (!q.exec(QStringLiteral("EXPLAIN ") + consulta.sql())) {
        std::printf("EXPLAIN failed: %s\n", qPrintable(TextoError(q)));
        return false;
    }
    bool ok = true;
    std::printf("EXPLAIN %s:\n  %-20s %-7s %-6s %-36s %s\n", c.lista, "select_type", "table", "type", "key",
                "Extra");
    while (q.next()) {
        const QSqlRecord r = q.record();
        const QString tipo = q.value(QStringLiteral("type")).toString();
        const QString clave = q.value(QStringLiteral("key")).toString();
        std::printf("  %-20s %-7s %-6s %-36s %s\n",
                    qPrintable(q.value(QStringLiteral("select_type")).toString()),
                    qPrintable(q.value(QStringLiteral("table")).toString()), qPrintable(tipo),
                    qPrintable(clave), qPrintable(q.value(QStringLiteral("Extra")).toString()));
        if (clave.isEmpty() || tipo == QLatin1String("ALL") || tipo == QLatin1String("index"))
            ok = false;
    }
    std::printf("  every look-up by index: %s\n\n", ok ? "yes" : "NO");
    return ok;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString prefijo = args.value(1, QStringLiteral("nbx_bench_"));
    const int corridas = qMax(1, args.value(2, QStringLiteral("3")).toInt());
    const QDate desde = QDate::fromString(args.value(3), Qt::ISODate);
    const QDate hasta = QDate::fromString(args.value(4), Qt::ISODate);
    if (args.size() > 3 && (!desde.isValid() || !hasta.isValid() || hasta < desde)) {
        std::fprintf(stderr,
                     "usage: bench_listados [prefix] [runs] [from to] (dates yyyy-mm-dd, from <= to)\n");
        return 2;
    }
    const QString documentos = prefijo + QStringLiteral("documentos");
    QTemporaryFile archivoOpciones;
    const QString opciones = opcionesCliente(archivoOpciones);

    PromptsMudos mudos;
    EstablecerPrompts(&mudos);
    QTemporaryDir carpeta;
    Sistema().ArchivoIni = carpeta.filePath(QStringLiteral("bench.INI"));
    Sistema().BaseDatos = documentos;
    Sistema().BaseCat = prefijo + QStringLiteral("catalogos");
    Sistema().Motor = QStringLiteral("mysql");
    sesion().Ini = ArchivoConfiguracion(Sistema().ArchivoIni);
    // The heaviest form of the lists: with the creation date of every row.
    Ini().escribir(QStringLiteral("Opciones"), QStringLiteral("mostrarFechaCreacion"), QStringLiteral("1"));

    DatosConexion d;
    d.socket = qEnvironmentVariable("NBX_DB_SOCKET");
    d.usuario = qEnvironmentVariable("NBX_DB_USER", QStringLiteral("root"));
    d.clave = qEnvironmentVariable("NBX_DB_PASSWORD");
    d.servidor = QStringLiteral("localhost");
    QString error;
    d.base = documentos;
    if (!AbrirConexion(QLatin1String(kConexionDocumentos), d, &error)) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(error));
        return 1;
    }
    d.base = Sistema().BaseCat;
    if (!AbrirConexion(QLatin1String(kConexionCatalogos), d, &error)) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(error));
        return 1;
    }

    QList<Caso> casos;
    if (desde.isValid()) {
        casos = {{"facturas", "dado", desde, hasta}, {"bl", "dado", desde, hasta}};
    } else {
        casos = {
            {"facturas", "trimestre", QDate(2024, 1, 1), QDate(2024, 3, 31)},
            {"facturas", "año", QDate(2023, 1, 1), QDate(2023, 12, 31)},
            {"bl", "trimestre", QDate(2024, 1, 1), QDate(2024, 3, 31)},
            {"bl", "año", QDate(2023, 1, 1), QDate(2023, 12, 31)},
        };
    }

    // The plan of each list, for its first range.
    bool indices = true;
    QList<QByteArray> explicadas;
    for (const Caso &c : std::as_const(casos)) {
        if (explicadas.contains(c.lista))
            continue;
        explicadas.append(c.lista);
        indices = explicar(c) && indices;
    }

    std::printf("%-9s %-9s %7s %10s | %10s %6s | %10s %6s | %10s %6s | %14s\n", "list", "range", "rows",
                "window ms", "client ms", "ratio", "--quick ms", "ratio", "server ms", "ratio", "first rows");
    long pico = 0;
    RegistroServidor registro;
    int marcas = 0;
    const auto razon = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    for (const Caso &c : std::as_const(casos)) {
        const ConsultaListado consulta = consultaDe(c);
        const QString sql = sqlCliente(consulta);
        // Warm every path once: the buffer pool, the clients' and the window's first use.
        cliente(opciones, documentos, sql, false);
        cliente(opciones, documentos, sql, true);
        ventana(c);
        std::vector<double> tv, tc, tq, ts, tp;
        qint64 filas = 0;
        for (int i = 0; i < corridas; ++i) {
            tc.push_back(cliente(opciones, documentos, sql, false));
            // The streaming client's run gives the server's time as well, from the server's log.
            const int marca = ++marcas;
            tq.push_back(cliente(opciones, documentos, registro.marcar(sql, marca), true));
            ts.push_back(registro.tiempo(marca));
            const bool grande = qstrcmp(c.rango, "trimestre") != 0;
            if (grande)
                reiniciarPico();
            const Medida m = ventana(c);
            if (grande)
                pico = qMax(pico, estado("VmHWM:"));
            tv.push_back(m.total);
            tp.push_back(m.primeras);
            filas = m.filas;
        }
        const double v = mediana(tv), k = mediana(tc), q = mediana(tq), sv = mediana(ts), p = mediana(tp);
        std::printf(
            "%-9s %-9s %7lld %10.1f | %10.1f %6.2f | %10.1f %6.2f | %10.1f %6.2f | %7.1f ms %4.1f%%\n",
            c.lista, c.rango, filas, v, k, razon(v, k), q, razon(v, q), sv, razon(v, sv), p,
            v > 0 ? 100.0 * p / v : 0.0);
    }
    std::printf("\npeak resident memory during the largest loads: %.1f MB (at rest now: %.1f MB)\n",
                double(pico) / 1024.0, double(estado("VmRSS:")) / 1024.0);
    std::printf("EXPLAIN look-ups by index: %s\n", indices ? "yes" : "NO");
    EstablecerPrompts(nullptr);
    return indices ? 0 : 2;
}
