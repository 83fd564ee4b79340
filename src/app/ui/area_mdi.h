#pragma once

#include <QMdiArea>
#include <QPixmap>

class QLabel;

namespace nbx {

// The client area of the main window: the workspace colour, a background picture centred on
// it and the logo in the lower right corner, under the child windows.
class AreaMdi : public QMdiArea
{
    Q_OBJECT
public:
    explicit AreaMdi(QWidget *parent = nullptr);

    void setFondo(const QPixmap &fondo);
    bool tieneFondo() const { return !m_fondo.isNull(); }
    QLabel *logo() const { return m_logo; }

signals:
    void logoDobleClic();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void colocarLogo();

    QPixmap m_fondo;
    QLabel *m_logo = nullptr;
};

} // namespace nbx
