#pragma once

#include "catalog/consulta_listado.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace nbx {

// A table whose rows belong to a listed row: those with columna = the row's key go with it.
struct TablaHija
{
    QString tabla;
    QString columna;
};
// Entries "tabla,columna,marca" (the mark is not used); entries without a column are skipped.
QList<TablaHija> LeerTablasHijas(const QStringList &entradas);

// What a list is filtered by when its query is rebuilt at every load.
struct FiltroListado
{
    QDate desde;
    QDate hasta;
    QString importador; // importer id as digits, or empty
    // Special search: the text and one 0/1 per choice of its tab; empty text: none.
    QString busqueda;
    QList<int> campos;
    bool conBusqueda() const { return !busqueda.isEmpty(); }
};

// The optional commands of the list window's toolbar.
enum class BotonListado {
    Nuevo,
    Editar,
    Borrar,
    Buscar,
    Actualizar,
    Exportar,
    Maximizar,
    Compartir,
    GenerarFacturas,
    CargarBL,
    CargarCSV,
    ProcesarRegistro,
    ImprimirEmbarque,
    BusquedaEspecial,
    ValidarFacturas,
    CopiarVariasFacturas,
};
inline size_t qHash(BotonListado b, size_t semilla = 0)
{
    return ::qHash(int(b), semilla);
}

// One of the four extra buttons of a list: caption and picture index; empty caption = hidden.
struct BotonAdicional
{
    QString texto;
    int imagen = -1;
};

// The condition (and its values) that finds one listed row again; the key and the row's texts.
using CondicionFila =
    std::function<QString(const QString &clave, const QStringList &fila, QList<ValorListado> &valores)>;

// What the list does after its record window saved a row.
enum class RecargaRegistro {
    Fila,    // reload the saved row (append it when it is new)
    Listado, // reload the whole list
    Ninguna, // the record window refreshes the list itself
};

// Everything a caller gives the list window.
struct ConfiguracionListado
{
    QSqlDatabase conexion; // default: the documents connection
    QString tabla;
    QString campoClave;  // column of tabla that identifies a row (deletes, reloads)
    QString tituloClave; // caption of the grid column that holds the key
    QString titulo;      // window caption; empty: "Catálogo de " + tabla
    QString tituloImpresion;
    ConsultaListado consulta; // default "SELECT * FROM tabla |"
    // Lists whose query is rebuilt from the date panel and the special search at every load.
    std::function<ConsultaListado(const FiltroListado &)> construirConsulta;
    QString titulosColumnas;      // captions of the generic record dialog, "|"-separated
    QStringList listas;           // lookup definitions of the generic record dialog
    QList<TablaHija> hijas;       // rows deleted with a row
    QString tituloRegistro;       // caption of the generic record dialog
    bool ventanaEspecial = false; // new/edit open the table's own record window
    bool panelInformacion = false;
    bool panelFechas = false;
    QString textoNuevo = QStringLiteral("&Nuevo");
    QSet<BotonListado> ocultos;  // standard commands hidden
    QSet<BotonListado> visibles; // optional commands shown
    std::array<BotonAdicional, 4> adicionales;
    QList<int> columnasOcultas;
    // The row of a reload after editing; default: key column = key (or the bl / facturas form).
    CondicionFila condicionFila;
    RecargaRegistro recargaNuevo = RecargaRegistro::Fila;
    RecargaRegistro recargaEditado = RecargaRegistro::Fila;
    // Where the focused row's key is published for other windows (the summary panel's
    // document); called with an empty key when no row is focused.
    std::function<void(const QString &clave)> publicarSeleccion;
    // "Procesar registro ingresado": whether the focused row may be processed; false after telling
    // the user why.
    std::function<bool(const QString &clave)> puedeProcesar;

    QString tituloVentana() const;
    QString palabraAyuda() const { return u'#' + tabla; }
    bool esDocumento() const;
    // "&Nuevo" and the other standard commands unless hidden; optional ones when shown.
    bool muestra(BotonListado boton) const;
};

// "Catálogo de " + table when no caption was given.
QString TituloListado(const QString &titulo, const QString &tabla);

// The entries of the period list of the date panel, in their order.
QStringList PeriodosListado();
// The range of a period seen from hoy: "Mes Actual" from the first of the month, "Año Actual"
// from 1 January, "Ultimo Año" the whole previous year, "Ultimo Mes" from the first of last month
// to the same day last month, "Ultimo Semestre" / "Ultimo Trimestre" from the first of the month
// six / three months back; the others end today. False for an unknown entry.
bool RangoPeriodo(const QString &periodo, const QDate &hoy, QDate &desde, QDate &hasta);

} // namespace nbx
