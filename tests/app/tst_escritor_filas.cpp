#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/sesion.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"

#include <QDate>
#include <QSqlQuery>
#include <QTest>

using namespace nbx;

// Multi-row inserts: full batches run one prepared statement again and bind only the values that
// changed since the previous batch, so every row must still come out as it was given.
class TstEscritorFilas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void lotesCompletosEscribenCadaValor();
    void insercionOActualizacionEnVariosLotes();

private:
    QString tabla() const { return CitarNombreCalificado(m_tabla); }
    QStringList leidas() const;

    prueba::BaseDatosPrueba m_bd;
    QString m_tabla;
};

// Values that repeat, change and switch between '' and NULL or between types from one batch
// to the next: row i of one batch meets row i of the previous one with a period (7) that does
// not divide the batch.
QList<QVariant> valores(int n)
{
    const int k = n % 7;
    const QVariant texto = k == 0   ? Nulo()
                           : k == 1 ? QVariant(QString())
                                    : QVariant(QStringLiteral("t%1").arg(k % 3));
    const QVariant numero = k < 3 ? QVariant(int(k)) : QVariant(k + 0.25);
    const QVariant fecha = k % 2 ? FechaONulo(QDate(2024, 1, 1 + k)) : FechaONulo(QDate());
    return {n, texto, numero, fecha};
}

QString esperada(int n)
{
    const QList<QVariant> v = valores(n);
    const auto celda = [](const QVariant &x) {
        if (x.isNull() && x.metaType().id() != QMetaType::QString)
            return QStringLiteral("NULL");
        if (x.metaType().id() == QMetaType::QDate)
            return x.toDate().toString(Qt::ISODate);
        return x.toString();
    };
    return QStringLiteral("%1|%2|%3|%4").arg(n).arg(celda(v.at(1)), celda(v.at(2)), celda(v.at(3)));
}

QStringList TstEscritorFilas::leidas() const
{
    QSqlQuery q(m_bd.documentos());
    q.exec(QStringLiteral("SELECT n, COALESCE(texto, 'NULL'), COALESCE(numero, 'NULL'), "
                          "COALESCE(fecha, 'NULL') FROM %1 ORDER BY n")
               .arg(tabla()));
    QStringList r;
    while (q.next())
        r.append(QStringLiteral("%1|%2|%3|%4")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString()));
    return r;
}

void TstEscritorFilas::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstEscritorFilas::init()
{
    m_bd.limpiar();
    m_tabla = sesion().BaseTemporal + QStringLiteral(".escritor_prueba");
    const QSqlDatabase db = m_bd.documentos();
    QVERIFY(prueba::Ejecutar(db, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + tabla()));
    QVERIFY(prueba::Ejecutar(db, QStringLiteral("CREATE TEMPORARY TABLE ") + tabla() +
                                     QStringLiteral(" (n INT NOT NULL PRIMARY KEY, texto VARCHAR(10) NULL, "
                                                    "numero VARCHAR(10) NULL, fecha DATE NULL)")));
}

void TstEscritorFilas::lotesCompletosEscribenCadaValor()
{
    // 500 rows a statement: two full batches through the reused statement and a partial one.
    const int filas = 1234;
    InsercionMultiple insercion(
        m_bd.documentos(), m_tabla,
        {QStringLiteral("n"), QStringLiteral("texto"), QStringLiteral("numero"), QStringLiteral("fecha")});
    QStringList esperadas;
    for (int n = 0; n < filas; ++n) {
        QVERIFY(insercion.agregar(valores(n)));
        esperadas.append(esperada(n));
    }
    QVERIFY(insercion.terminar());
    QCOMPARE(insercion.escritas(), qsizetype(filas));
    QCOMPARE(leidas(), esperadas);
}

void TstEscritorFilas::insercionOActualizacionEnVariosLotes()
{
    // The same keys written twice with other values: the second pass updates every row, and a
    // failing full batch reports its statement and writes nothing of its own.
    const QStringList columnas{QStringLiteral("n"), QStringLiteral("texto"), QStringLiteral("numero"),
                               QStringLiteral("fecha")};
    const int filas = 1000;
    for (int pasada = 0; pasada < 2; ++pasada) {
        InsercionMultiple insercion(m_bd.documentos(), m_tabla, columnas);
        insercion.alDuplicar({QStringLiteral("texto"), QStringLiteral("numero"), QStringLiteral("fecha")});
        for (int n = 0; n < filas; ++n) {
            QList<QVariant> v = valores(n + pasada);
            v[0] = n;
            QVERIFY(insercion.agregar(v));
        }
        QVERIFY(insercion.terminar());
    }
    const QStringList leida = leidas();
    QCOMPARE(leida.size(), filas);
    for (int n = 0; n < filas; ++n)
        QCOMPARE(leida.at(n).section(u'|', 1), esperada(n + 1).section(u'|', 1));

    InsercionMultiple mala(m_bd.documentos(), m_tabla, columnas);
    Resultado r;
    for (int n = 0; r && n < 1000; ++n)
        r = mala.agregar(
            {filas + n, n == 700 ? QVariant(QStringLiteral("demasiado largo")) : Nulo(), 1, Nulo()});
    QVERIFY(!r);
    QVERIFY2(r.sentencia.startsWith(QStringLiteral("INSERT INTO")), qPrintable(r.sentencia));
    QCOMPARE(mala.escritas(), qsizetype(500));
    QCOMPARE(leidas().size(), filas + 500);
}

QTEST_MAIN(TstEscritorFilas)
#include "tst_escritor_filas.moc"
