#pragma once

#include "shipping/edicion_documento.h"
#include "shipping/marcas_regimen.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class QToolBar;

namespace nbx {

class ComboListado;
class DelegadoContenedores;
class ModeloContenedores;

// Editor of one shipping document with its containers (DUA grid) and equipment (DUCA grid): the
// controls over an EdicionDocumento, which holds the document and its flows. Modal; after a save
// it closes with Accepted.
class TfrmDocumento : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDocumento(QWidget *parent = nullptr);
    ~TfrmDocumento() override;

    // Prepares a new document (idBl 0) or loads a stored one. False, after the error box, when a
    // step failed: the window must not be shown then.
    bool Iniciar(bool nuevo, qint64 idBl);

    qint64 IdDocumento() const { return m_edicion.id(); }
    // A linked declaration carries an electronic signature: nothing can be saved.
    bool Bloqueado() const { return m_edicion.bloqueado(); }
    bool Guardado() const { return m_edicion.guardado(); }
    const InstantaneaDocumento *Instantanea() const { return m_edicion.instantanea(); }
    EdicionDocumento &Edicion() { return m_edicion; }

    ModeloContenedores *ModeloDua() const { return m_edicion.modeloDua(); }
    ModeloContenedores *ModeloDuca() const { return m_edicion.modeloDuca(); }
    QTableView *GrillaDua() const { return m_grillaDua; }
    QTableView *GrillaDuca() const { return m_grillaDuca; }
    DelegadoContenedores *DelegadoDuca() const { return m_delegadoDuca; }

public slots:
    void BotonGuardarClick();
    void BotonCerrarClick();
    void BotonImportadorClick();
    void botonmasterClick();
    void btnconsultaregClick();
    void ImportarDatosDuaClick();
    void ImportarDatosDucaClick();
    void EnlaceManifiestoClick();
    void EnlaceBLClick();

private:
    void construir();
    QWidget *construirEncabezado();
    QWidget *construirPestanaDua();
    QWidget *construirPestanaDuca();
    QTableView *construirGrilla(ModeloContenedores *modelo, DelegadoContenedores *delegado,
                                const QString &nombre);

    void cargarListas();
    void mostrarDocumento();
    void aplicarPredeterminados();
    void aplicarBloqueo();
    void llenarCombo(ComboListado *combo, int lista, const QString &nombre);

    void importadorElegido();
    void tipoElegido();
    void paisElegido(ComboListado *pais, ComboListado *puerto);
    bool validarFecha(QLineEdit *caja);
    bool validarFormulario();
    void confirmarEdiciones();

    void escribirFormulario();

    void aplicarMarcas(const MarcasRegimen &marcas, const QString &regimen, const QString &clase);
    void abrirEnlace(const QString &url, const QString &titulo, const QString &sinUrl);
    void importarCsv(ModeloContenedores *modelo);

    EdicionDocumento m_edicion;
    QString m_master = QStringLiteral("0");
    bool m_cargando = false;
    bool m_guardando = false;
    bool m_validandoFecha = false;
    int m_limiteManifiesto = 20;
    QString m_urlManifiesto;
    QString m_urlBL;

    QToolBar *m_barra = nullptr;
    QAction *m_botonGuardar = nullptr;
    QAction *m_botonCerrar = nullptr;
    QAction *m_consultaRegimen = nullptr;

    ComboListado *m_importador = nullptr;
    QPushButton *m_botonImportador = nullptr;
    QLineEdit *m_direccion = nullptr;
    ComboListado *m_tipo = nullptr;
    QLineEdit *m_idBl = nullptr;
    QLineEdit *m_numero = nullptr;
    QLineEdit *m_serie = nullptr;
    QLineEdit *m_fecha = nullptr;
    QLineEdit *m_manifiesto = nullptr;
    QLineEdit *m_fechaManifiesto = nullptr;
    ComboListado *m_emisor = nullptr;
    QLineEdit *m_bultos = nullptr;
    ComboListado *m_tipoMarca = nullptr;
    QPlainTextEdit *m_marcas = nullptr;
    QLineEdit *m_transportista = nullptr;
    QGroupBox *m_grupoEmbarque = nullptr;
    QGroupBox *m_grupoDestino = nullptr;
    ComboListado *m_paisEmbarque = nullptr;
    ComboListado *m_puertoEmbarque = nullptr;
    ComboListado *m_paisDestino = nullptr;
    ComboListado *m_puertoDestino = nullptr;
    QLineEdit *m_maniMaster = nullptr;
    QPushButton *m_botonMaster = nullptr;
    QLabel *m_enlaceManifiesto = nullptr;
    QLabel *m_enlaceBL = nullptr;
    QLabel *m_regimenConsultado = nullptr;
    QLabel *m_leyendaMarcas = nullptr;
    QTabWidget *m_pestanas = nullptr;
    ComboListado *m_tipoContenedor = nullptr;
    ComboListado *m_emisorMarchamo = nullptr;
    DelegadoContenedores *m_delegadoDua = nullptr;
    DelegadoContenedores *m_delegadoDuca = nullptr;
    QTableView *m_grillaDua = nullptr;
    QTableView *m_grillaDuca = nullptr;
    QStatusBar *m_estado = nullptr;

    // Captions that take the regime marks: the label and its text without mark.
    QHash<CampoRegimen, std::pair<QWidget *, QString>> m_titulosMarcables;
};

// Opens the editor modally: a new document, or the stored one with this id. The id when it was
// saved (also published in the editors' result globals), nullopt otherwise.
std::optional<qint64> AbrirDocumentoEmbarque(QWidget *parent, bool nuevo, qint64 idBl);

} // namespace nbx
