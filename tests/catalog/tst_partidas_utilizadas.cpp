/*
 * Tests the tariff-line and owner information panes, the editing of a tariff line used by an
 * importer or supplier, and the pickers over such rows and over shipping documents. Each test
 * starts from init, which empties the databases, pins the clock and loads a small tariff catalogue
 * with markup in its text to test escaping. init also adds two importers and two suppliers and
 * points the picture-folder setting at a temporary folder. Edits go through
 * EdicionPartidaUtilizada, with PromptsGuion answering its questions, and results are read back
 * with valor. Picker tests load ModeloSelector from the configured query and then check its change
 * lists or its FiltroSelector.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/imagenes_catalogo.h"
#include "catalog/informacion_partida.h"
#include "catalog/partidas_utilizadas.h"
#include "catalog/selector_listado.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace nbx;
using prueba::PromptsGuion;

class TstPartidasUtilizadas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void panelesDeLaPartida();
    void panelDelImportador();
    void nuevaSinImagen();
    void edicionPorSuId();
    void imagenQuitada_data();
    void imagenQuitada();
    void datosIncompletosYPartidaInvalida();
    void selectorGuardaSoloLosCambios();
    void selectorTiposYFiltros();

private:
    void ejecutar(const QSqlDatabase &db, const QString &sql);
    QString valor(const QString &sql);

    prueba::BaseDatosPrueba m_bd;
    // Lives for the whole test case, so pictures written by one test are removed in init before
    // the next test.
    QTemporaryDir m_imagenes;
};

// A failed QVERIFY2 here returns only from this helper, but QtTest still marks the calling test as
// failed. The message carries the driver error and the SQL.
void TstPartidasUtilizadas::ejecutar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + QStringLiteral(" in ") + sql));
}

// Reads the first column of the first row on the document connection. A failed query or an empty
// result gives '<sin fila>', which no expected value equals, so the comparison fails and shows
// that text.
QString TstPartidasUtilizadas::valor(const QString &sql)
{
    QSqlQuery q(m_bd.documentos());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<sin fila>");
    return q.value(0).toString();
}

void TstPartidasUtilizadas::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstPartidasUtilizadas::init()
{
    m_bd.limpiar();
    // The fixed clock makes the date of a new row predictable: nuevaSinImagen expects
    // fecha_utilizada 2024-05-17.
    EstablecerReloj([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 0)); });
    const QSqlDatabase c = m_bd.catalogos();
    // The heading '0901' and the line '0901210000' both exist so the two can be told apart. The
    // markup in descriptions and observations checks the HTML escaping of the panes.
    ejecutar(
        c, QStringLiteral("INSERT INTO sac (codigo, descripcion, tarifa, iva, observacion) VALUES "
                          "('0901', 'Café', '', '', ''), "
                          "('0901210000', 'Café <b>tostado</b>', '15', '12', 'Requiere \"permiso\" & <i>'), "
                          "('8471300000', 'Portátiles', '0', '12', '')"));
    ejecutar(c, QStringLiteral("INSERT INTO paises (id_pais, descripcion) VALUES ('US', 'ESTADOS UNIDOS'), "
                               "('MX', 'MÉXICO <&>')"));
    ejecutar(c, QStringLiteral("INSERT INTO tlc (id_pais, codigo, tarifa) VALUES ('US', '0901210000', '0'), "
                               "('MX', '0901210000', '5*')"));
    ejecutar(c, QStringLiteral("INSERT INTO permisos (codigo, descripcion) VALUES ('P2', 'Zoosanitario'), "
                               "('P1', 'Registro <sanitario>'), ('P3', 'De otra partida')"));
    // A permit of the heading applies to its lines.
    ejecutar(c, QStringLiteral("INSERT INTO doc_partida (partida, id_documento) VALUES ('0901', 'P2'), "
                               "('0901210000', 'P1'), ('0902', 'P3')"));
    const QSqlDatabase d = m_bd.documentos();
    ejecutar(d, QStringLiteral("INSERT INTO importadores (id_importador, nombre, direccion, email) VALUES "
                               "(1, 'Imp <S.A.>', 'Calle \"1\"', 'a@b.c'), (2, 'Otro', '', '')"));
    ejecutar(
        d, QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre) VALUES (1, 'Prov'), (2, 'Prov2')"));
    QSqlQuery q(d);
    // This setting names the picture folder that the edit uses for rutaImagen; imagenQuitada
    // writes its picture there.
    q.prepare(QStringLiteral("INSERT INTO configuracion (seccion, clave, valor) VALUES ('reportes', "
                             "'imagenes_dec_zoli', ?)"));
    q.addBindValue(m_imagenes.path()); // no trailing separator: one is added
    QVERIFY(q.exec());
    // Without this, pictures left by an earlier test would still be found.
    for (const QString &f : QDir(m_imagenes.path()).entryList(QDir::Files))
        QFile::remove(QDir(m_imagenes.path()).filePath(f));
}

void TstPartidasUtilizadas::panelesDeLaPartida()
{
    InformacionPartida info;
    // Read through the document connection with the catalogue prefix, and further down through the
    // catalogue connection with no prefix. Both must reach the same tables.
    QVERIFY(
        LeerInformacionPartida(m_bd.documentos(), PrefijoCatalogos(), QStringLiteral("0901210000"), info));
    // IVA and DAI come from the sac row. Each trade-agreement country follows with its escaped
    // name and its rate as stored, so '5*' gives '5*%'.
    QCOMPARE(info.tarifas,
             QStringLiteral("<b>IVA</b>: 12%<br><b>DAI</b>: 15%<br><br>"
                            "<b>Tratados de Libre Comercio</b>:<br><br>"
                            "<b>ESTADOS UNIDOS</b>: 0%<br><b>MÉXICO &lt;&amp;&gt;</b>: 5*%<br>"));
    // The permit of the line (P1) and the permit of its heading (P2) are both listed and numbered.
    // P3 is not.
    QCOMPARE(info.informacion,
             QStringLiteral("<b>Observación</b>: Requiere &quot;permiso&quot; &amp; &lt;i&gt;<br><br>"
                            "<b>Documentos Requeridos</b>:<br><br>"
                            "<b>1)</b> Registro &lt;sanitario&gt;<br><b>2)</b> Zoosanitario<br>"));

    // A heading has no panes; a line the tariff does not hold says so.
    QVERIFY(LeerInformacionPartida(m_bd.catalogos(), QString(), QStringLiteral("0901"), info));
    QVERIFY(info.tarifas.isEmpty() && info.informacion.isEmpty());
    // 8471300000 has no trade-agreement rows, so the agreement block is left out. With no
    // observation and no permit, the information pane reads '(Sin información)'.
    QVERIFY(LeerInformacionPartida(m_bd.catalogos(), QString(), QStringLiteral("8471300000"), info));
    QCOMPARE(info.tarifas, QStringLiteral("<b>IVA</b>: 12%<br><b>DAI</b>: 0%<br><br>"));
    QCOMPARE(info.informacion, QStringLiteral("(Sin información)"));
    // A code absent from sac still returns true, with the placeholder in the tariff pane.
    QVERIFY(LeerInformacionPartida(m_bd.catalogos(), QString(), QStringLiteral("9999999999"), info));
    QCOMPARE(info.tarifas, QStringLiteral("(Sin información)<br><br>"));
}

void TstPartidasUtilizadas::panelDelImportador()
{
    QString html;
    QVERIFY(LeerInformacionDuenio(m_bd.documentos(), QStringLiteral("importadores"),
                                  QStringLiteral("id_importador"), 1, html));
    QCOMPARE(html,
             QStringLiteral("<b>Nombre</b>: Imp &lt;S.A.&gt;<br><b>Dirección</b>: Calle &quot;1&quot;<br>"
                            "<b>Email</b>: a@b.c<br>"));
    // Importer 9 does not exist, yet the call still succeeds and gives the placeholder.
    QVERIFY(LeerInformacionDuenio(m_bd.documentos(), QStringLiteral("importadores"),
                                  QStringLiteral("id_importador"), 9, html));
    QCOMPARE(html, QStringLiteral("(Sin información)"));
}

void TstPartidasUtilizadas::nuevaSinImagen()
{
    PromptsGuion guion;
    Interlocutor yo;
    EdicionPartidaUtilizada e(DuenioPartida::Importador, yo);
    // true starts a new row, with no code and no owner yet.
    QVERIFY(e.iniciar(true, QString(), 0));
    QString html;
    QVERIFY(e.elegirDuenio(1, html));
    QVERIFY(html.contains(QStringLiteral("Imp &lt;S.A.&gt;")));
    // Choosing the line returns both panes in one html text and copies the catalogue description
    // into the row unescaped, as the next comparison shows.
    QVERIFY(e.elegirPartida(QStringLiteral("0901210000"), html));
    QVERIFY(html.contains(QStringLiteral("<b>DAI</b>: 15%")) &&
            html.contains(QStringLiteral("Zoosanitario")));
    QCOMPARE(e.fila().descripcion, QStringLiteral("Café <b>tostado</b>"));
    int refrescos = 0;
    // The callback given to alGuardar runs once per successful save, and refrescos counts the
    // runs.
    e.alGuardar([&] { ++refrescos; });
    const EdicionPartidaUtilizada::Guardado g = e.guardar();
    QVERIFY(g.resultado);
    QVERIFY(g.cerrar);
    QCOMPARE(refrescos, 1);
    QVERIFY(guion.huboMensaje(QStringLiteral("Guardar"), QStringLiteral("Datos modificados con éxito")));
    // tipo_imagen is empty because no picture was chosen, and the date is the day of the pinned
    // clock.
    QCOMPARE(valor(QStringLiteral(
                 "SELECT CONCAT(id_importador, '|', codigo, '|', fecha_utilizada, '|', tipo_imagen) "
                 "FROM partida_importador")),
             QStringLiteral("1|0901210000|2024-05-17|"));
}

void TstPartidasUtilizadas::edicionPorSuId()
{
    // The same line twice for the importer, with other descriptions: only the row edited changes.
    ejecutar(m_bd.documentos(), QStringLiteral("INSERT INTO partida_importador (id, id_importador, codigo, "
                                               "descripcion) VALUES (1, 1, '0901210000', 'A'), "
                                               "(2, 1, '0901210000', 'B')"));
    PromptsGuion guion;
    Interlocutor yo;
    EdicionPartidaUtilizada e(DuenioPartida::Importador, yo);
    // The last argument is the row id. Two rows share the importer and the code, so only the id
    // tells them apart; the loaded 'B' proves that row 2 was read.
    QVERIFY(e.iniciar(false, QStringLiteral("0901210000"), 1, 2));
    QCOMPARE(e.fila().descripcion, QStringLiteral("B"));
    e.fila().descripcion = QStringLiteral("B nueva");
    // A scripted 'No' to the confirmation ends the save as Cancelado and leaves the row as it was.
    // The next answer, 'Sí', lets the same edit through.
    guion.responderBoton(BotonNo);
    QCOMPARE(e.guardar().resultado.desenlace, Desenlace::Cancelado);
    QVERIFY(guion.huboMensaje(QStringLiteral("Partida por Importador"),
                              QStringLiteral("¿Esta seguro de modificar este registro?")));
    QCOMPARE(valor(QStringLiteral("SELECT descripcion FROM partida_importador WHERE id = 2")),
             QStringLiteral("B"));
    guion.responderBoton(BotonSi);
    QVERIFY(e.guardar().resultado);
    QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(descripcion ORDER BY id) FROM partida_importador")),
             QStringLiteral("A,B nueva"));
}

void TstPartidasUtilizadas::imagenQuitada_data()
{
    QTest::addColumn<bool>("importador");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("archivo");
    // For a supplier, removing the picture deletes the file and clears tipo_imagen. For an
    // importer, both the file and '.png' stay.
    QTest::newRow("proveedor: se borra y se limpia") << false << QString() << false;
    QTest::newRow("importador: ambos quedan") << true << QStringLiteral(".png") << true;
}

void TstPartidasUtilizadas::imagenQuitada()
{
    QFETCH(bool, importador);
    QFETCH(QString, tipo);
    QFETCH(bool, archivo);
    const DuenioPartida duenio = importador ? DuenioPartida::Importador : DuenioPartida::Proveedor;
    const DefinicionDuenio &def = Definicion(duenio);
    // Definicion gives the owner's table and owner column, so one insert serves both data rows.
    ejecutar(m_bd.documentos(),
             QStringLiteral("INSERT INTO %1 (id, %2, codigo, descripcion, tipo_imagen) VALUES "
                            "(5, 2, '8471300000', 'X', '.png')")
                 .arg(def.tabla, def.columna));
    // The picture is named as the edit looks for it, in the folder from the setting, which has no
    // trailing separator.
    const QString ruta =
        QDir(m_imagenes.path())
            .filePath(NombreImagenPartida(importador, 2, QStringLiteral("8471300000"), ".png"));
    QImage i(4, 4, QImage::Format_RGB32);
    i.fill(Qt::green);
    QVERIFY(i.save(ruta, "PNG"));
    PromptsGuion guion;
    Interlocutor yo;
    EdicionPartidaUtilizada e(duenio, yo);
    QVERIFY(e.iniciar(false, QStringLiteral("8471300000"), 2, 5));
    // A non-empty path shows that the edit found the picture before it is removed.
    QVERIFY(!e.rutaImagen().isEmpty());
    e.eliminarImagen();
    QVERIFY(e.guardar().resultado);
    QCOMPARE(valor(QStringLiteral("SELECT tipo_imagen FROM ") + def.tabla), tipo);
    QCOMPARE(QFileInfo::exists(ruta), archivo);
}

void TstPartidasUtilizadas::datosIncompletosYPartidaInvalida()
{
    PromptsGuion guion;
    Interlocutor yo;
    EdicionPartidaUtilizada e(DuenioPartida::Proveedor, yo);
    QVERIFY(e.iniciar(true, QString(), 0));
    // The brace order used here is id, owner, code, description, then two empty members. A
    // description made only of spaces counts as missing.
    e.fila() = {0, 1, QStringLiteral("8471300000"), QStringLiteral("  "), {}, {}};
    QVERIFY(!e.guardar().resultado);
    QCOMPARE(guion.ultimo().titulo, QStringLiteral("Partida por Proveedor"));
    QCOMPARE(guion.ultimo().texto, QStringLiteral("Validar que todos los campos esten llenos."));
    QCOMPARE(guion.ultimo().icono, Icono::Error);
    // Nine characters instead of ten: the code is refused before anything is written, so
    // partida_proveedor stays empty.
    e.fila() = {0, 1, QStringLiteral("847130000"), QStringLiteral("D"), {}, {}};
    QVERIFY(!e.guardar().resultado);
    QVERIFY(guion.ultimo().texto.contains(QStringLiteral("no es una partida arancelaria de 10 caracteres")));
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM partida_proveedor")), QStringLiteral("0"));
}

void TstPartidasUtilizadas::selectorGuardaSoloLosCambios()
{
    // Rows used in March, April and May; the picker loaded April and May only.
    ejecutar(m_bd.documentos(),
             QStringLiteral(
                 "INSERT INTO partida_importador (id, id_importador, codigo, descripcion, fecha_utilizada) "
                 "VALUES (1, 1, '0901210000', 'marzo', '2024-03-10'), "
                 "(2, 1, '0901210000', 'abril', '2024-04-10'), "
                 "(3, 1, '8471300000', 'mayo', '2024-05-10'), "
                 "(4, 2, '8471300000', 'otro importador', '2024-04-10')"));
    // With the range April 1 to May 31, the importer-1 query keeps ids 2 and 3. March falls
    // outside the range, and id 4 belongs to importer 2.
    const ConfiguracionSelector c = SelectorPartidasImportador(1);
    ModeloSelector m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QString error;
    QVERIFY2(m.cargar(m_bd.documentos(), c.consulta(RangoSelector{QDate(2024, 4, 1), QDate(2024, 5, 31)}),
                      nullptr, &error),
             qPrintable(error));
    QCOMPARE(m.rowCount(), 2);
    // The owner and id columns are loaded but hidden; the id column is found by its '*id' name.
    QVERIFY(m.oculta(m.columna(QStringLiteral("id_importador"))));
    QVERIFY(m.oculta(m.columna(QStringLiteral("*id"))));
    // Rows are read-only until establecerEdicion(true).
    QVERIFY(!(m.flags(m.index(0, 0)) & Qt::ItemIsEditable));
    m.establecerEdicion(true);
    // Row 1 is the May row, which gets the change. Removing row 0 drops April (id 2) and moves May
    // to row 0, and the inserted row becomes row 1.
    QVERIFY(m.setData(m.index(1, 0), QStringLiteral("mayo cambiada")));
    QVERIFY(m.removeRows(0, 1));
    QVERIFY(m.insertRows(m.rowCount(), 1));
    const int nueva = m.rowCount() - 1;
    QVERIFY(m.setData(m.index(nueva, 0), QStringLiteral("nueva")));
    QVERIFY(m.setData(m.index(nueva, 1), QStringLiteral("8471300000")));
    // Deletions are reported by id, but changes and additions by current row index. That is why
    // May is listed in cambiadas at row 0 and the new row in nuevas at row 1.
    const ModeloSelector::Cambios cambios = m.cambios();
    QCOMPARE(cambios.borradas, QList<qint64>{2});
    QCOMPARE(cambios.cambiadas, QList<int>{0});
    QCOMPARE(cambios.nuevas, QList<int>{1});

    // Column 0 holds the description and column 1 the code.
    PartidaUtilizada cambiada{3, 1, m.valor(0, 1).toString(), m.valor(0, 0).toString(), QDate(2024, 5, 10),
                              {}};
    PartidaUtilizada agregada{0, 1, QStringLiteral("8471300000"), QStringLiteral("nueva"), QDate(2024, 5, 17),
                              {}};
    // An id of another importer among the deletions is not touched.
    QVERIFY(AlmacenPartidasUtilizadas(DuenioPartida::Importador)
                .guardarCambios(1, {2, 4}, {cambiada}, {agregada}));
    // Id 4 survives with importer 2. The new row sorts last by id, after the three existing ones.
    QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(id_importador, ':', descripcion) ORDER BY id) "
                                  "FROM partida_importador")),
             QStringLiteral("1:marzo,1:mayo cambiada,2:otro importador,1:nueva"));
}

void TstPartidasUtilizadas::selectorTiposYFiltros()
{
    // B-3 is dated January, outside the April–May range given to the configuration, so two rows
    // load even though consulta gets no range of its own.
    ejecutar(m_bd.documentos(),
             QStringLiteral("INSERT INTO bl (id_bl, id_importador, numero, serie, fecha) VALUES "
                            "(1, 1, 'B-1', 'A', '2024-05-01'), (2, 2, 'B-2', '', '2024-05-02'), "
                            "(3, 1, 'B-3', '', '2024-01-02')"));
    const ConfiguracionSelector c =
        SelectorDocumentosEmbarque(QStringLiteral("Imp <S.A.>"), {QDate(2024, 4, 1), QDate(2024, 5, 31)});
    ModeloSelector m;
    QString error;
    QVERIFY2(m.cargar(m_bd.documentos(), c.consulta(std::nullopt), nullptr, &error), qPrintable(error));
    QCOMPARE(m.rowCount(), 2);
    // Rows come newest first: B-2 of May 2 before B-1 of May 1.
    QCOMPARE(m.texto(0, 1), QStringLiteral("B-2")); // newest first
    // Field 0 is an integer, shown right-aligned, and field 3 is a date, shown as dd/MM/yyyy.
    QCOMPARE(m.campos().at(0).tipo, TipoCampo::Entero);
    QCOMPARE(m.campos().at(3).tipo, TipoCampo::Fecha);
    QCOMPARE(m.texto(1, 3), QStringLiteral("01/05/2024"));
    QCOMPARE(m.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    // Columns 0 and 4 are hidden and column 5 is shown. The hidden column 0 is the one named
    // '*registro'.
    QVERIFY(m.oculta(0) && m.oculta(4) && !m.oculta(5));
    QCOMPARE(m.columna(QStringLiteral("*registro")), 0);

    FiltroSelector f;
    f.setSourceModel(&m);
    // The importer filter keeps rows whose 'Importador/Exportador' column matches the name from
    // the configuration, here only B-1 of importer 1. Column -1 with an empty name removes the
    // filter.
    f.filtrarImportador(m.columna(QStringLiteral("Importador/Exportador")), c.filtroImportador);
    QCOMPARE(f.rowCount(), 1);
    QCOMPARE(f.index(0, 1).data().toString(), QStringLiteral("B-1"));
    f.filtrarImportador(-1, QString());
    QCOMPARE(f.rowCount(), 2);
    // Both rows have a '2' in their number or date text ('B-2', '2024'). Only one row remains,
    // which shows that the description filter reads column 0, the id, alone.
    f.filtrarDescripcion(QStringLiteral("2")); // first column: the id
    QCOMPARE(f.rowCount(), 1);
}

QTEST_MAIN(TstPartidasUtilizadas)
#include "tst_partidas_utilizadas.moc"
