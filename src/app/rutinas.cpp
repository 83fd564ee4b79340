/*
 * Gathers stand-alone helpers: container number checks, number parsing, rounding and formatting,
 * text splitting and padding, SQL literal escaping, column lookups on the documents connection,
 * temporary files, the user and computer names, and the program's version texts. Rounding and
 * formatting share one path. textoDecimal writes a double as plain decimal text of at most 15
 * significant digits, and redondearTexto rounds that text half away from zero. Redondear,
 * RedondearDecimal, FormatoDecimales and FormatoMiles are built on those two. The number parsers
 * turn empty, invalid or non-finite input into 0 instead of failing.
 */
#include "app/rutinas.h"

#include "app/datos.h"
#include "app/prompts.h"
#include "app/sesion.h"

#include "nbx_version.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryFile>

#include <cmath>
#include <pwd.h>
#include <unistd.h>

namespace nbx {

// ---- Container numbers ----

namespace {
// Case-insensitive; digits keep their own value and any other character counts as 0.
int valorLetra(QChar c)
{
    // Letter values skip the multiples of 11.
    static constexpr int kValores[26] = {10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 24,
                                         25, 26, 27, 28, 29, 30, 31, 32, 34, 35, 36, 37, 38};
    const char16_t u = c.toUpper().unicode();
    if (u >= u'A' && u <= u'Z')
        return kValores[u - u'A'];
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    return 0;
}
} // namespace

// Weights the first ten characters by 2^i (1, 2, 4 … 512 for positions 0 to 9), sums them and
// takes the remainder by 11; a remainder of 10 gives check digit 0. A shorter text sums only the
// characters it has.
int DigitoControlContenedor(const QString &numero)
{
    int suma = 0;
    for (int i = 0; i < 10 && i < numero.size(); ++i)
        suma += valorLetra(numero.at(i)) * (1 << i);
    const int resto = suma % 11;
    return resto == 10 ? 0 : resto;
}

// Checks run in order: the length, then the first four positions must not be digits and the last
// seven must be, then the eleventh character must equal the computed check digit; the message of
// the first failing check is returned.
QString MotivoContenedorInvalido(const QString &numero)
{
    if (numero.isEmpty())
        return {};
    if (numero.size() != 11)
        return QStringLiteral("El número de contenedor debe de ser de 11 posiciones obligatorias");
    for (int i = 0; i < 11; ++i) {
        const bool digito = numero.at(i) >= u'0' && numero.at(i) <= u'9';
        if ((i < 4 && digito) || (i >= 4 && !digito))
            return QStringLiteral("Formato incorrecto ej(\"Letra\"+\"Letra\"+\"Letra\"+\"Letra\"+\"Numero\"+"
                                  "\"Numero\"+\"Numero\"+\"Numero\"+\"Numero\"+\"Numero\"+\"Numero\")");
    }
    if (DigitoControlContenedor(numero) != numero.at(10).unicode() - u'0')
        return QStringLiteral("Numero Contenedor no es Correcto ");
    return {};
}

bool ValidarContenedor(const QString &numero)
{
    // An empty number is refused without a message, while MotivoContenedorInvalido accepts it.
    if (numero.isEmpty())
        return false;
    const QString motivo = MotivoContenedorInvalido(numero);
    if (motivo.isEmpty())
        return true;
    prompts().informar(QLatin1String(kTituloAplicacion), motivo);
    return false;
}

// ---- Numbers ----

int EnteroDe(const QVariant &valor)
{
    bool ok = false;
    // The prepended '0' makes an empty or blank text parse as 0 with ok set; a text that still
    // fails to parse also gives 0.
    const int n = (u'0' + valor.toString().trimmed()).toInt(&ok);
    return ok ? n : 0;
}

int EnteroDeValor(const QVariant &valor)
{
    if (valor.isNull())
        return 0;
    bool ok = false;
    // A value that converts directly is used as it is; otherwise its trimmed text is parsed by
    // EnteroDe.
    const int n = valor.toInt(&ok);
    if (ok)
        return n;
    return EnteroDe(valor);
}

double RealDe(const QVariant &valor)
{
    if (valor.isNull())
        return 0.0;
    bool ok = false;
    const double d = valor.toString().trimmed().toDouble(&ok);
    // A text such as "inf" parses but is not finite, so it gives 0 too.
    return (ok && std::isfinite(d)) ? d : 0.0;
}

double RealCero(const QString &texto)
{
    bool ok = false;
    // Prefixing '0' lets ".5" read as 0.5 and an empty text as 0.
    const double d = (u'0' + texto.trimmed()).toDouble(&ok);
    return (ok && std::isfinite(d)) ? d : 0.0;
}

QString TextoDeValor(const QVariant &valor, const QString &defecto)
{
    return valor.isNull() ? defecto : valor.toString();
}

QString TextoNumerico(const QVariant &valor, bool moneda)
{
    QString t = valor.toString().trimmed();
    if (!moneda)
        return t;
    // Every '$' is removed wherever it stands, and a remainder that is not a finite number gives
    // "0": " $1500 " becomes "1500".
    t.remove(u'$');
    t = t.trimmed();
    return EsNumero(t) ? t : QStringLiteral("0");
}

bool EsEntero(const QString &texto)
{
    bool ok = false;
    texto.trimmed().toInt(&ok);
    // Blank text gives false; EsNumero also refuses values that parse but are not finite.
    return !texto.trimmed().isEmpty() && ok;
}

bool EsNumero(const QString &texto)
{
    bool ok = false;
    const double d = texto.trimmed().toDouble(&ok);
    return !texto.trimmed().isEmpty() && ok && std::isfinite(d);
}

bool EsFecha(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    // The text is accepted as soon as any of the three formats gives a valid date; the last one
    // reads a two-digit year.
    for (const auto *formato : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy"}) {
        if (QDate::fromString(t, QLatin1String(formato)).isValid())
            return true;
    }
    return false;
}

bool FechaISO(const QString &texto, QDate &fecha)
{
    QString t = texto;
    // Slashes count as dashes; for shape only the length of 10 and the dash after the four-digit
    // year are checked, and month and day are read from the fixed positions that follow.
    t.replace(u'/', u'-');
    if (t.size() != 10 || t.at(4) != u'-')
        return false;
    bool a = false, m = false, d = false;
    const int anio = t.mid(0, 4).toInt(&a);
    const int mes = t.mid(5, 2).toInt(&m);
    const int dia = t.mid(8, 2).toInt(&d);
    if (!a || !m || !d || !QDate::isValid(anio, mes, dia))
        return false;
    fecha = QDate(anio, mes, dia);
    return true;
}

namespace {
// The number as shown: fixed notation with at most 15 significant digits, no exponent.
QString textoDecimal(double valor)
{
    if (!std::isfinite(valor))
        return QStringLiteral("0");
    // Whole numbers below 10^15 print as their digits with 15 significant digits too, at a
    // fraction of the cost (grids and snapshot texts format thousands of them); -0 keeps its sign.
    if (std::abs(valor) < 1e15 && valor == std::trunc(valor) && !(valor == 0.0 && std::signbit(valor)))
        return QString::number(qint64(valor));
    // Past the whole-number path, 'g' with 15 digits may use an exponent, which then moves the
    // point among the mantissa digits: "1e-05" has posPunto 1 − 5 = −4 and becomes "0.00001",
    // while "1.5e+20" has posPunto 21 and becomes "15" followed by 19 zeros.
    QString g = QString::number(valor, 'g', 15);
    const auto e = g.indexOf(u'e');
    if (e < 0)
        return g;
    const int exponente = g.mid(e + 1).toInt();
    QString mantisa = g.left(e);
    const bool negativo = mantisa.startsWith(u'-');
    if (negativo)
        mantisa.remove(0, 1);
    const auto punto = mantisa.indexOf(u'.');
    QString digitos = mantisa;
    digitos.remove(u'.');
    int posPunto = (punto < 0 ? int(mantisa.size()) : int(punto)) + exponente;
    QString r;
    if (posPunto <= 0)
        r = QStringLiteral("0.") + QString(-posPunto, u'0') + digitos;
    else if (posPunto >= digitos.size())
        r = digitos + QString(posPunto - digitos.size(), u'0');
    else
        r = digitos.left(posPunto) + u'.' + digitos.mid(posPunto);
    return negativo ? u'-' + r : r;
}

// Rounds a decimal text half away from zero to the given decimals.
QString redondearTexto(const QString &texto, int decimales)
{
    QString t = texto;
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    const auto punto = t.indexOf(u'.');
    // Texts without a point, or with no more decimals than wanted, come back unchanged.
    if (punto < 0 || t.size() - punto - 1 <= decimales)
        return texto;
    // Only the first dropped digit decides: "2.675" to 2 decimals looks at the '5', keeps "267"
    // and carries to "268", giving "2.68".
    const bool sube = t.at(punto + 1 + decimales) >= u'5';
    QString digitos = t.left(punto) + t.mid(punto + 1, decimales);
    if (sube) {
        // The carry runs right to left, nines becoming zeros; when it passes the first digit a '1'
        // is prepended: "9.99" to 1 decimal gives "99", then "100", then "10.0".
        int i = int(digitos.size()) - 1;
        while (i >= 0) {
            if (digitos.at(i) == u'9') {
                digitos[i] = u'0';
                --i;
            } else {
                digitos[i] = QChar(digitos.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digitos.prepend(u'1');
    }
    const int enteros = int(digitos.size()) - decimales;
    QString r = digitos.left(enteros);
    if (decimales > 0)
        r += u'.' + digitos.mid(enteros);
    // A result that is all zeros drops the minus sign, so "-0.001" to 2 decimals gives "0.00", not
    // "-0.00".
    bool cero = true;
    for (const QChar c : r) {
        if (c != u'0' && c != u'.')
            cero = false;
    }
    return (negativo && !cero) ? u'-' + r : r;
}

QString sinCerosFinales(QString t)
{
    // Only texts with a point are trimmed, so "100" keeps its zeros.
    if (!t.contains(u'.'))
        return t;
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}
} // namespace

double RedondearDecimal(double valor, int decimales)
{
    if (!std::isfinite(valor))
        return 0.0;
    // Rounding the 15-digit text makes the result follow the decimal value as shown rather than
    // its binary value.
    return redondearTexto(textoDecimal(valor), decimales).toDouble();
}

double Redondear(double valor, int decimales)
{
    if (!std::isfinite(valor))
        return 0.0;
    // Fast path: when the scaled value is not close to a tie, rounding it directly gives what
    // rounding its 15-digit decimal text gives (that text is within 1e-14 relative of the value).
    // Near a tie, or past 15 digits, the text decides.
    static constexpr double potencias[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimales >= 0 && decimales <= 9) {
        const double escala = potencias[decimales];
        const double x = std::fabs(valor) * escala;
        if (x < 1e14) {
            const double piso = std::floor(x);
            const double fraccion = x - piso;
            // The margin grows with x: 2.675 × 100 is 267.49999999999997, whose fraction lies
            // within 1e-12 × 268 of 0.5, so the text path decides and gives 2.68 instead of 2.67.
            if (std::fabs(fraccion - 0.5) > 1e-12 * (x + 1.0)) {
                const double r = fraccion > 0.5 ? piso + 1.0 : piso;
                // A value that rounds to zero returns plain 0, never -0.
                if (r == 0.0)
                    return 0.0;
                return (valor < 0.0 ? -r : r) / escala;
            }
        }
    }
    // Also reached for decimals outside 0..9 and for scaled values of 1e14 or more.
    return RedondearDecimal(valor, decimales);
}

QString FormatoDecimales(double valor, int minimo, int maximo)
{
    QString t = textoDecimal(valor);
    // With no decimals wanted the text is cut at the point, not rounded: 2.7 gives "2", and the
    // "-0" of -0.5 becomes "0".
    if (minimo == 0 && maximo == 0) {
        const auto punto = t.indexOf(u'.');
        if (punto >= 0)
            t.truncate(punto);
        return (t == QLatin1String("-0") || t == QLatin1String("-")) ? QStringLiteral("0") : t;
    }
    const auto punto = t.indexOf(u'.');
    const int decimales = punto < 0 ? 0 : int(t.size() - punto - 1);
    // Extra decimals are rounded half away from zero and trailing zeros dropped, then decimals are
    // padded up to minimo: 1.23456 with 2..4 gives "1.2346", and 1.5 with 2..4 gives "1.50".
    if (decimales > maximo)
        t = sinCerosFinales(redondearTexto(t, maximo));
    const auto p2 = t.indexOf(u'.');
    const int actuales = p2 < 0 ? 0 : int(t.size() - p2 - 1);
    if (actuales < minimo) {
        if (p2 < 0)
            t += u'.';
        t += QString(minimo - actuales, u'0');
    }
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

QString FormatoMiles(double valor, int decimales)
{
    // Rounding comes first so the separators go into the final digits; the sign is set aside and
    // commas are inserted every three digits leftwards from the point: 1234567.891 gives
    // "1234567.89", then "1,234,567.89".
    QString t = FormatoDecimales(Redondear(valor, decimales), decimales, decimales);
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    const auto punto = t.indexOf(u'.');
    for (auto i = (punto < 0 ? t.size() : punto) - 3; i > 0; i -= 3)
        t.insert(i, u',');
    return negativo ? u'-' + t : t;
}

// ---- Texts and lists ----

QString CampoCSV(const QString &texto, bool comillas)
{
    QString t = texto.trimmed();
    if (comillas) {
        // With comillas a field is quoted only when it holds a quote or a comma, inner quotes
        // doubled; without, an empty field is written as "0".
        if (t.contains(u'"') || t.contains(u',')) {
            t.replace(u'"', QLatin1String("\"\""));
            t = u'"' + t + u'"';
        }
        return t;
    }
    return t.isEmpty() ? QStringLiteral("0") : t;
}

void AgregarElemento(QString &lista, const QString &valor, const QString &separador, bool vacios,
                     const QString &sufijo)
{
    // A blank value is skipped unless vacios, in which case only the separator and sufijo are
    // added, even to an empty list.
    const QString v = valor.trimmed();
    if (!v.isEmpty()) {
        if (!lista.isEmpty())
            lista += separador;
        lista += v + sufijo;
    } else if (vacios) {
        lista += separador + sufijo;
    }
}

QStringList Dividir(const QString &texto, const QString &separador)
{
    // An empty separator returns the text as its single part.
    if (separador.isEmpty())
        return {texto};
    return texto.split(separador, Qt::KeepEmptyParts);
}

QStringList DividirCampos(const QString &linea, QChar delimitador)
{
    QStringList campos = linea.split(delimitador, Qt::KeepEmptyParts);
    for (QString &c : campos) {
        c = c.trimmed();
        // Fields are trimmed before '~' becomes a space, so a space written as '~' at either end
        // of a field survives.
        c.replace(u'~', u' ');
    }
    return campos;
}

QStringList DividirCSV(const QString &linea, bool minusculas)
{
    QStringList campos;
    QString actual;
    bool entreComillas = false;
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const QChar c = linea.at(i);
        // Inside quotes a doubled quote stands for one quote; any other quote opens or closes the
        // quoted part, and commas split only outside it: a,"b,c","""" gives a, then b,c, then a
        // single quote.
        if (c == u'"') {
            if (entreComillas && i + 1 < linea.size() && linea.at(i + 1) == u'"') {
                actual += u'"';
                ++i;
            } else {
                entreComillas = !entreComillas;
            }
        } else if (c == u',' && !entreComillas) {
            campos.append(actual);
            actual.clear();
        } else {
            actual += c;
        }
    }
    // The last field is always appended, so an empty line yields one empty field and a trailing
    // comma an empty last field.
    campos.append(actual);
    for (QString &campo : campos) {
        // Trimming happens after unquoting, so blanks inside quotes at a field's ends are dropped
        // too.
        campo = campo.trimmed();
        if (minusculas)
            campo = campo.toLower();
    }
    return campos;
}

QString ElementoN(const QStringList &lista, int indice, bool cero)
{
    // indice is 1-based; 0 gives "0" or empty depending on cero, and an index outside the list
    // gives empty.
    if (indice == 0)
        return cero ? QStringLiteral("0") : QString();
    if (indice < 0 || indice > lista.size())
        return {};
    return lista.at(indice - 1);
}

bool ContieneTexto(const QString &texto, const QStringList &lista)
{
    return lista.contains(texto, Qt::CaseSensitive);
}

int PosicionDesde(int inicio, const QString &texto, const QString &patron)
{
    // inicio is 1-based, and values below 1 start at the beginning. The result counts from the
    // start position, not from the text's start: inicio 3 in "abcabc" for "a" finds index 3 and
    // returns 3 − 2 + 1 = 2. 0 means not found, also for an empty pattern.
    const int desde = inicio < 1 ? 0 : inicio - 1;
    if (patron.isEmpty() || desde >= texto.size())
        return 0;
    const auto p = texto.indexOf(patron, desde);
    return p < 0 ? 0 : int(p - desde + 1);
}

QString ParteDefinicion(const QString &definicion, int parte)
{
    // A definition may begin with "A=", one letter and ';'. For "A=R;Total;9" that prefix is
    // removed: part 0 is the text before the next ';' ("Total"), part 2 what follows ("9"), and
    // part 1 the prefix letter when it is R or C, otherwise L.
    const bool prefijo =
        definicion.size() >= 4 && definicion.startsWith(QLatin1String("A=")) && definicion.at(3) == u';';
    const QString resto = prefijo ? definicion.mid(4) : definicion;
    const auto pc = resto.indexOf(u';');
    switch (parte) {
    case 0:
        return pc < 0 ? resto : resto.left(pc);
    case 1: {
        const QChar a = prefijo ? definicion.at(2).toUpper() : QChar(u'L');
        return (a == u'R' || a == u'C') ? QString(a) : QStringLiteral("L");
    }
    case 2:
        return pc < 0 ? QString() : resto.mid(pc + 1);
    default:
        return {};
    }
}

QString RellenarIzquierda(const QString &texto, int largo, QChar caracter)
{
    // Texts already as long as largo are returned whole, never cut.
    return texto.size() >= largo ? texto : QString(largo - texto.size(), caracter) + texto;
}

QString RellenarDerecha(const QString &texto, int largo, QChar caracter)
{
    return texto.size() >= largo ? texto : texto + QString(largo - texto.size(), caracter);
}

QString AjustarTexto(const QString &texto, int ancho, int maximoLineas, int minimoLineas,
                     const MedidorTexto &medir)
{
    const QStringList palabras = texto.split(u' ', Qt::SkipEmptyParts);
    QStringList lineas;
    QString actual;
    for (const QString &palabra : palabras) {
        // A word joins the current line while the measured text fits; otherwise the line is closed
        // and the word starts the next one, even if it alone is wider than ancho.
        if (medir(actual + palabra) <= ancho) {
            actual = actual.isEmpty() ? palabra : actual + u' ' + palabra;
        } else {
            lineas.append(actual.trimmed());
            actual = palabra;
        }
    }
    lineas.append(actual.trimmed());
    // Lines past maximoLineas are dropped, and blanks are swapped after joining so that '|' alone
    // marks breaks; '|' is then appended until the text holds minimoLineas lines.
    if (maximoLineas > 0 && lineas.size() > maximoLineas)
        lineas = lineas.mid(0, maximoLineas);
    QString r = lineas.join(u'|');
    r.replace(u' ', QChar(0x00B7));
    for (auto n = lineas.size(); n < minimoLineas; ++n)
        r += u'|';
    return r;
}

// '?' matches any one character and '*' any run, including none; matching is case-sensitive.
bool Comodin(const QString &texto, const QString &patron)
{
    // Iterative match with back-tracking to the last "*".
    qsizetype t = 0, p = 0, estrella = -1, marca = 0;
    while (t < texto.size()) {
        if (p < patron.size() && (patron.at(p) == u'?' || patron.at(p) == texto.at(t))) {
            ++t;
            ++p;
        } else if (p < patron.size() && patron.at(p) == u'*') {
            estrella = p++;
            marca = t;
        } else if (estrella >= 0) {
            p = estrella + 1;
            t = ++marca;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest of the text, so an empty pattern
    // matches only an empty text.
    while (p < patron.size() && patron.at(p) == u'*')
        ++p;
    return p == patron.size();
}

namespace {
QString escaparMySQL(QString t)
{
    // The backslash is doubled first, so the backslashes added by the later replacements are not
    // doubled again.
    t.replace(u'\\', QLatin1String("\\\\"));
    t.replace(QChar(0), QLatin1String("\\0"));
    t.replace(u'\'', QLatin1String("\\'"));
    t.replace(u'"', QLatin1String("\\\""));
    t.replace(QChar(8), QLatin1String("\\b"));
    t.replace(u'\n', QLatin1String("\\n"));
    t.replace(u'\r', QLatin1String("\\r"));
    t.replace(u'\t', QLatin1String("\\t"));
    t.replace(QChar(26), QLatin1String("\\Z"));
    return t;
}
} // namespace

QString CitarSQL(const QString &texto, int largoMaximo)
{
    // Cutting comes before escaping, so largoMaximo counts characters of the text and no escape
    // sequence is split.
    const QString t = largoMaximo > 0 ? texto.left(largoMaximo) : texto;
    return u'\'' + escaparMySQL(t) + u'\'';
}

QString EscaparTexto(const QString &texto)
{
    // With the documents connection closed the text comes back unescaped; a mysql engine gets
    // backslash escapes, any other engine only doubled single quotes.
    if (!ConexionDocumentos().isOpen())
        return texto;
    if (Sistema().Motor == QLatin1String("mysql"))
        return escaparMySQL(texto);
    QString t = texto;
    return t.replace(u'\'', QLatin1String("''"));
}

// ---- Table metadata ----

namespace {
// "base.tabla" or "tabla" (the documents database); back-quotes are not part of the names.
void partesTabla(const QString &tabla, QString &base, QString &nombre)
{
    QString t = tabla;
    // Back-quotes are removed and the first dot separates database from table; without a dot base
    // is empty.
    t.remove(u'`');
    const auto punto = t.indexOf(u'.');
    if (punto >= 0) {
        base = t.left(punto);
        nombre = t.mid(punto + 1);
    } else {
        base.clear();
        nombre = t;
    }
}

QSqlQuery columnasDe(const QString &tabla)
{
    QString base, nombre;
    partesTabla(tabla, base, nombre);
    QSqlQuery q(ConexionDocumentos());
    q.setForwardOnly(true);
    // An empty base becomes NULL through NULLIF, so COALESCE falls back to the connection's
    // current database. A failed query yields no rows, so callers return empty text.
    EjecutarConsulta(
        q,
        QStringLiteral("SELECT COLUMN_NAME, EXTRA FROM information_schema.COLUMNS "
                       "WHERE TABLE_SCHEMA = COALESCE(NULLIF(?, ''), DATABASE()) AND TABLE_NAME = ? "
                       "ORDER BY ORDINAL_POSITION"),
        {base, nombre});
    return q;
}
} // namespace

QString CampoAutoIncremento(const QString &tabla)
{
    QSqlQuery q = columnasDe(tabla);
    // Columns come in table order, so the first auto_increment column is returned; empty when
    // there is none.
    while (q.next()) {
        if (q.value(1).toString().contains(QLatin1String("auto_increment"), Qt::CaseInsensitive))
            return q.value(0).toString();
    }
    return {};
}

QString ColumnasDeTabla(const QString &tabla, bool titulos)
{
    QSqlQuery q = columnasDe(tabla);
    QStringList nombres;
    while (q.next()) {
        QString n = q.value(0).toString();
        // With titulos, the first "id_" found anywhere in the name is removed and the first letter
        // raised: "id_cliente" becomes "Cliente".
        if (titulos) {
            const auto p = n.indexOf(QLatin1String("id_"));
            if (p >= 0)
                n.remove(p, 3);
            if (!n.isEmpty())
                n[0] = n.at(0).toUpper();
        }
        nombres.append(n);
    }
    return nombres.join(u'|');
}

// ---- Files, user and computer ----

QString CarpetaTemporal()
{
    QString t = QDir::tempPath();
    if (!t.endsWith(u'/'))
        t += u'/';
    return t;
}

QString ArchivoTemporal(const QString &prefijo, const QString &extension)
{
    QString ext = extension;
    // Leading dots are stripped since one is added before the extension, and '/' in the prefix
    // becomes '_' so the file stays in the temporary folder.
    while (ext.startsWith(u'.'))
        ext.remove(0, 1);
    QString base = prefijo;
    base.replace(u'/', u'_');
    QTemporaryFile f(CarpetaTemporal() + base + QStringLiteral("XXXXXX") +
                     (ext.isEmpty() ? QString() : u'.' + ext));
    // autoRemove is off so the file outlives f; the name is returned only when the file was
    // created, otherwise empty.
    f.setAutoRemove(false);
    if (!f.open())
        return {};
    const QString nombre = f.fileName();
    f.close();
    return nombre;
}

QString UsuarioWindows()
{
    // The account of the effective user id is asked first; USER is the fallback when there is no
    // entry or name.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString NombreEquipoLocal()
{
    return QSysInfo::machineHostName();
}

QString DigestoMD5(const QString &texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString RutaSinExtension(const QString &ruta)
{
    const QFileInfo info(ruta);
    // QFileInfo::suffix is the part after the last dot of the file name, so "a.tar.gz" loses only
    // ".gz", and dots in folder names are never taken.
    if (info.suffix().isEmpty())
        return ruta;
    return ruta.left(ruta.size() - info.suffix().size() - 1);
}

// ---- Version ----

namespace {
bool esEsteEjecutable(const QString &archivo)
{
    // An empty file name stands for this program.
    if (archivo.isEmpty())
        return true;
    const QString propio = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    // Canonical paths resolve links and relative parts before comparing; without an application
    // object no file counts as this program.
    return !propio.isEmpty() &&
           QFileInfo(archivo).canonicalFilePath() == QFileInfo(propio).canonicalFilePath();
}
} // namespace

QString FormatoVersion(const QString &version)
{
    const QStringList partes = version.split(u'.');
    if (partes.size() < 4)
        return {};
    return partes.mid(0, 3).join(u'.') + u'.' + RellenarIzquierda(partes.at(3), 3, u'0');
}

QString VersionRecurso(const QString &archivo, const QString &elemento)
{
    if (!esEsteEjecutable(archivo))
        return {};
    // Any other element, like any file other than this program, gives empty.
    if (elemento == QLatin1String("FileVersion") || elemento == QLatin1String("ProductVersion"))
        return QStringLiteral(NBX_VERSION);
    if (elemento == QLatin1String("ProductName") || elemento == QLatin1String("FileDescription"))
        return QLatin1String(kTituloAplicacion);
    return {};
}

QString VersionCorta()
{
    // The text begins with a space and holds only the major and minor numbers.
    return QStringLiteral(" Versión %1.%2").arg(NBX_VERSION_MAJOR).arg(NBX_VERSION_MINOR);
}

QString VersionArchivo(const QString &archivo)
{
    return esEsteEjecutable(archivo) ? FormatoVersion(QStringLiteral(NBX_VERSION)) : QString();
}

} // namespace nbx
