#pragma once

#include "app/interlocutor.h"
#include "catalog/descripciones_minimas.h"

#include <QDialog>
#include <QSqlDatabase>

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace nbx {

// "Copiar Descripciones y Caracteristicas por Item": copies the minimum description of the chosen
// line to the ticked lines of the invoice, in the editor's scratch tables and in its lines table
// (read back by the editor, by line key, when this window ends with Accepted).
class TfrmManejoDescripciones : public QDialog
{
    Q_OBJECT

public:
    // origen: the chosen line (key 0 when none) with its tariff line, description and
    // characteristics as the editor shows them.
    TfrmManejoDescripciones(const QSqlDatabase &db, const TablasMinimas &tablas, const QString &tablaLineas,
                            const LineaDescripcion &origen, bool soloLectura, QWidget *parent = nullptr);

    // False (after the error box) when the lines could not be read.
    bool Iniciar();

    QTableWidget *Lista() const { return m_lista; }
    QCheckBox *Opcion(int i) const { return m_opciones[i]; }
    QLineEdit *Partida() const { return m_partida; }
    QLineEdit *Descripcion() const { return m_descripcion; }
    // Ticks the row of this line key.
    bool Marcar(qint64 clave, bool marcada = true);

public slots:
    void BotonAceptarClick();
    void MarcarTodos();
    void DesmarcarTodos();
    void MarcarMismaPartida();

private:
    void construir();

    QSqlDatabase m_db;
    TablasMinimas m_tablas;
    QString m_tablaLineas;
    LineaDescripcion m_origen;
    bool m_soloLectura = false;
    Interlocutor m_interlocutor;

    QLineEdit *m_linea = nullptr;
    QLineEdit *m_partida = nullptr;
    QLineEdit *m_descripcion = nullptr;
    QCheckBox *m_opciones[5] = {};
    QTableWidget *m_lista = nullptr;
};

} // namespace nbx
