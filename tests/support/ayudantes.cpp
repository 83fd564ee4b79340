/*
 * Test helpers that run SQL through the program's EjecutarConsulta and turn any failure into a Qt
 * Test failure carrying the statement and the server's message. QTest::qFail records the failure
 * but does not leave the calling test, so each helper also returns a marker text or false the
 * caller can check. ResponderRegimenClase drives the regime and class chooser dialog as a user
 * would.
 */
#include "support/ayudantes.h"

#include "catalog/ui/frm_sel_regimen_clase.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>

namespace nbx::prueba {

QString Valor(const QSqlDatabase &db, const QString &sql, const Parametros &parametros)
{
    QSqlQuery q(db);
    if (!EjecutarConsulta(q, sql, parametros)) {
        QTest::qFail(qPrintable(sql + QStringLiteral(": ") + TextoError(q)), __FILE__, __LINE__);
        return QStringLiteral("<error>");
    }
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

QString Volcado(const QSqlDatabase &db, const QStringList &tablas)
{
    QString r;
    for (const QString &t : tablas) {
        QSqlQuery q(db);
        // A failing query is reported, but its table heading is still written with no rows under
        // it.
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(CitarNombreCalificado(t))))
            QTest::qFail(qPrintable(t + QStringLiteral(": ") + TextoError(q)), __FILE__, __LINE__);
        r += t + QStringLiteral(":\n");
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                r += q.value(i).toString() + u'|';
            r += u'\n';
        }
    }
    return r;
}

bool Ejecutar(const QSqlDatabase &db, const QString &sql, const Parametros &parametros)
{
    QSqlQuery q(db);
    if (EjecutarConsulta(q, sql, parametros))
        return true;
    QTest::qFail(qPrintable(sql + QStringLiteral(": ") + TextoError(q)), __FILE__, __LINE__);
    return false;
}

void ResponderRegimenClase(QObject *contexto, const QString &regimen, const QString &clase, int *atendidos)
{
    ResponderSiguienteModal<Tdevselregcla>(
        contexto,
        [=](Tdevselregcla *d) {
            // Every row whose first column equals the code is selected; the timer fires inside the
            // dialog's exec(), so the tables are already filled.
            for (int r = 0; r < d->TablaRegimenes()->rowCount(); ++r) {
                if (d->TablaRegimenes()->item(r, 0)->text() == regimen)
                    d->TablaRegimenes()->selectRow(r);
            }
            for (int r = 0; r < d->TablaClases()->rowCount(); ++r) {
                if (d->TablaClases()->item(r, 0)->text() == clase)
                    d->TablaClases()->selectRow(r);
            }
            d->BotonCargar()->click();
        },
        atendidos);
}

} // namespace nbx::prueba
