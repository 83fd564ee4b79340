#include "catalog/cargador_listado.h"

#include "app/datos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include <mysql.h>

#include <cstring>

namespace nbx {

namespace {
int g_conexiones = 0;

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
    static QStringDecoder decodificador(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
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

CargadorListado::CargadorListado(const QSqlDatabase &base) : m_base(base) {}

CargadorListado::~CargadorListado()
{
    if (m_lectura.isValid()) {
        m_lectura.close();
        m_lectura = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nombre);
    }
}

bool CargadorListado::abrir(QString *error)
{
    if (m_lectura.isValid() && m_lectura.isOpen() && m_mysql)
        return true;
    if (!m_base.isValid() || !m_base.isOpen()) {
        *error = QStringLiteral("La conexión a la base de datos no está abierta.");
        return false;
    }
    if (!m_lectura.isValid()) {
        m_nombre = QStringLiteral("nbx_listado_%1").arg(++g_conexiones);
        m_lectura = QSqlDatabase::cloneDatabase(m_base, m_nombre);
    }
    if (!m_lectura.isOpen() && !m_lectura.open()) {
        *error = m_lectura.lastError().databaseText().trimmed();
        if (error->isEmpty())
            *error = m_lectura.lastError().text();
        return false;
    }
    const QVariant h = m_lectura.driver()->handle();
    const char *tipo = h.typeName();
    if (!h.isValid() || !tipo || (qstrcmp(tipo, "MYSQL*") != 0 && qstrcmp(tipo, "st_mysql*") != 0)) {
        *error = QStringLiteral("El controlador de la base de datos no es el de MySQL.");
        return false;
    }
    m_mysql = *static_cast<MYSQL *const *>(h.constData());
    m_hilo = mysql_thread_id(static_cast<MYSQL *>(m_mysql));
    return m_mysql != nullptr;
}

void CargadorListado::interrumpir()
{
    // The server stops the statement, so freeing the result does not wait for the rows left.
    QSqlQuery q(m_base);
    q.exec(QStringLiteral("KILL QUERY %1").arg(qulonglong(m_hilo)));
}

CargadorListado::Resultado CargadorListado::cargar(const QString &sql, const QList<ValorListado> &valores,
                                                   const AlRecibirCampos &alCampos,
                                                   const AlRecibirFilas &alFilas)
{
    Resultado r;
    if (m_cargando) {
        r.error = QStringLiteral("Ya se está cargando el listado.");
        return r;
    }
    if (!abrir(&r.error))
        return r;
    MYSQL *mysql = static_cast<MYSQL *>(m_mysql);

    if (!valores.isEmpty()) {
        QSqlQuery q(m_lectura);
        Parametros p;
        for (const ValorListado &v : valores)
            p.append(v.valor);
        if (!EjecutarConsulta(q, ConsultaListado::SentenciaValores(valores), p)) {
            r.error = TextoError(q);
            return r;
        }
    }

    const QByteArray texto = sql.toUtf8();
    if (mysql_real_query(mysql, texto.constData(), texto.size()) != 0) {
        r.error = QString::fromUtf8(mysql_error(mysql));
        return r;
    }
    MYSQL_RES *res = mysql_use_result(mysql);
    if (!res) {
        if (mysql_field_count(mysql) == 0) {
            r.ok = true;
            return r;
        }
        r.error = QString::fromUtf8(mysql_error(mysql));
        return r;
    }

    const unsigned int n = mysql_num_fields(res);
    const MYSQL_FIELD *campos = mysql_fetch_fields(res);
    QList<CampoListado> definicion;
    QList<TipoCampo> tipos;
    QList<bool> fijo;
    for (unsigned int i = 0; i < n; ++i) {
        const TipoCampo t = tipoDe(campos[i]);
        definicion.append(
            {QString::fromUtf8(campos[i].name, qsizetype(campos[i].name_length)), t, largoDe(campos[i], t)});
        tipos.append(t);
        fijo.append(campos[i].type == MYSQL_TYPE_NEWDECIMAL || campos[i].type == MYSQL_TYPE_DECIMAL);
    }
    if (alCampos)
        alCampos(definicion);

    m_cargando = true;
    m_detener = false;
    QList<FilaListado> lote;
    QElapsedTimer reloj;
    reloj.start();
    qint64 ultimoEnvio = 0;
    bool primero = true;
    auto enviar = [&] {
        if (!lote.isEmpty() && alFilas)
            alFilas(lote);
        lote.clear();
        QCoreApplication::processEvents();
        ultimoEnvio = reloj.elapsed();
        primero = false;
    };

    while (MYSQL_ROW fila = mysql_fetch_row(res)) {
        const unsigned long *largos = mysql_fetch_lengths(res);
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
        ++r.filas;
        const qint64 ahora = reloj.elapsed();
        if (lote.size() >= m_lote || (primero && lote.size() >= kFilasPantalla) ||
            ahora - ultimoEnvio >= (primero ? kPrimerLote : kIntervaloLote)) {
            enviar();
            if (m_detener)
                break;
        }
    }

    if (m_detener) {
        interrumpir();
        r.detenido = true;
    } else if (mysql_errno(mysql) != 0) {
        r.error = QString::fromUtf8(mysql_error(mysql));
    }
    mysql_free_result(res);
    if (r.detenido) {
        // A stop that came after the statement ended would otherwise fall on the next one.
        mysql_real_query(mysql, "DO 0", 4);
    }
    if (!lote.isEmpty() && alFilas)
        alFilas(lote);
    m_cargando = false;
    m_detener = false;
    r.ok = r.error.isEmpty();
    return r;
}

} // namespace nbx
