/*
 * Describes every preference of the options window in one static table and moves each value
 * between the window and one of three stores. The stores are the workstation settings file
 * (Archivo), office configuration read through the documents connection (Configuracion), and the
 * registry (Registro). LeerPreferencias turns stored texts into typed QVariants keyed by control
 * name through ValorPreferencia. Before saving, NormalizarPreferencias and ComprobarPreferencias
 * tidy and check the values, and GuardarPreferencias writes them back through TextoPreferencia.
 * ValorPreferencia and TextoPreferencia must stay inverse for each form, or an unchanged value
 * would be written as changed. The file also loads the choice lists of the default-value combos
 * and converts observation text.
 */
#include "app/preferencias.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/principal.h"
#include "app/registro.h"
#include "app/rutinas.h"
#include "app/sesion.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <limits>

namespace nbx {

namespace {
using L = LugarPreferencia;
using F = FormaPreferencia;

const QString kModulo = QStringLiteral("Preferencias");
// The calculation switch gates the next two entries: flete is checked, and flete and seguro are
// saved, only while it is on.
constexpr auto kCalculo = "Opcion3";
constexpr auto kFlete = "Celda10";
constexpr auto kSeguro = "Seguro";

// A non-zero number or "True" (any case) is true.
bool esVerdadero(const QString &texto)
{
    return LeerBooleano(texto, false);
}

bool esEnteroSinSigno(const QString &texto)
{
    // At most nine digits, so any accepted text fits in an int (999999999 at most); a sign, spaces
    // or a decimal point fail.
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,9}$"));
    return re.match(texto).hasMatch();
}

bool esNumeroSinSigno(const QString &texto, double *valor)
{
    // Accepts "12", "12.", "12.5" and ".5", and rejects "", ".", "-1" and "1e3". The C locale
    // always reads the point as the decimal separator, whatever the system locale. isfinite also
    // rejects an infinite result.
    static const QRegularExpression re(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!re.match(texto).hasMatch())
        return false;
    bool ok = false;
    *valor = QLocale::c().toDouble(texto, &ok);
    return ok && std::isfinite(*valor);
}

QString clave(const char *texto)
{
    // Table texts such as "cálculo" or "días" are UTF-8, so they are read with fromUtf8. Control
    // names are compared as Latin-1 and are plain ASCII in the table.
    return QString::fromUtf8(texto);
}
} // namespace

