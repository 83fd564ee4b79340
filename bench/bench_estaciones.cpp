// Many workstations at once on one server or on a cluster: N processes, each a station with its own
// database account, program user and connections, run a seeded script of work through the edit
// objects in silent mode (lists, shipping documents with containers, invoices of 5 to 200 lines
// with vehicle rows, edits, deletions, copies), several of them on the same shared documents. The
// same script is first run by one station alone: its save times are the baseline. Then the data
// are checked against what every station was told (see comprobar()).
//
//   bench_estaciones [--estaciones N] [--rondas R] [--semilla S] [--prefijo nbx_bench_est]
//                    [--nodos SOCK1,SOCK2,...] [--sin-base] [--salida DIR]
//   bench_estaciones --comprobar DIR [--nodos SOCK]     the data check alone (after a node rejoined)
//
// The administrator connection comes from NBX_DB_SOCKET (or the first of --nodos), NBX_DB_USER and
// NBX_DB_PASSWORD, as scripts/dev-test-env.sh prints them. Stations are spread over the nodes in
// turn. The prefix must start with "nbx_bench": its three databases are dropped and made again.
#include "app/datos.h"
#include "app/historial_documento.h"
#include "app/interlocutor.h"
#include "app/principal.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "batch/oficina_demo.h"
#include "catalog/eliminacion_listado.h"
#include "invoices/almacen_facturas.h"
#include "invoices/comprobaciones_factura.h"
#include "invoices/edicion_factura.h"
#include "invoices/modelo_detalle_factura.h"
#include "lists/listados_documentos.h"
#include "shipping/almacen_documentos.h"
#include "shipping/copia_documento.h"
#include "shipping/edicion_documento.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace nbx;

namespace {

// Bounds the retries after a deadlock: guardarConReintentos and eliminar each try one operation at
// most 1 + 3 = 4 times before they report the failure.
constexpr int kReintentos = 3;

// Returns the value that follows the first occurrence of a flag, or defecto when the flag is
// absent or is the last argument. For example, {"--rondas", "5"} gives "5", while a trailing
// "--rondas" gives defecto.
QString arg(const QStringList &a, const QString &nombre, const QString &defecto = {})
{
    const qsizetype i = a.indexOf(nombre);
    return i >= 0 && i + 1 < a.size() ? a.at(i + 1) : defecto;
}

// Ends the whole process with status 1 after the message, so callers never see a return. Every
// setup failure of the coordinator and of a station goes through here.
void salir(const QString &texto)
{
    std::fprintf(stderr, "bench_estaciones: %s\n", qPrintable(texto));
    std::exit(1);
}

// Reduces a document's text to 32 hex digits of its MD5. The fingerprint is only ever compared
// with another one built the same way, so both sides must form their text with textoDocumento or
// textoFactura.
QString huella(const QString &texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Md5).toHex());
}

// What a shipping document holds, as text: from the editor before a save or from the stored rows.
QString textoDocumento(const QString &numero, const QString &serie, int bultos, const QString &guia,
                       const QStringList &contenedores)
{
    // Joins the header fields with '|' and the containers with ','. The order of the containers
    // counts: the editor gives them in row order and huellaGuardadaDocumento gives them ORDER BY
    // orden. For example, "N|S|12|G|C1,C2".
    return QStringLiteral("%1|%2|%3|%4|%5").arg(numero, serie).arg(bultos).arg(guia, contenedores.join(u','));
}

QString textoFactura(const QString &numero, const QString &serie, const QStringList &lineas, int vehiculos)
{
    // Joins the invoice lines with ';'. Only the number of vehicle rows goes in, not their
    // contents, because the stored side counts them the same way.
    return QStringLiteral("%1|%2|%3|%4").arg(numero, serie, lineas.join(u';')).arg(vehiculos);
}

QString textoLinea(int n, double unidades, const QString &descripcion)
{
    return QStringLiteral("%1:%2:%3").arg(n).arg(QString::number(unidades, 'f', 3), descripcion);
}

// Runs a parameterised statement and hands each row to fila. On failure it returns
// Resultado::fallo with the statement and visits no rows, so the caller's variables keep their
// starting values.
Resultado leer(const QSqlDatabase &db, const QString &sql, const Parametros &p,
               const std::function<void(const QSqlQuery &)> &fila)
{
    QSqlQuery q(db);
    // The rows are visited once, in order, so the driver need not keep them for scrolling back.
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, p))
        return Resultado::fallo(q, sql);
    while (q.next())
        fila(q);
    return Resultado::exito();
}

// Rebuilds the fingerprint of a stored shipping document from bl and its mode-1 containers. It
// returns an empty string when no bl row has that id. The version is written only when the pointer
// is non-null and the row exists.
QString huellaGuardadaDocumento(const QSqlDatabase &db, qint64 id, qint64 *version)
{
    QString numero, serie, guia;
    int bultos = 0;
    bool existe = false;
    leer(db, QStringLiteral("SELECT numero, serie, bultos, guia, version FROM bl WHERE id_bl = ?"), {id},
         [&](const QSqlQuery &q) {
             existe = true;
             numero = q.value(0).toString();
             serie = q.value(1).toString();
             bultos = q.value(2).toInt();
             guia = q.value(3).toString();
             if (version)
                 *version = q.value(4).toLongLong();
         });
    // An absent document is told apart from a stored one by the empty string; comprobar relies on
    // this for deleted and unsaved documents.
    if (!existe)
        return {};
    QStringList contenedores;
    leer(db, QStringLiteral("SELECT numero FROM bl_contenedores WHERE id_bl = ? AND modo = 1 ORDER BY orden"),
         {id}, [&](const QSqlQuery &q) { contenedores.append(q.value(0).toString()); });
    return huella(textoDocumento(numero, serie, bultos, guia, contenedores));
}

// Does the same for an invoice: the header, every detail line in id_linea order and the count of
// its vehicle rows. It returns an empty string when the facturas row is absent.
QString huellaGuardadaFactura(const QSqlDatabase &db, qint64 id, qint64 *version)
{
    QString numero, serie;
    bool existe = false;
    leer(db, QStringLiteral("SELECT numero, serie, version FROM facturas WHERE id_factura = ?"), {id},
         [&](const QSqlQuery &q) {
             existe = true;
             numero = q.value(0).toString();
             serie = q.value(1).toString();
             if (version)
                 *version = q.value(2).toLongLong();
         });
    if (!existe)
        return {};
    QStringList lineas;
    leer(db,
         QStringLiteral("SELECT id_linea, elementos, descripcion FROM facturas_detalle WHERE id_factura = ? "
                        "ORDER BY id_linea"),
         {id}, [&](const QSqlQuery &q) {
             lineas.append(textoLinea(q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toString()));
         });
    int vehiculos = 0;
    leer(db, QStringLiteral("SELECT COUNT(*) FROM facturas_vehiculos WHERE id_factura = ?"), {id},
         [&](const QSqlQuery &q) { vehiculos = q.value(0).toInt(); });
    return huella(textoFactura(numero, serie, lineas, vehiculos));
}

// Reads the version column of the editor's snapshot row. It gives -1 when there is no snapshot or
// no row; new documents are journaled with 0 instead, without calling this.
qint64 versionInstantanea(const InstantaneaTabla *t)
{
    QVariantMap fila;
    if (!t || !t->leerFila(fila))
        return -1;
    return fila.value(QStringLiteral("version")).toLongLong();
}

// ---------------------------------------------------------------------------------------------
// One station.

struct Partida
{
    // One tariff line copied from the catalogs: its 10-character code, its description cut to 150
    // characters and its rate parsed from the tarifa text (0 when that text is not a number).
    QString codigo;
    QString descripcion;
    double tasa = 0.0;
};

// One simulated clerk. It keeps its own seeded random stream, the ids shared with every station,
// the ids it made itself, the catalog ids it picks from, and the journal that gets one JSON line
// per operation.
class Estacion
{
public:
    // guion picks the script: the baseline station runs the script of station 1 under its own name.
    Estacion(int numero, int guion, quint32 semilla, int rondas, QList<qint64> blCompartidos,
             QList<qint64> facturasCompartidas, QFile &diario)
        : m_numero(numero), m_azar(semilla * 7919u + quint32(guion)), m_rondas(rondas),
          m_blCompartidos(std::move(blCompartidos)), m_facturasCompartidas(std::move(facturasCompartidas)),
          m_diario(diario)
    {
    }

    // Must succeed before correr or nuevoDocumento/nuevaFactura, because the random picks need
    // non-empty catalog lists.
    Resultado catalogos();
    void correr();
    // Used by the coordinator to make the shared documents.
    qint64 nuevoDocumento();
    qint64 nuevaFactura(int lineas);

    // Read by correr to stop at the next round, and by estacion to choose exit status 3.
    int perdidas = 0; // operations that met a lost connection

private:
    // Both ends are included: entre(20, 150) is 20 plus bounded(131), which is 20..150. It needs
    // hasta >= desde.
    int entre(int desde, int hasta) { return desde + int(m_azar.bounded(hasta - desde + 1)); }
    // True for 60 of the 100 equally likely draws when porCiento is 60.
    bool siAzar(int porCiento) { return int(m_azar.bounded(100)) < porCiento; }
    // Picks a uniformly random element; the list must not be empty, and every caller checks this
    // or relies on catalogos().
    template <class T> const T &alguno(const QList<T> &l) { return l.at(int(m_azar.bounded(int(l.size())))); }
    QString contenedor();
    // The clerk reads and types between opening a document and saving it: the time in which another
    // station may save the same document.
    void pensar() { QThread::msleep(ulong(entre(20, 150))); }
    // Gives "E" and the station number in two digits, so station 7 gives "E07". Document numbers
    // begin with it, and comprobar finds station-made documents by the pattern 'E__-%'.
    QString prefijo() const { return QStringLiteral("E%1").arg(m_numero, 2, 10, QLatin1Char('0')); }

    // Appends one record to the journal, stamped with the station and the time.
    void anotar(QJsonObject o);
    // Runs guardar until it ends other than in a deadlock failure; reintentos returns the number
    // of extra attempts.
    Resultado guardarConReintentos(const std::function<Resultado()> &guardar, int &reintentos);
    // Fills the outcome fields shared by every kind of record.
    void resultado(QJsonObject &o, const Resultado &r, int reintentos, qint64 ms);

