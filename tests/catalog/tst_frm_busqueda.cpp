/*
 * Tests the find dialog TfrmBusqueda against a table view whose proxy both sorts and filters its
 * rows. It checks accent folding, the column list, and where Buscar and Siguiente leave the
 * current cell. init builds a fresh five-row source model, a proxy that keeps only rows whose
 * fourth column contains "si" and sorts by the first column, and a view with the third column
 * hidden; cleanup destroys all three after each test. Each search test attaches a dialog with
 * AsignarVista, types into its text cell, clicks its buttons and reads the result back as a source
 * row through filaCargadaActual. A PromptsGuion alive during the test collects the prompts the
 * dialog raises, so vacio() means none was shown.
 */
#include "catalog/busqueda.h"
#include "catalog/ui/frm_busqueda.h"
#include "support/prompts_guion.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace nbx;

class TstFrmBusqueda : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void plegado_data();
    void plegado();
    void columnasYControles();
    void buscarEnTodasLasColumnasSiguiendoElOrdenCargado();
    void siguienteDaLaVueltaAlPrincipio();
    void textoInexistenteAvisaYNoMueveElFoco();
    void buscarEnUnaColumna_data();
    void buscarEnUnaColumna();
    void busquedaExacta();

private:
    int filaCargadaActual() const;

    // Rebuilt by init and deleted by cleanup for every test; none of the three has a parent, so
    // nothing else frees them.
    QStandardItemModel *m_modelo = nullptr;
    QSortFilterProxyModel *m_filtro = nullptr;
    QTableView *m_vista = nullptr;
};

void TstFrmBusqueda::init()
{
    // Loaded order: the rows as the list query gave them. The view sorts them backwards and
    // filters out the ones marked "no".
    m_modelo = new QStandardItemModel(0, 4);
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Vehículo"), QStringLiteral("Color"),
                                         QStringLiteral("Nota"), QStringLiteral("Mostrar")});
    const QList<QStringList> filas = {
        {QStringLiteral("CAMIÓN grande"), QStringLiteral("Rojo"), QString(), QStringLiteral("si")},
        {QStringLiteral("Auto"), QStringLiteral("Azul"), QStringLiteral("camion oculto"),
         QStringLiteral("si")},
        {QStringLiteral("camion filtrado"), QStringLiteral("Gris"), QString(), QStringLiteral("no")},
        {QStringLiteral("Camión chico"), QStringLiteral("Verde"), QString(), QStringLiteral("si")},
        {QStringLiteral("Auto rojo"), QStringLiteral("Negro"), QString(), QStringLiteral("si")},
    };
    for (const QStringList &f : filas) {
        QList<QStandardItem *> celdas;
        for (const QString &t : f)
            celdas.append(new QStandardItem(t));
        m_modelo->appendRow(celdas);
    }
    m_filtro = new QSortFilterProxyModel;
    m_filtro->setSourceModel(m_modelo);
    // Fixed-string filtering matches "si" anywhere in column 3, so the row marked "no" is the only
    // one the view drops.
    m_filtro->setFilterKeyColumn(3);
    m_filtro->setFilterFixedString(QStringLiteral("si"));
    m_filtro->sort(0, Qt::DescendingOrder);
    m_vista = new QTableView;
    m_vista->setModel(m_filtro);
    // The hidden Nota column holds "camion oculto" in row 1; the search tests rely on hidden
    // columns being skipped.
    m_vista->setColumnHidden(2, true);
    m_vista->setCurrentIndex(m_filtro->index(0, 0));
}

void TstFrmBusqueda::cleanup()
{
    // The view goes first, then the proxy, then the source, so no object outlives the model it
    // points to.
    delete m_vista;
    delete m_filtro;
    delete m_modelo;
}

int TstFrmBusqueda::filaCargadaActual() const
{
    // Maps the view's current proxy index back to the source model, so results are checked in
    // loaded order; an invalid current index gives row -1.
    return m_filtro->mapToSource(m_vista->currentIndex()).row();
}

