#pragma once

#include "app/datos.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace nbx::prueba {

// Databases of one test program on the server that ./test.sh started: the documents, catalogs
// and scratch schemas are cloned from the template databases, and the two shared connections
// of the program are opened on them. Use one per test program (initTestCase) and call
// limpiar() in init() so every test starts from empty tables.
//
// The databases are made and emptied as the server's administrator, but the program's connections
// (and conexion()) use an account of this test program granted exactly as the program's account of
// an installation is (sql/cuentas/programa.sql): what the program does, the tests do under those
// rights. Setting up rows, tables or triggers for a test goes through ejecutarScript().
class BaseDatosPrueba
{
public:
    BaseDatosPrueba();
    ~BaseDatosPrueba();
    BaseDatosPrueba(const BaseDatosPrueba &) = delete;
    BaseDatosPrueba &operator=(const BaseDatosPrueba &) = delete;

    // False with the reason when the server or the templates are missing.
    bool preparar(QString *error);
    // Empties every table that holds rows, drops tables that are not in the templates, resets
    // the session record and points it again at these databases.
    void limpiar();

    QString baseDocumentos() const { return m_documentos; }
    QString baseCatalogos() const { return m_catalogos; }
    QString baseTemporal() const { return m_temporal; }
    QSqlDatabase documentos() const;
    QSqlDatabase catalogos() const;
    // How to reach the test server with the program's account, for tests that open connections of
    // their own (another station, another session).
    DatosConexion conexion(const QString &base) const;
    // The same with the server's administrator (accounts, grants).
    DatosConexion conexionAdministrador(const QString &base) const;
    // The program's account of this test program, as the server names it ('user'@'localhost').
    QString cuentaPrograma() const;
    // A folder of this program for settings, log and other files.
    QString carpeta() const { return m_carpeta.path(); }

    // One statement on the given database as the server's administrator: the tables, triggers and
    // rows a test sets up beside the program's own. The server's message in error on failure.
    bool ejecutarAdministrador(const QString &base, const QString &sentencia, QString *error = nullptr);
    // A real table (qualified name; definicion is what follows the name, a column list or a
    // qualified "LIKE"), made by the administrator with the program's row rights on it: for tests
    // that need triggers on a scratch table, which temporary tables cannot have.
    bool crearTablaPrograma(const QString &tabla, const QString &definicion, QString *error = nullptr);
    // Drops a table (qualified name) as the administrator, if it exists.
    bool borrarTabla(const QString &tabla, QString *error = nullptr);
    // The first column of the first row of a query run as the administrator; "<none>" without a row
    // and "<error: ...>" on failure.
    QString valorAdministrador(const QString &base, const QString &consulta);
    // Runs statements separated by ";" at line ends on the given database (as the administrator).
    bool ejecutarScript(const QString &base, const QString &script, QString *error = nullptr);
    bool cargarArchivo(const QString &base, const QString &ruta, QString *error = nullptr);
    // The demo rows of sql/demo.
    bool cargarDemo(QString *error = nullptr);

private:
    bool clonar(const QString &plantilla, const QString &destino, QString *error);
    bool crearCuentaPrograma(QString *error);
    QStringList tablas(const QString &base) const;
    void apuntarSesion();

    QString m_documentos;
    QString m_catalogos;
    QString m_temporal;
    QString m_prefijoPlantilla;
    QString m_usuarioPrograma;
    QString m_clavePrograma;
    QStringList m_tablasDocumentos, m_tablasCatalogos, m_tablasTemporal;
    QTemporaryDir m_carpeta;
    bool m_preparada = false;
};

} // namespace nbx::prueba