    // Each operation below journals exactly one record, whatever its outcome.
    void listas();
    void editarDocumento(qint64 id);
    void editarFactura(qint64 id);
    void copiarDocumento(qint64 id);
    void eliminar(bool factura, qint64 id);
    qint64 guardarDocumento(EdicionDocumento &e, const QString &op, qint64 id);
    qint64 guardarFactura(EdicionFactura &e, const QString &op, qint64 id);
    QList<LineaFactura> lineasNuevas(EdicionFactura &e, int cantidad, int desde);

    // Written into every record as "est", and used in names, the prefix and the copy series.
    int m_numero;
    // Seeded from the seed and the script number, so two processes given the same seed and guion
    // draw the same sequence.
    QRandomGenerator m_azar;
    int m_rondas;
    // Ids of the documents made by station 0 before the run; every station may edit and copy them.
    QList<qint64> m_blCompartidos;
    QList<qint64> m_facturasCompartidas;
    // Documents this station made or copied and has not deleted; only these are ever deleted.
    QList<qint64> m_blPropios;
    QList<qint64> m_facturasPropias;
    QFile &m_diario;
    // One counter for BL numbers, invoice numbers and copy series, so no two of them repeat within
    // one station process.
    int m_contador = 0;
    // Reset at the start of each guardarConReintentos call.
    int m_reintentosCommit = 0; // of the last save: retries after a failure of the COMMIT itself
    QList<qint64> m_importadores;
    QList<qint64> m_proveedores;
    QList<Partida> m_partidas;
    QList<qint64> m_puertos;
};

// Loads the catalog ids the script draws from. The chain stops at the first failed read, and the
// later lists stay empty. The tariff read takes the first 400 ten-character codes of the catalogs
// database, and the ports are the active Guatemalan locations.
Resultado Estacion::catalogos()
{
    const QSqlDatabase db = ConexionDocumentos();
    Resultado r = leer(db, QStringLiteral("SELECT id_importador FROM importadores WHERE activo = 1"), {},
                       [&](const QSqlQuery &q) { m_importadores.append(q.value(0).toLongLong()); });
    if (r)
        r = leer(db, QStringLiteral("SELECT id_proveedor FROM proveedores WHERE activo = 1"), {},
                 [&](const QSqlQuery &q) { m_proveedores.append(q.value(0).toLongLong()); });
    if (r)
        r = leer(
            db,
            QStringLiteral("SELECT codigo, descripcion, tarifa FROM %1sac WHERE CHAR_LENGTH(codigo) = 10 "
                           "ORDER BY codigo LIMIT 400")
                .arg(PrefijoCatalogos()),
            {}, [&](const QSqlQuery &q) {
                m_partidas.append({q.value(0).toString(), q.value(1).toString().left(150),
                                   q.value(2).toString().toDouble()});
            });
    if (r)
        r = leer(db,
                 QStringLiteral("SELECT id_ubicacion FROM %1ubicaciones WHERE activo = 1 AND id_pais = 'GT'")
                     .arg(PrefijoCatalogos()),
                 {}, [&](const QSqlQuery &q) { m_puertos.append(q.value(0).toLongLong()); });
    // An empty list would leave alguno with nothing to pick, so a demo load that lacks a catalog
    // is refused here, before any operation runs.
    if (r &&
        (m_importadores.isEmpty() || m_proveedores.isEmpty() || m_partidas.isEmpty() || m_puertos.isEmpty()))
        r = Resultado::rechazo(QStringLiteral("faltan los catálogos de demostración"));
    return r;
}

// Takes the record by value, adds the station number and the wall-clock milliseconds, and writes
// it as one compact line. The flush puts each line in the file as it is written, so the
// coordinator, which reads the journals after the processes end, still gets every line written
// before a station stopped. The lines are later merged across stations by "t".
void Estacion::anotar(QJsonObject o)
{
    o.insert(QStringLiteral("est"), m_numero);
    o.insert(QStringLiteral("t"), QDateTime::currentMSecsSinceEpoch());
    m_diario.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
    m_diario.flush();
}

// A save that a deadlock (or, on a cluster, a certification failure at COMMIT) ended is tried
// again, as a clerk would press Guardar again; the edit object kept its state.
Resultado Estacion::guardarConReintentos(const std::function<Resultado()> &guardar, int &reintentos)
{
    // Both counters start at zero, so the caller and resultado see the counts of this save only.
    reintentos = 0;
    m_reintentosCommit = 0;
    for (;;) {
        // The edit object keeps its state between attempts, so calling guardar again repeats the
        // same save.
        const Resultado r = guardar();
        // Returns on success, on any other outcome (conflict, refusal, ...), on any other error
        // code, or once three retries are spent. For example, three deadlocks followed by a
        // success return with reintentos = 3, and a fourth deadlock returns that failure with
        // reintentos = 3.
        if (r || r.desenlace != Desenlace::Fallo || r.codigo != 1213 || reintentos >= kReintentos)
            return r;
        ++reintentos;
        // Counts the retries whose failing step names COMMIT, i.e. the statements ran but the
        // commit itself was refused.
        if (r.proceso.contains(QLatin1String("COMMIT")))
            ++m_reintentosCommit;
    }
}

// The error codes this program treats as the server connection being gone. A save that ends with
// one of them has an unknown outcome: comprobar accepts it as either fully stored or fully absent,
// and the station stops after telling it.
bool conexionPerdida(int codigo)
{
    return codigo == 2006 || codigo == 2013 || codigo == 1927 || codigo == 4031 || codigo == 2002;
}

void Estacion::resultado(QJsonObject &o, const Resultado &r, int reintentos, qint64 ms)
{
    // Indexed by int(r.desenlace), so the order of these names follows the order of Desenlace.
    static const char *nombres[] = {"exito", "rechazo", "cancelado", "conflicto", "bloqueado", "fallo"};
    o.insert(QStringLiteral("ok"), r.ok());
    o.insert(QStringLiteral("desenlace"), QLatin1String(nombres[int(r.desenlace)]));
    o.insert(QStringLiteral("codigo"), r.codigo);
    o.insert(QStringLiteral("reintentos"), reintentos);
    // m_reintentosCommit belongs to the last guardarConReintentos. Operations that made no retry,
    // such as a failed open, write 0 so they never carry a count over from an earlier save.
    o.insert(QStringLiteral("reintentosCommit"), reintentos > 0 ? m_reintentosCommit : 0);
    o.insert(QStringLiteral("ms"), ms);
    // Keeps the journal line short: the first 300 characters of the message.
    if (!r.ok())
        o.insert(QStringLiteral("mensaje"), r.mensaje.left(300));
    // A lost connection makes correr stop at its next round.
    if (r.desenlace == Desenlace::Fallo && conexionPerdida(r.codigo))
        ++perdidas;
}

// Builds a container number of "MSCU", six random digits and the digit DigitoControlContenedor
// computes for them: 11 characters in all.
QString Estacion::contenedor()
{
    QString n = QStringLiteral("MSCU") + QString::number(entre(100000, 999999));
    return n + QString::number(DigitoControlContenedor(n));
}

// Journals one save of a shipping document and returns its id, or 0 on failure. The fingerprint is
// taken from the editor before the save, i.e. what the clerk asked to store. Blank container rows
// are left out, and number and series are trimmed. Existing documents also record the version they
// were opened at (vAntes). After a success the id and the new version (vDespues) are added, and
// comprobar chains these across stations.
qint64 Estacion::guardarDocumento(EdicionDocumento &e, const QString &op, qint64 id)
{
    QStringList contenedores;
    // Rows with a blank number are not counted, as the fingerprint of the stored rows has none.
    for (const FilaContenedor &f : e.modeloDua()->filas())
        if (!f.numero.trimmed().isEmpty())
            contenedores.append(f.numero);
    const DocumentoEmbarque &d = e.documento();
    QJsonObject o{{QStringLiteral("op"), op},
                  {QStringLiteral("tabla"), QStringLiteral("bl")},
                  {QStringLiteral("id"), id},
                  {QStringLiteral("numero"), d.numero},
                  {QStringLiteral("vAntes"), id > 0 ? versionInstantanea(&e.instantanea()->bl()) : 0},
                  {QStringLiteral("huella"), huella(textoDocumento(d.numero.trimmed(), d.serie.trimmed(),
                                                                   d.bultos, d.guia, contenedores))}};
    int reintentos = 0;
    QElapsedTimer reloj;
    reloj.start();
    const Resultado r = guardarConReintentos([&] { return e.guardar(); }, reintentos);
    resultado(o, r, reintentos, reloj.elapsed());
    if (r) {
        o.insert(QStringLiteral("id"), e.id());
        o.insert(QStringLiteral("vDespues"), versionInstantanea(&e.instantanea()->bl()));
    }
    anotar(o);
    // For a new document e.id() is the id just given, which nuevoDocumento keeps in m_blPropios.
    return r ? e.id() : 0;
}

// Same as guardarDocumento for an invoice. Lines are numbered 1..n in model order, and the vehicle
// count covers every row of the editor's scratch vehicle table, read through the editor's own
// connection before the save moves them.
qint64 Estacion::guardarFactura(EdicionFactura &e, const QString &op, qint64 id)
{
    QStringList lineas;
    int n = 0;
    for (const LineaFactura &l : e.modelo().lineas())
        lineas.append(textoLinea(++n, l.unidades, l.descripcion));
    int vehiculos = 0;
    leer(e.conexion(),
         QStringLiteral("SELECT COUNT(*) FROM %1")
             .arg(CitarNombreCalificado(e.tablaItem(QLatin1String(kTablaVehiculos)))),
         {}, [&](const QSqlQuery &q) { vehiculos = q.value(0).toInt(); });
    const DatosFactura &d = e.datos();
    QJsonObject o{{QStringLiteral("op"), op},
                  {QStringLiteral("tabla"), QStringLiteral("facturas")},
                  {QStringLiteral("id"), id},
                  {QStringLiteral("numero"), d.numero.trimmed()},
                  {QStringLiteral("lineas"), n},
                  {QStringLiteral("vAntes"), id > 0 ? versionInstantanea(e.instantanea()) : 0},
                  {QStringLiteral("huella"),
                   huella(textoFactura(d.numero.trimmed(), d.serie.trimmed(), lineas, vehiculos))}};
    int reintentos = 0;
    QElapsedTimer reloj;
    reloj.start();
    const Resultado r = guardarConReintentos([&] { return e.guardar(); }, reintentos);
    resultado(o, r, reintentos, reloj.elapsed());
    if (r) {
        o.insert(QStringLiteral("id"), e.id());
        o.insert(QStringLiteral("vDespues"), versionInstantanea(e.instantanea()));
    }
    anotar(o);
    return r ? e.id() : 0;
}

