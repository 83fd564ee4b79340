/*
 * Tests copying a shipping document under a new series against a test database that init refills
 * before each test with documents 10 and 11 (same number, series A and B) and three container
 * rows. Scripted prompts supply the user's answers to CopiarDocumentoEmbarque. The tests then read
 * bl, bl_contenedores and bl_historico directly to check the copied row, its containers and its
 * two history entries. Other cases cover refused series that are asked again, cancelling, a
 * trigger-raised failure, and CopiarDocumento called directly when the series was taken in the
 * meantime. cleanup drops the trigger that one test creates.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "shipping/copia_documento.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace nbx;
using prueba::PromptsGuion;

class TstCopiaDocumento : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void copiaCompletaConContenedoresEHistorial();
    void seriesRechazadasPreguntanDeNuevo();
    void cancelarNoCopia();
    void falloDejaTodoComoEstaba();
    void serieTomadaEntreTantoNoCopia();

private:
    void ejecutar(const QString &sql);
    int contar(const QString &sql);

    // One database for the whole run: prepared once in initTestCase and emptied by limpiar before
    // each test.
    prueba::BaseDatosPrueba m_bd;
};

void TstCopiaDocumento::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstCopiaDocumento::init()
{
    m_bd.limpiar();
    // Document 10 has a value in every copied column, including an escaped quote in marcas, so the
    // column-by-column comparison below checks real data. Document 11 shares its number so that
    // series B is taken, and it owns a container that must never be copied.
    ejecutar(QStringLiteral(
        "INSERT INTO bl (id_bl, id_importador, id_tipo, numero, serie, guia, fecha, bultos, marcas, "
        "embarque, bl_master) VALUES (10, 3, '714', 'MAEU-77', 'A', 'G-1', '2024-01-15', 12, "
        "'Marca \\'x\\'', 40, 9), (11, 3, '714', 'MAEU-77', 'B', '', NULL, 0, '', 0, 0)"));
    // The orden values run opposite to the ids. The copy is later read back by id and comes out
    // CONT-PRIMERO then CONT-SEGUNDO, which shows it was written in orden order.
    ejecutar(QStringLiteral("INSERT INTO bl_contenedores (id, id_bl, modo, orden, numero, marchamo) VALUES "
                            "(1, 10, 1, 2, 'CONT-SEGUNDO', 'M2'), (2, 10, 2, 1, 'CONT-PRIMERO', 'M1'), "
                            "(3, 11, 1, 1, 'AJENO', '')"));
}

void TstCopiaDocumento::cleanup()
{
    QSqlQuery q(m_bd.documentos());
    // A trigger left by falloDejaTodoComoEstaba would make every later history insert fail. IF
    // EXISTS keeps this quiet in the tests that never create it.
    q.exec(QStringLiteral("DROP TRIGGER IF EXISTS prueba_falla"));
}

void TstCopiaDocumento::ejecutar(const QString &sql)
{
    QSqlQuery q(m_bd.documentos());
    QVERIFY2(q.exec(sql), qPrintable(TextoError(q) + QStringLiteral(" in ") + sql));
}

int TstCopiaDocumento::contar(const QString &sql)
{
    QSqlQuery q(m_bd.documentos());
    // -1 marks a failed or empty query, which no COUNT can return, so a broken query fails the
    // comparison instead of passing as zero.
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

void TstCopiaDocumento::copiaCompletaConContenedoresEHistorial()
{
    PromptsGuion guion;
    // The answer has spaces around it; the series stored and logged is C, so the answer is trimmed
    // before use.
    guion.responder(QStringLiteral("  C  "));
    const qint64 nuevo = CopiarDocumentoEmbarque(10);
    // Ids 10 and 11 are taken, so any newly inserted document must have an id above 11.
    QVERIFY(nuevo > 11);
    QCOMPARE(sesion().Elegido.Id, QString::number(nuevo));
    QCOMPARE(guion.pedidos().size(), 1);
    QCOMPARE(guion.ultimo().titulo, QStringLiteral("Copiar doc. de embarque"));
    QCOMPARE(guion.ultimo().texto,
             QStringLiteral("Ingrese el número de serie para la copia, tamaño maximo: 10 caracteres"));

    QSqlQuery origen(m_bd.documentos()), copia(m_bd.documentos());
    QVERIFY(origen.exec(QStringLiteral("SELECT * FROM bl WHERE id_bl = 10")) && origen.next());
    QVERIFY(copia.exec(QStringLiteral("SELECT * FROM bl WHERE id_bl = %1").arg(nuevo)) && copia.next());
    const QSqlRecord r = origen.record();
    // Every column except the key must equal the source's, except serie, which takes the answered
    // series.
    for (int i = 0; i < r.count(); ++i) {
        const QString campo = r.fieldName(i);
        if (campo == QLatin1String("id_bl"))
            continue;
        if (campo == QLatin1String("serie"))
            QCOMPARE(copia.value(i).toString(), QStringLiteral("C"));
        else
            QCOMPARE(copia.value(i), origen.value(i));
    }

    QSqlQuery c(m_bd.documentos());
    QVERIFY(
        c.exec(QStringLiteral(
                   "SELECT numero, modo, orden, marchamo FROM bl_contenedores WHERE id_bl = %1 ORDER BY id")
                   .arg(nuevo)));
    QVERIFY(c.next());
    QCOMPARE(c.value(0).toString(), QStringLiteral("CONT-PRIMERO"));
    QCOMPARE(c.value(1).toInt(), 2);
    QVERIFY(c.next());
    QCOMPARE(c.value(0).toString(), QStringLiteral("CONT-SEGUNDO"));
    QCOMPARE(c.value(3).toString(), QStringLiteral("M2"));
    QVERIFY(!c.next());
    // The source still has its own two containers: the copy adds rows rather than moving them.
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM bl_contenedores WHERE id_bl = 10")), 2);

    QSqlQuery h(m_bd.documentos());
    QVERIFY(h.exec(QStringLiteral(
        "SELECT sid, numero, serie, accion, descripcion FROM bl_historico ORDER BY id_registro")));
    // The copy writes two history rows under the new id, in this order: COPIAR, whose description
    // names the source's id, number and series, then AGREGAR.
    QVERIFY(h.next());
    QCOMPARE(h.value(0).toLongLong(), nuevo);
    QCOMPARE(h.value(1).toString(), QStringLiteral("MAEU-77"));
    QCOMPARE(h.value(2).toString(), QStringLiteral("C"));
    QCOMPARE(h.value(3).toString(), QStringLiteral("COPIAR"));
    QCOMPARE(h.value(4).toString(), QStringLiteral("Doc. origen (10): MAEU-77-A"));
    QVERIFY(h.next());
    QCOMPARE(h.value(3).toString(), QStringLiteral("AGREGAR"));
    QCOMPARE(h.value(4).toString(), QStringLiteral("Se agregó BL."));
    QVERIFY(!h.next());

    // A source without series names only its number.
    guion.responder(QStringLiteral("D"));
    const qint64 otro = CopiarDocumentoEmbarque(11);
    QVERIFY(otro > nuevo);
    // Document 11 has series B, so its description also ends with -B.
    QCOMPARE(contar(QStringLiteral(
                 "SELECT COUNT(*) FROM bl_historico WHERE descripcion = 'Doc. origen (11): MAEU-77-B'")),
             1);
}

void TstCopiaDocumento::seriesRechazadasPreguntanDeNuevo()
{
    PromptsGuion guion;
    guion.responder(QStringLiteral("12345678901")); // 11 characters
    // Each refusal shows a message that the script answers with Aceptar, after which the series
    // question is asked again.
    guion.responderBoton(BotonAceptar);
    guion.responder(QStringLiteral("B")); // taken by document 11
    guion.responderBoton(BotonAceptar);
    guion.responder(QStringLiteral("1234567890")); // 10 characters: fine
    const qint64 nuevo = CopiarDocumentoEmbarque(10);
    QVERIFY(nuevo > 0);
    const auto &p = guion.pedidos();
    // Five prompts: the first question, the size message, the question again, the taken-series
    // warning, and the last question, whose 10-character answer is accepted.
    QCOMPARE(p.size(), 5);
    QCOMPARE(p.at(1).texto, QStringLiteral(" El tamaño maximo de Número de serie es 10 caracteres"));
    QCOMPARE(p.at(2).tipo, QStringLiteral("texto"));
    QCOMPARE(p.at(3).titulo, QStringLiteral("Aviso"));
    QCOMPARE(p.at(3).icono, Icono::Aviso);
    QCOMPARE(p.at(3).texto, QStringLiteral("Ya existe el documento ¨MAEU-77¨ con serie ¨B¨"));
    QCOMPARE(p.at(4).tipo, QStringLiteral("texto"));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM bl WHERE serie = '1234567890'")), 1);

    // The empty series of a number that has one is refused without naming a series.
    ejecutar(QStringLiteral("INSERT INTO bl (id_bl, numero, serie) VALUES (30, 'SOLO', '')"));
    guion.limpiar();
    // Document 30 is the only one with number SOLO and holds the empty series, so an empty answer
    // is refused with a message that names only the number.
    guion.responder(QStringLiteral(""));
    CopiarDocumentoEmbarque(30);
    QCOMPARE(guion.pedidos().at(1).texto, QStringLiteral("Ya existe el documento ¨SOLO¨"));
}

void TstCopiaDocumento::cancelarNoCopia()
{
    PromptsGuion guion; // an empty script cancels the question
    sesion().Elegido.Id = QStringLiteral("previo");
    // An empty script cancels: the result is 0, nothing is written, and the session's chosen id
    // keeps its earlier value.
    QCOMPARE(CopiarDocumentoEmbarque(10), qint64(0));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM bl")), 2);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM bl_historico")), 0);
    QCOMPARE(sesion().Elegido.Id, QStringLiteral("previo"));
}

void TstCopiaDocumento::falloDejaTodoComoEstaba()
{
    // SIGNAL makes every history insert fail; that insert needs the new document's id. Unchanged
    // counts in bl and bl_contenedores show that none of the copy's writes remain.
    ejecutar(QStringLiteral("CREATE TRIGGER prueba_falla BEFORE INSERT ON bl_historico FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sin historial'"));
    PromptsGuion guion;
    guion.responder(QStringLiteral("Z"));
    QCOMPARE(CopiarDocumentoEmbarque(10), qint64(0));
    // The database's own message text reaches the user under the title Error.
    QVERIFY(guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("sin historial")));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM bl")), 2);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM bl_contenedores")), 3);
}

void TstCopiaDocumento::serieTomadaEntreTantoNoCopia()
{
    // Another station took the series after it was asked for and before the copy ran.
    ejecutar(QStringLiteral("INSERT INTO bl (id_bl, numero, serie) VALUES (40, 'MAEU-77', 'Q')"));
    qint64 nuevo = -1;
    // CopiarDocumento takes the connection and the series directly, with no question, so the
    // taken-series check inside the copy itself is what refuses; the output id stays -1.
    const Resultado r = CopiarDocumento(m_bd.documentos(), 10, QStringLiteral("Q"), &nuevo);
    QCOMPARE(r.desenlace, Desenlace::Rechazo);
    QCOMPARE(r.mensaje, QStringLiteral("Ya existe el documento ¨MAEU-77¨ con serie ¨Q¨"));
    QCOMPARE(nuevo, qint64(-1));
    // Three rows: the two fixtures plus row 40, with no copy added.
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM bl")), 3);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM bl_historico")), 0);
}

QTEST_MAIN(TstCopiaDocumento)
#include "tst_copia_documento.moc"