const QList<Preferencia> &TablaPreferencias()
{
    // Each entry holds the control name, the title, the store, the section, the key, the form, the
    // default text and, for Indice, the highest valid index. The table is built once on first call
    // and shared by every function here. Checks are reported and values are written in this order.
    static const QList<Preferencia> tabla{
        // Settings file of the workstation.
        {"chkMostrarFCreacion", "Mostrar la columna Fecha creacion en el conocimiento embarque y facturas",
         L::Archivo, "Opciones", "mostrarFechaCreacion", F::UnoCero, "0"},
        {"chkActualizarProducto", "No Actualizar productos al guardar", L::Archivo, "Opciones",
         "actualizarProductos", F::UnoCero, "0"},
        {"chkActualizarCodigo", "Actualizar informacion de datos al cambiar codigo de producto", L::Archivo,
         "Opciones", "comprobarDescripcion", F::UnoCero, "0"},
        {"chkActivarMenus1", "Activar la opcion para mover las columnas y menus listados", L::Archivo,
         "visual", "submenusmov", F::UnoCero, "0"},
        {"chkActivarMenus2", "Activar la opcion para almacenar localmente posicion de los menus del listado.",
         L::Archivo, "visual", "submenuini", F::UnoCero, "0"},
        {"chkCargaCsvPartidas", "Permitir la carga de partidas en blanco via csv", L::Archivo, "cargacsv",
         "cargapartidas", F::UnoCero, "0"},
        {"ck_codigo_tipo_bulto",
         "Mostrar código y descripción en detalle mercancías columna \"Tipo de bulto\"", L::Archivo,
         "Opciones", "ordenar_tipo_bulto_codigo", F::UnoCero, "0"},
        {"Opcion2", "Iniciar Pantalla Principal Maximizada", L::Archivo, "Ventana", "Maximizar", F::Logico,
         "1"},
        {"vMax", "Ventana Maximizada", L::Archivo, "Ventana", "vMax", F::Logico, "0"},
        {"ValFacBotn", "Validar los datos de la factura de manera manual", L::Archivo, "Opciones",
         "ValidaFact", F::UnoCero, "0"},
        {"habXMLBt", "Habilitar Carga de XML", L::Archivo, "Opciones", "HablXMLB", F::UnoCero, "0"},
        {"rgFiltro", "Filtro de documentos", L::Archivo, "dua", "filtro", F::Indice, "0", 6},
        {"cxConcatCodCombos", "Concatenar el código en combos en detalle de facturas", L::Archivo, "Opciones",
         "concatcodcombofac", F::UnoCero, "0"},
        {"cxCodCombosInicio", "Mostrar Código de catalogo al inicio", L::Archivo, "Opciones",
         "codcombosinicio", F::UnoCero, "0"},

        // Office: invoices.
        {kCalculo, "Activar cálculo de flete y seguro", L::Configuracion, "opciones", "cálculo", F::UnoCero,
         "1"},
        {kFlete, "Flete (%)", L::Configuracion, "opciones", "flete", F::Decimal, "5"},
        {kSeguro, "Tipo de seguro", L::Configuracion, "opciones", "tipo_seguro", F::Indice, "0", 3},
        {"Celda12", "Guardar cambios automáticamente (minutos)", L::Configuracion, "factura", "guardar",
         F::Entero, "0"},
        {"Opcion4", "Desactivar búsqueda de partida por descripción", L::Configuracion, "búsqueda",
         "descripción", F::UnoCero, "1"},
        {"Opcion5", "Desactivar búsqueda de descripción por partida", L::Configuracion, "búsqueda", "partida",
         F::UnoCero, "1"},
        {"Opcion6", "Desactivar almacenamiento de partidas utilizadas", L::Configuracion, "búsqueda",
         "partidas por cliente", F::UnoCero, "1"},
        {"Opcion11", "Desactivar búsqueda de partidas en el Arancel", L::Configuracion, "búsqueda", "sac",
         F::UnoCero, "1"},
        {"chkCancela", "Calcular automáticamente precio unitario y total", L::Configuracion, "predeterminado",
         "chkCancela", F::TextoLogico, "0"},
        {"ValidaCaracteristicasMarcaModelo", "Validar longitud de Características, marca y modelo",
         L::Configuracion, "Opciones", "ValidaCMM", F::UnoMenosUno, "-1"},
        {"chkModDesc", "Reemplazar descripción al modificar partida", L::Configuracion, "opciones",
         "change_desc", F::TextoLogico, "0"},
        {"chkRecalcularVal", "Recalcular valores al copiar factura", L::Configuracion, "opciones",
         "recalcular_val", F::UnoCero, "1"},
        {"ValidarContenedor", "Validar Contenedor", L::Configuracion, "Opciones", "ValidaContenedor",
         F::UnoMenosUno, "-1"},
        {"MensajeAdvInc", "Mostrar mensaje de advertencia sobre incoterms", L::Configuracion, "Opciones",
         "MsjAdvInc", F::UnoMenosUno, "-1"},
        {"cxOmitirDialogoTlc", "Omitir Dialogo de tasa TLC cuando es el mismo valor  de tasa DAI",
         L::Configuracion, "opciones", "DialgoTlcTasasIguales", F::UnoCero, "0"},
        {"ActBusMod", "Activar la busqueda de datos por Modelo", L::Configuracion, "predeterminado",
         "modelobus", F::UnoCero, "1"},
        {"chkCargaCSV", "No realizar consultas al cargar CSV", L::Configuracion, "OpcionesV", "validarCsv",
         F::UnoCero, "0"},
        {"chkVehiculospref", "Activar Validacion Campos  MODELO, MARCA y CARACTERISTICAS", L::Configuracion,
         "OpcionesV", "Activapref", F::UnoCero, "0"},
        {"vehiprefcaracteres", "Cantidad de caracteres minimo", L::Configuracion, "OpcionesV",
         "caracterspref", F::Entero, ""},
        {"vehipref", "Prefijo", L::Configuracion, "OpcionesV", "descrippref", F::Texto, ""},
        {"chkActivacionVinVehiculos", "Activar Validacion campo VIN en Vehiculos", L::Configuracion,
         "OpcionesV", "vinActivoTamano", F::UnoCero, "0"},
        {"cantidadVeh", "Cantidad de caracteres del VIN", L::Configuracion, "OpcionesV", "vinTamano",
         F::Entero, ""},

        // Office: requirement printout; its file name is the user's own.
        {"Celda15", "Nombre archivo", L::Registro, "Requerimiento", "Archivo", F::Texto, ""},
        {"Celda3", "Líneas por hoja", L::Configuracion, "reportes", "rq_lineas", F::Entero, "25"},
        {"Celda4", "Líneas de facturas", L::Configuracion, "reportes", "rq_detalle_facturas", F::Entero, "3"},
        {"Celda6", "Ancho del detalle", L::Configuracion, "reportes", "rq_ancho_facturas", F::Entero, "200"},
        {"Celda5", "Ancho de la descripción", L::Configuracion, "reportes", "rq_ancho_descripcion", F::Entero,
         "200"},
        {"Opcion9", "Auto ajustar la descripción al ancho máximo permitido", L::Configuracion,
         "requerimiento", "autoajustar", F::UnoCero, "0"},
        {"Celda11", "Máximo de líneas", L::Configuracion, "requerimiento", "descripciones", F::Entero, "1"},
        {"Opcion10", "Añadir características al final de la descripción", L::Configuracion, "requerimiento",
         "caracteristicas", F::UnoCero, "0"},
        {"Opcion7", "Activar la impresión de observaciones", L::Configuracion, "requerimiento", "comentarios",
         F::UnoCero, "0"},
        {"Opcion8", "Imprimir observaciones en el encabezado", L::Configuracion, "requerimiento",
         "encabezado", F::UnoCero, "0"},
        {"Observacion", "Observacion predeterminada", L::Configuracion, "requerimiento", "comentario",
         F::Memo, ""},

        // Office: the agency.
        {"Celda7", "Nombre", L::Configuracion, "perfil", "nombre", F::Texto, ""},
        {"Celda8", "Dirección", L::Configuracion, "perfil", "direccion", F::Texto, ""},
        {"Celda9", "N.I.T.", L::Configuracion, "perfil", "nit", F::Texto, ""},

        // Office: other options.
        {"Celda13", "Intervalo del respaldo automático (en días)", L::Configuracion, "respaldo", "días",
         F::Entero, "0"},
        {"chkCodProd", "Obtener información en base al código de producto", L::Configuracion, "opciones",
         "carga_info_prod", F::TextoLogico, "0"},
        {"chkBLRelaciones", "Relacion BL Master/BL Hijo al seleccionar Documento 714", L::Configuracion,
         "Opciones", "ActivaBLRela", F::UnoCero, "0"},
        {"chkbustameq", "Buscar informacion tamaño equipamiento por codigo", L::Configuracion, "opciones",
         "busq_tamco", F::TextoLogico, "0"},
        {"direRepoImagenes", "Repositorio de imágenes", L::Configuracion, "reportes", "imagenes_dec_zoli",
         F::Carpeta, ""},

        // Office: digital file.
        {"edCont1", "Etiqueta Contenedor 1", L::Configuracion, "exp_dig", "cont1", F::Texto, "Contenedor_1"},
        {"edCont2", "Etiqueta Contenedor 2", L::Configuracion, "exp_dig", "cont2", F::Texto, "Contenedor_2"},
        {"edCont3", "Etiqueta Contenedor 3", L::Configuracion, "exp_dig", "cont3", F::Texto, "Contenedor_3"},

        // Office: fields joined to the description when invoice lines are loaded.
        {"lstDisponibles", "Disponibles", L::Configuracion, "carga_fact", "not_join_desc", F::Campos,
         "Codigo|Caracteristicas|Marca|Modelo"},
        {"lstIncluir", "A incluir en la descripción", L::Configuracion, "carga_fact", "join_desc", F::Campos,
         ""},
        {"chkConcat", "Enlazar antes de la descripción", L::Configuracion, "carga_fact", "concat_izq",
         F::TextoLogico, "0"},

        // Office: defaults of new documents.
        {"CheckActiva", "Activo", L::Configuracion, "predeterminado", "Activo", F::UnoMenosUno, "-1"},
        {"ComboImportador", "Importador/Exportador", L::Configuracion, "predeterminado", "Imporatador",
         F::Texto, ""},
        {"ComboProveedor", "Proveedor / Destinatario", L::Configuracion, "predeterminado", "Proveedor",
         F::Texto, ""},
        {"ComboIncoterm", "Incoterm", L::Configuracion, "predeterminado", "Incoterm", F::Texto, ""},
        {"ComboEmisor", "Emisor", L::Configuracion, "predeterminado", "Emisor", F::Texto, ""},
        {"ComboPais", "País de orígen", L::Configuracion, "predeterminado", "Pais", F::Texto, ""},
        {"edtipobulto", "Tipo de bultos", L::Configuracion, "predeterminado", "TipoBultoFact", F::Texto, ""},
        {"edEstado", "Estado", L::Configuracion, "predeterminado", "EstadoFact", F::Texto, ""},
        {"edMarca", "Marca", L::Configuracion, "predeterminado", "MarcaFact", F::Texto, ""},
        {"edModelo", "Modelo", L::Configuracion, "predeterminado", "ModeloFact", F::Texto, ""},
        {"edCaracteristicas", "Características", L::Configuracion, "predeterminado", "CaractFact", F::Texto,
         ""},
        {"ComboTipoDoc", "Tipo de documento", L::Configuracion, "predeterminado", "TipoDoc", F::Texto, ""},
        {"ComboEmisorDoc", "Emisor", L::Configuracion, "predeterminado", "EmisorDoc", F::Texto, ""},
        {"ManifiestoCarga", "Manifiesto de carga", L::Configuracion, "predeterminado", "ManifiestoCarga",
         F::Texto, ""},
        {"comboImpDocEmbarque", "Importador", L::Configuracion, "predeterminado", "ImpDocEmbarque", F::Texto,
         ""},
        {"ComboPaisDestino", "Pais destino", L::Configuracion, "predeterminado", "PaisDestino", F::Texto, ""},
        {"edMarcas", "Marcas", L::Configuracion, "predeterminado", "MarcasDocEmbarque", F::Texto, ""},
        {"chkActivarMensajeFAC", "Activar Mensaje de Recoratorio", L::Configuracion, "Opciones",
         "ActivaMjFact", F::UnoCero, "0"},
        {"MensajeFactura", "Mensaje de Recordatorio para las Facturas:", L::Configuracion, "Opciones",
         "MensjFact", F::Memo, ""},
        {"chkActivarMensajeBL", "Activar Mensaje de Recoratorio", L::Configuracion, "Opciones", "ActivaMjBL",
         F::UnoCero, "0"},
        {"MensajeBL", "Mensaje de Recordatorio para los BL's:", L::Configuracion, "Opciones", "MensjBL",
         F::Memo, ""},

        // Office: connections.
        {"lblURLManifiesto", "Url Consulta Manifiesto", L::Configuracion, "predeterminado", "urlMani",
         F::Texto, ""},
        {"lblURLBL", "Url Consulta BL", L::Configuracion, "predeterminado", "urlBL", F::Texto, ""},
        {"url_serv_01", "URL servicios web:", L::Configuracion, "predeterminado", "urlserviciosws", F::Texto,
         ""},
        {"url_serv_02", "URL WSDL:", L::Configuracion, "predeterminado", "urlservicioswsdl", F::Texto, ""},
        {"url_serv_03", "Proceso:", L::Configuracion, "predeterminado", "urlserviciosproc", F::Texto, ""},
    };
    // The table is static, so references and the pointers from BuscarPreferencia stay valid for
    // the whole run.
    return tabla;
}

