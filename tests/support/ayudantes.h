#pragma once

#include "app/datos.h"

#include <QApplication>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace nbx::prueba {

// Answers the next modal dialog of type D: once the event loop runs (inside its exec()), the
// action gets the dialog. The counter, when given, counts the dialogs answered.
template <class D>
void ResponderSiguienteModal(QObject *contexto, std::function<void(D *)> accion, int *atendidos = nullptr)
{
    QTimer::singleShot(0, contexto, [accion, atendidos] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!d)
            return;
        if (atendidos)
            ++*atendidos;
        accion(d);
    });
}

// Answers the next regime and class chooser (Tdevselregcla) with these codes, as a user picking the
// two rows and pressing "Cargar Datos". The counter, when given, counts the dialogs answered.
void ResponderRegimenClase(QObject *contexto, const QString &regimen, const QString &clase,
                           int *atendidos = nullptr);

// The first column of the first row as text, "<none>" without a row; the test fails on an error.
QString Valor(const QSqlDatabase &db, const QString &sql, const Parametros &parametros = {});

// Every row of the tables, ordered by their first column, as text: compare two of them to show
// that nothing was written.
QString Volcado(const QSqlDatabase &db, const QStringList &tablas);

// Runs a statement; the test fails (and the statement and the server's message are printed) when
// it fails.
bool Ejecutar(const QSqlDatabase &db, const QString &sql, const Parametros &parametros = {});

} // namespace nbx::prueba
