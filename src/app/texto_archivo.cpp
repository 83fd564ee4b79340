/*
 * Converts between bytes and text for files exchanged with other offices, and reads or writes
 * whole files. Reading tries strict UTF-8 first and falls back to a byte-per-character
 * Windows-1252 table. Writing always produces UTF-8 with a byte-order mark, through a save file
 * that replaces the target only on commit.
 */
#include "app/texto_archivo.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace nbx {

namespace {
// Code points of bytes 0x80..0x9F in Windows-1252; 0 where the code page leaves a hole.
constexpr char16_t kAlto1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
} // namespace

QString DecodificarWindows1252(const QByteArray &bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // A byte in 0x80..0x9F with a table entry takes that code point; every other byte, holes
        // included, maps to the code point of the same value.
        if (b >= 0x80 && b <= 0x9F && kAlto1252[b - 0x80] != 0)
            texto.append(QChar(kAlto1252[b - 0x80]));
        else
            texto.append(QChar(char16_t(b)));
    }
    return texto;
}

QByteArray CodificarWindows1252(const QString &texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // ASCII and 0xA0..0xFF map to the same byte; anything else is searched in the table. A
        // character with no entry becomes '?', and so does each half of a surrogate pair. Holes
        // hold 0, which never reaches the search because 0 is below 0x80.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        char sustituto = '?';
        for (int i = 0; i < 32; ++i) {
            if (kAlto1252[i] == u) {
                // Byte 0x80+i decodes to kAlto1252[i], so finding the code point at index i gives
                // back that byte.
                sustituto = static_cast<char>(0x80 + i);
                break;
            }
        }
        bytes.append(sustituto);
    }
    return bytes;
}

QString DecodificarTexto(const QByteArray &bytes)
{
    QByteArray datos = bytes;
    if (datos.startsWith("\xEF\xBB\xBF"))
        datos.remove(0, 3);
    // Any invalid sequence anywhere sends the input to the Windows-1252 path as a whole.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(datos);
    if (!utf8.hasError())
        return texto;
    return DecodificarWindows1252(bytes);
}

bool LeerArchivoTexto(const QString &ruta, QString &texto, QString *error)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    texto = DecodificarTexto(f.readAll());
    return true;
}

bool EscribirArchivoTexto(const QString &ruta, const QString &texto, QString *error)
{
    QSaveFile f(ruta);
    if (f.open(QIODevice::WriteOnly)) {
        // The mark is written first, so even an empty text gives a three-byte file.
        f.write("\xEF\xBB\xBF");
        f.write(texto.toUtf8());
        if (f.commit())
            return true;
    }
    // Reached when either open or commit fails; the message comes from QSaveFile.
    if (error)
        *error = f.errorString();
    return false;
}

} // namespace nbx
