#include "catalog/cargador_listado.h"

#include "app/cliente_mariadb.h"
#include "app/datos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QThread>

#include <errmsg.h>

#include <atomic>
#include <cstring>

namespace nbx {

namespace {
std::atomic<int> g_conexiones{0};

// A batch ends at this many milliseconds even when it is not full. The first one ends with a
// screenful of rows, so they show at once.
constexpr qint64 kIntervaloLote = 40;
constexpr qint64 kPrimerLote = 10;
constexpr int kFilasPantalla = 60;

TipoCampo tipoDe(const MYSQL_FIELD &f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
        return TipoCampo::Entero;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return TipoCampo::Decimal;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return TipoCampo::Fecha;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return TipoCampo::FechaHora;
    default:
        return TipoCampo::Texto;
    }
}

int largoDe(const MYSQL_FIELD &f, TipoCampo tipo)
{
    // Texts come in the connection's utf8mb4: four bytes a character at most.
    const bool binario = f.charsetnr == 63;
    const unsigned long largo = (tipo == TipoCampo::Texto && !binario) ? f.length / 4 : f.length;
    return int(qMin<unsigned long>(largo, 100000));
}

// UTF-8 bytes appended without a temporary string.
void anexarUtf8(QString &destino, const char *p, unsigned long largo)
{
    // One per thread: every loader reads on a thread of its own.
    thread_local QStringDecoder decodificador(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const qsizetype inicio = destino.size();
    destino.resize(inicio + qsizetype(largo));
    QChar *fin = decodificador.appendToBuffer(destino.data() + inicio, QByteArrayView(p, qsizetype(largo)));
    destino.truncate(fin - destino.constData());
}

void anexarFecha(QString &destino, const char *p, unsigned long largo, bool conHora)
{
    if (largo < 10 || p[4] != '-' || p[7] != '-') {
        anexarUtf8(destino, p, largo);
        return;
    }
    if (std::memcmp(p, "0000-00-00", 10) == 0)
        return;
    const char16_t fecha[10] = {char16_t(p[8]), char16_t(p[9]), u'/',           char16_t(p[5]),
                                char16_t(p[6]), u'/',           char16_t(p[0]), char16_t(p[1]),
                                char16_t(p[2]), char16_t(p[3])};
    destino.append(reinterpret_cast<const QChar *>(fecha), 10);
    if (conHora && largo >= 19) {
        destino += u' ';
        destino += QLatin1StringView(p + 11, 8);
    }
}

// Fixed-point numbers keep two decimals and drop zeros beyond them: "12.500000000" -> "12.50".
void anexarDecimal(QString &destino, const char *p, unsigned long largo)
{
    const void *punto = std::memchr(p, '.', largo);
    if (!punto) {
        destino += QLatin1StringView(p, qsizetype(largo));
        return;
    }
    const auto minimo = static_cast<unsigned long>(static_cast<const char *>(punto) - p) + 3;
    unsigned long fin = largo;
    while (fin > minimo && p[fin - 1] == '0')
        --fin;
    destino += QLatin1StringView(p, qsizetype(fin));
}
} // namespace

// What the reading thread and the window share while a statement runs.
struct CargadorListado::Compartido
{
    QMutex mutex;
    std::atomic<bool> detener{false};
    // Under the mutex: the reading connection while a statement runs on it, its server thread, and
    // whether a stop had to cut it.
    bool enSentencia = false;
    MYSQL *mysql = nullptr;
    unsigned long hiloServidor = 0;
    bool cortada = false;
    // Only on the reading thread.
    QSqlDatabase lectura;
    QString nombre;
};

namespace {
// The window's side of one load: what the posted batches reach. Lives on the stack of cargar(),
// which returns only after the last post (the end) arrived.
struct Carga
{
    const CargadorListado::AlRecibirCampos *campos = nullptr;
    const CargadorListado::AlRecibirFilas *filas = nullptr;
    CargadorListado::Resultado resultado;
    bool descartar = false;
    bool fin = false;
};

// How the reading thread hands its results to the window's thread.
struct Entrega
{
    QObject *receptor = nullptr;
    Carga *carga = nullptr;

