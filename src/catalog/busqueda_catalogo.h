#pragma once

#include "app/resultado.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <unordered_map>
#include <utility>

namespace nbx {

struct CampoEstructura;

// A lookup that turns a text of an import file into the value stored: the value column of the
// row of a known catalogue whose key column equals the text (and whose other columns equal
// fixed values). Tables and columns come from the program's list of catalogues, never from a
// setting as SQL; every value is bound.
struct BusquedaCatalogo
{
    QString tabla;
    QString columnaClave;
    QString columnaDato;
    QList<std::pair<QString, QString>> filtros; // column, value

    bool operator==(const BusquedaCatalogo &) const = default;
};

// The catalogues a lookup may read, with their columns (on the catalogs database).
bool EsCatalogoConocido(const QString &tabla);
bool EsColumnaDeCatalogo(const QString &tabla, const QString &columna);

// The lookup of a field of an import structure: the structured attributes (tabla, clave, dato
// and filtro "columna=valor;columna=valor"), or a legacy query when it is one plain
// "SELECT columna [AS dato] FROM [@catalogos;]tabla WHERE columna = @codigo; [AND columna =
// valor ...]" over a known catalogue ("@id_marca;", "@id_tipo;", "@id_combustible;" stand for
// 80, 79, 85). nullopt when the field has none. Anything else is refused, the message naming
// the field and the format.
Resultado BusquedaDeCampo(const CampoEstructura &campo, const QString &formato,
                          std::optional<BusquedaCatalogo> &busqueda);

// Runs lookups on a connection (the catalogue tables with the catalogs prefix), remembering
// each answer: a file repeats the same codes on many lines. A lookup used for many lines is
// registered once and asked by its number. The first question reads the whole list when it is
// small; a text not found there as written is still asked of the server (its comparison ignores
// letter case and accents), once.
class ConsultorCatalogo
{
public:
    explicit ConsultorCatalogo(const QSqlDatabase &db) : m_db(db) {}

    int registrar(const BusquedaCatalogo &b);
    // The value found for the text, trimmed; empty when no row matches or the statement failed
    // (the failure is kept in ultimoFallo()).
    QString buscar(int busqueda, QStringView texto);
    QString buscar(const BusquedaCatalogo &b, const QString &texto) { return buscar(registrar(b), texto); }
    const QString &ultimoFallo() const { return m_fallo; }
    int consultas() const { return m_consultas; }

private:
    // Codes are short and asked on every line: a plain FNV-1a hash is several times cheaper than
    // QHash's keyed one, and the texts come from the office's own files and catalogues.
    struct HashTexto
    {
        using is_transparent = void;
        size_t operator()(QStringView texto) const noexcept;
    };
    struct IgualTexto
    {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    struct Registrada
    {
        BusquedaCatalogo busqueda;
        QString sql;
        std::unordered_map<QString, QString, HashTexto, IgualTexto> memoria;
        bool leida = false;
    };
    void leerLista(Registrada &r);

    QSqlDatabase m_db;
    QList<Registrada> m_busquedas;
    QString m_fallo;
    int m_consultas = 0;
};

} // namespace nbx
