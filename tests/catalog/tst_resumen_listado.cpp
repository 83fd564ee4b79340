/*
 * Tests the text summaries shown for a selected record of the listings. These are the action lines
 * read from a history table, the invoice, shipping-document and request summaries built by
 * TextoResumen, the fallback for other tables, and the conversion of the summary markup to HTML.
 * Each test empties the databases in init and inserts only the rows it needs. historial writes a
 * history row with a default user and station, so most expected lines read 'por ana en estación
 * PC1'.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/resumen_listado.h"
#include "support/base_datos_prueba.h"

#include <QSqlQuery>
#include <QTest>

using namespace nbx;

class TstResumenListado : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void lineasDeAccion_data();
    void lineasDeAccion();
    void estacionYHoraDeLaAccion();
    void resumenDeFactura();
    void resumenDeFacturaSinDatos();
    void resumenDeDocumento();
    void resumenDeSolicitud();
    void otraTabla();
    void marcadoComoHtml();

private:
    void ejecutar(const QString &sql);
    void historial(const QString &tabla, int id, int sid, const QString &fecha, const QString &accion,
                   const QString &usuario = QStringLiteral("ana"),
                   const QString &estacion = QStringLiteral("PC1 por ana"));

    prueba::BaseDatosPrueba m_bd;
};

void TstResumenListado::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstResumenListado::init()
{
    m_bd.limpiar();
}

void TstResumenListado::ejecutar(const QString &sql)
{
    QSqlQuery q(m_bd.documentos());
    QVERIFY2(q.exec(sql), qPrintable(TextoError(q) + QStringLiteral(" in ") + sql));
}

// The table name is pasted into the SQL, while the values are bound.
void TstResumenListado::historial(const QString &tabla, int id, int sid, const QString &fecha,
                                  const QString &accion, const QString &usuario, const QString &estacion)
{
    QSqlQuery q(m_bd.documentos());
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO %1 (id_registro, fecha, sid, accion, usuario, estacion) "
                                     "VALUES (?, ?, ?, ?, ?, ?)")
                          .arg(tabla)));
    // The values are bound in the column order of the INSERT: id, date, sid, action, user,
    // station.
    for (const QVariant &v : QVariantList{id, fecha, sid, accion, usuario, estacion})
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(TextoError(q)));
}

void TstResumenListado::lineasDeAccion_data()
{
    QTest::addColumn<int>("filas");
    QTest::addColumn<QString>("esperado");
    // With no history rows the text is the placeholder, and with one row it is one line. With five
    // rows it is still only two lines, the first and the last.
    QTest::newRow("ninguna") << 0 << "(No existe Informacion de Usuarios)";
    // The station 'PC1 por ana' is cut before 'por' but keeps its space, hence the two spaces
    // before 'en fecha'.
    QTest::newRow("una") << 1 << "A1 realizado por ana en estación PC1  en fecha 01/02/2024 10:00:01\n";
    QTest::newRow("cinco") << 5
                           << "A1 realizado por ana en estación PC1  en fecha 01/02/2024 10:00:01\n"
                              "A5 realizado por ana en estación PC1  en fecha 01/02/2024 10:00:05\n";
}

void TstResumenListado::lineasDeAccion()
{
    QFETCH(int, filas);
    QFETCH(QString, esperado);
    // Registered out of date order: the first and last rows are those of id_registro.
    const int ids[] = {3, 5, 8, 11, 20};
    const int segundos[] = {1, 9, 8, 7, 5};
    for (int i = 0; i < filas; ++i)
        historial(QStringLiteral("facturas_historico"), ids[i], 4,
                  QStringLiteral("2024-02-01 10:00:%1").arg(segundos[i], 2, 10, QLatin1Char('0')),
                  QStringLiteral("A%1").arg(i + 1));
    // This row has sid 5 and must not show, because only rows with sid '4' are read.
    historial(QStringLiteral("facturas_historico"), 1, 5, QStringLiteral("2024-01-01 00:00:00"),
              QStringLiteral("OTRA"));
    QCOMPARE(LineasAccion(ConexionDocumentos(), QStringLiteral("facturas_historico"), QStringLiteral("4")),
             esperado);
}

void TstResumenListado::estacionYHoraDeLaAccion()
{
    // At midnight the date loses its time ('01/02/2024'), and the user's markup is escaped.
    // 'CAJA-3' has no 'por', so it stays whole, followed by a single space.
    historial(QStringLiteral("bl_historico"), 1, 2, QStringLiteral("2024-02-01 00:00:00"),
              QStringLiteral("AGREGAR"), QStringLiteral("<b>luis</b>"), QStringLiteral("CAJA-3"));
    // Only the text before the first 'por' of the station is kept: 'PC & CO por eva por otro'
    // gives 'PC &amp; CO '.
    historial(QStringLiteral("bl_historico"), 2, 2, QStringLiteral("2024-02-03 13:14:15"),
              QStringLiteral("ELIMINAR"), QStringLiteral("eva"), QStringLiteral("PC & CO por eva por otro"));
    QCOMPARE(LineasAccion(ConexionDocumentos(), QStringLiteral("bl_historico"), QStringLiteral("2")),
             QStringLiteral(
                 "AGREGAR realizado por &lt;b&gt;luis&lt;/b&gt; en estación CAJA-3 en fecha 01/02/2024\n"
                 "ELIMINAR realizado por eva en estación PC &amp; CO  en fecha 03/02/2024 13:14:15\n"));
}

void TstResumenListado::resumenDeFactura()
{
    // modo 1 shows as 'CIF'. resumenDeFacturaSinDatos shows 'FOB' for a row inserted without modo.
    ejecutar(QStringLiteral(
        "INSERT INTO facturas (id_factura, numero, valor_transaccion, fob, flete, seguro, otros, cif, "
        "cambio, modo) VALUES (7, 'F7', 1500.5, 1400.25, 80, 20.125, 0, 1500.375, 7.85, 1)"));
    // The detail lines are inserted out of order, and the first line shown is id_linea 1. The
    // weights add up: 10.005 + 1.001 = 11.006, shown as 11.01; 5.5 + 2 = 7.5; bultos 1 + 3 = 4.
    ejecutar(QStringLiteral(
        "INSERT INTO facturas_detalle (id_factura, id_linea, descripcion, bruto, neto, bultos) VALUES "
        "(7, 2, 'Segunda', 10.005, 5.5, 1), (7, 1, '<Tornillos & tuercas>', 1.001, 2, 3)"));
    ejecutar(QStringLiteral(
        "INSERT INTO dua (id_declaracion, id_agente, correlativo) VALUES (1, 'AG1', 123), (2, 'AG2', 45)"));
    // The link (1, 7) is present twice here and (2, 7) twice in duca_facturas, yet each
    // declaration appears only once.
    ejecutar(QStringLiteral(
        "INSERT INTO dua_facturas (id_declaracion, id_factura) VALUES (1, 7), (1, 7), (2, 7)"));
    // In the expected list, a DUA pads its correlative to seven digits (AG1-0000123). A DUCA with
    // year 2024 gives the year followed by eight digits (D1-202400000009), and one without a year
    // gives seven digits (D2-0000077).
    ejecutar(QStringLiteral("INSERT INTO duca_encabezado (id_duca, id_declarante, anio, correlativo) VALUES "
                            "(1, 'D1', '2024', 9), (2, 'D2', '', 77)"));
    ejecutar(QStringLiteral(
        "INSERT INTO duca_facturas (id_declaracion, id_factura) VALUES (1, 7), (2, 7), (2, 7)"));
    historial(QStringLiteral("facturas_historico"), 1, 7, QStringLiteral("2024-03-01 08:00:00"),
              QStringLiteral("AGREGAR"));

    // Cleared first, so the comparison proves that TextoResumen sets the selected invoice id
    // itself.
    sesion().IdFacturaSeleccionada.clear();
    const QString texto = TextoResumen(QStringLiteral("facturas"), QStringLiteral("7"));
    QCOMPARE(sesion().IdFacturaSeleccionada, QStringLiteral("7"));
    // The color is written here as a decimal number; ResumenComoHtml turns it into HTML, as
    // marcadoComoHtml checks.
    QCOMPARE(texto,
             QStringLiteral("<b>Valor de Transaccion: </b>1500.5<b>    FOB: </b>1400.25<b>    Flete : </b>80"
                            "<b>    Seguro :  </b>20.125<b>    Otros: </b>0<b>    Cif: </b>1500.375"
                            "<b>    Peso Bruto: </b>11.01<b>    Peso Neto: </b>7.5<b>    Bultos: </b>4"
                            "<b>    Tipo Cambio: </b>7.85<b>    Modo de ingreso: </b>CIF"
                            "<br><b>Primera línea del detalle:</b> &lt;Tornillos &amp; tuercas&gt;"
                            "<br><b>Cantidad de líneas:</b> 2"
                            "<br><font color=\"16711680\"><b>Declaracion(es) relacionada(s):</b></font> "
                            "AG1-0000123, AG2-0000045, D1-202400000009, D2-0000077"
                            "\n<b>Acción realizada a esta Factura:</b>\n"
                            "AGREGAR realizado por ana en estación PC1  en fecha 01/03/2024 08:00:00\n"));
}

void TstResumenListado::resumenDeFacturaSinDatos()
{
    // This invoice has only a number, so each block shows its placeholder and the mode reads as
    // FOB.
    ejecutar(QStringLiteral("INSERT INTO facturas (id_factura, numero) VALUES (8, 'F8')"));
    const QString texto = TextoResumen(QStringLiteral("facturas"), QStringLiteral("8"));
    QVERIFY(texto.contains(QStringLiteral("<b>    Modo de ingreso: </b>FOB")));
    QVERIFY(texto.contains(QStringLiteral("<br><b>Primera línea del detalle:</b> (sin detalle)")));
    QVERIFY(texto.contains(QStringLiteral("<br><b>Cantidad de líneas:</b> 0")));
    QVERIFY(texto.contains(QStringLiteral("</font> (Ninguna)\n")));
    QVERIFY(texto.endsWith(
        QStringLiteral("<b>Acción realizada a esta Factura:</b>\n(No existe Informacion de Usuarios)")));
}

void TstResumenListado::resumenDeDocumento()
{
    ejecutar(QStringLiteral("INSERT INTO bl (id_bl, numero) VALUES (3, 'BL3'), (4, 'BL4')"));
    // Invoice 3 belongs to document 9 and is left out. A non-empty serie follows its number in
    // parentheses, and the number itself is escaped.
    ejecutar(QStringLiteral("INSERT INTO facturas (id_factura, numero, serie, id_bl) VALUES "
                            "(1, 'F1', '', 3), (2, 'F<2>', 'B', 3), (3, 'F3', '', 9)"));
    QCOMPARE(TextoResumen(QStringLiteral("bl"), QStringLiteral("3")),
             QStringLiteral("<b>Facturas:</b> F1, F&lt;2&gt; (B)\n<b>acción realizada a este documento:</b>\n"
                            "(No existe Informacion de Usuarios)"));
    // Like the invoice summary, this summary sets the selected document id in the session.
    QCOMPARE(sesion().IdBLSeleccionado, QStringLiteral("3"));
    QVERIFY(TextoResumen(QStringLiteral("bl"), QStringLiteral("4"))
                .startsWith(QStringLiteral("<b>Facturas:</b> (ninguna)\n")));
}

void TstResumenListado::resumenDeSolicitud()
{
    // Request key 5 reads its header and its lines. The invoice list comes out sorted and without
    // repeats, INV-1 before INV-2, and the line of request 6 is left out.
    ejecutar(
        QStringLiteral("INSERT INTO cavoec_encabezado (id_registrocons, doc_transporte, embarque) VALUES "
                       "(5, 'MAEU<1>', 'G-9')"));
    ejecutar(QStringLiteral(
        "INSERT INTO cavoec_lineas_documento (id_registrocons, id_linea_documento, factura_documento) "
        "VALUES (5, 1, 'INV-2'), (5, 2, 'INV-1'), (5, 3, 'INV-2'), (6, 1, 'OTRA')"));
    QCOMPARE(TextoResumen(QStringLiteral("cavoec_request"), QStringLiteral("5")),
             QStringLiteral(
                 "<b>Conocimiento de Embarque: </b><br><b>Numero: </b>MAEU&lt;1&gt;     <b>Guia: </b>G-9</br>"
                 "<br><b>Facturas: </b></br><br>INV-1</br><br>INV-2</br>"));
}

void TstResumenListado::otraTabla()
{
    // A table without a summary gives a message naming the table and the escaped key.
    QCOMPARE(TextoResumen(QStringLiteral("nbxhn_bitacora"), QStringLiteral("<12>")),
             QStringLiteral("No es posible recuperar la información para [nbxhn_bitacora].[&lt;12&gt;]"));
    QCOMPARE(ResumenSinSeleccion(), QStringLiteral("(No hay selección activa)"));
}

void TstResumenListado::marcadoComoHtml()
{
    // Newlines become <br>. The decimal colors are read with red in the low byte: 16711680
    // (0xFF0000) becomes #0000ff, and 255 becomes #ff0000.
    QCOMPARE(
        ResumenComoHtml(QStringLiteral("a\n<font color=\"16711680\">b</font><font color=\"255\">c</font>")),
        QStringLiteral("a<br><font color=\"#0000ff\">b</font><font color=\"#ff0000\">c</font>"));
}

QTEST_MAIN(TstResumenListado)
#include "tst_resumen_listado.moc"
