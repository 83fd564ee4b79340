/*
 * Describes the unit lists of an item line (aircraft, machinery, vessels) as column tables, and
 * edits, imports and saves them. DefinicionUnidad hands out one of three static definitions;
 * ModeloUnidades applies each column's rules to the grid (length cut, whole numbers, limit
 * warnings); ListaUnidades loads the catalog lists and the line's rows, titles the columns by
 * regime and class, appends CSV rows and saves. abrir fills the model before editing, marcar can
 * run again at any time, and guardar rewrites all rows of the line inside one transaction with a
 * backup of the old rows.
 */
#include "items/unidades_item.h"

#include "app/escritor_filas.h"
#include "app/respaldo_filas.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "catalog/archivo_importacion.h"
#include "catalog/configuracion_duca.h"

#include <QSqlError>
#include <QSqlQuery>

namespace nbx {

namespace {

ColumnaUnidad texto(const char *campo, const char *titulo, const char *nodo, const char *tituloNodo,
                    int largo = 50, int lista = SinLista)
{
    // Text columns default to 50 characters and no list; naming a list makes the column a list
    // column, e.g. TIPO with ListaTipos, 100 characters.
    ColumnaUnidad c;
    c.campo = QLatin1String(campo);
    c.titulo = QString::fromUtf8(titulo);
    c.nodo = QLatin1String(nodo);
    c.tituloNodo = QString::fromUtf8(tituloNodo);
    c.largo = largo;
    c.lista = lista;
    c.clase = lista == SinLista ? ClaseUnidad::Texto : ClaseUnidad::Lista;
    return c;
}

ColumnaUnidad entero(const char *campo, const char *titulo, const char *nodo, const char *tituloNodo,
                     qint64 limite)
{
    // Whole-number columns take 18 characters, so any 18-digit value still fits in qint64; the
    // limit only triggers a warning after a value is stored.
    ColumnaUnidad c = texto(campo, titulo, nodo, tituloNodo, 18);
    c.clase = ClaseUnidad::Entero;
    c.limite = limite;
    return c;
}

QList<ColumnaUnidad> motores(int cuantos)
{
    QList<ColumnaUnidad> r;
    // Numbered from 1: motores(2) gives NO_MOTOR1 and NO_MOTOR2 with nodes MOTOR_1 and MOTOR_2;
    // unlike texto columns, these keep ColumnaUnidad's default length and class.
    for (int i = 1; i <= cuantos; ++i) {
        ColumnaUnidad c;
        c.campo = QStringLiteral("NO_MOTOR") + QString::number(i);
        c.titulo = QStringLiteral("No. De Motor ") + QString::number(i);
        c.nodo = QStringLiteral("MOTOR_") + QString::number(i);
        c.tituloNodo = QStringLiteral("MOTOR ") + QString::number(i);
        r.append(c);
    }
    return r;
}

DefinicionUnidades aeronaves()
{
    // The eighth entry, the traction table, is empty: aircraft have no traction column, and abrir
    // skips an empty table name.
    DefinicionUnidades d{TipoUnidad::Aeronaves,
                         QStringLiteral("TfrmListaAeros"),
                         QStringLiteral("Listado Aereos"),
                         QStringLiteral("facturas_aeronaves"),
                         QStringLiteral("DUCA_AERONAVES"),
                         QStringLiteral("cat_marcas_aeronaves"),
                         QStringLiteral("cat_tipo_aeronaves"),
                         {},
                         QStringLiteral("Carga Aereo"),
                         {}};
    d.columnas = {
        texto("CODIGO_MARCA", "Codigo Marca", "CODIGO_MARCA", "CODIGO MARCA", 100, ListaMarcas),
        texto("TIPO", "Tipo", "TIPO", "TIPO", 100, ListaTipos),
        texto("LINEA_MODELO", "Modelo", "LINEA_MODELO", "LINEA MODELO"),
        entero("ANIO_PRODUCCION", "Año de Produccion", "ANIO_PRODUCCION", "AÑO_PRODUCCION", 9999),
        entero("NUMERO_MOTORES", "Numero de Motores", "NUMERO_MOTORES", "NUMERO MOTORES", 9),
    };
    // List order is the grid's column order and also the order of the SELECT and INSERT columns,
    // so engines sit between the engine count and the series.
    d.columnas += motores(6);
    d.columnas += {
        texto("SERIE", "Serie", "SERIE", "SERIE"),
        entero("HORAS_VUELO", "Horas de Vuelo", "HORAS_VUELO", "HORAS VUELO", 9999999999LL),
        entero("NUMERO_ASIENTOS", "Numero de Asientos", "NUMERO_ASIENTOS", "NUMERO ASIENTOS", 999),
        texto("COLOR", "Color", "COLOR", "COLOR"),
    };
    return d;
}

DefinicionUnidades maquinaria()
{
    DefinicionUnidades d{TipoUnidad::Maquinaria,
                         QStringLiteral("TfrmListaMaq"),
                         QStringLiteral("Listado de Maquinarias"),
                         QStringLiteral("facturas_maquinaria"),
                         QStringLiteral("DUCA_MAQUINARIA"),
                         QStringLiteral("cat_marca_maquinaria"),
                         QStringLiteral("cat_tipo_maquinaria"),
                         QStringLiteral("cat_traccion_maquinaria"),
                         QStringLiteral("Carga Maquinaria"),
                         {}};
    d.columnas = {
        texto("CODIGO_MARCA", "Codigo Marca", "CODIGO_MARCA", "CODIGO MARCA", 100, ListaMarcas),
        texto("TIPO", "Tipo", "TIPO", "TIPO", 100, ListaTipos),
        entero("MODELO", "Modelo", "MODELO", "MODELO", 9999),
        texto("SERIE", "Serie", "SERIE", "SERIE"),
        texto("PIN", "PIN", "PIN", "PIN"),
        texto("LINEA", "Linea", "LINEA", "LINEA"),
        entero("HORAS_USO", "Horas de Uso", "HORAS_USO", "HORAS USO", 999999),
        texto("TRACCION", "Traccion", "TRACCION", "TRACCION", 100, ListaTraccion),
        texto("COMBUSTIBLE", "Combustible", "COMBUSTIBLE", "COMBUSTIBLE"),
        texto("COLOR", "Color", "COLOR", "COLOR"),
        texto("NUMERO_MOTOR", "Numero Motor", "NUMERO_MOTOR", "NUMERO MOTOR"),
    };
    return d;
}

DefinicionUnidades embarcaciones()
{
    DefinicionUnidades d{TipoUnidad::Embarcaciones,
                         QStringLiteral("TfrmListaEmbarcaciones"),
                         QStringLiteral("Listado Embarcaciones"),
                         QStringLiteral("facturas_embarcaciones"),
                         QStringLiteral("DUCA_EMBARCACIONES"),
                         QStringLiteral("cat_marcas_embarcaciones"),
                         QStringLiteral("cat_tipo_embarcaciones"),
                         {},
                         QStringLiteral("Carga Embarcaciones"),
                         {}};
    d.columnas = {
        texto("CODIGO_MARCA", "Codigo Marca", "CODIGO_MARCA", "CODIGO MARCA", 100, ListaMarcas),
        texto("TIPO", "Tipo", "TIPO", "TIPO", 100, ListaTipos),
        texto("LINEA", "Modelo", "LINEA", "LINEA"),
        entero("ANIO_PRODUCCION", "Año de Produccion", "ANIO_PRODUCCION", "AÑO PRODUCCION", 9999),
        entero("NUMERO_MOTORES", "Numero de Motores", "NUMERO_MOTORES", "NUMERO MOTORES", 9),
    };
    d.columnas += motores(4);
    // The length is text in the table; its limit still holds for what is typed.
    ColumnaUnidad eslora = texto("ESLORA", "ESLORA(METROS)", "ESLORA_METROS", "ESLORA METROS", 20);
    eslora.limite = 999;
    d.columnas += {
        texto("SERIE_HIN", "Serie", "SERIE_HIN", "SERIE HIN"),
        eslora,
        texto("MOTORES_BORDA", "Motores Fuera de Borda", "MOTORES_FUERA_DE_BORDA", "MOTORES FUERA DE BORDA"),
    };
    return d;
}

bool esEntero(const QString &valor)
{
    // Empty counts as valid; "12.5", "abc" or a number beyond qint64 fails toLongLong.
    const QString t = valor.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    t.toLongLong(&ok);
    return ok;
}

bool superaLimite(const ColumnaUnidad &c, const QString &valor)
{
    // A limit of 0 or less means none, and empty text never exceeds; text that is not a number is
    // not flagged here.
    if (c.limite <= 0 || valor.trimmed().isEmpty())
        return false;
    bool ok = false;
    // Compared as a double, so "999.5" exceeds a limit of 999.
    const double v = valor.trimmed().toDouble(&ok);
    return ok && v > double(c.limite);
}

} // namespace

const DefinicionUnidades &DefinicionUnidad(TipoUnidad tipo)
{
    // Each definition is built once, on the first call, and lives for the rest of the program, so
    // returned references stay valid.
    static const DefinicionUnidades a = aeronaves();
    static const DefinicionUnidades m = maquinaria();
    static const DefinicionUnidades e = embarcaciones();
    switch (tipo) {
    case TipoUnidad::Maquinaria:
        return m;
    case TipoUnidad::Embarcaciones:
        return e;
    case TipoUnidad::Aeronaves:
        // Aircraft, and any value not matched above, fall through to a.
        break;
    }
    return a;
}

QString MensajeLimite(qint64 limite)
{
    // The message counts the limit's digits: 9999 gives "4 Digitos", 9999999999 gives 10.
    return QStringLiteral("El valor del Campo es mayor a lo establecido (") +
           QString::number(QString::number(limite).size()) + QStringLiteral(" Digitos)");
}

QString EstadoMarcasUnidades(const QString &regimen, const QString &clase)
{
    return QStringLiteral("Regimen y clase consultados: ") + regimen + u'-' + clase +
           QStringLiteral(".  * Campos Obligatorios.  # Campos Condicionales.");
}

ModeloUnidades::ModeloUnidades(const DefinicionUnidades &definicion, QObject *parent)
    : ModeloGrillaItem(
          [&definicion] {
              QStringList t;
              for (const ColumnaUnidad &c : definicion.columnas)
                  t << c.titulo;
              return t;
          }(),
          parent),
      m_definicion(definicion)
{
}

bool ModeloUnidades::valorValido(int campo, const QString &valor) const
{
    const ColumnaUnidad &c = m_definicion.columnas.at(campo);
    // Only whole-number columns are checked; text and list columns accept any text.
    return c.clase != ClaseUnidad::Entero || esEntero(valor);
}

bool ModeloUnidades::aceptar(int, int campo, QString &valor)
{
    const ColumnaUnidad &c = m_definicion.columnas.at(campo);
    // valor is a reference: the trimmed text cut to the column length is what the model stores,
    // e.g. 60 characters in a 50-character column keep the first 50.
    valor = valor.trimmed().left(c.largo);
    return valorValido(campo, valor);
}

void ModeloUnidades::aceptado(int fila, int campo)
{
    const ColumnaUnidad &c = m_definicion.columnas.at(campo);
    // Runs after the value is stored, so an over-limit value stays and only a warning is shown,
    // when a warning function is set.
    if (m_aviso && superaLimite(c, valor(fila, campo)))
        m_aviso(MensajeLimite(c.limite));
}

Qt::Alignment ModeloUnidades::alineacion(int campo) const
{
    // Only whole-number columns align right; ESLORA stays left despite its limit, since it is a
    // text column.
    return m_definicion.columnas.at(campo).clase == ClaseUnidad::Entero ? Qt::AlignRight : Qt::AlignLeft;
}

ListaUnidades::ListaUnidades(TipoUnidad tipo, const QSqlDatabase &db, const QString &tabla, qint64 idLinea,
                             Interlocutor interlocutor)
    : m_interlocutor(std::move(interlocutor)), m_db(db), m_tabla(tabla), m_idLinea(idLinea),
      m_modelo(DefinicionUnidad(tipo))
{
    // Limit warnings from the model are shown through the interlocutor with the title "Listado".
    m_modelo.establecerAviso([this](const QString &texto) {
        m_interlocutor.mensaje(QStringLiteral("Listado"), texto, Icono::Aviso);
    });
}

Resultado ListaUnidades::abrir()
{
    const DefinicionUnidades &d = definicion();
    // Brand, type and traction lists, in that order, each with the column its rows are sorted by.
    const std::pair<QString, QString> listas[3] = {
        {d.tablaMarcas, QStringLiteral("descripcion")},
        {d.tablaTipos, QStringLiteral("descripcion")},
        {d.tablaTraccion, QStringLiteral("codigo")},
    };
    for (int i = 0; i < 3; ++i) {
        // Cleared first, so a definition without that table leaves an empty list rather than the
        // previous one.
        m_listas[i].clear();
        if (listas[i].first.isEmpty())
            continue;
        QString error;
        // descripcion is selected twice, so both columns of each list item hold the description;
        // the catalog connection is used, not m_db, and the first failure ends abrir.
        if (!LeerListado(QStringLiteral("SELECT descripcion, descripcion FROM ") +
                             CitarIdentificador(listas[i].first) + QStringLiteral(" ORDER BY ") +
                             listas[i].second,
                         {}, m_listas[i], &error, ConexionCatalogos()))
            return Resultado::fallo(error, QStringLiteral("ListaUnidades::abrir(") + listas[i].first + u')');
    }

    QStringList columnas;
    // Columns in definition order, so q.value(i) fills model column i.
    for (const ColumnaUnidad &c : d.columnas)
        columnas << CitarIdentificador(c.campo);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT ") + columnas.join(QLatin1String(", ")) +
                              QStringLiteral(" FROM ") + CitarNombreCalificado(m_tabla) +
                              QStringLiteral(" WHERE id_linea = ? ORDER BY orden"),
                          {m_idLinea}))
        return Resultado::fallo(q, QStringLiteral("ListaUnidades::abrir"));
    QList<QStringList> filas;
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < d.columnas.size(); ++i)
            f << q.value(i).toString();
        filas << f;
    }
    // A line without rows still gets one empty row to type in.
    if (filas.isEmpty())
        filas << QStringList();
    m_modelo.establecerFilas(filas);
    return Resultado::exito();
}

