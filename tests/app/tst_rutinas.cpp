/*
 * Tests the shared routines, mostly table driven: a _data slot fills rows, and the slot of the
 * same name fetches each row and compares one call. The areas covered are container number checks,
 * rounding and decimal formatting, text conversions and parsing, splitting and quoting of fields,
 * and file and version helpers. Tests that expect a message box create a local PromptsGuion, which
 * records the prompts raised while it exists. That lets the number of prompts, their text and
 * their icon be checked.
 */
#include "app/rutinas.h"
#include "support/prompts_guion.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>

using namespace nbx;

class TstRutinas : public QObject
{
    Q_OBJECT

private slots:
    void contenedor_data();
    void contenedor();
    void contenedorVacioNoDiceNada();

    void redondeo_data();
    void redondeo();
    void redondeoRapidoIgualAlDecimal();
    void formatoDecimales_data();
    void formatoDecimales();

    void conversiones();
    void fechaISO_data();
    void fechaISO();

    void dividirCampos_data();
    void dividirCampos();
    void dividirCSV_data();
    void dividirCSV();
    void listas();
    void parteDefinicion_data();
    void parteDefinicion();

    void ajustarTexto_data();
    void ajustarTexto();
    void comodin_data();
    void comodin();
    void citarSQL();
    void archivoTemporalEsExclusivo();
    void versiones();
};

// A number must have 11 characters: four letters, then seven digits, the last being a check digit;
// lower-case letters pass. A wrong length, a wrong form and a wrong check digit each give their
// own message, compared by its start.
void TstRutinas::contenedor_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("motivo");
    const QString largo = QStringLiteral("El número de contenedor debe de ser de 11 posiciones obligatorias");
    const QString formato = QStringLiteral("Formato incorrecto");
    const QString digito = QStringLiteral("Numero Contenedor no es Correcto ");
    QTest::newRow("iso example") << "CSQU3054383" << true << QString();
    QTest::newRow("maersk") << "MSKU9070323" << true << QString();
    // Letter values C=13, N=25, T=31, U=32 with weights doubling from 1 give TCNU100009 a sum of
    // 5037. Since 5037 mod 11 leaves 10, the expected digit is 0 and a final 1 is refused.
    QTest::newRow("remainder 10 expects 0") << "TCNU1000090" << true << QString();
    QTest::newRow("remainder 10 refuses X") << "TCNU1000091" << false << digito;
    QTest::newRow("lower case letters") << "csqu3054383" << true << QString();
    QTest::newRow("wrong digit") << "CSQU3054384" << false << digito;
    QTest::newRow("ten characters") << "CSQU305438" << false << largo;
    QTest::newRow("twelve characters") << "CSQU30543833" << false << largo;
    QTest::newRow("digit in owner code") << "CSQ13054383" << false << formato;
    QTest::newRow("letter in serial") << "CSQU30543A3" << false << formato;
}

void TstRutinas::contenedor()
{
    QFETCH(QString, numero);
    QFETCH(bool, valido);
    QFETCH(QString, motivo);
    // The recorder is local to each row, so a valid number must leave it with no prompt at all.
    prueba::PromptsGuion p;
    QCOMPARE(ValidarContenedor(numero), valido);
    if (valido) {
        QVERIFY(p.vacio());
    } else {
        QCOMPARE(p.pedidos().size(), 1);
        QVERIFY(p.ultimo().texto.startsWith(motivo));
        // Each refused row expects the information icon.
        QCOMPARE(p.ultimo().icono, Icono::Informacion);
    }
}

void TstRutinas::contenedorVacioNoDiceNada()
{
    prueba::PromptsGuion p;
    // An empty number is refused silently, unlike a short one, which gets the length message.
    QVERIFY(!ValidarContenedor(QString()));
    QVERIFY(p.vacio());
    // The check digit comes from ten characters alone. For CSQU305438 the ISO 6346 weighted sum is
    // 6185, and 6185 mod 11 is 3, the last digit of the valid number above.
    QCOMPARE(DigitoControlContenedor(QStringLiteral("CSQU305438")), 3);
}

