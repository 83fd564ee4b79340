/*
 * Classifies invoice lines by tariff code and fills them from stored products as the user edits
 * the detail grid. Each entry point of ClasificacionLinea (a code, description, factory code or
 * model typed, or a code picked or suggested) works the same way. It reads the line from
 * EdicionFactura's model, asks through its Interlocutor where the data leaves a choice, and writes
 * the line in place. It then calls lineaCambiada so totals and the grid follow. comprobarPartida
 * is the shared core: it reads the SAC rate and offers the agreement (tlc) and European Union
 * rates and the recommended unit. m_modo steers those offers and changes only while todasLasLineas
 * runs. ModeloSugerenciasPartida lists the sac codes that start with a typed text, reusing its
 * last complete read while the text only grows.
 */
#include "invoices/clasificacion_linea.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/escritor_filas.h"
#include "app/interlocutor.h"
#include "app/principal.h"
#include "app/respaldo_filas.h"
#include "app/sesion.h"
#include "catalog/descripciones_minimas.h"
#include "invoices/almacen_facturas.h"
#include "invoices/edicion_factura.h"
#include "invoices/modelo_detalle_factura.h"

#include <QSqlQuery>

#include <cmath>

namespace nbx {

namespace {

// Process name under which failures of this file are logged and reported.
const QString kProceso = QStringLiteral("ComprobarPartida");
// Several countries of origin: never a line's country.
const QString kVariosPaises = QStringLiteral("VP");

// A rate as stored in sac or tlc: a number, or nothing ("5*", "", "abc" are not rates).
std::optional<double> numero(const QString &texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString tasaTexto(double tasa)
{
    // Shows up to 15 significant digits without trailing zeros: 5.0 appears as "5" and 12.5 as
    // "12.5" in the rate dialogs.
    return QString::number(tasa, 'g', 15);
}

Resultado falloConsulta(const QSqlQuery &q)
{
    return Resultado::fallo(q, kProceso);
}

bool leerSiNo(const QSqlDatabase &db, const QString &seccion, const QString &clave, const QString &defecto)
{
    // Only exactly "1", after trimming, counts as yes; "true" or "2" read as no.
    return LeerConfiguracion(db, seccion, clave, defecto).trimmed() == QLatin1String("1");
}

} // namespace

OpcionesClasificacion OpcionesClasificacion::leer(const QSqlDatabase &db)
{
    // The three búsqueda options default to "1" when unset and the others to off.
    // llenarConDescripcion comes from the local settings file rather than the database.
    OpcionesClasificacion o;
    const QString busqueda = QStringLiteral("búsqueda");
    const QString uno = QStringLiteral("1");
    o.descripcionDelSac = leerSiNo(db, busqueda, QStringLiteral("descripción"), uno);
    o.sinPartidaPorDescripcion = leerSiNo(db, busqueda, QStringLiteral("partida"), uno);
    o.sinSugerencias = leerSiNo(db, busqueda, QStringLiteral("sac"), uno);
    o.cambiarDescripcion =
        LeerBooleano(LeerConfiguracion(db, QStringLiteral("opciones"), QStringLiteral("change_desc")), false);
    o.tasasIgualesSinPreguntar = leerSiNo(db, QStringLiteral("opciones"),
                                          QStringLiteral("DialgoTlcTasasIguales"), QStringLiteral("0"));
    o.buscarPorModelo =
        leerSiNo(db, QStringLiteral("predeterminado"), QStringLiteral("modelobus"), QStringLiteral("0"));
    o.llenarConDescripcion =
        Ini().leer(QStringLiteral("Opciones"), QStringLiteral("comprobarDescripcion")).trimmed() == uno;
    return o;
}

// ---- Product lookup ----

Resultado BuscarProductoLinea(const QSqlDatabase &db, qint64 idProveedor, qint64 idImportador,
                              const QString &valor, bool porModelo, ProductoLinea &p, bool &encontrado)
{
    // Cleared first, so every early return, including a failed query, reports no product found. p
    // may still be filled while encontrado stays false, so callers must check the flag.
    encontrado = false;
    const QString columna = porModelo ? QStringLiteral("modelo") : QStringLiteral("codigo");
    const QString base =
        QStringLiteral("SELECT codigo, id_proveedor, id_importador, cantidad, id_medida, identificacion, "
                       "caracteristica, marca, modelo, estado, origen, partida, valor FROM productos "
                       "WHERE id_proveedor = ? AND ") +
        columna + QStringLiteral(" = ?");
    // The importer's product first; the supplier's alone only when it is the only one.
    for (const bool delImportador : {true, false}) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // LIMIT 2 serves only to see whether a second row exists; the ORDER BY makes the first row
        // the same on every run.
        const QString sql = base + (delImportador ? QStringLiteral(" AND id_importador = ?") : QString()) +
                            QStringLiteral(" ORDER BY codigo, id_importador LIMIT 2");
        Parametros valores{idProveedor, valor};
        if (delImportador)
            valores.append(idImportador);
        if (!EjecutarConsulta(q, sql, valores))
            return Resultado::fallo(q, QStringLiteral("LlenarProducto"));
        // No row for the importer moves on to the supplier-wide pass; no row there either ends
        // with nothing found.
        if (!q.next())
            continue;
        p.codigo = q.value(0).toString();
        p.idProveedor = q.value(1).toLongLong();
        p.idImportador = q.value(2).toLongLong();
        p.cantidad = q.value(3).toDouble();
        p.idMedida = q.value(4).toString();
        p.identificacion = q.value(5).toString();
        p.caracteristica = q.value(6).toString();
        p.marca = q.value(7).toString();
        p.modelo = q.value(8).toString();
        p.estado = q.value(9).toString();
        p.origen = q.value(10).toString();
        p.partida = q.value(11).toString();
        p.valor = q.value(12).toDouble();
        // Example: a code with rows for importers 3 and 7 of the supplier, and none for importer
        // 5, finds nothing for importer 5. If only the row for 3 existed, importer 5 would take
        // it.
        if (!delImportador && q.next())
            return Resultado::exito(); // several of the supplier, none of the importer: none
        encontrado = true;
        return Resultado::exito();
    }
    return Resultado::exito();
}

// ---- Classification ----

ClasificacionLinea::ClasificacionLinea(EdicionFactura &edicion) : m_edicion(edicion), m_db(edicion.conexion())
{
    // Options are read once here; leerOpciones reads them again whenever it is called.
    leerOpciones();
}

void ClasificacionLinea::leerOpciones()
{
    m_opciones = OpcionesClasificacion::leer(m_db);
}

Interlocutor &ClasificacionLinea::yo()
{
    return m_edicion.interlocutor();
}

void ClasificacionLinea::anotar(QStringList &lista, const QString &valor)
{
    // Blank values and repeats are skipped, so each list keeps first-seen order without
    // duplicates.
    if (!valor.isEmpty() && !lista.contains(valor))
        lista.append(valor);
}

void ClasificacionLinea::lineaCambiada(int fila)
{
    // Totals are recomputed before the grid is told, so views that redraw on lineasCambiadas or
    // totalesCambiados see the new sums.
    m_edicion.modelo().recalcularTotales();
    m_edicion.detalle()->lineasCambiadas(fila, fila);
    emit m_edicion.detalle()->totalesCambiados();
}

void ClasificacionLinea::origenDelEncabezado(LineaFactura &l) const
{
    const QString pais = m_edicion.datos().idPaisOrigen.trimmed();
    // The header country fills only a blank origin. An empty header country or "VP" (several
    // origins) leaves the origin blank, and an unknown code gives an empty text.
    if (!l.origen.trimmed().isEmpty() || pais.isEmpty() ||
        pais.compare(kVariosPaises, Qt::CaseInsensitive) == 0)
        return;
    l.origen = m_edicion.catalogos().paises.texto(pais);
}

Resultado ClasificacionLinea::verificarTasa(const QString &tarifa, const QString &titulo,
                                            const QString &etiqueta, const QString &aviso,
                                            std::optional<double> &tasa)
{
    // A rate that already parses needs no dialog.
    tasa = numero(tarifa);
    if (tasa)
        return Resultado::exito();
    // Otherwise the user is asked, with the stored tariff prefilled. Example: "5*" prompts a
    // question, and an answer of "5" gives 5.0.
    const std::optional<QString> respuesta = yo().pedirTexto(titulo, etiqueta, tarifa);
    // In silent mode an unanswered question cancels the whole check instead of falling back.
    if (!respuesta && yo().esSilencioso())
        return yo().cancelado(etiqueta);
    tasa = respuesta ? numero(*respuesta) : std::nullopt;
    // A dismissed dialog or a non-number answer only warns. It still returns success with tasa
    // empty, so the caller keeps its fallback rate.
    if (!tasa) {
        const QString texto = respuesta ? *respuesta : tarifa;
        yo().mensaje(QStringLiteral("Aviso"), aviso.arg(texto), Icono::Aviso);
    }
    return Resultado::exito();
}

Resultado ClasificacionLinea::comprobarPartida(int fila)
{
    ModeloFactura &modelo = m_edicion.modelo();
    // A row outside the grid is a no-op, not an error.
    if (fila < 0 || fila >= modelo.cantidadLineas())
        return Resultado::exito();
    // This is a copy for reading. The line is written through modelo.linea at the end, after every
    // dialog has run.
    LineaFactura l = modelo.linea(fila);
    const QString codigo = l.partida.trimmed();
    const QString cat = PrefijoCatalogos();
    // Failures are logged and the status bar cleared. Cancellations bypass this, so they are not
    // logged as errors.
    const auto fallar = [this](const Resultado &r) {
        AnotarError(r.mensaje, QString::fromLatin1(kModuloFactura), kProceso);
        yo().estado(QString());
        return r;
    };

    yo().estado(QStringLiteral("Comprobando partida arancelaria"));
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT tarifa, observacion FROM ") + cat +
                              QStringLiteral("sac WHERE codigo = ?"),
                          {codigo}))
        return fallar(falloConsulta(q));
    const bool enSac = q.next();
    double tasa = 0.0;
    bool usaTlc = false;
    if (enSac) {
        const QString tarifa = q.value(0).toString();
        const QString observacion = q.value(1).toString();
        std::optional<double> sac;
        Resultado r = verificarTasa(
            tarifa, QStringLiteral("Verificar tasa"),
            QStringLiteral("Se debe verificar la tasa de la partida %1").arg(codigo),
            QStringLiteral("No fue posible comprobar la tasa (%1) correspondiente a la partida ") + codigo,
            sac);
        if (!r)
            return r;
        // A SAC rate that could not be verified counts as 0.
        tasa = sac.value_or(0.0);
        if (!observacion.trimmed().isEmpty())
            yo().mensaje(QStringLiteral("Observación"),
                         QStringLiteral("La partida ") + codigo +
                             QStringLiteral(" tiene la siguiente observación:") + QStringLiteral("\r\r") +
                             observacion,
                         Icono::Informacion);
    }
    // The SAC rate is kept apart because tasa may be replaced by an agreement rate below.
    const double tasaSac = tasa;

    // The origin cell holds the shown text, and the catalogue maps it back to a country code,
    // accepting a bare code or description too. The result is empty when the origin is blank or
    // unknown, which skips every agreement lookup.
    const QString pais = m_edicion.catalogos().paises.id(l.origen);
    const auto nota = [&](const QString &idPais, QString &informacion) {
        QSqlQuery n(m_db);
        if (!EjecutarConsulta(n,
                              QStringLiteral("SELECT informacion FROM ") + cat +
                                  QStringLiteral("info_tlc WHERE id_pais = ?"),
                              {idPais}))
            return falloConsulta(n);
        // A country without a note gives empty information, which leaves a blank part in the
        // prompt.
        informacion = n.next() ? n.value(0).toString() : QString();
        return Resultado::exito();
    };
    // The agreement rate of a country asked for when it is not a number; nullopt keeps the SAC rate.
    const auto tasaAcuerdo = [&](const QString &idPais, const QString &tarifa, std::optional<double> &valor) {
        QString informacion;
        if (Resultado r = nota(idPais, informacion); !r)
            return r;
        return verificarTasa(tarifa, QStringLiteral("Verificar tasa TLC ") + idPais,
                             QStringLiteral("Se debe verificar la tasa de la partida %1 \r\n").arg(codigo) +
                                 informacion + QStringLiteral("\r\n"),
                             QStringLiteral("No fue posible comprobar la tasa TLC ") + idPais +
                                 QStringLiteral(" (%1) correspondiente a la partida ") + codigo +
                                 QStringLiteral(".\r\rSe utilizará la tasa SAC."),
                             valor);
    };

    bool enTlc = false;
    // Ignorar skips both the agreement and the European Union lookups, which is how quitarTasasTlc
    // brings every line back to its SAC rate.
    if (!pais.isEmpty() && m_modo != ModoTlc::Ignorar) {
        yo().estado(QStringLiteral("Consultando TLC"));
        QSqlQuery t(m_db);
        t.setForwardOnly(true);
        if (!EjecutarConsulta(t,
                              QStringLiteral("SELECT tarifa FROM ") + cat +
                                  QStringLiteral("tlc WHERE id_pais = ? AND codigo = ?"),
                              {pais, codigo}))
            return fallar(falloConsulta(t));
        enTlc = t.next();
        // The agreement rate needs the tariff's row: a code only in tlc takes none.
        if (enTlc && enSac) {
            std::optional<double> acuerdo;
            if (Resultado r = tasaAcuerdo(pais, t.value(0).toString(), acuerdo); !r)
                return r.desenlace == Desenlace::Fallo ? fallar(r) : r;
            if (acuerdo) {
                if (m_modo == ModoTlc::Aplicar) {
                    tasa = *acuerdo;
                    usaTlc = true;
                } else if (!(m_opciones.tasasIgualesSinPreguntar && *acuerdo == tasaSac)) {
                    const QString texto =
                        QStringLiteral("Partida arancelaria: ") + codigo + QStringLiteral("\rDescripción: ") +
                        (l.descripcion.isEmpty() ? QStringLiteral("(sin descripción)") : l.descripcion) +
                        QStringLiteral("\r\rTasa SAC: ") + tasaTexto(tasaSac) +
                        QStringLiteral("\rTasa TLC: ") + tasaTexto(*acuerdo) +
                        QStringLiteral("\r\r¿Utilizar la tarifa TLC con ") + l.origen + QStringLiteral("?");
                    if (yo().preguntar(QStringLiteral("Confirmar"), texto)) {
                        tasa = *acuerdo;
                        usaTlc = true;
                    }
                }
            }
        }
    }
    // A code missing from sac is reported but does not stop the check. The line goes on to the
    // unit check and is written with rate 0 and usaTlc false.
    if (!enSac) {
        // The "ni en TLC" wording is used only when the tlc lookup actually ran.
        const bool tampocoEnTlc = !pais.isEmpty() && m_modo != ModoTlc::Ignorar && !enTlc;
        yo().mensaje(
            QStringLiteral("Validación de partida"),
            (tampocoEnTlc
                 ? QStringLiteral(
                       "Partida ingresada no existe en SAC ni en TLC\r\rPartida:%1\rNº de línea:%2")
                 : QStringLiteral("Partida ingresada no existe en SAC \r\rPartida:%1\rNº de línea:%2"))
                .arg(codigo)
                .arg(fila + 1),
            Icono::Aviso);
    }

    // The European Union's rate, for a member country, when it is lower.
    if (enSac && !pais.isEmpty() && m_modo != ModoTlc::Ignorar) {
        QSqlQuery u(m_db);
        u.setForwardOnly(true);
        // Returns the 'UE' agreement rate for the code only when the line's country is listed as a
        // European Union member.
        if (!EjecutarConsulta(
                u,
                QStringLiteral("SELECT t.tarifa FROM ") + cat + QStringLiteral("cat_union_europea e JOIN ") +
                    cat + QStringLiteral("tlc t ON t.id_pais = 'UE' AND t.codigo = ? WHERE e.id_pais = ?"),
                {codigo, pais}))
            return fallar(falloConsulta(u));
        if (u.next()) {
            std::optional<double> union_;
            // Asterisks are stripped before parsing, so "5*" reads as 5 without a dialog.
            if (Resultado r = tasaAcuerdo(QStringLiteral("UE"), u.value(0).toString().remove(u'*'), union_);
                !r)
                return r.desenlace == Desenlace::Fallo ? fallar(r) : r;
            // Compared with the rate chosen so far, which may already be the country's agreement
            // rate. Example: SAC 10, TLC 8 and UE 5 offers 5, while UE 9 offers nothing.
            if (union_ && *union_ < tasa) {
                const QString texto = QStringLiteral("Desea utilizar tasa de Union Europea en linea ") +
                                      QString::number(fila + 1) + QStringLiteral("\r\n\r\n") +
                                      QStringLiteral("Tasa TLC :  ") + tasaTexto(*union_) +
                                      QStringLiteral("%") + QStringLiteral("\r\n") +
                                      QStringLiteral("Tasa SAC :  ") + tasaTexto(tasa) + QStringLiteral("%");
                // Aplicar takes the lower rate without asking; otherwise the user confirms.
                if (m_modo == ModoTlc::Aplicar || yo().preguntar(QStringLiteral("Confirmar"), texto)) {
                    tasa = *union_;
                    usaTlc = true;
                }
            }
        }
    }

    // The unit the tariff recommends for the code (the longest prefix listed).
    yo().estado(QStringLiteral("Consultando unidad de medida"));
    QSqlQuery m(m_db);
    m.setForwardOnly(true);
    // Several prefixes can match. With rows for "8471" and "847130", the code "8471300000" takes
    // "847130" because the longer prefix sorts first; equal lengths fall back to the lowest
    // id_unidad.
    if (!EjecutarConsulta(
            m,
            QStringLiteral("SELECT id_unidad FROM ") + cat +
                QStringLiteral("medida_partida WHERE predeterminado = 1 AND partida <> '' AND "
                               "LEFT(?, CHAR_LENGTH(partida)) = partida ORDER BY CHAR_LENGTH(partida) "
                               "DESC, id_unidad LIMIT 1"),
            {codigo}))
        return fallar(falloConsulta(m));
    yo().estado(QStringLiteral("Comprobando unidad de medida"));
    QString medida = l.medida;
    if (m.next()) {
        // The unit code is turned into the grid's shown text. An unknown code gives an empty text
        // and leaves the unit alone.
        const QString recomendada = m_edicion.catalogos().unidades.texto(m.value(0).toString());
        if (!recomendada.isEmpty()) {
            // A blank unit takes the recommendation without asking. A unit whose text already
            // contains it, in any letter case, is kept without a question.
            if (medida.trimmed().isEmpty())
                medida = recomendada;
            else if (!medida.contains(recomendada, Qt::CaseInsensitive) &&
                     yo().preguntar(
                         QStringLiteral("Confirmar"),
                         QStringLiteral("La unidad de medida actual\rno es la recomendada por SAT\rpara la "
                                        "partida ") +
                             codigo + QStringLiteral("\r\rActual: ") + medida +
                             QStringLiteral("\rRecomendada: ") + recomendada +
                             QStringLiteral("\r\r¿Desea cambiarla?")))
                medida = recomendada;
        }
    }
    yo().estado(QString());

    // The rate and the TLC flag go straight into the line, while the unit below goes through the
    // cell.
    LineaFactura &destino = modelo.linea(fila);
    destino.tasa = tasa;
    destino.usaTLC = usaTlc;
    // Through the cell, so the kilogram rule of the weights follows the unit.
    modelo.editarCelda(fila, ColMedida, medida);
    lineaCambiada(fila);
    return Resultado::exito();
}

