#pragma once

#include "app/prompts.h"

class QWidget;

namespace nbx {

// Prompts shown as Qt dialogs over the active window.
class PromptsQt final : public Prompts
{
public:
    int mensaje(const QString &titulo, const QString &texto, Icono icono,
                const OpcionesMensaje &opciones) override;
    std::optional<QString> pedirTexto(const QString &titulo, const QString &etiqueta, const QString &inicial,
                                      bool oculto) override;
    QString abrirArchivo(const QString &titulo, const QString &filtro, const QString &carpeta) override;
    QStringList abrirArchivos(const QString &titulo, const QString &filtro, const QString &carpeta) override;
    QString guardarArchivo(const QString &titulo, const QString &filtro, const QString &sugerido) override;
    QString elegirCarpeta(const QString &titulo, const QString &carpeta) override;
    int elegirOpcion(const QString &opciones, const QString &indicacion, int preseleccion,
                     const QString &informacion, const QString &deshabilitadas) override;
    QString elegirDeLista(const EleccionLista &eleccion) override;
    bool mostrarLista(const ListaMensajes &lista) override;
};

// Busy cursor through the application's override-cursor stack; status text to a callback.
class InterfazQt : public Interfaz
{
public:
    void cursorOcupado(bool ocupado) override;
    void mostrarEstado(const QString &texto, bool ocupado) override;
};

// "Descripción|*.a;*.b|Otra|*.c" -> Qt's "Descripción (*.a *.b);;Otra (*.c)".
QString FiltroQt(const QString &filtro);
// The extension of a Qt filter's first pattern ("Excel (*.xlsx *.xls)" -> "xlsx"); empty for "*" or "*.*".
QString SufijoDeFiltro(const QString &filtroQt);

} // namespace nbx