void TstRutinas::redondeo_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("esperado");
    // Rounding follows the decimal value as written, half away from zero. 1.005 is held in binary
    // just below 1.005, yet it rounds to 1.01, and -1.005 rounds to -1.01.
    QTest::newRow("1.005") << 1.005 << 2 << "1.01";
    QTest::newRow("2.675") << 2.675 << 2 << "2.68";
    QTest::newRow("-1.005") << -1.005 << 2 << "-1.01";
    QTest::newRow("1.004999") << 1.004999 << 2 << "1";
    QTest::newRow("0.125 to 2") << 0.125 << 2 << "0.13";
    // A carry runs through every digit: 9.995 becomes 10.
    QTest::newRow("9.995 carries") << 9.995 << 2 << "10";
    QTest::newRow("round7") << 0.12345675 << 7 << "0.1234568";
    QTest::newRow("big") << 999999999.995 << 2 << "1000000000";
    QTest::newRow("tiny negative to zero") << -0.001 << 2 << "0";
    // 1.5e-8 is below half a unit of the seventh decimal and becomes 0, while 5e-8 is the tie and
    // rounds up to 1e-07.
    QTest::newRow("exponent form") << 1.5e-8 << 7 << "0";
    QTest::newRow("exponent form up") << 5e-8 << 7 << "1e-07";
}

void TstRutinas::redondeo()
{
    QFETCH(double, valor);
    QFETCH(int, decimales);
    QFETCH(QString, esperado);
    // Printing with 'g' and 15 digits drops trailing zeros, so 1.004999 rounded to 2 places prints
    // as "1".
    QCOMPARE(QString::number(Redondear(valor, decimales), 'g', 15), esperado);
}

// The fast path of Redondear must agree with rounding the decimal text, ties and neighbours of
// ties included.
void TstRutinas::redondeoRapidoIgualAlDecimal()
{
    // A fixed seed draws the same 20000 values on every run, so a failure can be repeated.
    QRandomGenerator r(20240611);
    for (int i = 0; i < 20000; ++i) {
        // bounded(a, b) excludes b, so this gives 0 to 9 decimals and 0 to 11 extra digits.
        const int decimales = r.bounded(0, 10);
        const int digitos = r.bounded(0, 12);
        double v = 0.0;
        switch (i % 4) {
        case 0: // a tie: a decimal with one more digit ending in 5
            // With decimales 2 and a draw of 123, this gives 1235 / 1000 = 1.235, a tie in the
            // third decimal.
            v = (double(r.bounded(qint64(0), qint64(1000000000))) * 10.0 + 5.0) /
                std::pow(10.0, decimales + 1);
            break;
        case 1: // a decimal with a few more digits
            v = double(r.bounded(qint64(0), qint64(1) << 40)) / std::pow(10.0, digitos);
            break;
        case 2: // a quotient like the US$ amounts
            // An amount in cents, from 0.01 to 999999.99, divided by a four-decimal rate from
            // 0.0001 to 39.9999.
            v = double(r.bounded(1, 100000000)) / 100.0 / (double(r.bounded(1, 400000)) / 10000.0);
            break;
        default: // any double of a wide range
            // generateDouble lies in [0, 1) and is scaled by a power of ten from 1e-6 to 1e15.
            v = r.generateDouble() * std::pow(10.0, r.bounded(-6, 16));
            break;
        }
        // Half the values are negated. Comparing signbit too means a negative zero from one path
        // must also come from the other.
        if (r.bounded(2))
            v = -v;
        const double rapido = Redondear(v, decimales);
        const double decimal = RedondearDecimal(v, decimales);
        QVERIFY2(rapido == decimal && std::signbit(rapido) == std::signbit(decimal),
                 qPrintable(QStringLiteral("%1 a %2: %3 != %4")
                                .arg(QString::number(v, 'g', 17))
                                .arg(decimales)
                                .arg(QString::number(rapido, 'g', 17), QString::number(decimal, 'g', 17))));
    }
}