Resultado ClasificacionLinea::descripcionDePartida(int fila, const QString &codigo)
{
    ModeloFactura &modelo = m_edicion.modelo();
    const QString cat = PrefijoCatalogos();
    QString encontrada;
    bool hallada = false;
    // With descripcionDelSac, the sac description is looked up even when the line already has one.
    // Otherwise the learned partidas table is read, and only for a line with no description.
    if (m_opciones.descripcionDelSac) {
        QSqlQuery q(m_db);
        if (!EjecutarConsulta(
                q, QStringLiteral("SELECT descripcion FROM ") + cat + QStringLiteral("sac WHERE codigo = ?"),
                {codigo}))
            return falloConsulta(q);
        hallada = q.next();
        encontrada = hallada ? q.value(0).toString() : QString();
    } else if (modelo.linea(fila).descripcion.isEmpty()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!EjecutarConsulta(
                q, QStringLiteral("SELECT descripcion FROM partidas WHERE codigo = ? ORDER BY id LIMIT 2"),
                {codigo}))
            return falloConsulta(q);
        QStringList filas;
        while (q.next())
            filas.append(q.value(0).toString());
        // Two rows mean the code has several learned descriptions. A chooser, when set and not in
        // silent mode, picks one and it is always written. No chooser, or no choice, leaves the
        // line as it was.
        if (filas.size() >= 2) {
            const std::optional<PartidaEscogida> e =
                elegirFrecuente && !yo().esSilencioso() ? elegirFrecuente(codigo, {}) : std::nullopt;
            if (e) {
                modelo.linea(fila).descripcion =
                    e->descripcion.left(ModeloDetalleFactura::largoMaximo(ColDescripcion));
                anotar(m_valoresDescripcion, e->descripcion);
            }
            return Resultado::exito();
        }
        hallada = !filas.isEmpty();
        encontrada = hallada ? filas.first() : QString();
    }
    if (!hallada)
        return Resultado::exito();
    anotar(m_valoresDescripcion, encontrada);
    // A single found description is always remembered for the list. It is written into the line
    // only with cambiarDescripcion, cut to the column's maximum length.
    if (m_opciones.cambiarDescripcion)
        modelo.linea(fila).descripcion = encontrada.left(ModeloDetalleFactura::largoMaximo(ColDescripcion));
    return Resultado::exito();
}

