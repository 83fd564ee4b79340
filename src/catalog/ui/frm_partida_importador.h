#pragma once

#include "catalog/partidas_utilizadas.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace nbx {

class ModeloArancel;

// "Partida por Importador": one tariff line used by an importer, with its own description and an
// optional picture. TfrmPartidaxProveedor is the same window for a supplier.
class TfrmPartidaxImportador : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPartidaxImportador(QWidget *parent = nullptr);
    ~TfrmPartidaxImportador() override;

    // New, or the row to edit (by id when given, else the owner's first row of the line). False
    // after showing why: the caller does not show the window.
    bool iniciar(bool nuevo, const QString &partida, qint64 idDuenio, qint64 id = 0);
    void alGuardar(std::function<void()> refrescar);
    EdicionPartidaUtilizada &Edicion() { return *m_edicion; }
    std::optional<QString> CodigoGuardado() const { return m_edicion->codigoGuardado(); }

    QComboBox *clboxImportador() const { return m_duenio; }
    QComboBox *clboxPartida() const { return m_partida; }
    QPushButton *btnBuscarPartida() const { return m_buscarPartida; }
    QLineEdit *text_descripcion() const { return m_descripcion; }
    QTextBrowser *PanelImportador() const { return m_panelDuenio; }
    QTextBrowser *PanelPartida() const { return m_panelPartida; }
    QLabel *ImgPartida() const { return m_imagen; }
    QPushButton *BotonGuardar() const { return m_guardar; }

public slots:
    void BotonGuardarClick();
    void BotonBuscarPartidaClick();
    void BotonAgregarImagenClick();
    void BotonEliminarImagenClick();

protected:
    TfrmPartidaxImportador(DuenioPartida duenio, QWidget *parent);

private:
    void alElegirDuenio();
    void alElegirPartida(const QString &texto);
    void mostrar();

    Interlocutor m_interlocutor;
    std::unique_ptr<EdicionPartidaUtilizada> m_edicion;
    ModeloArancel *m_modeloPartidas = nullptr;
    bool m_llenando = false;
    QComboBox *m_duenio = nullptr;
    QComboBox *m_partida = nullptr;
    QPushButton *m_buscarPartida = nullptr;
    QLineEdit *m_descripcion = nullptr;
    QTextBrowser *m_panelDuenio = nullptr;
    QTextBrowser *m_panelPartida = nullptr;
    QLabel *m_imagen = nullptr;
    QPushButton *m_guardar = nullptr;
};

// Opens the window of the importer's (supplier's) tariff line modally; refrescar runs after a
// save. The tariff line saved, or nullopt.
std::optional<QString> AbrirPartidaUtilizada(QWidget *padre, DuenioPartida duenio, bool nuevo,
                                             const QString &partida, qint64 idDuenio, qint64 id,
                                             std::function<void()> refrescar = {});

} // namespace nbx
