/*
 * Each test clears the database, loads the minimal-description catalogue and creates new item
 * tables, then opens an EdicionCaracteristicas or EdicionNombreComercial on a DestinoMinimas that
 * names the target table and the line or product key. Button answers queued on m_guion reply to
 * the questions the editors raise, and the prompts are read back as "title: first paragraph"
 * strings. Results are checked three ways: the grid through modelo(), the stored rows through
 * Filas, and the prompt texts, so each rule is proven both by what is asked and by what is kept.
 */
#include "app/datos.h"
#include "app/interlocutor.h"
#include "app/sesion.h"
#include "app/texto_archivo.h"
#include "items/edicion_caracteristicas.h"
#include "items/edicion_nombre_comercial.h"
#include "items/filas_minimas.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/datos_minimas.h"
#include "support/prompts_guion.h"

#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <memory>

using namespace nbx;
using prueba::Valor;

namespace {

// The rows of a scratch table as "orden/numero etiqueta valor descripcion texto" lines.
QStringList Filas(const QSqlDatabase &db, const QString &tabla, const QString &dueno = "orden",
                  const QString &numero = "id_caracteristicas")
{
    // The arguments are pasted into the SQL text; dueno may be an expression such as a CONCAT of
    // the product key and numero a literal "0", and ORDER BY 1, 2 sorts by owner then number so
    // the list does not depend on storage order.
    QSqlQuery q(db);
    q.exec("SELECT " + dueno + ", " + numero +
           ", nombre_catalogo, valor_catalogo, descripcion_catalogo, texto FROM " +
           CitarNombreCalificado(tabla) + " ORDER BY 1, 2");
    QStringList r;
    // Six fields joined by single spaces; an empty texto leaves a trailing space, as in "2 1 MATER
    // MAD MADERA ".
    while (q.next())
        r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toString(), q.value(4).toString(), q.value(5).toString()}
                 .join(' ');
    return r;
}

QStringList Preguntas(const prueba::PromptsGuion &g)
{
    QStringList r;
    // Only the part before the first blank line is kept, so "Cargar caracteristias segun
    // partida\n\n¿Confirma ...?" under "Confirmar" becomes "Confirmar: Cargar caracteristias segun
    // partida".
    for (const prueba::Pedido &p : g.pedidos())
        r << p.titulo + ": " + p.texto.section("\n\n", 0, 0);
    return r;
}

} // namespace

// The characteristics and commercial-name edit objects without their windows: the checks of a
// row, the limits of the list, the save as one unit, and the CSV files.
class TstEdicionDescripciones : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void abrirYSugeridas();
    void reglasDeUnaFila_data();
    void reglasDeUnaFila();
    void limitesDeLaLista();
    void valorSinCantidadNoTieneLimite();
    void guardarReemplazaSoloSuLinea();
    void guardarDeProducto();
    void guardarFallidoDejaLasFilas();
    void exportarEImportar();
    void importarArchivoMalo_data();
    void importarArchivoMalo();

    void nombreSugeridoYGuardado();
    void nombreReglas_data();
    void nombreReglas();
    void nombreUnaFilaPorLineaYFallo();

private:
    // Builds the target for one invoice line orden in the characteristics or name table created
    // for this test; product tests then change its fields.
    DestinoMinimas destino(bool caracteristicas, qint64 orden) const;
    // Opens an editor on line orden and returns null when abrir() fails, so tests stop on
    // QVERIFY(e).
    std::unique_ptr<EdicionCaracteristicas> caracteristicas(qint64 orden, const QString &partida);

    prueba::BaseDatosPrueba m_bd;
    // Table names created by CrearTablasItem in each init().
    prueba::TablasItemPrueba m_tablas;
    std::unique_ptr<prueba::PromptsGuion> m_guion;
    // Default-constructed and handed to every editor.
    Interlocutor m_interlocutor;
};

void TstEdicionDescripciones::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstEdicionDescripciones::init()
{
    m_bd.limpiar();
    QString error;
    // The minimal catalogue supplies the labels, values, descriptions and limits that all the rule
    // tests depend on.
    QVERIFY2(prueba::CargarCatalogoMinimas(m_bd, &error), qPrintable(error));
    m_tablas = prueba::CrearTablasItem(m_bd.documentos());
    m_guion = std::make_unique<prueba::PromptsGuion>();
}

void TstEdicionDescripciones::cleanup()
{
    // Dropping the script discards any answer a test queued but did not use.
    m_guion.reset();
}

DestinoMinimas TstEdicionDescripciones::destino(bool caracteristicas, qint64 orden) const
{
    DestinoMinimas d;
    d.db = m_bd.documentos();
    d.tabla = caracteristicas ? m_tablas.caracteristicas : m_tablas.nombreComercial;
    d.caracteristicas = caracteristicas;
    d.orden = orden;
    return d;
}

