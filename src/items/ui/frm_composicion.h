#pragma once

#include "catalog/ui/ventanas_item.h"
#include "items/edicion_composicion.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace nbx {

class ComboElementos;

// "Composición": the pairs of catalogue table and entry of one invoice line
// (ContextoItem::idLinea) in the invoice editor's scratch table. The controls over an
// EdicionComposicion; modal, Accepted after "Guardar" wrote the scratch rows. Reads nothing of
// ContextoItem::extra.
class TfrmComposicion : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmComposicion(QWidget *parent = nullptr);
    ~TfrmComposicion() override;

    // False, after the error box, when the rows could not be read: do not show the window then.
    bool Iniciar(const ContextoItem &contexto);

    EdicionComposicion &Edicion() { return m_edicion; }
    ComboElementos *ComboTablas() const { return m_tablas; }
    ComboElementos *ComboDescripciones() const { return m_descripciones; }
    QTableView *DatosLista() const { return m_grilla; }

public slots:
    void BotonAgregarClick();
    void BotonGuardarClick();
    void EliminarFila();

private:
    void tablaElegida();

    EdicionComposicion m_edicion;
    ComboElementos *m_tablas = nullptr;
    ComboElementos *m_descripciones = nullptr;
    QTableView *m_grilla = nullptr;
    QPushButton *m_botonAgregar = nullptr;
    QPushButton *m_botonGuardar = nullptr;
    QPushButton *m_botonCerrar = nullptr;
};

} // namespace nbx