// Creates a new shipping document with fixed header values and random ones. The number is prefix,
// "-BL-" and the counter in four digits (e.g. "E07-BL-0003"), the date lies within the last 30
// days and there are one to four containers. It returns 0 when the editor cannot start or the save
// fails.
qint64 Estacion::nuevoDocumento()
{
    EdicionDocumento e(Interlocutor::silencioso());
    if (!e.iniciar(true, 0))
        return 0;
    DocumentoEmbarque &b = e.documento();
    b.idImportador = alguno(m_importadores);
    b.idTipo = QStringLiteral("705");
    b.numero = QStringLiteral("%1-BL-%2").arg(prefijo()).arg(++m_contador, 4, 10, QLatin1Char('0'));
    b.guia = QStringLiteral("MAN-%1").arg(entre(10000, 99999));
    b.fecha = QDate::currentDate().addDays(-entre(0, 30));
    b.fechaManifiesto = b.fecha;
    b.idEmisor = QStringLiteral("NAVI");
    b.bultos = entre(8, 420);
    b.idMarca = QStringLiteral("1");
    b.marcas = QStringLiteral("S/M");
    b.transportista = QStringLiteral("Maersk Line");
    b.embarque = alguno(m_puertos);
    b.destino = alguno(m_puertos);
    e.establecerPaises(QStringLiteral("GT"), QStringLiteral("GT"));
    QList<FilaContenedor> filas;
    for (int c = entre(1, 4); c > 0; --c)
        filas.append({{}, contenedor(), {}, QStringLiteral("SAT%1").arg(entre(100000, 999999)), {}, {}, {}});
    e.modeloDua()->establecerFilas(filas);
    const qint64 id = guardarDocumento(e, QStringLiteral("bl_nuevo"), 0);
    // Only stored documents join the own list, so later edits, deletions and copies never pick a
    // failed new one.
    if (id > 0)
        m_blPropios.append(id);
    return id;
}

// Opens an existing document, waits as a clerk would, changes its package count and its
// containers, and saves it. A failed open (for example a document deleted meanwhile) is journaled
// as bl_abrir without a table, so comprobar passes over it.
void Estacion::editarDocumento(qint64 id)
{
    EdicionDocumento e(Interlocutor::silencioso());
    const Resultado r = e.iniciar(false, id);
    if (!r) {
        QJsonObject o{{QStringLiteral("op"), QStringLiteral("bl_abrir")}, {QStringLiteral("id"), id}};
        resultado(o, r, 0, 0);
        anotar(o);
        return;
    }
    // The pause between open and save is when another station may save the same document; the save
    // must then be refused, not written over the other one.
    pensar();
    e.documento().bultos = entre(8, 420);
    QList<FilaContenedor> filas = e.modeloDua()->filas();
    // Half the time a container is added and half the time one is removed; an empty list always
    // gets one added, so removeAt is never given an index into an empty list.
    if (siAzar(50) || filas.isEmpty())
        filas.append({{}, contenedor(), {}, QStringLiteral("SAT%1").arg(entre(100000, 999999)), {}, {}, {}});
    else
        filas.removeAt(entre(0, int(filas.size()) - 1));
    e.modeloDua()->establecerFilas(filas);
    guardarDocumento(e, QStringLiteral("bl_editar"), id);
}

// Builds cantidad invoice lines from random tariff lines, with ids desde+1 onwards. Units are
// multiples of 5 from 5 to 300 and unit prices run from 1.50 to 90.00. Totals and weights are
// rounded to cents: 0.8 gross per unit, net 95% of gross, and packages are a tenth of the units,
// at least 1. For example, 25 units at 12.34 give a total of 308.5, gross 20, net 19 and 2
// packages.
QList<LineaFactura> Estacion::lineasNuevas(EdicionFactura &e, int cantidad, int desde)
{
    const CatalogosDetalle &cat = e.catalogos();
    QList<LineaFactura> lineas;
    for (int i = 0; i < cantidad; ++i) {
        const Partida &pa = alguno(m_partidas);
        LineaFactura l;
        l.id = desde + i + 1;
        l.unidades = entre(1, 60) * 5;
        l.factor = 1;
        l.cantidad = l.unidades;
        l.medida = cat.unidades.texto(QStringLiteral("UNI"));
        l.tipoBulto = cat.tiposBulto.texto(QStringLiteral("BX"));
        l.estado = cat.estados.texto(QStringLiteral("1"));
        // The description starts with the station prefix, so the text of each station's lines
        // differs from the others'.
        l.descripcion = QStringLiteral("%1 %2").arg(prefijo()).arg(pa.descripcion.left(120));
        l.caracteristicas = QStringLiteral("Presentación comercial");
        l.marca = QStringLiteral("GENÉRICA");
        l.modelo = QStringLiteral("M-%1").arg(entre(100, 999));
        l.codFabrica = QStringLiteral("F-%1").arg(pa.codigo.right(6));
        l.partida = pa.codigo;
        l.tasa = pa.tasa;
        l.origen = cat.paises.texto(QStringLiteral("US"));
        l.unitario = entre(150, 9000) / 100.0;
        l.total = round2(l.unidades * l.unitario);
        l.valorTransaccion = l.total;
        l.pesoBruto = round2(l.unidades * 0.8);
        l.pesoNeto = round2(l.pesoBruto * 0.95);
        l.bultos = qMax(1.0, std::floor(l.unidades / 10));
        lineas.append(l);
    }
    return lineas;
}

// Sets the invoice's transaction value to the sum of its lines rounded to cents. It is called
// after every change of lines, so the header agrees with the detail when it is saved.
void importes(ModeloFactura &m)
{
    m.establecerImporte(CampoImporte::ValorTransaccion, round2(ImportesDeLineas(m)));
}

// Creates an invoice of cantidad lines, numbered prefix, "-F-" and the shared counter (e.g.
// "E07-F-0004"), with a random supplier and importer, US countries and dollars. It then adds
// vehicle rows to some of its lines, as the vehicle window would.
qint64 Estacion::nuevaFactura(int cantidad)
{
    EdicionFactura e(Interlocutor::silencioso());
    // The clerks of the script leave fields the invoice checks would stop for; the checks have tests
    // of their own, the stations measure the saves.
    e.establecerComprobaciones(std::make_unique<ComprobacionesFactura>());
    if (!e.iniciar(true, 0))
        return 0;
    DatosFactura &d = e.datos();
    d.numero = QStringLiteral("%1-F-%2").arg(prefijo()).arg(++m_contador, 4, 10, QLatin1Char('0'));
    d.fecha = QDate::currentDate().addDays(-entre(0, 30));
    e.establecerProveedor(alguno(m_proveedores));
    e.establecerImportador(alguno(m_importadores));
    d.idPaisOrigen = QStringLiteral("US");
    d.idPaisVendedor = QStringLiteral("US");
    d.idPaisEmision = QStringLiteral("US");
    d.idEmisor = QStringLiteral("PROV");
    // FOB is set only when the editor left the incoterm empty.
    if (d.idIncoterm.isEmpty())
        d.idIncoterm = QStringLiteral("FOB");
    ModeloFactura &m = e.modelo();
    m.establecerCalcular(true);
    e.establecerMoneda(QLatin1String(kMonedaDolar));
    m.establecerLineas(lineasNuevas(e, cantidad, 0));
    importes(m);
    // The lines were replaced in the model directly, so the detail view is rebuilt to show them.
    e.detalle()->reiniciar();
    // Vehicle rows of one or two lines, as the vehicle window leaves them in the scratch table.
    const QString tabla = CitarNombreCalificado(e.tablaItem(QLatin1String(kTablaVehiculos)));
    // Zero to two draws of a line number go into a set, so equal draws collapse: with 5 lines,
    // draws 3 and 3 give one line with vehicles, not two.
    QSet<int> conVehiculos;
    for (int v = entre(0, 2); v > 0; --v)
        conVehiculos.insert(entre(1, cantidad));
    // Each chosen line gets two rows with orden 1 and 2; the rows carry id_factura 0 because the
    // invoice has no id yet.
    for (const int linea : std::as_const(conVehiculos)) {
        for (int u = 1; u <= 2; ++u) {
            QSqlQuery q(e.conexion());
            EjecutarConsulta(q,
                             QStringLiteral("INSERT INTO %1 (id_factura, id_linea, vin, chasis, motor, cc, "
                                            "cilindros, id_marca, id_tipo, puertas, asientos, ejes, "
                                            "id_combustible, modelo, color, linea, orden) VALUES (0, ?, ?, "
                                            "'CH1', 'MR1', '1800', '4', '80', '79', 4, 5, 2, 'GASOLINA', "
                                            "2024, 'BLANCO', 'SEDAN', ?)")
                                 .arg(tabla),
                             {linea, QStringLiteral("3N1AB7AP%1").arg(entre(100000000, 999999999)), u});
        }
        // The editor's count of vehicle rows is refreshed after each line's inserts, so the save
        // sees the rows written to its scratch table.
        e.refrescarConteo(QLatin1String(kTablaVehiculos));
    }
    const qint64 id = guardarFactura(e, QStringLiteral("fac_nueva"), 0);
    // Only saved invoices join the own list that deletions and edits draw from.
    if (id > 0)
        m_facturasPropias.append(id);
    return id;
}

