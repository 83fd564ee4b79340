/*
 * Copies a row of table bl, with its bl_contenedores rows, into a new document under a series the
 * user chooses. CopiarDocumentoEmbarque reads the source number, asks for the series through
 * PedirSerieCopia, then runs CopiarDocumento under a busy cursor. It shows a rejection or failure
 * only after CopiarDocumento returns. The column lists come from each table's own columns, so
 * INSERT ... SELECT copies every column but the key, with one chosen column bound as a parameter.
 * Within one transaction CopiarDocumento locks the source, re-checks the series, inserts the rows
 * and writes two history entries before it commits.
 */
#include "shipping/copia_documento.h"

#include "app/confirmacion.h"
#include "app/datos.h"
#include "app/errores.h"
#include "app/historial_documento.h"
#include "app/prompts.h"
#include "app/sesion.h"
#include "catalog/registro_generico.h"
#include "shipping/almacen_documentos.h"

#include <QSqlError>
#include <QSqlQuery>

namespace nbx {

namespace {
const QString kTitulo = QStringLiteral("Copiar doc. de embarque");

// The columns of a table but one, quoted and comma-separated; empty with the reason on failure.
QString columnasSin(const QSqlDatabase &db, const QString &tabla, const QString &excluida,
                    QStringList *nombres, QString *error)
{
    RegistroGenerico r(db, tabla, excluida);
    if (!r.leerColumnas(error))
        return {};
    QStringList citadas;
    for (const ColumnaRegistro &c : r.columnas()) {
        // The key is skipped whatever its case, so the database assigns the copy a new id, which
        // lastInsertId later returns.
        if (c.nombre.compare(excluida, Qt::CaseInsensitive) == 0)
            continue;
        citadas.append(CitarIdentificador(c.nombre));
        // nombres keeps the raw names in the same order as the quoted list; seleccionCon relies on
        // that order so the SELECT lines up column by column with the INSERT list.
        if (nombres)
            nombres->append(c.nombre);
    }
    // With columns id_bl, numero and serie and excluida "id_bl", this gives the quoted numero and
    // serie joined by ", ".
    return citadas.join(QStringLiteral(", "));
}

// The column list with one column replaced by a placeholder, for INSERT ... SELECT.
QString seleccionCon(const QStringList &nombres, const QString &reemplazada)
{
    QStringList partes;
    for (const QString &n : nombres)
        partes.append(n.compare(reemplazada, Qt::CaseInsensitive) == 0 ? QStringLiteral("?")
                                                                       : CitarIdentificador(n));
    return partes.join(QStringLiteral(", "));
}
} // namespace

bool PedirSerieCopia(const QString &numero, QString &serie)
{
    const QSqlDatabase db = ConexionDocumentos();
    for (;;) {
        const auto respuesta = prompts().pedirTexto(
            kTitulo,
            QStringLiteral("Ingrese el número de serie para la copia, tamaño maximo: 10 caracteres"));
        // A cancelled prompt ends with false and leaves serie untouched.
        if (!respuesta)
            return false;
        // The text is trimmed before the length check, so "  AB  " counts as 2 characters.
        const QString s = respuesta->trimmed();
        if (s.size() > 10) {
            prompts().avisar(kTitulo,
                             QStringLiteral(" El tamaño maximo de Número de serie es 10 caracteres"));
            continue;
        }
        // An empty series is checked too, so a copy without a series is refused when the same
        // number already exists with an empty series.
        if (ZExists(db, QStringLiteral("SELECT 1 FROM bl WHERE numero = ? AND serie = ? LIMIT 1"),
                    {numero, s})) {
            QString texto = QStringLiteral("Ya existe el documento ¨") + numero + QStringLiteral("¨");
            if (!s.isEmpty())
                texto += QStringLiteral(" con serie ¨") + s + QStringLiteral("¨");
            OpcionesMensaje o;
            o.siempreEncima = true;
            prompts().mensaje(QStringLiteral("Aviso"), texto, Icono::Aviso, o);
            continue;
        }
        // serie is written only once a free value of at most 10 characters has been given.
        serie = s;
        return true;
    }
}

Resultado CopiarDocumento(const QSqlDatabase &db, qint64 idOrigen, const QString &serie, qint64 *nuevo)
{
    const QString proceso = QStringLiteral("Copiar");
    QString error;
    QStringList columnasBL, columnasCont;
    // Both column lists are read before the transaction starts, so a failure here writes nothing.
    const QString listaBL =
        columnasSin(db, QStringLiteral("bl"), QStringLiteral("id_bl"), &columnasBL, &error);
    if (listaBL.isEmpty())
        return Resultado::fallo(error, proceso);
    const QString listaCont =
        columnasSin(db, QStringLiteral("bl_contenedores"), QStringLiteral("id"), &columnasCont, &error);
    if (listaCont.isEmpty())
        return Resultado::fallo(error, proceso);

    Transaccion t(db);
    if (!t.activa())
        return FalloInicio(db, proceso);
    QSqlQuery q(db);
    // The source stays as it is read until the copy commits.
    if (!EjecutarConsulta(
            q, QStringLiteral("SELECT numero, serie FROM bl WHERE id_bl = ? LOCK IN SHARE MODE"), {idOrigen}))
        return Resultado::fallo(q, proceso);
    // No row means the source id does not exist.
    if (!q.next())
        return Resultado::fallo(QStringLiteral("No existe el documento de embarque %1.").arg(idOrigen),
                                proceso);
    const QString numero = q.value(0).toString();
    const QString serieOrigen = q.value(1).toString();
    // Another station may have taken the series since it was asked for; the locking read keeps it
    // free until the commit.
    if (!EjecutarConsulta(
            q, QStringLiteral("SELECT 1 FROM bl WHERE numero = ? AND serie = ? LIMIT 1 FOR UPDATE"),
            {numero, serie}))
        return Resultado::fallo(q, proceso);
    // A taken series is a Rechazo rather than a fallo, so CopiarDocumentoEmbarque can show it as a
    // warning instead of an error.
    if (q.next())
        return Resultado::rechazo(
            QStringLiteral("Ya existe el documento ¨") + numero + QStringLiteral("¨") +
            (serie.isEmpty() ? QString() : QStringLiteral(" con serie ¨") + serie + u'¨'));

    // The parameters follow placeholder order: serie fills the "?" that replaced the serie column,
    // and idOrigen fills the WHERE.
    if (!EjecutarConsulta(q,
                          QStringLiteral("INSERT INTO bl (") + listaBL + QStringLiteral(") SELECT ") +
                              seleccionCon(columnasBL, QStringLiteral("serie")) +
                              QStringLiteral(" FROM bl WHERE id_bl = ?"),
                          {serie, idOrigen}))
        return Resultado::fallo(q, proceso);
    // The id of this insert, never a maximum.
    const qint64 id = q.lastInsertId().toLongLong();
    if (id <= 0)
        return Resultado::fallo(QStringLiteral("No se obtuvo el identificador de la copia."), proceso);
    // The id_bl column is replaced by the new id, so every copied container points at the copy.
    // ORDER BY orden, id inserts them in the source's order.
    if (!EjecutarConsulta(q,
                          QStringLiteral("INSERT INTO bl_contenedores (") + listaCont +
                              QStringLiteral(") SELECT ") +
                              seleccionCon(columnasCont, QStringLiteral("id_bl")) +
                              QStringLiteral(" FROM bl_contenedores WHERE id_bl = ? ORDER BY orden, id"),
                          {id, idOrigen}))
        return Resultado::fallo(q, proceso);

    // With number "ABC1" and source series "2" the history text names "ABC1-2"; with no series it
    // names just "ABC1".
    QString origen = numero;
    if (!serieOrigen.isEmpty())
        origen += u'-' + serieOrigen;
    HistorialDocumento historial(HistorialBL(), db);
    Resultado r = historial.registrar(id, numero, serie,
                                      QStringLiteral("Doc. origen (%1): %2").arg(idOrigen).arg(origen),
                                      QStringLiteral("COPIAR"));
    // The AGREGAR row is written only after COPIAR succeeded. The first failure returns before the
    // commit.
    if (r)
        r = historial.registrar(id, numero, serie, HistorialBL().textoCreacion, QStringLiteral("AGREGAR"));
    if (!r)
        return r;
    if (!t.commit())
        return FalloConfirmacion(db, t, proceso);
    // nuevo is set only after a successful commit.
    if (nuevo)
        *nuevo = id;
    return Resultado::exito();
}

qint64 CopiarDocumentoEmbarque(qint64 idOrigen)
{
    const QSqlDatabase db = ConexionDocumentos();
    // Every failure path shows its message and returns 0, the same value as a cancel.
    const auto fallo = [](const QString &mensaje) {
        MostrarError(mensaje, QStringLiteral("Documentos de embarque"), QStringLiteral("Copiar"), true);
        return qint64(0);
    };
    QSqlQuery q(db);
    // This read, outside any transaction, only supplies the number for the series question;
    // CopiarDocumento reads the row again under a lock.
    if (!EjecutarConsulta(q, QStringLiteral("SELECT numero FROM bl WHERE id_bl = ?"), {idOrigen}))
        return fallo(TextoError(q));
    if (!q.next())
        return fallo(QStringLiteral("No existe el documento de embarque %1.").arg(idOrigen));
    const QString numero = q.value(0).toString();

    QString serie;
    // A cancel returns 0 without any message.
    if (!PedirSerieCopia(numero, serie))
        return 0;
    qint64 nuevo = 0;
    Resultado r;
    {
        // The busy cursor is scoped to this block, so it ends before any message is shown.
        CursorOcupado ocupado;
        r = CopiarDocumento(db, idOrigen, serie, &nuevo);
    }
    // The transaction is over before anything is shown.
    if (r.desenlace == Desenlace::Rechazo) {
        // A series taken by someone else in the meantime is shown as a warning.
        prompts().avisar(QStringLiteral("Aviso"), r.mensaje);
        return 0;
    }
    if (!r)
        return fallo(r.mensaje);
    // The new id is published as text.
    PublicarEleccion(QString::number(nuevo));
    return nuevo;
}

} // namespace nbx
