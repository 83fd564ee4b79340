// The tariff browser searched as the user types, on the demo tariff grown to office size: for every
// keystroke of a few phrases, the time from the key to the match focused in the grid, as a ratio to
// the bare LIKE query over sac (codigo or descripcion contains the text) run through the mariadb
// client in the same run; the longest time the window went without handling its events while a
// search ran; and the load of the whole tariff against the client reading the same rows.
//   scripts/db-schema.sh apply catalogos nbx_bench_arancel      (once, with the environment of
//   scripts/db-schema.sh demo catalogos nbx_bench_arancel        scripts/dev-test-env.sh)
//   bench_arancel [catalogs database] [runs]   (QT_QPA_PLATFORM=offscreen when there is no display)
#include "app/datos.h"
#include "app/prompts.h"
#include "app/sesion.h"
#include "catalog/ui/frm_arancel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace nbx;

namespace {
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

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The statement through the mariadb client into /dev/null, in milliseconds. The client reads the
// account from an owner-only option file: no password in its environment or on its command line.
double cliente(const QString &base, const QString &sql)
{
    static QTemporaryFile opciones;
    if (!opciones.isOpen()) {
        if (!opciones.open())
            return -1;
        opciones.write(QStringLiteral("[client]\nsocket=%1\nuser=%2\npassword=%3\n")
                           .arg(qEnvironmentVariable("NBX_DB_SOCKET"),
                                qEnvironmentVariable("NBX_DB_USER", QStringLiteral("root")),
                                qEnvironmentVariable("NBX_DB_PASSWORD"))
                           .toUtf8());
        opciones.flush();
    }
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--defaults-file=") + opciones.fileName(),
             QStringLiteral("--default-character-set=utf8mb4"), base, QStringLiteral("-e"), sql});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

// The bare LIKE of a typed text, as a literal (the texts of this program have no quotes).
QString sqlLike(const QString &texto)
{
    const QString patron = u'%' + QString(texto).replace(u'\\', QLatin1String("\\\\")) + u'%';
    return QStringLiteral(
               "SELECT codigo, descripcion FROM sac WHERE codigo LIKE '%1' OR descripcion LIKE '%1' "
               "ORDER BY codigo")
        .arg(patron);
}

struct Tecla
{
    double ms = 0;    // key to match focused
    double visto = 0; // key to the window repainted with it and its panes filled
    double pausa = 0; // longest time without an event-loop turn meanwhile
    bool encontrada = false;
};