// Opens an existing invoice and makes one of three random changes: it raises one line's units by 5
// through the detail model, as typing would; it appends one to three lines; or it deletes a line.
// It then recomputes the header and saves. A failed open is journaled as fac_abrir without a
// table.
void Estacion::editarFactura(qint64 id)
{
    EdicionFactura e(Interlocutor::silencioso());
    // The clerks of the script leave fields the invoice checks would stop for; the checks have tests
    // of their own, the stations measure the saves.
    e.establecerComprobaciones(std::make_unique<ComprobacionesFactura>());
    const Resultado r = e.iniciar(false, id);
    if (!r) {
        QJsonObject o{{QStringLiteral("op"), QStringLiteral("fac_abrir")}, {QStringLiteral("id"), id}};
        resultado(o, r, 0, 0);
        anotar(o);
        return;
    }
    pensar();
    ModeloFactura &m = e.modelo();
    const int filas = m.cantidadLineas();
    const int accion = entre(0, 2);
    // Invoices with fewer than three lines always take the units change, so a deletion leaves at
    // least two lines. entre(0, filas - 1) needs at least one line.
    if (accion == 0 || filas < 3) {
        const int f = entre(0, filas - 1);
        // Writing through setData goes the way a typed cell goes, rather than changing the model
        // line directly.
        e.detalle()->setData(e.detalle()->index(f, ColUnidades), QString::number(m.linea(f).unidades + 5));
    } else if (accion == 1) {
        for (const LineaFactura &nueva : lineasNuevas(e, entre(1, 3), 0)) {
            // Each new row is first made by the editor, as the add-line command would make it, and
            // then filled.
            if (!e.agregarLinea())
                break;
            LineaFactura &l = m.linea(m.cantidadLineas() - 1);
            // lineasNuevas numbers from 1, which would repeat ids already on the invoice, so the
            // id the editor gave the new row is kept.
            const int id = l.id;
            l = nueva;
            l.id = id;
        }
        // The rows were filled in the model directly, so the view is rebuilt afterwards.
        e.detalle()->reiniciar();
    } else {
        e.eliminarLinea(entre(0, filas - 1));
    }
    importes(m);
    guardarFactura(e, QStringLiteral("fac_editar"), id);
}

// Copies a shipping document on the server under the series "C", the station number and the
// counter (station 7, counter 12 gives "C712"). The copy is retried on deadlock like a save. Its
// fingerprint and version are read back from the stored rows, as no editor holds them. There is no
// vAntes, so comprobar reads 0 for it.
void Estacion::copiarDocumento(qint64 id)
{
    QJsonObject o{{QStringLiteral("op"), QStringLiteral("bl_copia")},
                  {QStringLiteral("tabla"), QStringLiteral("bl")},
                  {QStringLiteral("origen"), id}};
    qint64 nuevo = 0;
    QElapsedTimer reloj;
    reloj.start();
    int reintentos = 0;
    const QString serie = QStringLiteral("C%1%2").arg(m_numero).arg(++m_contador);
    const Resultado r = guardarConReintentos(
        [&] { return CopiarDocumento(ConexionDocumentos(), id, serie, &nuevo); }, reintentos);
    resultado(o, r, reintentos, reloj.elapsed());
    if (r) {
        qint64 version = 0;
        o.insert(QStringLiteral("id"), nuevo);
        // The copy's own fingerprint becomes the reference that later edits of this copy are
        // chained to.
        o.insert(QStringLiteral("huella"), huellaGuardadaDocumento(ConexionDocumentos(), nuevo, &version));
        o.insert(QStringLiteral("vDespues"), version);
        m_blPropios.append(nuevo);
    }
    anotar(o);
}

// Deletes a document through the same path the listing's delete command takes, retried after a
// deadlock like a save. Eliminada is journaled as success. NoExiste is forced to ok = false with
// outcome "no_existe", whatever resultado wrote, and any other state keeps the detail's outcome.
// comprobar marks a document deleted only when ok is true.
void Estacion::eliminar(bool factura, qint64 id)
{
    const ConfiguracionListado c = factura ? ConfiguracionListadoFacturas() : ConfiguracionListadoBL();
    QJsonObject o{
        {QStringLiteral("op"), factura ? QStringLiteral("fac_borrar") : QStringLiteral("bl_borrar")},
        {QStringLiteral("tabla"), c.tabla},
        {QStringLiteral("id"), id}};
    QElapsedTimer reloj;
    reloj.start();
    ResultadoEliminacion r;
    int reintentos = 0;
    for (;;) {
        r = EliminarFila(c, QString::number(id), {});
        if (r.estado != Eliminacion::Fallida || r.detalle.codigo != 1213 || reintentos >= kReintentos)
            break;
        ++reintentos;
    }
    resultado(o, r.estado == Eliminacion::Eliminada ? Resultado::exito() : r.detalle, reintentos,
              reloj.elapsed());
    if (r.estado == Eliminacion::NoExiste) {
        o.insert(QStringLiteral("ok"), false);
        o.insert(QStringLiteral("desenlace"), QStringLiteral("no_existe"));
    }
    anotar(o);
    if (r.estado == Eliminacion::Eliminada)
        (factura ? m_facturasPropias : m_blPropios).removeAll(id);
}

// Runs the BL listing and then the invoice listing over the last 90 days, as the list windows
// would, and counts their rows. One record holds the total time and row count of both. The first
// failure stops the pair.
void Estacion::listas()
{
    FiltroListado filtro;
    filtro.desde = QDate::currentDate().addDays(-90);
    filtro.hasta = QDate::currentDate();
    QElapsedTimer reloj;
    reloj.start();
    int filas = 0;
    Resultado r;
    for (const ConsultaListado &c :
         {ConsultaListadoBL(filtro, false), ConsultaListadoFacturas(filtro, false)}) {
        QSqlQuery q(ConexionDocumentos());
        q.setForwardOnly(true);
        Parametros valores;
        for (const ValorListado &v : c.valores())
            valores.append(v.valor);
        // A listing with values first runs the statement that sets them and then its own SQL; a
        // listing without values runs its SQL alone.
        if ((!valores.isEmpty() &&
             !EjecutarConsulta(q, ConsultaListado::SentenciaValores(c.valores()), valores)) ||
            !q.exec(c.sql())) {
            r = Resultado::fallo(q, QStringLiteral("Listado"));
            break;
        }
        while (q.next())
            ++filas;
    }
    QJsonObject o{{QStringLiteral("op"), QStringLiteral("listas")}, {QStringLiteral("filas"), filas}};
    resultado(o, r, 0, reloj.elapsed());
    anotar(o);
}

// Runs m_rondas rounds; each round draws x in 0..99. The split is: below 8 lists (8%), below 20
// new BL (12%), below 38 edit a BL (18%), below 55 new invoice (17%), below 82 edit an invoice
// (27%), below 88 delete an own invoice (6%), below 93 delete an own BL (5%), and the rest copy a
// BL (7%).
void Estacion::correr()
{
    for (int ronda = 0; ronda < m_rondas; ++ronda) {
        // A station whose server went away stops after telling it: its clerk sees the error.
        if (perdidas > 0)
            return;
        const int x = entre(0, 99);
        // In 60% of rounds edits and copies go to the shared documents, where stations meet;
        // otherwise they use the station's own documents, falling back to the shared ones while it
        // has none.
        const bool compartido = siAzar(60);
        if (x < 8) {
            listas();
        } else if (x < 20) {
            nuevoDocumento();
        } else if (x < 38) {
            const auto &lista = compartido || m_blPropios.isEmpty() ? m_blCompartidos : m_blPropios;
            if (!lista.isEmpty())
                editarDocumento(alguno(lista));
        } else if (x < 55) {
            // 15% of new invoices are large, with 41 to 200 lines; the others have 5 to 40.
            nuevaFactura(siAzar(15) ? entre(41, 200) : entre(5, 40));
        } else if (x < 82) {
            const auto &lista =
                compartido || m_facturasPropias.isEmpty() ? m_facturasCompartidas : m_facturasPropias;
            if (!lista.isEmpty())
                editarFactura(alguno(lista));
        } else if (x < 88) {
            if (!m_facturasPropias.isEmpty())
                eliminar(true, alguno(m_facturasPropias));
        } else if (x < 93) {
            if (!m_blPropios.isEmpty())
                eliminar(false, alguno(m_blPropios));
        } else {
            const auto &lista = compartido || m_blPropios.isEmpty() ? m_blCompartidos : m_blPropios;
            if (!lista.isEmpty())
                copiarDocumento(alguno(lista));
        }
    }
}

// Makes the three database names from one prefix by plain concatenation: "nbx_bench_est" gives
// "nbx_bench_estdocumentos", "nbx_bench_estcatalogos" and "nbx_bench_esttemporal".
struct Prefijos
{
    QString documentos, catalogos, temporal;
    explicit Prefijos(const QString &p)
        : documentos(p + QStringLiteral("documentos")), catalogos(p + QStringLiteral("catalogos")),
          temporal(p + QStringLiteral("temporal"))
    {
    }
};

// Logs a station in. It opens the documents and catalogs connections under the program's fixed
// names with the station's account, and ends the process on failure. It then sets the global
// values the program's code reads: database names, engine, program user, scratch database, machine
// name and the station code derived from that name. It must run before Estacion::catalogos or any
// edit object, which use these connections.
void abrirSesion(const Prefijos &b, const QString &socket, const QString &usuario, const QString &clave,
                 const QString &usuarioPrograma, const QString &equipo)
{
    DatosConexion d;
    d.servidor = QStringLiteral("localhost");
    d.usuario = usuario;
    d.clave = clave;
    d.socket = socket;
    d.base = b.documentos;
    QString error;
    if (!AbrirConexion(QLatin1String(kConexionDocumentos), d, &error))
        salir(QStringLiteral("%1: %2").arg(usuario, error));
    d.base = b.catalogos;
    if (!AbrirConexion(QLatin1String(kConexionCatalogos), d, &error))
        salir(QStringLiteral("%1: %2").arg(usuario, error));
    Sistema().BaseDatos = b.documentos;
    Sistema().BaseCat = b.catalogos;
    Sistema().Motor = QStringLiteral("mysql");
    Sistema().UsuarioSesion = usuarioPrograma;
    sesion().BaseTemporal = b.temporal;
    sesion().NombreEquipo = equipo;
    sesion().CodigoEstacion = CalcularCodigoEstacion(equipo);
}

// Turns the comma list from the command line into ids, skipping empty parts: "12,,15" gives {12,
// 15}.
QList<qint64> ids(const QString &texto)
{
    QList<qint64> r;
    for (const QString &s : texto.split(u',', Qt::SkipEmptyParts))
        r.append(s.toLongLong());
    return r;
}

