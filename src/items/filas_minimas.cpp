/*
 * Reads, replaces and measures the scratch rows of minimum descriptions named by a DestinoMinimas.
 * Two flags shape every statement. producto drops the orden filter and keys new rows by the
 * product's code, supplier and importer. caracteristicas adds the id_caracteristicas column, its
 * ordering and its numbering. ColumnaDueno and ValoresDueno are always used together so the WHERE
 * placeholder and its bound value stay paired. ReemplazarFilasMinimas wraps a delete-then-insert
 * transaction in EscribirConRespaldo, and LeerAnchosMinimas with ExcesoAncho let callers refuse
 * text that would not fit before anything is written.
 */
#include "items/filas_minimas.h"

#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/respaldo_filas.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace nbx {

namespace {

// Returns the whole filter clause, leading space included, or nothing on the product side, where
// every row of the table belongs to the item.
QString ColumnaDueno(const DestinoMinimas &d)
{
    return d.producto ? QString() : QStringLiteral(" WHERE orden = ?");
}

// Gives one bound value exactly when ColumnaDueno emitted its placeholder, and none otherwise.
Parametros ValoresDueno(const DestinoMinimas &d)
{
    return d.producto ? Parametros{} : Parametros{d.orden};
}

} // namespace

Resultado LeerFilasMinimas(const DestinoMinimas &destino, QList<FilaMinima> &filas)
{
    filas.clear();
    // Without characteristics a constant 0 fills the number column and LIMIT 1 keeps a single row;
    // with them, rows come sorted by id_caracteristicas.
    const QString sql =
        QStringLiteral("SELECT ") +
        (destino.caracteristicas ? QStringLiteral("id_caracteristicas") : QStringLiteral("0")) +
        QStringLiteral(", nombre_catalogo, valor_catalogo, descripcion_catalogo, texto FROM ") +
        CitarNombreCalificado(destino.tabla) + ColumnaDueno(destino) +
        (destino.caracteristicas ? QStringLiteral(" ORDER BY id_caracteristicas")
                                 : QStringLiteral(" LIMIT 1"));
    QSqlQuery q(destino.db);
    if (!EjecutarConsulta(q, sql, ValoresDueno(destino)))
        return Resultado::fallo(q, QStringLiteral("LeerFilas"));
    while (q.next())
        filas.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      q.value(4).toString()});
    return Resultado::exito();
}

namespace {

Resultado Reemplazar(const DestinoMinimas &destino, const QList<FilaMinima> &filas)
{
    // The delete and every insert run inside t; each early return below leaves the commit
    // unreached.
    Transaccion t(destino.db);
    if (!t.activa())
        return Resultado::fallo(QStringLiteral("No se pudo iniciar la transacción."),
                                QStringLiteral("ReemplazarFilas"));
    QSqlQuery q(destino.db);
    // The owner's old rows are deleted first, so the new set replaces them instead of adding to
    // them; an empty filas leaves the owner with no rows.
    if (!EjecutarConsulta(
            q, QStringLiteral("DELETE FROM ") + CitarNombreCalificado(destino.tabla) + ColumnaDueno(destino),
            ValoresDueno(destino)))
        return Resultado::fallo(q, QStringLiteral("ReemplazarFilas"));

    // The column list here and the value list below are built from the same two flags in the same
    // order, so each row's values line up with the columns.
    QStringList columnas;
    if (destino.producto)
        columnas << QStringLiteral("codigo") << QStringLiteral("id_proveedor")
                 << QStringLiteral("id_importador");
    else
        columnas << QStringLiteral("id_factura") << QStringLiteral("orden");
    if (destino.caracteristicas)
        columnas << QStringLiteral("id_caracteristicas");
    columnas << QStringLiteral("nombre_catalogo") << QStringLiteral("valor_catalogo")
             << QStringLiteral("descripcion_catalogo") << QStringLiteral("texto");
    InsercionMultiple ins(destino.db, destino.tabla, columnas);
    for (const FilaMinima &f : filas) {
        QList<QVariant> v;
        if (destino.producto)
            v << destino.codigo << destino.idProveedor << destino.idImportador;
        else
            v << 0 << destino.orden; // id_factura is set by the invoice's save
        // f.numero is written as given; nothing here renumbers the rows or checks for duplicate
        // numbers.
        if (destino.caracteristicas)
            v << f.numero;
        v << f.etiqueta << f.valor << f.descripcion << f.texto;
        if (Resultado r = ins.agregar(v); !r)
            return r;
    }
    // terminar is checked like each agregar; a failure here also returns before the commit.
    if (Resultado r = ins.terminar(); !r)
        return r;
    if (!t.commit())
        return Resultado::fallo(t.error(), QStringLiteral("ReemplazarFilas(COMMIT)"));
    return Resultado::exito();
}

} // namespace

