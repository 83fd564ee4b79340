#pragma once

#include <QByteArray>
#include <QString>

namespace nbx {

// A supplier's text file read line by line: UTF-8 when all its bytes are valid UTF-8 (a
// byte-order mark is skipped), else Windows-1252. Lines end at LF, CR LF or a lone CR; a last
// line without end counts, an empty end of file does not.
class ArchivoImportacion
{
public:
    // False with the reason when the file cannot be read.
    bool abrir(const QString &ruta, QString *error = nullptr);
    // The whole content as read from a file (for tests and callers that have the bytes).
    void asignar(const QByteArray &bytes);

    // The next line without its end; false at the end of the file.
    bool siguiente(QString &linea);
    // Bytes read so far and in all, for progress.
    qint64 posicion() const { return m_posicion; }
    qint64 tamanio() const { return m_datos.size(); }
    bool esUtf8() const { return m_utf8; }

private:
    QByteArray m_datos;
    qint64 m_posicion = 0;
    bool m_utf8 = true;
};

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points above
// U+10FFFF).
bool EsUtf8Valido(const char *datos, qint64 largo);

} // namespace nbx
