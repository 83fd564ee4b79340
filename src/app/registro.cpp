#include "app/registro.h"

#include <QSettings>

#include <memory>

namespace nbx {

namespace {
// "Program Settings" / title / section, as the office's other workstations keep it.
std::unique_ptr<QSettings> almacen(const QString &titulo)
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Program Settings"), titulo);
}

QString clave(const QString &seccion, const QString &nombre)
{
    // QSettings treats "/" as a group separator; a section never contains one on purpose.
    QString s = seccion;
    return s.replace(u'/', u'_') + u'/' + nombre;
}
} // namespace

QString LeerRegistro(const QString &titulo, const QString &seccion, const QString &nombre,
                     const QString &defecto)
{
    const auto s = almacen(titulo);
    const QVariant v = s->value(clave(seccion, nombre));
    return v.isValid() ? v.toString() : defecto;
}

void GuardarRegistro(const QString &titulo, const QString &seccion, const QString &nombre,
                     const QString &valor)
{
    const auto s = almacen(titulo);
    s->setValue(clave(seccion, nombre), valor);
    s->sync();
}

} // namespace nbx