std::unique_ptr<EdicionCaracteristicas> TstEdicionDescripciones::caracteristicas(qint64 orden,
                                                                                 const QString &partida)
{
    auto e = std::make_unique<EdicionCaracteristicas>(destino(true, orden), partida,
                                                      CatalogoDescripciones::deDocumentos(), m_interlocutor);
    if (!e->abrir())
        return nullptr;
    return e;
}

void TstEdicionDescripciones::abrirYSugeridas()
{
    auto e = caracteristicas(1, "9401710000");
    QVERIFY(e);
    QVERIFY(e->sinFilasGuardadas());
    // The tariff line's labels in orden, with their own descriptions.
    QCOMPARE(e->etiquetas(),
             (Listado{{"MATER", "MATER-Material de la estructura"}, {"USO", "USO-Uso del asiento"}}));

    // BotonNo declines loading the suggestions, so the grid stays empty and the full question text
    // is checked.
    m_guion->responderBoton(BotonNo);
    QVERIFY(!e->cargarSugeridas());
    QCOMPARE(e->modelo()->rowCount(), 0);
    QCOMPARE(m_guion->ultimo().texto,
             QString("Cargar caracteristias segun partida\n\n¿Confirma que desea cargar "
                     "caracteristicas segun la partida?"));
    QCOMPARE(m_guion->ultimo().titulo, QString("Confirmar"));
    // With no answer queued the second call loads one empty row per label, numbered 1 and 2 in
    // label order.
    QVERIFY(e->cargarSugeridas());
    QCOMPARE(e->modelo()->filas(), (QList<FilaMinima>{{1, "MATER", "", "", ""}, {2, "USO", "", "", ""}}));

    // An item with rows does not ask; a line without a tariff line offers every label.
    prueba::AgregarCaracteristica(m_bd.documentos(), m_tablas, 2, 1, "COLOR", "ROJ", "ROJO", "");
    e = caracteristicas(2, "");
    QVERIFY(e);
    QVERIFY(!e->sinFilasGuardadas());
    QCOMPARE(e->modelo()->rowCount(), 1);
    // textos(0) carries the label code twice before the value, its description and the text.
    QCOMPARE(e->modelo()->textos(0), (QStringList{"1", "COLOR", "COLOR", "ROJ", "ROJO", ""}));
    QCOMPARE(e->etiquetas().size(), 5);
}

