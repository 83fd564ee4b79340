#pragma once

#include "app/usuarios.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace nbx {

// User management: a grid of the users whose profile exists and a detail panel that the toolbar
// commands open for a new user, for editing or for setting a password.
class TfrmEmpleados : public QDialog
{
    Q_OBJECT
public:
    enum class Modo { Consulta, Nuevo, Modificar, Clave };

    // tabla is the users table; its name gives the help keyword "#" + tabla.
    TfrmEmpleados(const QString &tabla, const QString &clave, const QString &titulo,
                  QWidget *parent = nullptr);

    Modo modo() const { return m_modo; }
    // id_usuario of the focused grid row; 0 when none.
    qint64 idActual() const;

    void BotonNuevoClick();
    void BotonModificarClick();
    void BotonClaveClick();
    void BotonBorrarClick();
    void BotonActualizarClick();
    void BotonGuardarClick();

private:
    void crearControles();
    // Reloads the grid and focuses the row of id (the last row when id is not listed).
    void cargar(qint64 id = 0);
    void mostrarUsuario();
    void limpiarCampos();
    void cambiarModo(Modo modo);
    DatosUsuario datosDelFormulario() const;
    void llenarLista(QComboBox *combo, const Listado &opciones);
    void elegirId(QComboBox *combo, const QString &id);
    void informar(const QString &texto);
    // Shows every message; true when there was none.
    bool sinMensajes(const QStringList &mensajes);

    void guardarModificacion();
    void guardarNuevo();
    void guardarClave();

    AlmacenUsuarios m_almacen;
    Modo m_modo = Modo::Consulta;

    QTableView *m_grid = nullptr;
    QStandardItemModel *m_modelo = nullptr;
    QLabel *m_pie = nullptr;
    QLineEdit *m_usuario = nullptr;
    QLineEdit *m_descripcion = nullptr;
    QLineEdit *m_nombre = nullptr;
    QLineEdit *m_apellido1 = nullptr;
    QLineEdit *m_apellido2 = nullptr;
    QLineEdit *m_email = nullptr;
    QComboBox *m_estado = nullptr;
    QComboBox *m_genero = nullptr;
    QComboBox *m_perfil = nullptr;
    QLineEdit *m_clave1 = nullptr;
    QLineEdit *m_clave2 = nullptr;
    QLabel *m_etiquetaClave1 = nullptr;
    QLabel *m_etiquetaClave2 = nullptr;
    QPushButton *m_guardar = nullptr;
};

} // namespace nbx