void TstRutinas::formatoDecimales_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("minimo");
    QTest::addColumn<int>("maximo");
    QTest::addColumn<QString>("esperado");
    // With zero decimals the fraction is cut toward zero: 2.5 gives 2 and -2.9 gives -2. The rows
    // with decimals allowed show rounding at the last kept place.
    QTest::newRow("cut not rounded") << 2.5 << 0 << 0 << "2";
    QTest::newRow("negative cut") << -2.9 << 0 << 0 << "-2";
    QTest::newRow("pad to minimum") << 3.0 << 2 << 2 << "3.00";
    QTest::newRow("round to maximum") << 1.23456 << 1 << 4 << "1.2346";
    QTest::newRow("between limits") << 1.5 << 1 << 4 << "1.5";
    // 1.99996 to four places is 2.0000. The trailing zeros are dropped, then zeros are added back
    // up to the minimum of two.
    QTest::newRow("rounding drops zeros then pads") << 1.99996 << 2 << 4 << "2.00";
    QTest::newRow("rate format") << 7.8 << 4 << 8 << "7.8000";
    QTest::newRow("large number") << 1234567890.5 << 2 << 2 << "1234567890.50";
    QTest::newRow("zero") << 0.0 << 2 << 3 << "0.00";
    // Negative zero prints without a sign.
    QTest::newRow("negative zero cut") << -0.0 << 0 << 0 << "0";
    QTest::newRow("negative whole") << -7.0 << 2 << 2 << "-7.00";
    QTest::newRow("largest whole of 15 digits") << 999999999999999.0 << 0 << 2 << "999999999999999";
    // Past 15 significant digits the rest become zeros, so 1234567890123456 prints as
    // 1234567890123460.
    QTest::newRow("whole of 16 digits, 15 significant")
        << 1234567890123456.0 << 2 << 2 << "1234567890123460.00";
    QTest::newRow("just below a whole") << 4.9999999 << 0 << 8 << "4.9999999";
}

void TstRutinas::formatoDecimales()
{
    QFETCH(double, valor);
    QFETCH(int, minimo);
    QFETCH(int, maximo);
    QFETCH(QString, esperado);
    QCOMPARE(FormatoDecimales(valor, minimo, maximo), esperado);
}

void TstRutinas::conversiones()
{
    // EnteroDe trims blanks and gives 0 for text that isn't a whole number. It also gives 0 for a
    // number above the int limit of 2147483647, as 99999999999 is.
    QCOMPARE(EnteroDe(QStringLiteral(" 42 ")), 42);
    QCOMPARE(EnteroDe(QStringLiteral("abc")), 0);
    QCOMPARE(EnteroDe(QString()), 0);
    QCOMPARE(EnteroDe(QStringLiteral("99999999999")), 0);
    QCOMPARE(EnteroDeValor(QVariant()), 0);
    QCOMPARE(EnteroDeValor(QVariant(17)), 17);
    QCOMPARE(RealDe(QString()), 0.0);
    QCOMPARE(RealDe(QStringLiteral("x1")), 0.0);
    QCOMPARE(RealDe(QStringLiteral("-2.5")), -2.5);
    // 1e400 overflows a double and gives 0, the same as unreadable text.
    QCOMPARE(RealDe(QStringLiteral("1e400")), 0.0);
    QCOMPARE(RealCero(QStringLiteral(".5")), 0.5);
    QCOMPARE(RealCero(QStringLiteral("")), 0.0);
    QCOMPARE(TextoDeValor(QVariant(), QStringLiteral("n/d")), QStringLiteral("n/d"));
    // With true, everything but the number is stripped and an empty result becomes "0". With false
    // the text is only trimmed.
    QCOMPARE(TextoNumerico(QStringLiteral(" $12.50 "), true), QStringLiteral("12.50"));
    QCOMPARE(TextoNumerico(QStringLiteral("abc"), true), QStringLiteral("0"));
    QCOMPARE(TextoNumerico(QStringLiteral(""), true), QStringLiteral("0"));
    QCOMPARE(TextoNumerico(QStringLiteral(" abc "), false), QStringLiteral("abc"));
    QVERIFY(!EsEntero(QString()));
    QVERIFY(EsEntero(QStringLiteral("12")));
    QVERIFY(!EsEntero(QStringLiteral("1.2")));
    QVERIFY(EsNumero(QStringLiteral("1.2")));
    QVERIFY(!EsNumero(QStringLiteral("")));
    QVERIFY(!EsNumero(QStringLiteral("nan")));
    // EsFecha reads day/month/year and refuses days the month doesn't have.
    QVERIFY(EsFecha(QStringLiteral("31/12/2024")));
    QVERIFY(!EsFecha(QStringLiteral("31/02/2024")));
    QVERIFY(!EsFecha(QString()));
}

