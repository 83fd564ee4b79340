#pragma once

#include <QDialog>

class QLabel;

namespace nbx {

// The About box; in the digital-file information mode it shows the legal notice in place of the
// address of the office.
class TfrmAcerca : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAcerca(bool informacionExpediente = false, QWidget *parent = nullptr);

    QLabel *aviso() const { return m_aviso; }
    QLabel *direccion() const { return m_direccion; }

private:
    QLabel *m_aviso = nullptr;
    QLabel *m_direccion = nullptr;
};

} // namespace nbx
