#pragma once

#include "app/resultado.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>

namespace nbx {

// One box of the value-determination sheet.
struct CasillaDeterminacion
{
    QString numero;   // "39", "42.10", "44.5"
    QString etiqueta; // "Base de cálculo"
};

// The value-determination boxes of an invoice: 19 amounts stored in `facturas_determinacion`
// as positions 0..18 (0-1 boxes 39 and 40, 2-13 boxes 42.1 to 42.12, 14-18 boxes 44.1 to 44.5),
// the footers 41, 43, 45 and the customs value 46 = 41 + 43 - 45.
class DeterminacionValor
{
public:
    static constexpr int kCasillas = 19;
    static constexpr int kPrimeraA = 0, kUltimaA = 1;
    static constexpr int kPrimeraB = 2, kUltimaB = 13;
    static constexpr int kPrimeraC = 14, kUltimaC = 18;
    static constexpr int kCasillaPrecio = 0;      // 39
    static constexpr int kCasillaTransporte = 11; // 42.10
    static constexpr int kCasillaSeguro = 13;     // 42.12

    // The 19 boxes in stored order.
    static const std::array<CasillaDeterminacion, kCasillas> &casillas();
    // Footer labels of the three grids and of the bar below them.
    static QString etiqueta41();
    static QString etiqueta43();
    static QString etiqueta45();
    static QString etiqueta46();
    // Entries of `ComboOtros`: "<Ninguna>", then boxes 42.1 to 42.9 and 42.11 with their number.
    static QStringList opcionesOtros();
    // Position (2..13) of the box that receives the other expenses for a `pos_otros`; -1 for
    // none or an unknown value.
    static int posicionDeOtros(int posOtros);

    double valor(int posicion) const;
    void establecerValor(int posicion, double valor);
    void limpiar();

    // Footers: each the sum of its grid rounded to cents.
    double total41() const;
    double total43() const;
    double total45() const;
    // Customs value: round2(41 + 43 - 45).
    double casilla46() const;

    // Refresh before the page is shown and before every save. The amounts are those of the
    // header (the US$ twins for a foreign currency).
    void refrescar(double fob, double flete, double seguro, double otros, int posOtros);

    // Replaces the invoice's rows, inside the caller's transaction (refused outside one: a half
    // written sheet must go back with the rest of the save). Stops at the first failure and returns
    // it without showing anything; the caller rolls back and shows it.
    Resultado guardar(const QSqlDatabase &db, qint64 idFactura) const;
    // Reads the invoice's rows, row k into position k; missing rows are 0.
    bool cargar(const QSqlDatabase &db, qint64 idFactura);

private:
    double suma(int desde, int hasta) const;

    std::array<double, kCasillas> m_valores{};
};

} // namespace nbx
