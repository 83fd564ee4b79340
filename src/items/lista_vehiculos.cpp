/*
 * Backs the vehicle list of one invoice line. It loads the line's vehicles from a scratch table
 * into a grid model, sets the column captions by regime and class, imports rows from a supplier
 * file, exports the grid, and writes the grid back. abrir must run before guardar: it fills the
 * brand and type lists that guardar uses to turn typed descriptions back into codes, and it sets
 * the VIN rule the model checks. Every contact with the user goes through the Interlocutor.
 * importar resets the captions, reads through ImportacionVehiculos and then applies the marks
 * again, while guardar reviews the rows and then replaces the line's rows under a backup.
 */
#include "items/lista_vehiculos.h"

#include "app/elegir_formato.h"
#include "app/escritor_filas.h"
#include "app/respaldo_filas.h"
#include "app/rutinas.h"
#include "app/texto_archivo.h"
#include "catalog/archivo_importacion.h"
#include "catalog/busqueda_catalogo.h"
#include "catalog/configuracion_duca.h"
#include "catalog/formatos_importacion.h"
#include "items/importacion_vehiculos.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace nbx {

namespace {
const QString kTitulo = QStringLiteral("Listado de vehículos");
const QString kTituloImportar = QStringLiteral("Importar datos");

// ColumnaVehiculo values are 1-based grid columns; this gives the 0-based index into a row list.
int campo(ColumnaVehiculo c)
{
    return int(c) - 1;
}

// Parses the trimmed text with RealDe and rounds it to a whole number; for example, "4.6" gives 5.
qint64 entero(const QString &texto)
{
    return qRound64(RealDe(texto.trimmed()));
}

// Removes every whitespace character, not only those at the ends; for example, "1 600" gives
// "1600".
QString sinBlancos(const QString &texto)
{
    QString r = texto;
    r.remove(QRegularExpression(QStringLiteral("\\s")));
    return r;
}

// Numbers as stored (DECIMAL columns) shown without trailing zeros.
QString numero(const QVariant &v)
{
    // A null value stays an empty cell instead of showing 0.
    return v.isNull() ? QString() : FormatoDecimales(v.toDouble(), 0, 9);
}
} // namespace

ListaVehiculos::ListaVehiculos(const QSqlDatabase &db, const QString &tabla, qint64 linea,
                               const QString &factura, const QString &partida, Interlocutor interlocutor)
    : m_interlocutor(std::move(interlocutor)), m_db(db), m_tabla(tabla), m_linea(linea), m_factura(factura),
      m_partida(partida)
{
    // The model's warnings are shown through the same interlocutor with a warning icon.
    m_modelo.establecerAviso([this](const QString &titulo, const QString &texto) {
        m_interlocutor.mensaje(titulo, texto, Icono::Aviso);
    });
}

QStringList ListaVehiculos::unidadesElectricas()
{
    return {QStringLiteral("WATTS"), QStringLiteral("KWATTS")};
}

