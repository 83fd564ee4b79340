// The invoice editor over a real invoice of the demo office, each page shown. With NBX_CAPTURAS
// set to a folder, the pages are saved there as pictures (run under xvfb-run for the screenshots).

#include "app/sesion.h"
#include "batch/oficina_demo.h"
#include "invoices/ui/frm_factura.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace nbx;
using prueba::Valor;

class TstCapturaFactura : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editorSobreUnaFacturaReal();

private:
    prueba::BaseDatosPrueba m_bd;
};

void TstCapturaFactura::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    m_bd.limpiar();
    QVERIFY2(m_bd.cargarDemo(&error), qPrintable(error));
    InformeOficinaDemo informe;
    const Resultado r = CrearOficinaDemo(QDate::currentDate(), informe);
    QVERIFY2(r, qPrintable(r.mensaje));
}

void TstCapturaFactura::editorSobreUnaFacturaReal()
{
    prueba::PromptsGuion guion;
    // A euro invoice with a shipping document and a good number of lines.
    const qint64 id =
        Valor(m_bd.documentos(), "SELECT f.id_factura FROM facturas f JOIN facturas_detalle d USING "
                                 "(id_factura) WHERE f.id_moneda <> 'USD' AND f.id_bl > 0 GROUP BY "
                                 "f.id_factura HAVING COUNT(*) BETWEEN 8 AND 30 ORDER BY COUNT(*) DESC "
                                 "LIMIT 1")
            .toLongLong();
    QVERIFY(id > 0);
    TfrmFactura ventana;
    QVERIFY(ventana.Iniciar(false, id));
    ventana.resize(1280, 760);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    const QString carpeta = qEnvironmentVariable("NBX_CAPTURAS");
    const QStringList nombres{"factura_datos_generales", "factura_detalle", "factura_determinacion"};
    for (int pagina = 0; pagina < 3; ++pagina) {
        ventana.Pestanas()->setCurrentIndex(pagina);
        QApplication::processEvents();
        const QPixmap imagen = ventana.grab();
        QVERIFY(!imagen.isNull());
        if (!carpeta.isEmpty())
            QVERIFY(imagen.save(QDir(carpeta).filePath(nombres.at(pagina) + ".png")));
    }
    QVERIFY(ventana.Grilla()->model()->rowCount() >= 8);
    QVERIFY(guion.vacio());
}

QTEST_MAIN(TstCapturaFactura)
#include "tst_captura_factura.moc"
