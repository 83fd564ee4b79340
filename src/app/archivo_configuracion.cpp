/*
 * Keeps the settings file as its list of text lines and answers every read by scanning that list:
 * a section is its header line, and a key is the first "name=" line after that header and before
 * the next one. Writes change the list in place and then rewrite the whole file through QSaveFile.
 * A write either replaces a key's line, inserts a new key after the section's last non-blank line,
 * or appends a new section at the end. At load, CR LF and lone CR become LF, and each saved line
 * ends with LF in UTF-8.
 */
#include "app/archivo_configuracion.h"

#include "app/texto_archivo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace nbx {

namespace {
// A header is any line whose trimmed text starts with "[" and holds a "]"; text after the "]" is
// ignored, so "[Red] ; nota" names the section "Red".
bool esSeccion(const QString &linea, QString *nombre = nullptr)
{
    const QString t = linea.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const auto fin = t.indexOf(u']');
    if (fin < 0)
        return false;
    if (nombre)
        *nombre = t.mid(1, fin - 1).trimmed();
    return true;
}

bool esComentario(const QString &linea)
{
    const QString t = linea.trimmed();
    return t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#');
}

bool mismoNombre(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}
} // namespace

ArchivoConfiguracion::ArchivoConfiguracion(const QString &ruta) : m_ruta(ruta)
{
    cargar();
}

// Clears first, so a failed read leaves an empty configuration. A missing file is not marked
// unreadable, so a later write can still create it.
void ArchivoConfiguracion::cargar()
{
    m_lineas.clear();
    m_ilegible = false;
    QString texto;
    if (m_ruta.isEmpty())
        return;
    if (!LeerArchivoTexto(m_ruta, texto)) {
        m_ilegible = QFileInfo::exists(m_ruta);
        return;
    }
    // CR LF must be replaced before lone CR; otherwise each CR LF would become two breaks and add
    // an empty line.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(u'\r', u'\n');
    m_lineas = texto.split(u'\n');
    // Drops the empty piece after the final newline. Without this, "a\n" would load as ["a", ""]
    // and save as "a\n\n", growing by one blank line on every save.
    if (!m_lineas.isEmpty() && m_lineas.last().isEmpty())
        m_lineas.removeLast();
}

// The first matching header wins; keys in a later section of the same name are never found.
int ArchivoConfiguracion::lineaSeccion(const QString &seccion) const
{
    QString nombre;
    for (int i = 0; i < m_lineas.size(); ++i) {
        if (esSeccion(m_lineas.at(i), &nombre) && mismoNombre(nombre, seccion))
            return i;
    }
    return -1;
}

// Stops at the next header and skips comment lines, so "; clave=1" never matches. `igual > 0`
// excludes lines that start with "=", which have no name.
int ArchivoConfiguracion::lineaClave(int inicioSeccion, const QString &clave) const
{
    for (int i = inicioSeccion + 1; i < m_lineas.size(); ++i) {
        const QString &linea = m_lineas.at(i);
        if (esSeccion(linea))
            break;
        if (esComentario(linea))
            continue;
        const auto igual = linea.indexOf(u'=');
        if (igual > 0 && mismoNombre(linea.left(igual), clave))
            return i;
    }
    return -1;
}

bool ArchivoConfiguracion::existe(const QString &seccion, const QString &clave) const
{
    const int s = lineaSeccion(seccion);
    return s >= 0 && lineaClave(s, clave) >= 0;
}

QString ArchivoConfiguracion::leer(const QString &seccion, const QString &clave, const QString &defecto) const
{
    const int s = lineaSeccion(seccion);
    if (s < 0)
        return defecto;
    const int c = lineaClave(s, clave);
    if (c < 0)
        return defecto;
    const QString &linea = m_lineas.at(c);
    // The value is everything after the first "=", trimmed: "a = b=c" reads as "b=c".
    return linea.mid(linea.indexOf(u'=') + 1).trimmed();
}

int ArchivoConfiguracion::leerEntero(const QString &seccion, const QString &clave, int defecto) const
{
    bool ok = false;
    // A missing key gives an empty text, whose toInt fails, so the default is returned; so is a
    // value like "1.5".
    const int v = leer(seccion, clave).toInt(&ok);
    return ok ? v : defecto;
}

// In file order, with repeated section names listed each time.
QStringList ArchivoConfiguracion::secciones() const
{
    QStringList r;
    QString nombre;
    for (const QString &linea : m_lineas) {
        if (esSeccion(linea, &nombre))
            r.append(nombre);
    }
    return r;
}

bool ArchivoConfiguracion::escribir(const QString &seccion, const QString &clave, const QString &valor)
{
    // A line break would end the value early and put the rest of it in the file as lines of its own.
    for (const QString *t : {&seccion, &clave, &valor}) {
        if (t->contains(u'\n') || t->contains(u'\r'))
            return false;
    }
    // The key is trimmed but the value is not; leer trims it on the way back.
    const QString nueva = clave.trimmed() + u'=' + valor;
    int s = lineaSeccion(seccion);
    if (s < 0) {
        // A blank separator line goes in only when the file already has lines and the last one is
        // not blank.
        if (!m_lineas.isEmpty() && !m_lineas.last().trimmed().isEmpty())
            m_lineas.append(QString());
        m_lineas.append(u'[' + seccion.trimmed() + u']');
        m_lineas.append(nueva);
        return guardar();
    }
    const int c = lineaClave(s, clave);
    if (c >= 0) {
        m_lineas[c] = nueva;
        return guardar();
    }
    // After the section's last key, before the blank lines that separate it from the next.
    int fin = s + 1;
    while (fin < m_lineas.size() && !esSeccion(m_lineas.at(fin)))
        ++fin;
    while (fin > s + 1 && m_lineas.at(fin - 1).trimmed().isEmpty())
        --fin;
    m_lineas.insert(fin, nueva);
    return guardar();
}

bool ArchivoConfiguracion::guardar() const
{
    // escribir has already changed m_lineas when this refuses, so the value stays in memory only.
    // QSaveFile replaces the file only at commit, so a failed write leaves the old file.
    if (m_ruta.isEmpty() || m_ilegible)
        return false;
    QSaveFile f(m_ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QString &linea : m_lineas) {
        f.write(linea.toUtf8());
        f.write("\n");
    }
    return f.commit();
}

} // namespace nbx