const Preferencia *BuscarPreferencia(const QString &control)
{
    // Linear search by exact, case-sensitive control name; nullptr when no entry matches.
    for (const Preferencia &p : TablaPreferencias()) {
        if (control == QLatin1String(p.control))
            return &p;
    }
    return nullptr;
}

QVariant ValorPreferencia(const Preferencia &p, const QString &almacenado)
{
    // Examples: for UnoCero, "1" or " 1 " gives true and "-1" gives false. For UnoMenosUno, a
    // stored "-1" gives false. For Indice with maximo 6, "4" gives 4, while "7" or "x" gives -1.
    // For Campos, "Codigo||Marca|" gives [Codigo, Marca]. The number, text and folder forms keep
    // the raw stored text.
    switch (p.forma) {
    case F::UnoCero:
    case F::UnoMenosUno:
        return almacenado.trimmed() == QLatin1String("1");
    case F::TextoLogico:
    case F::Logico:
        return esVerdadero(almacenado);
    case F::Indice: {
        bool ok = false;
        const int i = almacenado.trimmed().toInt(&ok);
        return (ok && i >= 0 && i <= p.maximo) ? i : -1;
    }
    case F::Campos: {
        QStringList r;
        for (const QString &e : almacenado.split(u'|')) {
            if (!e.trimmed().isEmpty())
                r.append(e.trimmed());
        }
        return r;
    }
    case F::Entero:
    case F::Decimal:
    case F::Texto:
    case F::Memo:
    case F::Carpeta:
        break;
    }
    return almacenado;
}