void TstEdicionDescripciones::reglasDeUnaFila_data()
{
    QTest::addColumn<QString>("etiqueta");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<int>>("respuestas");
    QTest::addColumn<QStringList>("preguntas");
    QTest::addColumn<bool>("agregada");

    // Expected prompt strings, each built as Preguntas does: title, ": " and first paragraph.
    const QString decimal = "Confirmar: El valor decimal no debe ser mayor a XXX.99";
    const QString numerico = "Confirmar: El codigo seleccionado debe ser un valor numerico";
    const QString largo = "Confirmar: La cantidad de caracteres debe ser menor a 150";
    const QString sinDescripcion =
        "Aviso:  No se encontró la descripción del valor seleccionado en el catálogo ";
    // 999.99 is the largest accepted number and raises no question.
    QTest::newRow("999.99") << "MEDID"
                            << "ALT"
                            << "999.99" << QList<int>{} << QStringList{} << true;
    // Three decimals ask; BotonSi keeps the row, BotonNo drops it.
    QTest::newRow("12.345 si") << "MEDID"
                               << "ALT"
                               << "12.345" << QList<int>{BotonSi} << QStringList{decimal} << true;
    QTest::newRow("12.345 no") << "MEDID"
                               << "ALT"
                               << "12.345" << QList<int>{BotonNo} << QStringList{decimal} << false;
    QTest::newRow("1000") << "MEDID"
                          << "ALT"
                          << "1000" << QList<int>{BotonNo}
                          << QStringList{"Confirmar: El valor no debe ser mayor a 999.99"} << false;
    // A thousands comma and an exponent are not accepted as numbers.
    QTest::newRow("coma de miles") << "MEDID"
                                   << "ALT"
                                   << "12,345" << QList<int>{BotonNo} << QStringList{numerico} << false;
    QTest::newRow("exponente") << "MEDID"
                               << "ALT"
                               << "1e3" << QList<int>{BotonNo} << QStringList{numerico} << false;
    // 150 characters pass silently; 151 ask and, once confirmed, are kept.
    QTest::newRow("150") << "OBSER"
                         << "TXT" << QString(150, 'a') << QList<int>{} << QStringList{} << true;
    QTest::newRow("151") << "OBSER"
                         << "TXT" << QString(151, 'a') << QList<int>{BotonSi} << QStringList{largo} << true;
    // Even after confirming, text longer than the 255-character column is refused with a warning.
    QTest::newRow("mas que la columna")
        << "OBSER"
        << "TXT" << QString(256, 'a') << QList<int>{BotonSi}
        << QStringList{largo, "Aviso: El valor no puede tener más de 255 caracteres."} << false;
    // The text is kept literally; the row is added with it unchanged.
    QTest::newRow("sql en el texto") << "OBSER"
                                     << "TXT"
                                     << "x'); DELETE FROM sac; --" << QList<int>{} << QStringList{} << true;
    // SINT with empty text is refused without any prompt.
    QTest::newRow("sin tipo") << "OBSER"
                              << "SINT"
                              << "" << QList<int>{} << QStringList{} << false;
    // A value with no description in the catalogue, or not in it at all, gets the same warning.
    QTest::newRow("sin descripcion") << "OBSER"
                                     << "VAC"
                                     << "x" << QList<int>{} << QStringList{sinDescripcion} << false;
    QTest::newRow("valor desconocido") << "OBSER"
                                       << "ZZZ"
                                       << "x" << QList<int>{} << QStringList{sinDescripcion} << false;
    // No value raises a warning and adds nothing.
    QTest::newRow("sin valor") << "MEDID"
                               << ""
                               << "1" << QList<int>{} << QStringList{"Aviso:  No ingreso Codigo/Descripcion "}
                               << false;
    QTest::newRow("etiqueta ajena no")
        << "COLOR"
        << "ROJ"
        << "" << QList<int>{BotonNo}
        << QStringList{"Confirmar: El codigo no esta incluido dentro de los codigos "
                       "para esta partida"}
        << false;
    // Confirming the foreign label leads to a second question because ROJ takes no free text;
    // confirming that too keeps "rojo".
    QTest::newRow("etiqueta ajena si, texto en codificado")
        << "COLOR"
        << "ROJ"
        << "rojo" << QList<int>{BotonSi, BotonSi}
        << QStringList{"Confirmar: El codigo no esta incluido dentro de los codigos para esta partida",
                       "Confirmar: El codigo seleccionado no aplica Texto Libre"}
        << true;
}

void TstEdicionDescripciones::reglasDeUnaFila()
{
    QFETCH(QString, etiqueta);
    QFETCH(QString, valor);
    QFETCH(QString, texto);
    QFETCH(QList<int>, respuestas);
    QFETCH(QStringList, preguntas);
    QFETCH(bool, agregada);
    auto e = caracteristicas(1, "7318150000");
    QVERIFY(e);
    // Answers are consumed in the order the editor asks.
    for (int r : respuestas)
        m_guion->responderBoton(r);
    // Index -1 adds a new row; any other index modifies that row.
    QCOMPARE(bool(e->agregarModificar(-1, etiqueta, valor, texto)), agregada);
    QCOMPARE(Preguntas(*m_guion), preguntas);
    QCOMPARE(e->modelo()->rowCount(), agregada ? 1 : 0);
    // The grid holds the text exactly as typed.
    if (agregada)
        QCOMPARE(e->modelo()->filas().first().texto, texto);
}

void TstEdicionDescripciones::limitesDeLaLista()
{
    auto e = caracteristicas(1, "9401710000");
    QVERIFY(e);
    // MATER allows two rows on this tariff line; the third is refused with the count in the
    // message.
    QVERIFY(e->agregarModificar(-1, "MATER", "MET", ""));
    QVERIFY(e->agregarModificar(-1, "MATER", "MAD", ""));
    QVERIFY(!e->agregarModificar(-1, "MATER", "PLA", ""));
    QCOMPARE(m_guion->ultimo().texto,
             QString("Este codigo ya ha sido ingresado: 2 veces, solo es posible ingresarse :2"));
    // After deleting MAD, a new MET matches the remaining row's label and value and is refused as
    // a duplicate rather than over the limit.
    e->borrar(1);
    QVERIFY(!e->agregarModificar(-1, "MATER", "MET", ""));
    QCOMPARE(m_guion->ultimo().texto,
             QString(" El codigo: MATER, \n y la descripción: MET-METAL, \n ya se encuentra "
                     "ingresado.\n No puede ingresar el mismo codigo y descripción"));
    // Rows are numbered by position, 1 to 3.
    QVERIFY(e->agregarModificar(-1, "USO", "DOM", ""));
    QVERIFY(e->agregarModificar(-1, "MATER", "PLA", ""));
    QCOMPARE(e->modelo()->filas(), (QList<FilaMinima>{{1, "MATER", "MET", "METAL", ""},
                                                      {2, "USO", "DOM", "DOMESTICO", ""},
                                                      {3, "MATER", "PLA", "PLASTICO", ""}}));
    // Modifying a row into a copy of another is refused; into itself or a free value it is not.
    const int avisos = int(m_guion->pedidos().size());
    QVERIFY(!e->agregarModificar(2, "MATER", "MET", ""));
    QCOMPARE(m_guion->pedidos().size(), avisos + 1);
    // Modifying row 2 into its own value or a value no other row holds succeeds.
    QVERIFY(e->agregarModificar(2, "MATER", "PLA", ""));
    QVERIFY(e->agregarModificar(2, "MATER", "MAD", ""));
    QCOMPARE(e->modelo()->filas().at(2), (FilaMinima{3, "MATER", "MAD", "MADERA", ""}));
    // Deleting the first row renumbers the rest from 1.
    e->borrar(0);
    QCOMPARE(e->modelo()->filas(),
             (QList<FilaMinima>{{1, "USO", "DOM", "DOMESTICO", ""}, {2, "MATER", "MAD", "MADERA", ""}}));
}

