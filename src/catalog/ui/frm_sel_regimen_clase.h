#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace nbx {

// Choice of a customs regime and class whose required fields an editor marks (the shipping-document
// and the invoice editors). "Cargar Datos" stores them in the session record (RegimenElegido,
// ClaseElegida) and closes with OK.
class Tdevselregcla : public QDialog
{
    Q_OBJECT

public:
    explicit Tdevselregcla(QWidget *parent = nullptr);

    // Fills both lists; false when they could not be read (shown with the caller's module).
    bool Iniciar(const QString &modulo);

    QTableWidget *TablaRegimenes() const { return m_regimenes; }
    QTableWidget *TablaClases() const { return m_clases; }
    QPushButton *BotonCargar() const { return m_cargar; }

private:
    void cargarDatos();

    QTableWidget *m_regimenes = nullptr;
    QTableWidget *m_clases = nullptr;
    QPushButton *m_cargar = nullptr;
    QPushButton *m_cancelar = nullptr;
};

} // namespace nbx