// Entry of a station child process. Station 7 logs in as account nbx_est07 with the password the
// coordinator put in NBX_EST_CLAVE, as program user est07 on machine ESTACION-7. Its journal is
// opened for append, and the script number defaults to its own number. Exit status is 3 when it
// lost its server and 0 otherwise; setup failures exit with 1 through salir.
int estacion(const QStringList &a)
{
    const int numero = arg(a, QStringLiteral("--estacion")).toInt();
    const Prefijos b(arg(a, QStringLiteral("--prefijo")));
    const QString cuenta = QStringLiteral("nbx_est%1").arg(numero, 2, 10, QLatin1Char('0'));
    abrirSesion(b, arg(a, QStringLiteral("--socket")), cuenta, qEnvironmentVariable("NBX_EST_CLAVE"),
                QStringLiteral("est%1").arg(numero, 2, 10, QLatin1Char('0')),
                QStringLiteral("ESTACION-%1").arg(numero));
    QFile diario(arg(a, QStringLiteral("--diario")));
    if (!diario.open(QIODevice::WriteOnly | QIODevice::Append))
        salir(diario.fileName() + QStringLiteral(": ") + diario.errorString());
    Estacion e(numero, arg(a, QStringLiteral("--guion"), QString::number(numero)).toInt(),
               arg(a, QStringLiteral("--semilla")).toUInt(), arg(a, QStringLiteral("--rondas")).toInt(),
               ids(arg(a, QStringLiteral("--bl"))), ids(arg(a, QStringLiteral("--facturas"))), diario);
    if (Resultado r = e.catalogos(); !r)
        salir(r.mensaje);
    // Everybody starts together: the coordinator answers once every station is ready.
    std::printf("listo\n");
    // Standard output to a pipe is buffered, so without the flush the coordinator would wait for
    // "listo" forever.
    std::fflush(stdout);
    QTextStream entrada(stdin);
    // Blocks until the coordinator's start line arrives; its contents are not looked at.
    entrada.readLine();
    e.correr();
    return e.perdidas > 0 ? 3 : 0;
}

// ---------------------------------------------------------------------------------------------
// The coordinator.

struct Entorno
{
    // The administrator account and password, and the node sockets stations are spread over.
    QString admin, clave;
    QStringList nodos;
};

// Opens a connection with the administrator account on the given socket under nombre, with no
// default database, and returns it; the process ends on failure.
QSqlDatabase abrirAdministrador(const Entorno &en, const QString &socket, const QString &nombre)
{
    DatosConexion d;
    d.servidor = QStringLiteral("localhost");
    d.usuario = en.admin;
    d.clave = en.clave;
    d.socket = socket;
    QString error;
    if (!AbrirConexion(nombre, d, &error))
        salir(QStringLiteral("administrador: ") + error);
    return QSqlDatabase::database(nombre);
}

// Runs a statement or ends the process with the driver's error and the first 200 characters of the
// statement.
void ejecutar(const QSqlDatabase &db, const QString &sql, const Parametros &p = {})
{
    QSqlQuery q(db);
    if (!EjecutarConsulta(q, sql, p))
        salir(TextoError(q) + QStringLiteral(" en ") + sql.left(200));
}

// Returns the first column of the first row. The process ends on error and also when the statement
// yields no row.
qint64 escalar(const QSqlDatabase &db, const QString &sql, const Parametros &p = {})
{
    QSqlQuery q(db);
    if (!EjecutarConsulta(q, sql, p) || !q.next())
        salir(TextoError(q) + QStringLiteral(" en ") + sql.left(200));
    return q.value(0).toLongLong();
}

// Drops the three databases on the first node and rebuilds them with the project's schema script.
// The three schemas are applied before the demo data are loaded into documents and catalogs, and
// any failing step ends the run. The connection named "esquema" stays open for cuentas and for the
// table checks in coordinar.
void esquema(const Entorno &en, const Prefijos &b, const QString &raiz)
{
    const QSqlDatabase db = abrirAdministrador(en, en.nodos.first(), QStringLiteral("esquema"));
    for (const QString &base : {b.documentos, b.catalogos, b.temporal})
        ejecutar(db, QStringLiteral("DROP DATABASE IF EXISTS ") + CitarIdentificador(base));
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("NBX_DB_SOCKET"), en.nodos.first());
    // The script gets the socket from NBX_DB_SOCKET set above and the administrator account from
    // the inherited environment, without NBX_DB_DEFAULTS.
    entorno.remove(QStringLiteral("NBX_DB_DEFAULTS"));
    const QList<QStringList> pasos{{QStringLiteral("apply"), QStringLiteral("documentos"), b.documentos},
                                   {QStringLiteral("apply"), QStringLiteral("catalogos"), b.catalogos},
                                   {QStringLiteral("apply"), QStringLiteral("temporal"), b.temporal},
                                   {QStringLiteral("demo"), QStringLiteral("documentos"), b.documentos},
                                   {QStringLiteral("demo"), QStringLiteral("catalogos"), b.catalogos}};
    for (const QStringList &p : pasos) {
        QProcess proc;
        proc.setProcessEnvironment(entorno);
        proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc.start(raiz + QStringLiteral("/scripts/db-schema.sh"), p);
        // A step is waited for without a timeout; a demo load can be long.
        if (!proc.waitForFinished(-1) || proc.exitCode() != 0)
            salir(QStringLiteral("db-schema.sh ") + p.join(u' ') + QStringLiteral(" falló"));
    }
}

// Recreates accounts nbx_est00 up to nbx_est<n> (coordinar passes the station count plus one, so
// the shared-document station, the stations and the baseline station each get one). Each account
// gets the GRANT lines of the program's account template, with the database names and the account
// put in. Each account also gets a program user of its own in the documents database. It uses the
// "esquema" connection, so esquema must run first.
void cuentas(const Prefijos &b, const QString &raiz, int n, const QString &clave)
{
    const QSqlDatabase db = QSqlDatabase::database(QStringLiteral("esquema"));
    QFile f(raiz + QStringLiteral("/sql/cuentas/programa.sql"));
    if (!f.open(QIODevice::ReadOnly))
        salir(f.fileName());
    QString plantilla = QString::fromUtf8(f.readAll());
    plantilla.replace(QStringLiteral("@DOCUMENTOS@"), b.documentos)
        .replace(QStringLiteral("@CATALOGOS@"), b.catalogos)
        .replace(QStringLiteral("@TEMPORAL@"), b.temporal);
    for (int k = 0; k <= n; ++k) {
        const QString cuenta = QStringLiteral("'nbx_est%1'@'localhost'").arg(k, 2, 10, QLatin1Char('0'));
        ejecutar(db, QStringLiteral("DROP USER IF EXISTS ") + cuenta);
        // The statement takes no placeholder: the password is hex digits made by this program.
        ejecutar(db, QStringLiteral("CREATE USER %1 IDENTIFIED BY '%2'").arg(cuenta, clave));
        for (const QString &linea : plantilla.split(u'\n')) {
            // Only the GRANT lines of the template are run, each without its last character.
            if (linea.startsWith(QLatin1String("GRANT")))
                ejecutar(db, QString(linea).replace(QStringLiteral("@CUENTA@"), cuenta).chopped(1));
        }
        ejecutar(
            db,
            QStringLiteral("INSERT INTO %1.usuarios (usuario, descripcion, nombre, id_estado, id_perfil) "
                           "VALUES (?, 'Estación simulada', ?, '1', 1001)")
                .arg(CitarIdentificador(b.documentos)),
            {QStringLiteral("est%1").arg(k, 2, 10, QLatin1Char('0')), QStringLiteral("Estación %1").arg(k)});
    }
}

// One run: its station count, the seconds from the start signal to the last exit, every journal
// line merged, and each exit status (-1 when a process crashed).
struct Corrida
{
    int estaciones = 0;
    double segundos = 0;
    QList<QJsonObject> diario;
    QList<int> salidas;
};

// Reads every estacion_*.jsonl in the folder into one list, one object per non-empty line,
// skipping files it cannot open. The list is sorted by the wall-clock stamp; std::sort leaves
// records of the same millisecond in no set order.
QList<QJsonObject> leerDiarios(const QString &carpeta)
{
    QList<QJsonObject> r;
    for (const QString &nombre : QDir(carpeta).entryList({QStringLiteral("estacion_*.jsonl")}, QDir::Files)) {
        QFile f(carpeta + u'/' + nombre);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        while (!f.atEnd()) {
            const QByteArray linea = f.readLine().trimmed();
            if (!linea.isEmpty())
                r.append(QJsonDocument::fromJson(linea).object());
        }
    }
    std::sort(r.begin(), r.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("t")).toInteger() < b.value(QStringLiteral("t")).toInteger();
    });
    return r;
}

// Starts n station processes numbered desde onwards and runs them to the end. Station k uses node
// (k - 1) mod the node count: with 3 nodes, station 5 uses the second. guion 0 lets each station
// run its own script, while the baseline passes 1. Earlier journals in the folder are removed
// first, as leerDiarios reads every one.
Corrida correrEstaciones(const QStringList &a, const Entorno &en, const QString &carpeta, int desde, int n,
                         int guion, int rondas, quint32 semilla, const QString &bl, const QString &facturas,
                         const QString &clave)
{
    QDir().mkpath(carpeta);
    for (const QString &viejo : QDir(carpeta).entryList({QStringLiteral("estacion_*.jsonl")}, QDir::Files))
        QFile::remove(carpeta + u'/' + viejo);
    std::vector<std::unique_ptr<QProcess>> procesos;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("NBX_EST_CLAVE"), clave);
    // Children receive only the station password, not the administrator's.
    entorno.remove(QStringLiteral("NBX_DB_PASSWORD"));
    for (int k = desde; k < desde + n; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(entorno);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--estacion"), QString::number(k), QStringLiteral("--prefijo"),
                  arg(a, QStringLiteral("--prefijo"), QStringLiteral("nbx_bench_est")),
                  QStringLiteral("--socket"), en.nodos.at((k - 1) % en.nodos.size()),
                  QStringLiteral("--guion"), QString::number(guion > 0 ? guion : k),
                  QStringLiteral("--semilla"), QString::number(semilla), QStringLiteral("--rondas"),
                  QString::number(rondas), QStringLiteral("--bl"), bl, QStringLiteral("--facturas"), facturas,
                  QStringLiteral("--diario"),
                  carpeta + QStringLiteral("/estacion_%1.jsonl").arg(k, 2, 10, QLatin1Char('0'))});
        procesos.push_back(std::move(p));
    }
    for (auto &p : procesos) {
        // Waits for a full first line, or for the process to end; a station that ended or printed
        // anything but "listo" ends the whole run.
        while (!p->canReadLine() && p->state() != QProcess::NotRunning)
            p->waitForReadyRead(1000);
        if (!p->readLine().startsWith("listo"))
            salir(QStringLiteral("una estación no arrancó"));
    }
    // The clock starts only after every station is ready, so logins and catalog loading are not
    // counted.
    QElapsedTimer reloj;
    reloj.start();
    for (auto &p : procesos)
        p->write("ya\n");
    // Written out now, not when the event loop next runs: every station starts at once.
    for (auto &p : procesos)
        p->waitForBytesWritten(-1);
    Corrida c;
    c.estaciones = n;
    for (auto &p : procesos) {
        p->waitForFinished(-1);
        // A crash counts as -1, apart from the station's own status 0, 1 or 3.
        c.salidas.append(p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1);
    }
    c.segundos = reloj.elapsed() / 1000.0;
    c.diario = leerDiarios(carpeta);
    return c;
}

