// The baseline of the start-up benchmark: a bare Qt program that shows one empty dialog, built with
// the program's own compiler flags but linked with nothing beyond Qt Widgets. It prints its mark
// after the dialog's first paint, as the program does for its login window, and ends.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace {
class AlPintar : public QObject
{
public:
    explicit AlPintar(QDialog &d) : m_d(d) { d.installEventFilter(this); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == &m_d && e->type() == QEvent::Paint && !m_hecho) {
            m_hecho = true;
            QTimer::singleShot(0, &m_d, [this] {
                std::printf("listo\n");
                std::fflush(stdout);
                m_d.reject();
            });
        }
        return false;
    }

private:
    QDialog &m_d;
    bool m_hecho = false;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog d;
    AlPintar aviso(d);
    d.exec();
    return 0;
}
