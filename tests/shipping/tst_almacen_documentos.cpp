/*
 * Runs the shipping-document store against a prepared test database and checks every row a save
 * writes. init resets the database and the scripted prompts before each test, reloads the shared
 * rows and pins the clock, so expected stamps such as 2024-06-15 10:30:05 are exact. A typical
 * test builds a request with peticionCompleta and opens a snapshot with crear: 0 for a new
 * document, an id for a stored one. It then saves through guardar and reads history, containers or
 * warnings back with historial, valor and volcado. Failure tests plant a trigger named
 * falla_prueba that raises an error at one step, and cleanup drops it.
 */
#include "app/datos.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "datos_embarque.h"
#include "shipping/almacen_documentos.h"
#include "shipping/listas_documento.h"
#include "shipping/marcas_regimen.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace nbx;

// The shipping-document store against the test server: the save sequence, its history and
// warnings, containers, and that a failure at any step writes nothing.
class TstAlmacenDocumentos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nuevoDocumento();
    void modificarDocumentoCuentaGuardadosYMueveLaCreacion();
    void duplicadoNoEscribeNada();
    void firmaBloqueaDentroDelGuardado();
    void contenedoresGuardadosYSuHistorial();
    void eliminarDosDeCincoContenedores();
    void doscientosContenedores();
    void advertenciasAceptadas();
    void textoConComillasYSqlEnCadaCampo();
    void falloEnCualquierPasoNoEscribeNada_data();
    void falloEnCualquierPasoNoEscribeNada();
    void falloEnDocumentoNuevoNoDejaId();
    void instantaneaPrivadaDeLaConexion();
    void consultasDeApoyo();
    void listasYMarcasDeRegimen();

private:
    PeticionGuardado peticionCompleta() const;
    qint64 guardar(PeticionGuardado &p, InstantaneaDocumento &inst);
    QStringList historial(qint64 id, const QString &columnas = QStringLiteral("accion, descripcion")) const;
    QString volcado() const;
    QString valor(const QString &sql, const Parametros &p = {}) const;

    // Owns the test server connections. documentos() is the connection every helper query uses,
    // and scripts address the catalogue and document databases separately.
    prueba::BaseDatosPrueba m_bd;
    // Scripted prompts. Failure tests clear them before a save and expect them still empty
    // afterwards, because a store must show nothing.
    prueba::PromptsGuion m_guion;
};

void TstAlmacenDocumentos::initTestCase()
{
    QString error;
    // Runs once. If the database cannot be prepared, the whole case fails with the returned error.
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstAlmacenDocumentos::init()
{
    m_bd.limpiar();
    m_guion.limpiar();
    QString error;
    QVERIFY2(prueba::CargarDatosEmbarque(m_bd, &error), qPrintable(error));
    // The pinned clock stamps every write with 2024-06-15 10:30:05. Tests that need a later save
    // replace it.
    EstablecerReloj([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 30, 5)); });
}

void TstAlmacenDocumentos::cleanup()
{
    // Restores the default clock and drops the failure trigger, in case the test ended before
    // dropping it. IF EXISTS keeps this quiet when no trigger was created.
    EstablecerReloj({});
    m_bd.ejecutarAdministrador(m_bd.baseDocumentos(), "DROP TRIGGER IF EXISTS falla_prueba");
}

// Builds a type 705 request from issuer NAVI with mark 1, shipment 20 and destination 1, all
// present in the seeded catalogues. The loaded number and series equal the document's own.
PeticionGuardado TstAlmacenDocumentos::peticionCompleta() const
{
    PeticionGuardado p;
    DocumentoEmbarque &d = p.documento;
    d.idImportador = 1;
    d.idTipo = "705";
    d.numero = "MAEU-001";
    d.serie = "A";
    d.guia = "MAN-7788";
    d.fecha = QDate(2024, 6, 1);
    d.idEmisor = "NAVI";
    d.bultos = 12;
    d.idMarca = "1";
    d.marcas = "S/M";
    d.transportista = "Maersk Line";
    d.embarque = 20;
    d.destino = 1;
    d.fechaManifiesto = QDate(2024, 6, 3);
    p.numeroCargado = d.numero;
    p.serieCargada = d.serie;
    return p;
}

namespace {
// Returns false both when there is no duplicate and when the query fails. A failure shows only as
// a warning.
bool duplicado(const QString &numero, const QString &serie, qint64 excluido)
{
    bool existe = false;
    if (!AlmacenDocumentos().existeDuplicado(numero, serie, excluido, existe))
        qWarning("existeDuplicado failed");
    return existe;
}
// -1 marks a failed query, so comparisons with 0 or 1 fail instead of passing on a default.
int firmadas(qint64 id)
{
    int n = -1;
    if (!AlmacenDocumentos().declaracionesFirmadas(id, n))
        return -1;
    return n;
}
// As with duplicado, a failed query reads as false with a warning.
bool otroImportador(qint64 id, qint64 importador)
{
    bool hay = false;
    if (!AlmacenDocumentos().facturasConOtroImportador(id, importador, hay))
        qWarning("facturasConOtroImportador failed");
    return hay;
}
} // namespace