Resultado ListaVehiculos::abrir()
{
    // Each list is read from the catalogue descriptions by its id_tabla, sorted by description;
    // the first failure stops abrir before the vehicles are read.
    const std::pair<int, Listado *> listas[] = {{80, &m_marcas}, {79, &m_tipos}, {85, &m_combustibles}};
    for (const auto &[tabla, lista] : listas) {
        QString error;
        if (!LeerListado(QStringLiteral("SELECT codigo, descripcion FROM ") + PrefijoCatalogos() +
                             QStringLiteral("descripciones WHERE id_tabla = ? ORDER BY descripcion"),
                         {tabla}, *lista, &error, m_db))
            return Resultado::fallo(error, QStringLiteral("ListaVehiculos::abrir(descripciones)"));
    }
    ReglaVin regla;
    // The VIN length applies only when the option reads exactly "1"; otherwise the rule keeps its
    // default. A negative or unreadable length becomes 0.
    if (LeerConfiguracion(m_db, QStringLiteral("OpcionesV"), QStringLiteral("vinActivoTamano"),
                          QStringLiteral("0"))
            .trimmed() == QLatin1String("1"))
        regla.largo =
            qMax(0, LeerConfiguracion(m_db, QStringLiteral("OpcionesV"), QStringLiteral("vinTamano"))
                        .trimmed()
                        .toInt());
    m_modelo.establecerRegla(regla);

    const QString cat = PrefijoCatalogos();
    QSqlQuery q(m_db);
    // Forward-only, because the rows are read once, in order.
    q.setForwardOnly(true);
    // The select list follows grid column order, because result column i fills cell i. Brand and
    // type come back as descriptions through left joins, so a vehicle whose code has no
    // description still appears, with an empty cell. Fuel stays a code.
    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT v.vin, v.chasis, v.motor, v.color, v.fob, v.linea, v.cc, v.cilindros, "
                           "m.descripcion, t.descripcion, v.tonelaje, v.puertas, v.asientos, v.ejes, "
                           "v.id_combustible, v.modelo, v.tipo_unidad_medida_electrico, "
                           "v.cantidad_medida_electrico, v.fecha_fabricacion FROM ") +
                CitarNombreCalificado(m_tabla) + QStringLiteral(" v LEFT JOIN ") + cat +
                QStringLiteral("descripciones m ON m.id_tabla = 80 AND m.codigo = v.id_marca LEFT JOIN ") +
                cat +
                QStringLiteral("descripciones t ON t.id_tabla = 79 AND t.codigo = v.id_tipo "
                               "WHERE v.id_linea = ? ORDER BY v.orden"),
            {m_linea}))
        return Resultado::fallo(q, QStringLiteral("ListaVehiculos::abrir"));
    QList<QStringList> filas;
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < ColumnasVehiculo; ++i) {
            const int c = i + 1;
            // FOB, tonnage and electric quantity are decimal values and go through numero; every
            // other cell is shown as text.
            if (c == ColFob || c == ColTonelaje || c == ColCantidadElectrica)
                f << numero(q.value(i));
            else
                f << q.value(i).toString();
        }
        filas << f;
    }
    // A line without vehicles still gets one blank row to type in.
    if (filas.isEmpty())
        filas << QStringList();
    m_modelo.establecerFilas(filas);
    return Resultado::exito();
}

Resultado ListaVehiculos::marcar(const QString &regimen, const QString &clase)
{
    // The marks state is recorded before the configuration is read, so it changes even when the
    // reading fails.
    m_estado = EstadoMarcasVehiculo(regimen, clase);
    QList<NodoRegimen> nodos;
    QString error;
    if (!LeerNodosRegimen(regimen, clase, QStringLiteral("DUCA_VEHICULOS"), nodos, &error))
        return Resultado::fallo(error, QStringLiteral("ListaVehiculos::marcar"));
    // A missing configuration is reported once per object, and only when a regime or a class was
    // given; both blank simply means captions without marks.
    if (nodos.isEmpty() && !(regimen.trimmed().isEmpty() && clase.trimmed().isEmpty())) {
        if (!m_avisoSinConfiguracion)
            m_interlocutor.informar(
                kTitulo,
                QStringLiteral("No se encontro configuracion para el regimen y clase seleccionados"));
        m_avisoSinConfiguracion = true;
    }
    const QStringList titulos = TitulosVehiculoMarcados(nodos);
    // Captions are set by position, starting at index 0.
    for (int i = 0; i < titulos.size(); ++i)
        m_modelo.establecerTitulo(i, titulos.at(i));
    return Resultado::exito();
}

QString ListaVehiculos::codigo(const Listado &lista, const QString &descripcion) const
{
    // Matching ignores letter case and the typed text's surrounding blanks; an unknown or blank
    // description gives an empty code.
    const QString d = descripcion.trimmed();
    if (d.isEmpty())
        return {};
    for (const ElementoLista &e : lista) {
        if (e.texto.compare(d, Qt::CaseInsensitive) == 0)
            return e.id;
    }
    return {};
}

