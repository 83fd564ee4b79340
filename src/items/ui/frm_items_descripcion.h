#pragma once

#include "app/interlocutor.h"
#include "catalog/descripciones_minimas.h"

#include <QDialog>
#include <QSqlDatabase>

class QTableWidget;
class QTextBrowser;
class QWidget;

namespace nbx {

// "Items que contienen descripciones minimas ": the lines of the invoice that carry commercial-name
// or characteristic rows, with the deletion of those rows ("Eliminar ", closing with Accepted so
// that the editor refreshes its cells) and their detail page ("Ver Detalle").
class TfrmItemsDescripcion : public QDialog
{
    Q_OBJECT

public:
    TfrmItemsDescripcion(const QSqlDatabase &db, const TablasMinimas &tablas, const QString &tablaLineas,
                         bool soloLectura, QWidget *parent = nullptr);
    ~TfrmItemsDescripcion() override;

    // False (after the error box) when the lines could not be read.
    bool Iniciar();

    QTableWidget *Lista() const { return m_lista; }
    QTextBrowser *Navegador() const { return m_navegador; }
    QWidget *PanelDetalle() const { return m_panel; }
    // The page file shown in the detail panel (empty when none).
    const QString &ArchivoDetalle() const { return m_archivo; }
    bool Marcar(qint64 clave, bool marcada = true);

public slots:
    void Seleccionar();
    void DeshacerSeleccion();
    void BotonEliminarClick();
    void BotonVerDetalleClick();
    void BotonCerrarDetalleClick();

protected:
    void done(int resultado) override;

private:
    void construir();
    void borrarArchivo();

    QSqlDatabase m_db;
    TablasMinimas m_tablas;
    QString m_tablaLineas;
    bool m_soloLectura = false;
    Interlocutor m_interlocutor;
    QString m_archivo;

    QTableWidget *m_lista = nullptr;
    QWidget *m_panel = nullptr;
    QTextBrowser *m_navegador = nullptr;
};

} // namespace nbx