// Saves through a fresh store and returns the new or existing id. On failure it logs proceso and
// mensaje and returns 0. On success it writes the id back and makes the saved number and series
// the loaded ones, so a later save of the same request is compared with what is now stored.
qint64 TstAlmacenDocumentos::guardar(PeticionGuardado &p, InstantaneaDocumento &inst)
{
    qint64 id = 0;
    const Resultado r = AlmacenDocumentos().guardar(p, inst, &id);
    if (!r) {
        qWarning("%s: %s", qPrintable(r.proceso), qPrintable(r.mensaje));
        return 0;
    }
    p.documento.id = id;
    p.numeroCargado = p.documento.numero;
    p.serieCargada = p.documento.serie;
    return id;
}

// Returns one string per history row of the document, with the chosen columns joined by '|' in
// id_registro order, e.g. 'AGREGAR|Se agregó BL.'. columnas is placed into the statement text, not
// bound.
QStringList TstAlmacenDocumentos::historial(qint64 id, const QString &columnas) const
{
    QStringList r;
    QSqlQuery q(m_bd.documentos());
    q.prepare("SELECT CONCAT_WS('|', " + columnas + ") FROM bl_historico WHERE sid = ? ORDER BY id_registro");
    q.addBindValue(id);
    q.exec();
    while (q.next())
        r << q.value(0).toString();
    return r;
}

QString TstAlmacenDocumentos::valor(const QString &sql, const Parametros &p) const
{
    QSqlQuery q(m_bd.documentos());
    EjecutarConsulta(q, sql, p);
    return q.next() ? q.value(0).toString() : QString("<none>");
}

// Every row of the tables a save writes, as text.
QString TstAlmacenDocumentos::volcado() const
{
    QString r;
    // Ordering by the first column makes dumps of unchanged tables identical text. Comparing a
    // dump before and after a save therefore shows a rejected or failed save wrote nothing.
    for (const char *t : {"bl", "bl_contenedores", "bl_historico", "bl_advertencias",
                          "bl_advertencias_bitacora", "bl_bitacora_detalles"}) {
        QSqlQuery q(m_bd.documentos());
        q.exec(QString("SELECT * FROM %1 ORDER BY 1").arg(t));
        r += QString(t) + ":\n";
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i)
                c << q.value(i).toString();
            r += c.join('|') + '\n';
        }
    }
    return r;
}

void TstAlmacenDocumentos::nuevoDocumento()
{
    InstantaneaDocumento inst;
    QVERIFY(inst.crear(0));
    PeticionGuardado p = peticionCompleta();
    // The grid text is expected in bl_bitacora_detalles unchanged, together with the stamp and
    // user.
    p.textoDua = "1\tCONTENEDOR 20 PIES\tMSCU1234565\tSAT\tS1";
    p.textoDuca = "";
    const qint64 id = guardar(p, inst);
    QVERIFY(id > 0);
    // The returned id is the highest in bl.
    QCOMPARE(valor("SELECT MAX(id_bl) FROM bl"), QString::number(id));

    DocumentoEmbarque d;
    QVERIFY(AlmacenDocumentos().cargar(id, d));
    QCOMPARE(d.numero, QString("MAEU-001"));
    QCOMPARE(d.fecha, QDate(2024, 6, 1));
    QCOMPARE(d.fechaManifiesto, QDate(2024, 6, 3));
    // The master link is not set in the request and is expected back as 0.
    QCOMPARE(d.blMaster, 0);
    // fecha_evento carries milliseconds, whereas history and detail stamps use the 'yyyy-MM-dd
    // hh:mm:ss' form.
    QCOMPARE(valor("SELECT fecha_evento FROM bl WHERE id_bl = ?", {id}), QString("2024-06-15T10:30:05.000"));
    QCOMPARE(valor("SELECT CONCAT_WS('|', detalle_almacenado1, fecha, usuario) FROM bl_bitacora_detalles"),
             QString("1\tCONTENEDOR 20 PIES\tMSCU1234565\tSAT\tS1|2024-06-15 10:30:05|prueba"));

    // Expects one AGREGAR row for the document, then one AGREGO row per filled field in this fixed
    // order: 14 rows in all.
    QCOMPARE(historial(id),
             (QStringList{"AGREGAR|Se agregó BL.", "AGREGO|Se agregó Importador", "AGREGO|Se agregó Tipo",
                          "AGREGO|Se agregó Número", "AGREGO|Se agregó Serie", "AGREGO|Se agregó Fecha",
                          "AGREGO|Se agregó Emisor", "AGREGO|Se agregó Bultos", "AGREGO|Se agregó Marcas",
                          "AGREGO|Se agregó Embarque", "AGREGO|Se agregó Destino",
                          "AGREGO|Se agregó Transportista", "AGREGO|Se agregó Fecha manifiesto",
                          "AGREGO|Se agregó Guía"}));
    // The creation row records the number, series, user, this machine's station name and the
    // pinned clock.
    QCOMPARE(historial(id, "numero, serie, usuario, estacion, fecha").first(),
             "MAEU-001|A|prueba|" + EstacionHistorial() + "|2024-06-15 10:30:05");
    // This is the first save of the document by this user and station, so the counter starts at 1.
    QCOMPARE(historial(id, "id_dato").first(), QString("1"));
    QCOMPARE(valor("SELECT COUNT(*) FROM bl_advertencias"), QString("0"));

    // The snapshot now holds the saved row: saving again unchanged adds no field rows.
    const QList<FilaContenedor> ninguno;
    QCOMPARE(guardar(p, inst), id);
    // Skipping the first 14 rows leaves only the new MODIFICAR row.
    QCOMPARE(historial(id).mid(14), QStringList{"MODIFICAR|Se modifico BL."});
}

