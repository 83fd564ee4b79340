#pragma once

#include "app/datos.h"
#include "app/interlocutor.h"
#include "app/resultado.h"
#include "catalog/almacen_productos.h"
#include "catalog/arancel.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace nbx {

// A tariff line offered while the user types one: code, description, default unit, duty, VAT.
struct SugerenciaPartida
{
    QString codigo;
    QString descripcion;
    QString unidad;
    QString tarifa;
    QString iva;
};

// The two item windows a product opens.
enum class DetalleProducto { DescripcionesMinimas, Caracteristicas };

// Whether a tariff line takes minimum descriptions or characteristics: a tipo_catalogo 1 row of
// cat_iniciso_descripcion_caracteristicas for its first 4, 5, ... or 10 characters.
Resultado PartidaConDetalle(const QSqlDatabase &catalogos, const QString &partida, bool &aplica);

// The product record: one product being created or edited, its work copies, its picture and
// every flow of the window, without widgets. It talks to the user through its Interlocutor only;
// the window shows what the flows return and reads the state back.
class EdicionProducto
{
public:
    // Lookups and questions go to the given connections (documents: products and work copies,
    // catalogs: units, conditions, countries, tariff).
    explicit EdicionProducto(Interlocutor &interlocutor,
                             const QSqlDatabase &documentos = ConexionDocumentos(),
                             const QSqlDatabase &catalogos = ConexionCatalogos());
    ~EdicionProducto();
    EdicionProducto(const EdicionProducto &) = delete;
    EdicionProducto &operator=(const EdicionProducto &) = delete;

    // Creates the work copies, fills the lookups and, for an existing product, loads it with its
    // picture and child rows. A failure is returned and nothing is shown.
    Resultado iniciar(const ClaveProducto &clave, bool nuevo);
    // Called after every save (the list of products refreshes itself through it).
    void alGuardar(std::function<void()> refrescar) { m_alGuardar = std::move(refrescar); }

    bool esNuevo() const { return m_nuevo; }
    const ClaveProducto &claveAlmacenada() const { return m_almacenada; }
    // The form's values. The window writes what the user typed into it.
    Producto &producto() { return m_producto; }
    const Producto &producto() const { return m_producto; }

    const Listado &unidades() const { return m_unidades; }
    const Listado &estados() const { return m_estados; }
    const Listado &paises() const { return m_paises; }
    const Listado &importadores() const { return m_importadores; }
    const Listado &proveedores() const { return m_proveedores; }
    // The tariff lines that can be chosen (codes of 10 characters), by code.
    const QList<LineaArancel> &partidas() const { return m_partidas; }

    // Leaving the code of a new product: false when the code is already stored for the chosen
    // supplier and importer (the user was told, the code is cleared).
    bool salirCodigo();

    // The tariff line changed to texto: the suggestions are those lines that begin with it; a
    // complete line puts its description into both descriptions and its default unit into the unit.
    Resultado cambiarPartida(const QString &texto);
    const QList<SugerenciaPartida> &sugerencias() const { return m_sugerencias; }
    // Double click on a suggestion: its code, its unit, and its description when the declaration
    // description is empty.
    void elegirSugerencia(int indice);

    // "Agregar Imagen": asks for a file; false when none was chosen or it is no JPEG, PNG or BMP
    // picture (the user was told).
    bool agregarImagen();
    // "Eliminar imagen".
    void eliminarImagen();
    // The file the picture area shows; empty when there is none.
    const QString &rutaImagen() const { return m_rutaImagen; }
    QString carpetaImagenes() const { return m_carpeta; }

    // "Descripciones Minimas" / "Caracteristicas": the checks before the item window opens (the
    // user is told why not).
    bool puedeAbrirDetalle(DetalleProducto detalle);
    const TablasTrabajoProducto &trabajo() const { return *m_trabajo; }
    // After the item window accepted: the minimum description goes into both descriptions; the
    // characteristics text is rebuilt from the rows (when there are any).
    Resultado despuesDeDetalle(DetalleProducto detalle);

    struct Guardado
    {
        Resultado resultado;
        bool cerrar = false; // the window closes with OK
        bool otro = false;   // the form was cleared for another product
    };
    // "Guardar". cerrando: the window is closing anyway (no question about leaving).
    Guardado guardar(bool cerrando = false);
    // The code of the last product saved; nullopt when nothing was saved.
    const std::optional<QString> &codigoGuardado() const { return m_guardado; }

    // Drops the work copies (also done when the object goes).
    void cerrar();

private:
    Resultado llenarListas();
    Resultado cargar();
    Resultado unidadPredeterminada(const QString &partida, QString &unidad) const;
    Resultado partidaValida(const QString &partida, bool &valida) const;
    void borrarImagenQuitada();

    Interlocutor &m_interlocutor;
    QSqlDatabase m_documentos;
    QSqlDatabase m_catalogos;
    AlmacenProductos m_almacen;
    std::unique_ptr<TablasTrabajoProducto> m_trabajo;
    std::function<void()> m_alGuardar;

    bool m_nuevo = true;
    ClaveProducto m_almacenada;
    Producto m_producto;
    QString m_tipoCargado; // tipo_imagen as stored

    Listado m_unidades, m_estados, m_paises, m_importadores, m_proveedores;
    QList<LineaArancel> m_partidas;
    QList<SugerenciaPartida> m_sugerencias;

    QString m_carpeta;
    QString m_rutaImagen;  // source of the picture shown
    QString m_tipoQuitado; // extension of a picture removed with "Eliminar imagen"
    std::optional<QString> m_guardado;
};

} // namespace nbx
