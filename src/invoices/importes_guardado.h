#pragma once

#include "app/escritor_filas.h"
#include "app/resultado.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace nbx {

class ModeloFactura;

// (OpcionesV, Activapref / caracterspref / descrippref): a prefix put before short
// "Características", "Marca" and "Modelo" texts when they are stored.
struct OpcionesPrefijo
{
    bool activo = false;
    int largo = 0;
    QString prefijo;

    static OpcionesPrefijo leer(const QSqlDatabase &db);
};

// Header columns of `facturas` that come from the amounts (money in US$).
struct ImportesEncabezado
{
    int modo = 0;
    int posOtros = 0;
    QString chkCancela;
    double cambio = 1.0;
    double fob = 0.0;
    double cif = 0.0;
    double flete = 0.0;
    double seguro = 0.0;
    double otros = 0.0;
    double valorTransaccion = 0.0;
};

// Amount columns of one `facturas_detalle` row, and the three texts after the prefix rule.
struct ImportesLinea
{
    double elementos = 0.0;
    // Never 0: an empty or zero factor is stored as 1 (the quantity stays as shown).
    double factor = 1.0;
    double cantidad = 0.0;
    double cambio = 0.0;
    double valor = 0.0;
    double unitario = 0.0;
    double total = 0.0;
    double cif = 0.0;
    double totalCif = 0.0;
    double valorTransaccion = 0.0;
    double valorTransaccionDls = 0.0;
    QString caracteristicas;
    QString marca;
    QString modelo;
};

struct ImportesGuardado
{
    ImportesEncabezado encabezado;
    // One per line, in grid order (line i is stored as `id_linea` i + 1).
    QList<ImportesLinea> lineas;
    // Texts that the prefix would have made longer than their column; they are stored as typed.
    // The editor shows these warnings.
    QStringList avisos;
};

// What a save writes from the amounts of the model. sumasCoinciden: the checks before the save
// found the detail equal to the header in at least one of the two sum comparisons (FOB or CIF,
// transaction value); it lets the last line of a foreign-currency invoice take the cents that
// separate the lines from the header in US$.
ImportesGuardado CalcularImportesGuardado(const ModeloFactura &modelo, bool sumasCoinciden,
                                          const OpcionesPrefijo &prefijo);

// Column names and values, for the statements of the save.
Fila ColumnasEncabezado(const ImportesEncabezado &importes);
Fila ColumnasLinea(const ImportesLinea &importes);

// Updates the header row and the rows 1..N of the invoice with these amounts. Runs only inside
// the caller's transaction and stops at the first failure.
Resultado GuardarImportes(const QSqlDatabase &db, qint64 idFactura, const ImportesGuardado &importes);

} // namespace nbx