Resultado ListaUnidades::marcar(const QString &regimen, const QString &clase)
{
    const DefinicionUnidades &d = definicion();
    // Titles are reset to the plain ones first, so marks from an earlier regime and class do not
    // linger.
    for (int i = 0; i < d.columnas.size(); ++i)
        m_modelo.establecerTitulo(i, d.columnas.at(i).titulo);
    m_estado = EstadoMarcasUnidades(regimen, clase);
    // With both blank only the plain titles remain.
    if (regimen.trimmed().isEmpty() && clase.trimmed().isEmpty())
        return Resultado::exito();
    QList<NodoRegimen> nodos;
    QString error;
    if (!LeerNodosRegimen(regimen, clase, d.grupoNodos, nodos, &error))
        return Resultado::fallo(error, QStringLiteral("ListaUnidades::marcar"));
    // Without a configuration the titles stay plain; the notice appears once per ListaUnidades, as
    // the flag is never cleared.
    if (nodos.isEmpty()) {
        if (!m_avisoSinConfiguracion)
            m_interlocutor.informar(
                d.titulo,
                QStringLiteral("No se encontro configuracion para el regimen y clase seleccionados"));
        m_avisoSinConfiguracion = true;
        return Resultado::exito();
    }
    for (const NodoRegimen &n : nodos) {
        for (int i = 0; i < d.columnas.size(); ++i) {
            const ColumnaUnidad &c = d.columnas.at(i);
            // Node names match column nodes ignoring case; when several nodes match one column,
            // the last one decides its title.
            if (c.nodo.compare(n.nombre, Qt::CaseInsensitive) != 0)
                continue;
            const QString marca = MarcaDeTipo(n.tipo);
            // With a mark the title is the mark, a space and tituloNodo; without one, tituloNodo
            // alone.
            m_modelo.establecerTitulo(i, marca.isEmpty() ? c.tituloNodo : marca + u' ' + c.tituloNodo);
        }
    }
    return Resultado::exito();
}

