#include "shipping/copia_documento.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/prompts.h"
#include "app/sesion.h"
#include "catalog/registro_generico.h"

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
        if (c.nombre.compare(excluida, Qt::CaseInsensitive) == 0)
            continue;
        citadas.append(CitarIdentificador(c.nombre));
        if (nombres)
            nombres->append(c.nombre);
    }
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
        if (!respuesta)
            return false;
        const QString s = respuesta->trimmed();
        if (s.size() > 10) {
            prompts().avisar(kTitulo,
                             QStringLiteral(" El tamaño maximo de Número de serie es 10 caracteres"));
            continue;
        }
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
        serie = s;
        return true;
    }
}

qint64 CopiarDocumentoEmbarque(qint64 idOrigen)
{
    const QSqlDatabase db = ConexionDocumentos();
    const auto fallo = [](const QString &mensaje) {
        MostrarError(mensaje, QStringLiteral("Documentos de embarque"), QStringLiteral("Copiar"), true);
        return qint64(0);
    };

    QString numero, serieOrigen;
    {
        QSqlQuery q(db);
        if (!EjecutarConsulta(q, QStringLiteral("SELECT numero, serie FROM bl WHERE id_bl = ?"), {idOrigen}))
            return fallo(TextoError(q));
        if (!q.next())
            return fallo(QStringLiteral("No existe el documento de embarque %1.").arg(idOrigen));
        numero = q.value(0).toString();
        serieOrigen = q.value(1).toString();
    }

    QString serie;
    if (!PedirSerieCopia(numero, serie))
        return 0;

    CursorOcupado ocupado;
    QString error;
    QStringList columnasBL, columnasCont;
    const QString listaBL =
        columnasSin(db, QStringLiteral("bl"), QStringLiteral("id_bl"), &columnasBL, &error);
    if (listaBL.isEmpty())
        return fallo(error);
    const QString listaCont =
        columnasSin(db, QStringLiteral("bl_contenedores"), QStringLiteral("id"), &columnasCont, &error);
    if (listaCont.isEmpty())
        return fallo(error);

    Transaccion t(db);
    if (!t.activa())
        return fallo(db.lastError().text());

    QSqlQuery q(db);
    if (!EjecutarConsulta(q,
                          QStringLiteral("INSERT INTO bl (") + listaBL + QStringLiteral(") SELECT ") +
                              seleccionCon(columnasBL, QStringLiteral("serie")) +
                              QStringLiteral(" FROM bl WHERE id_bl = ?"),
                          {serie, idOrigen}))
        return fallo(TextoError(q));
    QSqlQuery id(db);
    if (!id.exec(QStringLiteral("SELECT LAST_INSERT_ID()")) || !id.next())
        return fallo(TextoError(id));
    const qint64 nuevo = id.value(0).toLongLong();
    if (nuevo <= 0)
        return fallo(QStringLiteral("No se obtuvo el identificador de la copia."));

    QSqlQuery c(db);
    if (!EjecutarConsulta(c,
                          QStringLiteral("INSERT INTO bl_contenedores (") + listaCont +
                              QStringLiteral(") SELECT ") +
                              seleccionCon(columnasCont, QStringLiteral("id_bl")) +
                              QStringLiteral(" FROM bl_contenedores WHERE id_bl = ? ORDER BY orden, id"),
                          {nuevo, idOrigen}))
        return fallo(TextoError(c));

    QString origen = numero;
    if (!serieOrigen.isEmpty())
        origen += u'-' + serieOrigen;
    if (!RegistrarHistorial(QStringLiteral("bl_historico"), numero, serie,
                            QStringLiteral("Doc. origen (%1): %2").arg(idOrigen).arg(origen), nuevo,
                            QStringLiteral("COPIAR"), db) ||
        !RegistrarHistorial(QStringLiteral("bl_historico"), numero, serie, QStringLiteral("Se agregó BL."),
                            nuevo, QStringLiteral("AGREGAR"), db))
        return 0;
    if (!t.commit())
        return fallo(db.lastError().text());

    sesion().Elegido.Id = QString::number(nuevo);
    return nuevo;
}

} // namespace nbx
