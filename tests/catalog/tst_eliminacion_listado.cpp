/*
 * Tests EliminarFilaListado for the invoice, BL, product, tariff line and import format lists.
 * Each test seeds rows through the administrator connection and deletes one list row by its key,
 * plus the row's columns where the list needs them. It then checks the returned Eliminacion, the
 * parent, child and history tables, and the messages shown. A delete blocked by related invoices
 * or a signed declaration is refused with one warning. A failing child delete leaves every table
 * as it was, and a row already gone gives NoExiste with no message.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/eliminacion_listado.h"
#include "catalog/listados_catalogos.h"
#include "lists/listados_documentos.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QSqlQuery>
#include <QTest>

using namespace nbx;

namespace {
// The tables whose rows go with an invoice, with the column that names it.
const QList<std::pair<const char *, const char *>> kHijasFactura = {
    {"facturas_detalle", "id_factura"},
    {"facturas_determinacion", "id_factura"},
    {"facturas_serie", "id_factura"},
    {"facturas_vehiculos", "id_factura"},
    {"facturas_embarcaciones", "id_factura"},
    {"facturas_aeronaves", "id_factura"},
    {"facturas_maquinaria", "id_factura"},
    {"facturas_item_caracteristicas", "id_factura"},
    {"facturas_item_nombre_comercial", "id_factura"},
    {"dva_facturas", "id_factura"},
    {"dua_facturas", "id_factura"},
    {"duca_facturas", "id_factura"},
    {"facturas_documentos", "id_factura"},
    {"bl_facturas", "factura"},
    {"facturas_datos_adicionales", "id_factura"},
    {"facturas_descripcion", "id_factura"},
    {"factura_advertencias", "id_factura"},
};
} // namespace

// init clears the database before each test. cleanup drops the failing trigger in case a test
// stopped before removing it itself.
class TstEliminacionListado : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void facturaConTodasSusHijasEHistorial();
    void firmaDeLaDeclaracionDeUnaFactura_data();
    void firmaDeLaDeclaracionDeUnaFactura();
    void documentoConFacturasDaAmbosMotivos();
    void documentoConDeclaracionFirmada();
    void documentoLibreSeBorraConContenedores();
    void falloDeUnaHijaDejaTodoComoEstaba();
    void filaBorradaPorOtraEstacion();
    void productoSoloDeSuProveedorEImportador();
    void partidaSoloDeSuImportador();
    void formatoConSusPosicionesDeVehiculos();

private:
    void ejecutar(const QString &sql);
    int contar(const QString &sql);
    void crearFactura(int id);

    prueba::BaseDatosPrueba m_bd;
};

void TstEliminacionListado::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstEliminacionListado::init()
{
    m_bd.limpiar();
}

void TstEliminacionListado::cleanup()
{
    // IF EXISTS keeps cleanup harmless for the tests that never create the trigger.
    m_bd.ejecutarAdministrador(m_bd.baseDocumentos(), QStringLiteral("DROP TRIGGER IF EXISTS prueba_falla"));
}

// Rows, tables and triggers a test sets up: as the server's administrator.
void TstEliminacionListado::ejecutar(const QString &sql)
{
    QString error;
    // The administrator connection also allows CREATE TRIGGER, which the test connection is not
    // relied on for.
    QVERIFY2(m_bd.ejecutarAdministrador(m_bd.baseDocumentos(), sql, &error), qPrintable(error));
}

int TstEliminacionListado::contar(const QString &sql)
{
    // Returns -1 when the query fails or has no row, so a broken count never equals an expected 0
    // or 1.
    QSqlQuery q(m_bd.documentos());
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

void TstEliminacionListado::crearFactura(int id)
{
    // Example: id 1 gives number F-1 and series S1, which the history check below expects to be
    // copied.
    ejecutar(QStringLiteral("INSERT INTO facturas (id_factura, numero, serie) VALUES (%1, 'F-%1', 'S%1')")
                 .arg(id));
    for (const auto &[tabla, columna] : kHijasFactura) {
        // Every child table gets one row of this invoice; the others take their defaults.
        QString extra, valores;
        const QString t = QLatin1String(tabla);
        if (t == QLatin1String("facturas_detalle") || t == QLatin1String("facturas_serie") ||
            t == QLatin1String("facturas_vehiculos") || t == QLatin1String("facturas_embarcaciones") ||
            t == QLatin1String("facturas_aeronaves") || t == QLatin1String("facturas_maquinaria") ||
            t == QLatin1String("facturas_datos_adicionales") || t == QLatin1String("facturas_descripcion")) {
            // These tables also need a line number. The others get only the invoice column.
            extra = QStringLiteral(", id_linea");
            valores = QStringLiteral(", 1");
        }
        // The three-argument arg fills %1 to %3, then %4 gets the id and %5 the extra value. For
        // example, facturas_detalle with id 1 gives INSERT INTO facturas_detalle (id_factura,
        // id_linea) VALUES (1, 1), while bl_facturas gives INSERT INTO bl_facturas (factura)
        // VALUES (1).
        ejecutar(QStringLiteral("INSERT INTO %1 (%2%3) VALUES (%4%5)")
                     .arg(t, QLatin1String(columna), extra)
                     .arg(id)
                     .arg(valores));
    }
}

void TstEliminacionListado::facturaConTodasSusHijasEHistorial()
{
    crearFactura(1);
    crearFactura(2);
    prueba::PromptsGuion guion;
    // The list key for invoices is the id as text. No row columns are passed, because the invoice
    // list needs only the id.
    QCOMPARE(EliminarFilaListado(ConfiguracionListadoFacturas(), QStringLiteral("1"), {}),
             Eliminacion::Eliminada);
    // On failure this prints the unexpected message instead of a bare false.
    QVERIFY2(guion.vacio(), qPrintable(guion.vacio() ? QString() : guion.ultimo().texto));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM facturas")), 1);
    // Every child table loses invoice 1's row and keeps invoice 2's, so deletion is keyed by the
    // invoice column, including bl_facturas.factura.
    for (const auto &[tabla, columna] : kHijasFactura) {
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 1")
                            .arg(QLatin1String(tabla), QLatin1String(columna))),
                 0);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 2")
                            .arg(QLatin1String(tabla), QLatin1String(columna))),
                 1);
    }
    QSqlQuery h(m_bd.documentos());
    // Exactly one history row is expected, with the id, number, series, action ELIMINAR, an empty
    // description and the session user "prueba".
    QVERIFY(h.exec(
        QStringLiteral("SELECT sid, numero, serie, accion, descripcion, usuario FROM facturas_historico")));
    QVERIFY(h.next());
    QCOMPARE(h.value(0).toInt(), 1);
    QCOMPARE(h.value(1).toString(), QStringLiteral("F-1"));
    QCOMPARE(h.value(2).toString(), QStringLiteral("S1"));
    QCOMPARE(h.value(3).toString(), QStringLiteral("ELIMINAR"));
    QCOMPARE(h.value(4).toString(), QString());
    QCOMPARE(h.value(5).toString(), QStringLiteral("prueba"));
    QVERIFY(!h.next());
}

void TstEliminacionListado::firmaDeLaDeclaracionDeUnaFactura_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<int>("estado");
    QTest::addColumn<bool>("eliminada");
    // The test data treats dua state 3 and duca state 4 as signed, and state 2 as not signed.
    QTest::newRow("dua sin firma") << "dua" << 2 << true;
    QTest::newRow("dua firmada") << "dua" << 3 << false;
    QTest::newRow("duca sin firma") << "duca" << 2 << true;
    QTest::newRow("duca firmada") << "duca" << 4 << false;
}

void TstEliminacionListado::firmaDeLaDeclaracionDeUnaFactura()
{
    QFETCH(QString, tabla);
    QFETCH(int, estado);
    QFETCH(bool, eliminada);
    crearFactura(1);
    if (tabla == QLatin1String("dua")) {
        ejecutar(QStringLiteral("INSERT INTO dua (id_declaracion, estado) VALUES (50, %1)").arg(estado));
        ejecutar(QStringLiteral("UPDATE dua_facturas SET id_declaracion = 50 WHERE id_factura = 1"));
    } else {
        // duca keeps its state in duca_encabezado under id_duca, while the invoice link table
        // calls that same value id_declaracion.
        ejecutar(QStringLiteral("INSERT INTO duca_encabezado (id_duca, estado) VALUES (60, %1)").arg(estado));
        ejecutar(QStringLiteral("INSERT INTO duca_facturas (id_declaracion, id_factura) VALUES (60, 1)"));
    }
    prueba::PromptsGuion guion;
    const Eliminacion r = EliminarFilaListado(ConfiguracionListadoFacturas(), QStringLiteral("1"), {});
    QCOMPARE(r == Eliminacion::Eliminada, eliminada);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM facturas")), eliminada ? 0 : 1);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM facturas_detalle")), eliminada ? 0 : 1);
    if (!eliminada) {
        QCOMPARE(r, Eliminacion::Rechazada);
        QCOMPARE(guion.pedidos().size(), 1);
        QCOMPARE(guion.ultimo().titulo, QStringLiteral("Facturas"));
        QCOMPARE(guion.ultimo().icono, Icono::Aviso);
        // The refusal text is a fixed preamble followed by the reason after MOTIVO. No history row
        // is written for a refused delete.
        QCOMPARE(guion.ultimo().texto,
                 QStringLiteral("No es posible eliminar el registro seleccionado.\n\nMOTIVO:\n\n"
                                "Declaración asociada tiene firma electrónica"));
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM facturas_historico")), 0);
    }
}

void TstEliminacionListado::documentoConFacturasDaAmbosMotivos()
{
    ejecutar(QStringLiteral("INSERT INTO bl (id_bl, numero) VALUES (5, 'BL5')"));
    ejecutar(QStringLiteral("INSERT INTO facturas (id_factura, numero, id_bl) VALUES (1, 'F1', 5)"));
    prueba::PromptsGuion guion;
    // A BL with an invoice pointing at it is refused. The expected text lists both reasons, one
    // per line.
    QCOMPARE(EliminarFilaListado(ConfiguracionListadoBL(), QStringLiteral("5"), {}), Eliminacion::Rechazada);
    QCOMPARE(guion.ultimo().titulo, QStringLiteral("Conocimientos de embarque"));
    QCOMPARE(guion.ultimo().texto,
             QStringLiteral("No es posible eliminar el registro seleccionado.\n\nMOTIVO:\n\n"
                            "Datos relacionados: Facturas\nDeclaración asociada tiene firma electrónica"));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM bl")), 1);
}

void TstEliminacionListado::documentoConDeclaracionFirmada()
{
    ejecutar(QStringLiteral("INSERT INTO bl (id_bl, numero) VALUES (5, 'BL5'), (6, 'BL6')"));
    // BL 5 is linked to declaration 1 in state 3 and is refused. BL 6 is linked to declaration 2
    // in state 1 and is deleted.
    ejecutar(QStringLiteral("INSERT INTO duca_encabezado (id_duca, estado) VALUES (1, 3), (2, 1)"));
    ejecutar(QStringLiteral("INSERT INTO duca_bl (id_bl, id_declaracion) VALUES (5, 1), (6, 2)"));
    prueba::PromptsGuion guion;
    QCOMPARE(EliminarFilaListado(ConfiguracionListadoBL(), QStringLiteral("5"), {}), Eliminacion::Rechazada);
    QCOMPARE(EliminarFilaListado(ConfiguracionListadoBL(), QStringLiteral("6"), {}), Eliminacion::Eliminada);
    // A declaration signed after the list was shown still blocks the delete.
    ejecutar(QStringLiteral("INSERT INTO bl (id_bl, numero) VALUES (7, 'BL7')"));
    ejecutar(QStringLiteral("INSERT INTO dua (id_declaracion, estado) VALUES (9, 1)"));
    ejecutar(QStringLiteral("INSERT INTO dua_bl (id_bl, id_declaracion) VALUES (7, 9)"));
    // MotivoNoEliminar gives no reason while the declaration is in state 1.
    QVERIFY(MotivoNoEliminar(ConexionDocumentos(), QStringLiteral("bl"), QStringLiteral("7")).isEmpty());
    ejecutar(QStringLiteral("UPDATE dua SET estado = 3 WHERE id_declaracion = 9"));
    // The state is checked again at delete time, so the later change to 3 blocks BL 7. BL 5 and 7
    // remain.
    QCOMPARE(EliminarFilaListado(ConfiguracionListadoBL(), QStringLiteral("7"), {}), Eliminacion::Rechazada);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM bl")), 2);
}

void TstEliminacionListado::documentoLibreSeBorraConContenedores()
{
    ejecutar(QStringLiteral("INSERT INTO bl (id_bl, numero, serie) VALUES (5, 'BL5', 'X'), (6, 'BL6', '')"));
    ejecutar(
        QStringLiteral("INSERT INTO bl_contenedores (id_bl, numero) VALUES (5, 'A'), (5, 'B'), (6, 'C')"));
    // Links to invoice 0 count as free rows here: BL 5 is deleted together with them.
    ejecutar(QStringLiteral("INSERT INTO bl_facturas (id_bl, factura) VALUES (5, 0), (6, 0)"));
    prueba::PromptsGuion guion;
    QCOMPARE(EliminarFilaListado(ConfiguracionListadoBL(), QStringLiteral("5"), {}), Eliminacion::Eliminada);
    // Only BL 5's containers and links go. BL 6's single rows stay.
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM bl_contenedores")), 1);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM bl_facturas")), 1);
    // The history row copies BL 5's number and series X before the row is deleted.
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM bl_historico WHERE sid = 5 AND accion = 'ELIMINAR' "
                                   "AND numero = 'BL5' AND serie = 'X'")),
             1);
}

void TstEliminacionListado::falloDeUnaHijaDejaTodoComoEstaba()
{
    crearFactura(1);
    // Each delete from facturas_documentos raises an error from the server. That table comes in
    // the middle of the child list.
    ejecutar(QStringLiteral("CREATE TRIGGER prueba_falla BEFORE DELETE ON facturas_documentos FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'bloqueado'"));
    prueba::PromptsGuion guion;
    // The failure is reported as Fallida, and an "Error" message shows the server text.
    QCOMPARE(EliminarFilaListado(ConfiguracionListadoFacturas(), QStringLiteral("1"), {}),
             Eliminacion::Fallida);
    QVERIFY(guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("bloqueado")));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM facturas")), 1);
    // Every child table still has its one row, and the invoice and history are untouched, so the
    // whole delete was undone together.
    for (const auto &[tabla, columna] : kHijasFactura)
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))), 1);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM facturas_historico")), 0);
}

void TstEliminacionListado::filaBorradaPorOtraEstacion()
{
    prueba::PromptsGuion guion;
    // A key that no longer exists gives NoExiste for both lists, with no message and no history
    // row.
    QCOMPARE(EliminarFilaListado(ConfiguracionListadoFacturas(), QStringLiteral("99"), {}),
             Eliminacion::NoExiste);
    QCOMPARE(EliminarFilaListado(ConfiguracionImportacionDatos(), QStringLiteral("99"), {}),
             Eliminacion::NoExiste);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM facturas_historico")), 0);
    QVERIFY(guion.vacio());
}

void TstEliminacionListado::productoSoloDeSuProveedorEImportador()
{
    // Two suppliers share a name: only the ids the row carries tell them apart.
    ejecutar(QStringLiteral(
        "INSERT INTO proveedores (id_proveedor, nombre) VALUES (1, 'Prov O''Neil'), (2, 'Prov O''Neil')"));
    ejecutar(
        QStringLiteral("INSERT INTO importadores (id_importador, nombre) VALUES (3, 'Imp'), (4, 'Imp2')"));
    // Both tables hold X-1 for the pairs 2/3, 2/4 and 1/4. Only 2/3 may lose its row.
    for (const QString &tabla :
         {QStringLiteral("productos"), QStringLiteral("productos_descripciones_minimas")})
        ejecutar(QStringLiteral("INSERT INTO %1 (codigo, id_proveedor, id_importador) VALUES "
                                "('X-1', 2, 3), ('X-1', 2, 4), ('X-1', 1, 4)")
                     .arg(tabla));
    ejecutar(QStringLiteral(
        "INSERT INTO productos_caracteristicas (codigo, id_proveedor, id_importador, id_caracteristicas) "
        "VALUES ('X-1', 2, 3, 1), ('X-1', 2, 3, 2), ('X-1', 2, 4, 1)"));
    // Builds a six-column list row, then inserts the supplier and importer ids at their list
    // columns. Since insert shifts later entries, the result has eight entries.
    const auto fila = [](const QString &proveedor, const QString &importador) {
        QStringList f{QStringLiteral("X-1"),
                      QStringLiteral("Prov O'Neil"),
                      QStringLiteral("Imp"),
                      QString(),
                      QString(),
                      QString()};
        f.insert(kColumnaIdProveedorProducto, proveedor);
        f.insert(kColumnaIdImportadorProducto, importador);
        return f;
    };
    prueba::PromptsGuion guion;
    // Deleting X-1 for supplier 2 and importer 3 removes one product row, one minimum description
    // and both of that pair's characteristic rows. Only the 2/4 characteristic row remains.
    QCOMPARE(EliminarFilaListado(ConfiguracionProductos(), QStringLiteral("X-1"), fila("2", "3")),
             Eliminacion::Eliminada);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM productos")), 2);
    QCOMPARE(
        contar(QStringLiteral("SELECT COUNT(*) FROM productos WHERE id_proveedor = 2 AND id_importador = 3")),
        0);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM productos_descripciones_minimas")), 2);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM productos_caracteristicas")), 1);
    // Deleted meanwhile by another station: only then is it reported as gone.
    QCOMPARE(EliminarFilaListado(ConfiguracionProductos(), QStringLiteral("X-1"), fila("2", "3")),
             Eliminacion::NoExiste);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM productos")), 2);
    QVERIFY(guion.vacio());
}

void TstEliminacionListado::partidaSoloDeSuImportador()
{
    // The same line twice for importer 1 with other descriptions: only the row listed goes.
    ejecutar(
        QStringLiteral("INSERT INTO partida_importador (id, id_importador, codigo, descripcion) VALUES "
                       "(1, 1, '8471300000', 'A'), (2, 2, '8471300000', 'A'), (3, 1, '8471300000', 'B')"));
    ejecutar(QStringLiteral("INSERT INTO partida_proveedor (id, id_proveedor, codigo) VALUES "
                            "(1, 1, '8471300000'), (2, 2, '8471300000')"));
    prueba::PromptsGuion guion;
    // The row names id 3. Only that row is deleted, although row 1 has the same importer and line.
    QCOMPARE(EliminarFilaListado(ConfiguracionPartidas(true), QStringLiteral("8471300000"),
                                 {QStringLiteral("8471300000"), QStringLiteral("1"), QStringLiteral("Imp 1"),
                                  QStringLiteral("B"), QStringLiteral("3")}),
             Eliminacion::Eliminada);
    QSqlQuery q(m_bd.documentos());
    QVERIFY(q.exec(QStringLiteral("SELECT GROUP_CONCAT(id ORDER BY id) FROM partida_importador")) &&
            q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("1,2"));
    // For the supplier list the row names id 1. Only partida_proveedor row 1 is deleted.
    QCOMPARE(EliminarFilaListado(ConfiguracionPartidas(false), QStringLiteral("8471300000"),
                                 {QStringLiteral("8471300000"), QStringLiteral("1"), QStringLiteral("Prov"),
                                  QString(), QStringLiteral("1")}),
             Eliminacion::Eliminada);
    // contar reads the first row's value. After the delete, the only row left has supplier 2.
    QCOMPARE(contar(QStringLiteral("SELECT id_proveedor FROM partida_proveedor")), 2);
}

void TstEliminacionListado::formatoConSusPosicionesDeVehiculos()
{
    // Two formats, each with one detail field and some vehicle positions: format 1 has two, format
    // 2 has one.
    ejecutar(
        QStringLiteral("INSERT INTO aforo_archivos (id_archivo, descripcion) VALUES (1, 'A'), (2, 'B')"));
    ejecutar(
        QStringLiteral("INSERT INTO aforo_archivo_detalle (id_archivo, id_campo) VALUES (1, 1), (2, 1)"));
    ejecutar(QStringLiteral(
        "INSERT INTO aforo_archivos_vehiculos (id_archivo, id_campo) VALUES (1, 1), (1, 2), (2, 1)"));
    prueba::PromptsGuion guion;
    QCOMPARE(EliminarFilaListado(ConfiguracionImportacionDatos(), QStringLiteral("1"), {}),
             Eliminacion::Eliminada);
    // Format 1 loses its detail row and both vehicle positions. Format 2 keeps all of its rows.
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM aforo_archivo_detalle")), 1);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM aforo_archivos_vehiculos")), 1);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM aforo_archivos_vehiculos WHERE id_archivo = 2")), 1);
}

QTEST_MAIN(TstEliminacionListado)
#include "tst_eliminacion_listado.moc"