QString TextoPreferencia(const Preferencia &p, const QVariant &valor)
{
    // Each form has its own encoding: UnoCero and Logico write 1/0, UnoMenosUno writes 1/-1, and
    // TextoLogico writes -1 for true and 0 for false. Campos leaves a trailing '|', so [Codigo,
    // Marca] becomes "Codigo|Marca|". ValorPreferencia reads that back unchanged because empty
    // parts are dropped. Memo text is written as given, untrimmed.
    switch (p.forma) {
    case F::UnoCero:
    case F::Logico:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case F::UnoMenosUno:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("-1");
    case F::TextoLogico:
        return valor.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case F::Indice:
        return QString::number(valor.toInt());
    case F::Campos: {
        QString r;
        for (const QString &e : valor.toStringList()) {
            if (!e.trimmed().isEmpty())
                r += e.trimmed() + u'|';
        }
        return r;
    }
    case F::Entero:
        return NormalizarEntero(valor.toString());
    case F::Decimal:
        return NormalizarDecimal(valor.toString());
    case F::Texto:
        return valor.toString().trimmed();
    case F::Carpeta: {
        // Readers put file names straight after the folder.
        const QString t = valor.toString().trimmed();
        if (t.isEmpty() || t.endsWith(u'/') || t.endsWith(u'\\'))
            return t;
        // The separator follows the path's style: "C:\fotos" gets '\', while "/srv/fotos" or a
        // path mixing both gets '/'.
        return t + (t.contains(u'\\') && !t.contains(u'/') ? u'\\' : u'/');
    }
    case F::Memo:
        break;
    }
    return valor.toString();
}

