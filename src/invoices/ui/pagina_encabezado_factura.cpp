/*
 * Creates the page's Designer form and builds it on this widget; the destructor is defined here,
 * where the form type is complete, so the unique_ptr can delete it.
 */
#include "invoices/ui/pagina_encabezado_factura.h"

#include "ui_pagina_encabezado_factura.h"

namespace nbx {

PaginaEncabezadoFactura::PaginaEncabezadoFactura(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::PaginaEncabezadoFactura>())
{
    m_ui->setupUi(this);
}

PaginaEncabezadoFactura::~PaginaEncabezadoFactura() = default;

} // namespace nbx