void TstFrmBusqueda::plegado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    // Each row pairs an input with the exact output of TextoComparable: accents are dropped and
    // the letter is upper-cased, with ç and ñ becoming C and N.
    QTest::newRow("every accented letter")
        << QStringLiteral("áéíóúÁÉÍÓÚàèìòùÀÈÌÒÙäëïöüÄËÏÖÜãõÃÕâêîôûÂÊÎÔÛçÇñÑ")
        << QStringLiteral("AEIOUAEIOUAEIOUAEIOUAEIOUAEIOUAOAOAEIOUAEIOUCCNN");
    QTest::newRow("plain words") << QStringLiteral("Camión de año 2024")
                                 << QStringLiteral("CAMION DE ANO 2024");
    // Letters outside the folded set come back untouched, not even upper-cased.
    QTest::newRow("other letters stay") << QStringLiteral("ßøå") << QStringLiteral("ßøå");
}

void TstFrmBusqueda::plegado()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(TextoComparable(texto), esperado);
}

void TstFrmBusqueda::columnasYControles()
{
    TfrmBusqueda v;
    v.AsignarVista(m_vista);
    QCOMPARE(v.windowTitle(), QStringLiteral("Buscar..."));
    QStringList columnas;
    for (int i = 0; i < v.ComboColumnas()->count(); ++i)
        columnas.append(v.ComboColumnas()->itemText(i));
    // The empty first entry stands for all columns, which the all-column tests leave selected; the
    // hidden Nota column is not offered.
    QCOMPARE(columnas, (QStringList{QString(), QStringLiteral("Vehículo"), QStringLiteral("Color"),
                                    QStringLiteral("Mostrar")}));
    QCOMPARE(v.CeldaTexto()->maxLength(), 50);
    QVERIFY(v.GrupoTipo()->isHidden());
    QVERIFY(v.OpcionParcial()->isChecked());
    QCOMPARE(v.BotonSiguiente()->text(), QStringLiteral("&Siguiente"));
}

void TstFrmBusqueda::buscarEnTodasLasColumnasSiguiendoElOrdenCargado()
{
    prueba::PromptsGuion guion;
    TfrmBusqueda v;
    v.AsignarVista(m_vista);
    v.CeldaTexto()->setText(QStringLiteral("camion"));
    v.BotonBuscar()->click();
    // The first loaded row, though the sorted view shows it last; the hidden note of row 1 and
    // the filtered row 2 do not count.
    QCOMPARE(filaCargadaActual(), 0);
    QCOMPARE(m_vista->currentIndex().column(), 0);
    // Siguiente continues in source order after row 0: row 1 matches only in its hidden note and
    // row 2 is filtered out, so the next hit is row 3.
    v.BotonSiguiente()->click();
    QCOMPARE(filaCargadaActual(), 3);

    // A new Buscar restarts from the first loaded row: row 0's Vehículo cell lacks "ROJO" but its
    // Color "Rojo" folds to it, so column 1 of row 0 comes before row 4's "Auto rojo".
    v.CeldaTexto()->setText(QStringLiteral("ROJO"));
    v.BotonBuscar()->click();
    QCOMPARE(filaCargadaActual(), 0);
    QCOMPARE(m_vista->currentIndex().column(), 1);
    QVERIFY(guion.vacio());
}

void TstFrmBusqueda::siguienteDaLaVueltaAlPrincipio()
{
    prueba::PromptsGuion guion;
    TfrmBusqueda v;
    v.AsignarVista(m_vista);
    v.CeldaTexto()->setText(QStringLiteral("camión"));
    v.BotonBuscar()->click();
    v.BotonSiguiente()->click();
    QCOMPARE(filaCargadaActual(), 3);
    // At the last match Siguiente wraps to the first one without any prompt, as the empty script
    // at the end shows.
    v.BotonSiguiente()->click();
    QCOMPARE(filaCargadaActual(), 0);
    QVERIFY(guion.vacio());
}

