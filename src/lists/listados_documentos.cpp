/*
 * Builds the SQL behind the shipping-document, invoice, consumption-process and homologated-item
 * list windows, and the window configurations that use it. Each query builder assembles a select
 * whose aliases are the visible column captions, a FROM text, a list of conditions and a trailing
 * clause. Bound values are collected in a scratch ConsultaListado, whose placeholders go into the
 * text, and are then copied into the query returned. The document and invoice builders choose
 * between a search path and a date-range path, and store their join and condition text in
 * Sistema(). The configuration functions call these builders through construirConsulta, so each
 * load builds a fresh query.
 */
#include "lists/listados_documentos.h"

#include "app/datos.h"
#include "app/prompts.h"
#include "app/sesion.h"

namespace nbx {

namespace {
// Captions carry blanks and symbols such as "Nº", so they pass through CitarIdentificador.
QString alias(const QString &titulo)
{
    return QStringLiteral(" AS ") + CitarIdentificador(titulo);
}

// The date condition of a list and, when set, its importer; the values go to the query.
QStringList condicionesFecha(ConsultaListado &c, const QString &columna, const FiltroListado &f,
                             const QString &finDia, const QString &columnaImportador)
{
    // Both bounds are bound values rather than text in the SQL. The end-of-day time comes from the
    // caller, because documents and invoices use different constants.
    const QString desde = c.agregarValor(InicioRango(f.desde));
    const QString hasta = c.agregarValor(FinRango(f.hasta, finDia));
    QStringList r = {u'(' + columna + QStringLiteral(" BETWEEN ") + desde + QStringLiteral(" AND ") + hasta +
                     u')'};
    // The importer test is added only when the caller names a column and the filter holds an
    // importer. The consumption list names no column, so it never filters by importer.
    if (!columnaImportador.isEmpty() && !f.importador.isEmpty())
        r.append(columnaImportador + QStringLiteral(" = ") + c.agregarValor(f.importador.toLongLong()));
    return r;
}

bool marcado(const QList<int> &campos, int i)
{
    // A search field past the end of the list counts as unchecked; any non-zero value counts as
    // checked.
    return i < campos.size() && campos.at(i) != 0;
}
} // namespace

QString InicioRango(const QDate &desde)
{
    return desde.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString FinRango(const QDate &hasta, const QString &finDia)
{
    return hasta.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + finDia;
}

// Only an ini value that reads exactly "1" after trimming turns the column on. A missing key
// defaults to "0".
bool MostrarFechaCreacion()
{
    return Ini()
               .leer(QStringLiteral("Opciones"), QStringLiteral("mostrarFechaCreacion"), QStringLiteral("0"))
               .trimmed() == QLatin1String("1");
}

FiltroListado FiltroDeSesion()
{
    const udfSistema &s = Sistema();
    FiltroListado f;
    // The current time is read once, so both fallbacks use the same instant.
    const QDateTime ahora = Ahora();
    // An unset session date falls back to today's date, for either bound.
    f.desde = (s.FechaDesde.isValid() ? s.FechaDesde : ahora).date();
    f.hasta = (s.FechaHasta.isValid() ? s.FechaHasta : ahora).date();
    bool ok = false;
    // The importer is kept only if it parses as an integer, and it is rewritten in canonical form,
    // so " 0042 " becomes "42". Any other text leaves the filter without an importer.
    const qlonglong importador = s.FiltroImportador.trimmed().toLongLong(&ok);
    if (ok)
        f.importador = QString::number(importador);
    return f;
}

ConsultaListado ConsultaListadoBL(const FiltroListado &f, bool fechaCreacion)
{
    QString select = QStringLiteral("SELECT b.id_bl") + alias(QStringLiteral("Registro")) +
                     QStringLiteral(", b.numero") + alias(QStringLiteral("Nº de documento")) +
                     QStringLiteral(", b.serie") + alias(QStringLiteral("Nº de serie")) +
                     QStringLiteral(", b.guia") + alias(QStringLiteral("Nº de manifiesto")) +
                     QStringLiteral(", i.nombre") + alias(QStringLiteral("Importador / Exportador")) +
                     QStringLiteral(", b.fecha") + alias(QStringLiteral("Fecha del documento"));
    // The creation date is the earliest history row, by id_registro, that records this BL being
    // added with the same number and series.
    if (fechaCreacion)
        select += QStringLiteral(
                      ", (SELECT h.fecha FROM bl_historico h WHERE h.sid = b.id_bl AND h.numero = b.numero "
                      "AND h.serie = b.serie AND h.accion = 'AGREGAR' AND h.descripcion = 'Se agregó BL.' "
                      "ORDER BY h.id_registro LIMIT 1)") +
                  alias(QStringLiteral("Fecha Creacion"));
    select += QStringLiteral(
                  ", IF((SELECT COUNT(*) FROM bl_advertencias a WHERE a.id_bl = b.id_bl) = 1, 'SI', 'NO')") +
              alias(QStringLiteral("Existe advertencias"));

    QString union_ =
        QStringLiteral("bl AS b LEFT JOIN importadores AS i ON (b.id_importador = i.id_importador)");
    // Values are collected here because the returned query can only be built once the condition
    // text, with its placeholders, is complete.
    ConsultaListado c;
    QStringList condiciones;
    QString resto = QStringLiteral("ORDER BY b.id_bl");
    if (f.conBusqueda()) {
        // The search text is bound once, as a contains-pattern, and placed in the LIKE of each
        // chosen column.
        const QString patron = c.agregarValor(PatronContiene(f.busqueda));
        static const char *const columnas[] = {"i.nombre", "b.numero", "b.guia",
                                               "b.marcas", "c.numero", "c.marchamo"};
        QStringList o;
        // Search field i selects columns[i]. Fields 4 and 5 are the container columns of alias c.
        for (int i = 0; i < 6; ++i) {
            if (marcado(f.campos, i))
                o.append(QLatin1String(columnas[i]) + QStringLiteral(" LIKE ") + patron +
                         QLatin1String(kEscapeLike));
        }
        // The container join is added only when a container column is searched, because c is
        // unknown otherwise. A BL with several matching containers would then come back once per
        // container, hence the grouping.
        if (marcado(f.campos, 4) || marcado(f.campos, 5)) {
            union_ += QStringLiteral(" LEFT JOIN bl_contenedores AS c ON (b.id_bl = c.id_bl)");
            // A document with several matching containers is listed once.
            resto = QStringLiteral("GROUP BY b.id_bl ORDER BY b.id_bl");
        }
        // A search with no field checked yields FALSE, an empty list, rather than every document.
        if (!o.isEmpty())
            condiciones.append(u'(' + o.join(QStringLiteral(" OR ")) + u')');
        else
            condiciones.append(QStringLiteral("FALSE"));
    } else {
        // The range is read from the date index alone and sorted by id before any row is
        // fetched, so the first rows leave the server at once.
        union_ = QStringLiteral("bl AS r JOIN ") +
                 union_.replace(QStringLiteral("bl AS b"), QStringLiteral("bl AS b ON (b.id_bl = r.id_bl)"));
        // replace edits union_ in place, and the result is prefixed, giving "bl AS r JOIN bl AS b
        // ON (b.id_bl = r.id_bl) LEFT JOIN importadores ...". The date is tested on r and the
        // importer on b.
        condiciones = condicionesFecha(c, QStringLiteral("r.fecha"), f, QLatin1String(kFinDiaDocumentos),
                                       QStringLiteral("b.id_importador"));
        resto = QStringLiteral("ORDER BY r.id_bl");
    }
    // The FROM text, the condition list and the trailing clause go in separately; the scratch
    // values follow.
    ConsultaListado r(select + QStringLiteral(" FROM ") + union_, condiciones, resto);
    r.agregarValores(c.valores());
    // The stored join is the one this query used, in either its date or its search form. The
    // stored condition holds the same placeholders, joined with AND.
    Sistema().UnionBL = union_;
    Sistema().CondicionBL = condiciones.join(QStringLiteral(" AND "));
    return r;
}

ConsultaListado ConsultaListadoFacturas(const FiltroListado &f, bool fechaCreacion)
{
    QString select = QStringLiteral("SELECT f.id_factura") + alias(QStringLiteral("Registro")) +
                     QStringLiteral(", f.numero") + alias(QStringLiteral("Numero")) +
                     QStringLiteral(", f.serie") + alias(QStringLiteral("Serie")) +
                     QStringLiteral(", f.fecha") + alias(QStringLiteral("Fecha")) +
                     QStringLiteral(", IFNULL(p.nombre, '')") + alias(QStringLiteral("Proveedor")) +
                     QStringLiteral(", IFNULL(i.nombre, '')") + alias(QStringLiteral("Importador")) +
                     QStringLiteral(", IFNULL(b.numero, '')") + alias(QStringLiteral("Doc. de embarque")) +
                     QStringLiteral(", IFNULL(b.serie, '')") + alias(QStringLiteral("Serie del Doc.")) +
                     QStringLiteral(", f.valor_transaccion") + alias(QStringLiteral("Valor de Transaccion")) +
                     QStringLiteral(", f.fob") + alias(QStringLiteral("Valor FOB")) +
                     QStringLiteral(", f.flete") + alias(QStringLiteral("Valor FLETE")) +
                     QStringLiteral(", f.seguro") + alias(QStringLiteral("Valor SEGURO")) +
                     QStringLiteral(", f.otros") + alias(QStringLiteral("Valor OTROS")) +
                     QStringLiteral(", f.cif") + alias(QStringLiteral("Valor CIF")) +
                     QStringLiteral(", f.id_incoterm") + alias(QStringLiteral("Incoterm")) +
                     QStringLiteral(", f.id_moneda") + alias(QStringLiteral("Moneda")) +
                     QStringLiteral(", p1.descripcion") + alias(QStringLiteral("Pais Origen")) +
                     QStringLiteral(", p2.descripcion") + alias(QStringLiteral("Pais Vendedor")) +
                     QStringLiteral(", p3.descripcion") + alias(QStringLiteral("Pais Emision")) +
                     QStringLiteral(", IF(f.modo = 0, 'FOB', 'CIF')") + alias(QStringLiteral("Modo Ingreso"));
    // As for shipping documents, but the history row is matched on the action alone, without a
    // description.
    if (fechaCreacion)
        select += QStringLiteral(", (SELECT h.fecha FROM facturas_historico h WHERE h.sid = f.id_factura "
                                 "AND h.numero = f.numero AND h.serie = f.serie AND h.accion = 'AGREGAR' "
                                 "ORDER BY h.id_registro LIMIT 1)") +
                  alias(QStringLiteral("Fecha Creacion"));
    // Advertencias counts the compared lines flagged with comparativa_error = 1. Existe
    // advertencias is SI as soon as one stored warning exists.
    select +=
        QStringLiteral(
            ", (SELECT COUNT(*) FROM cavoec_lineas_documento l WHERE l.nofacturalocal = f.id_factura "
            "AND l.comparativa_error = 1)") +
        alias(QStringLiteral("Advertencias")) +
        QStringLiteral(", IF(EXISTS(SELECT 1 FROM factura_advertencias a WHERE a.id_factura = f.id_factura), "
                       "'SI', 'NO')") +
        alias(QStringLiteral("Existe advertencias"));

    // The prefix goes before the names of the catalogue tables (countries, marks).
    const QString cat = PrefijoCatalogos();
    ConsultaListado c;
    QStringList condiciones;
    QString resto = QStringLiteral("ORDER BY f.id_factura");
    const bool busqueda = f.conBusqueda();
    // Searches inner-join providers and importers, so invoices missing either drop out of search
    // results. The date list keeps them, with empty names through IFNULL.
    const QString tipoUnion = busqueda ? QStringLiteral(" INNER JOIN ") : QStringLiteral(" LEFT JOIN ");
    QString union_ = QStringLiteral("facturas AS f") + tipoUnion +
                     QStringLiteral("proveedores AS p ON (f.id_proveedor = p.id_proveedor)") + tipoUnion +
                     QStringLiteral("importadores AS i ON (f.id_importador = i.id_importador)") +
                     QStringLiteral(" LEFT JOIN ") + cat +
                     QStringLiteral("paises AS p1 ON (f.id_pais_origen = p1.id_pais)") +
                     QStringLiteral(" LEFT JOIN ") + cat +
                     QStringLiteral("paises AS p2 ON (f.id_pais_vendedor = p2.id_pais)") +
                     QStringLiteral(" LEFT JOIN ") + cat +
                     QStringLiteral("paises AS p3 ON (f.id_pais_emision = p3.id_pais)") +
                     QStringLiteral(" LEFT JOIN bl AS b ON (f.id_bl = b.id_bl)");
    if (busqueda) {
        const QString patron = c.agregarValor(PatronContiene(f.busqueda));
        // Field indices: 0 to 2 are the invoice number, importer and provider; 3 to 6 are detail
        // columns; 7 is the VIN; 8 is the mark description.
        static const char *const columnas[] = {
            "f.numero", "i.nombre",      "p.nombre", "d.descripcion", "d.caracteristicas",
            "d.marca",  "d.cod_fabrica", "v.vin",    "m.descripcion"};
        QStringList o;
        for (int i = 0; i < 9; ++i) {
            if (marcado(f.campos, i))
                o.append(QLatin1String(columnas[i]) + QStringLiteral(" LIKE ") + patron +
                         QLatin1String(kEscapeLike));
        }
        bool varias = false;
        // The detail and vehicle joins are inner, so a search on their columns only finds invoices
        // that have such rows. Each matching row would repeat the invoice, hence the grouping.
        if (marcado(f.campos, 3) || marcado(f.campos, 4) || marcado(f.campos, 5) || marcado(f.campos, 6)) {
            union_ += QStringLiteral(" INNER JOIN facturas_detalle AS d ON (d.id_factura = f.id_factura)");
            varias = true;
        }
        // A search on the mark description (field 8) needs the vehicle join as well, because m is
        // joined through v.id_marca.
        if (marcado(f.campos, 7) || marcado(f.campos, 8)) {
            union_ += QStringLiteral(" INNER JOIN facturas_vehiculos AS v ON (v.id_factura = f.id_factura)");
            varias = true;
        }
        if (marcado(f.campos, 8))
            union_ += QStringLiteral(" INNER JOIN ") + cat +
                      QStringLiteral("marcas AS m ON (m.id_marca = v.id_marca)");
        // An invoice with several matching lines or vehicles is listed once.
        if (varias)
            resto = QStringLiteral("GROUP BY f.id_factura ORDER BY f.id_factura");
        // No checked field gives FALSE, as for shipping documents.
        condiciones.append(o.isEmpty() ? QStringLiteral("FALSE")
                                       : u'(' + o.join(QStringLiteral(" OR ")) + u')');
    } else {
        // As for shipping documents: the date index drives, the invoice row is fetched by its id.
        union_ = QStringLiteral("facturas AS r JOIN ") +
                 union_.replace(QStringLiteral("facturas AS f"),
                                QStringLiteral("facturas AS f ON (f.id_factura = r.id_factura)"));
        // The replace gives "facturas AS r JOIN facturas AS f ON (f.id_factura = r.id_factura)
        // ...". The date is tested on r and the importer on f.
        condiciones = condicionesFecha(c, QStringLiteral("r.fecha"), f, QLatin1String(kFinDiaFacturas),
                                       QStringLiteral("f.id_importador"));
        resto = QStringLiteral("ORDER BY r.id_factura");
    }
    ConsultaListado r(select + QStringLiteral(" FROM ") + union_, condiciones, resto);
    r.agregarValores(c.valores());
    // As for shipping documents, the join and condition this query used are kept for other code.
    Sistema().UnionFacturas = union_;
    Sistema().CondicionFacturas = condiciones.join(QStringLiteral(" AND "));
    return r;
}

ConsultaListado ConsultaProcesosConsumo(const FiltroListado &f)
{
    const QString select = QStringLiteral("SELECT a.id_registrocons") + alias(QStringLiteral("No")) +
                           QStringLiteral(", a.fecha_hora") + alias(QStringLiteral("Fecha Hora")) +
                           QStringLiteral(", a.usuario") + alias(QStringLiteral("Usuario")) +
                           QStringLiteral(", a.id_solicitud") + alias(QStringLiteral("Solicitud")) +
                           QStringLiteral(", IF(a.estado = '0', 'INGRESADO', 'PROCESADO')") +
                           alias(QStringLiteral("Estatus")) + QStringLiteral(", e.division") +
                           alias(QStringLiteral("Division")) + QStringLiteral(", e.cod_emp") +
                           alias(QStringLiteral("Cod EMP")) + QStringLiteral(", e.embarque") +
                           alias(QStringLiteral("Embarque")) + QStringLiteral(", e.ref_embarque") +
                           alias(QStringLiteral("Ref. Embarque")) + QStringLiteral(", e.data_embarque") +
                           alias(QStringLiteral("Fecha Embarque")) + QStringLiteral(", e.doc_transporte") +
                           alias(QStringLiteral("Doc. Transporte")) +
                           QStringLiteral(" FROM cavoec_request AS a JOIN cavoec_encabezado AS e ON "
                                          "(a.id_registrocons = e.id_registrocons)");
    ConsultaListado c;
    // The consumption list filters a.fecha_hora with the documents' end-of-day time.
    const QStringList condiciones =
        condicionesFecha(c, QStringLiteral("a.fecha_hora"), f, QLatin1String(kFinDiaDocumentos), QString());
    // Rows are ordered by request id, not by the registro used as the list key.
    ConsultaListado r(select, condiciones, QStringLiteral("ORDER BY a.id_request"));
    r.agregarValores(c.valores());
    // This writes the invoice condition slot of Sistema(), so the slot holds the condition of
    // whichever query, this one or the invoice list, was built last.
    Sistema().CondicionFacturas = condiciones.join(QStringLiteral(" AND "));
    return r;
}

ConsultaListado ConsultaPartidasHomologadas()
{
    // No conditions and no bound values: the list is fixed.
    return ConsultaListado(
        QStringLiteral("SELECT id") + alias(QStringLiteral("No")) + QStringLiteral(", codigo") +
            alias(QStringLiteral("Codigo")) + QStringLiteral(", numero") + alias(QStringLiteral("Numero")) +
            QStringLiteral(", partida_unidad") + alias(QStringLiteral("Partida Unidad")) +
            QStringLiteral(", descripcion") + alias(QStringLiteral("Descripcion")) +
            QStringLiteral(", partida_profile") + alias(QStringLiteral("Partida Profile")) +
            QStringLiteral(", partida_mexico") + alias(QStringLiteral("Partida Mexico")) +
            QStringLiteral(", partida_ca") + alias(QStringLiteral("Partida CA")) +
            QStringLiteral(" FROM cavoec_partidas_homologadas"),
        {}, QStringLiteral("ORDER BY id"));
}

ConfiguracionListado ConfiguracionListadoBL()
{
    const QString cat = PrefijoCatalogos();
    ConfiguracionListado c;
    c.tabla = QStringLiteral("bl");
    c.campoClave = QStringLiteral("id_bl");
    c.tituloClave = QStringLiteral("Registro");
    c.titulo = QStringLiteral("Conocimientos de embarque");
    c.tituloImpresion = QStringLiteral("Conocimiento de embarque");
    // MostrarFechaCreacion is read each time the query is built, so a changed ini option applies
    // on the next load.
    c.construirConsulta = [](const FiltroListado &f) { return ConsultaListadoBL(f, MostrarFechaCreacion()); };
    c.hijas =
        LeerTablasHijas({QStringLiteral("bl_contenedores,id_bl,0"), QStringLiteral("bl_facturas,id_bl,0")});
    // The captions are joined with '|' into one string.
    c.titulosColumnas = QStringList{QStringLiteral("Identificador"),
                                    QStringLiteral("Importador"),
                                    QStringLiteral("Tipo de documento"),
                                    QStringLiteral("Número"),
                                    QStringLiteral("Manifiesto"),
                                    QStringLiteral("Fecha"),
                                    QStringLiteral("Emisor"),
                                    QStringLiteral("INCOTERM"),
                                    QStringLiteral("Bultos"),
                                    QStringLiteral("Tipo de bulto"),
                                    QStringLiteral("Tipo de marca"),
                                    QStringLiteral("Marcas"),
                                    QStringLiteral("Puerto de embarque"),
                                    QStringLiteral("Puerto destino"),
                                    QStringLiteral("Transportista")}
                            .join(u'|');
    // Each entry names a bl column, then a catalogue table with its key and caption columns;
    // catalogue tables carry the cat prefix. The document-type entry adds a fifth part, sub_tipo =
    // 1, and both embarque and destino read ubicaciones.
    c.listas = {QStringLiteral("id_importador,importadores,id_importador,nombre"),
                QStringLiteral("id_tipo,") + cat +
                    QStringLiteral("tipo_documento,id_tipo,descripcion,sub_tipo = 1"),
                QStringLiteral("id_emisor,") + cat + QStringLiteral("emisores_doc,id_emisor,descripcion"),
                QStringLiteral("tipo_bultos,") + cat + QStringLiteral("tipo_bulto,id_tipo,descripcion"),
                QStringLiteral("id_incoterm,") + cat + QStringLiteral("incoterms,id_incoterms,descripcion"),
                QStringLiteral("id_marca,") + cat + QStringLiteral("tipo_marcas,id_tipo,descripcion"),
                QStringLiteral("embarque,") + cat + QStringLiteral("ubicaciones,id_ubicacion,descripcion"),
                QStringLiteral("destino,") + cat + QStringLiteral("ubicaciones,id_ubicacion,descripcion")};
    c.ventanaEspecial = true;
    c.panelInformacion = true;
    c.panelFechas = true;
    c.adicionales = {BotonAdicional{QStringLiteral("Copiar"), 8},
                     BotonAdicional{QStringLiteral("Prorratear"), 6},
                     BotonAdicional{QStringLiteral("Requerimiento de partidas"), 7},
                     BotonAdicional{QStringLiteral("Historial"), 9}};
    c.visibles = {BotonListado::CopiarVariasFacturas, BotonListado::CargarBL};
    // Selects one row by its numeric key, which is appended to valores; the row's other values are
    // unused.
    c.condicionFila = [](const QString &clave, const QStringList &, QList<ValorListado> &valores) {
        return CondicionClave(QStringLiteral("b.id_bl"), clave.toLongLong(), valores);
    };
    // A new document may fall outside the loaded dates: the list is read again.
    c.recargaNuevo = RecargaRegistro::Listado;
    // The selected key is published to the session as text.
    c.publicarSeleccion = [](const QString &clave) { sesion().IdBLSeleccionado = clave; };
    return c;
}

ConfiguracionListado ConfiguracionListadoFacturas()
{
    ConfiguracionListado c;
    c.tabla = QStringLiteral("facturas");
    c.campoClave = QStringLiteral("id_factura");
    c.tituloClave = QStringLiteral("Registro");
    c.titulo = QStringLiteral("Facturas");
    c.construirConsulta = [](const FiltroListado &f) {
        return ConsultaListadoFacturas(f, MostrarFechaCreacion());
    };
    // For invoices, only the importer is offered as a lookup list.
    c.listas = {QStringLiteral("id_importador,importadores,id_importador,nombre")};
    // The line-detail tables without a list of their own go with the invoice as well, and so do
    // its stored warnings.
    c.hijas = LeerTablasHijas({
        QStringLiteral("facturas_detalle,id_factura,0"),
        QStringLiteral("facturas_determinacion,id_factura,0"),
        QStringLiteral("facturas_serie,id_factura,0"),
        QStringLiteral("facturas_vehiculos,id_factura,0"),
        QStringLiteral("facturas_embarcaciones,id_factura,0"),
        QStringLiteral("facturas_aeronaves,id_factura,0"),
        QStringLiteral("facturas_maquinaria,id_factura,0"),
        QStringLiteral("facturas_item_caracteristicas,id_factura,0"),
        QStringLiteral("facturas_item_nombre_comercial,id_factura,0"),
        QStringLiteral("dva_facturas,id_factura,0"),
        QStringLiteral("dua_facturas,id_factura,0"),
        QStringLiteral("duca_facturas,id_factura,0"),
        QStringLiteral("facturas_documentos,id_factura,0"),
        QStringLiteral("bl_facturas,factura,0"),
        QStringLiteral("facturas_datos_adicionales,id_factura,0"),
        QStringLiteral("facturas_descripcion,id_factura,0"),
        QStringLiteral("factura_advertencias,id_factura,0"),
    });
    c.ventanaEspecial = true;
    // The ampersand makes N the button's Qt mnemonic.
    c.textoNuevo = QStringLiteral("&Nueva");
    c.panelInformacion = true;
    c.panelFechas = true;
    c.adicionales = {BotonAdicional{QStringLiteral("Copiar"), 8},
                     BotonAdicional{QStringLiteral("Imprimir"), 7},
                     BotonAdicional{QStringLiteral("Historial"), 9}, BotonAdicional{}};
    c.visibles = {BotonListado::ValidarFacturas, BotonListado::Compartir, BotonListado::GenerarFacturas};
    c.condicionFila = [](const QString &clave, const QStringList &, QList<ValorListado> &valores) {
        return CondicionClave(QStringLiteral("f.id_factura"), clave.toLongLong(), valores);
    };
    c.recargaNuevo = RecargaRegistro::Listado;
    c.publicarSeleccion = [](const QString &clave) { sesion().IdFacturaSeleccionada = clave; };
    return c;
}

ConfiguracionListado ConfiguracionProcesosConsumo()
{
    ConfiguracionListado c;
    c.tabla = QStringLiteral("cavoec_request");
    // "No" is the alias the query gives id_registrocons, so the key is read by its caption.
    c.campoClave = QStringLiteral("No");
    c.tituloClave = QStringLiteral("No");
    c.titulo = QStringLiteral("Control de Procesos de Consumo");
    c.construirConsulta = [](const FiltroListado &f) { return ConsultaProcesosConsumo(f); };
    c.ventanaEspecial = true;
    c.ocultos = {BotonListado::Editar, BotonListado::Exportar, BotonListado::Borrar};
    c.panelInformacion = true;
    c.panelFechas = true;
    c.recargaNuevo = RecargaRegistro::Listado;
    // c.conexion is read before anything here sets it, and is captured by value together with the
    // window title. If that connection is invalid, the check uses ConexionDocumentos() when it
    // runs.
    const QSqlDatabase db = c.conexion;
    const QString titulo = c.tituloVentana();
    c.puedeProcesar = [db, titulo](const QString &clave) {
        // The state of the registro's first request row, the one with the lowest id_request,
        // decides.
        const QString estado =
            ZValue(db.isValid() ? db : ConexionDocumentos(),
                   QStringLiteral("SELECT estado FROM cavoec_request WHERE id_registrocons = ? "
                                  "ORDER BY id_request LIMIT 1"),
                   QStringLiteral("estado"), {clave});
        // Only "0", which the list shows as INGRESADO, lets processing go on. Any other state, or
        // no row at all, gives the warning and a refusal.
        if (estado == QLatin1String("0"))
            return true;
        prompts().avisar(titulo, QStringLiteral("No se puede generar un registro que ya fue procesado"));
        return false;
    };
    return c;
}

ConfiguracionListado ConfiguracionPartidasHomologadas()
{
    ConfiguracionListado c;
    c.tabla = QStringLiteral("cavoec_partidas_homologadas");
    c.campoClave = QStringLiteral("No");
    c.tituloClave = QStringLiteral("No");
    c.titulo = QStringLiteral("Registro de Partidas Homologado");
    // A fixed query is set instead of construirConsulta, and there is no date panel.
    c.consulta = ConsultaPartidasHomologadas();
    c.ocultos = {BotonListado::Nuevo, BotonListado::Editar, BotonListado::Exportar, BotonListado::Borrar,
                 BotonListado::ProcesarRegistro};
    // CSV loading is the one extra action offered.
    c.visibles = {BotonListado::CargarCSV};
    return c;
}

bool DocumentoParaRequerimiento(const QString &idBl, QString &idDocumento)
{
    const QSqlDatabase db = ConexionDocumentos();
    // A BL whose master is set (not empty and not "0") is handled through its master. An empty
    // result, as when there is no row, keeps the BL itself.
    const QString master = ZValue(db, QStringLiteral("SELECT bl_master FROM bl WHERE id_bl = ?"),
                                  QStringLiteral("bl_master"), {idBl});
    idDocumento = (master.isEmpty() || master == QLatin1String("0")) ? idBl : master;
    // idDocumento is set before this check, so it holds the chosen id even when false is returned.
    if (!ZExists(db, QStringLiteral("SELECT 1 FROM facturas WHERE id_bl = ? LIMIT 1"), {idDocumento})) {
        prompts().avisar(QStringLiteral("Imprimir"),
                         QStringLiteral("El documento seleccionado no tiene facturas relacionadas"));
        return false;
    }
    return true;
}

} // namespace nbx
