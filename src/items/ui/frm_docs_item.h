#pragma once

#include "catalog/ui/ventanas_item.h"
#include "items/edicion_documentos_soporte.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace nbx {

class CajaFecha;
class ComboElementos;

// "Agregar Documentos": the supporting documents of every line of the invoice that is open in
// the invoice editor. The controls over an EdicionDocumentosSoporte; modal, Accepted after
// "&Aceptar" wrote the scratch table. The lines come in ContextoItem::extra (extra_documentos).
class TfrmDocsItem : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDocsItem(QWidget *parent = nullptr);
    ~TfrmDocsItem() override;

    // Reads the catalogues and the scratch rows. False, after the error box, when that failed:
    // the window must not be shown then.
    bool Iniciar(const ContextoItem &contexto);

    EdicionDocumentosSoporte &Edicion() { return m_edicion; }
    QTableView *GrillaLineas() const { return m_grillaLineas; }
    QTableView *GrillaDocumentos() const { return m_grillaDocumentos; }
    QListWidget *ListaRequeridos() const { return m_requeridos; }

public slots:
    void BotonAceptarClick();
    void BotonFiltroClick();
    void BotonCargaCSVClick();
    void BotonExportarCSVClick();
    void BotonAgregarClick();
    void ListaRequeridosClick();

private:
    void construir();
    void mostrarRequeridos();
    void tipoElegido();
    void lineaEnfocada();
    void eliminarDocumentos();

    EdicionDocumentosSoporte m_edicion;

    QAction *m_botonAceptar = nullptr;
    QAction *m_botonFiltro = nullptr;
    QAction *m_botonCargaCSV = nullptr;
    QAction *m_botonExportarCSV = nullptr;
    QAction *m_botonSalir = nullptr;
    QTableView *m_grillaLineas = nullptr;
    QPlainTextEdit *m_necesidad = nullptr;
    QListWidget *m_requeridos = nullptr;
    ComboElementos *m_tipo = nullptr;
    ComboElementos *m_permiso = nullptr;
    QLabel *m_prefijo = nullptr;
    QLineEdit *m_numero = nullptr;
    CajaFecha *m_expedicion = nullptr;
    CajaFecha *m_vencimiento = nullptr;
    QPushButton *m_botonAgregar = nullptr;
    QTableView *m_grillaDocumentos = nullptr;
};

} // namespace nbx