void TstEdicionDescripciones::valorSinCantidadNoTieneLimite()
{
    const QSqlDatabase cat = m_bd.catalogos();
    const QString tabla = m_bd.baseCatalogos() + ".cat_descripciones_minimas_codigos";
    // The column must accept NULL before MATER's limit can be removed.
    QVERIFY(prueba::Ejecutar(cat, "ALTER TABLE " + tabla + " MODIFY cantidad_registros INT NULL"));
    // The guard restores MATER's limit of 2 and the NOT NULL column on every exit, a failed
    // QVERIFY included, so later tests see the usual catalogue.
    const auto restaurar = qScopeGuard([&] {
        prueba::Ejecutar(cat,
                         "UPDATE " + tabla + " SET cantidad_registros = 2 WHERE codigo_etiqueta = 'MATER'");
        prueba::Ejecutar(cat, "ALTER TABLE " + tabla + " MODIFY cantidad_registros INT NOT NULL DEFAULT 1");
    });
    QVERIFY(prueba::Ejecutar(cat, "UPDATE " + tabla +
                                      " SET cantidad_registros = NULL WHERE codigo_etiqueta = 'MATER'"));
    auto e = caracteristicas(1, "9401710000");
    QVERIFY(e);
    // With no limit, a third MATER value is accepted.
    for (const char *v : {"MET", "MAD", "PLA"})
        QVERIFY(e->agregarModificar(-1, "MATER", v, ""));
    // The same value still counts as a duplicate.
    QVERIFY(!e->agregarModificar(-1, "MATER", "MET", ""));
    // Changing row 0 to the MET it already holds is not a duplicate.
    QVERIFY(e->agregarModificar(0, "MATER", "MET", ""));
    QString log;
    // The session log file must mention MET under MATER exactly once and the missing limit three
    // times in all.
    QVERIFY(LeerArchivoTexto(sesion().ArchivoLog, log));
    QCOMPARE(log.count("MET del catálogo MATER no tiene cantidad_registros"), 1);
    QCOMPARE(log.count("no tiene cantidad_registros"), 3);
}

void TstEdicionDescripciones::guardarReemplazaSoloSuLinea()
{
    const QSqlDatabase db = m_bd.documentos();
    prueba::AgregarCaracteristica(db, m_tablas, 1, 1, "MATER", "MET", "METAL", "");
    prueba::AgregarCaracteristica(db, m_tablas, 1, 2, "USO", "DOM", "DOMESTICO", "");
    prueba::AgregarCaracteristica(db, m_tablas, 2, 1, "MATER", "MAD", "MADERA", "");
    auto e = caracteristicas(1, "9401710000");
    QVERIFY(e);
    e->borrar(0);
    QVERIFY(e->agregarModificar(-1, "MATER", "PLA", ""));
    QVERIFY(e->guardar());
    QCOMPARE(Filas(db, m_tablas.caracteristicas),
             (QStringList{"1 1 USO DOM DOMESTICO ", "1 2 MATER PLA PLASTICO ", "2 1 MATER MAD MADERA "}));
    // An emptied grid removes the line's rows only.
    e->borrar(0);
    e->borrar(0);
    QVERIFY(e->guardar());
    QCOMPARE(Filas(db, m_tablas.caracteristicas), QStringList{"2 1 MATER MAD MADERA "});
}

