/*
 * Paints the main window's workspace. After the base class fills the dark palette colour, a
 * background picture is drawn centred on the viewport, shrunk to fit but never enlarged. A
 * fixed-size logo label sits in the lower right corner and is moved on every resize. Its double
 * clicks are caught by this object's event filter and turned into logoDobleClic.
 */
#include "app/ui/area_mdi.h"

#include "app/ui/imagenes.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace nbx {

namespace {
constexpr int kMargenLogo = 8;
constexpr int kLadoLogo = 72;
} // namespace

AreaMdi::AreaMdi(QWidget *parent) : QMdiArea(parent)
{
    setBackground(palette().brush(QPalette::Dark));
    m_logo = new QLabel(viewport());
    m_logo->setObjectName(QStringLiteral("Logo"));
    m_logo->setPixmap(LogoAplicacion(kLadoLogo));
    m_logo->setFixedSize(kLadoLogo, kLadoLogo);
    m_logo->setToolTip(QStringLiteral("Doble clic: restaurar el menú de los botones"));
    m_logo->installEventFilter(this);
    // Lowered among the viewport's children, so child windows stack above it.
    m_logo->lower();
}

void AreaMdi::setFondo(const QPixmap &fondo)
{
    m_fondo = fondo;
    viewport()->update();
}

void AreaMdi::paintEvent(QPaintEvent *event)
{
    QMdiArea::paintEvent(event);
    if (m_fondo.isNull())
        return;
    QPainter g(viewport());
    const QRect area = viewport()->rect();
    QPixmap imagen = m_fondo;
    if (imagen.width() > area.width() || imagen.height() > area.height())
        imagen = imagen.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QRect destino(QPoint(0, 0), imagen.size());
    destino.moveCenter(area.center());
    g.drawPixmap(destino, imagen);
}

void AreaMdi::resizeEvent(QResizeEvent *event)
{
    QMdiArea::resizeEvent(event);
    colocarLogo();
}

void AreaMdi::colocarLogo()
{
    const QRect area = viewport()->rect();
    // right() and bottom() are the last pixel, hence the +1. In an 800-pixel-wide viewport x is
    // 799-8-72+1 = 720, leaving pixels 792..799 free.
    m_logo->move(area.right() - kMargenLogo - m_logo->width() + 1,
                 area.bottom() - kMargenLogo - m_logo->height() + 1);
}

bool AreaMdi::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_logo && evento->type() == QEvent::MouseButtonDblClick) {
        emit logoDobleClic();
        // Returns true so the double click goes no further.
        return true;
    }
    return QMdiArea::eventFilter(objeto, evento);
}

} // namespace nbx