void TstAlmacenDocumentos::modificarDocumentoCuentaGuardadosYMueveLaCreacion()
{
    PeticionGuardado p = peticionCompleta();
    qint64 id = 0;
    {
        InstantaneaDocumento inst;
        QVERIFY(inst.crear(0));
        id = guardar(p, inst);
        QVERIFY(id > 0);
    }
    // Another document created with the same old number by someone else, deleted since.
    QVERIFY(RegistrarHistorial("bl_historico", "MAEU-001", "A", "Se agregó BL.", id + 100, "AGREGAR"));

    // The package kind belongs to the shipment-message import; the editor keeps it.
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(),
                                QString("UPDATE bl SET tipo_bultos = 'PK' WHERE id_bl = %1;").arg(id)));
    InstantaneaDocumento inst;
    // The snapshot is taken after the direct update, so it already holds PK.
    QVERIFY(inst.crear(id));
    p.documento.numero = "MAEU-002";
    p.documento.serie = "";
    p.documento.bultos = 0;
    p.documento.transportista = "Hapag";
    // A later clock separates the edit from the creation stamp.
    EstablecerReloj([] { return QDateTime(QDate(2024, 6, 16), QTime(8, 0, 0)); });
    QCOMPARE(guardar(p, inst), id);

    // The creation row follows the new number and keeps its date; the other document's does not.
    QCOMPARE(valor("SELECT CONCAT_WS('|', numero, serie, fecha) FROM bl_historico WHERE sid = ? AND accion = "
                   "'AGREGAR'",
                   {id}),
             QString("MAEU-002||2024-06-15 10:30:05"));
    // The other document's creation row still reads MAEU-001.
    QCOMPARE(valor("SELECT numero FROM bl_historico WHERE sid = ?", {id + 100}), QString("MAEU-001"));
    QCOMPARE(valor("SELECT tipo_bultos FROM bl WHERE id_bl = ?", {id}), QString("PK"));
    QStringList h = historial(id);
    // Cutting at the first MODIFICAR row drops the 14 creation rows. The four changed fields give
    // four MODIFICO rows in field order, and the empty series and zero bultos count as changes.
    h = h.mid(h.indexOf("MODIFICAR|Se modifico BL."));
    QCOMPARE(h, (QStringList{"MODIFICAR|Se modifico BL.", "MODIFICO|Se modificó Número",
                             "MODIFICO|Se modificó Serie", "MODIFICO|Se modificó Bultos",
                             "MODIFICO|Se modificó Transportista"}));

    // The save counter runs per action, user, station and document.
    p.documento.marcas = "otra";
    QCOMPARE(guardar(p, inst), id);
    // Expects 1,1,2: the AGREGAR row counts 1, the first MODIFICAR counts 1, and this second
    // MODIFICAR counts 2, because each action keeps its own count.
    QCOMPARE(valor("SELECT GROUP_CONCAT(id_dato ORDER BY id_registro) FROM bl_historico WHERE sid = ? AND "
                   "accion IN ('AGREGAR', 'MODIFICAR')",
                   {id}),
             QString("1,1,2"));
}

void TstAlmacenDocumentos::duplicadoNoEscribeNada()
{
    PeticionGuardado primero = peticionCompleta();
    InstantaneaDocumento inst;
    QVERIFY(inst.crear(0));
    QVERIFY(guardar(primero, inst) > 0);
    const QString antes = volcado();

    InstantaneaDocumento otra;
    QVERIFY(otra.crear(0));
    PeticionGuardado segundo = peticionCompleta();
    segundo.documento.numero = "maeu-001"; // the comparison ignores letter case
    // A container row is included, so the rejection must also leave bl_contenedores untouched.
    segundo.dua = {{"", "MSCU1234565", "", "S1", {}, {}, {}}};
    const Resultado r = AlmacenDocumentos().guardar(segundo, otra);
    QCOMPARE(r.desenlace, Desenlace::Rechazo);
    QCOMPARE(r.mensaje, QString(kMensajeDuplicado));
    // Equal dumps show the rejection wrote no row in any of the six tables.
    QCOMPARE(volcado(), antes);
    QVERIFY(duplicado("MAEU-001", "A", 0));
    // With the document's own id excluded, the same number and series are not a duplicate. This is
    // how an edit of itself passes.
    QVERIFY(!duplicado("MAEU-001", "A", primero.documento.id));
    QVERIFY(!duplicado("MAEU-001", "B", 0));

    segundo.documento.serie = "B";
    // With series B, the same number is accepted and saved.
    QVERIFY(guardar(segundo, otra) > 0);
}

