#pragma once

#include "app/interlocutor.h"
#include "items/edicion_caracteristicas.h"

#include <QDialog>
#include <QList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace nbx {

// "Caracteristicas por Item ": the coded characteristics of one invoice line or one product, over
// the scratch table its opener made. "Guardar" replaces the item's rows and closes with Accepted;
// a failure leaves the window open with the user's rows.
class TfrmCaracteristicasDVA : public QDialog
{
    Q_OBJECT

public:
    TfrmCaracteristicasDVA(const DestinoMinimas &destino, const QString &partida, bool soloLectura,
                           QWidget *parent = nullptr);
    ~TfrmCaracteristicasDVA() override;

    // Reads the catalogues and rows and, for an item without rows, offers the suggested labels.
    // False (after the error box) when the window must not be shown.
    bool Iniciar();

    EdicionCaracteristicas &Edicion() { return m_edicion; }
    QTableView *Grilla() const { return m_grilla; }
    QComboBox *Catalogo() const { return m_catalogo; }
    QComboBox *Descripciones() const { return m_descripciones; }
    QLineEdit *Texto() const { return m_texto; }
    // -1 while the panel adds a row, else the row being modified.
    int FilaModificada() const { return m_fila; }

    // Chooses a label and a value of the lists by their codes (as a click would).
    bool ElegirEtiqueta(const QString &codigo);
    bool ElegirValor(const QString &codigo);

public slots:
    void BotonAgregarClick();
    void BotonNuevoClick();
    void BotonBorrarClick();
    void BotonGuardarClick();
    void BotonImportarClick();
    void BotonExportarClick();
    void BotonInformacionClick();
    void BotonSugeridasClick();

private:
    void construir(bool producto, const QString &item);
    void llenarValores();
    void valorElegido();
    void filaElegida(int fila);
    void modoAgregar();

    Interlocutor m_interlocutor;
    EdicionCaracteristicas m_edicion;
    bool m_soloLectura = false;
    int m_fila = -1;
    QList<ValorCatalogo> m_valores;

    QTableView *m_grilla = nullptr;
    QComboBox *m_catalogo = nullptr;
    QComboBox *m_descripciones = nullptr;
    QLineEdit *m_texto = nullptr;
    QLabel *m_modo = nullptr;
    QPushButton *m_agregar = nullptr;
    QPushButton *m_borrar = nullptr;
    QList<QAction *> m_cambios;
};

} // namespace nbx
