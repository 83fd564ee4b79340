/*
 * Draws every picture of the program with QPainter rather than loading files. Each shape helper
 * paints in a 64 x 64 coordinate system, and dibujarImagen scales that system to the requested
 * side. Command icons, the application icon and the status images combine these helpers and render
 * them at several sizes. The logo can also be drawn ahead of time. AnunciarLogoAdelantado records
 * a size under a mutex, DibujarLogoAdelantado renders that size on another thread and signals a
 * condition variable, and the first LogoAplicacion call of that size waits for the image and takes
 * it. Other sizes, and later calls, draw on the calling thread.
 */
#include "app/ui/imagenes.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace nbx {

namespace {
const QColor kAzul(0x1f, 0x4e, 0x8c);
const QColor kAzulClaro(0x3a, 0x86, 0xd0);
const QColor kVerde(0x2e, 0x9d, 0x6b);
const QColor kOro(0xe8, 0xb0, 0x2e);
const QColor kRojo(0xc8, 0x3c, 0x32);
const QColor kGris(0x5c, 0x66, 0x70);

// Draws on a 64 x 64 canvas scaled to the size asked for. An image, not a pixmap, so that any thread
// can draw it.
QImage dibujarImagen(int lado, const std::function<void(QPainter &)> &pintar)
{
    // Filled with transparent so that every area no helper paints stays see-through in the icon.
    QImage p(lado, lado, QImage::Format_ARGB32_Premultiplied);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // A side of 16 gives a scale of 0.25, so the 64 units fill 16 pixels; a side of 128 gives a
    // scale of 2.
    g.scale(lado / 64.0, lado / 64.0);
    pintar(g);
    return p;
}

// Converts to a pixmap for callers that show the result. The drawing-ahead path keeps the QImage
// and converts it only in LogoAplicacion.
QPixmap dibujar(int lado, const std::function<void(QPainter &)> &pintar)
{
    return QPixmap::fromImage(dibujarImagen(lado, pintar));
}

// A page with a folded corner: the outline runs from 12 to 52 across and 4 to 60 down, with the
// top-right corner cut from (40,4) to (52,16). It is filled with a diagonal gradient, and the fold
// triangle is then drawn over the cut.
void hoja(QPainter &g, const QColor &borde)
{
    QPainterPath h;
    h.moveTo(12, 4);
    h.lineTo(40, 4);
    h.lineTo(52, 16);
    h.lineTo(52, 60);
    h.lineTo(12, 60);
    h.closeSubpath();
    g.setPen(QPen(borde, 2.5));
    QLinearGradient f(12, 4, 52, 60);
    f.setColorAt(0, Qt::white);
    f.setColorAt(1, QColor(0xe8, 0xee, 0xf5));
    g.setBrush(f);
    g.drawPath(h);
    g.setBrush(QColor(0xd0, 0xdb, 0xe8));
    g.drawPolygon(QPolygonF({QPointF(40, 4), QPointF(40, 16), QPointF(52, 16)}));
}

void renglones(QPainter &g, int desde, int hasta, const QColor &color)
{
    g.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
    for (int y = desde; y <= hasta; y += 8)
        g.drawLine(19, y, 45, y);
}

// A green disc of radius 15 centred at (46,48) with a white plus. Callers draw it last so that it
// covers the lower right of the page beneath.
void signoMas(QPainter &g)
{
    g.setPen(Qt::NoPen);
    g.setBrush(kVerde);
    g.drawEllipse(QPointF(46, 48), 15, 15);
    g.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(46, 40), QPointF(46, 56));
    g.drawLine(QPointF(38, 48), QPointF(54, 48));
}

void barco(QPainter &g, const QColor &color)
{
    g.setPen(Qt::NoPen);
    g.setBrush(color);
    QPainterPath casco;
    casco.moveTo(16, 34);
    casco.lineTo(48, 34);
    casco.lineTo(43, 44);
    casco.lineTo(21, 44);
    casco.closeSubpath();
    g.drawPath(casco);
    g.drawRect(QRectF(22, 26, 8, 7));
    g.drawRect(QRectF(31, 22, 8, 11));
    g.setBrush(kOro);
    g.drawRect(QRectF(40, 28, 6, 5));
}