void TstAlmacenDocumentos::firmaBloqueaDentroDelGuardado()
{
    PeticionGuardado p = peticionCompleta();
    InstantaneaDocumento inst;
    QVERIFY(inst.crear(0));
    const qint64 id = guardar(p, inst);
    // Declaration 1 has estado 2, declaration 2 has estado 3, and DUCA 1 has estado 4. Only DUA 1
    // is linked at first.
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(),
                                QString("INSERT INTO dua (id_declaracion, estado) VALUES (1, 2), (2, 3);"
                                        "INSERT INTO duca_encabezado (id_duca, estado) VALUES (1, 4);"
                                        "INSERT INTO dua_bl (id_bl, id_declaracion) VALUES (%1, 1);")
                                    .arg(id)));
    AlmacenDocumentos almacen;
    // With only DUA 1 linked the count is 0. Linking DUCA 1 makes it 1, and linking DUA 2 leaves
    // it at 1.
    QCOMPARE(firmadas(id), 0);
    QVERIFY(
        m_bd.ejecutarScript(m_bd.baseDocumentos(),
                            QString("INSERT INTO duca_bl (id_bl, id_declaracion) VALUES (%1, 1);").arg(id)));
    QCOMPARE(firmadas(id), 1);
    QVERIFY(
        m_bd.ejecutarScript(m_bd.baseDocumentos(),
                            QString("INSERT INTO dua_bl (id_bl, id_declaracion) VALUES (%1, 2);").arg(id)));
    QCOMPARE(firmadas(id), 1);

    const QString antes = volcado();
    p.documento.transportista = "Otro";
    // Once a counted declaration exists, saving a changed carrier returns Bloqueado and the dump
    // stays the same.
    QCOMPARE(almacen.guardar(p, inst).desenlace, Desenlace::Bloqueado);
    QCOMPARE(volcado(), antes);
}

void TstAlmacenDocumentos::contenedoresGuardadosYSuHistorial()
{
    PeticionGuardado p = peticionCompleta();
    // DUA grid, modo 1. Row 0 maps 'CONTENEDOR 20 PIES' to 20GP and 'SAT' to entity 1 through the
    // catalogues. Row 1 has no number and is skipped. Row 2's unknown type and empty issuer are
    // stored as empty. orden keeps the grid row index, so the stored rows are 0 and 2.
    p.dua = {
        {"CONTENEDOR 20 PIES", "MSCU1234565", "SAT", "S1", {}, {}, {}},
        {"CONTENEDOR 40 PIES", "", "NAVIERA", "S2", {}, {}, {}}, // no number: not stored
        {"NO EXISTE", "TGHU7654321", "", "S3", {}, {}, {}},
    };
    // DUCA grid, modo 2. The first two rows are skipped, leaving orden 2 and 3. Here the issuer
    // column holds the code '2' itself and also carries the equipment kind, size and cargo type.
    p.duca = {
        {"", "", "", "", "0", "0", "0"},                 // all "0": not stored
        {"", "", "", "", "", "", ""},                    // empty: not stored
        {"", "MSCU1234565", "2", "S9", "CN", "40", "1"}, // the same container in the other grid
        {"", "", "", "", "", "", "10"},                  // only a cargo type
    };
    InstantaneaDocumento inst;
    QVERIFY(inst.crear(0));
    const qint64 id = guardar(p, inst);
    QVERIFY(id > 0);
    QSqlQuery q(m_bd.documentos());
    q.exec("SELECT CONCAT_WS('|', modo, orden, numero, tipo, entidad, marchamo, tipo_equipamiento, "
           "tamanio_equipamiento, tipo_carga) FROM bl_contenedores ORDER BY modo, orden");
    QStringList filas;
    while (q.next())
        filas << q.value(0).toString();
    QCOMPARE(filas, (QStringList{"1|0|MSCU1234565|20GP|1|S1|||", "1|2|TGHU7654321|||S3|||",
                                 "2|2|MSCU1234565||2|S9|CN|40|1", "2|3|||||||10"}));
    QStringList h = historial(id);
    // Four stored rows give four AGREGO rows; skipped rows give none.
    QCOMPARE(h.count("AGREGO|Se agregó un Contenedor"), 4);

    QList<FilaContenedor> dua, duca;
    QVERIFY(AlmacenDocumentos().cargarContenedores(id, dua, duca));
    // On reading back, the unknown type returns empty, so the third DUA row loses 'NO EXISTE'.
    QCOMPARE(dua, (QList<FilaContenedor>{{"CONTENEDOR 20 PIES", "MSCU1234565", "SAT", "S1", {}, {}, {}},
                                         {"", "TGHU7654321", "", "S3", {}, {}, {}}}));
    QCOMPARE(duca.size(), 2);
    QCOMPARE(duca.at(0), (FilaContenedor{"", "MSCU1234565", "2", "S9", "CN", "40", "1"}));

    // Changes are matched by number within each grid.
    p.documento.id = id;
    // Rows are matched by container number within each grid. MSCU1234565 changes type and issuer,
    // and TGHU7654321 gains an issuer and changes seal. The unchanged DUCA grid adds nothing,
    // giving the four rows below.
    p.dua = {{"CONTENEDOR 40 PIES", "MSCU1234565", "NAVIERA", "S1", {}, {}, {}},
             {"", "TGHU7654321", "SAT", "S3-B", {}, {}, {}}};
    p.duca = duca;
    QVERIFY(guardar(p, inst) > 0);
    h = historial(id);
    h = h.mid(h.lastIndexOf("MODIFICAR|Se modifico BL.") + 1);
    QCOMPARE(
        h, (QStringList{"MODIFICO|Se modificó Tipo de contenedor", "MODIFICO|Se modificó Emisor del marchamo",
                        "AGREGO|Se agregó Emisor del marchamo", "MODIFICO|Se modificó N° de Marchamo"}));
}