Resultado ClasificacionLinea::revisarMinimas(int fila, const QString &codigo, int largoMaximo)
{
    // The scratch rows are keyed by the line's id (orden), so the id must exist before anything is
    // read or deleted.
    Resultado r = m_edicion.asegurarId(fila);
    if (!r)
        return r;
    const int id = m_edicion.modelo().linea(fila).id;
    bool aplica = false;
    CatalogoDescripciones catalogo(m_db, PrefijoCatalogos());
    // Only the first largoMaximo characters are checked: 10 for a typed code, 7 for a picked
    // suggestion.
    r = catalogo.aplica(codigo.left(largoMaximo), aplica);
    if (!r)
        return r;
    if (aplica) {
        yo().informar(QStringLiteral("Descripciones Minimas"),
                      QStringLiteral(" La partida seleccionada aplica para Descripciones Minimas "));
        // When minimum descriptions apply, answering no keeps the line's scratch rows. When they
        // do not apply, the rows are deleted without asking.
        if (!yo().preguntar(
                QStringLiteral("Confirmar"),
                QStringLiteral("Datos de Descripciones Minimas y Caracteristicas\r\r¿Desea borrar los datos "
                               "anteriores de este item?")))
            return Resultado::exito();
    }
    const QStringList tablas{QString::fromLatin1(kTablaNombreComercial),
                             QString::fromLatin1(kTablaCaracteristicas)};
    for (const QString &t : tablas) {
        Fila clave{{QStringLiteral("orden"), id}};
        r = BorrarFilas(m_db, m_edicion.tablaItem(t), clave);
        if (!r)
            return r;
    }
    // Counters are refreshed only after both tables are cleared, so a failed delete returns before
    // any count changes.
    for (const QString &t : tablas)
        m_edicion.refrescarConteo(t, 0);
    return Resultado::exito();
}

