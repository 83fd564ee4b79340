#pragma once

#include "app/interlocutor.h"
#include "items/almacen_items.h"
#include "items/documentos_soporte.h"
#include "items/modelo_documentos_soporte.h"
#include "items/modelo_lineas_documentos.h"

#include <QDate>
#include <QSqlDatabase>

#include <memory>
#include <optional>

namespace nbx {

// The supporting documents of an invoice's lines while the invoice editor is open, without any
// window: what each line needs (from doc_partida and the free-trade flag), the required-documents
// list, the documents of every line and the flows that add, import, export and accept them. The
// rows live here until aceptar() replaces the editor's scratch rows with them as one unit.
class EdicionDocumentosSoporte
{
public:
    // What the entry panel holds when "Agregar" runs.
    struct Entrada
    {
        QString tipo;    // type id; empty when none is chosen
        QString permiso; // permit id; empty when none is chosen
        QString prefijo; // put in front of the number ("permit-")
        QString numero;
        QDate expedicion; // null when the box is empty
        QDate vencimiento;
    };
    // What choosing an entry of the required-documents list puts into the entry panel.
    struct Eleccion
    {
        QString tipo;
        QString permiso;
        QString prefijo;
    };

    explicit EdicionDocumentosSoporte(Interlocutor interlocutor = {});
    ~EdicionDocumentosSoporte();
    EdicionDocumentosSoporte(const EdicionDocumentosSoporte &) = delete;
    EdicionDocumentosSoporte &operator=(const EdicionDocumentosSoporte &) = delete;

    // Reads the catalogues and the scratch rows and fills the line grid (filter on). A failure
    // was told to the user; the window must not be shown then.
    Resultado iniciar(const QSqlDatabase &db, const QString &tabla, const QList<LineaDocumentos> &lineas);

    const CatalogoDocumentos &catalogo() const { return m_catalogo; }
    ModeloLineasDocumentos *modeloLineas() const { return m_lineas.get(); }
    ModeloDocumentosSoporte *modeloDocumentos() const { return m_documentos.get(); }
    // The required-documents list, in the order found.
    const QList<RequisitoDocumento> &requeridos() const { return m_requeridos; }
    // On: only the lines that need some document are listed.
    bool filtro() const { return m_filtro; }
    // "Mostrar Todos" / "Filtrar": the line grid and the required list are made again, unchecked.
    void alternarFiltro();
    // The header of the check-box column: every row takes the opposite of the last click.
    void alternarTodas();
    // Checks exactly the lines that need the entry and says what the entry panel shows.
    Eleccion elegirRequisito(int indice);

    // "Agregar": checks the entry (a warning box on the first thing missing, Rechazo) and adds the
    // document to every checked line that has none of that type and permit yet. agregadas gets
    // the number of rows added.
    Resultado agregar(const Entrada &entrada, int *agregadas = nullptr);

    // "Carga CSV": asks for the file; the grid takes its rows, the rows that could not be taken
    // are listed. Cancelado when no file was chosen; a file that cannot be read changes nothing.
    Resultado cargarCSV();
    Resultado cargarCSV(const QString &ruta);
    // Writes the documents grid in the layout cargarCSV reads.
    Resultado exportarCSV();
    Resultado exportarCSV(const QString &ruta);

    // "&Aceptar": numbers with blanks are listed and need a yes to go on; then the scratch table
    // takes the grid's rows as one unit. Exito when written; anything else was told to the user
    // and the scratch rows are as they were.
    Resultado aceptar();

    // Read-only (a locked invoice): nothing is added, edited or accepted.
    void establecerSoloLectura(bool soloLectura);
    bool soloLectura() const { return m_soloLectura; }
    // The short date format read in CSV files after ISO; the workstation's by default.
    void establecerFormatoFecha(const QString &formato) { m_formatoFecha = formato; }

private:
    void llenarLineas();
    QDate hoy() const;

    Interlocutor m_interlocutor;
    std::unique_ptr<AlmacenItems> m_almacen;
    CatalogoDocumentos m_catalogo;
    std::unique_ptr<ModeloLineasDocumentos> m_lineas;
    std::unique_ptr<ModeloDocumentosSoporte> m_documentos;
    QList<LineaDocumentos> m_lineasFactura;
    QList<RequisitoDocumento> m_requeridos;
    QString m_formatoFecha;
    bool m_filtro = true;
    bool m_todas = false;
    bool m_soloLectura = false;
};

inline constexpr auto kTituloDocumentosItem = "Agregar Documentos";
inline constexpr auto kModuloDocumentosItem = "Documentos de soporte";
inline constexpr auto kModuloCargaDocumentos = "Carga Documentos";

} // namespace nbx
