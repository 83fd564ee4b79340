#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>

class QSaveFile;

namespace nbx {

// Pictures of products and of tariff lines: files of the picture folder named after their row.

// Filter of the "Agregar Imagen" dialog.
QString FiltroImagenes();

// The picture folder: configuracion "reportes" / "imagenes_dec_zoli", with a trailing separator
// added when it lacks one; empty when it is not set.
QString CarpetaImagenes(const QSqlDatabase &db);

// A text as part of a file name: ASCII letters, digits, "-", "_" and "." stay; every other
// character (separators, ":", "*", "%", blanks, accents...) becomes "%" and its UTF-8 bytes in
// hexadecimal, so two different texts never give the same name and no text can name a folder or
// leave the picture folder. Very long results end in a digest of the text instead.
QString ParteNombreArchivo(const QString &texto);

// "p_" + code + extension: the product's picture (shared by the products with the same code
// under other supplier/importer pairs). The code is kept as typed in the database.
QString NombreImagenProducto(const QString &codigo, const QString &extension);
// "i_" / "p_" + owner id + "_" + tariff line + extension: the picture of a tariff line per
// importer / supplier.
QString NombreImagenPartida(bool importador, qint64 idDuenio, const QString &partida,
                            const QString &extension);

// The extension (".jpg", ".png", ".bmp") of a picture file judged by its content; empty when the
// file cannot be read or is not a JPEG, PNG or BMP picture.
QString ExtensionImagen(const QString &ruta);

// A picture copied into the picture folder in two steps: preparar() writes the whole copy beside
// its final name, confirmar() puts it in place (after the row that names it was saved);
// dropping the object without confirming leaves the folder as it was.
class CopiaImagen
{
public:
    CopiaImagen();
    ~CopiaImagen();
    CopiaImagen(const CopiaImagen &) = delete;
    CopiaImagen &operator=(const CopiaImagen &) = delete;

    // False with the reason (missing folder, unreadable source, disk full...). A source that is
    // already the destination needs no copy and succeeds.
    bool preparar(const QString &origen, const QString &destino, QString *error);
    bool confirmar(QString *error);
    void descartar();
    bool preparada() const { return m_preparada; }

private:
    std::unique_ptr<QSaveFile> m_archivo;
    bool m_preparada = false;
};

} // namespace nbx
