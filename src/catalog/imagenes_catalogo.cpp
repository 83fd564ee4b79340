/*
 * Names, checks and copies the product and partida images kept in the folder set in configuracion.
 * File names are built from the code or partida encoded by ParteNombreArchivo, and the extension
 * comes from the file's content through ExtensionImagen. CopiaImagen copies a chosen file in two
 * steps: preparar writes the whole copy to a QSaveFile, and confirmar commits it. descartar, or
 * the destructor, drops an unconfirmed copy, so the destination is never left half written.
 */
#include "catalog/imagenes_catalogo.h"

#include "app/datos.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

namespace nbx {

QString FiltroImagenes()
{
    return QStringLiteral("Archivos jpg|*.jpg|Archivos png|*.png|Archivos bmp|*.bmp");
}

QString CarpetaImagenes(const QSqlDatabase &db)
{
    QString carpeta =
        LeerConfiguracion(db, QStringLiteral("reportes"), QStringLiteral("imagenes_dec_zoli")).trimmed();
    if (carpeta.isEmpty())
        return {};
    // The trailing separator lets callers append a file name directly; an unset folder stays
    // empty.
    if (!carpeta.endsWith(u'/') && !carpeta.endsWith(u'\\'))
        carpeta += u'/';
    return carpeta;
}

QString ParteNombreArchivo(const QString &texto)
{
    QString r;
    const QByteArray utf8 = texto.toUtf8();
    r.reserve(utf8.size());
    for (const char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        // Each UTF-8 byte outside letters, digits, '-', '_' and '.' becomes %XX in upper-case hex.
        // For example, "A/B" gives "A%2FB" and "ñ" gives "%C3%B1".
        const bool queda = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                           b == '-' || b == '_' || b == '.';
        if (queda) {
            r += QLatin1Char(char(b));
        } else {
            r += u'%';
            r += QString::number(b, 16).toUpper().rightJustified(2, u'0');
        }
    }
    // File names hold 255 bytes; a code of 100 characters all encoded would not fit.
    constexpr int kMaximo = 120;
    if (r.size() > kMaximo) {
        // Not in the middle of a "%XX".
        int corte = 80;
        const auto escape = r.lastIndexOf(u'%', corte - 1);
        if (escape >= 0 && escape > corte - 3)
            corte = int(escape);
        const QByteArray digesto =
            QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex().left(16);
        r = r.left(corte) + u'~' + QString::fromLatin1(digesto);
    }
    return r;
}

QString NombreImagenProducto(const QString &codigo, const QString &extension)
{
    return QStringLiteral("p_") + ParteNombreArchivo(codigo) + extension;
}

QString NombreImagenPartida(bool importador, qint64 idDuenio, const QString &partida,
                            const QString &extension)
{
    // For example, importer 42 with partida "8703.23" and ".jpg" gives "i_42_8703.23.jpg".
    return (importador ? QStringLiteral("i_") : QStringLiteral("p_")) + QString::number(idDuenio) + u'_' +
           ParteNombreArchivo(partida) + extension;
}

QString ExtensionImagen(const QString &ruta)
{
    QImageReader lector(ruta);
    // The format is decided from the bytes, not the suffix. Unreadable files and formats other
    // than these three give an empty extension.
    lector.setDecideFormatFromContent(true);
    const QByteArray formato = lector.format().toLower();
    if (formato == "jpeg" || formato == "jpg")
        return QStringLiteral(".jpg");
    if (formato == "png")
        return QStringLiteral(".png");
    if (formato == "bmp")
        return QStringLiteral(".bmp");
    return {};
}

CopiaImagen::CopiaImagen() = default;

CopiaImagen::~CopiaImagen()
{
    descartar();
}

bool CopiaImagen::preparar(const QString &origen, const QString &destino, QString *error)
{
    descartar();
    const auto falla = [&](const QString &motivo) {
        if (error)
            *error = motivo;
        descartar();
        return false;
    };
    const QFileInfo info(destino);
    if (!info.dir().exists())
        return falla(QStringLiteral("La carpeta de imágenes no existe: ") +
                     QDir::toNativeSeparators(info.path()));
    const QFileInfo fuente(origen);
    // Choosing the file that already is the destination needs no copy. Preparation succeeds with
    // no save file, and confirmar then has nothing to commit.
    if (fuente.exists() && info.exists() && fuente.canonicalFilePath() == info.canonicalFilePath()) {
        m_preparada = true;
        return true;
    }
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly))
        return falla(QStringLiteral("No se pudo leer la imagen ") + QDir::toNativeSeparators(origen) +
                     QStringLiteral(": ") + entrada.errorString());
    m_archivo = std::make_unique<QSaveFile>(destino);
    // Without direct-write fallback, the destination is replaced only by commit and never written
    // in place.
    m_archivo->setDirectWriteFallback(false);
    if (!m_archivo->open(QIODevice::WriteOnly))
        return falla(QStringLiteral("No se pudo escribir la imagen ") + QDir::toNativeSeparators(destino) +
                     QStringLiteral(": ") + m_archivo->errorString());
    // Copies in 64 KiB blocks; a read error or short write discards the partial copy through
    // falla.
    char bloque[65536];
    for (;;) {
        const qint64 n = entrada.read(bloque, sizeof bloque);
        if (n < 0)
            return falla(QStringLiteral("No se pudo leer la imagen ") + QDir::toNativeSeparators(origen) +
                         QStringLiteral(": ") + entrada.errorString());
        if (n == 0)
            break;
        if (m_archivo->write(bloque, n) != n)
            return falla(QStringLiteral("No se pudo escribir la imagen ") +
                         QDir::toNativeSeparators(destino) + QStringLiteral(": ") + m_archivo->errorString());
    }
    m_preparada = true;
    return true;
}

bool CopiaImagen::confirmar(QString *error)
{
    if (!m_archivo) // nothing to copy (the source was the destination)
        return true;
    // The name is taken before commit and reset so the error text can use it.
    const QString destino = m_archivo->fileName();
    const bool ok = m_archivo->commit();
    if (!ok && error)
        *error = QStringLiteral("No se pudo escribir la imagen ") + QDir::toNativeSeparators(destino) +
                 QStringLiteral(": ") + m_archivo->errorString();
    m_archivo.reset();
    m_preparada = false;
    return ok;
}

void CopiaImagen::descartar()
{
    if (m_archivo) {
        m_archivo->cancelWriting();
        m_archivo.reset();
    }
    m_preparada = false;
}

} // namespace nbx
