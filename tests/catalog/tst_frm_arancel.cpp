/*
 * Drives the tariff search dialog TfrmArancel through its keyboard and buttons against a small
 * catalog of six tariff rows, one country rate and one permit tied to a heading. Each case gets a
 * freshly loaded dialog from init, and a PromptsGuion records message boxes instead of showing
 * them, so a case can check that none appeared or read the last one. Searches are judged by the
 * view's current row and the status text, with busquedaTerminada counted to confirm that each
 * keystroke or Enter ran one search.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/ui/frm_arancel.h"
#include "catalog/ui/selectores_catalogo.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>

using namespace nbx;
using prueba::PromptsGuion;

namespace {
// Title of the window and of its message boxes, checked by several cases.
const QString kTitulo = QStringLiteral("Búsqueda en el arancel");
} // namespace

class TstFrmArancel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void buscaAlEscribir();
    void enterSigueYVuelveArriba();
    void sinCoincidencia();
    void soloUnaPartidaCompletaSeElige();
    void conexionQueNoAbre();

private:
    void ejecutar(const QString &sql);
    // Row of the view's current index, which is -1 when there is none.
    int fila() const { return m_v->Vista()->currentIndex().row(); }
    void escribir(const QString &texto);

    prueba::BaseDatosPrueba m_bd;
    std::unique_ptr<TfrmArancel> m_v;
};

void TstFrmArancel::ejecutar(const QString &sql)
{
    QSqlQuery q(m_bd.catalogos());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
}

void TstFrmArancel::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstFrmArancel::init()
{
    // The previous dialog is destroyed before the tables are emptied. A new one is started and
    // loaded only after the rows are in place, so every case begins with all six rows shown.
    m_v.reset();
    m_bd.limpiar();
    // The cases expect the view to list these rows in this order: 0 is 09, 1 is the heading 0901,
    // 2 to 4 are its ten-digit lines, and 5 is 8471300000.
    ejecutar(QStringLiteral("INSERT INTO sac (codigo, descripcion, tarifa, iva, observacion) VALUES "
                            "('09', 'CAFÉ, TÉ, YERBA MATE Y ESPECIAS', '', '', ''), "
                            "('0901', 'Café, incluso tostado o descafeinado', '', '', ''), "
                            "('0901110000', 'Café sin tostar', '15', '12', ''), "
                            "('0901210000', 'Café tostado, en grano', '15', '12', 'Requiere <registro>'), "
                            "('0901220000', 'Café tostado, descafeinado', '15', '12', ''), "
                            "('8471300000', 'Máquinas portátiles', '0', '12', '')"));
    ejecutar(QStringLiteral("INSERT INTO paises (id_pais, descripcion) VALUES ('US', 'ESTADOS UNIDOS')"));
    ejecutar(QStringLiteral("INSERT INTO tlc (id_pais, codigo, tarifa) VALUES ('US', '0901210000', '0')"));
    ejecutar(
        QStringLiteral("INSERT INTO permisos (codigo, descripcion) VALUES ('P1', 'Registro sanitario')"));
    ejecutar(QStringLiteral("INSERT INTO doc_partida (partida, id_documento) VALUES ('0901', 'P1')"));
    m_v = std::make_unique<TfrmArancel>();
    QVERIFY(m_v->Iniciar());
    m_v->Cargar();
}

void TstFrmArancel::escribir(const QString &texto)
{
    // The spy is read right after keyClicks returns, with no wait, so each search must finish
    // inside its own key event.
    QSignalSpy fin(m_v.get(), &TfrmArancel::busquedaTerminada);
    QTest::keyClicks(m_v->TextoBuscar(), texto);
    // One search per keystroke, each answered.
    QCOMPARE(fin.size(), texto.size());
}

void TstFrmArancel::buscaAlEscribir()
{
    PromptsGuion guion;
    QCOMPARE(m_v->Filas(), 6);
    QCOMPARE(m_v->Estado()->text(), QStringLiteral("6 registros cargardos..."));
    QCOMPARE(m_v->windowTitle(), kTitulo);
    escribir(QStringLiteral("TOSTADO"));
    // The heading's description matches first, in its description column.
    QCOMPARE(fila(), 1);
    QCOMPARE(m_v->Vista()->currentIndex().column(), 1);
    QCOMPARE(m_v->Estado()->text(), QStringLiteral("Búsqueda de \"TOSTADO\""));
    // The text becomes "TOSTADO, en", which only row 3, "Café tostado, en grano", contains.
    escribir(QStringLiteral(", en"));
    QCOMPARE(fila(), 3);
    // The panes follow the focus: values escaped.
    m_v->ActualizarPaneles();
    // Row 3 is the only code with a country rate, and its observation comes through as literal
    // text, angle brackets included.
    QVERIFY(m_v->PanelTarifas()->toHtml().contains(QStringLiteral("ESTADOS UNIDOS")));
    QVERIFY(m_v->PanelInformacion()->toPlainText().contains(QStringLiteral("Requiere <registro>")));
    QVERIFY(m_v->PanelInformacion()->toPlainText().contains(QStringLiteral("1) Registro sanitario")));
    QVERIFY(guion.vacio());
}

void TstFrmArancel::enterSigueYVuelveArriba()
{
    PromptsGuion guion;
    escribir(QStringLiteral("tostado"));
    QCOMPARE(fila(), 1);
    QSignalSpy fin(m_v.get(), &TfrmArancel::busquedaTerminada);
    // Enter moves to the next match: row 3, then row 4, then back to row 1, because row 2, "Café
    // sin tostar", lacks the text. Each Enter emits busquedaTerminada once.
    QTest::keyClick(m_v->TextoBuscar(), Qt::Key_Return);
    QCOMPARE(fila(), 3);
    QCOMPARE(m_v->Estado()->text(), QStringLiteral("Siguiente coincidencia para \"tostado\""));
    QTest::keyClick(m_v->TextoBuscar(), Qt::Key_Return);
    QCOMPARE(fila(), 4);
    QTest::keyClick(m_v->TextoBuscar(), Qt::Key_Return);
    QCOMPARE(fila(), 1);
    QCOMPARE(fin.size(), 3);
    // "&Buscar" starts from the top again.
    m_v->BotonSiguiente()->click();
    QCOMPARE(fila(), 3);
    m_v->BotonBuscar()->click();
    QCOMPARE(fila(), 1);
    QVERIFY(guion.vacio());
}

void TstFrmArancel::sinCoincidencia()
{
    PromptsGuion guion;
    // Buscar with an empty text asks for one in a box.
    m_v->BotonBuscar()->click();
    QCOMPARE(guion.ultimo().texto, QStringLiteral("Debe ingresar un texto para buscar..."));
    guion.limpiar();
    escribir(QStringLiteral("te verde"));
    // Typing never opens a box; the status bar says it.
    QVERIFY(guion.vacio());
    QCOMPARE(m_v->Estado()->text(), QStringLiteral("No se encontró el texto ingresado."));
    // Enter with no match is what shows the box, once, with a warning icon. Its text lacks the
    // status bar's final period.
    QTest::keyClick(m_v->TextoBuscar(), Qt::Key_Return);
    QCOMPARE(guion.pedidos().size(), 1);
    QCOMPARE(guion.ultimo().titulo, kTitulo);
    QCOMPARE(guion.ultimo().texto, QStringLiteral("No se encontró el texto ingresado"));
    QCOMPARE(guion.ultimo().icono, Icono::Aviso);
}

void TstFrmArancel::soloUnaPartidaCompletaSeElige()
{
    PromptsGuion guion;
    // Row 1 is the heading 0901: both panes stay empty, and Seleccionar neither picks it nor
    // accepts the dialog.
    m_v->Vista()->setCurrentIndex(m_v->Vista()->model()->index(1, 0));
    m_v->ActualizarPaneles();
    QVERIFY(m_v->PanelTarifas()->toPlainText().isEmpty());
    QVERIFY(m_v->PanelInformacion()->toPlainText().isEmpty());
    m_v->BotonSeleccionar()->click();
    QVERIFY(!m_v->Elegida());
    QCOMPARE(m_v->result(), int(QDialog::Rejected));

    // Any column of a full ten-digit row works, and the choice carries its code and description.
    m_v->Vista()->setCurrentIndex(m_v->Vista()->model()->index(4, 1));
    m_v->BotonSeleccionar()->click();
    QCOMPARE(m_v->Elegida(), (std::optional<PartidaElegida>({QStringLiteral("0901220000"),
                                                             QStringLiteral("Café tostado, descafeinado")})));
    QCOMPARE(m_v->result(), int(QDialog::Accepted));
}

void TstFrmArancel::conexionQueNoAbre()
{
    PromptsGuion guion;
    // Copies of a QSqlDatabase share one connection, so renaming the database here affects the
    // dialog. The name is restored before any check, since a failing check returns at once.
    QSqlDatabase catalogos = ConexionCatalogos();
    const QString base = catalogos.databaseName();
    catalogos.setDatabaseName(QStringLiteral("no_existe_esta_base"));
    TfrmArancel d;
    const bool abierta = d.Iniciar();
    catalogos.setDatabaseName(base);
    QVERIFY(!abierta);
    QCOMPARE(guion.ultimo().titulo, QStringLiteral("Error"));
    QVERIFY(guion.ultimo().texto.contains(QStringLiteral("Módulo: Arancel")));
    QVERIFY(guion.ultimo().texto.contains(QStringLiteral("Proceso: Iniciar()")));
    // The picker function does not show the window then.
    guion.limpiar();
    catalogos.setDatabaseName(QStringLiteral("no_existe_esta_base"));
    // With the catalog unreachable, the picker returns no choice and shows exactly one box.
    const std::optional<PartidaElegida> e = ElegirPartidaArancel(nullptr);
    catalogos.setDatabaseName(base);
    QVERIFY(!e);
    QCOMPARE(guion.pedidos().size(), 1);
}

QTEST_MAIN(TstFrmArancel)
#include "tst_frm_arancel.moc"
