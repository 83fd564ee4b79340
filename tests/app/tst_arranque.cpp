// What the start-up does ahead on another thread, and the libraries opened on first use: the login
// window comes out the same, and a library that cannot be opened says which and why.
#include "app/biblioteca_diferida.h"
#include "app/cliente_mariadb.h"
#include "app/ui/frm_inicio.h"
#include "app/ui/imagenes.h"
#include "app/ui/preparacion_arranque.h"

#include <QLabel>
#include <QTest>

#include <thread>

using namespace nbx;

extern "C" int nbx_funcion_que_ninguna_biblioteca_tiene(void);

namespace {
#define NBX_FUNCIONES_QUE_FALTAN(X) X(mysql_init) X(nbx_funcion_que_ninguna_biblioteca_tiene)
NBX_FUNCIONES_BIBLIOTECA(FuncionQueFalta, NBX_FUNCIONES_QUE_FALTAN)
#define NBX_FUNCIONES_DE_NINGUNA(X) X(mysql_init)
NBX_FUNCIONES_BIBLIOTECA(BibliotecaQueFalta, NBX_FUNCIONES_DE_NINGUNA)

QImage imagen(const QPixmap &p)
{
    return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

class TstArranque : public QObject
{
    Q_OBJECT

private slots:
    void logoDibujadoEnOtroHiloEsElMismo();
    void ventanaDeInicioConLoPreparado();
    void bibliotecaDeLaBaseDeDatos();
    void bibliotecaOFuncionQueFalta();
};

void TstArranque::logoDibujadoEnOtroHiloEsElMismo()
{
    const QImage directo = imagen(LogoAplicacion(48));
    AnunciarLogoAdelantado(48);
    std::thread otro(DibujarLogoAdelantado);
    const QImage adelantado = imagen(LogoAplicacion(48));
    otro.join();
    QCOMPARE(adelantado, directo);
    // Taken once: another size, or the same size again, is drawn where it is asked.
    QCOMPARE(imagen(LogoAplicacion(48)), directo);
    QCOMPARE(LogoAplicacion(32).size(), QSize(32, 32));
}

void TstArranque::ventanaDeInicioConLoPreparado()
{
    const QImage directo = imagen(LogoAplicacion(kLadoLogoInicio));
    PreparacionArranque preparacion;
    preparacion.aplicacionCreada();
    {
        TfrmInicio ventana;
        const auto *logo = ventana.findChild<QLabel *>(QStringLiteral("Logo"));
        QVERIFY(logo);
        QCOMPARE(imagen(logo->pixmap()), directo);
    }
    preparacion.terminar();
    preparacion.terminar();
}

void TstArranque::bibliotecaDeLaBaseDeDatos()
{
    QString error;
    const ClienteMariaDB *c = MariaDB(&error);
    QVERIFY2(c, qPrintable(error));
    QVERIFY(c->mysql_init && c->mariadb_cancel);
    // Opened once: the same functions every time.
    QCOMPARE(MariaDB(), c);
}

void TstArranque::bibliotecaOFuncionQueFalta()
{
    QString error;
    QVERIFY(!BibliotecaDiferida<BibliotecaQueFalta>::abrir("libnbx-no-existe.so.7", &error));
    QVERIFY2(error.startsWith(QStringLiteral("No se pudo abrir la biblioteca libnbx-no-existe.so.7: ")),
             qPrintable(error));
    error.clear();
    QVERIFY(!BibliotecaDiferida<FuncionQueFalta>::abrir(NBX_BIBLIOTECA_MARIADB, &error));
    QCOMPARE(error, QStringLiteral("La biblioteca %1 no tiene la función "
                                   "nbx_funcion_que_ninguna_biblioteca_tiene.")
                        .arg(QLatin1String(NBX_BIBLIOTECA_MARIADB)));
}

QTEST_MAIN(TstArranque)
#include "tst_arranque.moc"
