#pragma once

#include "app/resultado.h"
#include "app/sesion.h"

#include <QSqlDatabase>
#include <QString>

namespace nbx {

// A product is its code for one supplier and one importer; the same code may exist for other
// pairs.
struct ClaveProducto
{
    QString codigo;
    qint64 idProveedor = 0;
    qint64 idImportador = 0;
    bool operator==(const ClaveProducto &) const = default;
};

// One productos row as the record window edits it (cantidad and valor are always written 0).
struct Producto
{
    ClaveProducto clave;
    QString idMedida;
    QString identificacion; // description for the declaration
    QString caracteristica;
    QString marca;
    QString modelo;
    QString estado;
    QString origen;
    QString partida;
    QString descripcionFactura;
    QString tipoImagen; // ".jpg", ".png", ".bmp" or empty
};

// Widths of the columns the window lets the user type.
inline constexpr int kLargoCodigoProducto = 100;
inline constexpr int kLargoIdentificacion = 200;
inline constexpr int kLargoCaracteristica = 750;
inline constexpr int kLargoMarca = 25;
inline constexpr int kLargoModelo = 25;

// The work copies of one open product's minimum description and characteristics, which the item
// windows edit and the product's save commits. They are temporary tables of the connection
// (LIKE productos_descripciones_minimas / productos_caracteristicas), named after the station
// with a token of their own, so no other window or station sees them; they go with this object.
class TablasTrabajoProducto
{
public:
    explicit TablasTrabajoProducto(const QSqlDatabase &db = ConexionDocumentos());
    ~TablasTrabajoProducto();
    TablasTrabajoProducto(const TablasTrabajoProducto &) = delete;
    TablasTrabajoProducto &operator=(const TablasTrabajoProducto &) = delete;

    // Drops the tables when they exist and creates them empty.
    Resultado crear();
    void eliminar();
    bool creadas() const { return m_creadas; }
    QSqlDatabase conexion() const { return m_db; }

    // "base.tabla" as the item windows get it, and quoted for statements.
    QString nombreDescripcion() const;
    QString nombreCaracteristicas() const;
    QString tablaDescripcion() const;
    QString tablaCaracteristicas() const;

    // Replaces the copies by the stored rows of the product: its first minimum-description row
    // (when it has one) and its characteristics in ascending id_caracteristicas.
    Resultado cargar(const ClaveProducto &clave);
    // descripcion_catalogo of the minimum-description copy; empty when it has no row.
    Resultado descripcionMinima(QString &descripcion) const;
    Resultado contarCaracteristicas(int &filas) const;
    // The characteristics summary: per row the label's name, " " + value description and
    // " " + free text when not empty; rows joined by "|".
    Resultado resumenCaracteristicas(QString &texto) const;

private:
    QSqlDatabase m_db;
    QString m_descripcion;
    QString m_caracteristicas;
    bool m_creadas = false;
};

// The statements of the product catalogue.
class AlmacenProductos
{
public:
    explicit AlmacenProductos(const QSqlDatabase &db = ConexionDocumentos());

    Resultado leer(const ClaveProducto &clave, Producto &producto, bool &existe) const;
    Resultado existe(const ClaveProducto &clave, bool &existe) const;

    // Saves the product and commits its work copies, in one transaction. anterior is the key the
    // product was loaded with (nullptr for a new one). A new product whose key exists is refused
    // with the message of a code typed twice; an edited product that another station deleted
    // meanwhile is a conflict. Child rows: the stored minimum description is replaced only when
    // its copy has a row; the characteristics are always replaced by their copy.
    Resultado guardar(const Producto &producto, const ClaveProducto *anterior,
                      const TablasTrabajoProducto &trabajo);

    // Deletes the product and its child rows by the full key; filas gets the product rows deleted
    // (0 when another station deleted it first).
    Resultado eliminar(const ClaveProducto &clave, int *filas = nullptr);

    // Whether another product (same code, other key) names the same picture file.
    Resultado imagenCompartida(const ClaveProducto &clave, const QString &extension, bool &compartida) const;
    Resultado escribirTipoImagen(const ClaveProducto &clave, const QString &extension);

private:
    QSqlDatabase m_db;
};

// The refusal of a code typed twice for the same supplier and importer.
QString MensajeCodigoRepetido(const QString &codigo);

} // namespace nbx