ValoresPreferencias LeerPreferencias(QString *error)
{
    // Every entry is read, even after a database read fails; that entry then takes whatever text
    // LeerConfiguracion returned. error is cleared first and keeps only the first failure message,
    // so an empty error means every read worked.
    if (error)
        error->clear();
    ValoresPreferencias r;
    const QSqlDatabase db = ConexionDocumentos();
    for (const Preferencia &p : TablaPreferencias()) {
        const QString seccion = clave(p.seccion);
        const QString nombre = clave(p.clave);
        const QString defecto = clave(p.defecto);
        QString texto;
        switch (p.lugar) {
        case L::Archivo:
            texto = Ini().leer(seccion, nombre, defecto);
            break;
        case L::Configuracion: {
            QString fallo;
            texto = LeerConfiguracion(db, seccion, nombre, defecto, &fallo);
            if (error && !fallo.isEmpty() && error->isEmpty())
                *error = fallo;
            break;
        }
        case L::Registro:
            texto = LeerRegistro(QLatin1String(kTituloAplicacion), seccion, nombre, defecto);
            break;
        }
        r.insert(QLatin1String(p.control), ValorPreferencia(p, texto));
    }
    return r;
}

// Examples: "007" becomes "7" and "12.6" becomes "13". Texts that are not unsigned numbers, such
// as "-5" or "abc", come back trimmed but otherwise unchanged. So do values above the int maximum.
// Either way, ComprobarPreferencias can still reject them.
QString NormalizarEntero(const QString &texto)
{
    const QString t = texto.trimmed();
    double v = 0;
    if (!esNumeroSinSigno(t, &v))
        return t;
    v = Redondear(v, 0);
    if (v > std::numeric_limits<int>::max())
        return t;
    return QString::number(static_cast<qint64>(v));
}