Resultado ClasificacionLinea::partidaIngresada(int fila)
{
    ModeloFactura &modelo = m_edicion.modelo();
    if (fila < 0 || fila >= modelo.cantidadLineas())
        return Resultado::exito();
    const QString codigo = modelo.linea(fila).partida.trimmed();
    // Only a 10-character code is checked. Example: "84713" is cleared from the cell, and an
    // already empty cell skips the redraw.
    if (codigo.size() != 10) {
        if (!modelo.linea(fila).partida.isEmpty()) {
            modelo.linea(fila).partida.clear();
            lineaCambiada(fila);
        }
        return Resultado::exito();
    }
    Resultado r = comprobarPartida(fila);
    // A failed check asks whether to go on, defaulting to No. No clears the code and returns the
    // failure, or a cancellation in silent mode; yes carries on as if the check had passed.
    if (r.desenlace == Desenlace::Fallo) {
        if (!yo().preguntar(QStringLiteral("Confirmar"),
                            QStringLiteral("No fue posible comprobar la partida arancelaria ") + codigo +
                                QStringLiteral("\r\r¿Desea continuar?"),
                            BotonNo)) {
            modelo.linea(fila).partida.clear();
            lineaCambiada(fila);
            return yo().esSilencioso() ? yo().cancelado(r.mensaje) : r;
        }
    } else if (!r) {
        // A cancellation from a dialog inside the check stops here without clearing the code.
        return r;
    }
    anotar(m_valoresPartida, codigo);
    // A description failure is logged and a minimum-description failure is shown to the user. Both
    // stop before the origin is filled.
    if (Resultado d = descripcionDePartida(fila, codigo); !d) {
        AnotarError(d.mensaje, QString::fromLatin1(kModuloFactura), kProceso);
        return d;
    }
    if (Resultado d = revisarMinimas(fila, codigo, 10); !d) {
        yo().mostrar(d, QString::fromLatin1(kModuloFactura));
        return d;
    }
    origenDelEncabezado(modelo.linea(fila));
    lineaCambiada(fila);
    return Resultado::exito();
}

