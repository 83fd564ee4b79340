#pragma once

#include <QDialog>

namespace nbx {

// The start-up splash: the application title and the version of the program.
class TfrmPresentacion : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPresentacion(QWidget *parent = nullptr);
};

} // namespace nbx