void TstEdicionDescripciones::guardarDeProducto()
{
    const QSqlDatabase db = m_bd.documentos();
    // A product row stored under another key, VIEJO/1/2.
    prueba::Ejecutar(
        db, "INSERT INTO " + CitarNombreCalificado(m_tablas.productoCaracteristicas) +
                " (codigo, id_proveedor, id_importador, id_caracteristicas, nombre_catalogo, "
                "valor_catalogo, descripcion_catalogo, texto) VALUES ('VIEJO', 1, 2, 1, 'USO', 'DOM', "
                "'DOMESTICO', '')");
    // Product target: rows are keyed by codigo, id_proveedor and id_importador.
    DestinoMinimas d = destino(true, 0);
    d.tabla = m_tablas.productoCaracteristicas;
    d.producto = true;
    d.codigo = "SILLA-01";
    d.idProveedor = 5;
    d.idImportador = 9;
    EdicionCaracteristicas e(d, "9401710000", CatalogoDescripciones::deDocumentos(), m_interlocutor);
    QVERIFY(e.abrir());
    // The editor opens with one row, the USO row stored above.
    QCOMPARE(e.modelo()->rowCount(), 1);
    QVERIFY(e.agregarModificar(-1, "MATER", "MET", ""));
    QVERIFY(e.guardar());
    // After saving, only SILLA-01/5/9 rows remain: the USO row shown at opening and the new MATER
    // row, numbered 1 and 2.
    QCOMPARE(
        Filas(db, m_tablas.productoCaracteristicas, "CONCAT(codigo, '/', id_proveedor, '/', id_importador)"),
        (QStringList{"SILLA-01/5/9 1 USO DOM DOMESTICO ", "SILLA-01/5/9 2 MATER MET METAL "}));

    // Same product key on the product name table, whose rows are read with a literal "0" as
    // number.
    DestinoMinimas n = d;
    n.tabla = m_tablas.productoNombre;
    n.caracteristicas = false;
    EdicionNombreComercial nombre(n, "9401710000", CatalogoDescripciones::deDocumentos(), m_interlocutor);
    QVERIFY(nombre.abrir());
    // The name editor saves on aceptar; the stored row gets the description SILLA from the
    // catalogue.
    QVERIFY(nombre.aceptar("NCMUE", "SIL", ""));
    QCOMPARE(Filas(db, m_tablas.productoNombre, "CONCAT(codigo, '/', id_proveedor, '/', id_importador)", "0"),
             QStringList{"SILLA-01/5/9 0 NCMUE SIL SILLA "});
}

void TstEdicionDescripciones::guardarFallidoDejaLasFilas()
{
    const QSqlDatabase db = m_bd.documentos();
    prueba::AgregarCaracteristica(db, m_tablas, 1, 1, "MEDID", "ALT", "ALTO (CM)", "10");
    prueba::AgregarCaracteristica(db, m_tablas, 2, 1, "MEDID", "ANC", "ANCHO (CM)", "20");
    // The insert of the second row fails after the delete of the line's rows ran.
    QVERIFY(prueba::Ejecutar(db, "ALTER TABLE " + CitarNombreCalificado(m_tablas.caracteristicas) +
                                     " ADD CONSTRAINT falla_prueba CHECK (texto <> 'FALLA')"));
    // Snapshot of both lines' stored rows before the failing save.
    const QStringList antes = Filas(db, m_tablas.caracteristicas);
    auto e = caracteristicas(1, "7318150000");
    QVERIFY(e);
    QVERIFY(e->agregarModificar(-1, "OBSER", "TXT", "FALLA"));
    const QList<FilaMinima> grilla = e->modelo()->filas();
    // The failed save leaves the table and the grid as they were, shows "Error", and leaves no
    // transaction open on the connection.
    QVERIFY(!e->guardar());
    QCOMPARE(Filas(db, m_tablas.caracteristicas), antes);
    QCOMPARE(e->modelo()->filas(), grilla);
    QCOMPARE(m_guion->ultimo().titulo, QString("Error"));
    QVERIFY(!EnTransaccion(db));
    // Put right, the same grid saves.
    e->agregarModificar(1, "OBSER", "TXT", "BIEN");
    // With the text changed to BIEN, the same grid saves.
    QVERIFY(e->guardar());
    const QStringList guardadas{"1 1 MEDID ALT ALTO (CM) 10", "1 2 OBSER TXT OBSERVACION BIEN",
                                "2 1 MEDID ANC ANCHO (CM) 20"};
    QCOMPARE(Filas(db, m_tablas.caracteristicas), guardadas);
    // Now the new rows take the very keys of the stored ones: a failure still keeps them.
    e->agregarModificar(0, "MEDID", "ALT", "11");
    // Row 0 now differs from what is stored and row 1 again holds FALLA, so the save fails and the
    // rows of the last successful save remain.
    e->agregarModificar(1, "OBSER", "TXT", "FALLA");
    QVERIFY(!e->guardar());
    QCOMPARE(Filas(db, m_tablas.caracteristicas), guardadas);
}