Resultado ClasificacionLinea::descripcionIngresada(int fila)
{
    ModeloFactura &modelo = m_edicion.modelo();
    if (fila < 0 || fila >= modelo.cantidadLineas())
        return Resultado::exito();
    const QString descripcion = modelo.linea(fila).descripcion;
    anotar(m_valoresDescripcion, descripcion);
    // A code is looked up only when the option allows it, the description is not blank and the
    // line has no code yet. The description is remembered in every case.
    if (m_opciones.sinPartidaPorDescripcion || descripcion.isEmpty() || !modelo.linea(fila).partida.isEmpty())
        return Resultado::exito();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // Exact match on the learned descriptions; LIMIT 2 only detects whether the description maps
    // to more than one code.
    if (!EjecutarConsulta(
            q, QStringLiteral("SELECT codigo FROM partidas WHERE descripcion = ? ORDER BY id LIMIT 2"),
            {descripcion})) {
        const Resultado r = falloConsulta(q);
        yo().mostrar(r, QString::fromLatin1(kModuloFactura));
        return r;
    }
    QStringList codigos;
    while (q.next())
        codigos.append(q.value(0).toString());
    QString codigo;
    if (codigos.size() >= 2) {
        const std::optional<PartidaEscogida> e =
            elegirFrecuente && !yo().esSilencioso() ? elegirFrecuente({}, descripcion) : std::nullopt;
        if (!e)
            return Resultado::exito();
        codigo = e->codigo;
    } else if (!codigos.isEmpty()) {
        codigo = codigos.first();
    }
    // A stored code that is not exactly 10 characters long is ignored, so the line stays without a
    // code.
    if (codigo.trimmed().size() != 10)
        return Resultado::exito();
    modelo.linea(fila).partida = codigo.trimmed();
    lineaCambiada(fila);
    return comprobarPartida(fila);
}

