#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace nbx {

enum class Icono { Ninguno, Informacion, Aviso, Error, Pregunta };

// Buttons of a message box; combine with |. The box returns the one pressed.
enum Boton : int {
    BotonNinguno = 0,
    BotonAceptar = 0x1,
    BotonCancelar = 0x2,
    BotonSi = 0x4,
    BotonNo = 0x8,
    BotonAbortar = 0x10,
    BotonReintentar = 0x20,
    BotonIgnorar = 0x40,
};

struct OpcionesMensaje
{
    int botones = BotonAceptar;
    int porDefecto = BotonNinguno;
    bool siempreEncima = false;
};

// A choice among the rows of a query on the documents connection, shown in the list dialog.
struct EleccionLista
{
    QString titulo;
    QString sql;
    QVariantList parametros;
    QString campos;          // field names, comma-separated; the first one captions the row
    QString columnas;        // one column caption per field, comma-separated
    int columnaRetorno = -1; // -1: the first field; otherwise the index of a further field (0 = second)
    bool casillas = true;    // rows with check boxes: several may be chosen
    bool botonesTodos = true;
    bool seleccionMultiple = true;
};

// Messages shown together in one window: the error-and-warning list (an icon and a row style per
// message) or the plain message list.
struct ListaMensajes
{
    QString titulo;
    QStringList lineas;
    bool iconos = true;
    // Caption of the go-on button; empty when the list only informs.
    QString continuar;
    int ancho = 0;
    // Caption of the button that closes without going on; empty: the window's own. (The two
    // fields below have defaults, so lists written by position need not name them.)
    QString cerrar = {};
    // The error-and-warning list without its icon column.
    bool sinColumnaIconos = false;
};

// Every message box, question, input box, file dialog and option chooser of the program goes
// through this interface: the real one shows dialogs, tests answer from a script.
class Prompts
{
public:
    virtual ~Prompts();

    // Returns the button pressed (BotonCancelar or BotonNo when the box is closed otherwise).
    virtual int mensaje(const QString &titulo, const QString &texto, Icono icono,
                        const OpcionesMensaje &opciones = {}) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> pedirTexto(const QString &titulo, const QString &etiqueta,
                                              const QString &inicial = {}, bool oculto = false) = 0;
    // Filters in the "Descripción|*.ext" form; empty result when cancelled.
    virtual QString abrirArchivo(const QString &titulo, const QString &filtro,
                                 const QString &carpeta = {}) = 0;
    virtual QStringList abrirArchivos(const QString &titulo, const QString &filtro,
                                      const QString &carpeta = {}) = 0;
    virtual QString guardarArchivo(const QString &titulo, const QString &filtro,
                                   const QString &sugerido = {}) = 0;
    virtual QString elegirCarpeta(const QString &titulo, const QString &carpeta = {}) = 0;
    // Option chooser: 1-based index of the option chosen, 0 when cancelled.
    virtual int elegirOpcion(const QString &opciones, const QString &indicacion, int preseleccion = 0,
                             const QString &informacion = {}, const QString &deshabilitadas = {}) = 0;
    // List chooser: the chosen rows' return values joined by ","; empty when nothing was chosen.
    virtual QString elegirDeLista(const EleccionLista &eleccion);
    // True when the user chose the go-on button of the list.
    virtual bool mostrarLista(const ListaMensajes &lista);

    // Shorthands for the common boxes.
    void informar(const QString &titulo, const QString &texto);
    void avisar(const QString &titulo, const QString &texto);
    bool preguntar(const QString &titulo, const QString &texto, int porDefecto = BotonSi);
};

// The option chooser: 1-based index of the option chosen, 0 when cancelled. Options are
// comma-separated (an option may be quoted), "_" shows as a blank; the preselected and disabled
// indexes count from 0.
int ElegirOpcion(const QString &opciones, const QString &indicacion, int preseleccion = 0,
                 const QString &informacion = {}, const QString &deshabilitadas = {});

// The prompts in use. Not owned: the program entry or the test sets it.
Prompts &prompts();
void EstablecerPrompts(Prompts *p);

// Busy cursor and status text go to the main window when there is one.
class Interfaz
{
public:
    virtual ~Interfaz();
    virtual void cursorOcupado(bool ocupado) = 0;
    virtual void mostrarEstado(const QString &texto, bool ocupado) = 0;
};
void EstablecerInterfaz(Interfaz *i);
Interfaz *interfaz();

// Status text of long operations in the main window's status bar, with the busy cursor when
// ocupado is set; nothing happens without a main window.
void MostrarEstado(const QString &texto, bool ocupado = false);

// Busy cursor for the life of the object, the previous cursor afterwards whatever happens.
class CursorOcupado
{
public:
    CursorOcupado();
    ~CursorOcupado();
    CursorOcupado(const CursorOcupado &) = delete;
    CursorOcupado &operator=(const CursorOcupado &) = delete;
};

} // namespace nbx
