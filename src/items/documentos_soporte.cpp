/*
 * Works out which supporting documents each invoice line needs, and moves document rows in and out
 * of CSV text. LineasDesdeExtra turns the window's extra map into LineaDocumentos values.
 * CatalogoDocumentos::cargar reads the document types, the permits and the doc_partida rules for
 * every prefix of the given tariff lines into memory. After that, necesidad, permiso and
 * existeTipo answer without queries. LeerDocumentosCSV checks each CSV row against the lines and
 * that loaded catalogue, and EscribirDocumentosCSV writes rows back in the same column order.
 * cargar has to run first, because every lookup starts from empty containers.
 */
#include "items/documentos_soporte.h"

#include "app/datos.h"
#include "app/rutinas.h"
#include "items/archivo_csv_items.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace nbx {

namespace {

// Ends each line of the needs text built by necesidad, and each requirement added to it.
const QString kCRLF = QStringLiteral("\r\n");

// The server takes many placeholders, but a tariff line has at most 11 prefixes: a few hundred
// distinct lines fit in one statement.
constexpr qsizetype kPrefijosPorConsulta = 1000;

// Builds one requirement line. The type id and the permit id are each passed through
// RellenarDerecha with width 5 before their descriptions are added.
QString textoRequisito(const QString &tipo, const QString &descripcionTipo, const QString &permiso,
                       const QString &descripcionPermiso)
{
    return QStringLiteral("Tipo Documento: ") + RellenarDerecha(tipo, 5, u' ') + u' ' + descripcionTipo +
           QStringLiteral(" Permiso: ") + RellenarDerecha(permiso, 5, u' ') + u' ' + descripcionPermiso;
}

} // namespace

// An entry is skipped when its key is missing, is not a number or is not above zero. A missing
// numero becomes 0, and missing texts become empty. Only partida is trimmed.
QList<LineaDocumentos> LineasDesdeExtra(const QVariantMap &extra)
{
    QList<LineaDocumentos> r;
    const QVariantList lista = extra.value(QLatin1String(extra_documentos::Lineas)).toList();
    for (const QVariant &v : lista) {
        const QVariantMap m = v.toMap();
        bool ok = false;
        const qint64 clave = m.value(QLatin1String(extra_documentos::Clave)).toLongLong(&ok);
        if (!ok || clave <= 0)
            continue;
        LineaDocumentos l;
        l.clave = clave;
        l.numero = m.value(QLatin1String(extra_documentos::Numero)).toInt();
        l.partida = m.value(QLatin1String(extra_documentos::Partida)).toString().trimmed();
        l.descripcion = m.value(QLatin1String(extra_documentos::Descripcion)).toString();
        l.usaTlc = m.value(QLatin1String(extra_documentos::UsaTlc)).toBool();
        r.append(l);
    }
    return r;
}

bool NecesidadLinea::necesita(const QString &clave) const
{
    return std::any_of(requisitos.cbegin(), requisitos.cend(),
                       [&clave](const RequisitoDocumento &r) { return r.clave() == clave; });
}