Resultado ClasificacionLinea::partidaElegida(int fila, const PartidaEscogida &partida)
{
    ModeloFactura &modelo = m_edicion.modelo();
    if (fila < 0 || fila >= modelo.cantidadLineas())
        return Resultado::exito();
    LineaFactura &l = modelo.linea(fila);
    // Both texts are overwritten by the pick, with the code cut to 10 characters. Only a full
    // 10-character code is then checked, and no description lookup or minimum check follows.
    l.descripcion = partida.descripcion.left(ModeloDetalleFactura::largoMaximo(ColDescripcion));
    l.partida = partida.codigo.trimmed().left(10);
    origenDelEncabezado(l);
    lineaCambiada(fila);
    if (l.partida.size() != 10)
        return Resultado::exito();
    return comprobarPartida(fila);
}

Resultado ClasificacionLinea::sugerenciaElegida(int fila, const QString &codigo)
{
    ModeloFactura &modelo = m_edicion.modelo();
    // Unlike a typed code, a suggestion is not trimmed, must be exactly 10 characters and is not
    // checked against sac. Only the minimum descriptions are reviewed, on its first 7 characters.
    if (fila < 0 || fila >= modelo.cantidadLineas() || codigo.size() != 10)
        return Resultado::exito();
    modelo.linea(fila).partida = codigo;
    lineaCambiada(fila);
    Resultado r = revisarMinimas(fila, codigo, 7);
    if (!r)
        yo().mostrar(r, QString::fromLatin1(kModuloFactura));
    return r;
}

// ---- Product fill-in ----

Resultado ClasificacionLinea::codigoFabricaIngresado(int fila)
{
    ModeloFactura &modelo = m_edicion.modelo();
    if (fila < 0 || fila >= modelo.cantidadLineas())
        return Resultado::exito();
    const LineaFactura &l = modelo.linea(fila);
    const QString codigo = l.codFabrica.trimmed();
    // Products fill only a line without a description, unless comprobarDescripcion is "1" in the
    // settings file, which lets them overwrite it.
    if (codigo.isEmpty() || !(l.descripcion.isEmpty() || m_opciones.llenarConDescripcion))
        return Resultado::exito();
    ProductoLinea p;
    bool encontrado = false;
    Resultado r = BuscarProductoLinea(m_db, m_edicion.datos().idProveedor, m_edicion.datos().idImportador,
                                      codigo, false, p, encontrado);
    // Each step runs only if the product was found and the previous step succeeded. A failure is
    // shown to the user, while a cancellation is returned silently.
    if (r && encontrado)
        r = llenarDesdeProducto(fila, p, false);
    if (r && encontrado)
        r = copiarMinimasProducto(fila, p);
    if (!r && r.desenlace == Desenlace::Fallo)
        yo().mostrar(r, QString::fromLatin1(kModuloFactura));
    return r;
}

Resultado ClasificacionLinea::modeloIngresado(int fila)
{
    ModeloFactura &modelo = m_edicion.modelo();
    // Model lookup is off unless modelobus is "1". It fills the line but copies no minimum
    // descriptions.
    if (!m_opciones.buscarPorModelo || fila < 0 || fila >= modelo.cantidadLineas())
        return Resultado::exito();
    const LineaFactura &l = modelo.linea(fila);
    const QString valor = l.modelo.trimmed();
    if (valor.isEmpty() || !(l.descripcion.isEmpty() || m_opciones.llenarConDescripcion))
        return Resultado::exito();
    ProductoLinea p;
    bool encontrado = false;
    Resultado r = BuscarProductoLinea(m_db, m_edicion.datos().idProveedor, m_edicion.datos().idImportador,
                                      valor, true, p, encontrado);
    if (r && encontrado)
        r = llenarDesdeProducto(fila, p, true);
    if (!r && r.desenlace == Desenlace::Fallo)
        yo().mostrar(r, QString::fromLatin1(kModuloFactura));
    return r;
}

