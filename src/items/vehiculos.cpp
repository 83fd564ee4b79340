/*
 * Holds the vehicle list's captions, its row checks and the grid model's typing rules. The caption
 * functions build on one another: TitulosVehiculo gives the base captions, TitulosVehiculoSinMarca
 * widens the blank before "*NO DECLARAR", and TitulosVehiculoMarcados puts configured marks before
 * those widened captions. ErroresTonelaje and RevisionVehiculos turn a list of rows into a list of
 * messages, numbering rows from 1. ModeloVehiculos hooks into ModeloGrillaItem: aceptar checks and
 * rewrites a typed value, aceptado fills nearby cells once a VIN is stored, and mostrar and data
 * only shape what is shown.
 */
#include "items/vehiculos.h"

#include "app/rutinas.h"

#include <QColor>
#include <QDate>
#include <QSet>

namespace nbx {

namespace {
const QString kTitulo = QStringLiteral("Listado de vehículos");

// Turns a grid column into a field index, because column 0 is "Nº": ColVin (1) gives field 0 and
// ColFechaFabricacion (19) gives field 18.
int campo(ColumnaVehiculo c)
{
    return int(c) - 1;
}

// Takes a field index, not a column: FOB, tonnage and the electric quantity are fields 4, 10 and
// 17.
bool esNumerica(int campo)
{
    return campo == ColFob - 1 || campo == ColTonelaje - 1 || campo == ColCantidadElectrica - 1;
}

// Doors, seats, axles and Modelo are fields 11, 12, 13 and 15.
bool esEntera(int campo)
{
    return campo == ColPuertas - 1 || campo == ColAsientos - 1 || campo == ColEjes - 1 ||
           campo == ColModeloVehiculo - 1;
}

// Accepts the ISO form and the day-first forms, with or without leading zeros. Only the first 10
// characters are read, so a trailing time is ignored. When no format fits, the result is an
// invalid date, which callers treat as unreadable text.
QDate fechaDe(const QString &texto)
{
    const QString t = texto.trimmed();
    for (const char *formato : {"yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(t.left(10), QLatin1String(formato));
        if (d.isValid())
            return d;
    }
    return {};
}
} // namespace

// The order follows ColumnaVehiculo from ColVin on, so caption i belongs to field i.
QStringList TitulosVehiculo()
{
    return {
        QStringLiteral("VIN"),
        QStringLiteral("Chasis"),
        QStringLiteral("Motor *NO DECLARAR SI ES ELECTRICO"),
        QStringLiteral("Color"),
        QStringLiteral("FOB"),
        QStringLiteral("Línea"),
        QStringLiteral("CC *NO DECLARAR SI ES ELECTRICO"),
        QStringLiteral("Cilindros *NO DECLARAR SI ES ELECTRICO"),
        QStringLiteral("Marca"),
        QStringLiteral("Tipo"),
        QStringLiteral("Tonelaje"),
        QStringLiteral("Puertas"),
        QStringLiteral("Asientos"),
        QStringLiteral("Ejes"),
        QStringLiteral("Combustible"),
        QStringLiteral("Modelo"),
        QStringLiteral("Unidad Medida Electrica *SOLO SI ES ELECTRICO"),
        QStringLiteral("Cantidad WATTS o KWATTS *SOLO SI ES ELECTRICO"),
        QStringLiteral("Fecha Fabricación    *SOLO SI ES ELECTRICO"),
    };
}

QStringList TitulosVehiculoSinMarca()
{
    QStringList t = TitulosVehiculo();
    // Only these three captions contain " *NO DECLARAR". The doubled blank gives the form that
    // imported field names are matched against.
    for (const ColumnaVehiculo c : {ColMotor, ColCc, ColCilindros})
        t[campo(c)].replace(QLatin1String(" *NO DECLARAR"), QLatin1String("  *NO DECLARAR"));
    return t;
}

QStringList TitulosVehiculoMarcados(const QList<NodoRegimen> &nodos)
{
    // With no configuration rows there are no marks, but the engine, CC and cylinder captions are
    // still the widened ones.
    if (nodos.isEmpty())
        return TitulosVehiculoSinMarca();
    // Maps node names to columns. The electric columns have no node, so they keep their
    // TitulosVehiculo captions.
    static const struct
    {
        const char *nodo;
        ColumnaVehiculo columna;
    } tabla[] = {
        {"NUMERO_VIN", ColVin},           {"CHASIS", ColChasis},        {"NUMERO_MOTOR", ColMotor},
        {"CENTIMETROS_CUBICOS", ColCc},   {"CILINDRAJE", ColCilindros}, {"CODIGO_MARCA", ColMarcaVehiculo},
        {"TIPO_VEHICULO", ColTipo},       {"TONELAJE", ColTonelaje},    {"NUMERO_PUERTAS", ColPuertas},
        {"NUMERO_ASIENTOS", ColAsientos}, {"NUMERO_EJES", ColEjes},     {"COMBUSTIBLE", ColCombustible},
        {"MODELO", ColModeloVehiculo},    {"COLOR", ColColor},          {"LINEA", ColLinea},
        {"VALOR_FOB_DOLARES", ColFob},
    };
    // Columns that no row names keep the single-blank captions of TitulosVehiculo. Matched columns
    // take their caption from base.
    QStringList titulos = TitulosVehiculo();
    const QStringList base = TitulosVehiculoSinMarca();
    for (const NodoRegimen &n : nodos) {
        for (const auto &t : tabla) {
            // Names match in any letter case. Unknown node names are skipped, and a later row
            // naming the same column overwrites the earlier caption.
            if (n.nombre.compare(QLatin1String(t.nodo), Qt::CaseInsensitive) != 0)
                continue;
            const QString marca = MarcaDeTipo(n.tipo);
            const QString &texto = base.at(campo(t.columna));
            // An empty mark leaves the widened caption bare. Otherwise one blank joins mark and
            // caption: a mark M on CHASIS gives "M Chasis".
            titulos[campo(t.columna)] = marca.isEmpty() ? texto : marca + u' ' + texto;
        }
    }
    return titulos;
}

QString EstadoMarcasVehiculo(const QString &regimen, const QString &clase)
{
    // Regime "R" and class "K" give "Regimen y clase consultados: R-K.  * Campos Obligatorios.  #
    // Campos Condicionales."
    return QStringLiteral("Regimen y clase consultados: ") + regimen + u'-' + clase + u'.' +
           QStringLiteral("  * Campos Obligatorios.") + QStringLiteral("  # Campos Condicionales.");
}

QString ReglaVin::motivo(const QString &vin) const
{
    const QString v = vin.trimmed();
    // A VIN passes when there is no rule (largo 0 or below), when it is empty, or when its length
    // is exact. The length is counted after trimming, so surrounding blanks never cause a refusal.
    if (largo <= 0 || v.isEmpty() || v.size() == largo)
        return {};
    // With largo 10, a 12-character VIN gives "La cantidad de caracteres : 12, no es la misma que
    // tiene configurada: 10."
    return QStringLiteral("La cantidad de caracteres : ") + QString::number(v.size()) +
           QStringLiteral(", no es la misma que tiene configurada: ") + QString::number(largo) + u'.';
}

QStringList ErroresTonelaje(const QList<QStringList> &filas)
{
    QStringList errores;
    // Every row is checked, whether or not it counts, and the record number is its 1-based
    // position in filas.
    for (qsizetype i = 0; i < filas.size(); ++i) {
        const QString t = filas.at(i).value(campo(ColTonelaje)).trimmed();
        // Empty cells are skipped, and a value must exceed 999.99 to be reported, so 999.99 itself
        // passes.
        if (!t.isEmpty() && RealDe(t) > kTonelajeMaximo)
            errores << QStringLiteral(" El valor de tonejale: ") + t + QStringLiteral(", en el registro :") +
                           QString::number(i + 1) +
                           QStringLiteral(" No es correcto, no debe ser mayor a 999.99");
    }
    return errores;
}

bool FilaVehiculoCuenta(const QStringList &fila)
{
    return !fila.value(campo(ColVin)).trimmed().isEmpty() &&
           !fila.value(campo(ColChasis)).trimmed().isEmpty();
}

QStringList RevisionVehiculos(const QList<QStringList> &filas, const ReglaVin &regla)
{
    QStringList mensajes;
    QSet<QString> vinesReportados;
    QSet<QString> chasisReportados;
    for (qsizetype i = 0; i < filas.size(); ++i) {
        const QStringList &f = filas.at(i);
        // Rows that do not count are skipped, but line numbers still use position i+1, so they
        // match the grid rows.
        if (!FilaVehiculoCuenta(f))
            continue;
        const QString linea = QStringLiteral("Línea #") + QString::number(i + 1);
        const QString cc = f.value(campo(ColCc)).trimmed();
        if (!cc.isEmpty() && !EsNumero(cc))
            mensajes << linea + QStringLiteral(
                                    ": El valor de CC no es correcto, debe ser numerico sin caracteres, "
                                    "por favor revise");
        const QString cilindros = f.value(campo(ColCilindros)).trimmed();
        if (!cilindros.isEmpty() && !EsNumero(cilindros))
            mensajes << linea +
                            QStringLiteral(": El valor de Cilindros no es correcto, debe ser numerico sin "
                                           "caracteres, por favor revise");

        const QString vin = f.value(campo(ColVin)).trimmed();
        const QString chasis = f.value(campo(ColChasis)).trimmed();
        bool vinRepetido = false;
        bool chasisRepetido = false;
        // Only later rows that count are compared, in any letter case. With the same VIN in rows
        // 1, 3 and 5, row 1 reports it; row 3 also finds row 5, but the value is already in
        // vinesReportados; row 5 has nothing below. So one message appears, at line #1.
        for (qsizetype k = i + 1; k < filas.size(); ++k) {
            if (!FilaVehiculoCuenta(filas.at(k)))
                continue;
            vinRepetido = vinRepetido ||
                          filas.at(k).value(campo(ColVin)).trimmed().compare(vin, Qt::CaseInsensitive) == 0;
            chasisRepetido =
                chasisRepetido ||
                filas.at(k).value(campo(ColChasis)).trimmed().compare(chasis, Qt::CaseInsensitive) == 0;
        }
        QStringList repetidos;
        // Keys are uppercased so the set agrees with the case-insensitive comparison.
        if (vinRepetido && !vinesReportados.contains(vin.toUpper())) {
            vinesReportados.insert(vin.toUpper());
            repetidos << QStringLiteral("el VIN ") + vin + QStringLiteral(" se encuentra duplicado");
        }
        if (chasisRepetido && !chasisReportados.contains(chasis.toUpper())) {
            chasisReportados.insert(chasis.toUpper());
            repetidos << QStringLiteral("el Chasis ") + chasis + QStringLiteral(" se encuentra duplicado");
        }
        // A repeated VIN and a repeated chassis in the same row share one message, joined by ", ".
        if (!repetidos.isEmpty())
            mensajes << linea + QStringLiteral(": ") + repetidos.join(QLatin1String(", "));

        const QString motivo = regla.motivo(vin);
        if (!motivo.isEmpty())
            mensajes << linea + QStringLiteral(": ") + motivo;
    }
    return mensajes;
}

ModeloVehiculos::ModeloVehiculos(QObject *parent) : ModeloGrillaItem(TitulosVehiculo(), parent) {}

// When no function has been set, messages are dropped.
void ModeloVehiculos::avisar(const QString &titulo, const QString &texto) const
{
    if (m_aviso)
        m_aviso(titulo, texto);
}

QVariant ModeloVehiculos::data(const QModelIndex &index, int role) const
{
    // The background goes by grid column, not field. One tint covers the columns whose captions
    // say "NO DECLARAR SI ES ELECTRICO"; the other covers ColUnidadElectrica onward, whose
    // captions say "SOLO SI ES ELECTRICO".
    if (role == Qt::BackgroundRole && index.isValid()) {
        const int c = index.column();
        if (c == ColMotor || c == ColCc || c == ColCilindros)
            return QColor(255, 236, 214);
        if (c >= ColUnidadElectrica)
            return QColor(222, 241, 226);
        // For this role, other columns get an empty variant without asking the base model.
        return {};
    }
    return ModeloGrillaItem::data(index, role);
}

// c is a field index. The text handed back through valor replaces what was typed, so the trimming
// and the rewrites below reach the cell.
bool ModeloVehiculos::aceptar(int, int c, QString &valor)
{
    valor = valor.trimmed();
    // The VIN is checked before the empty test, but motivo passes an empty VIN, so a VIN can be
    // cleared.
    if (c == campo(ColVin)) {
        const QString motivo = m_regla.motivo(valor);
        if (!motivo.isEmpty()) {
            avisar(kTitulo, motivo);
            return false;
        }
        return true;
    }
    if (valor.isEmpty())
        return true;
    if (c == campo(ColTonelaje)) {
        // A tonnage that is not a number is refused without a message. One above the limit is
        // accepted, but rewritten to "0.00" after the warning.
        if (!EsNumero(valor))
            return false;
        if (RealDe(valor) > kTonelajeMaximo) {
            avisar(kTitulo, QStringLiteral(" El Valor del Tonelaje no es correcto"));
            valor = QStringLiteral("0.00");
        }
        return true;
    }
    if (esNumerica(c))
        return EsNumero(valor);
    if (esEntera(c))
        return EsEntero(valor);
    // A readable date is stored as yyyy-MM-dd whatever form was typed; mostrar shows it as
    // dd/MM/yyyy.
    if (c == campo(ColFechaFabricacion)) {
        const QDate d = fechaDe(valor);
        if (!d.isValid()) {
            avisar(kTitulo, QStringLiteral("La fecha de fabricación no es válida (dd/mm/aaaa)"));
            return false;
        }
        valor = d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return true;
}

void ModeloVehiculos::aceptado(int fila, int c)
{
    if (c != campo(ColVin) || valor(fila, c).isEmpty())
        return;
    // An empty chassis takes the VIN's text.
    if (valor(fila, campo(ColChasis)).trimmed().isEmpty())
        asignar(fila, campo(ColChasis), valor(fila, c));
    // Copying from above needs a row above and a row that filaNueva reports as new.
    if (!filaNueva(fila) || fila == 0)
        return;
    // Fields from FOB (field 4) through the last are copied, into empty cells only. VIN, chassis,
    // engine and color are not copied by this loop.
    for (int k = campo(ColFob); k < campos(); ++k) {
        if (valor(fila, k).trimmed().isEmpty())
            asignar(fila, k, valor(fila - 1, k));
    }
}

QString ModeloVehiculos::mostrar(int fila, int c) const
{
    const QString v = valor(fila, c);
    // An empty FOB or tonnage shows "0.00". A number is formatted to two decimals, and other text
    // shows unchanged.
    if (c == campo(ColFob) || c == campo(ColTonelaje)) {
        if (v.trimmed().isEmpty())
            return QStringLiteral("0.00");
        return EsNumero(v) ? FormatoDecimales(RealDe(v), 2, 2) : v;
    }
    if (c == campo(ColCantidadElectrica)) {
        if (!EsNumero(v))
            return v;
        const double d = RealDe(v);
        // A negative quantity shows in parentheses without its minus: -1.5 shows as "(" plus the
        // formatted 1.5 plus ")".
        return d < 0 ? u'(' + FormatoDecimales(-d, 2, 2) + u')' : FormatoDecimales(d, 2, 2);
    }
    if (c == campo(ColFechaFabricacion)) {
        const QDate d = fechaDe(v);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v;
    }
    return v;
}

Qt::Alignment ModeloVehiculos::alineacion(int c) const
{
    // The numeric fields (FOB, tonnage, electric quantity) and the integer fields align right; all
    // others align left.
    return esNumerica(c) || esEntera(c) ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace nbx
