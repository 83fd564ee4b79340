#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace nbx {

// Container numbers (ISO 6346).
int DigitoControlContenedor(const QString &numero);
// Shows the reason in an information box when the number is not valid; empty gives false silently.
bool ValidarContenedor(const QString &numero);
// The reason a number is refused, empty when valid (and for an empty number).
QString MotivoContenedorInvalido(const QString &numero);

// Numbers, dates and texts.
int EnteroDe(const QVariant &valor);
int EnteroDeValor(const QVariant &valor);
double RealDe(const QVariant &valor);
double RealCero(const QString &texto);
QString TextoDeValor(const QVariant &valor, const QString &defecto = {});
QString TextoNumerico(const QVariant &valor, bool moneda = false);
bool EsEntero(const QString &texto);
bool EsNumero(const QString &texto);
bool EsFecha(const QString &texto);
bool FechaISO(const QString &texto, QDate &fecha);

// Half away from zero on the decimal value as shown (15 significant digits): 1.005 -> 1.01.
double Redondear(double valor, int decimales);
// The same by rounding the decimal text itself: the reference that Redondear's fast path follows.
double RedondearDecimal(double valor, int decimales);
inline double round2(double v)
{
    return Redondear(v, 2);
}
inline double round7(double v)
{
    return Redondear(v, 7);
}
QString FormatoDecimales(double valor, int minimo, int maximo);
// "#,##0.00"-style: rounded (as Redondear) to the decimals, thousands separated by ",".
QString FormatoMiles(double valor, int decimales = 2);

QString CampoCSV(const QString &texto, bool comillas);
void AgregarElemento(QString &lista, const QString &valor, const QString &separador, bool vacios = false,
                     const QString &sufijo = {});
QStringList Dividir(const QString &texto, const QString &separador);
QStringList DividirCampos(const QString &linea, QChar delimitador);
QStringList DividirCSV(const QString &linea, bool minusculas = false);
QString ElementoN(const QStringList &lista, int indice, bool cero = false);
bool ContieneTexto(const QString &texto, const QStringList &lista);
int PosicionDesde(int inicio, const QString &texto, const QString &patron);
QString ParteDefinicion(const QString &definicion, int parte);
QString RellenarIzquierda(const QString &texto, int largo, QChar caracter);
QString RellenarDerecha(const QString &texto, int largo, QChar caracter);

// Packs words into lines no wider than ancho as measured by medir; lines joined with "|",
// blanks inside lines shown as "·".
using MedidorTexto = std::function<int(const QString &)>;
QString AjustarTexto(const QString &texto, int ancho, int maximoLineas, int minimoLineas,
                     const MedidorTexto &medir);

bool Comodin(const QString &texto, const QString &patron);

// MySQL literal escapes. Statements of the program bind their values instead; these serve texts
// that are shown or handed to another program as SQL.
QString CitarSQL(const QString &texto, int largoMaximo = 0);
QString EscaparTexto(const QString &texto);

// Table metadata on the documents connection.
QString CampoAutoIncremento(const QString &tabla);
QString ColumnasDeTabla(const QString &tabla, bool titulos);

// Creates a new empty file in the temporary folder that no other process can take.
QString ArchivoTemporal(const QString &prefijo, const QString &extension);
QString CarpetaTemporal();
QString UsuarioWindows();
QString NombreEquipoLocal();

// MD5 digest (RFC 1321) of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
QString DigestoMD5(const QString &texto);
// A path without the extension of its file name ("/a/b/prog.exe" -> "/a/b/prog"); a name
// without extension stays whole.
QString RutaSinExtension(const QString &ruta);

// Version texts of the program.
QString VersionRecurso(const QString &archivo, const QString &elemento);
QString VersionCorta();
QString VersionArchivo(const QString &archivo);
// "a.b.c.d" -> "a.b.c.00d"; empty when fewer than four parts.
QString FormatoVersion(const QString &version);

} // namespace nbx