Resultado ListaVehiculos::guardar()
{
    const QList<QStringList> &filas = m_modelo.filas();
    // Tonnage errors block saving: the list is shown and the save is cancelled with the first
    // error as its message.
    const QStringList tonelaje = ErroresTonelaje(filas);
    if (!tonelaje.isEmpty()) {
        ListaMensajes l;
        l.titulo = QStringLiteral(" Errores en vehiculos ");
        l.lineas = tonelaje;
        l.sinColumnaIconos = true;
        m_interlocutor.lista(l);
        return m_interlocutor.cancelado(tonelaje.first());
    }
    const QStringList revision = RevisionVehiculos(filas, m_modelo.regla());
    // The other review findings only warn: the user may continue, and closing the list cancels the
    // save with the first finding.
    if (!revision.isEmpty()) {
        ListaMensajes l;
        l.titulo = kTitulo;
        l.lineas = revision;
        l.iconos = false;
        l.continuar = QStringLiteral("Co&ntinuar");
        l.cerrar = QStringLiteral("&Cerrar");
        if (!m_interlocutor.lista(l))
            return m_interlocutor.cancelado(revision.first());
    }

    // The line's rows go back under the same keys: a rolled-back write may lose the old ones on a
    // temporary table, so they are copied first and put back after a failure.
    return EscribirConRespaldo(
        m_db, m_tabla, QStringLiteral("`id_linea` = ?"), {m_linea}, [&]() -> Resultado {
            // The delete and the inserts run in one transaction inside the backup wrapper, so a
            // failure at any step leaves the commit unreached.
            Transaccion tx(m_db);
            if (!tx.activa())
                return Resultado::fallo(m_db.lastError().text(),
                                        QStringLiteral("ListaVehiculos::guardar(BEGIN)"));
            // All of the line's rows are deleted, then the grid's counted rows are inserted, so
            // rows removed from the grid disappear from the table.
            Resultado r = BorrarFilas(m_db, m_tabla, Fila{{QStringLiteral("id_linea"), m_linea}});
            if (!r)
                return r;
            InsercionMultiple ins(m_db, m_tabla,
                                  {QStringLiteral("id_factura"),
                                   QStringLiteral("id_linea"),
                                   QStringLiteral("vin"),
                                   QStringLiteral("chasis"),
                                   QStringLiteral("motor"),
                                   QStringLiteral("cc"),
                                   QStringLiteral("cilindros"),
                                   QStringLiteral("id_marca"),
                                   QStringLiteral("id_tipo"),
                                   QStringLiteral("tonelaje"),
                                   QStringLiteral("puertas"),
                                   QStringLiteral("asientos"),
                                   QStringLiteral("ejes"),
                                   QStringLiteral("id_combustible"),
                                   QStringLiteral("modelo"),
                                   QStringLiteral("color"),
                                   QStringLiteral("linea"),
                                   QStringLiteral("fob"),
                                   QStringLiteral("orden"),
                                   QStringLiteral("tipo_unidad_medida_electrico"),
                                   QStringLiteral("cantidad_medida_electrico"),
                                   QStringLiteral("fecha_fabricacion")});
            // orden is the row's grid position, so a skipped row leaves its number unused; for
            // example, keeping rows 1 and 3 writes orden 1 and 3.
            for (qsizetype i = 0; i < filas.size(); ++i) {
                const QStringList &f = filas.at(i);
                // Rows that FilaVehiculoCuenta rejects are not written.
                if (!FilaVehiculoCuenta(f))
                    continue;
                const auto v = [&f](ColumnaVehiculo c) { return f.value(campo(c)).trimmed(); };
                // id_factura is written as 0, and the values follow the column list above in
                // order. Brand and type go back to codes through the lists from abrir. cc and
                // cylinders lose all blanks. Doors, seats, axles and modelo are stored as rounded
                // integers.
                r = ins.agregar({0,
                                 m_linea,
                                 v(ColVin),
                                 v(ColChasis),
                                 v(ColMotor),
                                 sinBlancos(v(ColCc)),
                                 sinBlancos(v(ColCilindros)),
                                 codigo(m_marcas, v(ColMarcaVehiculo)),
                                 codigo(m_tipos, v(ColTipo)),
                                 RealDe(v(ColTonelaje)),
                                 entero(v(ColPuertas)),
                                 entero(v(ColAsientos)),
                                 entero(v(ColEjes)),
                                 v(ColCombustible),
                                 entero(v(ColModeloVehiculo)),
                                 v(ColColor),
                                 v(ColLinea),
                                 RealDe(v(ColFob)),
                                 int(i + 1),
                                 v(ColUnidadElectrica),
                                 RealDe(v(ColCantidadElectrica)),
                                 v(ColFechaFabricacion)});
                if (!r)
                    return r;
            }
            r = ins.terminar();
            if (!r)
                return r;
            if (!tx.commit())
                return Resultado::fallo(tx.error(), QStringLiteral("ListaVehiculos::guardar(COMMIT)"));
            return Resultado::exito();
        });
}