// Nearest-rank percentile: index round(p·(n−1)), kept inside the list. With 20 times and p = 0.95,
// 0.95·19 + 0.5 = 18.55 gives index 18, the 19th smallest; an empty list gives 0.
double percentil(QList<qint64> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return double(v.at(qMin(v.size() - 1, qsizetype(p * double(v.size() - 1) + 0.5))));
}

struct Cifras
{
    // Counts over one run; the two times are in milliseconds and cover successful saves only.
    int guardados = 0, fallidos = 0, conflictos = 0, reintentos = 0, reintentosCommit = 0, perdidas = 0;
    double mediana = 0, p95 = 0;
};

// The five operations that store a document; lists, opens and deletions are not saves.
bool esGuardado(const QJsonObject &o)
{
    const QString op = o.value(QStringLiteral("op")).toString();
    return op == QLatin1String("bl_nuevo") || op == QLatin1String("bl_editar") ||
           op == QLatin1String("fac_nueva") || op == QLatin1String("fac_editar") ||
           op == QLatin1String("bl_copia");
}

// A save refused because another station saved the document after it was opened (silent mode
// declines to save over it).
bool esConflicto(const QJsonObject &o)
{
    // A conflict is recognised by its outcome or by the text of either "changed by another
    // station" message, whichever way the refusal reached the record.
    const QString m = o.value(QStringLiteral("mensaje")).toString();
    return o.value(QStringLiteral("desenlace")).toString() == QLatin1String("conflicto") ||
           m.contains(QString::fromUtf8(kMensajeCambiado)) ||
           m.contains(QString::fromUtf8(kMensajeFacturaCambiada));
}

// Sums the retries and lost connections over every record. Saves alone are sorted into stored,
// refused as a conflict, or failed, and only stored ones give times. A baseline left out gives all
// zeros.
Cifras cifras(const Corrida &c)
{
    Cifras r;
    QList<qint64> tiempos;
    for (const QJsonObject &o : c.diario) {
        r.reintentos += o.value(QStringLiteral("reintentos")).toInt();
        r.reintentosCommit += o.value(QStringLiteral("reintentosCommit")).toInt();
        const int codigo = o.value(QStringLiteral("codigo")).toInt();
        if (!o.value(QStringLiteral("ok")).toBool() && conexionPerdida(codigo))
            ++r.perdidas;
        if (!esGuardado(o))
            continue;
        if (o.value(QStringLiteral("ok")).toBool()) {
            ++r.guardados;
            tiempos.append(o.value(QStringLiteral("ms")).toInteger());
        } else if (esConflicto(o)) {
            ++r.conflictos;
        } else {
            ++r.fallidos;
        }
    }
    r.mediana = percentil(tiempos, 0.5);
    r.p95 = percentil(tiempos, 0.95);
    return r;
}

// The data check: what every station was told against what is stored.
//  - every document holds exactly the rows of the last save that reported success (its fingerprint
//    and version), and a save whose connection went during the COMMIT (outcome unknown) is either
//    wholly there or wholly absent;
//  - no save reported success that is not stored; no failed save left anything (versions advance
//    only by successful saves, the documents of failed new saves do not exist);
//  - versions chain: each successful edit started from the version the previous success left (an
//    overwrite of another station's save would break the chain: it must have been refused);
//  - history: one save row per successful save, the counter of each user on each document 1..n;
//  - deleted documents have no rows left; new ids are unique across stations and nodes;
//  - the scratch schema holds no real table beyond its own, no other schema got one.
QStringList tablasReales(const QSqlDatabase &db, const QString &base)
{
    // Lists every table of one schema by name, from information_schema.
    QStringList r;
    leer(db,
         QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? ORDER BY 1"),
         {base}, [&](const QSqlQuery &q) { r.append(q.value(0).toString()); });
    return r;
}

// Checks the stored data against the journals as the comment above describes. It returns one
// message per breach, and cuentas gets how many of each kind were checked. tablasAntes is the
// table list taken before the runs; without it the scratch-table check is skipped.
QStringList comprobar(const QSqlDatabase &db, const QList<QJsonObject> &diario, const Prefijos &b,
                      QMap<QString, int> &cuentas, const QStringList *tablasAntes = nullptr)
{
    QStringList errores;
    // What the journals say of one document: its successful saves, its unknown-outcome saves and
    // whether a deletion succeeded.
    struct Doc
    {
        QList<QJsonObject> exitos;
        QList<QJsonObject> dudosos;
        bool borrado = false;
    };
    std::map<std::pair<QString, qint64>, Doc> docs;
    QHash<QString, QList<QJsonObject>> nuevosDudosos; // numero -> unknown-outcome new saves
    QSet<std::pair<QString, qint64>> nuevos;
    for (const QJsonObject &o : diario) {
        const QString tabla = o.value(QStringLiteral("tabla")).toString();
        const qint64 id = o.value(QStringLiteral("id")).toInteger();
        const bool ok = o.value(QStringLiteral("ok")).toBool();
        const QString op = o.value(QStringLiteral("op")).toString();
        // Records without a table, such as lists and failed opens, say nothing about stored data.
        if (tabla.isEmpty())
            continue;
        if (op.endsWith(QLatin1String("_borrar"))) {
            // A failed deletion leaves the document as it was, so only a successful one marks it.
            if (ok)
                docs[{tabla, id}].borrado = true;
            continue;
        }
        // Other failures are not kept: that they left nothing is shown by the version chain and by
        // the final contents agreeing with the last success.
        const bool dudoso = !ok && conexionPerdida(o.value(QStringLiteral("codigo")).toInt());
        if (ok) {
            if (op == QLatin1String("bl_nuevo") || op == QLatin1String("fac_nueva") ||
                op == QLatin1String("bl_copia")) {
                // Two successful new saves, or a new save and a copy, given the same id in one
                // table are an error.
                if (nuevos.contains({tabla, id}))
                    errores << QStringLiteral("id %1 de %2 dado a dos documentos nuevos").arg(id).arg(tabla);
                nuevos.insert({tabla, id});
            }
            docs[{tabla, id}].exitos.append(o);
            ++cuentas[QStringLiteral("guardados comprobados")];
        } else if (dudoso) {
            ++cuentas[QStringLiteral("guardados de resultado desconocido (conexión perdida)")];
            // A new save whose outcome is unknown has id 0, as the id is journaled only on
            // success, so it is kept by its document number for matching orphan rows below.
            if (id > 0)
                docs[{tabla, id}].dudosos.append(o);
            else
                nuevosDudosos[o.value(QStringLiteral("numero")).toString()].append(o);
        }
    }
    for (auto &[clave, d] : docs) {
        const auto &[tabla, id] = clave;
        if (id <= 0)
            continue;
        qint64 version = -1;
        const QString guardada = tabla == QLatin1String("bl") ? huellaGuardadaDocumento(db, id, &version)
                                                              : huellaGuardadaFactura(db, id, &version);
        // A deleted document must have no header row and no rows in its child tables.
        if (d.borrado) {
            if (!guardada.isEmpty())
                errores << QStringLiteral("%1 %2: borrado con éxito pero sigue guardado").arg(tabla).arg(id);
            const QList<std::pair<QString, QString>> hijas =
                tabla == QLatin1String("bl")
                    ? QList<std::pair<QString, QString>>{{QStringLiteral("bl_contenedores"),
                                                          QStringLiteral("id_bl")}}
                    : QList<std::pair<QString, QString>>{
                          {QStringLiteral("facturas_detalle"), QStringLiteral("id_factura")},
                          {QStringLiteral("facturas_vehiculos"), QStringLiteral("id_factura")}};
            for (const auto &[h, col] : hijas)
                if (escalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(h, col), {id}) > 0)
                    errores
                        << QStringLiteral("%1 %2: borrado pero quedan filas en %3").arg(tabla).arg(id).arg(h);
            ++cuentas[QStringLiteral("borrados comprobados")];
            continue;
        }
        // Documents with only unknown outcomes are checked by the orphan pass below, not here.
        if (d.exitos.isEmpty())
            continue;
        auto exitos = d.exitos;
        // Sorting by the version each success left puts the saves in the order they were
        // committed.
        std::sort(exitos.begin(), exitos.end(), [](const QJsonObject &x, const QJsonObject &y) {
            return x.value(QStringLiteral("vDespues")).toInteger() <
                   y.value(QStringLiteral("vDespues")).toInteger();
        });
        // The chain of versions: an edit that succeeded started where the previous one ended.
        for (int i = 1; i < exitos.size(); ++i) {
            const qint64 antes = exitos.at(i).value(QStringLiteral("vAntes")).toInteger();
            const qint64 previa = exitos.at(i - 1).value(QStringLiteral("vDespues")).toInteger();
            // For example, successes with (vAntes, vDespues) (0,1), (1,2), (3,4): the third
            // started at 3 while the previous success left 2. This is accepted only if an
            // unknown-outcome save started from 2, so that it may have committed and made 3.
            if (antes != previa) {
                // An unknown-outcome save in between may have been committed.
                bool explicado = false;
                for (const QJsonObject &u : d.dudosos)
                    explicado |=
                        u.value(QStringLiteral("vAntes")).toInteger() == previa && antes == previa + 1;
                if (!explicado)
                    errores << QStringLiteral("%1 %2: el guardado de la estación %3 partió de la versión %4 "
                                              "pero la anterior guardada era %5 (sobrescritura no detectada)")
                                   .arg(tabla)
                                   .arg(id)
                                   .arg(exitos.at(i).value(QStringLiteral("est")).toInt())
                                   .arg(antes)
                                   .arg(previa);
            }
        }
        const QJsonObject &ultimo = exitos.last();
        const qint64 vUltimo = ultimo.value(QStringLiteral("vDespues")).toInteger();
        if (guardada.isEmpty()) {
            errores << QStringLiteral("%1 %2: guardado con éxito pero no está").arg(tabla).arg(id);
            continue;
        }
        // The stored document must be the last success, fingerprint and version alike, or else an
        // unknown-outcome save that started from that version, is stored one version higher and
        // holds its fingerprint.
        bool igual = guardada == ultimo.value(QStringLiteral("huella")).toString() && version == vUltimo;
        if (!igual) {
            for (const QJsonObject &u : d.dudosos)
                igual |= u.value(QStringLiteral("vAntes")).toInteger() == vUltimo && version == vUltimo + 1 &&
                         guardada == u.value(QStringLiteral("huella")).toString();
        }
        if (!igual)
            errores << QStringLiteral(
                           "%1 %2: lo guardado (versión %3) no es lo del último guardado con éxito "
                           "(versión %4, estación %5)")
                           .arg(tabla)
                           .arg(id)
                           .arg(version)
                           .arg(vUltimo)
                           .arg(ultimo.value(QStringLiteral("est")).toInt());
        ++cuentas[QStringLiteral("documentos comprobados")];

        // History: one save row (id_dato > 0) per successful editor save; counters 1..n per user.
        const QString historial = tabla + QStringLiteral("_historico");
        int editores = 0;
        // A bool adds 0 or 1, so this counts the successes other than copies, which the
        // server-side copy makes without an editor.
        for (const QJsonObject &o : exitos)
            editores += o.value(QStringLiteral("op")).toString() != QLatin1String("bl_copia");
        const qint64 filas = escalar(db,
                                     QStringLiteral("SELECT COUNT(*) FROM %1 WHERE sid = ? AND id_dato > 0 "
                                                    "AND accion IN ('AGREGAR', 'MODIFICAR') "
                                                    "AND usuario LIKE 'est%'")
                                         .arg(historial),
                                     {id});
        const bool copia = exitos.first().value(QStringLiteral("op")).toString() == QLatin1String("bl_copia");
        // The save rows may exceed the editor saves by one for a document made as a copy and by
        // one per unknown-outcome save. For example, 2 edits of a copy with 1 unknown outcome
        // allow 2 to 4 rows.
        if (filas < editores || filas > editores + (copia ? 1 : 0) + d.dudosos.size())
            errores << QStringLiteral(
                           "%1 %2: %3 filas de guardado en el historial para %4 guardados con éxito")
                           .arg(tabla)
                           .arg(id)
                           .arg(filas)
                           .arg(editores);
        QSqlQuery q(db);
        if (!EjecutarConsulta(
                q,
                QStringLiteral("SELECT accion, usuario, estacion, COUNT(*), COUNT(DISTINCT id_dato), "
                               "MIN(id_dato), MAX(id_dato) FROM %1 WHERE sid = ? AND id_dato > 0 "
                               "GROUP BY accion, usuario, estacion")
                    .arg(historial),
                {id}))
            errores << TextoError(q);
        // Within each action, user and station, the counters must be exactly 1..n: count equals
        // distinct count, the minimum is 1 and the maximum is the count. Ids 1,2,3 pass; 1,2,2
        // fail on distinct and 2,3,4 fail on the minimum.
        while (q.next())
            if (q.value(3).toLongLong() != q.value(4).toLongLong() || q.value(5).toInt() != 1 ||
                q.value(6).toLongLong() != q.value(3).toLongLong())
                errores << QStringLiteral("%1 %2: contadores del historial de %3 no son 1..n")
                               .arg(tabla)
                               .arg(id)
                               .arg(q.value(1).toString());
    }
    // Documents of the stations that no success accounts for: only an unknown-outcome new save may
    // have left one, whole.
    for (const QString &tabla : {QStringLiteral("bl"), QStringLiteral("facturas")}) {
        const QString clave =
            tabla == QLatin1String("bl") ? QStringLiteral("id_bl") : QStringLiteral("id_factura");
        QSqlQuery q(db);
        // 'E__-%' matches any number with the station shape, like "E07-BL-0003" ('_' is one
        // character in LIKE).
        if (!q.exec(QStringLiteral("SELECT %1, numero FROM %2 WHERE numero LIKE 'E__-%'").arg(clave, tabla)))
            errores << TextoError(q);
        while (q.next()) {
            const qint64 id = q.value(0).toLongLong();
            // Documents some success accounts for were already checked above.
            if (docs.count({tabla, id}) && !docs[{tabla, id}].exitos.isEmpty())
                continue;
            bool explicado = false;
            qint64 v = 0;
            const QString h = tabla == QLatin1String("bl") ? huellaGuardadaDocumento(db, id, &v)
                                                           : huellaGuardadaFactura(db, id, &v);
            // An orphan is accepted only if an unknown-outcome new save with the same number
            // journaled exactly its stored fingerprint.
            for (const QJsonObject &u : nuevosDudosos.value(q.value(1).toString()))
                explicado |= u.value(QStringLiteral("huella")).toString() == h;
            if (!explicado)
                errores << QStringLiteral("%1 %2 (%3): guardado sin que ningún guardado con éxito lo dijera")
                               .arg(tabla)
                               .arg(id)
                               .arg(q.value(1).toString());
            else
                ++cuentas[QStringLiteral("nuevos de resultado desconocido que sí quedaron")];
        }
    }
    // Scratch tables: only temporary ones, never a real table beyond the schema's own.
    if (tablasAntes) {
        // Every table present now must have been there before the stations ran, in each of the
        // three schemas.
        for (const QString &base : {b.temporal, b.documentos, b.catalogos}) {
            const QStringList ahora = tablasReales(db, base);
            for (const QString &t : ahora)
                if (!tablasAntes->contains(base + u'.' + t))
                    errores << QStringLiteral("tabla real %1.%2 hecha durante la corrida").arg(base, t);
        }
    }
    return errores;
}

