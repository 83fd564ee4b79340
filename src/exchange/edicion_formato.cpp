/*
 * Edits and saves import formats for text files: one header row in aforo_archivos and one row per
 * field in aforo_archivo_detalle. EdicionFormato::iniciar either asks the user for the type and
 * mode of a new format or loads an existing one, then reads that type's XML structure into the
 * field grid model. guardar checks the description, the delimiter and the invoice-number column,
 * copies the grid into formato, and hands it to GuardarFormatoImportacion, which writes the header
 * and the fields inside one transaction. iniciar must run first, because it sets m_guardable and
 * the model.
 */
#include "exchange/edicion_formato.h"

#include "app/datos.h"
#include "app/escritor_filas.h"

#include <QSqlError>
#include <QSqlQuery>

namespace nbx {

namespace {
const QString kTabla = QStringLiteral("aforo_archivos");
const QString kTablaCampos = QStringLiteral("aforo_archivo_detalle");
} // namespace

// Every step runs inside one transaction, and any failure returns before the commit. A duplicate
// description, found while the query holds its FOR UPDATE lock, is reported as a Rechazo, not as a
// failure.
Resultado GuardarFormatoImportacion(const QSqlDatabase &db, FormatoImportacion &formato)
{
    Transaccion tx(db);
    if (!tx.activa())
        return Resultado::fallo(db.lastError().text(), QStringLiteral("GuardarFormatoImportacion(BEGIN)"));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT id_archivo FROM aforo_archivos WHERE descripcion = ? AND "
                                         "id_archivo <> ? LIMIT 1 FOR UPDATE"),
                          {formato.descripcion, formato.id}))
        return Resultado::fallo(q, QStringLiteral("GuardarFormatoImportacion"));
    if (q.next())
        return Resultado::rechazo(
            QStringLiteral("La descripción ingresada ya está en uso dentro del sistema"));
    q.finish();

    // Flags are stored as 1 or 0 and enums as ints. The delimiter is written only for delimited
    // formats; otherwise it is stored empty.
    const Fila encabezado{
        {QStringLiteral("descripcion"), formato.descripcion},
        {QStringLiteral("modo"), int(formato.modo)},
        {QStringLiteral("delimitador"), formato.delimitado() ? formato.delimitador : QString()},
        {QStringLiteral("pais"), formato.pais ? 1 : 0},
        {QStringLiteral("fob"), formato.fob ? 1 : 0},
        {QStringLiteral("flete"), formato.flete ? 1 : 0},
        {QStringLiteral("seguro"), formato.seguro ? 1 : 0},
        {QStringLiteral("otros"), formato.otros ? 1 : 0},
        {QStringLiteral("tipo"), int(formato.tipo)},
        {QStringLiteral("col_prov"), formato.colProv},
        {QStringLiteral("col_fecfac"), formato.colFecfac},
        {QStringLiteral("col_serie"), formato.colSerie},
    };
    // An id of 0 means a new format: InsertarFila fills id with the new key. Otherwise the header
    // row with that id is updated.
    qint64 id = formato.id;
    Resultado r = id == 0 ? InsertarFila(db, kTabla, encabezado, &id)
                          : ActualizarFila(db, kTabla, encabezado, Fila{{QStringLiteral("id_archivo"), id}});
    if (!r)
        return r;
    // The field rows are replaced as a whole: every row of the format is deleted and the map is
    // written again, so a field dropped from the grid disappears from the table.
    r = BorrarFilas(db, kTablaCampos, Fila{{QStringLiteral("id_archivo"), id}});
    if (!r)
        return r;
    InsercionMultiple campos(db, kTablaCampos,
                             {QStringLiteral("id_archivo"), QStringLiteral("id_campo"),
                              QStringLiteral("inicio"), QStringLiteral("longitud"),
                              QStringLiteral("excepciones")});
    for (auto it = formato.campos.cbegin(); it != formato.campos.cend(); ++it) {
        // Exception texts are cut to 50 characters here as well, so a caller that skips guardar
        // gets the same limit.
        r = campos.agregar({id, it.key(), it->inicio, it->longitud, it->excepciones.left(50)});
        if (!r)
            return r;
    }
    // terminar completes the multi-row insert, and a failure there also aborts the save before the
    // commit.
    r = campos.terminar();
    if (!r)
        return r;
    if (!tx.commit())
        return Resultado::fallo(tx.error(), QStringLiteral("GuardarFormatoImportacion(COMMIT)"));
    // formato.id is updated only after a successful commit, so a failed save of a new format keeps
    // id 0.
    formato.id = qint32(id);
    return Resultado::exito();
}

EdicionFormato::EdicionFormato(const QSqlDatabase &db, Interlocutor interlocutor)
    : m_db(db), m_interlocutor(std::move(interlocutor))
{
}

QString EdicionFormato::titulo() const
{
    return (m_nuevo ? QStringLiteral("Agregar formato - [") : QStringLiteral("Modificar formato - [")) +
           NombreTipoFormato(formato.tipo) + u']';
}

