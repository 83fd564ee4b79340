/*
 * Builds the start-up splash as a frameless window that stays above other windows: a gradient
 * panel with the logo on the left and, on the right, the title, a description, the version read
 * from the running executable and a "Cargando..." hint pinned to the bottom by a stretch.
 */
#include "app/ui/frm_presentacion.h"

#include "app/rutinas.h"
#include "app/sesion.h"
#include "app/ui/imagenes.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace nbx {

TfrmPresentacion::TfrmPresentacion(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmPresentacion"));
    // Shown without activation, so the splash does not take keyboard focus from whichever window
    // is active while loading runs.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setStyleSheet(
        QStringLiteral("TfrmPresentacion, QDialog { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                       "stop:0 #1f4e8c, stop:1 #0f2a4d); border: 1px solid #0b1f3a; }"
                       "QLabel { color: white; }"));
    auto *logo = new QLabel(this);
    logo->setPixmap(LogoAplicacion(96));

    auto *titulo = new QLabel(QLatin1String(kTituloAplicacion), this);
    titulo->setObjectName(QStringLiteral("Titulo"));
    QFont f = titulo->font();
    f.setPointSize(26);
    f.setBold(true);
    titulo->setFont(f);

    auto *descripcion =
        new QLabel(QStringLiteral("Facturas, documentos de embarque y expediente digital"), this);
    auto *version = new QLabel(
        QStringLiteral("Versión ") + VersionArchivo(QCoreApplication::applicationFilePath()), this);
    version->setObjectName(QStringLiteral("Version"));
    auto *espera = new QLabel(QStringLiteral("Cargando..."), this);
    espera->setStyleSheet(QStringLiteral("color: #c9d8ec;"));

    auto *textos = new QVBoxLayout;
    textos->addWidget(titulo);
    textos->addWidget(descripcion);
    textos->addSpacing(12);
    textos->addWidget(version);
    textos->addStretch();
    textos->addWidget(espera);

    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(28, 28, 36, 24);
    fila->setSpacing(24);
    fila->addWidget(logo, 0, Qt::AlignTop);
    fila->addLayout(textos);
    // The size follows the laid-out content but never drops below 480 by 200; a size hint of 400
    // by 230 gives 480 by 230, which is then fixed so the frameless splash cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(480, 200)));
}

} // namespace nbx
