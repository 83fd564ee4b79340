#pragma once

#include "catalog/registro_generico.h"

#include <QDialog>

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <optional>

#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nbx {

class CajaFecha;

// Generic record dialog: one labelled control per column of a table, saved with one INSERT or
// UPDATE. On success the accepted flag is 1 and the chosen id holds the record's key.
class TfrmAgregar : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAgregar(QWidget *parent = nullptr);
    ~TfrmAgregar() override;

    // Inputs, set before Preparar. Names and definitions come from the program, never from a user.
    void EstablecerConexion(const QSqlDatabase &db) { m_conexion = db; }
    // Captions separated by "|", one per column in table order.
    void EstablecerTitulos(const QString &titulos) { m_titulos = titulos; }
    // "columna,tabla,clave,mostrar[,condición]" or a fixed "%listado%".
    void EstablecerListas(const QStringList &definiciones) { m_listas = definiciones; }
    void EstablecerCasillas(const QStringList &columnas) { m_casillas = columnas; }
    // Column names each followed by ";".
    void EstablecerSoloLectura(const QString &columnas) { m_soloLectura = columnas; }
    void EstablecerRequeridos(const QString &columnas) { m_requeridos = columnas; }
    void EstablecerTituloRegistro(const QString &titulo) { m_tituloRegistro = titulo; }

    // False when the record to modify is gone or a row could not be built (both shown): the
    // caller then drops the window without showing it.
    bool Preparar(const QString &tabla, const QString &campoClave, const QString &valorClave, bool agregando);

    // The key of the row it saved; nullopt until "Aceptar" saved one.
    const std::optional<QString> &ClaveGuardada() const { return m_claveGuardada; }

    QWidget *Control(const QString &columna) const;
    QLabel *Etiqueta(const QString &columna) const;
    QStringList Columnas() const;
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

public slots:
    void cmdAceptarClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    std::optional<QString> m_claveGuardada;
    struct Fila
    {
        ColumnaRegistro columna;
        QLabel *etiqueta = nullptr;
        QLineEdit *texto = nullptr;
        QComboBox *lista = nullptr;
        QCheckBox *casilla = nullptr;
        CajaFecha *fecha = nullptr;
        QWidget *control() const;
    };

    bool construirFila(int indice, const QSqlRecord &registro, QString *error);
    QString tituloDe(int indice, const QString &columna) const;

    QSqlDatabase m_conexion;
    QString m_titulos;
    QStringList m_listas;
    QStringList m_casillas;
    QString m_soloLectura;
    QString m_requeridos;
    QString m_tituloRegistro;

    QString m_tabla;
    QString m_campoClave;
    QString m_valorClave;
    bool m_agregando = true;
    std::unique_ptr<RegistroGenerico> m_registro;
    QList<Fila> m_filas;

    QWidget *m_contenido = nullptr;
    QFormLayout *m_formulario = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
};

} // namespace nbx
