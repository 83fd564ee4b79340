#pragma once

#include "catalog/ui/ventanas_item.h"
#include "items/edicion_series_adicionales.h"

#include <QDialog>

class QAction;
class QTableView;

namespace nbx {

// The additional series of one invoice line (ContextoItem::idLinea) in the invoice editor's
// scratch table: the controls over an EdicionSeriesAdicionales; modal, Accepted after
// "&Guardar" wrote the scratch rows. Reads nothing of ContextoItem::extra.
class TfrmListaAdicionalesDatos : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmListaAdicionalesDatos(QWidget *parent = nullptr);
    ~TfrmListaAdicionalesDatos() override;

    // False, after the error box, when the rows could not be read: do not show the window then.
    bool Iniciar(const ContextoItem &contexto);

    EdicionSeriesAdicionales &Edicion() { return m_edicion; }
    QTableView *Grilla() const { return m_grilla; }

public slots:
    void BotonGuardarClick();
    void BotonImportarClick();
    void AgregarFila();
    void EliminarFila();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    EdicionSeriesAdicionales m_edicion;
    QAction *m_botonGuardar = nullptr;
    QAction *m_botonImportar = nullptr;
    QAction *m_botonCerrar = nullptr;
    QAction *m_agregarFila = nullptr;
    QAction *m_eliminarFila = nullptr;
    QTableView *m_grilla = nullptr;
};

} // namespace nbx