void TstRutinas::fechaISO_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valida");
    // Year first, with dashes or slashes, and two digits each for month and day. The date must
    // exist, so 29 February needs a leap year.
    QTest::newRow("dashes") << "2024-02-29" << true;
    QTest::newRow("slashes") << "2024/02/29" << true;
    QTest::newRow("not leap") << "2023-02-29" << false;
    QTest::newRow("short") << "2024-2-29" << false;
    QTest::newRow("day first") << "29-02-2024" << false;
    QTest::newRow("letters") << "2024-ab-01" << false;
    QTest::newRow("empty") << "" << false;
}

void TstRutinas::fechaISO()
{
    QFETCH(QString, texto);
    QFETCH(bool, valida);
    QDate d;
    QCOMPARE(FechaISO(texto, d), valida);
    // Every valid row is the same date, so one expected value serves all of them.
    if (valida)
        QCOMPARE(d, QDate(2024, 2, 29));
}

void TstRutinas::dividirCampos_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QStringList>("campos");
    // Leading, trailing and doubled delimiters each make an empty field.
    QTest::newRow("edges and double delimiter") << "|a||b|" << QStringList{"", "a", "", "b", ""};
    // Fields are trimmed before each tilde becomes a blank. That is why "~" gives " " (trimming
    // afterwards would have emptied it), and " y~z " gives "y z".
    QTest::newRow("trimmed, tilde is blank") << " x |~| y~z " << QStringList{"x", " ", "y z"};
    // An empty line gives one empty field, not none.
    QTest::newRow("empty line") << "" << QStringList{""};
}

void TstRutinas::dividirCampos()
{
    QFETCH(QString, linea);
    QFETCH(QStringList, campos);
    QCOMPARE(DividirCampos(linea, u'|'), campos);
}

void TstRutinas::dividirCSV_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<bool>("minusculas");
    QTest::addColumn<QStringList>("campos");
    QTest::newRow("quoted comma") << "1,\"a, b\",c" << false << QStringList{"1", "a, b", "c"};
    // Inside quotes, a doubled quote stands for one quote character.
    QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\",x" << false << QStringList{"say \"hi\"", "x"};
    QTest::newRow("trim and blanks") << " a , ,b " << false << QStringList{"a", "", "b"};
    QTest::newRow("lower") << "ABC,Def" << true << QStringList{"abc", "def"};
    // A trailing comma yields an empty last field.
    QTest::newRow("trailing comma") << "a," << false << QStringList{"a", ""};
}

void TstRutinas::dividirCSV()
{
    QFETCH(QString, linea);
    QFETCH(bool, minusculas);
    QFETCH(QStringList, campos);
    QCOMPARE(DividirCSV(linea, minusculas), campos);
}

