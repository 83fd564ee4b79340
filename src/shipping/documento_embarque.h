#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace nbx {

// Document types with a meaning of their own.
inline constexpr auto kTipoMaster = "704";
inline constexpr auto kTipoHouse = "714";

// One row of table bl as the editor shows it. Ids of catalogue rows are kept as the text the
// table stores; 0 in an integer id means "none".
struct DocumentoEmbarque
{
    qint64 id = 0;
    qint64 idImportador = 0;
    QString idTipo;
    QString numero;
    QString serie;
    QString guia;
    QDate fecha;
    QString idEmisor;
    int bultos = 0;
    QString idMarca;
    QString marcas;
    QString transportista;
    qint64 embarque = 0;
    qint64 destino = 0;
    QDate fechaManifiesto;
    qint64 blMaster = 0;
};

// Containers grid (modo 1) and equipment grid (modo 2).
enum class ModoContenedor { Dua = 1, Duca = 2 };

// One grid row. In the DUA grid tipo and entidad hold catalogue descriptions (they are looked
// up by description when stored); in the DUCA grid every catalogue value is its code.
struct FilaContenedor
{
    QString tipo;
    QString numero;
    QString entidad;
    QString marchamo;
    QString tipoEquipamiento;
    QString tamanio;
    QString tipoCarga;
    bool operator==(const FilaContenedor &) const = default;
};

// Whether a grid row is worth storing: a DUA row needs its container number; a DUCA row must
// not be wholly empty ("0" counts as empty for type, size and cargo type).
bool FilaDuaGuardable(const FilaContenedor &f);
bool FilaDucaGuardable(const FilaContenedor &f);

// The manifest may hold 35 characters for consignment notes, 20 for every other type.
int LimiteManifiesto(const QString &descripcionTipo);

} // namespace nbx
