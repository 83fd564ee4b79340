#pragma once

#include "app/resultado.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace nbx {

// One column of a table as the server describes it.
struct ColumnaRegistro
{
    QString nombre;
    QString tipoDato; // lower case: "int", "varchar", "date", ...
    qint64 largo = 0; // declared character length, 0 when the type has none
    int precision = 0;
    int escala = 0;
    bool sinSigno = false;
    bool autoIncremento = false;
    bool nulable = true;
};

enum class ClaseColumna { Texto, Entero, Decimal, Fecha, FechaHora, Hora };
ClaseColumna ClaseDe(const ColumnaRegistro &columna);

// How a text box shows a column: the characters it takes, alignment and text of a new record.
struct FormatoTexto
{
    int limite = 32767;
    bool derecha = false;
    QString inicial;
};
FormatoTexto FormatoDeTexto(const ColumnaRegistro &columna, const QString &tabla);
// 9 pixels per character, between 4 characters and 350 pixels.
int AnchoCajaTexto(int limite);

// Whether a list of column names each followed by ";" ("a;b;") names the column.
bool EnListaColumnas(const QString &lista, const QString &columna);
// The table's own name, without database or back-quotes, in lower case.
QString NombreSimpleTabla(const QString &tabla);

// A drop-down list of the record dialog: "columna,tabla,clave,mostrar[,condición]" or
// "columna,%listado%,%texto%|%indice%|%valor%,entrada,...". Names and condition come from the
// program, never from a user.
struct DefinicionLista
{
    QString columna;
    QString tabla;
    QString clave;
    QString mostrar;
    QString condicion;
    bool listado = false;
    QString tipoListado;
    QStringList entradas;
};
// The last definition for the column; nullopt when there is none. valida is false for a
// definition that is too short to use.
std::optional<DefinicionLista> DefinicionDeColumna(const QStringList &definiciones, const QString &columna,
                                                   bool *valida = nullptr);

// An entry of a drop-down list: the text shown and the value stored.
struct EntradaLista
{
    QString texto;
    QString valor;
};
bool EntradasDeLista(const QSqlDatabase &db, const DefinicionLista &definicion, QList<EntradaLista> &entradas,
                     QString *error);

// With "validacion"/"impocaracter" = "1", a supplier or importer name may not hold any of the
// characters of "validacion"/"impotextcaracter".
bool NombreConCaracteresInvalidos(const QSqlDatabase &db, const QString &tabla, const QString &nombre);

// Reads and writes one row of a table for the generic record dialog. Table and key column come
// from the program; every value is bound.
class RegistroGenerico
{
public:
    RegistroGenerico(const QSqlDatabase &db, const QString &tabla, const QString &campoClave);

    // Columns in table order from the server's metadata; false (with the reason) when the table
    // has none or the read failed.
    bool leerColumnas(QString *error);
    const QList<ColumnaRegistro> &columnas() const { return m_columnas; }
    bool tieneAutoIncremento() const;
    bool esClave(const QString &columna) const;

    // The stored row with this key. False on failure; encontrada tells whether a row came back.
    bool leerFila(const QString &valorClave, QSqlRecord &fila, bool &encontrada, QString *error);

    struct Resultado
    {
        bool guardado = false;
        QString clave;             // the record's key, or the one the server generated
        bool noEncontrado = false; // modifying a row that is gone
        bool direccionActualizada = false;
        // Why nothing was saved when a statement failed; the caller shows it (the transaction
        // has ended by then).
        nbx::Resultado fallo;
    };
    // One value per column in column order (a null value stores NULL). For a supplier whose
    // address changed, the stored address of its unsigned declarations follows in the same
    // transaction. Shows nothing.
    Resultado guardar(bool agregando, const QString &valorClave, const QVariantList &valores,
                      const QString &proceso);

private:
    QSqlDatabase m_db;
    QString m_tabla;
    QString m_campoClave;
    QList<ColumnaRegistro> m_columnas;
};

} // namespace nbx