int comprobarSolo(const QStringList &a, const Entorno &en)
{
    const Prefijos b(arg(a, QStringLiteral("--prefijo"), QStringLiteral("nbx_bench_est")));
    const QSqlDatabase db = abrirAdministrador(en, en.nodos.first(), QStringLiteral("comprobar"));
    // comprobar names tables without a schema, so the documents database is made the default.
    ejecutar(db, QStringLiteral("USE ") + CitarIdentificador(b.documentos));
    // On a Galera node, reads then wait until the node has applied the cluster's earlier writes.
    // The result is not checked, so on a server without this variable the check still goes on.
    QSqlQuery(db).exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    QMap<QString, int> cuentas;
    const QStringList errores = comprobar(db, leerDiarios(arg(a, QStringLiteral("--comprobar"))), b, cuentas);
    for (auto it = cuentas.cbegin(); it != cuentas.cend(); ++it)
        std::printf("  %s: %d\n", qPrintable(it.key()), it.value());
    for (const QString &e : errores)
        std::printf("  ERROR: %s\n", qPrintable(e));
    std::printf("data check on %s: %s\n", qPrintable(en.nodos.first()),
                errores.isEmpty() ? "0 lost or half-written documents" : "FAILED");
    return errores.isEmpty() ? 0 : 1;
}

// A server counter on every node (SHOW takes no placeholder; the names are this program's own); a
// node that does not answer counts -1.
QList<qint64> estados(const Entorno &en, const char *variable)
{
    QList<qint64> r;
    for (int i = 0; i < en.nodos.size(); ++i) {
        const QString nombre = QStringLiteral("estado_nodo%1").arg(i + 1);
        QSqlDatabase db = QSqlDatabase::contains(nombre) ? QSqlDatabase::database(nombre)
                                                         : abrirAdministrador(en, en.nodos.at(i), nombre);
        QSqlQuery q(db);
        r.append(q.exec(QStringLiteral("SHOW GLOBAL STATUS LIKE '%1'").arg(QLatin1String(variable))) &&
                         q.next()
                     ? q.value(1).toLongLong()
                     : -1);
    }
    return r;
}

// The growth of a counter over the nodes that answered both times.
QString crecimiento(const QList<qint64> &antes, const QList<qint64> &despues)
{
    // Sums the growth over the nodes that answered both times and names the others. For example,
    // before {10, 5} and after {14, -1} give "4 (node 2 not answering)".
    qint64 suma = 0;
    QStringList sin;
    for (int i = 0; i < antes.size(); ++i) {
        if (antes.at(i) < 0 || despues.value(i, -1) < 0)
            sin << QString::number(i + 1);
        else
            suma += despues.at(i) - antes.at(i);
    }
    return QString::number(suma) +
           (sin.isEmpty() ? QString() : QStringLiteral(" (node %1 not answering)").arg(sin.join(u',')));
}

