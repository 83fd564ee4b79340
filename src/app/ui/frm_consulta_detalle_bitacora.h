#pragma once

#include "app/detalles_almacenados.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

namespace nbx {

// What the two stored-details windows share: the snapshot times of one document, the kind of
// stored data and "Generar", which exports the chosen text to a file.
class TfrmConsultaDetalleBitacora : public QDialog
{
    Q_OBJECT
public:
    enum class Preparacion { Lista, SinRegistros, Fallo };

    // Lists the snapshot times of the document. Without any, says so (the window is not to be
    // shown); a failed query gives Fallo with the server's message.
    Preparacion Preparar(qint64 id, QString *error = nullptr);

    QComboBox *ComboBox1() const { return m_fechas; }
    QComboBox *ComboBox2() const { return m_tipos; }
    QPushButton *BotonGenerar() const { return m_generar; }
    QPushButton *BotonCancelar() const { return m_cancelar; }

public slots:
    void BotonGenerarClick();

protected:
    TfrmConsultaDetalleBitacora(DocumentoBitacora documento, QWidget *parent);

private:
    DocumentoBitacora m_documento;
    qint64 m_id = 0;
    QComboBox *m_fechas = nullptr;
    QComboBox *m_tipos = nullptr;
    QPushButton *m_generar = nullptr;
    QPushButton *m_cancelar = nullptr;
};

} // namespace nbx