bool EdicionFormato::iniciar(bool nuevo, qint32 id)
{
    // An id of 0 forces new mode even when nuevo is false.
    m_nuevo = nuevo || id == 0;
    formato = FormatoImportacion{};
    if (m_nuevo) {
        // A choice of 0 aborts the setup. For both questions, 2 selects the second option
        // (vehicles, or delimited) and any other value the first (invoice detail, or fixed
        // positions). New formats start with a tab delimiter.
        const int tipo =
            m_interlocutor.elegirOpcion(QStringLiteral("Detalle de factura,Listado de vehículos"),
                                        QStringLiteral("Seleccione el tipo de datos a importar"));
        if (tipo == 0)
            return false;
        const int modo =
            m_interlocutor.elegirOpcion(QStringLiteral("Posiciones absolutas,Deliminado"),
                                        QStringLiteral("Seleccione el tipo de formato de datos"));
        if (modo == 0)
            return false;
        formato.tipo = tipo == 2 ? TipoFormato::Vehiculos : TipoFormato::DetalleFactura;
        formato.modo = modo == 2 ? ModoFormato::Delimitado : ModoFormato::PosicionesFijas;
        tabulador = true;
    } else {
        const Resultado r = LeerFormatoImportacion(m_db, id, formato);
        if (!r) {
            m_interlocutor.mostrar(r, QStringLiteral("Formato de archivo de texto"));
            return false;
        }
        // A tab delimiter sets tabulador and leaves caracter empty; any other delimiter is kept as
        // its first character, so ";" gives caracter ";".
        tabulador = formato.delimitador == QLatin1String("\t");
        caracter = tabulador ? QString() : formato.delimitador.left(1);
        colProv = QString::number(formato.colProv);
        colSerie = QString::number(formato.colSerie);
        colFecfac = QString::number(formato.colFecfac);
    }
    m_modelo.establecerDelimitado(formato.delimitado());

    const QString xml = TextoEstructura(m_db, formato.tipo);
    QString error;
    // An empty or unreadable structure still lets the window open, but m_guardable stays false so
    // guardar refuses. The structure is then reset, which gives the grid no fields.
    m_guardable = !xml.trimmed().isEmpty() && LeerEstructura(xml, m_estructura, &error);
    if (!m_guardable) {
        m_estructura = EstructuraImportacion{};
        m_interlocutor.mensaje(
            QStringLiteral("Aviso"),
            xml.trimmed().isEmpty()
                ? QStringLiteral("No se ha especificado la estructura para la configuración de este módulo")
                : QStringLiteral("La estructura para la configuración de este módulo no se puede leer: ") +
                      error,
            Icono::Aviso);
    }
    m_modelo.establecerEstructura(m_estructura.campos);
    if (!m_nuevo)
        m_modelo.cargarCampos(formato.campos);
    return true;
}

// Records which control should take focus, shows the message as a stop box, and returns the
// interlocutor's cancel result, so a refused save can be told apart from a database failure.
Resultado EdicionFormato::rechazar(const QString &mensaje, Foco foco)
{
    m_foco = foco;
    m_interlocutor.detener(titulo(), mensaje);
    return m_interlocutor.cancelado(mensaje);
}

Resultado EdicionFormato::guardar()
{
    // m_foco is reset first so that a focus left by an earlier refusal is not reused.
    m_foco = Foco::Ninguno;
    if (!m_guardable)
        return Resultado::rechazo(
            QStringLiteral("No se ha especificado la estructura para la configuración de este módulo"));
    formato.descripcion = formato.descripcion.trimmed();
    if (formato.descripcion.isEmpty())
        return rechazar(QStringLiteral("Debe ingresar una descripción para el formato de archivo"),
                        Foco::Descripcion);
    // Checked here before the delimiter questions; the save checks it again under its lock.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT 1 FROM aforo_archivos WHERE descripcion = ? AND id_archivo <> ? LIMIT 1"),
            {formato.descripcion, formato.id}))
        return Resultado::fallo(q, QStringLiteral("EdicionFormato::guardar"));
    if (q.next())
        return rechazar(QStringLiteral("La descripción ingresada ya está en uso dentro del sistema"),
                        Foco::Descripcion);
    q.finish();

    if (formato.delimitado()) {
        if (!tabulador && caracter.isEmpty())
            return rechazar(QStringLiteral("Debe especificar el carácter delimitador de datos"),
                            Foco::Delimitador);
        // When the grid has a row for field id 0, its start column must be non-zero, as the
        // message asks for the invoice-number column; if that row is absent, nothing is checked.
        const int factura = m_modelo.filaDe(0);
        if (factura >= 0 && ModeloCamposFormato::numero(m_modelo.filas().at(factura).inicio) == 0)
            return rechazar(QStringLiteral("Debe especificar la columna que contiene el número de factura"),
                            Foco::Grilla);
        formato.delimitador = tabulador ? QStringLiteral("\t") : caracter.left(1);
    } else {
        formato.delimitador.clear();
    }
    // numero converts the text of the column boxes into numbers; the grid's start and length cells
    // go through the same conversion below.
    formato.colProv = ModeloCamposFormato::numero(colProv);
    formato.colSerie = ModeloCamposFormato::numero(colSerie);
    formato.colFecfac = ModeloCamposFormato::numero(colFecfac);
    formato.campos.clear();
    // The first grid row of each field id wins; later rows with the same id are skipped.
    for (const ModeloCamposFormato::FilaCampo &f : m_modelo.filas()) {
        if (formato.campos.contains(f.id))
            continue;
        formato.campos.insert(f.id, {ModeloCamposFormato::numero(f.inicio),
                                     ModeloCamposFormato::numero(f.longitud), f.excepciones.left(50)});
    }

    // The save works on a copy, so formato keeps its edited values if it fails. On success only
    // the new id is copied back and the window leaves new mode, so the next save updates the same
    // row.
    FormatoImportacion guardado = formato;
    const Resultado r = GuardarFormatoImportacion(m_db, guardado);
    // A Rechazo from the save (a duplicate found under the lock) moves focus to the description,
    // just like the earlier check.
    if (r.desenlace == Desenlace::Rechazo)
        return rechazar(r.mensaje, Foco::Descripcion);
    if (!r)
        return r;
    formato.id = guardado.id;
    m_nuevo = false;
    return r;
}

} // namespace nbx