    void publicar(std::function<void()> f) const
    {
        QMetaObject::invokeMethod(receptor, std::move(f), Qt::QueuedConnection);
    }
    void campos(const QList<CampoListado> &definicion) const
    {
        Carga *c = carga;
        publicar([c, definicion] {
            if (!c->descartar && c->campos && *c->campos)
                (*c->campos)(definicion);
        });
    }
    void filas(QList<FilaListado> &&lote) const
    {
        Carga *c = carga;
        publicar([c, lote = std::move(lote)]() mutable {
            if (c->descartar)
                return;
            c->resultado.filas += lote.size();
            if (c->filas && *c->filas)
                (*c->filas)(lote);
        });
    }
    void fin(bool detenido, const QString &error) const
    {
        Carga *c = carga;
        publicar([c, detenido, error] {
            c->resultado.detenido = detenido || c->descartar;
            c->resultado.error = error;
            c->resultado.ok = error.isEmpty();
            c->fin = true;
        });
    }
};

bool esConexionPerdida(unsigned int numero)
{
    return numero == CR_SERVER_GONE_ERROR || numero == CR_SERVER_LOST;
}

// The reading connection of the thread, opened on first use.
MYSQL *abrirLectura(CargadorListado::Compartido &c, const QString &base, QString &error)
{
    if (!c.lectura.isValid()) {
        if (!QSqlDatabase::contains(base)) {
            error = QStringLiteral("La conexión a la base de datos no está abierta.");
            return nullptr;
        }
        c.nombre = QStringLiteral("nbx_listado_%1").arg(++g_conexiones);
        c.lectura = QSqlDatabase::cloneDatabase(base, c.nombre);
    }
    if (!c.lectura.isOpen() && !c.lectura.open()) {
        error = c.lectura.lastError().databaseText().trimmed();
        if (error.isEmpty())
            error = c.lectura.lastError().text();
        return nullptr;
    }
    const QVariant h = c.lectura.driver()->handle();
    const char *tipo = h.typeName();
    if (!h.isValid() || !tipo || (qstrcmp(tipo, "MYSQL*") != 0 && qstrcmp(tipo, "st_mysql*") != 0)) {
        error = QStringLiteral("El controlador de la base de datos no es el de MySQL.");
        return nullptr;
    }
    return *static_cast<MYSQL *const *>(h.constData());
}

// Runs on the reading thread: the statement from start to end, without ever waiting for the window.
void leer(CargadorListado::Compartido &c, const QString &base, const QString &sql,
          const QList<ValorListado> &valores, int tamanoLote, const Entrega &entrega)
{
    QString error;
    const ClienteMariaDB *cliente = MariaDB(&error);
    MYSQL *mysql = cliente ? abrirLectura(c, base, error) : nullptr;
    if (!mysql) {
        entrega.fin(false, error);
        return;
    }
    {
        QMutexLocker bloqueo(&c.mutex);
        c.mysql = mysql;
        c.hiloServidor = cliente->mysql_thread_id(mysql);
        c.cortada = false;
        c.enSentencia = !c.detener;
    }
    if (c.detener) {
        entrega.fin(true, {});
        return;
    }

    MYSQL_RES *res = nullptr;
    bool ejecutada = true;
    if (!valores.isEmpty()) {
        QSqlQuery q(c.lectura);
        Parametros p;
        for (const ValorListado &v : valores)
            p.append(v.valor);
        if (!EjecutarConsulta(q, ConsultaListado::SentenciaValores(valores), p)) {
            error = TextoError(q);
            ejecutada = false;
        }
    }
    if (ejecutada) {
        const QByteArray texto = sql.toUtf8();
        if (cliente->mysql_real_query(mysql, texto.constData(), texto.size()) == 0)
            res = cliente->mysql_use_result(mysql);
    }

    if (res) {
        const unsigned int n = cliente->mysql_num_fields(res);
        const MYSQL_FIELD *campos = cliente->mysql_fetch_fields(res);
        QList<CampoListado> definicion;
        QList<TipoCampo> tipos;
        QList<bool> fijo;
        for (unsigned int i = 0; i < n; ++i) {
            const TipoCampo t = tipoDe(campos[i]);
            definicion.append({QString::fromUtf8(campos[i].name, qsizetype(campos[i].name_length)), t,
                               largoDe(campos[i], t)});
            tipos.append(t);
            fijo.append(campos[i].type == MYSQL_TYPE_NEWDECIMAL || campos[i].type == MYSQL_TYPE_DECIMAL);
        }
        entrega.campos(definicion);

        QList<FilaListado> lote;
        QElapsedTimer reloj;
        reloj.start();
        qint64 ultimoEnvio = 0;
        bool primero = true;
        while (!c.detener) {
            MYSQL_ROW fila = cliente->mysql_fetch_row(res);
            if (!fila)
                break;
            const unsigned long *largos = cliente->mysql_fetch_lengths(res);
            unsigned long total = 0;
            for (unsigned int i = 0; i < n; ++i)
                total += largos[i];
            FilaListado f;
            f.iniciar(int(n), qsizetype(total) + 8);
            QString &t = f.texto();
            for (unsigned int i = 0; i < n; ++i) {
                if (fila[i]) {
                    switch (tipos.at(i)) {
                    case TipoCampo::Fecha:
                        anexarFecha(t, fila[i], largos[i], false);
                        break;
                    case TipoCampo::FechaHora:
                        anexarFecha(t, fila[i], largos[i], true);
                        break;
                    case TipoCampo::Decimal:
                        if (fijo.at(i)) {
                            anexarDecimal(t, fila[i], largos[i]);
                            break;
                        }
                        t += QLatin1StringView(fila[i], qsizetype(largos[i]));
                        break;
                    case TipoCampo::Entero:
                        t += QLatin1StringView(fila[i], qsizetype(largos[i]));
                        break;
                    case TipoCampo::Texto:
                        anexarUtf8(t, fila[i], largos[i]);
                        break;
                    }
                }
                f.cerrarCelda(int(i));
            }
            lote.append(std::move(f));
            const qint64 ahora = reloj.elapsed();
            if (lote.size() >= tamanoLote || (primero && lote.size() >= kFilasPantalla) ||
                ahora - ultimoEnvio >= (primero ? kPrimerLote : kIntervaloLote)) {
                entrega.filas(std::move(lote));
                lote = {};
                ultimoEnvio = ahora;
                primero = false;
            }
        }
        if (!lote.isEmpty() && !c.detener)
            entrega.filas(std::move(lote));
    }

    const unsigned int numero = ejecutada ? cliente->mysql_errno(mysql) : 0;
    if (ejecutada && numero != 0)
        error = QString::fromUtf8(cliente->mysql_error(mysql));
    bool detenido = false;
    bool cortada = false;
    {
        // From here a stop finds no statement to kill.
        QMutexLocker bloqueo(&c.mutex);
        c.enSentencia = false;
        detenido = c.detener;
        cortada = c.cortada;
    }
    if (res)
        cliente->mysql_free_result(res);
    if (detenido) {
        // The stop may have reached the server after the statement ended: the kill would then fall on
        // the next statement of this connection. This one takes it instead.
        if (!cortada)
            cliente->mysql_real_query(mysql, "DO 0", 4);
        error.clear();
    }
    if (cortada || esConexionPerdida(numero) || esConexionPerdida(cliente->mysql_errno(mysql))) {
        QMutexLocker bloqueo(&c.mutex);
        c.mysql = nullptr;
        c.lectura.close();
    }
    entrega.fin(detenido, error);
}
} // namespace

CargadorListado::CargadorListado(const QSqlDatabase &base)
    : m_base(base), m_compartido(std::make_shared<Compartido>()), m_receptor(std::make_unique<QObject>())
{
}

CargadorListado::~CargadorListado()
{
    if (!m_hilo)
        return;
    if (m_cargando)
        detener();
    // The reading connection belongs to its thread: it is closed there.
    QMetaObject::invokeMethod(
        m_lector,
        [c = m_compartido] {
            if (c->lectura.isValid()) {
                c->lectura.close();
                c->lectura = QSqlDatabase();
                QSqlDatabase::removeDatabase(c->nombre);
            }
        },
        Qt::BlockingQueuedConnection);
    m_hilo->quit();
    m_hilo->wait();
    delete m_lector;
}

void CargadorListado::establecerLote(int filas)
{
    m_lote = qMax(1, filas);
}

CargadorListado::Resultado CargadorListado::cargar(const QString &sql, const QList<ValorListado> &valores,
                                                   const AlRecibirCampos &alCampos,
                                                   const AlRecibirFilas &alFilas)
{
    if (m_cargando) {
        Resultado r;
        r.error = QStringLiteral("Ya se está cargando el listado.");
        return r;
    }
    if (!m_base.isValid() || !m_base.isOpen()) {
        Resultado r;
        r.error = QStringLiteral("La conexión a la base de datos no está abierta.");
        return r;
    }
    if (!m_hilo) {
        m_hilo = std::make_unique<QThread>();
        m_hilo->setObjectName(QStringLiteral("nbx_listado"));
        m_lector = new QObject;
        m_lector->moveToThread(m_hilo.get());
        m_hilo->start();
    }

    Carga carga;
    carga.campos = &alCampos;
    carga.filas = &alFilas;
    m_actual = &carga;
    m_cargando = true;
    m_compartido->detener = false;
    const Entrega entrega{m_receptor.get(), &carga};
    QMetaObject::invokeMethod(
        m_lector,
        [c = m_compartido, base = m_base.connectionName(), sql, valores, lote = m_lote, entrega] {
            leer(*c, base, sql, valores, lote, entrega);
        },
        Qt::QueuedConnection);
    // The window goes on with its events; the batches arrive among them, the end last.
    while (!carga.fin)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    m_actual = nullptr;
    m_cargando = false;
    m_compartido->detener = false;
    return carga.resultado;
}

void CargadorListado::detener()
{
    if (!m_cargando)
        return;
    if (m_actual)
        static_cast<Carga *>(m_actual)->descartar = true;
    Compartido &c = *m_compartido;
    QMutexLocker bloqueo(&c.mutex);
    if (c.detener.exchange(true) || !c.enSentencia)
        return;
    // The server stops the statement, so the reading thread does not wait for the rows left. When it
    // will not (the window's connection is gone), the reading connection is cut instead.
    QSqlQuery q(m_base);
    if (m_base.isOpen() && q.exec(QStringLiteral("KILL QUERY %1").arg(qulonglong(c.hiloServidor))))
        return;
    // The reading thread opened the library before it had a connection to cut.
    if (const ClienteMariaDB *cliente = MariaDB())
        cliente->mariadb_cancel(c.mysql);
    c.cortada = true;
}

} // namespace nbx