QString NormalizarDecimal(const QString &texto)
{
    const QString t = texto.trimmed();
    double v = 0;
    if (!esNumeroSinSigno(t, &v))
        return t;
    // Numbers are reformatted through FormatoDecimales; any other text comes back only trimmed, so
    // the check can still reject it.
    return FormatoDecimales(v, 1, 4);
}

void NormalizarPreferencias(ValoresPreferencias &valores)
{
    // Only controls present in valores are touched. Folders are only trimmed here;
    // TextoPreferencia adds their trailing separator when saving.
    for (const Preferencia &p : TablaPreferencias()) {
        const QString control = QLatin1String(p.control);
        if (!valores.contains(control))
            continue;
        switch (p.forma) {
        case F::Entero:
            valores[control] = NormalizarEntero(valores.value(control).toString());
            break;
        case F::Decimal:
            valores[control] = NormalizarDecimal(valores.value(control).toString());
            break;
        case F::Texto:
        case F::Carpeta:
            valores[control] = valores.value(control).toString().trimmed();
            break;
        default:
            break;
        }
    }
}

// An Entero entry may be empty only when its default is empty too, as for the VIN length. A
// "Líneas por hoja" left empty therefore fails, because its default is "25". The Decimal flete is
// checked only while the calculation is on. A missing seguro counts as -1, which is also what an
// out-of-range index becomes in ValorPreferencia. That case gives a warning icon; other failures
// keep the default icon.
QList<FalloPreferencia> ComprobarPreferencias(const ValoresPreferencias &valores)
{
    QList<FalloPreferencia> r;
    const bool calculo = valores.value(QLatin1String(kCalculo)).toBool();
    for (const Preferencia &p : TablaPreferencias()) {
        const QString control = QLatin1String(p.control);
        const QString titulo = QString::fromUtf8(p.titulo);
        if (p.forma == F::Entero) {
            const QString t = NormalizarEntero(valores.value(control).toString());
            const bool vacioPermitido = t.isEmpty() && QByteArray(p.defecto).isEmpty();
            if (!vacioPermitido && !esEnteroSinSigno(t))
                r.append(
                    {control, QStringLiteral("El campo \"%1\" debe contener un número entero").arg(titulo)});
        } else if (p.forma == F::Decimal && calculo) {
            double v = 0;
            if (!esNumeroSinSigno(valores.value(control).toString().trimmed(), &v))
                r.append({control, QStringLiteral("El campo \"%1\" debe contener un número").arg(titulo)});
        } else if (control == QLatin1String(kSeguro) && calculo && valores.value(control, -1).toInt() < 0) {
            r.append(
                {control,
                 QStringLiteral("Debe seleccionar el tipo de seguro que aplicará en el cálculo automático"),
                 Icono::Aviso});
        }
    }
    return r;
}

