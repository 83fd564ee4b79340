#pragma once

#include "catalog/edicion_producto.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace nbx {

class ModeloArancel;

// "Producto": the record window of one product. The edit object does the work; this window binds
// the controls to it.
class Tproducto : public QDialog
{
    Q_OBJECT

public:
    explicit Tproducto(QWidget *parent = nullptr);
    ~Tproducto() override;

    // Prepares a new product (clave may carry the supplier and importer to start with) or loads
    // an existing one. False after showing why: the caller does not show the window.
    bool iniciar(const ClaveProducto &clave, bool nuevo);
    // Called after every save.
    void alGuardar(std::function<void()> refrescar);
    EdicionProducto &Edicion() { return *m_edicion; }
    // The code of the last product saved; nullopt when nothing was saved.
    std::optional<QString> CodigoGuardado() const { return m_edicion->codigoGuardado(); }

    QLineEdit *text_codigo() const { return m_codigo; }
    QComboBox *clboxPartida() const { return m_partida; }
    QPushButton *btnBuscarPartida() const { return m_buscarPartida; }
    QLineEdit *text_descripcion() const { return m_descripcion; }
    QLineEdit *edDescripcionFactura() const { return m_descripcionFactura; }
    QComboBox *box_medida() const { return m_medida; }
    QPlainTextEdit *edCaracteristicas() const { return m_caracteristicas; }
    QComboBox *box_origen() const { return m_origen; }
    QComboBox *clboxImportador() const { return m_importador; }
    QComboBox *clboxProveedor() const { return m_proveedor; }
    QLineEdit *text_marca() const { return m_marca; }
    QLineEdit *text_modelo() const { return m_modelo; }
    QComboBox *box_estado() const { return m_estado; }
    QLabel *ImgPartida() const { return m_imagen; }
    QTableWidget *Lupa() const { return m_lupa; }
    QPushButton *BotonGuardar() const { return m_guardar; }
    QPushButton *BotonCerrar() const { return m_cerrar; }
    QAction *BotonDescripcionesMinimas() const { return m_descripcionesMinimas; }
    QAction *BotonCaracteristicas() const { return m_caracteristicasItem; }

public slots:
    void BotonGuardarClick();
    void BotonAgregarImagenClick();
    void BotonEliminarImagenClick();
    void BotonDescripcionesMinimasClick();
    void BotonCaracteristicasClick();
    void BotonBuscarPartidaClick();
    void LupaDobleClick(int fila);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void mostrar();
    void mostrarSugerencias();
    void leerControles();
    void alSalirCodigo();
    void alCambiarPartida(const QString &texto);
    void abrirDetalle(DetalleProducto detalle);

    Interlocutor m_interlocutor;
    std::unique_ptr<EdicionProducto> m_edicion;
    ModeloArancel *m_modeloPartidas = nullptr;
    bool m_llenando = false;

    QLineEdit *m_codigo = nullptr;
    QComboBox *m_partida = nullptr;
    QPushButton *m_buscarPartida = nullptr;
    QTableWidget *m_lupa = nullptr;
    QLineEdit *m_descripcion = nullptr;
    QLineEdit *m_descripcionFactura = nullptr;
    QComboBox *m_medida = nullptr;
    QPlainTextEdit *m_caracteristicas = nullptr;
    QComboBox *m_origen = nullptr;
    QComboBox *m_importador = nullptr;
    QComboBox *m_proveedor = nullptr;
    QLineEdit *m_marca = nullptr;
    QLineEdit *m_modelo = nullptr;
    QComboBox *m_estado = nullptr;
    QLabel *m_imagen = nullptr;
    QPushButton *m_guardar = nullptr;
    QPushButton *m_cerrar = nullptr;
    QAction *m_descripcionesMinimas = nullptr;
    QAction *m_caracteristicasItem = nullptr;
};

// Opens the product window modally: new (clave may hold supplier and importer) or the product of
// clave. refrescar runs after every save. The code of the last product saved, or nullopt.
std::optional<QString> AbrirProducto(QWidget *padre, const ClaveProducto &clave, bool nuevo,
                                     std::function<void()> refrescar = {});

} // namespace nbx
