#pragma once

#include "app/resultado.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace nbx {

// Keys of ContextoItem::extra read by the supporting-documents window (ventana_item::DocumentosSoporte).
// tabla is the documents scratch table (a copy of facturas_documentos); idLinea is not read: the
// window works on every line at once.
namespace extra_documentos {
// QVariantList of QVariantMap, one per invoice line that has a tariff line, in grid order:
inline constexpr auto Lineas = "lineas";
// qint64: the line key that the editor gives the line (what id_linea holds).
inline constexpr auto Clave = "clave";
// int: the line's position in the invoice ("Nº"), what the user sees and what CSV files name.
inline constexpr auto Numero = "numero";
// QString: the tariff line and the description of the line.
inline constexpr auto Partida = "partida";
inline constexpr auto Descripcion = "descripcion";
// bool: the line takes the free-trade-agreement rate ("UsaTLC"); it then needs a certificate of
// origin. Missing means false.
inline constexpr auto UsaTlc = "usa_tlc";
} // namespace extra_documentos

// One invoice line as the supporting-documents window sees it.
struct LineaDocumentos
{
    qint64 clave = 0;
    int numero = 0;
    QString partida;
    QString descripcion;
    bool usaTlc = false;
};
// The lines given in extra (see extra_documentos); entries without a key are left out.
QList<LineaDocumentos> LineasDesdeExtra(const QVariantMap &extra);

// One supporting document of one line: a row of facturas_documentos (or its scratch copy).
struct DocumentoSoporte
{
    qint64 idLinea = 0;
    QString partida;     // documentospartida: the line's tariff line when the document was added
    QString descripcion; // documentosdescripcion
    QString tipo;        // tipo_documento.id_tipo
    QString documento;   // the document number
    QString permiso;     // permiso_doc.id_permiso; empty when the type has none
    QDate fechaExpedicion;
    QDate fechaVencimiento;
    bool operator==(const DocumentoSoporte &) const = default;
};

struct TipoDocumento
{
    QString id;
    QString descripcion;
};

struct PermisoDocumento
{
    QString id;
    QString tipo; // the document type the permit belongs to
    QString descripcion;
};

// A document a line needs: the type, and the permit when the requirement comes from the tariff.
struct RequisitoDocumento
{
    QString tipo;
    QString permiso;
    QString texto; // as listed, without line break
    QString clave() const { return tipo + QStringLiteral("||") + permiso; }
};

// What one line needs: the text shown for it and its requirements in the order found.
struct NecesidadLinea
{
    QString texto;
    QList<RequisitoDocumento> requisitos;
    bool necesitaAlgo() const { return !requisitos.isEmpty(); }
    bool necesita(const QString &clave) const;
};

// Width of facturas_documentos.documento.
inline constexpr int kLargoNumeroDocumento = 100;

// Type of the certificate of origin, required by every line that uses a free-trade agreement.
inline constexpr auto kTipoCertificadoOrigen = "861";

// The catalogue rows the window works with, read once when it opens: the document types, the
// permits and the rules of doc_partida that apply to the invoice's tariff lines.
class CatalogoDocumentos
{
public:
    // Reads the catalogues on db (the tables of the catalogs database, by its prefix); partidas
    // are the tariff lines whose rules are wanted.
    Resultado cargar(const QSqlDatabase &db, const QStringList &partidas);

    // Ordered by description.
    const QList<TipoDocumento> &tipos() const { return m_tipos; }
    bool existeTipo(const QString &id) const { return m_descripcionTipo.contains(id); }
    QString descripcionTipo(const QString &id) const { return m_descripcionTipo.value(id); }
    // The permits of a type, ordered by id.
    QList<PermisoDocumento> permisosDeTipo(const QString &tipo) const;
    // nullptr when there is no such permit.
    const PermisoDocumento *permiso(const QString &id) const;

    // What a line needs: the certificate of origin when it uses a free-trade agreement, and one
    // requirement per doc_partida row whose partida begins the line's tariff line and whose
    // permit exists, in the order of doc_partida (partida, permit).
    NecesidadLinea necesidad(const LineaDocumentos &linea) const;

private:
    QList<TipoDocumento> m_tipos;
    QHash<QString, QString> m_descripcionTipo;
    QList<PermisoDocumento> m_permisos; // ordered by id
    QHash<QString, qsizetype> m_indicePermiso;
    // doc_partida rows by partida, each with its permits in id order.
    QHash<QString, QStringList> m_reglas;
};

// Rows of a documents CSV file (first line a header): line number, type id, document number,
// date of issue, permit id, expiry date. A row that cannot be taken as it is (unknown line, type
// or permit, a permit of another type, a date that is not one, a number longer than the column,
// a missing or extra field) is left out and listed in errores as "Línea n: ..." with its line in
// the file.
struct LecturaDocumentos
{
    QList<DocumentoSoporte> filas;
    QStringList errores;
};
LecturaDocumentos LeerDocumentosCSV(const QString &texto, const QList<LineaDocumentos> &lineas,
                                    const CatalogoDocumentos &catalogo, const QString &formatoFecha,
                                    const QDate &hoy);
// The rows in the layout that LeerDocumentosCSV reads, dates as "yyyy-mm-dd". numeros gives the
// line number of each line key (a key without one is written as it is).
QString EscribirDocumentosCSV(const QList<DocumentoSoporte> &filas, const QHash<qint64, int> &numeros);

} // namespace nbx