void TstEdicionDescripciones::exportarEImportar()
{
    auto e = caracteristicas(1, "7318150000");
    QVERIFY(e);
    // A label row with no value and number 0, as suggestions add them.
    e->modelo()->agregar({0, "MATER", "", "", ""}); // a suggested label not filled in yet
    QVERIFY(e->agregarModificar(-1, "MEDID", "ALT", "12.5"));
    // Quotes, a comma and SQL characters in the text exercise CSV quoting on the way out and back.
    QVERIFY(e->agregarModificar(-1, "OBSER", "TXT", "Dice \"hola\", 'x'); DROP TABLE sac; --"));
    const QList<FilaMinima> filas = e->modelo()->filas();

    const QString ruta = m_bd.carpeta() + "/caracteristicas";
    m_guion->responder(ruta);
    // Export adds ".csv" to the chosen path and reports the full name.
    QVERIFY(e->exportar());
    QCOMPARE(m_guion->ultimo().texto, "Exportado exitosamente al archivo \"" + ruta + ".csv\"");
    QString texto;
    QVERIFY(LeerArchivoTexto(ruta + ".csv", texto));
    // Header fields are quoted; catalogue and value descriptions sit beside the codes; only the
    // field holding quotes and a comma is quoted, its quotes doubled; rows are numbered 1 to 3 and
    // lines end in CRLF.
    QCOMPARE(
        texto,
        QString("\"No.\",\"Código Catálogo\",\"Descripción Catálogo\",\"Código Valor\",\"Descripción "
                "Valor\",\"Valor\"\r\n"
                "1,MATER,MATERIAL,,,\r\n"
                "2,MEDID,MEDIDA,ALT,ALTO (CM),12.5\r\n"
                "3,OBSER,OBSERVACIONES,TXT,OBSERVACION,\"Dice \"\"hola\"\", 'x'); DROP TABLE sac; --\"\r\n"));

    auto otra = caracteristicas(2, "7318150000");
    QVERIFY(otra);
    m_guion->responder(ruta + ".csv");
    QVERIFY(otra->importar());
    QCOMPARE(otra->modelo()->filas(), filas);
}

void TstEdicionDescripciones::importarArchivoMalo_data()
{
    QTest::addColumn<QString>("contenido");
    // continuar is the queued yes/no reply the import may ask for; filas is the expected grid
    // size, 0 meaning the old grid stays.
    QTest::addColumn<bool>("continuar");
    QTest::addColumn<int>("filas");
    QTest::addColumn<QStringList>("mensajes");

    const QString encabezado =
        "\"No.\",\"Código Catálogo\",\"Descripción Catálogo\",\"Código Valor\",\"Descripción "
        "Valor\",\"Valor\"\n";
    // A header that differs from the export's is rejected outright.
    QTest::newRow("encabezado ajeno")
        << "No,Codigo,Valor\n1,MEDID,ALT\n"
        << true << 0 << QStringList{"El archivo no es una exportación de características"};
    QTest::newRow("solo encabezado") << encabezado << true << 0
                                     << QStringList{"El archivo no contiene filas para cargar."};
    QTest::newRow("codigos desconocidos")
        << encabezado + "1,NOEXISTE,,ALT,,1\n2,MEDID,,ZZZ,,1\n3,MEDID,,ALT,,5\n"
        << true << 1
        << QStringList{"Línea 2: el código de catálogo NOEXISTE no existe.",
                       "Línea 3: el código de valor ZZZ no existe para el catálogo MEDID."};
    // Breaches that can be confirmed are reported, numeric ones with the value in parentheses, and
    // all three rows load when the reply is yes.
    QTest::newRow("reglas, cargadas")
        << encabezado + "1,OBSER,,TXT,," + QString(151, 'b') +
               "\n2,MEDID,,ALT,,\"12,345\"\n3,MEDID,,ANC,,1e3\n"
        << true << 3
        << QStringList{"Línea 2: La cantidad de caracteres debe ser menor a 150",
                       "Línea 3: El codigo seleccionado debe ser un valor numerico (12,345)",
                       "Línea 4: El codigo seleccionado debe ser un valor numerico (1e3)"};
    // Answering no leaves the previous grid.
    QTest::newRow("reglas, canceladas")
        << encabezado + "1,MEDID,,ALT,,1e3\n"
        << false << 0 << QStringList{"Línea 2: El codigo seleccionado debe ser un valor numerico"};
    // Unquoted "12,345" splits into an extra field, 256 characters exceed the column, the second
    // MEDID ALT duplicates the row before it, and free text without a value code is refused; only
    // "3,MEDID,,ALT,,1" loads.
    QTest::newRow("coma sin comillas, demasiado largo, limite")
        << encabezado + "1,MEDID,,ALT,,12,345\n2,OBSER,,TXT,," + QString(256, 'c') +
               "\n3,MEDID,,ALT,,1\n4,MEDID,,ALT,,2\n5,COLOR,,,,texto\n"
        << true << 1
        << QStringList{
               "Línea 2: tiene más campos de los esperados.",
               "Línea 3: El valor no puede tener más de 255 caracteres.",
               "Línea 5: El codigo: MEDID, y la descripción: ALT-ALTO (CM), ya se encuentra ingresado. No "
               "puede ingresar el mismo codigo y descripción",
               "Línea 6: tiene un valor sin código de valor."};
}