void TstRutinas::listas()
{
    // After trimming, a field holding a comma or a quote is wrapped in quotes, with inner quotes
    // doubled. A plain field is left bare.
    QCOMPARE(CampoCSV(QStringLiteral(" a,b "), true), QStringLiteral("\"a,b\""));
    QCOMPARE(CampoCSV(QStringLiteral("say \"x\""), true), QStringLiteral("\"say \"\"x\"\"\""));
    // With the flag false, a blank field becomes "0".
    QCOMPARE(CampoCSV(QStringLiteral("  "), false), QStringLiteral("0"));
    QCOMPARE(CampoCSV(QStringLiteral("plain"), true), QStringLiteral("plain"));

    QString lista;
    // " 1 " is trimmed to "1". The empty item then adds nothing. "2" gets the separator before it
    // and "'" after it, giving "1,2'". With the fourth argument true, an empty item is added, so
    // only its separator appears.
    AgregarElemento(lista, QStringLiteral(" 1 "), QStringLiteral(","));
    AgregarElemento(lista, QString(), QStringLiteral(","));
    AgregarElemento(lista, QStringLiteral("2"), QStringLiteral(","), false, QStringLiteral("'"));
    QCOMPARE(lista, QStringLiteral("1,2'"));
    AgregarElemento(lista, QString(), QStringLiteral(","), true);
    QCOMPARE(lista, QStringLiteral("1,2',"));

    // Every empty field is kept, the trailing one included.
    QCOMPARE(Dividir(QStringLiteral("a||b|"), QStringLiteral("|")), (QStringList{"a", "", "b", ""}));
    const QStringList l{"x", "y"};
    // ElementoN counts from 1. Past the end it gives empty text, and position 0 gives "0" or empty
    // text according to the flag.
    QCOMPARE(ElementoN(l, 2), QStringLiteral("y"));
    QCOMPARE(ElementoN(l, 3, true), QString());
    QCOMPARE(ElementoN(l, 0, true), QStringLiteral("0"));
    QCOMPARE(ElementoN(l, 0, false), QString());
    QVERIFY(ContieneTexto(QStringLiteral("y"), l));
    // The comparison is case-sensitive.
    QVERIFY(!ContieneTexto(QStringLiteral("Y"), l));
    // Positions count from 1, and the result is relative to the start position. From 3, the "cd"
    // at 3 gives 1; from 4, the next "cd" at 7 gives 4. A result of 0 means not found.
    QCOMPARE(PosicionDesde(3, QStringLiteral("abcdefcd"), QStringLiteral("cd")), 1);
    QCOMPARE(PosicionDesde(4, QStringLiteral("abcdefcd"), QStringLiteral("cd")), 4);
    QCOMPARE(PosicionDesde(1, QStringLiteral("abc"), QStringLiteral("z")), 0);
    QCOMPARE(RellenarIzquierda(QStringLiteral("7"), 3, u'0'), QStringLiteral("007"));
    // Padding never cuts a text that is already longer.
    QCOMPARE(RellenarDerecha(QStringLiteral("abcd"), 3, u'.'), QStringLiteral("abcd"));
}

void TstRutinas::parteDefinicion_data()
{
    QTest::addColumn<QString>("definicion");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("alineacion");
    QTest::addColumn<QString>("resto");
    // An "A=x;" prefix gives the alignment: R and C are kept, and any other letter or no prefix
    // gives L. After the prefix, part 0 is the text up to the next ';' and part 2 everything after
    // it.
    QTest::newRow("right with rest") << "A=R;Total;0.00"
                                     << "Total"
                                     << "R"
                                     << "0.00";
    QTest::newRow("centre") << "A=C;Fecha"
                            << "Fecha"
                            << "C"
                            << "";
    QTest::newRow("other letter is left") << "A=X;Texto"
                                          << "Texto"
                                          << "L"
                                          << "";
    QTest::newRow("no prefix") << "Nombre;extra"
                               << "Nombre"
                               << "L"
                               << "extra";
}

void TstRutinas::parteDefinicion()
{
    QFETCH(QString, definicion);
    QFETCH(QString, titulo);
    QFETCH(QString, alineacion);
    QFETCH(QString, resto);
    QCOMPARE(ParteDefinicion(definicion, 0), titulo);
    QCOMPARE(ParteDefinicion(definicion, 1), alineacion);
    QCOMPARE(ParteDefinicion(definicion, 2), resto);
}

void TstRutinas::ajustarTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("ancho");
    QTest::addColumn<int>("maximo");
    QTest::addColumn<int>("minimo");
    QTest::addColumn<QString>("esperado");
    // Every character measures 10 pixels.
    QTest::newRow("fits in one line") << "ab cd" << 40 << 0 << 0 << QString::fromUtf8("ab·cd");
    // Words are measured without the blank between them: "ab" plus "cd" is 40 pixels, which fits
    // 40 but not 39. Lines are joined by "|", and words sharing a line by a middle dot.
    QTest::newRow("measured without the blank") << "ab cd" << 39 << 0 << 0 << "ab|cd";
    // A first word wider than the line goes on a line of its own, after an empty first line.
    QTest::newRow("wide first word leaves empty line") << "abcdef gh" << 40 << 0 << 0 << "|abcdef|gh";
    // Empty lines are added until the minimum count is reached.
    QTest::newRow("minimum lines") << "ab" << 40 << 0 << 3 << "ab||";
    // Each pair of words measures 40 pixels, so every word takes its own line. Lines beyond the
    // maximum of two are dropped.
    QTest::newRow("maximum lines") << "aa bb cc dd" << 20 << 2 << 0 << "aa|bb";
    // A run of blanks counts as one.
    QTest::newRow("double blanks") << "ab  cd" << 100 << 0 << 0 << QString::fromUtf8("ab·cd");
}

