// Start-up time: from process start to the login window on screen, as a ratio to a bare Qt
// program that shows one empty dialog, both measured in the same run.
//   bench_arranque [runs]        (needs a display, or QT_QPA_PLATFORM=offscreen)
#include "app/ui/programa.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
constexpr auto kListo = "listo";

// Prints the mark and closes the dialog once it has been shown and painted.
class AlMostrar : public QObject
{
public:
    explicit AlMostrar(QDialog &d) : m_d(d) { d.installEventFilter(this); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == &m_d && e->type() == QEvent::Show && !m_hecho) {
            m_hecho = true;
            QTimer::singleShot(0, &m_d, [this] { terminar(m_d); });
        }
        return false;
    }

public:
    static void terminar(QDialog &d)
    {
        std::printf("%s\n", kListo);
        std::fflush(stdout);
        d.reject();
    }

private:
    QDialog &m_d;
    bool m_hecho = false;
};

int programa(int argc, char **argv)
{
    QApplication app(argc, argv);
    nbx::OpcionesPrograma o;
    o.alMostrarInicio = [](QDialog &d) { AlMostrar::terminar(d); };
    return nbx::EjecutarPrograma(app, o);
}

int dialogoVacio(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog d;
    AlMostrar aviso(d);
    d.exec();
    return 0;
}

// Milliseconds from starting the process to its mark; -1 when it failed.
double medir(const QString &modo, const QProcessEnvironment &entorno)
{
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), {modo});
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
    if (argc > 1 && qstrcmp(argv[1], "--vacio") == 0)
        return dialogoVacio(argc, argv);

    QCoreApplication app(argc, argv);
    const int vueltas = argc > 1 ? qMax(3, QByteArray(argv[1]).toInt()) : 15;
    // A runtime folder of its own: the single-instance guard never meets a running copy.
    QTemporaryDir runtime;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    // One warm-up of each, then the two alternate so both see the same machine.
    medir(QStringLiteral("--vacio"), entorno);
    medir(QStringLiteral("--programa"), entorno);
    QList<double> base, prog;
    for (int i = 0; i < vueltas; ++i) {
        const double b = medir(QStringLiteral("--vacio"), entorno);
        const double p = medir(QStringLiteral("--programa"), entorno);
        if (b < 0 || p < 0) {
            std::fprintf(stderr, "a run did not reach its window\n");
            return 1;
        }
        base.append(b);
        prog.append(p);
    }
    const double mb = mediana(base);
    const double mp = mediana(prog);
    std::printf("empty Qt dialog shown:   %.1f ms (median of %d)\n", mb, vueltas);
    std::printf("login window shown:      %.1f ms (median of %d)\n", mp, vueltas);
    std::printf("ratio program/baseline:  %.2f (goal <= 1.50)\n", mp / mb);
    return 0;
}
