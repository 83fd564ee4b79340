#pragma once

#include "app/resultado.h"

#include <QDate>
#include <QString>

namespace nbx {

class ModeloFactura;

// What CrearOficinaDemo made.
struct InformeOficinaDemo
{
    int documentos = 0;
    int contenedores = 0;
    int facturas = 0;
    int lineas = 0;
    int modificadas = 0;
    int conAdvertencias = 0;
    int vehiculos = 0;
    bool yaExistia = false;
};

// A small office for the demo database, made through the program's own edit objects and stores
// (so every row is one the program could have written): about 30 shipping documents with their
// containers over the three months before hoy, and 60 invoices of 1 to 40 classified lines with
// their amounts, item rows of vehicles, history rows (some invoices saved again later) and a few
// accepted warnings. The catalogues, importers, suppliers and users of the demo must be there.
// Nothing is done when the database already holds invoices or shipping documents. Runs on the
// session's documents connection; the program clock is moved to each document's moment and put
// back at the end.
Resultado CrearOficinaDemo(const QDate &hoy, InformeOficinaDemo &informe);

// The amounts of an invoice generated line by line: each line's dollar values and transaction
// value, the totals, and FOB as the sum of the lines' totals, which it returns.
double ImportesDeLineas(ModeloFactura &m);

} // namespace nbx
