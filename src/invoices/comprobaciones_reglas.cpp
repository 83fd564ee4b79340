/*
 * Implements the invoice rules as plain functions over header data and lines. Each one builds its
 * findings as the Spanish texts the user reads and returns them, and the caller does all reading
 * and showing. Amounts are compared as whole cents through centavos, so floating-point noise below
 * a cent never counts as a difference. The header check stops at the first blocking finding, while
 * the line, vehicle and required-field checks collect every finding. The sum helpers fill
 * ComparacionSuma, and coinciden() and the Pregunta* texts turn a mismatch into the question the
 * save asks.
 */
#include "invoices/comprobaciones_reglas.h"

#include "app/rutinas.h"

#include <cmath>

namespace nbx {

namespace {

// Amounts compared to the cent, as the user reads them.
qint64 centavos(double valor)
{
    // round2 is applied first, then llround gives an integer, so 0.1 + 0.2 (0.30000000000000004)
    // and 0.3 both become 30 cents and compare equal.
    return std::llround(round2(valor) * 100.0);
}

QString dosDecimales(double valor)
{
    // The value goes through round2 first, so the figure shown in a message agrees with the one
    // centavos compares.
    return FormatoDecimales(round2(valor), 2, 2);
}

bool vacio(const QString &texto)
{
    // Text made only of spaces counts as missing, so a box of blanks fails the required checks.
    return texto.trimmed().isEmpty();
}

} // namespace

// ---- Guardar checks ----

QStringList ErroresCantidadNegativa(const QList<LineaFactura> &lineas)
{
    QStringList errores;
    for (int f = 0; f < lineas.size(); ++f) {
        // Line numbers start at 1 for the user. A zero quantity passes this check; HallazgosLineas
        // reports it instead, and only on lines that have a tariff line and a description.
        if (lineas.at(f).cantidad < 0.0)
            errores.append(QStringLiteral("Linea :   ") + QString::number(f + 1) +
                           QStringLiteral(") contiene un valor negativo :  ") +
                           FormatoDecimales(lineas.at(f).cantidad, 0, 7) +
                           QStringLiteral(", corrijalo para continuar"));
    }
    return errores;
}

QString ErrorFechaIncoterm(const DatosFactura &datos, QString *titulo)
{
    // A null or invalid date, or any year before 2000, is reported before the INCOTERM, so only
    // one message comes back even when both are wrong.
    if (!datos.fecha.isValid() || datos.fecha.year() < 2000) {
        if (titulo)
            *titulo = QStringLiteral("Fecha");
        return QStringLiteral("La fecha ingresada no es correcta por favor revise");
    }
    if (vacio(datos.idIncoterm)) {
        if (titulo)
            *titulo = QStringLiteral("Incoterm");
        return QStringLiteral("Debe de ingresar el incoterm a trabajar.");
    }
    // An empty string means both checks passed; titulo is then left untouched.
    return {};
}

// ---- Validation warnings ----

QStringList AdvertenciasRequeridas(const DatosFactura &d)
{
    // Each pair is (missing, text) in page order. The number counts only the missing entries: with
    // only the supplier and the shipping document missing, the texts are "1) ..." and "2) ...".
    const QList<std::pair<bool, const char *>> requeridos{
        {d.idProveedor <= 0, "Se debe seleccionar el proveedor / destinatario"},
        {vacio(d.numero), "Número de factura no válido"},
        {vacio(d.idTipo), "Se debe seleccionar el tipo de factura"},
        {d.idImportador <= 0, "Se debe seleccionar el importador / exportador"},
        {vacio(d.idPaisVendedor), "Se debe seleccionar el país vendedor"},
        {vacio(d.idPaisEmision), "Debe seleccionar el país de emisión"},
        {vacio(d.idEmisor), "No se ha seleccionado el emisor del documento"},
        {d.idBl <= 0, "No se ha ingresado el documento de embarque"},
    };
    QStringList advertencias;
    for (const auto &[falta, texto] : requeridos) {
        if (falta)
            advertencias.append(QString::number(advertencias.size() + 1) + QStringLiteral(") ") +
                                QString::fromUtf8(texto));
    }
    return advertencias;
}

namespace {
struct CampoVehiculo
{
    const char *columna;
    const char *nombre;
    bool ceroVacio;
};
// The order here sets the column list and the order of warnings within a row. ceroVacio marks the
// columns where the text "0" also counts as not filled (cc, marca, tipo, modelo); elsewhere a "0"
// is accepted.
const CampoVehiculo kCamposVehiculo[] = {
    {"vin", "Vin", false},
    {"chasis", "Chasis", false},
    {"motor", "Motor", false},
    {"cc", "CC", true},
    {"id_marca", "Marca", true},
    {"id_tipo", "Tipo", true},
    {"tonelaje", "Tonelaje", false},
    {"puertas", "Puertas", false},
    {"asientos", "Asientos", false},
    {"ejes", "Ejes", false},
    {"id_combustible", "Combustible", false},
    {"modelo", "Modelo", true},
    {"color", "Color", false},
    {"linea", "Linea", false},
};
} // namespace

const QStringList &ColumnasVehiculoComprobadas()
{
    // Built once, on the first call, from kCamposVehiculo, so the columns read from the table are
    // the columns checked; the returned reference stays valid for the rest of the program.
    static const QStringList columnas = [] {
        QStringList c;
        for (const CampoVehiculo &campo : kCamposVehiculo)
            c.append(QString::fromLatin1(campo.columna));
        return c;
    }();
    return columnas;
}

QStringList AdvertenciasVehiculos(const QList<FilaVehiculoComprobacion> &filas)
{
    QStringList advertencias;
    for (const FilaVehiculoComprobacion &f : filas) {
        for (const CampoVehiculo &campo : kCamposVehiculo) {
            // A column missing from valores yields an empty string and is reported like a NULL.
            // Trimming first makes " 0 " count as "0".
            const QString valor = f.valores.value(QString::fromLatin1(campo.columna)).trimmed();
            // Example: a row with cc "0" and every other field filled gives a single warning, for
            // CC; the same "0" in puertas gives none.
            if (valor.isEmpty() || (campo.ceroVacio && valor == QLatin1String("0")))
                advertencias.append(QStringLiteral("No se ingreso el dato: ") +
                                    QString::fromLatin1(campo.nombre) + QStringLiteral(", para la linea : ") +
                                    QString::number(f.idLinea) + QStringLiteral(" registro: ") +
                                    QString::number(f.orden));
        }
    }
    return advertencias;
}

// ---- Duplicate and header checks ----

HallazgoEncabezado HallazgoDuplicado(const QString &numero, const QString &nombreProveedor)
{
    // The number is trimmed for the message and the supplier name is shown as given. The finding
    // always blocks and focuses the number box.
    return {QStringLiteral("Número de factura"),
            QStringLiteral("El número de factura \"") + numero.trimmed() +
                QStringLiteral("\" correspondiente al proveedor \"") + nombreProveedor +
                QStringLiteral("\" ya existe en el sistema"),
            CasillaFactura::Numero, true};
}

QList<HallazgoEncabezado> ComprobarEncabezado(const EncabezadoComprobacion &e)
{
    QList<HallazgoEncabezado> hallazgos;
    const DatosFactura &d = e.datos;
    const QString ventana =
        d.id > 0 ? QStringLiteral("Modificar factura") : QStringLiteral("Agregar factura");
    // Adds a finding; true when it blocks, which ends the checks.
    const auto agregar = [&hallazgos](HallazgoEncabezado h) {
        hallazgos.append(h);
        return h.bloquea;
    };

    // A missing shipping document blocks only when e.lote is set. In the editor it is added
    // without blocking, and the checks go on.
    if (d.idBl <= 0 && agregar({QStringLiteral("Documento de embarque"),
                                QStringLiteral("Debe ingresar el documento de embarque para esta factura"),
                                CasillaFactura::Documento, e.lote}))
        return hallazgos;
    if (vacio(d.numero) &&
        agregar({QStringLiteral("Factura"), QStringLiteral("Debe ingresar el número de factura"),
                 CasillaFactura::Numero, true}))
        return hallazgos;
    // The !(x > 0) form rejects zero, negative values and NaN alike.
    if (!(e.cambio > 0.0) &&
        agregar({QStringLiteral("Tipo de cambio"),
                 QStringLiteral("El tipo de cambio no puede ser inferior o igual a cero"),
                 CasillaFactura::Cambio, true}))
        return hallazgos;

    // Checked in this order: importador, proveedor, país vendedor, moneda. An entry that was never
    // chosen asks for a name; one that was chosen but is not in its list asks for an item of the
    // list.
    const struct
    {
        bool elegido;
        bool enLista;
        const char *palabra;
        CasillaFactura casilla;
    } listas[] = {
        {d.idImportador > 0, e.importadorEnLista, "importador", CasillaFactura::Importador},
        {d.idProveedor > 0, e.proveedorEnLista, "proveedor", CasillaFactura::Proveedor},
        {!vacio(d.idPaisVendedor), e.paisVendedorEnLista, "país destino", CasillaFactura::PaisVendedor},
        {!vacio(e.idMoneda), e.monedaEnLista, "moneda", CasillaFactura::Moneda},
    };
    // The first entry with a problem adds one finding and returns, because continue only skips the
    // entries that pass. At most one list finding is ever reported.
    for (const auto &l : listas) {
        if (!l.elegido)
            agregar(
                {ventana,
                 QStringLiteral("Debe seleccionar o ingresar el nombre del ") + QString::fromUtf8(l.palabra),
                 l.casilla, true});
        else if (!l.enLista)
            agregar({ventana, QStringLiteral("Debe seleccionar un elemento del listado"), l.casilla, true});
        else
            continue;
        return hallazgos;
    }

    // Reached only when every earlier check passed. sinDuplicado leaves the duplicate out even
    // when e.duplicados counts other invoices.
    if (!e.sinDuplicado && e.duplicados > 0 && agregar(HallazgoDuplicado(d.numero, e.nombreProveedor)))
        return hallazgos;
    // This is the last check. Its finding has no text, so the caller only focuses the type box,
    // and its blocking flag goes untested because nothing follows.
    if (vacio(d.idTipo))
        agregar({ventana, QString(), CasillaFactura::Tipo, true});
    return hallazgos;
}

// ---- Line checks ----

QList<int> PartidasInvalidas(const QList<LineaFactura> &lineas)
{
    QList<int> filas;
    for (int f = 0; f < lineas.size(); ++f) {
        const QString p = lineas.at(f).partida.trimmed();
        // An empty tariff line is not listed here (HallazgosLineas reports it). A trimmed code of
        // 9 or 11 characters is listed. Indices start at 0, unlike the numbers in the texts.
        if (!p.isEmpty() && p.size() != 10)
            filas.append(f);
    }
    return filas;
}

QStringList HallazgosLineas(const QList<LineaFactura> &lineas)
{
    QStringList hallazgos;
    for (int f = 0; f < lineas.size(); ++f) {
        const LineaFactura &l = lineas.at(f);
        const QString prefijo = QStringLiteral("Línea #") + QString::number(f + 1) + QStringLiteral(": ");
        const bool sinPartida = vacio(l.partida);
        const bool sinDescripcion = vacio(l.descripcion);
        // A line without tariff line or description gets only those one or two findings and skips
        // the rest, so an empty row is not flooded with amount and weight findings.
        if (sinPartida || sinDescripcion) {
            if (sinPartida)
                hallazgos.append(prefijo + QStringLiteral("no se ingresó la partida"));
            if (sinDescripcion)
                hallazgos.append(prefijo + QStringLiteral("no se ingresó la descripción"));
            continue;
        }
        // The other findings of one line are joined with ", " into a single entry, so each line
        // adds at most one item from here on.
        QStringList h;
        // The text is checked untrimmed, so a leading or trailing space is reported too.
        if (l.decPrecedente.contains(u' '))
            h.append(QStringLiteral("existe un espacio en blanco en el valor de la declaracion precedente"));
        if (vacio(l.marca))
            h.append(QStringLiteral("no se ingresó la marca"));
        if (vacio(l.estado))
            h.append(QStringLiteral("no se ingresó el estado "));
        if (vacio(l.medida))
            h.append(QStringLiteral("no se ingresó la unidad de medida"));
        if (vacio(l.origen))
            h.append(QStringLiteral("no se ingresó país origen"));
        if (!(l.cantidad > 0.0))
            h.append(QStringLiteral("no se ingresó la cantidad"));
        if (!(l.unidades > 0.0))
            h.append(QStringLiteral(
                "el valor de las unidades no puede ser CERO o menor a CERO, por favor revise  "));
        if (!(l.total > 0.0))
            h.append(QStringLiteral("no se ingreso el valor de la mercancía"));
        // The two weight checks reject only an exact zero. A negative weight passes them and is
        // caught only when the gross weight ends up below the net weight.
        if (l.pesoNeto == 0.0)
            h.append(QStringLiteral("el valor del peso NETO no puede ser CERO  "));
        if (l.pesoBruto == 0.0)
            h.append(QStringLiteral("el valor del peso BRUTO no puede ser CERO"));
        if (l.pesoBruto < l.pesoNeto)
            h.append(QStringLiteral("el valor del peso BRUTO(") + dosDecimales(l.pesoBruto) +
                     QStringLiteral(") no puede menor que el del peso NETO(") + dosDecimales(l.pesoNeto) +
                     QStringLiteral(")"));
        // Example: 3 units at 1.10 give 3.3000000000000003, which is 330 cents and matches a total
        // of 3.30, so no mismatch is reported.
        const qint64 producto = centavos(l.unidades * l.unitario);
        const qint64 total = centavos(l.total);
        if (producto <= 0)
            h.append(QStringLiteral(
                "el valor unitario * unidades no puede ser CERO o menor a CERO, por favor revise  "));
        if (total <= 0)
            h.append(QStringLiteral("el valor TOTAL no puede ser CERO o menor a CERO, por favor revise  "));
        // The message shows the raw product and total through FormatoMiles, not their cent values.
        if (producto != total)
            h.append(QStringLiteral("valor unitario * unidades (") + FormatoMiles(l.unidades * l.unitario) +
                     QStringLiteral(") no coincide con el total ingresado en la línea (") +
                     FormatoMiles(l.total) + QStringLiteral(")"));
        if (!h.isEmpty())
            hallazgos.append(prefijo + h.join(QStringLiteral(", ")));
    }
    return hallazgos;
}

QStringList TextoHallazgosLineas(const QStringList &hallazgos)
{
    QStringList texto = hallazgos;
    // Appended after the findings: a blank line, the warning banner, another blank line and the
    // closing question, so the window ends with "¿Desea continuar?".
    texto << QString() << QStringLiteral("!!  OJO  !!")
          << QStringLiteral(
                 " Hay errores en la validación de datos, estos errores pueden generar problemas en "
                 "procesos posteriores ")
          << QStringLiteral(" Por favor, no guarde la factura hasta revisar bien todas las advertencias ")
          << QString() << QStringLiteral("    Se encontraron errores en el detalle. ")
          << QStringLiteral("    ¿Desea continuar?    ");
    return texto;
}

bool ComparacionSuma::coinciden() const
{
    // The sums match when both round to the same whole cent.
    return centavos(detalle) == centavos(general);
}

namespace {
// The pointer to a member lets one loop serve both sums: total for FOB/CIF and valorTransaccion
// for casilla 25.
ComparacionSuma sumar(const QList<LineaFactura> &lineas, double general, double LineaFactura::*campo)
{
    double suma = 0.0;
    for (const LineaFactura &l : lineas) {
        // Only lines that pass tieneDescripcionYPartida add to the detail, so a half-filled row
        // never changes the sum.
        if (l.tieneDescripcionYPartida())
            suma += l.*campo;
    }
    return {round2(suma), round2(general)};
}

QString preguntaSuma(const QString &apertura, const ComparacionSuma &s)
{
    // Lines are separated with "\r\n". Both figures are shown with two decimals, as they were
    // compared.
    return apertura + QStringLiteral("\r\n\r\nSuma del detalle: ") + dosDecimales(s.detalle) +
           QStringLiteral("\r\nTotal (general): ") + dosDecimales(s.general) +
           QStringLiteral("\r\n\r\n¿Desea continuar de cualquier forma?");
}
} // namespace

ComparacionSuma SumaTotales(const QList<LineaFactura> &lineas, const EncabezadoFactura &e)
{
    // The header figure is cif in CIF mode and fob in every other mode.
    return sumar(lineas, e.modo == ModoImportes::CIF ? e.cif : e.fob, &LineaFactura::total);
}

ComparacionSuma SumaValorTransaccion(const QList<LineaFactura> &lineas, const EncabezadoFactura &e)
{
    return sumar(lineas, e.valorTransaccion, &LineaFactura::valorTransaccion);
}

QString PreguntaSumaTotales(const ComparacionSuma &s)
{
    return preguntaSuma(
        QStringLiteral("La suma de valores FOB o CIF parciales ingresados en el detalle de "
                       "mercancías de la factura,\r\nno coincide con el total ingresado en FOB o "
                       "CIF de Datos generales"),
        s);
}

QString PreguntaSumaValorTransaccion(const ComparacionSuma &s)
{
    return preguntaSuma(QStringLiteral("La suma de valores ingresados en el detalle de mercancías de la "
                                       "factura,\r\npara el valor de transacción no coincide con el total "
                                       "ingresado en casilla 25 (Valor de transacción) de Datos generales"),
                        s);
}

// ---- INCOTERM review ----

QStringList RevisionIncoterm(const ReglaIncoterm &regla, const EncabezadoFactura &e)
{
    // There is one row per amount: the conf_incoterm rule, the header amount and the two possible
    // messages.
    const struct
    {
        QString regla;
        double importe;
        const char *obligatorio;
        const char *noAplica;
    } importes[] = {
        {regla.flete, e.flete, " El valor del FLETE para este incoterm debe ser mayor a 0.00",
         " El valor del FLETE \"No Aplica\" para este incoterm"},
        {regla.seguro, e.seguro, " El valor del SEGURO para este incoterm debe ser mayor a 0.00",
         " El valor del SEGURO \"No Aplica\" para este incoterm"},
        {regla.otros, e.otros, " El valor de OTROS para este incoterm debe ser mayor a 0.00",
         " El valor de OTROS \"No Aplica\" para este incoterm"},
    };
    QStringList hallazgos;
    for (const auto &i : importes) {
        // The rule is trimmed and upper-cased, so " na " counts as NA. Any text other than M or NA
        // adds nothing.
        const QString r = i.regla.trimmed().toUpper();
        const qint64 c = centavos(i.importe);
        // Under M, an amount that comes to 0 cents counts as missing. Under NA, any amount of at
        // least one cent is reported.
        if (r == QLatin1String("M") && c == 0)
            hallazgos.append(QString::fromUtf8(i.obligatorio));
        else if (r == QLatin1String("NA") && c > 0)
            hallazgos.append(QString::fromUtf8(i.noAplica));
    }
    return hallazgos;
}

QString PreguntaRevisionIncoterm(const QStringList &hallazgos)
{
    // The findings are joined with "\n\r", unlike the "\r\n" of the sum questions, and followed by
    // the question.
    return hallazgos.join(QStringLiteral("\n\r")) + QStringLiteral("\n\r\n\r¿Desea revisar el incoterm?");
}

// ---- While editing ----

QString AvisoLargoMinimo(int columna, const QString &texto)
{
    const char *casilla = nullptr;
    // Only the three descriptive columns are checked. Any other column returns empty at once,
    // whatever its length.
    switch (columna) {
    case ColCaracteristicas:
        casilla = "Características";
        break;
    case ColMarca:
        casilla = "Marca";
        break;
    case ColModelo:
        casilla = "Modelo";
        break;
    default:
        return {};
    }
    // A trimmed length of kLargoMinimoCaracteristicas (5) or more passes: "abcd" warns and " abcde
    // " does not.
    if (texto.trimmed().size() >= kLargoMinimoCaracteristicas)
        return {};
    return QStringLiteral("Casilla (") + QString::fromUtf8(casilla) +
           QStringLiteral(") debe de contener mas de 5 caracteres.");
}

} // namespace nbx