void TstAlmacenDocumentos::eliminarDosDeCincoContenedores()
{
    PeticionGuardado p = peticionCompleta();
    // Five containers are stored at orden 0 to 4.
    for (const char *n : {"AAAU0000001", "BBBU0000002", "CCCU0000003", "DDDU0000004", "EEEU0000005"})
        p.dua.append({"CONTENEDOR 20 PIES", n, "SAT", "S", {}, {}, {}});
    InstantaneaDocumento primera;
    QVERIFY(primera.crear(0));
    const qint64 id = guardar(p, primera);

    // A window opened on the stored document.
    InstantaneaDocumento inst;
    QVERIFY(inst.crear(id));
    // Removing index 3 before index 1 keeps index 1 pointing at BBBU0000002, so DDDU and BBBU are
    // the two removed.
    p.dua.removeAt(3);
    p.dua.removeAt(1);
    QCOMPARE(guardar(p, inst), id);
    QStringList h = historial(id);
    // A deletion logs one summary row with the count, under AGREGO, and no row per container.
    QCOMPARE(h.last(), QString("AGREGO|Se eliminó 2 Contenedor(es)"));
    QCOMPARE(h.mid(h.lastIndexOf("MODIFICAR|Se modifico BL.") + 1),
             QStringList{"AGREGO|Se eliminó 2 Contenedor(es)"});
    // The three remaining containers are renumbered 0,1,2 rather than keeping their old gaps.
    QCOMPARE(valor("SELECT GROUP_CONCAT(orden ORDER BY orden) FROM bl_contenedores WHERE id_bl = ?", {id}),
             QString("0,1,2"));
}

void TstAlmacenDocumentos::doscientosContenedores()
{
    PeticionGuardado p = peticionCompleta();
    // Numbers run from MSCU0000000 to MSCU0000199, zero-padded to seven digits. Every row should
    // map to 40GP and to entity 2 through NAVIERA.
    for (int i = 0; i < 200; ++i)
        p.dua.append({"CONTENEDOR 40 PIES",
                      QString("MSCU%1").arg(i, 7, 10, QChar('0')),
                      "NAVIERA",
                      QString("S%1").arg(i),
                      {},
                      {},
                      {}});
    InstantaneaDocumento inst;
    QVERIFY(inst.crear(0));
    const qint64 id = guardar(p, inst);
    QVERIFY(id > 0);
    QCOMPARE(valor("SELECT COUNT(*) FROM bl_contenedores WHERE id_bl = ? AND tipo = '40GP' AND entidad = '2'",
                   {id}),
             QString("200"));
    QCOMPARE(historial(id).count("AGREGO|Se agregó un Contenedor"), 200);
}

void TstAlmacenDocumentos::advertenciasAceptadas()
{
    PeticionGuardado p = peticionCompleta();
    // Three warnings including a duplicate. The expected text keeps one copy of each, sorted so
    // '1)' comes before '2)', and joined with CRLF.
    p.advertencias = {"2) Debe ingresar la cantidad de bultos", "1)  No selecciono el pais de embarque",
                      "2) Debe ingresar la cantidad de bultos"};
    InstantaneaDocumento inst;
    QVERIFY(inst.crear(0));
    const qint64 id = guardar(p, inst);
    const QString texto = "1)  No selecciono el pais de embarque\r\n2) Debe ingresar la cantidad de bultos";
    QCOMPARE(
        valor("SELECT CONCAT_WS('|', alertas, fecha_alerta, usuario) FROM bl_advertencias WHERE id_bl = ?",
              {id}),
        texto + "|2024-06-15 10:30:05|prueba");
    // The log row carries id_registro 1.
    QCOMPARE(valor("SELECT CONCAT_WS('|', alertas, id_registro) FROM bl_advertencias_bitacora"),
             texto + "|1");

    // A later save with other warnings keeps one current row and logs both sets.
    p.advertencias = {"1) Debe ingresar datos en la casilla transportista"};
    // After these two saves with a new warning, the document still has one current row. The log
    // now holds three rows with id_registro 1, 1 and 2.
    QVERIFY(guardar(p, inst) > 0);
    QVERIFY(guardar(p, inst) > 0);
    QCOMPARE(valor("SELECT COUNT(*) FROM bl_advertencias WHERE id_bl = ?", {id}), QString("1"));
    QCOMPARE(valor("SELECT GROUP_CONCAT(id_registro ORDER BY id) FROM bl_advertencias_bitacora"),
             QString("1,1,2"));
    // Without warnings the current row goes.
    p.advertencias.clear();
    // Saving with no warnings removes the current row and adds no log row, leaving three.
    QVERIFY(guardar(p, inst) > 0);
    QCOMPARE(valor("SELECT COUNT(*) FROM bl_advertencias"), QString("0"));
    QCOMPARE(valor("SELECT COUNT(*) FROM bl_advertencias_bitacora"), QString("3"));
}

