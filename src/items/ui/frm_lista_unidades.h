#pragma once

#include "catalog/ui/ventanas_item.h"
#include "items/unidades_item.h"

#include <QDialog>

class QAction;
class QStatusBar;
class QToolBar;

namespace nbx {

class DelegadoItems;
class GrillaItem;

// The unit list of one invoice line (aircraft, machinery or vessels) over the line's rows in the
// scratch table its opener made. "&Guardar" replaces the line's rows and closes with Accepted;
// "&Cerrar" closes without storing.
class TfrmListaUnidades : public QDialog
{
    Q_OBJECT

public:
    TfrmListaUnidades(TipoUnidad tipo, const ContextoItem &contexto, QWidget *parent = nullptr);

    // Lists, rows and the marks of the session's last chosen regime and class. False (after the
    // box) when the rows cannot be read: the window must not be shown then.
    bool Iniciar();

    ListaUnidades &Lista() { return m_lista; }
    GrillaItem *Grilla() const { return m_grilla; }
    QStatusBar *Estado() const { return m_estado; }

public slots:
    void BotonGuardarClick();
    void BotonImportarClick();

private:
    void marcar();

    ListaUnidades m_lista;
    bool m_soloLectura = false;
    QToolBar *m_barra = nullptr;
    QAction *m_botonGuardar = nullptr;
    QAction *m_botonCerrar = nullptr;
    QAction *m_botonImportar = nullptr;
    DelegadoItems *m_delegado = nullptr;
    GrillaItem *m_grilla = nullptr;
    QStatusBar *m_estado = nullptr;
};

// The three windows by their names.
class TfrmListaAeros : public TfrmListaUnidades
{
    Q_OBJECT
public:
    explicit TfrmListaAeros(const ContextoItem &c, QWidget *parent = nullptr)
        : TfrmListaUnidades(TipoUnidad::Aeronaves, c, parent)
    {
    }
};

class TfrmListaMaq : public TfrmListaUnidades
{
    Q_OBJECT
public:
    explicit TfrmListaMaq(const ContextoItem &c, QWidget *parent = nullptr)
        : TfrmListaUnidades(TipoUnidad::Maquinaria, c, parent)
    {
    }
};

class TfrmListaEmbarcaciones : public TfrmListaUnidades
{
    Q_OBJECT
public:
    explicit TfrmListaEmbarcaciones(const ContextoItem &c, QWidget *parent = nullptr)
        : TfrmListaUnidades(TipoUnidad::Embarcaciones, c, parent)
    {
    }
};

} // namespace nbx