bool GuardarPreferencias(const ValoresPreferencias &valores, const ValoresPreferencias *iniciales)
{
    const bool calculo = valores.value(QLatin1String(kCalculo)).toBool();
    // escribe skips flete and seguro while the calculation is off, so their stored values stay as
    // they were. It also skips entries absent from valores. With iniciales, only entries whose
    // stored text would change are written. The comparison uses the stored texts, so values that
    // differ only in surrounding spaces count as equal.
    auto escribe = [&](const Preferencia &p) {
        if (!calculo && (qstrcmp(p.control, kFlete) == 0 || qstrcmp(p.control, kSeguro) == 0))
            return false;
        const QString control = QLatin1String(p.control);
        if (!valores.contains(control))
            return false;
        return !iniciales || !iniciales->contains(control) ||
               TextoPreferencia(p, valores.value(control)) != TextoPreferencia(p, iniciales->value(control));
    };

    // Office values first and all at once: a failure leaves every one of them as it was.
    // The failure is shown only once the transaction is over, so no other station waits on its
    // locks while the box is open.
    QSqlDatabase db = ConexionDocumentos();
    QString fallo;
    {
        Transaccion t(db);
        if (!t.activa()) {
            fallo = db.lastError().text();
        } else {
            for (const Preferencia &p : TablaPreferencias()) {
                if (p.lugar != L::Configuracion || !escribe(p))
                    continue;
                if (!GuardarConfiguracion(db, clave(p.seccion), clave(p.clave),
                                          TextoPreferencia(p, valores.value(QLatin1String(p.control))),
                                          &fallo))
                    break;
            }
            if (fallo.isEmpty() && !t.commit())
                fallo = t.error();
        }
    }
    if (!fallo.isEmpty()) {
        MostrarError(fallo, kModulo, QStringLiteral("GuardarPreferencias()"));
        return false;
    }

    // The second pass writes the settings file and the registry after the database commit. A
    // settings-file failure returns false with the office values already saved and later entries
    // unwritten. Registry writes report no failure. Configuracion entries match neither branch
    // here.
    for (const Preferencia &p : TablaPreferencias()) {
        if (!escribe(p))
            continue;
        const QString texto = TextoPreferencia(p, valores.value(QLatin1String(p.control)));
        if (p.lugar == L::Archivo) {
            if (!Ini().escribir(clave(p.seccion), clave(p.clave), texto)) {
                MostrarError(QStringLiteral("No fue posible guardar el archivo de configuración ") +
                                 Ini().ruta(),
                             kModulo, QStringLiteral("GuardarPreferencias()"));
                return false;
            }
        } else if (p.lugar == L::Registro) {
            GuardarRegistro(QLatin1String(kTituloAplicacion), clave(p.seccion), clave(p.clave), texto);
        }
    }
    return true;
}

