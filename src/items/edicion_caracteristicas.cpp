/*
 * Runs the characteristics editor for one tariff line. Rows of the minimum description are kept in
 * a ModeloCaracteristicas, and each add, change or import is checked against the catalogue before
 * it reaches the model. abrir must run first: it fills m_nombres, the model rows, the widths
 * m_anchos and m_inciso, which later calls read. Failures are shown through the Interlocutor by
 * fallo, and confirmations go through preguntar. guardar writes the model rows back to the
 * destination in one call. Export and import share the model titles as CSV header, so an exported
 * file can be read back.
 */
#include "items/edicion_caracteristicas.h"

#include "app/errores.h"
#include "app/rutinas.h"
#include "app/texto_archivo.h"

#include <QRegularExpression>
#include <QSet>

namespace nbx {

namespace {

// kModulo titles the editor's messages and log entries. kModuloCarga and kProcesoCarga label
// messages and log entries from CSV import.
const QString kModulo = QStringLiteral("Caracteristicas por Item");
const QString kModuloCarga = QStringLiteral("Carga Datos Características");
const QString kProcesoCarga =
    QStringLiteral("Error al cargar archivo, los tipos no coiciden o el archivo es incorrecto");

// A value without a row count has no limit; said once per value and run in the log.
void AnotarSinLimite(const QString &etiqueta, const QString &valor)
{
    // This set is static, so it lives for the whole run and is shared by every editor. Each
    // label/value pair is logged at most once.
    static QSet<QString> anotados;
    // The 0x1f separator keeps pairs apart: "AB"+"C" and "A"+"BC" give different keys.
    const QString clave = etiqueta + u'\x1f' + valor;
    if (anotados.contains(clave))
        return;
    anotados.insert(clave);
    AnotarError(QStringLiteral("El valor ") + valor + QStringLiteral(" del catálogo ") + etiqueta +
                    QStringLiteral(" no tiene cantidad_registros: se acepta sin límite."),
                kModulo, QStringLiteral("cantidad_registros"));
}

} // namespace

// The tariff line is trimmed once here. The catalogue and the interlocutor are held by reference,
// so both must outlive the editor.
EdicionCaracteristicas::EdicionCaracteristicas(const DestinoMinimas &destino, const QString &partida,
                                               const CatalogoDescripciones &catalogo,
                                               Interlocutor &interlocutor)
    : m_destino(destino), m_partida(partida.trimmed()), m_catalogo(catalogo), m_interlocutor(interlocutor),
      m_modelo(std::make_unique<ModeloCaracteristicas>())
{
}

EdicionCaracteristicas::~EdicionCaracteristicas() = default;

// Shows the failure and hands the same result back, so callers can write return fallo(r).
Resultado EdicionCaracteristicas::fallo(const Resultado &r)
{
    m_interlocutor.mostrar(r, kModulo);
    return r;
}

Resultado EdicionCaracteristicas::abrir()
{
    Listado todas;
    if (Resultado r = m_catalogo.etiquetas(kCatalogoCaracteristicas, todas); !r)
        return fallo(r);
    m_nombres.clear();
    for (const ElementoLista &e : todas)
        m_nombres.insert(e.id, e.texto.mid(e.id.size() + 1));
    m_modelo->establecerNombres(m_nombres);

    QList<FilaMinima> filas;
    if (Resultado r = LeerFilasMinimas(m_destino, filas); !r)
        return fallo(r);
    if (Resultado r = LeerAnchosMinimas(m_destino, m_anchos); !r)
        return fallo(r);
    m_modelo->establecerFilas(filas);
    // Records whether the destination held no rows when the editor opened.
    m_sinFilasGuardadas = filas.isEmpty();

    if (Resultado r = m_catalogo.buscarInciso(m_partida, kCatalogoCaracteristicas, true, m_inciso); !r)
        return fallo(r);
    // Without labels of its own (or without a tariff line) every label can be chosen.
    m_etiquetas = m_inciso.ofrecidas(todas);
    return Resultado::exito();
}

// Unlike fallo, this is const and only shows the failure before returning it.
Resultado EdicionCaracteristicas::valores(const QString &etiqueta, QList<ValorCatalogo> &valores) const
{
    const Resultado r = m_catalogo.valores(etiqueta, valores);
    if (!r)
        m_interlocutor.mostrar(r, kModulo);
    return r;
}

Resultado EdicionCaracteristicas::cargarSugeridas()
{
    // The default button is No. Declining returns the interlocutor's cancel result and leaves the
    // model as it was.
    if (!m_interlocutor.preguntar(
            QStringLiteral("Confirmar"),
            QStringLiteral("Cargar caracteristias segun partida\n\n¿Confirma que desea cargar "
                           "caracteristicas segun la partida?"),
            BotonNo))
        return m_interlocutor.cancelado();
    BusquedaInciso b;
    if (Resultado r = m_catalogo.buscarInciso(m_partida, kCatalogoCaracteristicas, true, b); !r)
        return fallo(r);
    // When nothing is suggested, the model keeps its rows and the call still succeeds.
    if (!b.encontrada())
        return Resultado::exito();
    QList<FilaMinima> filas;
    // Replaces every row with one empty row per suggested label code, in the catalogue's order.
    for (const QString &codigo : b.codigos()) {
        FilaMinima f;
        f.etiqueta = codigo;
        filas.append(f);
    }
    m_modelo->establecerFilas(filas);
    return Resultado::exito();
}

// Counts the rows with the same label, skipping index excluir (the row being replaced, or -1 when
// adding). It also notes whether the same label/value pair is already there. Example: with
// cantidad 2 and two rows already holding that label, the limit message reports 2.
QString EdicionCaracteristicas::motivoLimite(const QList<FilaMinima> &filas, const FilaMinima &fila,
                                             const ValorCatalogo &valor, int excluir) const
{
    int cuenta = 0;
    bool repetida = false;
    for (int i = 0; i < filas.size(); ++i) {
        if (i == excluir || filas.at(i).etiqueta != fila.etiqueta)
            continue;
        ++cuenta;
        if (filas.at(i).valor == fila.valor)
            repetida = true;
    }
    // The count limit is checked before the repeat, so when both apply only the limit message is
    // returned. A value without cantidad has no count limit and is only logged.
    if (valor.cantidad) {
        if (cuenta >= *valor.cantidad)
            return QStringLiteral("Este codigo ya ha sido ingresado: ") + QString::number(cuenta) +
                   QStringLiteral(" veces, solo es posible ingresarse :") + QString::number(*valor.cantidad);
    } else {
        AnotarSinLimite(fila.etiqueta, fila.valor);
    }
    if (repetida)
        return QStringLiteral(" El codigo: ") + fila.etiqueta + QStringLiteral(", \n y la descripción: ") +
               valor.texto() +
               QStringLiteral(
                   ", \n ya se encuentra ingresado.\n No puede ingresar el mismo codigo y descripción");
    return {};
}

Resultado EdicionCaracteristicas::agregarModificar(int fila, const QString &etiqueta, const QString &valor,
                                                   const QString &texto)
{
    const QString aviso = QStringLiteral("Aviso");
    // Checks run in this order: empty inputs, the catalogue value and its description, a label
    // outside the inciso, the text against the value's type, the widths, then the limits. The
    // first failure returns before the model is touched.
    if (etiqueta.isEmpty() || valor.isEmpty()) {
        const QString m = QStringLiteral(" No ingreso Codigo/Descripcion ");
        m_interlocutor.detener(aviso, m);
        return Resultado::rechazo(m);
    }
    std::optional<ValorCatalogo> v;
    if (Resultado r = m_catalogo.valor(etiqueta, valor, v); !r)
        return fallo(r);
    if (!v || v->descripcion.trimmed().isEmpty()) {
        const QString m =
            QStringLiteral(" No se encontró la descripción del valor seleccionado en el catálogo ");
        m_interlocutor.detener(aviso, m);
        return Resultado::rechazo(m);
    }
    if (!m_inciso.contiene(etiqueta) &&
        !m_interlocutor.preguntar(QStringLiteral("Confirmar"),
                                  PreguntaConfirmacion(QStringLiteral(
                                      "El codigo no esta incluido dentro de los codigos para esta partida")),
                                  BotonNo))
        return m_interlocutor.cancelado();
    // Rechazado returns a rejection with an empty message and shows nothing here. Preguntar asks
    // first.
    const ComprobacionTexto c = ComprobarTexto(v->tipo, texto);
    if (c.estado == ComprobacionTexto::Estado::Rechazado)
        return Resultado::rechazo({});
    if (c.estado == ComprobacionTexto::Estado::Preguntar &&
        !m_interlocutor.preguntar(QStringLiteral("Confirmar"), PreguntaConfirmacion(c.motivo), BotonNo))
        return m_interlocutor.cancelado();

    // The text is trimmed before the width check, so trailing spaces never count against the
    // column.
    const FilaMinima nueva{0, etiqueta, valor, v->descripcion, texto.trimmed()};
    if (const QString m = ExcesoAncho(nueva, m_anchos); !m.isEmpty()) {
        m_interlocutor.detener(aviso, m);
        return Resultado::rechazo(m);
    }
    // Any index outside the model means a new row. For example, -1 or rowCount() both append.
    const bool agregar = fila < 0 || fila >= m_modelo->rowCount();
    if (const QString m = motivoLimite(m_modelo->filas(), nueva, *v, agregar ? -1 : fila); !m.isEmpty()) {
        m_interlocutor.detener(aviso, m);
        return Resultado::rechazo(m);
    }
    if (agregar)
        m_modelo->agregar(nueva);
    else
        m_modelo->reemplazar(fila, nueva);
    return Resultado::exito();
}

void EdicionCaracteristicas::borrar(int fila)
{
    // The index goes straight to the model with no range check here.
    m_modelo->removeRows(fila, 1);
}

Resultado EdicionCaracteristicas::informacionPartida()
{
    BusquedaInciso b;
    if (Resultado r = m_catalogo.buscarInciso(m_partida, kCatalogoCaracteristicas, true, b); !r)
        return fallo(r);
    // With no suggestions for the line, the user is told so and the call still succeeds.
    if (!b.encontrada()) {
        m_interlocutor.informar(
            kModulo, QStringLiteral("No hay datos sugeridos para el inciso arancelario seleccionado"));
        return Resultado::exito();
    }
    ListaMensajes l;
    l.titulo = QStringLiteral(" Informacion de Características por Iniciso Arancelario ");
    l.iconos = false;
    l.lineas.append(QStringLiteral(
        "Para el inciso arancelario seleccionado debe incluir las siguientes Características:"));
    // Lists one "code - description" line per label the inciso lists, under a fixed heading.
    for (const EtiquetaInciso &e : b.etiquetas)
        l.lineas.append(e.codigo + QStringLiteral(" - ") + e.descripcion);
    m_interlocutor.lista(l);
    return Resultado::exito();
}

Resultado EdicionCaracteristicas::exportar()
{
    QString ruta = m_interlocutor.guardarArchivo(QStringLiteral("Exportar Archivo a CSV"),
                                                 QStringLiteral("Archivo csv|*.csv"));
    if (ruta.isEmpty())
        return m_interlocutor.cancelado();
    // The extension check ignores case: "datos.CSV" is kept as it is, and "datos" becomes
    // "datos.csv".
    if (!ruta.toLower().endsWith(QLatin1String(".csv")))
        ruta += QStringLiteral(".csv");
    return exportarA(ruta);
}

// The header quotes each model title. Each row's texts go through CampoCSV, and every line, the
// last included, ends with CRLF.
Resultado EdicionCaracteristicas::exportarA(const QString &ruta)
{
    QStringList lineas;
    QStringList encabezado;
    for (const QString &t : ModeloCaracteristicas::titulos())
        encabezado.append(u'"' + t + u'"');
    lineas.append(encabezado.join(u','));
    for (int i = 0; i < m_modelo->rowCount(); ++i) {
        QStringList campos;
        for (const QString &t : m_modelo->textos(i))
            campos.append(CampoCSV(t, true));
        lineas.append(campos.join(u','));
    }
    QString error;
    if (!EscribirArchivoTexto(ruta, lineas.join(QLatin1String("\r\n")) + QStringLiteral("\r\n"), &error))
        return fallo(Resultado::fallo(error, QStringLiteral("Exportar(") + ruta + u')'));
    m_interlocutor.informar(kModulo, QStringLiteral("Exportado exitosamente al archivo \"") + ruta + u'"');
    return Resultado::exito();
}

Resultado EdicionCaracteristicas::importar()
{
    const QString ruta = m_interlocutor.abrirArchivo(QStringLiteral("Importar desde archivo CSV"),
                                                     QStringLiteral("Archivos de texto (*.csv)|*.csv"));
    if (ruta.isEmpty())
        return m_interlocutor.cancelado();
    return importarDe(ruta);
}

Resultado EdicionCaracteristicas::importarDe(const QString &ruta)
{
    QString contenido, error;
    if (!LeerArchivoTexto(ruta, contenido, &error))
        return fallo(Resultado::fallo(error, QStringLiteral("Importar(") + ruta + u')'));
    // Splits on any of the three line endings, then drops blank lines at the end. A file with only
    // a header, or with nothing, is reported and returns cancelled.
    QStringList lineas = contenido.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    while (!lineas.isEmpty() && lineas.last().trimmed().isEmpty())
        lineas.removeLast();
    if (lineas.size() <= 1) {
        m_interlocutor.informar(kModuloCarga, QStringLiteral("El archivo no contiene filas para cargar."));
        return Resultado::cancelado();
    }

    const QStringList esperado = ModeloCaracteristicas::titulos();
    const QStringList encabezado = DividirCSV(lineas.first());
    // The header must have exactly as many fields as the titles, and each field must match its
    // title, ignoring case.
    bool encabezadoValido = encabezado.size() == esperado.size();
    for (int i = 0; encabezadoValido && i < esperado.size(); ++i)
        encabezadoValido = encabezado.at(i).compare(esperado.at(i), Qt::CaseInsensitive) == 0;
    if (!encabezadoValido) {
        const QString m =
            QStringLiteral("El archivo no es una exportación de características: su primera línea "
                           "debe ser \"") +
            esperado.join(QLatin1String("\",\"")) + QStringLiteral("\".");
        m_interlocutor.detener(kModuloCarga, m);
        return Resultado::rechazo(m);
    }

    QList<FilaMinima> filas;
    QStringList errores, advertencias;
    // n counts from 0 with the header at 0, so n+1 is the line number in the file.
    for (int n = 1; n < lineas.size(); ++n) {
        if (lineas.at(n).trimmed().isEmpty())
            continue;
        const QString donde = QStringLiteral("Línea ") + QString::number(n + 1) + QStringLiteral(": ");
        const auto error = [&](const QString &m) {
            errores.append(donde + m);
            AnotarError(donde + m, kModuloCarga, kProcesoCarga);
        };
        const QStringList campos = DividirCSV(lineas.at(n));
        if (campos.size() > esperado.size()) {
            error(QStringLiteral("tiene más campos de los esperados."));
            continue;
        }
        FilaMinima f;
        // Only fields 2, 4 and 6 are read: label, value code and text. The description is taken
        // again from the catalogue, not from the file.
        f.etiqueta = ElementoN(campos, 2);
        f.valor = ElementoN(campos, 4);
        f.texto = ElementoN(campos, 6).trimmed();
        if (f.etiqueta.isEmpty()) {
            error(QStringLiteral("no tiene código de catálogo."));
            continue;
        }
        // The label must exist in the whole catalogue. A label outside the line's inciso only adds
        // a warning.
        if (!m_nombres.contains(f.etiqueta)) {
            error(QStringLiteral("el código de catálogo ") + f.etiqueta + QStringLiteral(" no existe."));
            continue;
        }
        QStringList avisos;
        if (!m_inciso.contiene(f.etiqueta))
            avisos.append(donde + QStringLiteral("El codigo ") + f.etiqueta +
                          QStringLiteral(" no esta incluido dentro de los codigos para esta partida"));
        std::optional<ValorCatalogo> v;
        // A row with no value code is kept as an unfilled suggested label, but only when its text
        // is empty too.
        if (f.valor.isEmpty()) {
            // A suggested label not filled in yet.
            if (!f.texto.isEmpty()) {
                error(QStringLiteral("tiene un valor sin código de valor."));
                continue;
            }
        } else {
            // A catalogue read failure stops the whole import, and no row is loaded.
            if (Resultado r = m_catalogo.valor(f.etiqueta, f.valor, v); !r)
                return fallo(r);
            if (!v || v->descripcion.trimmed().isEmpty()) {
                error(QStringLiteral("el código de valor ") + f.valor +
                      QStringLiteral(" no existe para el catálogo ") + f.etiqueta + u'.');
                continue;
            }
            f.descripcion = v->descripcion;
            const ComprobacionTexto c = ComprobarTexto(v->tipo, f.texto);
            if (c.estado == ComprobacionTexto::Estado::Rechazado) {
                error(QStringLiteral("el código de valor ") + f.valor +
                      QStringLiteral(" no tiene un tipo válido en el catálogo."));
                continue;
            }
            if (const QString m = ExcesoAncho(f, m_anchos); !m.isEmpty()) {
                error(m);
                continue;
            }
            // The limits are checked against the rows accepted so far from this file, not the
            // model, because the import replaces the model. The message is flattened to one line.
            if (const QString m = motivoLimite(filas, f, *v, -1); !m.isEmpty()) {
                error(QString(m).replace(u'\n', u' ').simplified());
                continue;
            }
            if (c.estado == ComprobacionTexto::Estado::Preguntar)
                avisos.append(donde + c.motivo + QStringLiteral(" (") + f.texto + u')');
        }
        // A row's warnings are kept only once the row is accepted.
        advertencias.append(avisos);
        filas.append(f);
    }

    // When no row is accepted, the errors are listed under a heading, and the model keeps its
    // rows.
    if (filas.isEmpty()) {
        ListaMensajes l{kModuloCarga, errores, true, {}, 0};
        l.lineas.prepend(QStringLiteral("No se cargó ninguna fila del archivo."));
        m_interlocutor.lista(l);
        return Resultado::rechazo(l.lineas.first());
    }
    if (!errores.isEmpty() || !advertencias.isEmpty()) {
        ListaMensajes l{kModuloCarga, {}, true, QStringLiteral("Continuar"), 0};
        if (!errores.isEmpty()) {
            l.lineas.append(QStringLiteral("Estas líneas no se cargarán:"));
            l.lineas.append(errores);
        }
        if (!advertencias.isEmpty()) {
            l.lineas.append(
                QStringLiteral("Estas líneas se cargarán aunque sus valores no cumplen las reglas:"));
            l.lineas.append(advertencias);
        }
        l.lineas.append(QStringLiteral("¿Desea cargar las ") + QString::number(filas.size()) +
                        QStringLiteral(" filas válidas?"));
        // If any row failed or carries a warning, the user must agree before loading. Declining
        // cancels and leaves the model as it was.
        if (!m_interlocutor.lista(l))
            return m_interlocutor.cancelado();
    }
    // The accepted rows replace all rows in the model.
    m_modelo->establecerFilas(filas);
    return Resultado::exito();
}

Resultado EdicionCaracteristicas::guardar()
{
    // Replaces the destination's rows with the model's current rows in a single call.
    if (Resultado r = ReemplazarFilasMinimas(m_destino, m_modelo->filas()); !r)
        return fallo(r);
    return Resultado::exito();
}

} // namespace nbx