// All five containers are cleared first, so a repeated load never mixes with earlier rows. On a
// failed query, the containers keep whatever the earlier queries had read.
Resultado CatalogoDocumentos::cargar(const QSqlDatabase &db, const QStringList &partidas)
{
    m_tipos.clear();
    m_descripcionTipo.clear();
    m_permisos.clear();
    m_indicePermiso.clear();
    m_reglas.clear();
    const QString proceso = QStringLiteral("CargarCatalogos()");
    const QString prefijo = PrefijoCatalogos();

    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, QStringLiteral("SELECT id_tipo, descripcion FROM ") + prefijo +
                                 QStringLiteral("tipo_documento ORDER BY descripcion, id_tipo")))
        return Resultado::fallo(q, proceso);
    while (q.next()) {
        m_tipos.append({q.value(0).toString(), q.value(1).toString()});
        // A repeated type id keeps the later description in the hash, while m_tipos lists both
        // rows.
        m_descripcionTipo.insert(m_tipos.last().id, m_tipos.last().descripcion);
    }

    if (!EjecutarConsulta(q, QStringLiteral("SELECT id_permiso, id_documento, descripcion FROM ") + prefijo +
                                 QStringLiteral("permiso_doc ORDER BY id_permiso")))
        return Resultado::fallo(q, proceso);
    while (q.next()) {
        // The index is stored before the append, so it equals the position the permit is about to
        // take in m_permisos.
        m_indicePermiso.insert(q.value(0).toString(), m_permisos.size());
        m_permisos.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    }

    // Every prefix of every tariff line (the empty one included): a doc_partida row applies to the
    // lines that begin with its partida.
    QSet<QString> conjunto;
    // Example: partida "0101" adds "", "0", "01", "010" and "0101". The set drops prefixes that
    // several lines share. With no partidas the set stays empty, and no doc_partida query runs.
    for (const QString &p : partidas) {
        for (qsizetype n = 0; n <= p.size(); ++n)
            conjunto.insert(p.left(n));
    }
    QStringList prefijos(conjunto.cbegin(), conjunto.cend());
    prefijos.sort();
    // Runs one IN query per batch, with one "?" per prefix. For example, 2500 prefixes give
    // batches of 1000, 1000 and 500.
    for (qsizetype i = 0; i < prefijos.size(); i += kPrefijosPorConsulta) {
        const QStringList parte = prefijos.mid(i, kPrefijosPorConsulta);
        QStringList marcas(parte.size(), QStringLiteral("?"));
        Parametros valores(parte.cbegin(), parte.cend());
        if (!EjecutarConsulta(q,
                              QStringLiteral("SELECT partida, id_documento FROM ") + prefijo +
                                  QStringLiteral("doc_partida WHERE partida IN (") +
                                  marcas.join(QLatin1String(", ")) +
                                  QStringLiteral(") ORDER BY partida, id_documento"),
                              valores))
            return Resultado::fallo(q, proceso);
        // Every prefix sits in exactly one batch, and rows come back ordered by id_documento, so
        // each list keeps its permits in id order.
        while (q.next())
            m_reglas[q.value(0).toString()].append(q.value(1).toString());
    }
    return Resultado::exito();
}

// A linear scan over m_permisos, so the result keeps the id order of the load. An empty type
// returns at once.
QList<PermisoDocumento> CatalogoDocumentos::permisosDeTipo(const QString &tipo) const
{
    QList<PermisoDocumento> r;
    if (tipo.isEmpty())
        return r;
    for (const PermisoDocumento &p : m_permisos) {
        if (p.tipo == tipo)
            r.append(p);
    }
    return r;
}

const PermisoDocumento *CatalogoDocumentos::permiso(const QString &id) const
{
    const auto it = m_indicePermiso.constFind(id);
    // The pointer points into m_permisos and stays valid only until the next cargar clears that
    // list.
    return it == m_indicePermiso.constEnd() ? nullptr : &m_permisos.at(it.value());
}

NecesidadLinea CatalogoDocumentos::necesidad(const LineaDocumentos &linea) const
{
    NecesidadLinea n;
    n.texto = QStringLiteral("Documentos a Incluir: ") + kCRLF;
    // The certificate of origin goes first and has an empty permit, so its key is "861||" and no
    // tariff rule can repeat it.
    if (linea.usaTlc) {
        const QString texto = QStringLiteral("Tipo Documento: 861   CERTIFICADO DE ORIGEN");
        n.texto += texto + kCRLF;
        n.requisitos.append({QString::fromLatin1(kTipoCertificadoOrigen), QString(), texto});
    }
    // Prefixes from the shortest: the order of doc_partida by partida.
    for (qsizetype largo = 0; largo <= linea.partida.size(); ++largo) {
        // left(largo) tries every prefix from the empty one upwards. For example, "0101" looks up
        // "", "0", "01", "010" and "0101". Only prefixes loaded by cargar can match.
        const auto it = m_reglas.constFind(linea.partida.left(largo));
        if (it == m_reglas.constEnd())
            continue;
        for (const QString &idPermiso : it.value()) {
            const PermisoDocumento *p = permiso(idPermiso);
            // A rule that names a permit missing from the catalogue adds nothing.
            if (!p)
                continue;
            RequisitoDocumento r{p->tipo, p->id,
                                 textoRequisito(p->tipo, descripcionTipo(p->tipo), p->id, p->descripcion)};
            // Deduplicates by type and permit. A permit reached through two prefixes is listed
            // once, at the place of the shorter prefix.
            if (n.necesita(r.clave()))
                continue;
            n.texto += r.texto + kCRLF;
            n.requisitos.append(r);
        }
    }
    return n;
}

