/*
 * Tests the TfrmPartidas list dialog with four kinds of selector against a test database: frequent
 * tariff lines, an importer's lines, products and shipping documents. Each test inserts rows with
 * SQL, builds a dialog from a selector and calls Cargar. It then drives the dialog through its
 * exposed widgets and button handlers. Checks cover row counts, status text, the chosen item and
 * what reached the database. init runs before every test: it empties the tables, deletes the saved
 * INI settings, fixes the clock and the date range, and seeds two importers, so no test depends on
 * another.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/ui/frm_partidas.h"
#include "catalog/ui/selectores_catalogo.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace nbx;
using prueba::PromptsGuion;

class TstFrmPartidas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void eligeConEnterYRecuerdaLaDisposicion();
    void editaLasPartidasDelImportador();
    void filtrosDeProductosYDocumentos();

private:
    void ejecutar(const QString &sql);
    QString valor(const QString &sql);

    prueba::BaseDatosPrueba m_bd;
};

void TstFrmPartidas::ejecutar(const QString &sql)
{
    QSqlQuery q(m_bd.documentos());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + QStringLiteral(" in ") + sql));
}

// Returns the first column of the first row as text. When the query fails or returns no row it
// returns "<sin fila>", so a comparison then fails visibly instead of matching an empty value.
QString TstFrmPartidas::valor(const QString &sql)
{
    QSqlQuery q(m_bd.documentos());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<sin fila>");
    return q.value(0).toString();
}

// The database is prepared once for the whole case; on failure the error text becomes the test
// message.
void TstFrmPartidas::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstFrmPartidas::init()
{
    m_bd.limpiar();
    // Deletes this settings file so each test starts without the column widths and dates left
    // behind by an earlier test.
    QFile::remove(Sistema().RutaAplicacion + QStringLiteral("CFGLSTAF.INI"));
    // The clock is pinned to 2024-05-17 09:00, so rows created by the dialog get a known date (see
    // "nueva@2024-05-17" below).
    EstablecerReloj([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 0)); });
    Sistema().FechaDesde = QDateTime(QDate(2024, 1, 1), QTime());
    Sistema().FechaHasta = QDateTime(QDate(2024, 5, 17), QTime());
    ejecutar(
        QStringLiteral("INSERT INTO importadores (id_importador, nombre) VALUES (1, 'Imp'), (2, 'Otro')"));
}

void TstFrmPartidas::eligeConEnterYRecuerdaLaDisposicion()
{
    // A line and description are stored once (unique key); rows without either are not listed.
    ejecutar(QStringLiteral("INSERT INTO partidas (codigo, descripcion) VALUES ('0901210000', 'Café'), "
                            "('8471300000', 'Laptop'), ('', 'sin código'), ('8471300000', '')"));
    PromptsGuion guion;
    {
        // The inner block destroys the dialog before the INI checks run, and those checks find the
        // date range and column width already written.
        TfrmPartidas d(SelectorPartidasFrecuentes());
        QVERIFY(d.Cargar());
        QCOMPARE(d.windowTitle(), QStringLiteral("Partidas de uso frecuente"));
        QVERIFY(d.PanelFechas()->isHidden());
        // Of the four inserted rows, the one with an empty code and the one with an empty
        // description are dropped, which leaves 2.
        QCOMPARE(d.Estado()->text(), QStringLiteral(" 2 Registros en el listado"));
        d.Vista()->setColumnWidth(0, 222);
        // Row 1 is the second listed row, "Laptop". Return on it accepts the dialog without any
        // button.
        d.Vista()->setCurrentIndex(d.Vista()->model()->index(1, 0));
        QTest::keyClick(d.Vista(), Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(d.Elegida());
        QCOMPARE(d.Elegida()->clave, QStringLiteral("8471300000"));
        QCOMPARE(d.Elegida()->descripcion, QStringLiteral("Laptop"));
    }
    QCOMPARE(Ini().leer(QStringLiteral("fechas"), QStringLiteral("bldesde")), QStringLiteral("2024-01-01"));
    QCOMPARE(Ini().leer(QStringLiteral("fechas"), QStringLiteral("blhasta")), QStringLiteral("2024-05-17"));
    // Giving a code narrows the list to that single line, and the width of 222 set on the first
    // dialog comes back.
    TfrmPartidas otra(SelectorPartidasFrecuentes(QStringLiteral("0901210000")));
    QVERIFY(otra.Cargar());
    QCOMPARE(otra.Vista()->columnWidth(0), 222);
    QCOMPARE(otra.Modelo()->rowCount(), 1);
    QVERIFY(guion.vacio());
}

void TstFrmPartidas::editaLasPartidasDelImportador()
{
    ejecutar(QStringLiteral(
        "INSERT INTO partida_importador (id, id_importador, codigo, descripcion, fecha_utilizada) "
        "VALUES (1, 1, '0901210000', 'marzo', '2024-03-10'), "
        "(2, 1, '0901210000', 'abril', '2024-04-10'), "
        "(3, 1, '8471300000', 'mayo', '2024-05-10'), "
        "(4, 1, '8471300000', 'borrar', '2024-05-11')"));
    PromptsGuion guion;
    TfrmPartidas d(SelectorPartidasImportador(1));
    QVERIFY(d.Cargar());
    // All four rows are listed before any date filter is applied.
    QCOMPARE(d.Modelo()->rowCount(), 4);
    QVERIFY(!d.PanelEdicion()->isHidden());
    // Only April and May.
    d.FechaInicial()->setDate(QDate(2024, 4, 1));
    d.FechaFinal()->setDate(QDate(2024, 5, 31));
    d.BotonFiltrarFechasClick();
    // The range April 1 to May 31 leaves "abril", "mayo" and "borrar"; "marzo" (March 10) falls
    // outside.
    QCOMPARE(d.Modelo()->rowCount(), 3);
    QAbstractItemModel *m = d.Vista()->model();
    // Read-only until "Editar".
    QVERIFY(!m->setData(m->index(0, 0), QStringLiteral("x")));
    // Row 2 of the filtered view is id 4 ("borrar"), as the COUNT check below confirms. Deleting
    // works even before Editar.
    d.Vista()->setCurrentIndex(m->index(2, 0));
    d.BotonBorrarClick();
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM partida_importador WHERE id = 4")),
             QStringLiteral("0"));
    QCOMPARE(d.Modelo()->rowCount(), 2);

    d.BotonEditarClick();
    // Column 0 holds the description and column 1 the tariff code.
    QVERIFY(m->setData(m->index(1, 0), QStringLiteral("mayo cambiada")));
    d.BotonAgregarFilaClick();
    QVERIFY(m->setData(m->index(2, 0), QStringLiteral("nueva")));
    QVERIFY(m->setData(m->index(2, 1), QStringLiteral("847130000"))); // 9 characters
    // The new row is at index 2, and the message numbers rows from 1, hence "Fila 3". Saving stops
    // there and asks nothing else.
    d.BotonGuardarClick();
    QCOMPARE(guion.pedidos().size(), 1);
    QVERIFY(guion.ultimo().texto.contains(QStringLiteral("Fila 3: la partida debe tener 10 caracteres")));
    QVERIFY(m->setData(m->index(2, 1), QStringLiteral("8471300000")));
    d.BotonGuardarClick();
    // The count is still 1, so the corrected save raises no further prompt.
    QCOMPARE(guion.pedidos().size(), 1);
    // "marzo" is kept even though it was filtered out. The added row takes the pinned clock date,
    // not a date typed by the user.
    QCOMPARE(
        valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(descripcion, '@', fecha_utilizada) ORDER BY id) "
                             "FROM partida_importador")),
        QStringLiteral("marzo@2024-03-10,abril@2024-04-10,mayo cambiada@2024-05-10,nueva@2024-05-17"));
    // Reloaded for the same range.
    QCOMPARE(d.Modelo()->rowCount(), 3);
}

// Selecting by supplier 1 and importer 1 lists A-1 and A-2. Importer 0 lists every product of
// supplier 1, which is 3 rows.
void TstFrmPartidas::filtrosDeProductosYDocumentos()
{
    ejecutar(QStringLiteral("INSERT INTO productos (codigo, id_proveedor, id_importador, identificacion, "
                            "descripcion_factura) VALUES ('A-1', 1, 1, 'Tornillo', 'screw'), "
                            "('A-2', 1, 1, 'Tuerca', 'nut'), ('A-3', 1, 2, 'Arandela', 'washer'), "
                            "('B-1', 2, 1, 'Otro proveedor', '')"));
    PromptsGuion guion;
    TfrmPartidas d(SelectorProductos(1, 1));
    QVERIFY(d.Cargar());
    QCOMPARE(d.Modelo()->rowCount(), 2);
    QVERIFY(!d.PanelDescripcion()->isHidden());
    // "NUT" matches the stored "nut", so the invoice text filter ignores case.
    d.TextoFactura()->setText(QStringLiteral("NUT"));
    d.BotonFiltrarFacturaClick();
    QCOMPARE(d.Estado()->text(), QStringLiteral(" 1 Registros en el listado"));
    QCOMPARE(d.Vista()->model()->index(0, 0).data().toString(), QStringLiteral("A-2"));
    d.BotonSeleccionarClick();
    QCOMPARE(d.Elegida()->clave, QStringLiteral("A-2"));
    // A product's selection carries only its code; the description stays empty.
    QVERIFY(d.Elegida()->descripcion.isEmpty());

    TfrmPartidas s(SelectorProductos(1, 0));
    QVERIFY(s.Cargar());
    QCOMPARE(s.Modelo()->rowCount(), 3);

    ejecutar(QStringLiteral(
        "INSERT INTO bl (id_bl, id_importador, numero, fecha) VALUES (1, 1, 'B-1', '2024-05-01'), "
        "(2, 2, 'B-2', '2024-05-02')"));
    TfrmPartidas b(
        SelectorDocumentosEmbarque(QStringLiteral("Imp"), {QDate(2024, 5, 1), QDate(2024, 5, 31)}));
    QVERIFY(b.Cargar());
    QVERIFY(!b.PanelImportador()->isHidden());
    QCOMPARE(b.Filtro()->rowCount(), 1);
    QVERIFY(b.Vista()->isColumnHidden(0));
    b.BotonMostrarTodoClick();
    QCOMPARE(b.Filtro()->rowCount(), 2);
    // Column 0 is hidden, so the current index is set on column 1. The chosen key is "1", the
    // id_bl of the "Imp" document.
    b.Vista()->setCurrentIndex(b.Vista()->model()->index(1, 1));
    b.BotonSeleccionarClick();
    QCOMPARE(b.Elegida()->clave, QStringLiteral("1"));
    QVERIFY(guion.vacio());
}

QTEST_MAIN(TstFrmPartidas)
#include "tst_frm_partidas.moc"