Resultado ClasificacionLinea::llenarDesdeProducto(int fila, const ProductoLinea &p, bool porModelo)
{
    ModeloFactura &modelo = m_edicion.modelo();
    const CatalogosDetalle &cat = m_edicion.catalogos();
    LineaFactura &l = modelo.linea(fila);
    // Only a positive product quantity replaces the line's units, quantity and factor (set to 1).
    if (p.cantidad > 0.0) {
        l.unidades = p.cantidad;
        l.factor = 1.0;
        l.cantidad = p.cantidad;
    }
    if (!p.idMedida.isEmpty())
        l.medida = cat.unidades.texto(p.idMedida);
    // The texts are replaced even when the product's are empty, each cut to its column's maximum
    // length. State and origin codes become catalogue texts, empty when unknown.
    l.descripcion = p.identificacion.left(ModeloDetalleFactura::largoMaximo(ColDescripcion));
    l.caracteristicas = p.caracteristica.left(ModeloDetalleFactura::largoMaximo(ColCaracteristicas));
    l.marca = p.marca.left(ModeloDetalleFactura::largoMaximo(ColMarca));
    l.modelo = p.modelo.left(ModeloDetalleFactura::largoMaximo(ColModelo));
    l.estado = cat.estados.texto(p.estado);
    l.origen = cat.paises.texto(p.origen);
    // A stored code other than 10 characters after trimming leaves the line without a code.
    l.partida = p.partida.trimmed().size() == 10 ? p.partida.trimmed() : QString();
    if (porModelo)
        l.codFabrica = p.codigo.left(ModeloDetalleFactura::largoMaximo(ColCodFabrica));
    if (p.valor > 0.0) {
        // Through the cell, so the transaction value and the US$ columns follow.
        modelo.editarCelda(fila, ColTotal, QString::number(p.valor, 'f', 9));
        // The unit price is set after the cell edit: a value of 150 over a quantity of 3 gives 50.
        if (p.cantidad > 0.0)
            modelo.linea(fila).unitario = p.valor / p.cantidad;
    }
    // Recomputes the dollar columns from the values set directly above.
    modelo.recalcularDolares(fila);
    lineaCambiada(fila);
    if (modelo.linea(fila).partida.size() == 10) {
        Resultado r = comprobarPartida(fila);
        if (r.desenlace == Desenlace::Fallo)
            return Resultado::exito(); // logged; the line keeps what the product gave it
        return r;
    }
    return Resultado::exito();
}

Resultado ClasificacionLinea::copiarMinimasProducto(int fila, const ProductoLinea &p)
{
    Resultado r = m_edicion.asegurarId(fila);
    if (!r)
        return r;
    const int id = m_edicion.modelo().linea(fila).id;
    // The product key is bound after id_factura 0 and the line id, matching the two ? of the
    // SELECT list before the three of the WHERE.
    const Parametros producto{p.codigo, p.idProveedor, p.idImportador};
    const QString dondeProducto =
        QStringLiteral(" WHERE codigo = ? AND id_proveedor = ? AND id_importador = ?");
    struct Copia
    {
        const char *item;
        QString origen;
        QString columnas;
        QString orden;
    };
    // The commercial-name table takes a single product row; characteristics take every row in id
    // order.
    const QList<Copia> copias{
        {kTablaNombreComercial, QStringLiteral("productos_descripciones_minimas"),
         QStringLiteral("nombre_catalogo, valor_catalogo, descripcion_catalogo, texto"),
         QStringLiteral(" LIMIT 1")},
        {kTablaCaracteristicas, QStringLiteral("productos_caracteristicas"),
         QStringLiteral("id_caracteristicas, nombre_catalogo, valor_catalogo, descripcion_catalogo, texto"),
         QStringLiteral(" ORDER BY id_caracteristicas")},
    };
    for (const Copia &c : copias) {
        const QString tabla = m_edicion.tablaItem(QString::fromLatin1(c.item));
        // The line's rows are replaced under the same keys: kept aside in case the write rolls back.
        r = EscribirConRespaldo(m_db, tabla, QStringLiteral("orden = ?"), {id}, [&]() -> Resultado {
            // The delete and the insert share one transaction, committed only after both succeed.
            Transaccion t(m_db);
            if (!t.activa())
                return Resultado::fallo(QStringLiteral("No se pudo iniciar la transacción"),
                                        QStringLiteral("LlenarProducto"));
            // The line's old rows are deleted first, so the copy replaces them rather than adding
            // to them.
            Resultado w = BorrarFilas(m_db, tabla, Fila{{QStringLiteral("orden"), id}});
            if (!w)
                return w;
            QSqlQuery q(m_db);
            Parametros valores{0, id};
            valores.append(producto);
            if (!EjecutarConsulta(q,
                                  QStringLiteral("INSERT INTO ") + CitarNombreCalificado(tabla) +
                                      QStringLiteral(" (id_factura, orden, ") + c.columnas +
                                      QStringLiteral(") SELECT ?, ?, ") + c.columnas +
                                      QStringLiteral(" FROM ") + CitarIdentificador(c.origen) +
                                      dondeProducto + c.orden,
                                  valores))
                return Resultado::fallo(q, QStringLiteral("LlenarProducto"));
            if (!t.commit())
                return Resultado::fallo(t.error(), QStringLiteral("LlenarProducto(COMMIT)"));
            return Resultado::exito();
        });
        if (!r)
            return r;
        m_edicion.refrescarConteo(QString::fromLatin1(c.item), 0);
    }
    return Resultado::exito();
}

// ---- TLC commands ----

Resultado ClasificacionLinea::todasLasLineas(ModoTlc modo)
{
    // The mode lasts only for this loop. It is reset to Preguntar afterwards, including when a
    // cancellation stops the loop early.
    m_modo = modo;
    Resultado r;
    for (int f = 0; r && f < m_edicion.modelo().cantidadLineas(); ++f) {
        // Lines without a 10-character code are skipped.
        if (m_edicion.modelo().linea(f).partida.trimmed().size() != 10)
            continue;
        r = comprobarPartida(f);
        // A failure on one line is shown and the loop goes on. A cancellation leaves r
        // unsuccessful, which stops the loop.
        if (r.desenlace == Desenlace::Fallo) {
            yo().mostrar(r, QString::fromLatin1(kModuloFactura));
            r = Resultado::exito(); // that line stays as it was; the others go on
        }
    }
    m_modo = ModoTlc::Preguntar;
    return r;
}