LecturaDocumentos LeerDocumentosCSV(const QString &texto, const QList<LineaDocumentos> &lineas,
                                    const CatalogoDocumentos &catalogo, const QString &formatoFecha,
                                    const QDate &hoy)
{
    LecturaDocumentos r;
    // Rows are checked in file order. The first check that fails records one error with the row's
    // file line and skips the row.
    for (const LineaArchivo &la : LineasDatosCSV(texto)) {
        const QStringList &c = la.campos;
        const QString prefijo = QStringLiteral("Línea %1: ").arg(la.numero);
        auto error = [&](const QString &motivo) { r.errores.append(prefijo + motivo); };
        if (c.size() > 6) {
            error(QStringLiteral("tiene %1 campos, se esperan 6 como máximo").arg(c.size()));
            continue;
        }
        const QString numeroLinea = ElementoN(c, 1);
        const QString tipo = ElementoN(c, 2);
        const QString documento = ElementoN(c, 3);
        // The line, type and document fields must be filled in. The dates and the permit may be
        // empty.
        if (numeroLinea.isEmpty() || tipo.isEmpty() || documento.isEmpty()) {
            error(QStringLiteral("faltan la línea de la factura, el tipo o el número de documento"));
            continue;
        }
        if (documento.size() > kLargoNumeroDocumento) {
            error(QStringLiteral("el número de documento tiene %1 caracteres, el máximo es %2")
                      .arg(documento.size())
                      .arg(kLargoNumeroDocumento));
            continue;
        }
        bool ok = false;
        // The file names a line by its visible number, not by its key. A non-numeric value fails
        // ok. If two lines share a number, the first one wins.
        const int numero = numeroLinea.toInt(&ok);
        const auto linea = std::find_if(lineas.cbegin(), lineas.cend(),
                                        [numero](const LineaDocumentos &l) { return l.numero == numero; });
        if (!ok || linea == lineas.cend()) {
            error(
                QStringLiteral("la línea \"%1\" no es una línea de la factura con partida").arg(numeroLinea));
            continue;
        }
        if (!catalogo.existeTipo(tipo)) {
            error(QStringLiteral("el tipo de documento \"%1\" no existe").arg(tipo));
            continue;
        }
        DocumentoSoporte d;
        d.idLinea = linea->clave;
        d.partida = linea->partida;
        d.descripcion = linea->descripcion;
        d.tipo = tipo;
        d.documento = documento;
        bool fechasOk = true;
        // An empty date takes hoy. A text that LeerFechaArchivo rejects records the error and
        // clears fechasOk, and the caller then drops the row.
        auto fecha = [&](int campo, const QString &nombre, QDate &destino) {
            const QString t = ElementoN(c, campo);
            if (t.isEmpty()) {
                destino = hoy;
            } else if (!LeerFechaArchivo(t, formatoFecha, destino)) {
                error(QStringLiteral("la fecha de %1 \"%2\" no es una fecha válida").arg(nombre, t));
                fechasOk = false;
            }
        };
        fecha(4, QStringLiteral("expedición"), d.fechaExpedicion);
        if (!fechasOk)
            continue;
        d.permiso = ElementoN(c, 5);
        // An empty permit is accepted. Any other permit must exist and must belong to the row's
        // own type.
        if (!d.permiso.isEmpty()) {
            const PermisoDocumento *p = catalogo.permiso(d.permiso);
            if (!p) {
                error(QStringLiteral("el permiso \"%1\" no existe").arg(d.permiso));
                continue;
            }
            if (p->tipo != tipo) {
                error(
                    QStringLiteral("el permiso \"%1\" no es del tipo de documento %2").arg(d.permiso, tipo));
                continue;
            }
        }
        // The expiry date is checked after the permit, so a row with a bad permit reports only
        // that error.
        fecha(6, QStringLiteral("vencimiento"), d.fechaVencimiento);
        if (!fechasOk)
            continue;
        r.filas.append(d);
    }
    return r;
}

// Writes a fixed header, then one CRLF-ended line per row. An invalid date is written as an empty
// field.
QString EscribirDocumentosCSV(const QList<DocumentoSoporte> &filas, const QHash<qint64, int> &numeros)
{
    auto fecha = [](const QDate &d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); };
    QString texto = QStringLiteral("Linea,Tipo,Documento,FechaExpedicion,Permiso,FechaVencimiento\r\n");
    for (const DocumentoSoporte &d : filas) {
        // A key missing from numeros is written as the key cast to int.
        const QStringList campos{QString::number(numeros.value(d.idLinea, int(d.idLinea))),
                                 CampoCSV(d.tipo, true),
                                 CampoCSV(d.documento, true),
                                 fecha(d.fechaExpedicion),
                                 CampoCSV(d.permiso, true),
                                 fecha(d.fechaVencimiento)};
        texto += campos.join(u',') + QStringLiteral("\r\n");
    }
    return texto;
}

} // namespace nbx