// Types one character into the search field as the keyboard would and waits for its answer.
Tecla teclear(TfrmArancel &v, QChar c)
{
    Tecla r;
    bool listo = false;
    const auto conexion = QObject::connect(&v, &TfrmArancel::busquedaTerminada, &v, [&](bool encontrada) {
        listo = true;
        r.encontrada = encontrada;
    });
    QElapsedTimer latido;
    QTimer pulso;
    pulso.setInterval(0);
    QObject::connect(&pulso, &QTimer::timeout, [&] {
        r.pausa = std::max(r.pausa, double(latido.nsecsElapsed()) / 1e6);
        latido.restart();
    });
    QElapsedTimer t;
    t.start();
    latido.start();
    pulso.start();
    QKeyEvent presion(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent suelta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(v.TextoBuscar(), &presion);
    QApplication::sendEvent(v.TextoBuscar(), &suelta);
    while (!listo)
        QApplication::processEvents(QEventLoop::AllEvents);
    r.ms = double(t.nsecsElapsed()) / 1e6;
    r.pausa = std::max(r.pausa, double(latido.nsecsElapsed()) / 1e6);
    pulso.stop();
    // The panes follow on the next turn of the loop, the repaint after them.
    QApplication::processEvents(QEventLoop::AllEvents);
    QApplication::processEvents(QEventLoop::AllEvents);
    r.visto = double(t.nsecsElapsed()) / 1e6;
    QObject::disconnect(conexion);
    return r;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString base = args.value(1, QStringLiteral("nbx_bench_arancel"));
    const int corridas = qMax(1, args.value(2, QStringLiteral("3")).toInt());

    PromptsMudos mudos;
    EstablecerPrompts(&mudos);
    QTemporaryDir carpeta;
    Sistema().ArchivoIni = carpeta.filePath(QStringLiteral("bench.INI"));
    Sistema().BaseCat = base;
    sesion().Ini = ArchivoConfiguracion(Sistema().ArchivoIni);
    DatosConexion d;
    d.socket = qEnvironmentVariable("NBX_DB_SOCKET");
    d.usuario = qEnvironmentVariable("NBX_DB_USER", QStringLiteral("root"));
    d.clave = qEnvironmentVariable("NBX_DB_PASSWORD");
    d.servidor = QStringLiteral("localhost");
    d.base = base;
    QString error;
    if (!AbrirConexion(QLatin1String(kConexionCatalogos), d, &error)) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(error));
        return 1;
    }
    QSqlQuery cuenta(ConexionCatalogos());
    if (!cuenta.exec(QStringLiteral("SELECT COUNT(*) FROM sac WHERE CHAR_LENGTH(codigo) = 10")) ||
        !cuenta.next() || cuenta.value(0).toInt() < 12000) {
        std::fprintf(stderr, "%s does not hold the demo tariff (12,000 lines): load it as the header says\n",
                     qPrintable(base));
        return 1;
    }
    std::printf("tariff lines: %d\n\n", cuenta.value(0).toInt());

    // Load of the whole tariff: the window against the client reading the same rows.
    const QString todo = QStringLiteral("SELECT codigo, descripcion FROM sac ORDER BY codigo");
    cliente(base, todo);
    std::vector<double> cargas, cargasCliente;
    for (int i = 0; i < corridas; ++i) {
        TfrmArancel v;
        v.resize(1000, 700);
        if (!v.Iniciar())
            return 1;
        QElapsedTimer t;
        t.start();
        v.Cargar();
        cargas.push_back(double(t.nsecsElapsed()) / 1e6);
        cargasCliente.push_back(cliente(base, todo));
    }
    const double arranque = mediana([&] {
        std::vector<double> v;
        for (int i = 0; i < 5; ++i)
            v.push_back(cliente(base, QStringLiteral("DO 0")));
        return v;
    }());
    std::printf(
        "load of the tariff: window %.1f ms, client %.1f ms, ratio %.2f (client start-up alone %.1f ms)\n\n",
        mediana(cargas), mediana(cargasCliente), mediana(cargas) / mediana(cargasCliente), arranque);

    TfrmArancel v;
    v.resize(1000, 700);
    if (!v.Iniciar())
        return 1;
    v.show();
    v.Cargar();
    // The panes of a focused line (they follow the focus on the next turn of the event loop).
    {
        std::vector<double> paneles;
        for (const int fila : {100, 5000, 9000, 12000}) {
            v.Vista()->setCurrentIndex(v.Vista()->model()->index(fila, 0));
            QElapsedTimer t;
            t.start();
            v.ActualizarPaneles();
            paneles.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("panes of a focused line: median %.2f ms, worst %.2f ms\n\n", mediana(paneles),
                    *std::max_element(paneles.begin(), paneles.end()));
    }
    const QStringList frases = {QStringLiteral("equipos de aluminio"), QStringLiteral("usados"),
                                QStringLiteral("8471"), QStringLiteral("para laboratorio"),
                                QStringLiteral("qzx")};
    // found ms: key to match focused; shown ms: key to the window repainted with the panes filled;
    // LIKE ms: the bare LIKE of the same text through the client (its start-up included);
    // ratio / ratio2: found / shown against LIKE ms; net: shown against LIKE ms less the start-up.
    std::printf("%-26s %9s %9s %9s %8s %8s %8s %9s %6s\n", "typed", "found ms", "shown ms", "LIKE ms",
                "ratio", "ratio2", "net", "stall ms", "found");
    std::vector<double> todas, vistas, razones, razonesVistas, razonesNetas, pausas;
    int lentas = 0;
    for (const QString &frase : frases) {
        for (int corrida = 0; corrida < corridas; ++corrida) {
            v.TextoBuscar()->clear();
            v.Vista()->setCurrentIndex(v.Vista()->model()->index(0, 0));
            QString escrito;
            for (const QChar c : frase) {
                escrito += c;
                const Tecla k = teclear(v, c);
                const double like = cliente(base, sqlLike(escrito));
                todas.push_back(k.ms);
                vistas.push_back(k.visto);
                razones.push_back(k.ms / like);
                razonesVistas.push_back(k.visto / like);
                const double neta = k.visto / std::max(0.1, like - arranque);
                razonesNetas.push_back(neta);
                pausas.push_back(k.pausa);
                lentas += k.visto >= 50 ? 1 : 0;
                if (corrida == corridas - 1)
                    std::printf("%-26s %9.2f %9.2f %9.1f %8.3f %8.3f %8.3f %9.2f %6s\n", qPrintable(escrito),
                                k.ms, k.visto, like, k.ms / like, k.visto / like, neta, k.pausa,
                                k.encontrada ? "yes" : "no");
            }
        }
    }
    std::sort(todas.begin(), todas.end());
    std::sort(vistas.begin(), vistas.end());
    std::printf("\nkeystrokes: %zu (%d runs of each phrase)\n", todas.size(), corridas);
    std::printf("key to match focused: median %.2f ms, worst %.2f ms\n", mediana(todas), todas.back());
    std::printf("key to window repainted with panes: median %.2f ms, worst %.2f ms; %d at or over 50 ms\n",
                mediana(vistas), vistas.back(), lentas);
    std::printf("ratio to the bare LIKE through the client (found / shown): median %.3f / %.3f, worst %.3f / "
                "%.3f\n",
                mediana(razones), mediana(razonesVistas), *std::max_element(razones.begin(), razones.end()),
                *std::max_element(razonesVistas.begin(), razonesVistas.end()));
    std::printf("shown against the LIKE less the client's start-up (%.1f ms): median %.3f, worst %.3f\n",
                arranque, mediana(razonesNetas), *std::max_element(razonesNetas.begin(), razonesNetas.end()));
    std::printf("longest stall of the event loop during a search: %.2f ms\n",
                *std::max_element(pausas.begin(), pausas.end()));

    // A picture of the window for the documentation when NBX_CAPTURAS names a folder.
    const QString capturas = qEnvironmentVariable("NBX_CAPTURAS");
    if (!capturas.isEmpty()) {
        v.TextoBuscar()->clear();
        for (const QChar c : QStringLiteral("aluminio, montados"))
            teclear(v, c);
        QApplication::processEvents();
        v.grab().save(QDir(capturas).filePath(QStringLiteral("arancel.png")));
    }
    return 0;
}
