#pragma once

#include <QLibrary>
#include <QString>

namespace nbx {

// A shared library that the program opens on first use instead of at start-up, where every library
// it links costs time before the login window shows. `Funciones` is a struct of function pointers
// made with NBX_FUNCIONES_BIBLIOTECA below; see cliente_mariadb.h.
// The library is opened once per process (on any thread) and stays open.
template <class Funciones> class BibliotecaDiferida
{
public:
    // Null when the library or one of its functions is missing; `error` then says which.
    static const Funciones *abrir(const char *archivo, QString *error = nullptr)
    {
        static const Estado estado = cargar(archivo);
        if (!estado.listas && error)
            *error = estado.error;
        return estado.listas ? &estado.funciones : nullptr;
    }

private:
    struct Estado
    {
        Funciones funciones;
        bool listas = false;
        QString error;
    };

    static Estado cargar(const char *archivo)
    {
        Estado e;
        QLibrary biblioteca(QString::fromLocal8Bit(archivo));
        if (!biblioteca.load()) {
            e.error = QStringLiteral("No se pudo abrir la biblioteca %1: %2")
                          .arg(QString::fromLocal8Bit(archivo), biblioteca.errorString());
            return e;
        }
        const char *falta = ResolverFunciones(e.funciones, biblioteca);
        if (falta) {
            e.error = QStringLiteral("La biblioteca %1 no tiene la función %2.")
                          .arg(QString::fromLocal8Bit(archivo), QString::fromLatin1(falta));
            return e;
        }
        e.listas = true;
        return e;
    }
};

// Finds `nombre` in the library into `f`; false when it is not there.
template <class F> bool ResolverFuncion(QLibrary &biblioteca, F &f, const char *nombre)
{
    f = reinterpret_cast<F>(biblioteca.resolve(nombre));
    return f != nullptr;
}

} // namespace nbx

// Declares `Nombre`, a struct with a pointer for every function that LISTA(X) names (X(f) per
// function, declared by the library's header), and the ResolverFunciones that fills it.
#define NBX_PUNTERO_FUNCION(f) decltype(&::f) f = nullptr;
#define NBX_RESOLVER_FUNCION(f)                                                                              \
    if (!nbx::ResolverFuncion(biblioteca, funciones.f, #f))                                                  \
        return #f;
#define NBX_FUNCIONES_BIBLIOTECA(Nombre, LISTA)                                                              \
    struct Nombre                                                                                            \
    {                                                                                                        \
        LISTA(NBX_PUNTERO_FUNCION)                                                                           \
    };                                                                                                       \
    inline const char *ResolverFunciones(Nombre &funciones, QLibrary &biblioteca)                            \
    {                                                                                                        \
        LISTA(NBX_RESOLVER_FUNCION)                                                                          \
        return nullptr;                                                                                      \
    }
