/*
 * Fills an empty database with a demo office by driving the same shipping-document and invoice
 * editors the program uses, so every row goes through their checks and saves. CrearOficinaDemo
 * first makes sure no invoice or shipping document exists, then hands over to a Generador. The
 * Generador reads the catalogues, creates 30 shipping documents and then creates 60 invoices, each
 * tied to one of the documents already saved. Before each save the generator moves the program
 * clock and the session user to a chosen moment, and a scope guard puts both back when
 * CrearOficinaDemo returns. The random generator has a fixed seed, so the sequence of draws is
 * fixed: adding, removing or reordering a draw changes every value drawn after it.
 */
#include "batch/oficina_demo.h"

#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "invoices/comprobaciones_factura.h"
#include "invoices/edicion_factura.h"
#include "invoices/modelo_detalle_factura.h"
#include "shipping/edicion_documento.h"

#include <QHash>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlQuery>

#include <cmath>

namespace nbx {

namespace {

// A tariff line from the sac catalogue: its 10-character code, its description cut to 200
// characters, and its rate parsed from the text of the tarifa column.
struct Partida
{
    QString codigo;
    QString descripcion;
    double tasa = 0.0;
};

// An active supplier plus what the generator derives from its country: the chapters and brands it
// sells, the prefix of its invoice numbers, and its currency and rate. The currency is the dollar
// at 1.0 unless the country is ES or MX.
struct Proveedor
{
    qint64 id = 0;
    QString pais;
    QString prefijo;
    QString moneda = QLatin1String(kMonedaDolar);
    double cambio = 1.0;
    QStringList capitulos;
    QStringList marcas;
};

// A saved shipping document, holding what the invoices need: its id, its importer, its date and
// the master it hangs from (0 for none).
struct Documento
{
    qint64 id = 0;
    qint64 importador = 0;
    QDate fecha;
    qint64 master = 0;
};

// Warnings a clerk accepted with " Omitir " when saving.
class AvisosAceptados : public ComprobacionesFactura
{
public:
    explicit AvisosAceptados(QStringList avisos) : m_avisos(std::move(avisos)) {}
    // Ignores the invoice and the interlocutor, hands back the whole stored list as the accepted
    // warnings, and succeeds.
    Resultado advertencias(EdicionFactura &, Interlocutor &, QStringList &aceptadas) override
    {
        aceptadas = m_avisos;
        return Resultado::exito();
    }

private:
    QStringList m_avisos;
};

// Runs an unparameterised query, forward only, on the documents connection and calls fila once per
// row. If exec fails, no row is read and the failure names the SQL.
Resultado leer(const QString &sql, const std::function<void(const QSqlQuery &)> &fila)
{
    QSqlQuery q(ConexionDocumentos());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return Resultado::fallo(q, QStringLiteral("OficinaDemo(") + sql + u')');
    while (q.next())
        fila(q);
    return Resultado::exito();
}

class Generador
{
public:
    // With the same seed, the same catalogues and the same hoy, every run draws the same values in
    // the same order.
    explicit Generador(const QDate &hoy) : m_hoy(hoy), m_azar(20240615) {}

    Resultado crear(InformeOficinaDemo &informe);

private:
    // Draws from the closed range [desde, hasta]. bounded(n) yields 0 to n-1, so entre(8, 420) is
    // 8 plus 0..412, which gives 8 to 420.
    int entre(int desde, int hasta) { return desde + int(m_azar.bounded(hasta - desde + 1)); }
    // Picks one element at random. The list must not be empty, which is why leerCatalogos refuses
    // empty catalogues.
    template <class T> const T &alguno(const QList<T> &lista)
    {
        return lista.at(int(m_azar.bounded(int(lista.size()))));
    }
    void momento(const QDate &fecha, int minutos, const QString &usuario);
    Resultado leerCatalogos();
    Resultado documento(int i, InformeOficinaDemo &informe);
    Resultado factura(int k, InformeOficinaDemo &informe);
    Resultado modificar(qint64 id, const QDate &fecha, int k, const QStringList &avisos);
    QString contenedor();

