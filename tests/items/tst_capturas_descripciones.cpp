/*
 * Fills invoice 41 of the demo office with four lines and with trade-name and characteristic rows
 * for its first two lines. It copies those item rows into temporary scratch tables, checks the
 * composed characteristics text and the minimum-description findings, then opens four windows over
 * that data and grabs each one as a picture. The database is prepared and the demo loaded once in
 * initTestCase, before the single test runs. Each window goes through capturar, and the test ends
 * by requiring the scripted prompts to be used up.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/descripciones_minimas.h"
#include "items/ui/frm_caracteristicas_dva.h"
#include "items/ui/frm_comercial_item_dva.h"
#include "items/ui/frm_items_descripcion.h"
#include "items/ui/frm_manejo_descripciones.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace nbx;

// The four windows over a stored invoice of the demo office, its item rows copied into scratch
// tables as the invoice editor copies them. With NBX_CAPTURAS set to a folder, each window is
// saved there as a picture.
class TstCapturasDescripciones : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ventanasSobreUnaFacturaReal();

private:
    void capturar(QWidget *ventana, const QString &nombre);

    prueba::BaseDatosPrueba m_bd;
    std::unique_ptr<prueba::PromptsGuion> m_guion;
};

void TstCapturasDescripciones::initTestCase()
{
    QString error;
    // Preparation must succeed before the clear and the demo load, and the load comes after the
    // clear so it starts from emptied tables.
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    m_bd.limpiar();
    QVERIFY2(m_bd.cargarDemo(&error), qPrintable(error));
    m_guion = std::make_unique<prueba::PromptsGuion>();
}

void TstCapturasDescripciones::capturar(QWidget *ventana, const QString &nombre)
{
    ventana->show();
    // Waiting for exposure and then processing events lets the window lay out and paint before the
    // grab.
    QVERIFY(QTest::qWaitForWindowExposed(ventana));
    QApplication::processEvents();
    const QPixmap imagen = ventana->grab();
    QVERIFY(!imagen.isNull());
    // With NBX_CAPTURAS unset or empty, each picture is only checked to be non-null and is not
    // saved.
    const QString carpeta = qEnvironmentVariable("NBX_CAPTURAS");
    if (!carpeta.isEmpty())
        QVERIFY(imagen.save(QDir(carpeta).filePath(nombre + ".png")));
}

void TstCapturasDescripciones::ventanasSobreUnaFacturaReal()
{
    const QSqlDatabase db = m_bd.documentos();
    prueba::Ejecutar(
        db, "INSERT INTO facturas (id_factura, numero, serie, id_tipo, fecha, id_proveedor, id_importador, "
            "id_pais_origen, id_moneda, fob) VALUES (41, 'PT-2024-0815', 'A', '380', '2024-08-15', 1, 1, "
            "'US', 'USD', 18450)");
    prueba::Ejecutar(
        db, "INSERT INTO facturas_detalle (id_factura, id_linea, linea, cantidad, id_medida, partida, "
            "descripcion, caracteristicas) VALUES "
            "(41, 1, 1, 1200, 'UNI', '6109100000', 'CAMISETA', ''), "
            "(41, 2, 2, 1, 'UNI', '8703239000', 'AUTOMÓVIL', ''), "
            "(41, 3, 3, 600, 'UNI', '6109100000', 'CAMISETA INTERIOR DE ALGODÓN', ''), "
            "(41, 4, 4, 35, 'UNI', '8471300000', 'COMPUTADORA PORTÁTIL', '')");
    prueba::Ejecutar(
        db, "INSERT INTO facturas_item_nombre_comercial (id_factura, orden, nombre_catalogo, "
            "valor_catalogo, descripcion_catalogo, texto) VALUES "
            "(41, 1, 'NCPRE', 'NCPRE01', 'CAMISETA', ''), (41, 2, 'NCVEH', 'NCV01', 'AUTOMÓVIL', '')");
    // Characteristics likewise exist only for orden 1 (four rows) and orden 2 (three rows).
    prueba::Ejecutar(
        db, "INSERT INTO facturas_item_caracteristicas (id_factura, orden, id_caracteristicas, "
            "nombre_catalogo, valor_catalogo, descripcion_catalogo, texto) VALUES "
            "(41, 1, 1, 'COMPO', 'COMPO01', 'ALGODÓN (%)', '95'), "
            "(41, 1, 2, 'COMPO', 'COMPO03', 'ELASTANO (%)', '5'), "
            "(41, 1, 3, 'GENERO', 'GEN03', 'UNISEX', ''), (41, 1, 4, 'TALLA', 'TAL02', 'M', ''), "
            "(41, 2, 1, 'CILIND', 'CIL01', 'CENTÍMETROS CÚBICOS', '999.99'), "
            "(41, 2, 2, 'COMBUS', 'COM01', 'GASOLINA', ''), (41, 2, 3, 'TRACC', 'TRA01', '4X2', '')");

    // The editor's scratch copies of the item tables.
    const QString base = sesion().BaseTemporal + '.';
    const TablasMinimas tablas{base + "nc_factura", base + "car_factura"};
    for (const auto &[temporal, real] :
         {std::pair{tablas.nombreComercial, QString("facturas_item_nombre_comercial")},
          std::pair{tablas.caracteristicas, QString("facturas_item_caracteristicas")}}) {
        // These are temporary tables of this connection with the real tables' layout, holding only
        // invoice 41's rows.
        prueba::Ejecutar(db, "CREATE TEMPORARY TABLE " + CitarNombreCalificado(temporal) + " LIKE " + real);
        prueba::Ejecutar(db, "INSERT INTO " + CitarNombreCalificado(temporal) + " SELECT * FROM " + real +
                                 " WHERE id_factura = 41");
    }
    // The lines as the editor shows them, with their composed texts.
    const CatalogoDescripciones catalogo = CatalogoDescripciones::deDocumentos();
    QList<LineaDescripcion> lineas;
    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT id_linea, partida, descripcion FROM facturas_detalle WHERE id_factura = 41 ORDER "
                   "BY id_linea"));
    while (q.next()) {
        // The text field starts empty and is filled from the scratch characteristics table by the
        // line key.
        LineaDescripcion l{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), {}};
        QVERIFY(LeerTextoCaracteristicas(catalogo, tablas.caracteristicas, l.clave, l.caracteristicas));
        lineas << l;
    }
    QCOMPARE(lineas.first().caracteristicas,
             QString("COMPOSICIÓN ALGODÓN (%) 95|COMPOSICIÓN ELASTANO (%) 5|GÉNERO "
                     "UNISEX|TALLA M"));
    // The check of the save over these lines: line 3 takes characteristics but has none.
    const QStringList hallazgos = VerificarDescripcionesMinimas(catalogo, tablas, lineas);
    QCOMPARE(hallazgos,
             (QStringList{"No se ingreso Descripciones Minimas para la linea : 3",
                          "No se ingreso Caracteristicas(Descripciones Minimas) para la linea : 3"}));
    QString tablaLineas;
    // The name of the prepared lines table comes back in tablaLineas, and the copy and list
    // windows below read it.
    QVERIFY(PrepararLineasDescripciones(db, lineas, tablaLineas));

    TfrmCaracteristicasDVA caracteristicas({db, tablas.caracteristicas, true, false, 1, {}, 0, 0},
                                           "6109100000", false);
    QVERIFY(caracteristicas.Iniciar());
    // Selecting the first cell gives the characteristics picture a current row.
    caracteristicas.Grilla()->setCurrentIndex(caracteristicas.Edicion().modelo()->index(0, 0));
    capturar(&caracteristicas, "caracteristicas_item");

    TfrmComercialItemDVA nombre({db, tablas.nombreComercial, false, false, 2, {}, 0, 0}, "8703239000", false);
    QVERIFY(nombre.Iniciar());
    capturar(&nombre, "nombre_comercial_item");

    TfrmManejoDescripciones copia(db, tablas, tablaLineas, lineas.first(), false);
    QVERIFY(copia.Iniciar());
    copia.MarcarMismaPartida();
    capturar(&copia, "copia_descripciones");

    TfrmItemsDescripcion lista(db, tablas, tablaLineas, false);
    QVERIFY(lista.Iniciar());
    // Only two of the four lines are expected in the list.
    QCOMPARE(lista.Lista()->rowCount(), 2);
    lista.Lista()->setCurrentCell(0, 0);
    lista.BotonVerDetalleClick();
    capturar(&lista, "lineas_descripciones");
    // Every prompt the windows were scripted to answer must have been consumed.
    QVERIFY(m_guion->vacio());
}

QTEST_MAIN(TstCapturasDescripciones)
#include "tst_capturas_descripciones.moc"
