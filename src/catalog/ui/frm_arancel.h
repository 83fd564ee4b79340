#pragma once

#include "catalog/arancel.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <QTimer>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTextBrowser;

namespace nbx {

// A tariff line chosen in a picker: its code and description.
struct PartidaElegida
{
    QString codigo;
    QString descripcion;
    bool operator==(const PartidaElegida &) const = default;
};

// "Búsqueda en el arancel": the whole tariff in a grid, searched as the user types (in memory,
// in slices, so the window never stops answering), with the tariff and information panes of the
// focused line. Only a line of 10 characters can be chosen.
class TfrmArancel : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmArancel(QWidget *parent = nullptr);
    ~TfrmArancel() override;

    // Opens the window's own connection to the catalogs database (a copy of the session's catalogs
    // connection: same server and account). False after showing the failure: the caller does not
    // show the window.
    bool Iniciar();
    // Loads the tariff; done once, on the first showing (tests call it directly).
    void Cargar();
    // The choice; nullopt until "&Seleccionar" chose a line.
    const std::optional<PartidaElegida> &Elegida() const { return m_elegida; }

    QLineEdit *TextoBuscar() const { return m_texto; }
    QTableView *Vista() const { return m_vista; }
    QTextBrowser *PanelTarifas() const { return m_tarifas; }
    QTextBrowser *PanelInformacion() const { return m_informacion; }
    QLabel *Estado() const { return m_estado; }
    QPushButton *BotonBuscar() const { return m_buscar; }
    QPushButton *BotonSiguiente() const { return m_siguiente; }
    QPushButton *BotonSeleccionar() const { return m_seleccionar; }
    QPushButton *BotonCerrar() const { return m_cerrar; }
    BusquedaArancel *Busqueda() const { return m_busqueda; }
    int Filas() const { return m_indice.filas(); }
    // Fills the panes of the focused line now (they follow the focus on the next turn of the loop).
    void ActualizarPaneles();

public slots:
    void BotonBuscarClick();
    void BotonSiguienteClick();
    void BotonSeleccionarClick();

signals:
    // A search ended (found or not) and its match, if any, is focused.
    void busquedaTerminada(bool encontrada);

protected:
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void buscar(ModoBusqueda modo, bool avisar);
    void alEscribir(const QString &texto);
    void alTerminar(const QString &texto, Coincidencia c);
    void ajustarColumnas();
    QString codigoEnfocado() const;

    QSqlDatabase m_db;
    QString m_nombreConexion;
    IndiceArancel m_indice;
    ModeloArancel *m_modelo = nullptr;
    BusquedaArancel *m_busqueda = nullptr;
    QTableView *m_vista = nullptr;
    QLineEdit *m_texto = nullptr;
    QPushButton *m_buscar = nullptr;
    QPushButton *m_siguiente = nullptr;
    QPushButton *m_seleccionar = nullptr;
    QPushButton *m_cerrar = nullptr;
    QTextBrowser *m_tarifas = nullptr;
    QTextBrowser *m_informacion = nullptr;
    QLabel *m_estado = nullptr;
    QTimer m_paneles;
    QString m_ultimoTexto;
    bool m_avisar = false;
    bool m_cargado = false;
    std::optional<PartidaElegida> m_elegida;
};

} // namespace nbx