Resultado ListaUnidades::importarCsv(const QString &ruta, const QString &regimen, const QString &clase)
{
    ArchivoImportacion archivo;
    QString error;
    if (!archivo.abrir(ruta, &error))
        return Resultado::fallo(error, QStringLiteral("ListaUnidades::importarCsv(") + ruta + u')');
    QList<QString> lineas;
    QString linea;
    while (archivo.siguiente(linea))
        lineas << linea;
    // The first line is a header, as the loop below starts at 1; a file with a header only, or
    // with nothing, changes nothing.
    if (lineas.size() <= 1)
        return Resultado::exito();

    // Titles go back to plain while loading; the final marcar applies the marks again.
    marcar({}, {});
    const DefinicionUnidades &d = definicion();
    QList<QStringList> nuevas;
    for (qsizetype n = 1; n < lineas.size(); ++n) {
        QStringList campos = DividirCSV(lineas.at(n));
        // Lines are padded with empty fields or cut to the number of columns: three fields in a
        // 24-column list gain 21 empty ones.
        while (campos.size() < d.columnas.size())
            campos << QString();
        campos = campos.mid(0, d.columnas.size());
        QString falla;
        for (int i = 0; i < d.columnas.size() && falla.isEmpty(); ++i) {
            // Each field is cut to its column length as typed values are, and checking stops at
            // the first field that fails.
            campos[i] = campos.at(i).left(d.columnas.at(i).largo);
            if (!m_modelo.valorValido(i, campos.at(i)))
                falla = QStringLiteral("Línea ") + QString::number(n + 1) + QStringLiteral(": el valor \"") +
                        campos.at(i) + QStringLiteral("\" de la columna \"") + d.columnas.at(i).titulo +
                        QStringLiteral("\" no es un número entero");
        }
        if (!falla.isEmpty()) {
            m_interlocutor.mostrar(
                Resultado::fallo(
                    falla, QStringLiteral(
                               "Error al cargar archivo, los tipos no coiciden o el archivo es incorrecto")),
                d.modulo);
            // A rejected line is reported and skipped; the other lines still load.
            continue;
        }
        nuevas << campos;
    }
    // The empty rows at the end (the one a new list starts with) give way to the loaded ones.
    int ultima = m_modelo.rowCount() - 1;
    while (ultima >= 0 && m_modelo.filaVacia(ultima))
        --ultima;
    QList<QStringList> filas = m_modelo.filas().mid(0, ultima + 1);
    filas += nuevas;
    if (filas.isEmpty())
        filas << QStringList();
    m_modelo.establecerFilas(filas);
    // The result is marcar's, which marks the titles again for the given regime and class.
    return marcar(regimen, clase);
}