Resultado ListaVehiculos::importar(TipoArchivoVehiculos tipo, const QString &regimen, const QString &clase,
                                   const std::function<bool(qint64, qint64)> &progreso)
{
    // The fields are matched against the captions without marks.
    Resultado r = marcar({}, {});
    if (r)
        r = importarArchivo(tipo, progreso);
    // The marks are applied again even when the import failed or was stopped. The import's own
    // result is returned unless it succeeded, in which case the result of marking is returned.
    const Resultado marcas = marcar(regimen, clase);
    return r ? marcas : r;
}

Resultado ListaVehiculos::importarArchivo(TipoArchivoVehiculos tipo,
                                          const std::function<bool(qint64, qint64)> &progreso)
{
    int formatos = 0;
    qint32 idFormato = 0;
    // With exactly one format, the id from ContarFormatos is used without asking the user.
    Resultado r = ContarFormatos(m_db, TipoFormato::Vehiculos, formatos, &idFormato);
    if (!r)
        return r;
    if (formatos == 0) {
        m_interlocutor.detener(
            kTituloImportar,
            QStringLiteral("No ha definido ningún formato de archivo para importar datos de vehículos"));
        return m_interlocutor.cancelado();
    }
    // The invoice number filters the file's lines, so an import cannot run without one.
    if (m_factura.trimmed().isEmpty()) {
        m_interlocutor.detener(
            kTituloImportar,
            QStringLiteral("Debe ingresar el número de factura para poder importar los datos desde archivo"));
        return m_interlocutor.cancelado();
    }
    const QString xml = TextoEstructura(m_db, TipoFormato::Vehiculos);
    if (xml.trimmed().isEmpty()) {
        m_interlocutor.detener(
            kTitulo, QStringLiteral(
                         "No es posible ubicar la configuración para la importación de datos de vehículos"));
        return m_interlocutor.cancelado();
    }
    EstructuraImportacion estructura;
    if (!LeerEstructura(xml, estructura) || estructura.campos.isEmpty()) {
        m_interlocutor.detener(
            kTituloImportar,
            QStringLiteral("No fue posible cargar la configuración para la importación de datos"));
        return m_interlocutor.cancelado();
    }
    if (formatos > 1)
        idFormato = m_interlocutor.esSilencioso() ? 0 : ElegirFormatoImportacion(int(TipoFormato::Vehiculos));
    if (idFormato == 0)
        return m_interlocutor.cancelado();

    const QString filtroTexto = QStringLiteral("Archivos de texto (*.txt)|*.txt");
    const QString filtroCsv = QStringLiteral("Archivos CSV (*.csv)|*.csv");
    // The filter for the requested file type is listed first in the dialog.
    const QString ruta = m_interlocutor.abrirArchivo(
        QStringLiteral("Importar desde archivo de texto o csv"),
        tipo == TipoArchivoVehiculos::Csv ? filtroCsv + u'|' + filtroTexto : filtroTexto + u'|' + filtroCsv);
    if (ruta.isEmpty())
        return m_interlocutor.cancelado();
    // The file is CSV when CSV is requested, or when the type follows the extension and the file
    // ends in .csv; a text request stays text whatever the extension.
    const bool csv = tipo == TipoArchivoVehiculos::Csv ||
                     (tipo == TipoArchivoVehiculos::SegunExtension &&
                      QFileInfo(ruta).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0);

    FormatoImportacion formato;
    r = LeerFormatoImportacion(m_db, idFormato, formato);
    if (!r)
        return r;
    // Fields are matched against the unmarked captions.
    ImportacionVehiculos importacion(formato, estructura, TitulosVehiculoSinMarca(), csv);
    r = importacion.preparar();
    if (!r) {
        // A refusal from preparar is shown to the user and returned as a cancel that carries its
        // message.
        m_interlocutor.detener(kTituloImportar, r.mensaje);
        return m_interlocutor.cancelado(r.mensaje);
    }
    ArchivoImportacion archivo;
    QString error;
    if (!archivo.abrir(ruta, &error))
        return Resultado::fallo(error, QStringLiteral("ListaVehiculos::importar(") + ruta + u')');
    ConsultorCatalogo consultor(m_db);
    r = importacion.leer(archivo, m_factura, m_partida, consultor, progreso);
    // A stopped import leaves the grid untouched.
    if (r.desenlace == Desenlace::Cancelado) {
        m_interlocutor.informar(kTituloImportar,
                                QStringLiteral("Importación detenida: no se cargó ningún dato del archivo"));
        return r;
    }
    if (!r)
        return r;

    // Counted before tomarFilas empties the import, for the closing summary.
    const int cargadas = int(importacion.filas().size());
    // The grid is replaced only when some line matched the invoice; the file's rows then replace
    // every grid row, plus one blank row for typing.
    if (importacion.lineasFactura() > 0) {
        QList<QStringList> filas = importacion.tomarFilas();
        filas << QStringList();
        m_modelo.establecerFilas(filas);
    }
    // The messages are only offered: the list is shown when the user answers yes.
    if (!importacion.mensajes().isEmpty() &&
        m_interlocutor.preguntar(
            QStringLiteral("Confirmar"),
            QStringLiteral("¿Desea ver los errores que se generaron durante la importación de datos?"))) {
        ListaMensajes l;
        l.titulo = QStringLiteral("Listado de errores y avisos");
        l.lineas = importacion.mensajes();
        l.iconos = false;
        m_interlocutor.lista(l);
    }
    if (importacion.lineasFactura() > 0) {
        m_interlocutor.informar(
            kTituloImportar,
            QStringLiteral("Proceso finalizado\r\r") + QString::number(cargadas) +
                QStringLiteral(" - Líneas cargadas\r") + QString::number(importacion.lineasFactura()) +
                QStringLiteral(" - Líneas correspondientes a esta factura\r\r") +
                QString::number(importacion.lineasOmitidas()) + QStringLiteral(" - Líneas omitidas\r") +
                QString::number(importacion.lineasArchivo()) + QStringLiteral(" - Líneas en el archivo"));
    } else {
        // When no line matched, the grid keeps its rows, and the warning names the file, its type,
        // and whether the tariff line was also used as a filter.
        m_interlocutor.mensaje(kTituloImportar,
                               QStringLiteral("No se encontró información para esta factura") +
                                   (importacion.conPartida() ? QStringLiteral(" y partida") : QString()) +
                                   QStringLiteral("\r\rArchivo: ") + ruta + QStringLiteral("\rTipo: ") +
                                   (csv ? QStringLiteral("CSV") : QStringLiteral("Texto")),
                               Icono::Aviso);
    }
    return Resultado::exito();
}