// The whole benchmark. It rebuilds the databases and accounts, checks the tables a replicated
// server needs, and has station 0 make the shared documents. It then runs the baseline station
// alone and the N stations together while reading the server counters, prints the figures, checks
// the data, and writes every journal into one file.
int coordinar(const QStringList &a, const Entorno &en)
{
    const QString prefijo = arg(a, QStringLiteral("--prefijo"), QStringLiteral("nbx_bench_est"));
    // The prefix names databases that are dropped, so only names of the benchmark's own shape and
    // valid as identifiers are allowed.
    if (!prefijo.startsWith(QLatin1String("nbx_bench")) || !EsIdentificadorValido(prefijo))
        salir(QStringLiteral("el prefijo debe empezar por nbx_bench"));
    const Prefijos b(prefijo);
    const int n = arg(a, QStringLiteral("--estaciones"), QStringLiteral("20")).toInt();
    const int rondas = arg(a, QStringLiteral("--rondas"), QStringLiteral("20")).toInt();
    const quint32 semilla = arg(a, QStringLiteral("--semilla"), QStringLiteral("20261215")).toUInt();
    const QString carpeta =
        arg(a, QStringLiteral("--salida"), QDir::tempPath() + QStringLiteral("/nbx-estaciones"));
    const QString raiz = QStringLiteral(NBX_RAIZ);
    // 24 hex digits of a SHA-1 of a random 64-bit number, so the password holds only characters
    // that may stand unescaped inside the CREATE USER statement.
    const QString clave = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::number(QRandomGenerator::system()->generate64()),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(24));

    QElapsedTimer preparacion;
    preparacion.start();
    esquema(en, b, raiz);
    // n + 1 so the baseline station, numbered n + 1, has an account too.
    cuentas(b, raiz, n + 1, clave);
    std::printf("schema, demo and %d station accounts on %s in %.1f s\n", n, qPrintable(en.nodos.first()),
                preparacion.elapsed() / 1000.0);
    // What a replicated server needs of every table: InnoDB and a primary key.
    {
        const QSqlDatabase db = QSqlDatabase::database(QStringLiteral("esquema"));
        // Counts every table of the three schemas; the next query lists those that are not InnoDB
        // or have no primary key.
        const qint64 tablas = escalar(
            db,
            QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA IN (?, ?, ?)"),
            {b.documentos, b.catalogos, b.temporal});
        QStringList malas;
        leer(db,
             QStringLiteral(
                 "SELECT CONCAT(t.TABLE_SCHEMA, '.', t.TABLE_NAME, ' ', t.ENGINE) FROM "
                 "information_schema.TABLES t WHERE t.TABLE_SCHEMA IN (?, ?, ?) AND (t.ENGINE <> "
                 "'InnoDB' OR NOT EXISTS (SELECT 1 FROM information_schema.TABLE_CONSTRAINTS c WHERE "
                 "c.TABLE_SCHEMA = t.TABLE_SCHEMA AND c.TABLE_NAME = t.TABLE_NAME AND c.CONSTRAINT_TYPE "
                 "= 'PRIMARY KEY'))"),
             {b.documentos, b.catalogos, b.temporal},
             [&](const QSqlQuery &q) { malas.append(q.value(0).toString()); });
        std::printf("%lld tables, %s\n", tablas,
                    malas.isEmpty() ? "every one InnoDB with a primary key"
                                    : qPrintable(QStringLiteral("NOT InnoDB or without primary key: ") +
                                                 malas.join(u' ')));
    }

    // Journals of an earlier run would be read as this one's.
    for (const QString &sub : {QString(), QStringLiteral("/base"), QStringLiteral("/todo")})
        QDir(carpeta + sub).removeRecursively();
    // The shared documents: made by station 0 before the run.
    abrirSesion(b, en.nodos.first(), QStringLiteral("nbx_est00"), clave, QStringLiteral("est00"),
                QStringLiteral("ESTACION-0"));
    QDir().mkpath(carpeta);
    QFile diario0(carpeta + QStringLiteral("/estacion_00.jsonl"));
    diario0.remove();
    // Station 0 runs in this process and writes its journal here, like the stations do.
    if (!diario0.open(QIODevice::WriteOnly))
        salir(diario0.fileName());
    // Zero rounds: station 0 only makes documents through nuevoDocumento and nuevaFactura and
    // never runs a script.
    Estacion cero(0, 0, semilla, 0, {}, {}, diario0);
    if (Resultado r = cero.catalogos(); !r)
        salir(r.mensaje);
    QStringList bl, facturas;
    // At least two shared documents of each kind, else a quarter of the stations: 20 stations get
    // 5 BL and 5 invoices, the invoices having 10, 15, 20, 25 and 30 lines.
    const int compartidos = qMax(2, n / 4);
    for (int i = 0; i < compartidos; ++i) {
        bl << QString::number(cero.nuevoDocumento());
        facturas << QString::number(cero.nuevaFactura(10 + 5 * i));
    }
    diario0.close();
    // Read into memory now because the N-station run clears every estacion_*.jsonl in this folder,
    // estacion_00.jsonl included.
    const QList<QJsonObject> base0 = leerDiarios(carpeta);
    // Taken after the shared documents exist and before any station runs, as the reference for the
    // scratch-table check.
    QStringList tablasAntes;
    for (const QString &base : {b.temporal, b.documentos, b.catalogos})
        for (const QString &t : tablasReales(QSqlDatabase::database(QStringLiteral("esquema")), base))
            tablasAntes << base + u'.' + t;

    const QSqlDatabase admin = abrirAdministrador(en, en.nodos.first(), QStringLiteral("estado"));
    ejecutar(admin, QStringLiteral("USE ") + CitarIdentificador(b.documentos));
    QSqlQuery(admin).exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    // Decides whether the certification and brute-force counters are printed.
    const bool galera = escalar(admin, QStringLiteral("SELECT @@wsrep_on")) == 1;

    // The baseline: the script of station 1 alone, then the N stations together. Each run gets
    // databases of its own state: the baseline runs on the same shared documents first.
    Corrida base;
    // The baseline station runs the script of station 1 in its own folder before the N stations;
    // the N stations then start from the state it left.
    if (!a.contains(QStringLiteral("--sin-base")))
        base = correrEstaciones(a, en, carpeta + QStringLiteral("/base"), n + 1, 1, 1, rondas, semilla,
                                bl.join(u','), facturas.join(u','), clave);
    const char *contadores[] = {"Innodb_row_lock_waits", "Innodb_deadlocks", "wsrep_local_cert_failures",
                                "wsrep_local_bf_aborts"};
    QList<QList<qint64>> antes;
    // The server counters are read only around the N-station run, so their growth belongs to it
    // alone.
    for (const char *c : contadores)
        antes.append(estados(en, c));
    const Corrida corrida =
        correrEstaciones(a, en, carpeta, 1, n, 0, rondas, semilla, bl.join(u','), facturas.join(u','), clave);
    QStringList crecidos;
    for (int i = 0; i < 4; ++i)
        crecidos.append(crecimiento(antes.at(i), estados(en, contadores[i])));

    const Cifras cb = cifras(base), cc = cifras(corrida);
    std::printf("\n%d stations x %d rounds on %d node(s)%s, seed %u\n", n, rondas, int(en.nodos.size()),
                galera ? " (Galera)" : "", semilla);
    if (!a.contains(QStringLiteral("--sin-base")))
        std::printf("  1 station alone:   %d saves in %.1f s = %.2f saves/s, median %.0f ms, p95 %.0f ms\n",
                    cb.guardados, base.segundos, cb.guardados / qMax(0.001, base.segundos), cb.mediana,
                    cb.p95);
    std::printf("  %d stations:        %d saves in %.1f s = %.2f saves/s, median %.0f ms, p95 %.0f ms\n", n,
                cc.guardados, corrida.segundos, cc.guardados / qMax(0.001, corrida.segundos), cc.mediana,
                cc.p95);
    // The ratios need a baseline that stored something; the p95 divisor is at least 1 ms.
    if (!a.contains(QStringLiteral("--sin-base")) && cb.guardados > 0 && cb.mediana > 0)
        std::printf("  ratio to 1 station: throughput x%.2f, median x%.2f, p95 x%.2f\n",
                    (cc.guardados / corrida.segundos) / (cb.guardados / base.segundos),
                    cc.mediana / cb.mediana, cc.p95 / qMax(1.0, cb.p95));
    std::printf("  refused as changed by another station (overwrites detected): %d; failed saves: %d; "
                "saves retried after a deadlock/certification failure: %d (%d of them failed at COMMIT); "
                "operations that lost their server: %d\n",
                cc.conflictos, cc.fallidos, cc.reintentos, cc.reintentosCommit, cc.perdidas);
    std::printf("  servers (all nodes): row lock waits %s, InnoDB deadlocks %s", qPrintable(crecidos.at(0)),
                qPrintable(crecidos.at(1)));
    if (galera)
        std::printf(", certification failures %s, brute-force aborts %s", qPrintable(crecidos.at(2)),
                    qPrintable(crecidos.at(3)));
    std::printf("\n");
    QMap<QString, int> salidas;
    // Tallies the stations by exit status; 3 is the status a station ends with after losing its
    // server.
    for (int s : corrida.salidas)
        ++salidas[QString::number(s)];
    for (auto it = salidas.cbegin(); it != salidas.cend(); ++it)
        std::printf("  stations ending with status %s: %d%s\n", qPrintable(it.key()), it.value(),
                    it.key() == QLatin1String("3") ? " (lost their server and stopped after telling it)"
                                                   : "");
    // The messages those stations were shown.
    QSet<QString> vistos;
    for (const QJsonObject &o : corrida.diario) {
        const QString m = o.value(QStringLiteral("mensaje")).toString();
        // Shows each lost-connection message once, telling messages apart by their first 60
        // characters.
        if (conexionPerdida(o.value(QStringLiteral("codigo")).toInt()) && !vistos.contains(m.left(60))) {
            vistos.insert(m.left(60));
            std::printf("  station %d was told: %s\n", o.value(QStringLiteral("est")).toInt(),
                        qPrintable(m.left(200).replace(u'\n', u' ')));
        }
    }

    // The check needs the journals of all three phases, in that order: station 0's shared
    // documents, the baseline and the N stations.
    QList<QJsonObject> todo = base0 + base.diario + corrida.diario;
    QMap<QString, int> cuentas;
    const QStringList errores = comprobar(admin, todo, b, cuentas, &tablasAntes);
    for (auto it = cuentas.cbegin(); it != cuentas.cend(); ++it)
        std::printf("  %s: %d\n", qPrintable(it.key()), it.value());
    for (const QString &e : errores)
        std::printf("  ERROR: %s\n", qPrintable(e));
    std::printf("data check: %s\n", errores.isEmpty() ? "0 lost or half-written documents" : "FAILED");
    // Every journal in one folder, for --comprobar after a node rejoined.
    QFile todos(carpeta + QStringLiteral("/todo/estacion_all.jsonl"));
    QDir().mkpath(carpeta + QStringLiteral("/todo"));
    if (todos.open(QIODevice::WriteOnly))
        for (const QJsonObject &o : todo)
            todos.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
    return errores.isEmpty() ? 0 : 1;
}

} // namespace

// The same executable is a station with --estacion, the data check alone with --comprobar, and
// otherwise the coordinator. The nodes come from --nodos or NBX_DB_SOCKET as a comma list, and
// empty parts are dropped.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.contains(QStringLiteral("--estacion")))
        return estacion(a);
    Entorno en;
    en.admin = qEnvironmentVariable("NBX_DB_USER", QStringLiteral("root"));
    en.clave = qEnvironmentVariable("NBX_DB_PASSWORD");
    en.nodos = arg(a, QStringLiteral("--nodos"), qEnvironmentVariable("NBX_DB_SOCKET"))
                   .split(u',', Qt::SkipEmptyParts);
    if (en.nodos.isEmpty())
        salir(QStringLiteral("NBX_DB_SOCKET or --nodos"));
    if (a.contains(QStringLiteral("--comprobar")))
        return comprobarSolo(a, en);
    return coordinar(a, en);
}