QStringList OpcionesPredeterminado(const QString &control)
{
    // Catalog tables take the PrefijoCatalogos prefix, while importers and suppliers are read
    // without it. An unknown control returns an empty list without any query. A failed query shows
    // an error and also returns an empty list.
    const QString cat = PrefijoCatalogos();
    QString sql;
    if (control == QLatin1String("ComboImportador") || control == QLatin1String("comboImpDocEmbarque"))
        sql = QStringLiteral("SELECT nombre FROM importadores ORDER BY nombre");
    else if (control == QLatin1String("ComboProveedor"))
        sql = QStringLiteral("SELECT nombre FROM proveedores ORDER BY nombre");
    else if (control == QLatin1String("ComboIncoterm"))
        sql = QStringLiteral("SELECT descripcion FROM %1incoterms ORDER BY descripcion").arg(cat);
    else if (control == QLatin1String("ComboEmisor"))
        sql = QStringLiteral("SELECT descripcion FROM %1emisores_doc WHERE factura = 1 ORDER BY descripcion")
                  .arg(cat);
    else if (control == QLatin1String("ComboEmisorDoc"))
        sql = QStringLiteral("SELECT descripcion FROM %1emisores_doc WHERE bl = 1 ORDER BY descripcion")
                  .arg(cat);
    else if (control == QLatin1String("ComboPais") || control == QLatin1String("ComboPaisDestino"))
        sql = QStringLiteral("SELECT CONCAT(descripcion, ' - ', id_pais) FROM %1paises ORDER BY descripcion")
                  .arg(cat);
    else if (control == QLatin1String("edtipobulto"))
        sql = QStringLiteral("SELECT descripcion FROM %1tipo_bulto ORDER BY descripcion").arg(cat);
    else if (control == QLatin1String("edEstado"))
        sql = QStringLiteral("SELECT descripcion FROM %1estado_mercaderia ORDER BY descripcion").arg(cat);
    else if (control == QLatin1String("ComboTipoDoc"))
        sql = QStringLiteral("SELECT descripcion FROM %1tipo_documento WHERE id_tipo IN "
                             "('704', '705', '714', '730', '740') ORDER BY descripcion")
                  .arg(cat);
    else
        return {};
    QStringList r;
    QSqlQuery q(ConexionDocumentos());
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql)) {
        MostrarError(TextoError(q), kModulo, QStringLiteral("CargarListas()"));
        return r;
    }
    while (q.next())
        r.append(q.value(0).toString());
    return r;
}

QString ObservacionParaMostrar(const QString &almacenada)
{
    QString t = almacenada;
    // Stored observations use "&nbsp;" for spaces, and ObservacionDeComentario produces that form.
    return t.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
}

QString ObservacionDeComentario(const QString &aceptada)
{
    // Commas, CR and LF all split the text. Each non-blank piece becomes one line with its spaces
    // turned into "&nbsp;", and the lines are joined with CRLF. Example: "Hola mundo,\n  ,Fin"
    // becomes "Hola&nbsp;mundo\r\nFin". Pieces made only of spaces or "&nbsp;" are dropped.
    static const QRegularExpression cortes(QStringLiteral("[,\\r\\n]"));
    QStringList lineas;
    for (const QString &parte : aceptada.split(cortes)) {
        if (ObservacionParaMostrar(parte).trimmed().isEmpty())
            continue;
        QString linea = parte;
        lineas.append(linea.replace(u' ', QLatin1String("&nbsp;")));
    }
    return lineas.join(QLatin1String("\r\n"));
}

QString ComprobarLongitudDefecto(const QString &campo, const QString &texto)
{
    // Texts of five or more characters always pass. A shorter text, including an empty one, fails
    // only when the office option Opciones/ValidaCMM is exactly "1", which is how its checkbox is
    // saved when on. Example: "Rojo" fails with the option on.
    if (texto.size() >= 5)
        return {};
    if (LeerConfiguracion(ConexionDocumentos(), QStringLiteral("Opciones"), QStringLiteral("ValidaCMM"))
            .trimmed() != QLatin1String("1"))
        return {};
    return QStringLiteral("Casilla (%1) debe de contener mas de 5 caracteres.").arg(campo);
}

bool AbrirVentanasMaximizadas()
{
    // Reads the vMax entry straight from the settings file with the same truth rule as the Logico
    // form. A missing key reads as "0", meaning windows do not open maximized.
    return esVerdadero(Ini().leer(QStringLiteral("Ventana"), QStringLiteral("vMax"), QStringLiteral("0")));
}

} // namespace nbx
