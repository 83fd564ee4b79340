#pragma once

#include <QList>
#include <QString>

namespace nbx {

// One line of the log file: "[" time "]" title ">" description CR LF, with every ">" of the
// title doubled.
struct EntradaBitacora
{
    QString tiempo;
    QString titulo;
    QString descripcion;
    bool operator==(const EntradaBitacora &) const = default;
};

inline constexpr int kLimiteMostrarError = 1024;
inline constexpr int kLimiteReportarError = 204800;

QString FormatearEntrada(const EntradaBitacora &e);
// Lines without "[" or without a later "]" are dropped.
QList<EntradaBitacora> LeerEntradas(const QString &texto);
// Keeps the newest entries: from the newest backwards until the entry whose formatted length
// makes the sum reach the limit; that entry stays, older ones go.
void RecortarEntradas(QList<EntradaBitacora> &entradas, int limite);

// Appends an entry to the log file, trims it to the limit and rewrites the whole file.
bool AgregarEntradaBitacora(const QString &archivo, const EntradaBitacora &entrada, int limite);

} // namespace nbx
