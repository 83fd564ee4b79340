#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTableWidget;

namespace nbx {

class ComboListado;

// Choice of the master bill of lading of a house document: the masters of an importer (of all
// importers while none is chosen), newest first. Resultado() is the chosen id_bl as text, "0"
// when cancelled.
class Tblmasters : public QDialog
{
    Q_OBJECT

public:
    explicit Tblmasters(QWidget *parent = nullptr);

    // Fills the lists; false when they could not be read (shown).
    bool Iniciar(const QString &idImportador = {});
    QString Resultado() const { return m_resultado; }

    ComboListado *ComboImportador() const { return m_importador; }
    QTableWidget *Tabla() const { return m_tabla; }
    QPushButton *BotonAceptar() const { return m_aceptar; }
    QPushButton *BotonCancelar() const { return m_cancelar; }

private:
    bool cargarMasters();
    void filaElegida();

    ComboListado *m_importador = nullptr;
    QTableWidget *m_tabla = nullptr;
    QPushButton *m_aceptar = nullptr;
    QPushButton *m_cancelar = nullptr;
    QString m_elegido;
    QString m_resultado = QStringLiteral("0");
};

} // namespace nbx
