#pragma once

#include "app/datos.h"
#include "app/interlocutor.h"
#include "app/resultado.h"
#include "items/vehiculos.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace nbx {

// How the user named the file of an import: by the text entry or the CSV entry of the menu,
// or by the general command (then its extension says).
enum class TipoArchivoVehiculos { SegunExtension, Texto, Csv };

// The vehicle list of one invoice line over the line's rows in the scratch copy of
// facturas_vehiculos that the invoice editor made: opening, the marks of the regime, the checks
// and the save (the line's rows replaced as one unit), the import from a supplier's file and the
// export of the grid.
class ListaVehiculos
{
public:
    ListaVehiculos(const QSqlDatabase &db, const QString &tabla, qint64 linea, const QString &factura,
                   const QString &partida, Interlocutor interlocutor = Interlocutor());

    ModeloVehiculos &modelo() { return m_modelo; }
    const Listado &marcas() const { return m_marcas; }
    const Listado &tipos() const { return m_tipos; }
    const Listado &combustibles() const { return m_combustibles; }
    // The units offered for the electric rating.
    static QStringList unidadesElectricas();

    // The lookup lists, the VIN rule of the office and the line's rows (one empty row when it has
    // none).
    Resultado abrir();
    // Captions for a regime and class (none: captions without marks, nothing asked). Without
    // configuration for a given regime or class the user is told once per list.
    Resultado marcar(const QString &regimen, const QString &clase);
    const QString &estado() const { return m_estado; }

    // Tonnage check (blocks), content check (the user may go on), then the line's rows replaced
    // in one transaction. On any stop or failure the scratch rows are as they were.
    Resultado guardar();

    // Loads the grid from a file through a format of kind "Listado de vehículos". The captions
    // lose their marks while the fields are matched and are marked again for the regime and
    // class given at the end. progreso(read, total) may stop a long file: nothing is loaded then.
    Resultado importar(TipoArchivoVehiculos tipo, const QString &regimen, const QString &clase,
                       const std::function<bool(qint64, qint64)> &progreso = {});

    // Writes the grid as text to a file the user names.
    Resultado exportar();

private:
    QString codigo(const Listado &lista, const QString &descripcion) const;
    Resultado importarArchivo(TipoArchivoVehiculos tipo, const std::function<bool(qint64, qint64)> &progreso);

    Interlocutor m_interlocutor;
    QSqlDatabase m_db;
    QString m_tabla;
    qint64 m_linea = 0;
    QString m_factura;
    QString m_partida;
    ModeloVehiculos m_modelo;
    Listado m_marcas;
    Listado m_tipos;
    Listado m_combustibles;
    QString m_estado;
    bool m_avisoSinConfiguracion = false;
};

} // namespace nbx