void TstAlmacenDocumentos::textoConComillasYSqlEnCadaCampo()
{
    // Contains a quote, a statement separator, a comment marker, a double quote and a backslash.
    // Each text field gets this value or a variant, and each must read back exactly.
    const QString malo = "x'); DROP TABLE bl; -- \"\\";
    PeticionGuardado p = peticionCompleta();
    DocumentoEmbarque &d = p.documento;
    d.idTipo = "7'0";
    d.numero = malo;
    d.serie = "'\"\\%_";
    d.guia = "' OR '1'='1";
    d.idEmisor = "N'";
    d.idMarca = "1'";
    d.marcas = malo + "\r\nO'Brien";
    d.transportista = malo;
    p.dua = {{malo.left(20), "O'B\"1", malo, malo.left(30), {}, {}, {}}};
    p.duca = {{"", "O'B\"1", "2'", malo.left(30), "C'", "4\"", "1;"}};
    p.textoDua = malo;
    p.textoDuca = malo;
    p.advertencias = {malo};
    InstantaneaDocumento inst;
    QVERIFY(inst.crear(0));
    const qint64 id = guardar(p, inst);
    QVERIFY(id > 0);
    DocumentoEmbarque leido;
    QVERIFY(AlmacenDocumentos().cargar(id, leido));
    QCOMPARE(leido.numero, malo);
    QCOMPARE(leido.serie, d.serie);
    QCOMPARE(leido.guia, d.guia);
    QCOMPARE(leido.marcas, d.marcas);
    QCOMPARE(leido.idTipo, d.idTipo);
    QList<FilaContenedor> dua, duca;
    QVERIFY(AlmacenDocumentos().cargarContenedores(id, dua, duca));
    QCOMPARE(dua.value(0).numero, QString("O'B\"1"));
    QCOMPARE(duca.value(0).tipoCarga, QString("1;"));
    QCOMPARE(valor("SELECT detalle_almacenado1 FROM bl_bitacora_detalles"), malo);
    QCOMPARE(valor("SELECT alertas FROM bl_advertencias"), malo);
    QCOMPARE(valor("SELECT numero FROM bl_historico WHERE sid = ? LIMIT 1", {id}), malo);
    // The duplicate check also finds the document by this number.
    QVERIFY(duplicado(malo, d.serie, 0));

    // The renumbering of the creation row binds the old values too.
    InstantaneaDocumento otra;
    // Renaming from the odd number to N2 must locate the creation row by its stored old number and
    // series.
    QVERIFY(otra.crear(id));
    p.documento.numero = "N2";
    QCOMPARE(guardar(p, otra), id);
    QCOMPARE(valor("SELECT numero FROM bl_historico WHERE sid = ? AND accion = 'AGREGAR'", {id}),
             QString("N2"));
}

void TstAlmacenDocumentos::falloEnCualquierPasoNoEscribeNada_data()
{
    // Each row holds a trigger body that raises SQLSTATE 45000 'fallo provocado' at one step of
    // saving the change. The steps are the bl update, the grid-text log, the MODIFICAR history
    // row, the update of its counter, the warnings log, a field history row, the insert of
    // FFFU0000006 and the deletion summary row.
    QTest::addColumn<QString>("disparador");
    QTest::newRow("bl row") << "BEFORE UPDATE ON bl FOR EACH ROW BEGIN IF NEW.transportista = 'Hapag' THEN "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fallo provocado'; END IF; END";
    QTest::newRow("grid text") << "BEFORE INSERT ON bl_bitacora_detalles FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fallo provocado'";
    QTest::newRow("history")
        << "BEFORE INSERT ON bl_historico FOR EACH ROW BEGIN IF NEW.accion = 'MODIFICAR' "
           "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fallo provocado'; END IF; END";
    QTest::newRow("save counter")
        << "BEFORE UPDATE ON bl_historico FOR EACH ROW BEGIN IF NEW.accion = 'MODIFICAR' AND NEW.id_dato > 0 "
           "THEN "
           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fallo provocado'; END IF; END";
    QTest::newRow("warnings") << "BEFORE INSERT ON bl_advertencias_bitacora FOR EACH ROW "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fallo provocado'";
    QTest::newRow("field history") << "BEFORE INSERT ON bl_historico FOR EACH ROW BEGIN IF NEW.descripcion = "
                                      "'Se modificó Transportista' THEN SIGNAL SQLSTATE '45000' "
                                      "SET MESSAGE_TEXT = 'fallo provocado'; END IF; END";
    QTest::newRow("containers")
        << "BEFORE INSERT ON bl_contenedores FOR EACH ROW BEGIN IF NEW.numero = "
           "'FFFU0000006' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fallo provocado'; "
           "END IF; END";
    QTest::newRow("container history")
        << "BEFORE INSERT ON bl_historico FOR EACH ROW BEGIN IF NEW.descripcion "
           "LIKE 'Se eliminó%' THEN SIGNAL SQLSTATE '45000' "
           "SET MESSAGE_TEXT = 'fallo provocado'; END IF; END";
}