    QDate m_hoy;
    QRandomGenerator m_azar;
    QList<qint64> m_importadores;
    QList<Proveedor> m_proveedores;
    QHash<QString, QList<Partida>> m_partidas; // by chapter
    QHash<QString, QList<qint64>> m_puertos;   // by country
    QStringList m_tiposContenedor;
    QStringList m_colocaMarchamo;
    QList<Documento> m_documentos;
};

// Fixes the program clock at 08:00 plus minutos on fecha (30 gives 08:30) and makes usuario the
// session user. Code that reads the clock or the session user during the next save sees this
// moment and this user.
void Generador::momento(const QDate &fecha, int minutos, const QString &usuario)
{
    const QDateTime t(fecha, QTime(8, 0).addSecs(60 * minutos));
    EstablecerReloj([t] { return t; });
    Sistema().UsuarioSesion = usuario;
}

// Reads importers, suppliers, tariff lines, ports, container types and seal placers in that order,
// and stops at the first failed query. Each list keeps its ORDER BY order, which the index-based
// choices below rely on.
Resultado Generador::leerCatalogos()
{
    const QString cat = PrefijoCatalogos();
    Resultado r =
        leer(QStringLiteral("SELECT id_importador FROM importadores WHERE activo = 1 ORDER BY id_importador"),
             [&](const QSqlQuery &q) { m_importadores.append(q.value(0).toLongLong()); });
    // What each supplier country sells, by tariff chapter, and the brands on its invoices.
    const QHash<QString, QStringList> capitulos{
        {QStringLiteral("US"), {QStringLiteral("61"), QStringLiteral("62"), QStringLiteral("52")}},
        {QStringLiteral("MX"), {QStringLiteral("87"), QStringLiteral("40")}},
        {QStringLiteral("CN"), {QStringLiteral("85")}},
        {QStringLiteral("TW"), {QStringLiteral("84")}},
        {QStringLiteral("ES"), {QStringLiteral("30"), QStringLiteral("33")}}};
    const QHash<QString, QStringList> marcas{
        {QStringLiteral("US"), {QStringLiteral("PACIFIC"), QStringLiteral("WESTWEAR")}},
        {QStringLiteral("MX"),
         {QStringLiteral("NISSAN"), QStringLiteral("TOYOTA"), QStringLiteral("BRIDGESTONE")}},
        {QStringLiteral("CN"), {QStringLiteral("BRIGHT"), QStringLiteral("SUNTEK")}},
        {QStringLiteral("TW"), {QStringLiteral("TPM"), QStringLiteral("FORMOSA")}},
        {QStringLiteral("ES"), {QStringLiteral("IBERFARMA"), QStringLiteral("SALUDIA")}}};
    if (r)
        r = leer(QStringLiteral(
                     "SELECT id_proveedor, id_pais FROM proveedores WHERE activo = 1 ORDER BY id_proveedor"),
                 [&](const QSqlQuery &q) {
                     Proveedor p;
                     p.id = q.value(0).toLongLong();
                     p.pais = q.value(1).toString().trimmed();
                     // A country missing from the two tables sells chapters 39 and 73 and carries
                     // a single generic brand.
                     p.capitulos = capitulos.value(p.pais, {QStringLiteral("39"), QStringLiteral("73")});
                     p.marcas = marcas.value(p.pais, {QStringLiteral("GENÉRICA")});
                     // A supplier with no country gets FAC as its invoice prefix.
                     p.prefijo = p.pais.isEmpty() ? QStringLiteral("FAC") : p.pais;
                     if (p.pais == QLatin1String("ES")) {
                         p.moneda = QStringLiteral("EUR");
                         p.cambio = 0.92;
                     } else if (p.pais == QLatin1String("MX")) {
                         p.moneda = QStringLiteral("MXN");
                         p.cambio = 17.15;
                     }
                     m_proveedores.append(p);
                 });
    if (r)
        r = leer(
            QStringLiteral("SELECT codigo, descripcion, tarifa FROM %1sac WHERE CHAR_LENGTH(codigo) = 10 "
                           "ORDER BY codigo")
                .arg(cat),
            [&](const QSqlQuery &q) {
                const QString codigo = q.value(0).toString();
                // Lines are grouped by the first two characters of their code, which are the keys
                // used in capitulos.
                m_partidas[codigo.left(2)].append(
                    {codigo, q.value(1).toString().left(200), q.value(2).toString().toDouble()});
            });
    if (r)
        r = leer(QStringLiteral(
                     "SELECT id_ubicacion, id_pais FROM %1ubicaciones WHERE activo = 1 ORDER BY id_ubicacion")
                     .arg(cat),
                 [&](const QSqlQuery &q) {
                     // Ports are grouped by trimmed country code. Destinations are drawn from the
                     // GT group and loading ports from the origin's group.
                     m_puertos[q.value(1).toString().trimmed()].append(q.value(0).toLongLong());
                 });
    if (r)
        r = leer(QStringLiteral("SELECT descripcion FROM %1tipo_equipo ORDER BY id_tipo").arg(cat),
                 [&](const QSqlQuery &q) { m_tiposContenedor.append(q.value(0).toString()); });
    if (r)
        r = leer(QStringLiteral("SELECT descripcion FROM %1coloca_marchamo ORDER BY id_coloca").arg(cat),
                 [&](const QSqlQuery &q) { m_colocaMarchamo.append(q.value(0).toString()); });
    if (!r)
        return r;
    // The query results alone are not enough: every list must be non-empty for the draws to work,
    // and GT must have ports because every destination is drawn from them.
    if (m_importadores.isEmpty() || m_proveedores.isEmpty() || m_partidas.isEmpty() ||
        m_puertos.value(QStringLiteral("GT")).isEmpty() || m_tiposContenedor.isEmpty() ||
        m_colocaMarchamo.isEmpty())
        return Resultado::rechazo(
            QStringLiteral("Faltan los catálogos, importadores o proveedores de demostración"));
    return r;
}

// Builds a container number from one of five owner codes and six random digits, then appends the
// digit DigitoControlContenedor computes over those ten characters. MSCU plus 123456 gives an
// eleven-character number.
QString Generador::contenedor()
{
    static const QStringList duenos{QStringLiteral("MSCU"), QStringLiteral("MAEU"), QStringLiteral("CMAU"),
                                    QStringLiteral("HLXU"), QStringLiteral("TGHU")};
    QString n = alguno(duenos) + QString::number(entre(100000, 999999));
    return n + QString::number(DigitoControlContenedor(n));
}

Resultado Generador::documento(int i, InformeOficinaDemo &informe)
{
    // Document i is dated 88 - 3i days before hoy, plus 0 or 1 day. So i = 0 lands 88 or 87 days
    // back and i = 29 lands 1 day back or on hoy.
    const QDate fecha = m_hoy.addDays(-(88 - 3 * i) + entre(0, 1));
    // Every third document (i = 0, 3, 6…) is saved by admin and the rest by operador, at 08:30
    // plus i minutes.
    momento(fecha, 30 + i, i % 3 == 0 ? QStringLiteral("admin") : QStringLiteral("operador"));
    // Every tenth document (i = 0, 10, 20) is a master, and the next one (i = 1, 11, 21) is its
    // house: it reuses the master's importer and points at its id. The other documents stand alone
    // and cycle through the importers by index.
    const bool master = i % 10 == 0;
    const bool house = i % 10 == 1 && !m_documentos.isEmpty();
    Documento d;
    d.importador = house ? m_documentos.last().importador : m_importadores.at(i % m_importadores.size());
    static const QStringList navieras{QStringLiteral("Maersk Line"),
                                      QStringLiteral("MSC Mediterranean Shipping"), QStringLiteral("CMA CGM"),
                                      QStringLiteral("Hapag-Lloyd")};
    static const QStringList origenes{QStringLiteral("US"), QStringLiteral("MX"), QStringLiteral("CN"),
                                      QStringLiteral("TW"), QStringLiteral("ES")};
    // The loading country cycles through the five origins. An origin with no active port falls
    // back to GT, so embarque is never drawn from an empty list.
    QString paisEmbarque = origenes.at(i % origenes.size());
    if (m_puertos.value(paisEmbarque).isEmpty())
        paisEmbarque = QStringLiteral("GT");

    EdicionDocumento e(Interlocutor::silencioso());
    Resultado r = e.iniciar(true, 0);
    if (!r)
        return r;
    DocumentoEmbarque &b = e.documento();
    b.idImportador = d.importador;
    // The type follows the master/house/standalone split. The number is MBL or HBL plus 240000 +
    // 37i, so i = 1 gives HBL240037. The guide joins the date as yyMMdd with i.
    b.idTipo = master ? QStringLiteral("704") : house ? QStringLiteral("714") : QStringLiteral("705");
    b.numero = (house ? QStringLiteral("HBL") : QStringLiteral("MBL")) + QString::number(240000 + i * 37);
    b.guia = QStringLiteral("MAN-%1").arg(fecha.toString(QStringLiteral("yyMMdd")) + QString::number(i));
    b.fecha = fecha;
    b.fechaManifiesto = fecha;
    b.idEmisor = QStringLiteral("NAVI");
    b.bultos = entre(8, 420);
    b.idMarca = QStringLiteral("1");
    b.marcas = QStringLiteral("S/M");
    b.transportista = navieras.at(i % navieras.size());
    b.embarque = alguno(m_puertos.value(paisEmbarque));
    b.destino = alguno(m_puertos.value(QStringLiteral("GT")));
    b.blMaster = house ? m_documentos.last().id : 0;
    e.establecerPaises(paisEmbarque, QStringLiteral("GT"));
    QList<FilaContenedor> filas;
    // Each document gets 1 to 3 containers. Each container has a random type, a fresh number, the
    // first seal placer and a seal of SAT plus six digits; its last three columns are left empty.
    const int contenedores = entre(1, 3);
    for (int c = 0; c < contenedores; ++c)
        filas.append({alguno(QList<QString>(m_tiposContenedor)),
                      contenedor(),
                      m_colocaMarchamo.first(),
                      QStringLiteral("SAT%1").arg(entre(100000, 999999)),
                      {},
                      {},
                      {}});
    e.modeloDua()->establecerFilas(filas);
    r = e.guardar();
    if (!r)
        return Resultado::fallo(QStringLiteral("Documento %1: %2").arg(b.numero, r.mensaje),
                                QStringLiteral("OficinaDemo"));
    // Only a saved document is recorded, under the id the editor gave it, so later houses and
    // invoices refer only to rows that exist.
    d.id = e.id();
    d.fecha = fecha;
    d.master = b.blMaster;
    m_documentos.append(d);
    ++informe.documentos;
    informe.contenedores += contenedores;
    return r;
}

Resultado Generador::factura(int k, InformeOficinaDemo &informe)
{
    // Invoice k takes document 7k mod the document count and supplier 3k+1 mod the supplier count.
    // With 30 documents, k = 5 takes document 5.
    const Documento &doc = m_documentos.at((k * 7) % m_documentos.size());
    // When k % 20 == 7 (7, 27, 47) the invoice gets no shipping document. When k % 15 == 4 (4, 19,
    // 34, 49) its first line has no brand. Each case adds the warning text that AvisosAceptados
    // will accept.
    const bool sinDocumento = k % 20 == 7;
    const Proveedor &p = m_proveedores.at((k * 3 + 1) % m_proveedores.size());
    // The invoice is dated 2 to 12 days before its document, but not more than 90 days before hoy.
    // An older date is moved to 90 to 87 days back.
    QDate fecha = doc.fecha.addDays(-entre(2, 12));
    if (fecha < m_hoy.addDays(-90))
        fecha = m_hoy.addDays(-90 + entre(0, 3));
    // Even k is saved by operador and odd k by admin, at 10:00 plus k minutes.
    momento(fecha, 120 + k, k % 2 == 0 ? QStringLiteral("operador") : QStringLiteral("admin"));

    QStringList avisos;
    if (sinDocumento)
        avisos.append(QStringLiteral("No se ha ingresado el documento de embarque"));
    const bool sinMarca = k % 15 == 4;
    if (sinMarca)
        avisos.append(QStringLiteral("Línea #1: no se ingresó la marca"));

    EdicionFactura e(Interlocutor::silencioso());
    Resultado r = e.iniciar(true, 0);
    if (!r)
        return r;
    // The demo's clerks accept exactly these findings; the office's own checks are not replayed.
    e.establecerComprobaciones(std::make_unique<AvisosAceptados>(avisos));
    DatosFactura &d = e.datos();
    // The number is the supplier prefix and 20400 + 11k, so k = 2 gives US-20422 for a US
    // supplier. Every third invoice (k = 0, 3, 6…) gets serie A.
    d.numero = QStringLiteral("%1-%2").arg(p.prefijo).arg(20400 + k * 11);
    d.serie = k % 3 == 0 ? QStringLiteral("A") : QString();
    d.fecha = fecha;
    e.establecerProveedor(p.id);
    e.establecerImportador(doc.importador);
    d.idPaisOrigen = p.pais;
    d.idPaisVendedor = p.pais;
    d.idPaisEmision = p.pais;
    d.idEmisor = QStringLiteral("PROV");
    // An incoterm already filled in is kept; only an empty one becomes FOB.
    if (d.idIncoterm.isEmpty())
        d.idIncoterm = QStringLiteral("FOB");
    if (!sinDocumento)
        e.establecerDocumento(doc.id);
    ModeloFactura &m = e.modelo();
    m.establecerCalcular(true);
    // Only suppliers that do not bill in dollars, and only on even k, get a foreign currency and
    // its rate. Their odd-k invoices are in dollars.
    const bool extranjera = p.moneda != QLatin1String(kMonedaDolar) && k % 2 == 0;
    e.establecerMoneda(extranjera ? p.moneda : QLatin1String(kMonedaDolar));
    if (extranjera)
        m.establecerCambio(p.cambio);

    const CatalogosDetalle &cat = e.catalogos();
    QList<Partida> partidas;
    // The pool is the tariff lines of the supplier's chapters. If none of those chapters is in the
    // catalogue, the pool is the lines of whatever chapter the hash yields first.
    for (const QString &capitulo : p.capitulos)
        partidas += m_partidas.value(capitulo);
    if (partidas.isEmpty())
        partidas = m_partidas.begin().value();
    // Each invoice has 1 + 13k mod 40 lines, between 1 and 40: k = 0 gives 1 line and k = 3 gives
    // 40.
    const int cantidad = 1 + (k * 13) % 40;
    QList<LineaFactura> lineas;
    QList<std::pair<int, int>> vehiculos; // line key, units
    for (int i = 0; i < cantidad; ++i) {
        const Partida &pa = alguno(partidas);
        // Codes starting with 8703 or 8704 are vehicles: 1 or 2 units measured as UNI, package NE,
        // 1350 kg gross per unit and one package per unit. Other goods get 5 to 300 units in steps
        // of 5.
        const bool vehiculo =
            pa.codigo.startsWith(QLatin1String("8703")) || pa.codigo.startsWith(QLatin1String("8704"));
        LineaFactura l;
        l.id = i + 1;
        l.unidades = vehiculo ? entre(1, 2) : entre(1, 60) * 5;
        l.factor = 1;
        l.cantidad = l.unidades;
        l.medida =
            cat.unidades.texto(vehiculo ? QStringLiteral("UNI")
                                        : alguno(QList<QString>{QStringLiteral("UNI"), QStringLiteral("PZA"),
                                                                QStringLiteral("KGS")}));
        l.tipoBulto = cat.tiposBulto.texto(vehiculo ? QStringLiteral("NE") : QStringLiteral("BX"));
        l.estado = cat.estados.texto(QStringLiteral("1"));
        l.descripcion = pa.descripcion;
        l.caracteristicas =
            vehiculo ? QStringLiteral("Automático, 4 puertas") : QStringLiteral("Presentación comercial");
        l.marca = sinMarca && i == 0 ? QString() : alguno(p.marcas);
        l.modelo = QStringLiteral("M-%1").arg(entre(100, 999));
        l.codFabrica = QStringLiteral("%1-%2").arg(p.prefijo).arg(pa.codigo.right(6));
        l.partida = pa.codigo;
        l.tasa = pa.tasa;
        l.origen = cat.paises.texto(p.pais);
        // Prices are drawn in dollars: 9000 to 24000 for vehicles and 1.50 to 90.00 for other
        // goods. A foreign invoice converts them by the supplier's rate, so 10.00 at 17.15 gives
        // 171.50.
        l.unitario = vehiculo ? entre(9000, 24000) : entre(150, 9000) / 100.0;
        if (extranjera)
            l.unitario = round2(l.unitario * p.cambio);
        l.total = round2(l.unidades * l.unitario);
        l.valorTransaccion = l.total;
        l.pesoBruto = vehiculo ? 1350.0 * l.unidades : round2(l.unidades * 0.8);
        l.pesoNeto = round2(l.pesoBruto * 0.95);
        // Other goods take one package per ten units, rounded down, with at least one: 45 units
        // give 4 packages.
        l.bultos = vehiculo ? l.unidades : qMax(1.0, std::floor(l.unidades / 10));
        lineas.append(l);
        if (vehiculo)
            vehiculos.append({l.id, int(l.unidades)});
    }
    m.establecerLineas(lineas);
    // Freight (5%) and insurance (1.65%) of the lines' sum are added except when k % 3 == 2. A sum
    // of 1000.00 gives 50.00 and 16.50.
    const double suma = ImportesDeLineas(m);
    if (k % 3 != 2) {
        m.establecerImporte(CampoImporte::Flete, round2(suma * 0.05));
        m.establecerImporte(CampoImporte::Seguro, round2(suma * 0.0165));
    }
    m.establecerImporte(CampoImporte::ValorTransaccion, round2(suma));
    e.detalle()->reiniciar();

    // The vehicle window's rows: one per unit.
    const QString tabla = e.tablaItem(QLatin1String(kTablaVehiculos));
    // Writes one row per vehicle unit straight into the editor's item table on the editor's
    // connection, with id_factura 0 and the line key. Only the VIN, chassis and engine numbers are
    // drawn; color alternates by unit.
    for (const auto &[linea, unidades] : vehiculos) {
        for (int u = 1; u <= unidades; ++u) {
            // Braced lists are evaluated in order, so the generator draws as it always did.
            const Fila fila{
                {QStringLiteral("id_factura"), 0},
                {QStringLiteral("id_linea"), linea},
                {QStringLiteral("vin"), QStringLiteral("3N1AB7AP%1").arg(entre(100000000, 999999999))},
                {QStringLiteral("chasis"), QStringLiteral("CH%1").arg(entre(1000000, 9999999))},
                {QStringLiteral("motor"), QStringLiteral("MR%1").arg(entre(1000000, 9999999))},
                {QStringLiteral("cc"), QStringLiteral("1800")},
                {QStringLiteral("cilindros"), QStringLiteral("4")},
                {QStringLiteral("id_marca"), QStringLiteral("80")},
                {QStringLiteral("id_tipo"), QStringLiteral("79")},
                {QStringLiteral("puertas"), 4},
                {QStringLiteral("asientos"), 5},
                {QStringLiteral("ejes"), 2},
                {QStringLiteral("id_combustible"), QStringLiteral("GASOLINA")},
                {QStringLiteral("modelo"), 2024},
                {QStringLiteral("color"), u % 2 ? QStringLiteral("BLANCO") : QStringLiteral("GRIS")},
                {QStringLiteral("linea"), QStringLiteral("SEDAN")},
                {QStringLiteral("orden"), u}};
            // A failed insert ends this invoice before it is saved, and the failure keeps the
            // statement that failed.
            const Resultado escrito = InsertarFila(e.conexion(), tabla, fila);
            if (!escrito)
                return Resultado::fallo(escrito.mensaje, QStringLiteral("OficinaDemo"), escrito.sentencia);
            ++informe.vehiculos;
        }
    }
    // The rows were inserted outside the editor's models, so the vehicle count is refreshed before
    // the save.
    e.refrescarConteo(QLatin1String(kTablaVehiculos));
    r = e.guardar();
    if (!r)
        return Resultado::fallo(QStringLiteral("Factura %1: %2").arg(d.numero, r.mensaje),
                                QStringLiteral("OficinaDemo"));
    // The report counts an invoice only after it saves.
    ++informe.facturas;
    informe.lineas += cantidad;
    if (!avisos.isEmpty())
        ++informe.conAdvertencias;
    // Every fourth invoice from k = 1 (1, 5, 9…) is opened again 1 to 3 days later, but no later
    // than hoy, and saved a second time. That second save's result becomes the invoice's result.
    if (k % 4 == 1) {
        const QDate despues = fecha.addDays(entre(1, 3));
        r = modificar(e.id(), despues > m_hoy ? m_hoy : despues, k, avisos);
        if (r)
            ++informe.modificadas;
    }
    return r;
}

// A later visit of a clerk: a corrected quantity, freight added or a number fixed.
Resultado Generador::modificar(qint64 id, const QDate &fecha, int k, const QStringList &avisos)
{
    // Revisits happen at 14:40 plus k minutes and are always done by admin.
    momento(fecha, 400 + k, QStringLiteral("admin"));
    EdicionFactura e(Interlocutor::silencioso());
    Resultado r = e.iniciar(false, id);
    if (!r)
        return r;
    // The same findings come up again and are accepted again.
    e.establecerComprobaciones(std::make_unique<AvisosAceptados>(avisos));
    ModeloFactura &m = e.modelo();
    if (k % 3 == 0) {
        // When k % 3 == 0, the first line gets one more unit through the detail model, as a typed
        // edit would, and FOB is then re-summed from the model's line totals. When k % 3 == 1,
        // freight becomes 6% of FOB. Otherwise the number gets -R.
        e.detalle()->setData(e.detalle()->index(0, ColUnidades), QString::number(m.linea(0).unidades + 1));
        double suma = 0.0;
        for (const LineaFactura &l : m.lineas())
            suma += l.total;
        m.establecerImporte(CampoImporte::FOB, round2(suma));
    } else if (k % 3 == 1) {
        m.establecerImporte(CampoImporte::Flete, round2(m.encabezado().fob * 0.06));
    } else {
        e.datos().numero += QStringLiteral("-R");
    }
    r = e.guardar();
    if (!r)
        return Resultado::fallo(QStringLiteral("Factura %1: %2").arg(id).arg(r.mensaje),
                                QStringLiteral("OficinaDemo"));
    return r;
}

// Generation stops at the first failure. The invoice loop runs only when all 30 documents were
// saved, so m_documentos is never empty there.
Resultado Generador::crear(InformeOficinaDemo &informe)
{
    Resultado r = leerCatalogos();
    for (int i = 0; r && i < 30; ++i)
        r = documento(i, informe);
    for (int k = 0; r && k < 60; ++k)
        r = factura(k, informe);
    return r;
}

} // namespace

// A line with no dollar total (totalUS of 0 or less) uses its own total as its dollar transaction
// value.
double ImportesDeLineas(ModeloFactura &m)
{
    m.recalcularDolaresLineas();
    for (int f = 0; f < m.cantidadLineas(); ++f)
        m.linea(f).valorTransaccionUS = m.linea(f).totalUS > 0 ? m.linea(f).totalUS : m.linea(f).total;
    m.recalcularTotales();
    double suma = 0.0;
    for (const LineaFactura &l : m.lineas())
        suma += l.total;
    m.establecerImporte(CampoImporte::FOB, round2(suma));
    return suma;
}

// A single count over facturas and bl decides: any row in either table means yaExistia is set and
// success is returned with nothing created.
Resultado CrearOficinaDemo(const QDate &hoy, InformeOficinaDemo &informe)
{
    informe = InformeOficinaDemo{};
    QSqlQuery q(ConexionDocumentos());
    if (!q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM facturas) + (SELECT COUNT(*) FROM bl)")) ||
        !q.next())
        return Resultado::fallo(q, QStringLiteral("OficinaDemo"));
    if (q.value(0).toLongLong() > 0) {
        informe.yaExistia = true;
        return Resultado::exito();
    }
    const QString usuario = Sistema().UsuarioSesion;
    // The guard runs on every return below, including failures. It passes an empty function to
    // EstablecerReloj and restores the session user saved above.
    const auto restaurar = qScopeGuard([usuario] {
        EstablecerReloj({});
        Sistema().UsuarioSesion = usuario;
    });
    Generador g(hoy);
    return g.crear(informe);
}

} // namespace nbx