Resultado ClasificacionLinea::aplicarTasasTlc()
{
    // Each line's agreement rate is offered in a dialog, as when a code is typed.
    return todasLasLineas(ModoTlc::Preguntar);
}

Resultado ClasificacionLinea::quitarTasasTlc()
{
    const QString texto =
        QStringLiteral("Este proceso reemplazará la tasa arancelaria de cada línea con la tasa "
                       "correspondiente al SAC.\r\r¿Confirma que desea continuar?");
    // Defaults to No; a refusal returns a cancellation and no line changes.
    if (!yo().preguntar(QStringLiteral("Confirmar"), texto, BotonNo))
        return yo().cancelado(texto);
    // Ignorar rechecks every line with its SAC rate and usaTlc false.
    return todasLasLineas(ModoTlc::Ignorar);
}

// ---- Suggestions ----

ModeloSugerenciasPartida::ModeloSugerenciasPartida(const QSqlDatabase &db, QObject *parent)
    : QAbstractTableModel(parent), m_db(db)
{
}

void ModeloSugerenciasPartida::poner(QList<Sugerencia> filas)
{
    // A full reset, since the rows are replaced wholesale.
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
}

void ModeloSugerenciasPartida::limpiar()
{
    // Forgets the cached read, so the next search queries again.
    m_leido.clear();
    m_completo = false;
    m_leidas.clear();
    poner({});
}

Resultado ModeloSugerenciasPartida::buscar(const QString &texto)
{
    const QString t = texto.trimmed();
    // Texts shorter than kLargoMinimo clear both the list and the cache.
    if (t.size() < kLargoMinimo) {
        limpiar();
        return Resultado::exito();
    }
    // A longer text than the one read, with every row of that one at hand: filter them.
    if (m_completo && !m_leido.isEmpty() && t.startsWith(m_leido)) {
        QList<Sugerencia> filas;
        // Example: after a complete read for "8471", typing "84713" filters those rows locally,
        // while a shorter or different text reads again. The prefix check on m_leido is
        // case-sensitive; the filter is not.
        for (const Sugerencia &s : std::as_const(m_leidas)) {
            if (s.codigo.startsWith(t, Qt::CaseInsensitive))
                filas.append(s);
        }
        poner(std::move(filas));
        return Resultado::exito();
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // One row more than the maximum is read only to learn whether the list is complete. Through
    // the escape, a typed % or _ matches literally.
    const QString sql = QStringLiteral("SELECT codigo, descripcion, tarifa FROM ") + PrefijoCatalogos() +
                        QStringLiteral("sac WHERE codigo LIKE ?") + QLatin1String(kEscapeLike) +
                        QStringLiteral(" ORDER BY codigo LIMIT ") + QString::number(kFilasMaximas + 1);
    if (!EjecutarConsulta(q, sql, {EscaparComodines(t) + u'%'}))
        return Resultado::fallo(q, QStringLiteral("Sugerencias"));
    QList<Sugerencia> filas;
    while (q.next())
        filas.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    // An incomplete read is cut back to kFilasMaximas rows and never filtered locally, since rows
    // beyond it were not read.
    m_completo = filas.size() <= kFilasMaximas;
    if (!m_completo)
        filas.removeLast();
    m_leido = t;
    m_leidas = filas;
    poner(std::move(filas));
    return Resultado::exito();
}

int ModeloSugerenciasPartida::filaDe(const QString &texto) const
{
    for (qsizetype i = 0; i < m_filas.size(); ++i) {
        // Returns the first row whose code starts with the trimmed text. A blank text matches row
        // 0, and no match gives -1.
        if (m_filas.at(i).codigo.startsWith(texto.trimmed(), Qt::CaseInsensitive))
            return int(i);
    }
    return -1;
}

QString ModeloSugerenciasPartida::codigo(int fila) const
{
    // Out-of-range rows give an empty code.
    return fila >= 0 && fila < m_filas.size() ? m_filas.at(fila).codigo : QString();
}

int ModeloSugerenciasPartida::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(m_filas.size());
}

int ModeloSugerenciasPartida::columnCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : 3;
}

QVariant ModeloSugerenciasPartida::data(const QModelIndex &indice, int rol) const
{
    // Only the display and edit roles carry data; the tariff column shows the text as stored.
    if (!indice.isValid() || indice.row() >= m_filas.size() ||
        (rol != Qt::DisplayRole && rol != Qt::EditRole))
        return {};
    const Sugerencia &s = m_filas.at(indice.row());
    switch (indice.column()) {
    case 0:
        return s.codigo;
    case 1:
        return s.descripcion;
    case 2:
        return s.tasa;
    default:
        return {};
    }
}

QVariant ModeloSugerenciasPartida::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole)
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    switch (seccion) {
    case 0:
        return QStringLiteral("Partida");
    case 1:
        return QStringLiteral("Descripción");
    case 2:
        return QStringLiteral("Tasa");
    default:
        return {};
    }
}

Qt::ItemFlags ModeloSugerenciasPartida::flags(const QModelIndex &indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    // Rows are selectable but not editable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace nbx