void TstEdicionDescripciones::importarArchivoMalo()
{
    QFETCH(QString, contenido);
    QFETCH(bool, continuar);
    QFETCH(int, filas);
    QFETCH(QStringList, mensajes);
    const QString ruta = m_bd.carpeta() + "/malo.csv";
    // importarDe takes the path directly, so no file prompt is recorded.
    QVERIFY(EscribirArchivoTexto(ruta, contenido));
    auto e = caracteristicas(1, "7318150000");
    QVERIFY(e);
    // The grid holds one row before importing, to show whether a failed import keeps it.
    QVERIFY(e->agregarModificar(-1, "OBSER", "TXT", "ANTES"));
    const QList<FilaMinima> antes = e->modelo()->filas();
    m_guion->responder(continuar);
    const bool cargado = bool(e->importarDe(ruta));
    // Import succeeds exactly when some row loads, and then the grid holds only the file's rows.
    QCOMPARE(cargado, filas > 0);
    QCOMPARE(e->modelo()->rowCount(), filas > 0 ? filas : int(antes.size()));
    if (filas == 0)
        QCOMPARE(e->modelo()->filas(), antes);
    // Every expected message must appear in the last prompt's text.
    const QString dicho = m_guion->ultimo().texto;
    for (const QString &m : mensajes)
        QVERIFY2(dicho.contains(m), qPrintable(dicho));
}

void TstEdicionDescripciones::nombreSugeridoYGuardado()
{
    const QSqlDatabase db = m_bd.documentos();
    EdicionNombreComercial e(destino(false, 1), "9401710000", CatalogoDescripciones::deDocumentos(),
                             m_interlocutor);
    QVERIFY(e.abrir());
    QCOMPARE(e.etiquetaSugerida(), QString("NCMUE"));
    QCOMPARE(e.textoSugerencia(), QString("NCMUE-Nombre comercial del asiento"));
    QCOMPARE(e.etiquetaInicial(), QString("NCMUE"));
    QCOMPARE(e.etiquetas(), (Listado{{"NCMUE", "NCMUE-Nombre comercial del asiento"}}));

    // Another label than the suggested one asks first.
    m_guion->responderBoton(BotonNo);
    // BotonNo declines the foreign label, so nothing is stored.
    QVERIFY(!e.aceptar("NCPRE", "CAM", ""));
    QCOMPARE(Preguntas(*m_guion),
             QStringList{"Confirmar: El codigo no esta incluido dentro de los codigos para esta partida"});
    QVERIFY(Filas(db, m_tablas.nombreComercial, "orden", "0").isEmpty());
    QVERIFY(e.aceptar("NCPRE", "CAM", ""));
    QCOMPARE(Filas(db, m_tablas.nombreComercial, "orden", "0"), QStringList{"1 0 NCPRE CAM CAMISETA "});

    // Opened again, the stored entry is shown, not the suggestion.
    EdicionNombreComercial otra(destino(false, 1), "9401710000", CatalogoDescripciones::deDocumentos(),
                                m_interlocutor);
    QVERIFY(otra.abrir());
    QCOMPARE(otra.etiquetaInicial(), QString("NCPRE"));
    // guardada() holds the stored entry, whose value is shown on reopening.
    QCOMPARE(otra.guardada()->valor, QString("CAM"));

    // A line without labels of its own offers every commercial-name label and suggests nothing.
    EdicionNombreComercial sinPartida(destino(false, 2), "", CatalogoDescripciones::deDocumentos(),
                                      m_interlocutor);
    QVERIFY(sinPartida.abrir());
    QCOMPARE(sinPartida.etiquetaInicial(), QString());
    // Two name labels are offered.
    QCOMPARE(sinPartida.etiquetas().size(), 2);
}

