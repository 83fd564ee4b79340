// Start-up time: from process start to the login window's first paint, as a ratio to a bare Qt
// program (its own executable, bench_arranque_base, built with the same flags) that shows one empty
// dialog, to that dialog's first paint; both measured in the same run.
//   bench_arranque [runs]        (needs a display, or QT_QPA_PLATFORM=offscreen)
#include "app/ui/preparacion_arranque.h"
#include "app/ui/programa.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
constexpr auto kListo = "listo";

int programa(int argc, char **argv)
{
    nbx::PreparacionArranque preparacion;
    QApplication app(argc, argv);
    preparacion.aplicacionCreada();
    nbx::OpcionesPrograma o;
    // Called after the login window's first paint.
    o.alMostrarInicio = [](QDialog &d) {
        std::printf("%s\n", kListo);
        std::fflush(stdout);
        d.reject();
    };
    const int resultado = nbx::EjecutarPrograma(app, o);
    preparacion.terminar();
    return resultado;
}

// Milliseconds from starting the process to its mark; -1 when it failed.
double medir(const QString &programa, const QStringList &argumentos, const QProcessEnvironment &entorno)
{
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(programa, argumentos);
    while (p.waitForReadyRead(30000)) {
        if (p.readAll().contains(kListo)) {
            const double ms = double(t.nsecsElapsed()) / 1e6;
            p.waitForFinished(30000);
            return ms;
        }
    }
    p.kill();
    p.waitForFinished();
    return -1;
}

double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}
} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--programa") == 0)
        return programa(argc, argv);

    QCoreApplication app(argc, argv);
    const int vueltas = argc > 1 ? qMax(3, QByteArray(argv[1]).toInt()) : 15;
    // A runtime folder of its own: the single-instance guard never meets a running copy.
    QTemporaryDir runtime;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    const QString base0 = QStringLiteral(NBX_BASE_ARRANQUE);
    const QString prog0 = QCoreApplication::applicationFilePath();
    const QStringList modo{QStringLiteral("--programa")};
    // One warm-up of each, then the two alternate so both see the same machine.
    medir(base0, {}, entorno);
    medir(prog0, modo, entorno);
    QList<double> base, prog;
    for (int i = 0; i < vueltas; ++i) {
        const double b = medir(base0, {}, entorno);
        const double p = medir(prog0, modo, entorno);
        if (b < 0 || p < 0) {
            std::fprintf(stderr, "a run did not reach its window\n");
            return 1;
        }
        base.append(b);
        prog.append(p);
    }
    const double mb = mediana(base);
    const double mp = mediana(prog);
    std::printf("empty Qt dialog painted: %.1f ms (median of %d)\n", mb, vueltas);
    std::printf("login window painted:    %.1f ms (median of %d)\n", mp, vueltas);
    std::printf("ratio program/baseline:  %.2f (goal <= 1.50)\n", mp / mb);
    return 0;
}