void TstRutinas::ajustarTexto()
{
    QFETCH(QString, texto);
    QFETCH(int, ancho);
    QFETCH(int, maximo);
    QFETCH(int, minimo);
    QFETCH(QString, esperado);
    const auto medir = [](const QString &t) { return int(t.size()) * 10; };
    QCOMPARE(AjustarTexto(texto, ancho, maximo, minimo, medir), esperado);
}

void TstRutinas::comodin_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("patron");
    QTest::addColumn<bool>("coincide");
    // ? takes exactly one character and * any run, even an empty one; letters match
    // case-sensitively.
    QTest::newRow("question") << "ABC"
                              << "A?C" << true;
    QTest::newRow("case sensitive") << "ABC"
                                    << "a*" << false;
    QTest::newRow("star matches all") << "anything"
                                      << "*" << true;
    QTest::newRow("star empty run") << "AC"
                                    << "A*C" << true;
    // Matching "bcd" right after "a" fails at the third character, so * must grow to "bc" before
    // the rest matches.
    QTest::newRow("backtracking") << "abcbcd"
                                  << "a*bcd" << true;
    QTest::newRow("too short") << "AB"
                               << "A?C" << false;
    // An empty text still matches a lone *.
    QTest::newRow("empty text") << ""
                                << "*" << true;
}

void TstRutinas::comodin()
{
    QFETCH(QString, texto);
    QFETCH(QString, patron);
    QFETCH(bool, coincide);
    QCOMPARE(Comodin(texto, patron), coincide);
}

void TstRutinas::citarSQL()
{
    // Each of backslash, both quotes, backspace, newline, return, tab, character 26 and NUL
    // becomes a backslash escape, with \Z and \0 for the last two. The whole text is then wrapped
    // in single quotes.
    const QString raro =
        QStringLiteral("a\\b'c\"d") + QChar(8) + QStringLiteral("\n\r\t") + QChar(26) + QChar(0);
    QCOMPARE(CitarSQL(raro), QStringLiteral("'a\\\\b\\'c\\\"d\\b\\n\\r\\t\\Z\\0'"));
    // A length limit cuts the text before quoting.
    QCOMPARE(CitarSQL(QStringLiteral("abcdef"), 3), QStringLiteral("'abc'"));
    // With no open documents connection the text is left as it is.
    QCOMPARE(EscaparTexto(QStringLiteral("O'Brien")), QStringLiteral("O'Brien"));
}

void TstRutinas::archivoTemporalEsExclusivo()
{
    // The extension is accepted with or without its dot.
    const QString a = ArchivoTemporal(QStringLiteral("fac"), QStringLiteral("xls"));
    const QString b = ArchivoTemporal(QStringLiteral("fac"), QStringLiteral(".xls"));
    QVERIFY(!a.isEmpty());
    QVERIFY(a != b);
    // The file already exists on return, so the test removes both files at the end.
    QVERIFY(QFileInfo::exists(a));
    QVERIFY(QFileInfo(a).fileName().startsWith(QLatin1String("fac")));
    QVERIFY(a.endsWith(QLatin1String(".xls")));
    QVERIFY(b.endsWith(QLatin1String(".xls")));
    QVERIFY(a.startsWith(CarpetaTemporal()));
    QFile::remove(a);
    QFile::remove(b);
}

void TstRutinas::versiones()
{
    // The fourth part is padded to three digits. A version with only three parts gives empty text.
    QCOMPARE(FormatoVersion(QStringLiteral("1.2.3.4")), QStringLiteral("1.2.3.004"));
    QCOMPARE(FormatoVersion(QStringLiteral("1.2.3")), QString());
    QVERIFY(VersionCorta().startsWith(QStringLiteral(" Versión ")));
    // /bin/sh yields empty text, while the test's own executable yields a non-empty one.
    QCOMPARE(VersionArchivo(QStringLiteral("/bin/sh")), QString());
    QVERIFY(!VersionArchivo(QCoreApplication::applicationFilePath()).isEmpty());
    QVERIFY(!UsuarioWindows().isEmpty());
}

QTEST_GUILESS_MAIN(TstRutinas)
#include "tst_rutinas.moc"