Resultado ListaVehiculos::exportar()
{
    QString ruta = m_interlocutor.guardarArchivo(
        QStringLiteral("Exportar Archivo a Excel o TXT o CSV"),
        QStringLiteral("Archivo de excel|*.xls|Archivo de txt|*.txt|Archivo csv|*.csv"));
    if (ruta.isEmpty())
        return m_interlocutor.cancelado();
    const QString extension = QFileInfo(ruta).suffix().toLower();
    // An unknown extension gets .xls appended; for example, lista.dat becomes lista.dat.xls.
    if (extension != QLatin1String("xls") && extension != QLatin1String("txt") &&
        extension != QLatin1String("csv"))
        ruta += QStringLiteral(".xls");
    // The grid's text is tab-separated; .xls and .txt files are written as is, and for .csv every
    // tab becomes a comma.
    QString texto = m_modelo.textoTabulado();
    if (QFileInfo(ruta).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        texto.replace(u'\t', u',');
    QString error;
    if (!EscribirArchivoTexto(ruta, texto, &error))
        return Resultado::fallo(error, QStringLiteral("ListaVehiculos::exportar(") + ruta + u')');
    m_interlocutor.informar(kTitulo, QStringLiteral("Exportado exitosamente al archivo \"") + ruta + u'"');
    return Resultado::exito();
}

} // namespace nbx