// The filter passed to EscribirConRespaldo matches ColumnaDueno without the WHERE keyword and uses
// the same bound values, so the copy covers exactly the rows Reemplazar deletes.
Resultado ReemplazarFilasMinimas(const DestinoMinimas &destino, const QList<FilaMinima> &filas)
{
    // The new rows take the keys of the old ones: a rolled-back replace is repaired from a copy.
    return EscribirConRespaldo(destino.db, destino.tabla,
                               destino.producto ? QString() : QStringLiteral("orden = ?"),
                               ValoresDueno(destino), [&] { return Reemplazar(destino, filas); });
}

Resultado LeerAnchosMinimas(const DestinoMinimas &destino, AnchosMinimas &anchos)
{
    // Reset first, so a failure never leaves widths from an earlier read.
    anchos = {};
    // SHOW COLUMNS also describes temporary tables, which information_schema does not list.
    QSqlQuery q(destino.db);
    if (!EjecutarConsulta(q, QStringLiteral("SHOW COLUMNS FROM ") + CitarNombreCalificado(destino.tabla)))
        return Resultado::fallo(q, QStringLiteral("LeerAnchos"));
    // Captures the length of char(n) or varchar(n) at the start of the type, in any letter case;
    // for example, VARCHAR(120) gives 120.
    static const QRegularExpression largo(QStringLiteral("^(?:var)?char\\((\\d+)\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    while (q.next()) {
        const QString columna = q.value(0).toString();
        const QString tipo = q.value(1).toString();
        int ancho = 0;
        // A text type gets a fixed width instead of one read from the type; any other type leaves
        // 0.
        if (const auto m = largo.match(tipo); m.hasMatch())
            ancho = m.captured(1).toInt();
        else if (tipo.contains(QLatin1String("text"), Qt::CaseInsensitive))
            ancho = 65535 / 4;
        if (columna.compare(QLatin1String("descripcion_catalogo"), Qt::CaseInsensitive) == 0)
            anchos.descripcion = ancho;
        else if (columna.compare(QLatin1String("texto"), Qt::CaseInsensitive) == 0)
            anchos.texto = ancho;
    }
    // A missing column, or one whose type gave no width, leaves 0 and fails the read, so callers
    // never compare against a zero width.
    if (anchos.descripcion <= 0 || anchos.texto <= 0)
        return Resultado::fallo(QStringLiteral("La tabla de trabajo no tiene las columnas esperadas."),
                                QStringLiteral("LeerAnchos"));
    return Resultado::exito();
}

QString ExcesoAncho(const FilaMinima &fila, const AnchosMinimas &anchos)
{
    // The free text is checked before the description, so when both are too long only the text's
    // refusal is returned; for example, a text width of 100 and a 101-character text gives the
    // message with 100.
    if (fila.texto.size() > anchos.texto)
        return QStringLiteral("El valor no puede tener más de ") + QString::number(anchos.texto) +
               QStringLiteral(" caracteres.");
    if (fila.descripcion.size() > anchos.descripcion)
        return QStringLiteral("La descripción del valor no puede tener más de ") +
               QString::number(anchos.descripcion) + QStringLiteral(" caracteres.");
    return {};
}

} // namespace nbx