void TstFrmBusqueda::textoInexistenteAvisaYNoMueveElFoco()
{
    prueba::PromptsGuion guion;
    TfrmBusqueda v;
    v.AsignarVista(m_vista);
    const QModelIndex antes = m_filtro->index(1, 1);
    m_vista->setCurrentIndex(antes);
    v.CeldaTexto()->setText(QStringLiteral("tractor"));
    v.BotonBuscar()->click();
    // A failed search shows one warning titled like the dialog and leaves the current index where
    // the test put it.
    QCOMPARE(guion.pedidos().size(), 1);
    QCOMPARE(guion.ultimo().titulo, QStringLiteral("Buscar..."));
    QCOMPARE(guion.ultimo().texto, QStringLiteral("No se encontró el texto ingresado"));
    QCOMPARE(guion.ultimo().icono, Icono::Aviso);
    QCOMPARE(m_vista->currentIndex(), antes);
    // Siguiente with no match behaves the same: a second warning and no move.
    v.BotonSiguiente()->click();
    QCOMPARE(guion.pedidos().size(), 2);
    QCOMPARE(m_vista->currentIndex(), antes);
}

void TstFrmBusqueda::buscarEnUnaColumna_data()
{
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("fila");
    QTest::addColumn<int>("columnaEsperada");
    // The chosen column's cells are folded too, so the accent typed or not makes no difference.
    QTest::newRow("accented cells") << "Vehículo"
                                    << "CAMION CHICO" << 3 << 0;
    // Row 4 also contains "rojo", but in Vehículo, so a Color-only search lands on row 0, column
    // 1.
    QTest::newRow("only that column") << "Color"
                                      << "rojo" << 0 << 1;
    QTest::newRow("not in that column") << "Color"
                                        << "auto" << -1 << -1;
}

void TstFrmBusqueda::buscarEnUnaColumna()
{
    QFETCH(QString, columna);
    QFETCH(QString, texto);
    QFETCH(int, fila);
    QFETCH(int, columnaEsperada);
    prueba::PromptsGuion guion;
    TfrmBusqueda v;
    v.AsignarVista(m_vista);
    // With no current cell the search still starts from the first loaded row.
    m_vista->setCurrentIndex(QModelIndex());
    v.ComboColumnas()->setCurrentText(columna);
    v.CeldaTexto()->setText(texto);
    v.BotonBuscar()->click();
    // A negative row in the data means the not-found message is expected and the position is not
    // checked.
    if (fila < 0) {
        QVERIFY(guion.huboMensaje(QStringLiteral("Buscar..."),
                                  QStringLiteral("No se encontró el texto ingresado")));
        return;
    }
    QVERIFY(guion.vacio());
    QCOMPARE(filaCargadaActual(), fila);
    QCOMPARE(m_vista->currentIndex().column(), columnaEsperada);
}

void TstFrmBusqueda::busquedaExacta()
{
    prueba::PromptsGuion guion;
    TfrmBusqueda v;
    v.AsignarVista(m_vista);
    // The exact option needs the whole folded cell to match: "auto rojo" equals row 4's first
    // column, while the prefix "auto r" is reported as not found.
    v.OpcionExacta()->setChecked(true);
    v.CeldaTexto()->setText(QStringLiteral("auto rojo"));
    v.BotonBuscar()->click();
    QCOMPARE(filaCargadaActual(), 4);
    v.CeldaTexto()->setText(QStringLiteral("auto r"));
    v.BotonBuscar()->click();
    QVERIFY(
        guion.huboMensaje(QStringLiteral("Buscar..."), QStringLiteral("No se encontró el texto ingresado")));
}

QTEST_MAIN(TstFrmBusqueda)
#include "tst_frm_busqueda.moc"
