#pragma once

#include "app/escritor_filas.h"
#include "app/resultado.h"
#include "items/documentos_soporte.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace nbx {

// One entry of a line's composition: a catalogue table and one of its entries, with the texts
// they are shown by (read with the rows; not written).
struct ElementoComposicion
{
    int idTabla = 0;
    QString codigo;
    QString tabla;
    QString descripcion;
};

// The statements of the item windows of this room on one scratch table of the invoice editor
// (a temporary table of its connection, "base.tabla" as the editor made it). Every replace is
// one transaction: on any failure the scratch rows stay as they were. Nothing is shown.
class AlmacenItems
{
public:
    AlmacenItems(const QSqlDatabase &db, const QString &tabla) : m_db(db), m_tabla(tabla) {}

    // Supporting documents (a copy of facturas_documentos): every row, in table order.
    Resultado leerDocumentos(QList<DocumentoSoporte> &filas) const;
    // Replaces every row of the table (all lines): id_factura -1 until the invoice's save.
    Resultado reemplazarDocumentos(const QList<DocumentoSoporte> &filas) const;

    // Additional series (facturas_datos_adicionales) of one line, by orden.
    Resultado leerSeries(qint64 idLinea, QStringList &descripciones) const;
    // Replaces the line's rows: one per description, orden 1, 2, ... in the order given.
    Resultado reemplazarSeries(qint64 idLinea, const QStringList &descripciones) const;

    // Composition (facturas_descripcion) of one line, by orden, with the texts of the catalogue
    // (empty when the catalogue no longer has the table or the entry: the row is kept all the same).
    Resultado leerComposicion(qint64 idLinea, QList<ElementoComposicion> &elementos) const;
    // Replaces the line's rows: orden 1, 2, ... in the order given.
    Resultado reemplazarComposicion(qint64 idLinea, const QList<ElementoComposicion> &elementos) const;

private:
    Resultado reemplazar(const Fila &claveBorrado, const QStringList &columnas,
                         const QList<QList<QVariant>> &filas, const QString &proceso) const;
    Resultado reemplazarEnTransaccion(const Fila &claveBorrado, const QStringList &columnas,
                                      const QList<QList<QVariant>> &filas, const QString &proceso) const;

    QSqlDatabase m_db;
    QString m_tabla;
};

} // namespace nbx
