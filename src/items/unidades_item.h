#pragma once

#include "app/datos.h"
#include "app/interlocutor.h"
#include "app/resultado.h"
#include "items/modelo_grilla_item.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace nbx {

// Goods declared unit by unit with a list per invoice line.
enum class TipoUnidad { Aeronaves, Maquinaria, Embarcaciones };

enum class ClaseUnidad { Texto, Entero, Lista };
// The catalogue lists of a unit grid.
enum ListaUnidad { SinLista = -1, ListaMarcas = 0, ListaTipos = 1, ListaTraccion = 2 };

struct ColumnaUnidad
{
    QString campo;      // column of the table
    QString titulo;     // caption without mark
    QString nodo;       // node of the declaration message
    QString tituloNodo; // caption when the regime configures the node (marked or not)
    ClaseUnidad clase = ClaseUnidad::Texto;
    qint64 limite = 0; // a value above it is warned about (and kept); 0: none
    int lista = SinLista;
    int largo = 50; // characters the table holds (text)
};

struct DefinicionUnidades
{
    TipoUnidad tipo;
    QString nombreVentana; // TfrmListaAeros, ...
    QString titulo;        // window caption
    QString tablaFinal;    // facturas_aeronaves, ...
    QString grupoNodos;    // DUCA_AERONAVES, ...
    QString tablaMarcas;
    QString tablaTipos;
    QString tablaTraccion; // machinery only
    QString modulo;        // module of the load failures
    QList<ColumnaUnidad> columnas;
};

const DefinicionUnidades &DefinicionUnidad(TipoUnidad tipo);

// The warning for a value above a limit: "... (4 Digitos)" for 9999, "(1 Digitos)" for 9, ...
QString MensajeLimite(qint64 limite);
// The status text of the marks: "Regimen y clase consultados: R-K.  * Campos Obligatorios. ..."
QString EstadoMarcasUnidades(const QString &regimen, const QString &clase);

// The unit grid: integer columns take whole numbers or nothing; a value above a column's limit
// is kept and warned about through avisarLimite.
class ModeloUnidades : public ModeloGrillaItem
{
    Q_OBJECT

public:
    explicit ModeloUnidades(const DefinicionUnidades &definicion, QObject *parent = nullptr);

    const DefinicionUnidades &definicion() const { return m_definicion; }
    void establecerAviso(std::function<void(const QString &)> aviso) { m_aviso = std::move(aviso); }
    // Whether the text fits the column (an integer column: empty or a whole number).
    bool valorValido(int campo, const QString &valor) const;

protected:
    bool aceptar(int fila, int campo, QString &valor) override;
    void aceptado(int fila, int campo) override;
    Qt::Alignment alineacion(int campo) const override;

private:
    const DefinicionUnidades &m_definicion;
    std::function<void(const QString &)> m_aviso;
};

// The unit list of one invoice line over its scratch table: opening, the marks of the regime,
// the load from a CSV file and the save, which replaces the line's rows as one unit.
class ListaUnidades
{
public:
    ListaUnidades(TipoUnidad tipo, const QSqlDatabase &db, const QString &tabla, qint64 idLinea,
                  Interlocutor interlocutor = Interlocutor());

    const DefinicionUnidades &definicion() const { return m_modelo.definicion(); }
    ModeloUnidades &modelo() { return m_modelo; }
    const Listado &lista(int lista) const { return m_listas[qBound(0, lista, 2)]; }

    // The catalogue lists and the line's rows (one empty row when it has none).
    Resultado abrir();
    // Captions for a regime and class (none: plain captions, nothing asked). Without
    // configuration for a given regime or class the user is told once per list.
    Resultado marcar(const QString &regimen, const QString &clase);
    const QString &estado() const { return m_estado; }

    // Appends the lines of a CSV file (the first is the header); a line whose values do not fit
    // the columns is reported and skipped. The captions are marked again for the regime and
    // class given.
    Resultado importarCsv(const QString &ruta, const QString &regimen, const QString &clase);

    // Rows with some data but without brand or type are listed before they are left out; the
    // user may stop there. Then the line's rows are replaced in one transaction.
    Resultado guardar();

private:
    Interlocutor m_interlocutor;
    QSqlDatabase m_db;
    QString m_tabla;
    qint64 m_idLinea = 0;
    ModeloUnidades m_modelo;
    Listado m_listas[3];
    QString m_estado;
    bool m_avisoSinConfiguracion = false;
};

} // namespace nbx
