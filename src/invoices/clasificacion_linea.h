#pragma once

#include "app/resultado.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace nbx {

class EdicionFactura;
class Interlocutor;
struct LineaFactura;

// How agreement rates are treated by the tariff check: ask (the default), apply them without
// asking ("Aplicar" of a command that applies every line), or ignore them ("Quitar").
enum class ModoTlc : int { Preguntar = 0, Aplicar = 1, Ignorar = -1 };

// The office's switches of the classification, read when the editor opens.
struct OpcionesClasificacion
{
    // (búsqueda, descripción) "1": a typed tariff line brings the tariff's description.
    bool descripcionDelSac = true;
    // (búsqueda, partida) "1": a typed description does not look for its tariff line.
    bool sinPartidaPorDescripcion = true;
    // (búsqueda, sac) "1": no live suggestions while a tariff line is typed.
    bool sinSugerencias = true;
    // (opciones, change_desc): a description found for a typed tariff line replaces the line's.
    bool cambiarDescripcion = false;
    // (opciones, DialgoTlcTasasIguales) "1": equal SAC and agreement rates keep the SAC one unasked.
    bool tasasIgualesSinPreguntar = false;
    // (predeterminado, modelobus) "1": leaving "Modelo" fills the line from the product of that model.
    bool buscarPorModelo = false;
    // [Opciones] comprobarDescripcion "1" of the settings file: the product fill-in also runs on a
    // line that has a description.
    bool llenarConDescripcion = false;

    static OpcionesClasificacion leer(const QSqlDatabase &db);
};

// A tariff line and its description chosen in a picker.
struct PartidaEscogida
{
    QString codigo;
    QString descripcion;
};

// The product a line is filled from.
struct ProductoLinea
{
    QString codigo;
    qint64 idProveedor = 0;
    qint64 idImportador = 0;
    double cantidad = 0.0;
    QString idMedida;
    QString identificacion;
    QString caracteristica;
    QString marca;
    QString modelo;
    QString estado;
    QString origen;
    QString partida;
    double valor = 0.0;
};

// Looks a product of the supplier up by its code (porModelo false) or its model: the product of
// the supplier and the importer, or else the supplier's only product of that code or model; none
// when the supplier has several and none is the importer's. encontrado false when there is none.
Resultado BuscarProductoLinea(const QSqlDatabase &db, qint64 idProveedor, qint64 idImportador,
                              const QString &valor, bool porModelo, ProductoLinea &producto,
                              bool &encontrado);

// The classification of the lines of one invoice being edited: entering a tariff line or a
// description, the pickers' choices, the tariff check against sac, tlc, info_tlc,
// cat_union_europea and medida_partida with its questions, the product fill-in and the TLC
// commands. No widgets: it asks only through the edit object's Interlocutor, so it runs silent in
// batch work (a yes/no question is answered "no"; an input box ends the check with the line as it
// was and the question as the reason).
class ClasificacionLinea
{
public:
    explicit ClasificacionLinea(EdicionFactura &edicion);

    OpcionesClasificacion &opciones() { return m_opciones; }
    void leerOpciones();

    ModoTlc modoTlc() const { return m_modo; }
    void establecerModoTlc(ModoTlc modo) { m_modo = modo; }

    // "Partidas de uso frecuente" filtered by a code or a description, when more than one row
    // matches; unset or silent, nothing is chosen.
    std::function<std::optional<PartidaEscogida>(const QString &codigo, const QString &descripcion)>
        elegirFrecuente;

    // A tariff line typed in "Partida" (the cell holds it). A code that is not 10 characters long
    // is cleared without any check.
    Resultado partidaIngresada(int fila);
    // A description typed in "Descripción".
    Resultado descripcionIngresada(int fila);
    // After the frequent, importer or tariff picker: description and code into the line, an empty
    // origin from the header (unless "VP"), then the tariff check.
    Resultado partidaElegida(int fila, const PartidaEscogida &partida);
    // A suggestion double-clicked: a 10-character code goes into the line and its minimum
    // descriptions are looked at (prefixes of 4 to 7 characters).
    Resultado sugerenciaElegida(int fila, const QString &codigo);
    // The tariff check of a line: rate, agreement rate, "UsaTLC", recommended unit, weights.
    // A failure of the database is logged ("ComprobarPartida") and leaves the line as it was.
    Resultado comprobarPartida(int fila);

    // "Cód. de fábrica" typed or chosen in the products picker, and "Modelo" left: the product
    // fill-in (the model only when buscarPorModelo is on).
    Resultado codigoFabricaIngresado(int fila);
    Resultado modeloIngresado(int fila);

    // "Aplicar tasas de TLC": the check of every line in ask mode. "Quitar": after its question,
    // every line with agreements ignored. The mode returns to ask afterwards.
    Resultado aplicarTasasTlc();
    Resultado quitarTasasTlc();

    // The values typed in the columns this session, for their drop-down lists.
    const QStringList &valoresPartida() const { return m_valoresPartida; }
    const QStringList &valoresDescripcion() const { return m_valoresDescripcion; }

private:
    struct Verificacion;
    Resultado verificarTasa(const QString &tarifa, const QString &titulo, const QString &etiqueta,
                            const QString &aviso, std::optional<double> &tasa);
    Resultado descripcionDePartida(int fila, const QString &codigo);
    Resultado revisarMinimas(int fila, const QString &codigo, int largoMaximo);
    Resultado llenarDesdeProducto(int fila, const ProductoLinea &producto, bool porModelo);
    Resultado copiarMinimasProducto(int fila, const ProductoLinea &producto);
    Resultado todasLasLineas(ModoTlc modo);
    void origenDelEncabezado(LineaFactura &linea) const;
    void lineaCambiada(int fila);
    void anotar(QStringList &lista, const QString &valor);
    Interlocutor &yo();

    EdicionFactura &m_edicion;
    QSqlDatabase m_db;
    OpcionesClasificacion m_opciones;
    ModoTlc m_modo = ModoTlc::Preguntar;
    QStringList m_valoresPartida;
    QStringList m_valoresDescripcion;
};

// The suggestion grid "Listado de partidas arancelarias relacionadas": the sac rows whose code
// begins with the typed text (3 characters at least; the text is a literal prefix, its LIKE
// wildcards escaped). While the text grows the rows already read are filtered instead of read again.
class ModeloSugerenciasPartida : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kLargoMinimo = 3;
    static constexpr int kFilasMaximas = 500;

    explicit ModeloSugerenciasPartida(const QSqlDatabase &db, QObject *parent = nullptr);

    // The rows for the typed text; fewer than 3 characters empties the grid.
    Resultado buscar(const QString &texto);
    void limpiar();
    // The first row whose code begins with the text; -1 for none.
    int filaDe(const QString &texto) const;
    QString codigo(int fila) const;

    int rowCount(const QModelIndex &padre = {}) const override;
    int columnCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;

private:
    struct Sugerencia
    {
        QString codigo;
        QString descripcion;
        QString tasa;
    };
    void poner(QList<Sugerencia> filas);

    QSqlDatabase m_db;
    QString m_leido;         // the text whose rows were read from the server
    bool m_completo = false; // the read brought every row of that text (under the limit)
    QList<Sugerencia> m_leidas;
    QList<Sugerencia> m_filas;
};

} // namespace nbx