// The pixel size is in canvas units, so under the painter's scale the sign grows and shrinks with
// the shapes.
void dolar(QPainter &g, const QColor &color)
{
    QFont f;
    f.setPixelSize(30);
    f.setBold(true);
    g.setFont(f);
    g.setPen(color);
    g.drawText(QRectF(12, 18, 40, 34), Qt::AlignCenter, QStringLiteral("$"));
}

// save and restore keep the translation and scale local to this figure. Points land at x + escala
// times the canvas x, so "usuarios" puts one figure at 14 scaled 0.8 and then a second at -2
// scaled 0.9 over it.
void persona(QPainter &g, const QColor &color, double x, double escala)
{
    g.save();
    g.translate(x, 0);
    g.scale(escala, escala);
    g.setPen(Qt::NoPen);
    g.setBrush(color);
    g.drawEllipse(QPointF(32, 20), 12, 12);
    QPainterPath cuerpo;
    cuerpo.moveTo(10, 60);
    cuerpo.cubicTo(10, 38, 54, 38, 54, 60);
    cuerpo.closeSubpath();
    g.drawPath(cuerpo);
    g.restore();
}

void lista(QPainter &g, const QColor &vineta)
{
    g.setPen(QPen(kGris, 2.5));
    g.setBrush(Qt::white);
    g.drawRoundedRect(QRectF(6, 6, 52, 52), 5, 5);
    // Four rows at y 17, 27, 37 and 47, each with a bullet at x 16 and a line from 24 to 50. The
    // pen changes inside the loop because the bullet has no outline and the line does.
    for (int i = 0; i < 4; ++i) {
        const double y = 17 + i * 10;
        g.setPen(Qt::NoPen);
        g.setBrush(vineta);
        g.drawEllipse(QPointF(16, y), 3.5, 3.5);
        g.setPen(QPen(kGris, 3, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(24, y), QPointF(50, y));
    }
}

void engranes(QPainter &g)
{
    // Eight teeth are rectangles rotated in 45-degree steps about the centre, reaching from 0.75 r
    // to 1.25 r out. The body disc then covers their inner ends, and a white hub of 0.4 r is drawn
    // on top.
    auto engrane = [&](QPointF c, double r, const QColor &color) {
        g.setPen(Qt::NoPen);
        g.setBrush(color);
        for (int i = 0; i < 8; ++i) {
            g.save();
            g.translate(c);
            g.rotate(i * 45.0);
            g.drawRect(QRectF(-r * 0.22, -r * 1.25, r * 0.44, r * 0.5));
            g.restore();
        }
        g.drawEllipse(c, r, r);
        g.setBrush(Qt::white);
        g.drawEllipse(c, r * 0.4, r * 0.4);
    };
    // The large gear is drawn first, so the small gold one overlaps it where they meet.
    engrane(QPointF(24, 26), 14, kAzul);
    engrane(QPointF(45, 44), 10, kOro);
}

void marcas(QPainter &g)
{
    hoja(g, kAzul);
    g.setPen(QPen(kVerde, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Three check marks at y 24, 36 and 48, each followed by a grey line at the same height.
    for (int i = 0; i < 3; ++i) {
        const double y = 24 + i * 12;
        g.drawPolyline(QPolygonF({QPointF(17, y), QPointF(21, y + 4), QPointF(28, y - 4)}));
    }
    g.setPen(QPen(kGris, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        g.drawLine(QPointF(32, 24 + i * 12), QPointF(46, 24 + i * 12));
}

void salida(QPainter &g)
{
    g.setPen(QPen(kGris, 3));
    g.setBrush(QColor(0xb0, 0x7a, 0x4a));
    g.drawRect(QRectF(8, 6, 30, 52));
    g.setBrush(kOro);
    g.drawEllipse(QPointF(31, 34), 2.5, 2.5);
    g.setPen(QPen(kRojo, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawLine(QPointF(30, 32), QPointF(56, 32));
    g.drawPolyline(QPolygonF({QPointF(46, 22), QPointF(57, 32), QPointF(46, 42)}));
}

void servidor(QPainter &g)
{
    for (int i = 0; i < 3; ++i) {
        g.setPen(QPen(kGris, 2.5));
        g.setBrush(QColor(0xdd, 0xe3, 0xea));
        g.drawRoundedRect(QRectF(8, 6 + i * 18, 48, 15), 3, 3);
        g.setPen(Qt::NoPen);
        g.setBrush(kVerde);
        g.drawEllipse(QPointF(47, 13.5 + i * 18), 3, 3);
    }
}

// The body rectangle and the bottom ellipse are drawn outlined. A borderless rectangle, slightly
// inset, then hides the rectangle's lower edge and the top half of that ellipse, which leaves a
// cylinder; the top ellipse is drawn last.
void baseDatos(QPainter &g)
{
    g.setPen(QPen(kAzul, 2.5));
    g.setBrush(kAzulClaro);
    g.drawRect(QRectF(10, 14, 44, 38));
    g.drawEllipse(QRectF(10, 44, 44, 14));
    g.setPen(Qt::NoPen);
    g.drawRect(QRectF(11.5, 14, 41, 36));
    g.setPen(QPen(kAzul, 2.5));
    g.setBrush(QColor(0x8c, 0xc1, 0xf0));
    g.drawEllipse(QRectF(10, 6, 44, 16));
    g.setPen(QPen(QColor(255, 255, 255, 160), 2));
    g.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, so a start of 180 and a span of 180 give the lower
    // half, which is drawn as a band.
    g.drawArc(QRectF(10, 22, 44, 14), 180 * 16, 180 * 16);
    g.drawArc(QRectF(10, 34, 44, 14), 180 * 16, 180 * 16);
}

void reloj(QPainter &g)
{
    g.setPen(QPen(kAzul, 3));
    g.setBrush(QColor(0xfd, 0xf3, 0xd6));
    // Two triangles meet at (32,32) to make an hourglass, and the gold triangles are the sand in
    // each half.
    g.drawPolygon(QPolygonF({QPointF(14, 6), QPointF(50, 6), QPointF(32, 32)}));
    g.drawPolygon(QPolygonF({QPointF(14, 58), QPointF(50, 58), QPointF(32, 32)}));
    g.setPen(Qt::NoPen);
    g.setBrush(kOro);
    g.drawPolygon(QPolygonF({QPointF(22, 52), QPointF(42, 52), QPointF(32, 40)}));
    g.drawPolygon(QPolygonF({QPointF(24, 14), QPointF(40, 14), QPointF(32, 25)}));
}
} // namespace

namespace {
void logo(QPainter &g)
{
    QRadialGradient fondo(QPointF(22, 18), 54);
    fondo.setColorAt(0, kAzulClaro);
    fondo.setColorAt(1, kAzul.darker(140));
    g.setPen(Qt::NoPen);
    g.setBrush(fondo);
    g.drawEllipse(QRectF(2, 2, 60, 60));
    // Meridians of a globe under the initial.
    g.setPen(QPen(QColor(255, 255, 255, 70), 1.6));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(QRectF(18, 2, 28, 60));
    g.drawLine(QPointF(2, 32), QPointF(62, 32));
    // Starts at 200 degrees and spans 140, in sixteenths of a degree, giving the curved parallels
    // above and below the equator line.
    g.drawArc(QRectF(6, -14, 52, 40), 200 * 16, 140 * 16);
    g.drawArc(QRectF(6, 38, 52, 40), 20 * 16, 140 * 16);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(38);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRectF(2, 0, 60, 58), Qt::AlignCenter, QStringLiteral("N"));
    // A golden route around it.
    g.setPen(QPen(kOro, 4, Qt::SolidLine, Qt::RoundCap));
    g.drawArc(QRectF(8, 12, 48, 44), 200 * 16, 160 * 16);
    g.setPen(Qt::NoPen);
    g.setBrush(kOro);
    g.drawEllipse(QPointF(55.5, 40), 3.5, 3.5);
}

// The logo that another thread draws while the window thread builds the login window.
struct LogoAdelantado
{
    std::mutex m;
    std::condition_variable listo;
    // A value of 0 means no size is waiting to be drawn ahead.
    int lado = 0;
    // Stays empty until DibujarLogoAdelantado stores the drawing, and is emptied again when
    // LogoAplicacion takes it.
    std::optional<QImage> imagen;
} g_adelantado;
} // namespace

void AnunciarLogoAdelantado(int lado)
{
    const std::lock_guard<std::mutex> l(g_adelantado.m);
    g_adelantado.lado = lado;
    // Drops any earlier image, so that the next LogoAplicacion of this size waits for a fresh
    // drawing rather than taking an older one.
    g_adelantado.imagen.reset();
}

void DibujarLogoAdelantado()
{
    int lado = 0;
    {
        const std::lock_guard<std::mutex> l(g_adelantado.m);
        lado = g_adelantado.lado;
    }
    // With no size announced the thread draws nothing and notifies nobody.
    if (lado <= 0)
        return;
    // Draws outside the lock, so calls of LogoAplicacion for other sizes are not held up while it
    // paints.
    QImage imagen = dibujarImagen(lado, logo);
    {
        const std::lock_guard<std::mutex> l(g_adelantado.m);
        g_adelantado.imagen = std::move(imagen);
    }
    // Notifies after the lock is released, so a woken waiter can take the mutex at once.
    g_adelantado.listo.notify_all();
}

QPixmap LogoAplicacion(int lado)
{
    {
        std::unique_lock<std::mutex> l(g_adelantado.m);
        if (g_adelantado.lado == lado) {
            // Blocks until DibujarLogoAdelantado has stored the image, which relies on that
            // function running after the announcement.
            g_adelantado.listo.wait(l, [] { return g_adelantado.imagen.has_value(); });
            // Clearing the size makes the image single-use: a later call of the same size draws on
            // this thread.
            g_adelantado.lado = 0;
            QImage imagen = std::move(*g_adelantado.imagen);
            g_adelantado.imagen.reset();
            return QPixmap::fromImage(std::move(imagen));
        }
    }
    return dibujar(lado, logo);
}

QIcon IconoAplicacion()
{
    QIcon i;
    // Each size goes through LogoAplicacion, so an announced size among these six takes the image
    // drawn ahead.
    for (int lado : {16, 24, 32, 48, 64, 128})
        i.addPixmap(LogoAplicacion(lado));
    return i;
}

QIcon IconoComando(const QString &clave)
{
    // Matches the key exactly; any other key, including an empty one, falls to the plain page with
    // lines.
    std::function<void(QPainter &)> pintar;
    if (clave == QLatin1String("nuevo_documento")) {
        pintar = [](QPainter &g) {
            hoja(g, kAzul);
            barco(g, kAzul);
            signoMas(g);
        };
    } else if (clave == QLatin1String("nueva_factura")) {
        pintar = [](QPainter &g) {
            hoja(g, kAzul);
            dolar(g, kVerde.darker(120));
            signoMas(g);
        };
    } else if (clave == QLatin1String("usuarios")) {
        pintar = [](QPainter &g) {
            persona(g, kAzulClaro, 14, 0.8);
            persona(g, kAzul, -2, 0.9);
        };
    } else if (clave == QLatin1String("salir")) {
        pintar = salida;
    } else if (clave == QLatin1String("listado_documentos")) {
        pintar = [](QPainter &g) { lista(g, kAzul); };
    } else if (clave == QLatin1String("listado_facturas")) {
        pintar = [](QPainter &g) { lista(g, kVerde); };
    } else if (clave == QLatin1String("procesos_consumo")) {
        pintar = engranes;
    } else if (clave == QLatin1String("partidas_homologado")) {
        pintar = marcas;
    } else {
        pintar = [](QPainter &g) {
            hoja(g, kAzul);
            renglones(g, 24, 48, kGris);
        };
    }
    QIcon i;
    for (int lado : {16, 24, 32, 48})
        i.addPixmap(dibujar(lado, pintar));
    return i;
}

QPixmap ImagenEstado(int indice, int lado)
{
    // Index 4 and any other value outside 0 to 3, including negative ones, give the hourglass.
    switch (indice) {
    case 0:
        return LogoAplicacion(lado);
    case 1:
        return dibujar(lado, servidor);
    case 2:
        return dibujar(lado, baseDatos);
    case 3:
        return dibujar(lado, [](QPainter &g) { persona(g, kAzul, 0, 1.0); });
    default:
        return dibujar(lado, reloj);
    }
}

} // namespace nbx
