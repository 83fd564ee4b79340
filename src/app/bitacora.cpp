/*
 * Keeps a log of one-line entries. Each append reads the whole file, parses it into entries, adds
 * the new one, drops the oldest to stay near a size limit, and rewrites the file in one save. A
 * ">" in a title is doubled, so the first single ">" after "]" separates title from description.
 * Line breaks in any field become spaces, so every entry stays one CR LF line.
 */
#include "app/bitacora.h"

#include "app/texto_archivo.h"

#include <QFile>
#include <QSaveFile>

namespace nbx {

namespace {
// An entry is one line: breaks inside a message would split it and lose the rest at the next read.
QString unaLinea(QString t)
{
    // CR LF is replaced first so it becomes one space, not two.
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t;
}
} // namespace

QString FormatearEntrada(const EntradaBitacora &e)
{
    QString titulo = unaLinea(e.titulo);
    // "a>b" is written as "a>>b"; LeerEntradas turns the pair back into one ">".
    titulo.replace(u'>', QLatin1String(">>"));
    return u'[' + unaLinea(e.tiempo) + u']' + titulo + u'>' + unaLinea(e.descripcion) + QLatin1String("\r\n");
}

QList<EntradaBitacora> LeerEntradas(const QString &texto)
{
    QList<EntradaBitacora> entradas;
    QString normal = texto;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lineas = normal.split(u'\n');
    for (const QString &linea : lineas) {
        const auto abre = linea.indexOf(u'[');
        if (abre < 0)
            continue;
        const auto cierra = linea.indexOf(u']', abre + 1);
        if (cierra < 0)
            continue;
        EntradaBitacora e;
        e.tiempo = linea.mid(abre + 1, cierra - abre - 1);
        qsizetype i = cierra + 1;
        QString titulo;
        bool cerrado = false;
        while (i < linea.size()) {
            const QChar c = linea.at(i);
            // Example: "]a>>b>x" gives title "a>b" and description "x". With no single ">", the
            // description stays empty.
            if (c == u'>') {
                if (i + 1 < linea.size() && linea.at(i + 1) == u'>') {
                    titulo.append(u'>');
                    i += 2;
                    continue;
                }
                cerrado = true;
                ++i;
                break;
            }
            titulo.append(c);
            ++i;
        }
        e.titulo = titulo;
        e.descripcion = cerrado ? linea.mid(i) : QString();
        entradas.append(e);
    }
    return entradas;
}

// Lengths count UTF-16 units of the formatted line. Example: lengths 20, 30, 40 and 50 from oldest
// to newest with a limit of 100 give sums 50, 90, 120 from the newest. The limit is reached at
// index 1, so only the first entry is removed. If the sum never reaches the limit, nothing is
// removed.
void RecortarEntradas(QList<EntradaBitacora> &entradas, int limite)
{
    qsizetype suma = 0;
    for (qsizetype i = entradas.size() - 1; i >= 0; --i) {
        suma += FormatearEntrada(entradas.at(i)).size();
        if (suma >= limite) {
            entradas.remove(0, i);
            return;
        }
    }
}

bool AgregarEntradaBitacora(const QString &archivo, const EntradaBitacora &entrada, int limite)
{
    if (archivo.isEmpty())
        return false;
    QString existente;
    LeerArchivoTexto(archivo, existente);
    QList<EntradaBitacora> entradas = LeerEntradas(existente);
    entradas.append(entrada);
    RecortarEntradas(entradas, limite);
    QString salida;
    for (const auto &e : entradas)
        salida += FormatearEntrada(e);
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The log holds statements, user names and server messages: for the owner only, from the start
    // (the new file takes these permissions before it replaces the old one).
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // commit replaces the file only if every write succeeded; otherwise the old log stays.
    f.write(salida.toUtf8());
    return f.commit();
}

} // namespace nbx