void TstAlmacenDocumentos::falloEnCualquierPasoNoEscribeNada()
{
    QFETCH(QString, disparador);
    prueba::PromptsGuion &guion = m_guion;
    PeticionGuardado p = peticionCompleta();
    p.dua = {{"CONTENEDOR 20 PIES", "AAAU0000001", "SAT", "S1", {}, {}, {}},
             {"CONTENEDOR 20 PIES", "BBBU0000002", "SAT", "S2", {}, {}, {}}};
    qint64 id = 0;
    {
        InstantaneaDocumento inst;
        QVERIFY(inst.crear(0));
        id = guardar(p, inst);
        QVERIFY(id > 0);
    }
    InstantaneaDocumento inst;
    QVERIFY(inst.crear(id));
    const QString antes = volcado();

    QString error;
    QVERIFY2(m_bd.ejecutarAdministrador(m_bd.baseDocumentos(), "CREATE TRIGGER falla_prueba " + disparador,
                                        &error),
             qPrintable(error));
    // The change reaches every step a trigger row targets: a new carrier, one new container in
    // place of the two, and a warning.
    PeticionGuardado cambio = p;
    cambio.documento.transportista = "Hapag";
    cambio.dua = {{"CONTENEDOR 40 PIES", "FFFU0000006", "SAT", "S6", {}, {}, {}}};
    cambio.advertencias = {"1) Debe ingresar la cantidad de bultos"};
    guion.limpiar();
    const Resultado r = AlmacenDocumentos().guardar(cambio, inst);
    // Whichever step fails, the expected result is Fallo with the trigger's message, and the dump
    // matches the earlier one.
    QCOMPARE(r.desenlace, Desenlace::Fallo);
    QVERIFY2(r.mensaje.contains("fallo provocado"), qPrintable(r.mensaje));
    QCOMPARE(volcado(), antes);
    QVERIFY(guion.vacio()); // a store never shows anything

    // The snapshot rolled back with the rest: the next save still sees every change.
    QVERIFY(m_bd.ejecutarAdministrador(m_bd.baseDocumentos(), "DROP TRIGGER falla_prueba"));
    QCOMPARE(guardar(cambio, inst), id);
    const QStringList h = historial(id);
    // The rows after MODIFICAR match a first successful save of this change.
    QCOMPARE(h.mid(h.indexOf("MODIFICAR|Se modifico BL.")),
             (QStringList{"MODIFICAR|Se modifico BL.", "MODIFICO|Se modificó Transportista",
                          "AGREGO|Se agregó un Contenedor", "AGREGO|Se eliminó 1 Contenedor(es)"}));
}

void TstAlmacenDocumentos::falloEnDocumentoNuevoNoDejaId()
{
    prueba::PromptsGuion &guion = m_guion;
    QVERIFY(m_bd.ejecutarAdministrador(
        m_bd.baseDocumentos(), "CREATE TRIGGER falla_prueba BEFORE INSERT ON bl_contenedores FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fallo provocado'"));
    PeticionGuardado p = peticionCompleta();
    p.dua = {{"", "AAAU0000001", "", "S1", {}, {}, {}}};
    InstantaneaDocumento inst;
    QVERIFY(inst.crear(0));
    const QString antes = volcado();
    // Starting at -1 shows that the failed new document left the id output untouched.
    qint64 id = -1;
    const Resultado r = AlmacenDocumentos().guardar(p, inst, &id);
    QCOMPARE(r.desenlace, Desenlace::Fallo);
    QVERIFY(r.mensaje.contains("fallo provocado"));
    // proceso names the step that failed, here the container insert.
    QVERIFY2(r.proceso.contains("bl_contenedores"), qPrintable(r.proceso));
    QCOMPARE(id, -1);
    QCOMPARE(volcado(), antes);
    QVERIFY(guion.vacio());
}

void TstAlmacenDocumentos::instantaneaPrivadaDeLaConexion()
{
    PeticionGuardado p = peticionCompleta();
    p.dua = {{"", "AAAU0000001", "", "S1", {}, {}, {}}};
    qint64 id = 0;
    {
        InstantaneaDocumento inst;
        QVERIFY(inst.crear(0));
        id = guardar(p, inst);
    }
    InstantaneaDocumento a, b;
    QVERIFY(a.crear(id));
    QVERIFY(b.crear(id));
    // Two snapshots of one document get different table names.
    QVERIFY(a.nombreBl() != b.nombreBl());
    // Names begin with the pinned clock as ddMMyyyyhhmmss, 15062024103005, followed by the table
    // kind.
    QVERIFY(a.nombreBl().startsWith("15062024103005Bl_"));
    QVERIFY(a.nombreContenedores().startsWith("15062024103005Bl_contenedores_"));
    // a's container table holds the one stored container, and b's bl table holds the stored
    // number.
    QCOMPARE(valor("SELECT COUNT(*) FROM " + a.tablaContenedores()), QString("1"));
    QCOMPARE(valor("SELECT numero FROM " + b.tablaBl()), QString("MAEU-001"));

    // Another connection (another station) does not see them.
    QString error;
    // A second connection to the same database cannot select a snapshot table, so a snapshot is
    // visible only to the connection that made it.
    QVERIFY2(AbrirConexion("otra_estacion", m_bd.conexion(m_bd.baseDocumentos()), &error), qPrintable(error));
    {
        QSqlQuery otra(QSqlDatabase::database("otra_estacion"));
        QVERIFY(!otra.exec("SELECT * FROM " + a.tablaBl()));
    }
    // Closed and removed so the named connection does not outlive the test.
    QSqlDatabase::database("otra_estacion").close();
    QSqlDatabase::removeDatabase("otra_estacion");

    const QString tabla = a.tablaBl();
    // eliminar drops only a's table; b's remains readable.
    a.eliminar();
    QSqlQuery q(m_bd.documentos());
    QVERIFY(!q.exec("SELECT * FROM " + tabla));
    QVERIFY(q.exec("SELECT * FROM " + b.tablaBl()));
}

