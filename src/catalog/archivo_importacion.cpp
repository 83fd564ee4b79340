/*
 * Reads an imported text file into memory and hands it out one decoded line at a time. asignar
 * skips a UTF-8 byte-order mark and decides once, for the whole content, between UTF-8 and
 * Windows-1252 through EsUtf8Valido. siguiente then moves m_posicion through the bytes, so abrir
 * or asignar must come first.
 */
#include "catalog/archivo_importacion.h"

#include "app/texto_archivo.h"

#include <QFile>

namespace nbx {

bool EsUtf8Valido(const char *datos, qint64 largo)
{
    const auto *p = reinterpret_cast<const unsigned char *>(datos);
    qint64 i = 0;
    while (i < largo) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned int minimo = 0;
        unsigned int cp = 0;
        // Lead bytes C0, C1 and F5 to FF are refused at once; the others still need the range
        // check below.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
            minimo = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
            minimo = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
            minimo = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the data is invalid.
        if (i + extra >= largo)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char s = p[i + k];
            if ((s & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s & 0x3F);
        }
        // Example: E2 82 AC decodes to 0x20AC, at least 0x800, and passes; E0 80 80 decodes to 0,
        // an overlong form, and fails.
        if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool ArchivoImportacion::abrir(const QString &ruta, QString *error)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    asignar(f.readAll());
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

void ArchivoImportacion::asignar(const QByteArray &bytes)
{
    m_datos = bytes;
    // A byte-order mark goes whatever the rest turns out to be.
    m_posicion = m_datos.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    m_utf8 = EsUtf8Valido(m_datos.constData() + m_posicion, m_datos.size() - m_posicion);
}

bool ArchivoImportacion::siguiente(QString &linea)
{
    const qint64 n = m_datos.size();
    if (m_posicion >= n)
        return false;
    const char *d = m_datos.constData();
    qint64 fin = m_posicion;
    while (fin < n && d[fin] != '\n' && d[fin] != '\r')
        ++fin;
    const auto largo = fin - m_posicion;
    // fromRawData avoids a copy; the bytes are decoded at once, while m_datos still holds them.
    linea = m_utf8 ? QString::fromUtf8(d + m_posicion, largo)
                   : DecodificarWindows1252(QByteArray::fromRawData(d + m_posicion, largo));
    m_posicion = fin;
    // CR and LF are each skipped once, so CR LF is one line end and a lone CR is one too.
    if (m_posicion < n && d[m_posicion] == '\r')
        ++m_posicion;
    if (m_posicion < n && d[m_posicion] == '\n')
        ++m_posicion;
    return true;
}

} // namespace nbx
