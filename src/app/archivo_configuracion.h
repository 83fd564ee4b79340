#pragma once

#include <QString>
#include <QStringList>

namespace nbx {

// The workstation settings file: a classic INI of sections and keys. Section and key names
// are compared without regard to case and with surrounding blanks ignored; a missing file or
// key gives the default; a write creates the file, the section or the key and saves at once,
// keeping every other line (comments and unknown keys included) as it was.
class ArchivoConfiguracion
{
public:
    ArchivoConfiguracion() = default;
    explicit ArchivoConfiguracion(const QString &ruta);

    // Reads the file again; a missing or unreadable file leaves an empty configuration.
    void cargar();
    const QString &ruta() const { return m_ruta; }
    // The file exists but could not be read at the last load. Writes are refused then, so a
    // file that only failed to read is never replaced by the few keys written since.
    bool ilegible() const { return m_ilegible; }

    QString leer(const QString &seccion, const QString &clave, const QString &defecto = {}) const;
    // An integer value; the default when missing or not a whole number.
    int leerEntero(const QString &seccion, const QString &clave, int defecto) const;
    bool existe(const QString &seccion, const QString &clave) const;
    QStringList secciones() const;

    // False when the file could not be written (the value is kept in memory all the same), and when a
    // section, key or value holds a line break (refused: nothing changes).
    bool escribir(const QString &seccion, const QString &clave, const QString &valor);
    bool guardar() const;

private:
    int lineaSeccion(const QString &seccion) const;
    int lineaClave(int inicioSeccion, const QString &clave) const;

    QString m_ruta;
    QStringList m_lineas;
    bool m_ilegible = false;
};

} // namespace nbx
