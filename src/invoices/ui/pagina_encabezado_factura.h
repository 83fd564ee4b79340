#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class PaginaEncabezadoFactura;
}

namespace nbx {

// The " Datos generales " page of the invoice editor, laid out in its Designer form: the header
// boxes with their original control names. TfrmFactura binds them to the edit object.
class PaginaEncabezadoFactura : public QWidget
{
    Q_OBJECT

public:
    explicit PaginaEncabezadoFactura(QWidget *parent = nullptr);
    ~PaginaEncabezadoFactura() override;

    Ui::PaginaEncabezadoFactura &ui() { return *m_ui; }

private:
    std::unique_ptr<Ui::PaginaEncabezadoFactura> m_ui;
};

} // namespace nbx
