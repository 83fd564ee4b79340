#pragma once

#include "app/interlocutor.h"
#include "items/edicion_nombre_comercial.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nbx {

// "Descripcion - Nombre comercial por Item ": the coded commercial name of one invoice line or one
// product, over the scratch table its opener made. "Aceptar" stores the entry and closes with
// Accepted; a refusal or a failure leaves the window open with what the user chose.
class TfrmComercialItemDVA : public QDialog
{
    Q_OBJECT

public:
    TfrmComercialItemDVA(const DestinoMinimas &destino, const QString &partida, bool soloLectura,
                         QWidget *parent = nullptr);

    // False (after the error box) when the window must not be shown.
    bool Iniciar();

    EdicionNombreComercial &Edicion() { return m_edicion; }
    QComboBox *Catalogo() const { return m_catalogo; }
    QComboBox *Descripciones() const { return m_descripciones; }
    QLineEdit *Texto() const { return m_texto; }
    QLabel *Sugerencia() const { return m_sugerencia; }
    bool ElegirEtiqueta(const QString &codigo);
    bool ElegirValor(const QString &codigo);

public slots:
    void BotonAceptarClick();

private:
    void construir(bool producto, const QString &item);
    void llenarValores();
    void valorElegido();

    Interlocutor m_interlocutor;
    EdicionNombreComercial m_edicion;
    bool m_soloLectura = false;
    QList<ValorCatalogo> m_valores;

    QComboBox *m_catalogo = nullptr;
    QComboBox *m_descripciones = nullptr;
    QLineEdit *m_texto = nullptr;
    QLabel *m_sugerencia = nullptr;
    QLabel *m_leyendaSugerencia = nullptr;
    QPushButton *m_aceptar = nullptr;
};

} // namespace nbx