void TstAlmacenDocumentos::consultasDeApoyo()
{
    PeticionGuardado p = peticionCompleta();
    InstantaneaDocumento inst;
    QVERIFY(inst.crear(0));
    const qint64 id = guardar(p, inst);
    AlmacenDocumentos almacen;
    QCOMPARE(almacen.numeroDocumento(id), QString("MAEU-001"));
    QCOMPARE(almacen.descripcionTipo("730"), QString("CARTA DE PORTE"));
    QVERIFY(!otroImportador(id, 1));
    // F1 belongs to this document with importer 1. F2 has id_bl 0 and importer 2.
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QString("INSERT INTO facturas (numero, id_bl, id_importador) VALUES ('F1', %1, 1), "
                "('F2', 0, 2);")
            .arg(id)));
    // Asking for importer 1 finds nothing, because F1 matches it. Asking for 2 finds F1.
    QVERIFY(!otroImportador(id, 1));
    QVERIFY(otroImportador(id, 2));
    QVERIFY(!otroImportador(0, 1)); // a new document has no invoices
    DocumentoEmbarque d;
    // Loading an id that does not exist fails with a message naming that id.
    const Resultado r = almacen.cargar(id + 1, d);
    QVERIFY(!r);
    QVERIFY(r.mensaje.contains(QString::number(id + 1)));
}

void TstAlmacenDocumentos::listasYMarcasDeRegimen()
{
    Listado l;
    QVERIFY(LeerLista(ListaDocumento::Importadores, l));
    // Three importers are seeded and one is inactive.
    QCOMPARE(l.size(), 2); // the inactive importer is not offered
    // With FiltraImpoUsu set to 1, only importers linked to the user are listed: importer 2 for
    // 'prueba'.
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), "opciones", "FiltraImpoUsu", "1"));
    QVERIFY(LeerLista(ListaDocumento::Importadores, l));
    QCOMPARE(l, (Listado{{"2", "Comercial Xelajú, S.A."}}));
    QVERIFY(LeerLista(ListaDocumento::TiposDocumento, l));
    // Five of the six types have sub_tipo 1; type 380 has 2 and is left out. Sorted by
    // description, CARTA DE CUPO comes first.
    QCOMPARE(l.size(), 5);
    QCOMPARE(l.first().texto, QString("CARTA DE CUPO"));
    QVERIFY(LeerLista(ListaDocumento::Paises, l));
    // Countries sort by name, so Estados Unidos precedes Guatemala and México. The text appends '
    // - ' and the code, and DescripcionPais strips them again.
    QCOMPARE(l.first(), (ElementoLista{"US", "Estados Unidos - US"}));
    QCOMPARE(DescripcionPais(l.first().texto), QString("Estados Unidos"));
    // GT has two active locations and one inactive one, location 9. Passing true lists only the
    // active ones.
    QVERIFY(LeerPuertos("GT", true, l));
    QCOMPARE(l.size(), 2);
    QVERIFY(LeerPuertos("GT", false, l));
    QCOMPARE(l.size(), 3);
    // A quoted SQL fragment as the country code is expected to yield an empty list, not every
    // location.
    QVERIFY(LeerPuertos("' OR 1=1 -- ", false, l));
    QVERIFY(l.isEmpty());
    // In the SQL literal, the escapes become a CR LF pair. The list is expected to show that break
    // as a middle dot.
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseCatalogos(),
        "UPDATE tipo_marcas SET descripcion = 'LÍNEA 1\\r\\nLÍNEA 2' WHERE id_tipo = '2';"));
    QVERIFY(LeerLista(ListaDocumento::TiposMarca, l));
    QCOMPARE(l.at(0).texto, QString("LÍNEA 1·LÍNEA 2"));

    MarcasRegimen m;
    // IM4-00 class 1 has six configured nodes. filas counts all six, while marcas holds five
    // fields, with mandatory nodes marked '*' and conditional ones '#'.
    QVERIFY(LeerMarcasRegimen("IM4-00", "1", m));
    QCOMPARE(m.filas, 6);
    QCOMPARE(m.marcas.size(), 5);
    QCOMPARE(m.marcas.value(CampoRegimen::Importador), QString("*"));
    QCOMPARE(m.marcas.value(CampoRegimen::Manifiesto), QString("#"));
    QCOMPARE(m.marcas.value(CampoRegimen::NumeroMarchamo), QString("#"));
    // EX1-00 class 1 has one row, for the supplier-name node, yet produces no marks. Class 2 has
    // no rows.
    QVERIFY(LeerMarcasRegimen("EX1-00", "1", m));
    QCOMPARE(m.filas, 1);
    QVERIFY(m.marcas.isEmpty());
    QVERIFY(LeerMarcasRegimen("EX1-00", "2", m));
    QCOMPARE(m.filas, 0);
}

QTEST_GUILESS_MAIN(TstAlmacenDocumentos)
#include "tst_almacen_documentos.moc"