Resultado ListaUnidades::guardar()
{
    const DefinicionUnidades &d = definicion();
    int colMarca = -1;
    int colTipo = -1;
    // A column for each list is looked up; if several use the same list, the last one is taken.
    for (int i = 0; i < d.columnas.size(); ++i) {
        if (d.columnas.at(i).lista == ListaMarcas)
            colMarca = i;
        else if (d.columnas.at(i).lista == ListaTipos)
            colTipo = i;
    }
    QStringList omitidas;
    QList<int> guardadas;
    for (int f = 0; f < m_modelo.rowCount(); ++f) {
        // A row is saved only when brand and type both hold non-blank text; other non-empty rows
        // are listed, fully empty rows are dropped silently.
        const bool completa = !m_modelo.valor(f, colMarca).trimmed().isEmpty() &&
                              !m_modelo.valor(f, colTipo).trimmed().isEmpty();
        if (completa)
            guardadas << f;
        else if (!m_modelo.filaVacia(f))
            omitidas << QStringLiteral("Fila ") + QString::number(f + 1) +
                            QStringLiteral(": no tiene marca y tipo, no se guardará.");
    }
    if (!omitidas.isEmpty()) {
        ListaMensajes l;
        l.titulo = d.titulo;
        l.lineas = omitidas;
        l.iconos = false;
        l.continuar = QStringLiteral("Co&ntinuar");
        l.cerrar = QStringLiteral("&Cerrar");
        // The user may continue without the listed rows or close, which cancels the save with the
        // first message as its reason.
        if (!m_interlocutor.lista(l))
            return m_interlocutor.cancelado(omitidas.first());
    }

    // id_factura, id_linea and orden come before the definition's columns, matching the value
    // order built below.
    QStringList columnas{QStringLiteral("id_factura"), QStringLiteral("id_linea"), QStringLiteral("orden")};
    for (const ColumnaUnidad &c : d.columnas)
        columnas << c.campo;
    // The line's rows go back under the same keys: a rolled-back write may lose the old ones on a
    // temporary table, so they are copied first and put back after a failure.
    return EscribirConRespaldo(
        m_db, m_tabla, QStringLiteral("`id_linea` = ?"), {m_idLinea}, [&]() -> Resultado {
            Transaccion tx(m_db);
            if (!tx.activa())
                return Resultado::fallo(m_db.lastError().text(),
                                        QStringLiteral("ListaUnidades::guardar(BEGIN)"));
            // All rows of the line are deleted and the saved ones inserted again; orden is the
            // grid position plus one, so rows 1 and 3 saved store orden 1 and 3.
            Resultado r = BorrarFilas(m_db, m_tabla, Fila{{QStringLiteral("id_linea"), m_idLinea}});
            if (!r)
                return r;
            InsercionMultiple ins(m_db, m_tabla, columnas);
            for (const int f : guardadas) {
                // id_factura is always written as 0.
                QList<QVariant> valores{0, m_idLinea, f + 1};
                for (int i = 0; i < d.columnas.size(); ++i) {
                    const QString v = m_modelo.valor(f, i).trimmed();
                    // A blank whole number is stored as 0 and reads back as "0"; text is stored
                    // trimmed.
                    if (d.columnas.at(i).clase == ClaseUnidad::Entero)
                        valores << (v.isEmpty() ? 0 : v.toLongLong());
                    else
                        valores << v;
                }
                // Any failure returns before the commit, so nothing of this write is committed.
                r = ins.agregar(valores);
                if (!r)
                    return r;
            }
            // terminar completes the insertion; its failure also returns before the commit.
            r = ins.terminar();
            if (!r)
                return r;
            if (!tx.commit())
                return Resultado::fallo(tx.error(), QStringLiteral("ListaUnidades::guardar(COMMIT)"));
            return Resultado::exito();
        });
}

} // namespace nbx