void TstEdicionDescripciones::nombreReglas_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<int>>("respuestas");
    QTest::addColumn<QStringList>("preguntas");
    QTest::addColumn<bool>("guardado");

    // SIL with empty text is saved silently.
    QTest::newRow("C vacio") << "SIL"
                             << "" << QList<int>{} << QStringList{} << true;
    // OTR needs free text; declining the question drops it.
    QTest::newRow("T vacio") << "OTR"
                             << "" << QList<int>{BotonNo}
                             << QStringList{"Confirmar: Debe ingresar  valor casilla Texto Libre"} << false;
    // 151 characters confirmed are saved; 256 are refused after confirmation.
    QTest::newRow("T 151") << "OTR" << QString(151, 'x') << QList<int>{BotonSi}
                           << QStringList{"Confirmar: La cantidad de caracteres debe ser menor a 150"}
                           << true;
    QTest::newRow("T mas que la columna")
        << "OTR" << QString(256, 'x') << QList<int>{BotonSi}
        << QStringList{"Confirmar: La cantidad de caracteres debe ser menor a 150",
                       "Aviso: El valor no puede tener más de 255 caracteres."}
        << false;
    // ANCH takes a number: letters can be confirmed, while 1000 and three decimals are declined
    // here.
    QTest::newRow("N letras confirmadas")
        << "ANCH"
        << "abc" << QList<int>{BotonSi}
        << QStringList{"Confirmar: El codigo seleccionado debe ser un valor numerico"} << true;
    QTest::newRow("N 1000") << "ANCH"
                            << "1000" << QList<int>{BotonNo}
                            << QStringList{"Confirmar: El valor no debe ser mayor a 999.99"} << false;
    QTest::newRow("N 12.345") << "ANCH"
                              << "12.345" << QList<int>{BotonNo}
                              << QStringList{"Confirmar: El valor decimal no debe ser mayor a XXX.99"}
                              << false;
    // NOD has no description: a warning and no save.
    QTest::newRow("sin descripcion")
        << "NOD"
        << "" << QList<int>{}
        << QStringList{"Aviso:  No se encontró la descripción del valor seleccionado en el catálogo "}
        << false;
    // No value: nothing asked and nothing saved.
    QTest::newRow("sin valor") << ""
                               << "" << QList<int>{} << QStringList{} << false;
}

void TstEdicionDescripciones::nombreReglas()
{
    QFETCH(QString, valor);
    QFETCH(QString, texto);
    QFETCH(QList<int>, respuestas);
    QFETCH(QStringList, preguntas);
    QFETCH(bool, guardado);
    EdicionNombreComercial e(destino(false, 1), "9401710000", CatalogoDescripciones::deDocumentos(),
                             m_interlocutor);
    QVERIFY(e.abrir());
    for (int r : respuestas)
        m_guion->responderBoton(r);
    // aceptar validates and saves in one call.
    QCOMPARE(bool(e.aceptar("NCMUE", valor, texto)), guardado);
    QCOMPARE(Preguntas(*m_guion), preguntas);
    // The table holds one row after a save and none otherwise.
    QCOMPARE(
        Valor(m_bd.documentos(), "SELECT COUNT(*) FROM " + CitarNombreCalificado(m_tablas.nombreComercial)),
        QString(guardado ? "1" : "0"));
}

void TstEdicionDescripciones::nombreUnaFilaPorLineaYFallo()
{
    const QSqlDatabase db = m_bd.documentos();
    prueba::AgregarNombre(db, m_tablas, 3, "NCMUE", "SIL", "SILLA", "");
    prueba::AgregarNombre(db, m_tablas, 4, "NCMUE", "MES", "MESA", "");
    EdicionNombreComercial e(destino(false, 3), "9401710000", CatalogoDescripciones::deDocumentos(),
                             m_interlocutor);
    QVERIFY(e.abrir());
    QVERIFY(e.aceptar("NCMUE", "OTR", "BANCO"));
    QCOMPARE(Filas(db, m_tablas.nombreComercial, "orden", "0"),
             (QStringList{"3 0 NCMUE OTR OTRO MUEBLE BANCO", "4 0 NCMUE MES MESA "}));

    QVERIFY(prueba::Ejecutar(db, "ALTER TABLE " + CitarNombreCalificado(m_tablas.nombreComercial) +
                                     " ADD CONSTRAINT falla_prueba CHECK (texto <> 'FALLA')"));
    // The failed save shows "Error" and leaves both stored rows as they were.
    QVERIFY(!e.aceptar("NCMUE", "OTR", "FALLA"));
    QCOMPARE(m_guion->ultimo().titulo, QString("Error"));
    QCOMPARE(Filas(db, m_tablas.nombreComercial, "orden", "0"),
             (QStringList{"3 0 NCMUE OTR OTRO MUEBLE BANCO", "4 0 NCMUE MES MESA "}));
}

QTEST_MAIN(TstEdicionDescripciones)
#include "tst_edicion_descripciones.moc"
