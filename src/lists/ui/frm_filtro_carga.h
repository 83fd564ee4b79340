#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSqlDatabase;

namespace nbx {

// The load filter of the lists: a date range and, in the full form, supplier, importer, customs
// office, class, regime and declaration. It reads and writes section "dua" of the settings file
// and leaves the choices in the session (FechaDesde, FechaHasta, FiltroImportador, ...).
class TfrmFiltrodeCarga : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFiltrodeCarga(QWidget *parent = nullptr);

    // Reads the stored filter, fills the lists and proposes the dates. soloFechas hides every
    // panel but "Filtro de Fechas" (the stored importer still applies).
    void Preparar(bool soloFechas);
    bool Aceptado() const { return m_aceptado; }

    QDateEdit *dtFechaInicio() const { return m_inicio; }
    QDateEdit *dtFechaFin() const { return m_fin; }
    QLineEdit *txtdeclaracion() const { return m_declaracion; }
    QComboBox *cmbProveedor() const { return m_proveedor; }
    QComboBox *cmbImportador() const { return m_importador; }
    QComboBox *cmbAduana() const { return m_aduana; }
    QComboBox *cmbClase() const { return m_clase; }
    QComboBox *cmbRegimen() const { return m_regimen; }
    QGroupBox *PanelFechas() const { return m_panelFechas; }
    QPushButton *BotonAceptar() const { return m_aceptar; }
    QPushButton *BotonCancelar() const { return m_cancelar; }

    // The code kept by a list box for its current entry; empty when none.
    static QString CodigoElegido(const QComboBox *lista);

public slots:
    void BotonAceptarClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QComboBox *nuevaLista(const QString &nombre, int columnaVisible);
    void llenar(QComboBox *lista, const QSqlDatabase &db, const QString &sql);
    static void elegir(QComboBox *lista, const QString &codigo);

    QDateEdit *m_inicio = nullptr;
    QDateEdit *m_fin = nullptr;
    QLineEdit *m_declaracion = nullptr;
    QComboBox *m_proveedor = nullptr;
    QComboBox *m_importador = nullptr;
    QComboBox *m_aduana = nullptr;
    QComboBox *m_clase = nullptr;
    QComboBox *m_regimen = nullptr;
    QGroupBox *m_panelFechas = nullptr;
    QList<QGroupBox *> m_otrosPaneles;
    QPushButton *m_aceptar = nullptr;
    QPushButton *m_cancelar = nullptr;
    bool m_aceptado = false;
};

} // namespace nbx
