/*
 * Holds the 19 amounts of the value-determination sheet and derives its footers and customs value.
 * The box list and the labels are fixed text; the amounts live in m_valores, indexed by stored
 * position. Writes through establecerValor ignore positions outside 0..18 and turn non-finite
 * values into 0. refrescar copies the header amounts into their boxes, guardar replaces the
 * invoice's stored rows inside the caller's transaction, and cargar reads them back.
 */
#include "invoices/determinacion_valor.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/escritor_filas.h"
#include "app/rutinas.h"

#include <cmath>

namespace nbx {

const std::array<CasillaDeterminacion, DeterminacionValor::kCasillas> &DeterminacionValor::casillas()
{
    // Built once, on the first call, and shared by every later caller; the order is that of the
    // stored positions 0 to 18.
    static const std::array<CasillaDeterminacion, kCasillas> c = {{
        {QStringLiteral("39"), QStringLiteral("Precio según factura")},
        {QStringLiteral("40"), QStringLiteral("Pagos indirectos y/o retroactivos")},
        {QStringLiteral("42.1"),
         QStringLiteral("Monto de la condición o de la contraprestación a que se refiere la casilla 25.1")},
        {QStringLiteral("42.2"), QStringLiteral("Monto de la reversión a que se refiere la casilla 26")},
        {QStringLiteral("42.3"),
         QStringLiteral("Gastos por comisiones y corretajes, salvo los de comisiones de compra")},
        {QStringLiteral("42.4"), QStringLiteral("Gastos y costos de envases y embalajes")},
        {QStringLiteral("42.5"),
         QStringLiteral(
             "Valor de los materiales, piezas y elementos, partes y artículos análogos utilizados para "
             "la producción de las mercancías importadas.")},
        {QStringLiteral("42.6"),
         QStringLiteral("Valor de las herramientas, matrices, moldes y elementos análogos utilizados para la "
                        "producción de las mercancías importadas")},
        {QStringLiteral("42.7"),
         QStringLiteral("Valor de los materiales consumidos en la producción de las mercancías importadas")},
        {QStringLiteral("42.8"),
         QStringLiteral(
             "Valor de ingeniería, creación y perfeccionamiento, trabajos artísticos, diseños y planos "
             "y croquis realizados fuera del país de importación y necesarios para la producción de "
             "las mercancías importadas")},
        {QStringLiteral("42.9"),
         QStringLiteral("Valor de los Cánones y derechos de licencia a que se reviere la casilla 26.1")},
        {QStringLiteral("42.10"),
         QStringLiteral(
             "Gastos de transporte de las mercancías importadas hasta el puerto o lugar de importación")},
        {QStringLiteral("42.11"),
         QStringLiteral(
             "Gastos de carga, descarga y manupulación ocasionados por el transporte de las mercancías "
             "importadas hasta el puerto o lugar de importación")},
        {QStringLiteral("42.12"), QStringLiteral("Costo del seguro")},
        {QStringLiteral("44.1"),
         QStringLiteral(
             "Gastos de construcción, armado, montaje, mantenimiento o asistencia técnica realizados "
             "después de la importación")},
        {QStringLiteral("44.2"),
         QStringLiteral("Costo del transporte posterior al puerto o lugar de importación")},
        {QStringLiteral("44.3"), QStringLiteral("Derechos e impuestos aplicables en el país de importación")},
        {QStringLiteral("44.4"), QStringLiteral("Monto de los intereses")},
        {QStringLiteral("44.5"), QStringLiteral("Otras deducciones legalmente aplicables")},
    }};
    return c;
}

QString DeterminacionValor::etiqueta41()
{
    return QStringLiteral("Precio realmente pagado o por pagar por las mercancías importadas (39+40)");
}

QString DeterminacionValor::etiqueta43()
{
    return QStringLiteral(
        "Total de ajustes al precio realmente pagado o por pagar (sumatoria de 42.1 a 42.12)");
}

QString DeterminacionValor::etiqueta45()
{
    return QStringLiteral(
        "Total deducciones al precio realmente pagado o por pagar por las mercancías importadas");
}

QString DeterminacionValor::etiqueta46()
{
    return QStringLiteral("Valor en aduana (41+43-45)");
}

QStringList DeterminacionValor::opcionesOtros()
{
    // "<Ninguna>" sits at index 0, so an entry's index in the list equals the pos_otros value
    // posicionDeOtros takes.
    QStringList r{QStringLiteral("<Ninguna>")};
    for (int pos = 1; pos <= 10; ++pos) {
        const CasillaDeterminacion &c = casillas()[posicionDeOtros(pos)];
        r.append(c.numero + QStringLiteral(" - ") + c.etiqueta);
    }
    return r;
}

// Example: pos_otros 1 gives position 2 (42.1), 9 gives 10 (42.9) and 10 gives 12 (42.11);
// position 11, which refrescar fills with the freight, is never returned.
int DeterminacionValor::posicionDeOtros(int posOtros)
{
    if (posOtros >= 1 && posOtros <= 9)
        return kPrimeraB + posOtros - 1;
    if (posOtros == 10)
        return kPrimeraB + 10; // 42.11
    return -1;
}

double DeterminacionValor::valor(int posicion) const
{
    // Reads outside 0..18 give 0 rather than failing.
    return (posicion >= 0 && posicion < kCasillas) ? m_valores[posicion] : 0.0;
}

void DeterminacionValor::establecerValor(int posicion, double valor)
{
    if (posicion >= 0 && posicion < kCasillas)
        m_valores[posicion] = std::isfinite(valor) ? valor : 0.0;
}

void DeterminacionValor::limpiar()
{
    m_valores.fill(0.0);
}

// No bounds check: it is called only with the group constants, which lie within 0..18.
double DeterminacionValor::suma(int desde, int hasta) const
{
    double s = 0.0;
    for (int i = desde; i <= hasta; ++i)
        s += m_valores[i];
    return round2(s);
}

double DeterminacionValor::total41() const
{
    return suma(kPrimeraA, kUltimaA);
}

double DeterminacionValor::total43() const
{
    return suma(kPrimeraB, kUltimaB);
}

double DeterminacionValor::total45() const
{
    return suma(kPrimeraC, kUltimaC);
}

double DeterminacionValor::casilla46() const
{
    // Adds the footers already rounded to cents and rounds again, so box 46 agrees with the
    // footers as shown.
    return round2(total41() + total43() - total45());
}

void DeterminacionValor::refrescar(double fob, double flete, double seguro, double otros, int posOtros)
{
    const int posicionOtros = posicionDeOtros(posOtros);
    // With a known pos_otros, group B is wiped before the other expenses are written, so an amount
    // left in a box chosen earlier does not stay; with none, group B keeps its amounts apart from
    // the two boxes written below.
    if (posicionOtros >= 0) {
        for (int i = kPrimeraB; i <= kUltimaB; ++i)
            m_valores[i] = 0.0;
        establecerValor(posicionOtros, otros);
    }
    // Written after the wipe, so freight and insurance survive it; the other expenses' position is
    // never 11 or 13.
    establecerValor(kCasillaPrecio, fob);
    establecerValor(kCasillaTransporte, flete);
    establecerValor(kCasillaSeguro, seguro);
}

Resultado DeterminacionValor::guardar(const QSqlDatabase &db, qint64 idFactura) const
{
    const QString proceso = QStringLiteral("GuardarDeterminacion()");
    // The refusal comes before anything is deleted.
    if (!EnTransaccion(db))
        return Resultado::fallo(QStringLiteral("La determinación del valor se guarda sólo dentro de la "
                                               "transacción del guardado de la factura."),
                                proceso);
    const QString tabla = QStringLiteral("facturas_determinacion");
    // The invoice's rows are deleted first and then all 19 positions are inserted, zeros included,
    // so cargar gets a full set back.
    if (Resultado r = BorrarFilas(db, tabla, Fila{{QStringLiteral("id_factura"), idFactura}}); !r)
        return r;
    InsercionMultiple filas(db, tabla,
                            {QStringLiteral("id_factura"), QStringLiteral("linea"), QStringLiteral("valor")});
    for (int i = 0; i < kCasillas; ++i) {
        // The first failed row is returned as it is; undoing the partial write is left to the
        // caller's rollback.
        if (Resultado r = filas.agregar({idFactura, i, m_valores[i]}); !r)
            return r;
    }
    return filas.terminar();
}

bool DeterminacionValor::cargar(const QSqlDatabase &db, qint64 idFactura)
{
    // Cleared first, so positions without a row read as 0 and a failed query leaves the sheet
    // empty.
    limpiar();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT linea, valor FROM facturas_determinacion WHERE id_factura = ? "
                           "ORDER BY linea"),
            {idFactura})) {
        MostrarError(TextoError(q), QStringLiteral("Factura"), QStringLiteral("CargarDatos()"));
        return false;
    }
    while (q.next())
        establecerValor(q.value(0).toInt(), q.value(1).toDouble());
    return true;
}

} // namespace nbx
