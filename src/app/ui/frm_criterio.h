#pragma once

#include "app/sesion.h"

#include "app/datos.h"

#include <QDialog>
#include <QHash>
#include <QSqlDatabase>

class QAction;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace nbx {

// Choice of one or several rows of a query, shown as a list with optional check boxes. The
// chosen return values go to the chosen id of the session, joined by ","; the column widths are
// kept per user under the title.
class TfrmCriterio : public QDialog
{
    Q_OBJECT

public:
    // What the user chose (Aceptado 0 until accepted); also published in the selection globals.
    const Seleccion &Eleccion() const { return m_eleccion; }
    explicit TfrmCriterio(QWidget *parent = nullptr);
    ~TfrmCriterio() override;

    // Before Iniciar. The main connection defaults to the documents one, the second to the
    // catalogs one.
    void EstablecerConexion(const QSqlDatabase &db) { m_conexion = db; }
    void EstablecerConexionSecundaria(const QSqlDatabase &db) { m_secundaria = db; }
    // A field shown through a table: "tabla,clave,mostrar,marca" ("%lista%" reads it on the second
    // connection).
    void AgregarBusqueda(const QString &campo, const QString &definicion);
    void EstablecerCasillas(bool casillas) { m_casillas = casillas; }
    void EstablecerSeleccionMultiple(bool multiple);
    void OcultarTodos();

    // Fields and captions comma-separated, as many of one as of the other; columnaRetorno -1
    // returns the first field, k the (k+1)-th. False when anything failed (shown).
    bool Iniciar(const QString &sql, const QString &campos, int columnaRetorno, const QString &titulo,
                 const QString &columnas, const Parametros &parametros = {});

    QTreeWidget *Lista() const { return m_lista; }
    QAction *BotonSeleccionar() const { return m_seleccionar; }
    QAction *BotonTodos() const { return m_todos; }
    QAction *BotonNinguno() const { return m_ninguno; }
    QAction *BotonCerrar() const { return m_cerrar; }
    QStatusBar *BarraEstado() const { return m_estado; }

public slots:
    void BotonSeleccionarClick();
    void BotonTodosClick();
    void BotonNingunoClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void done(int r) override;

private:
    Seleccion m_eleccion;
    void marcarTodos(bool marcado);
    void guardarAnchos();

    QSqlDatabase m_conexion;
    QSqlDatabase m_secundaria;
    QHash<QString, QString> m_busquedas;
    bool m_casillas = true;
    bool m_multiple = true;
    bool m_iniciado = false;
    bool m_anchosGuardados = false;
    QString m_titulo;

    QToolBar *m_barra = nullptr;
    QAction *m_seleccionar = nullptr;
    QAction *m_todos = nullptr;
    QAction *m_ninguno = nullptr;
    QAction *m_cerrar = nullptr;
    QTreeWidget *m_lista = nullptr;
    QStatusBar *m_estado = nullptr;
};

} // namespace nbx
