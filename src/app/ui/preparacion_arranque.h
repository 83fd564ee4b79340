#pragma once

#include <future>
#include <thread>

namespace nbx {

// Work that the login window's first paint needs, done on another core while the window thread is
// busy: while the application object connects to the display, reading the font configuration and
// connecting to the session bus; once it exists, drawing the window's logo and loading the image
// readers. Made before the application object; `aplicacionCreada()` right after it, before any
// window; `terminar()` before the application object goes.
class PreparacionArranque
{
public:
    PreparacionArranque();
    ~PreparacionArranque();
    PreparacionArranque(const PreparacionArranque &) = delete;
    PreparacionArranque &operator=(const PreparacionArranque &) = delete;

    void aplicacionCreada();
    // Waits for the thread, which uses the application object.
    void terminar();

private:
    std::promise<bool> m_aplicacion;
    bool m_avisada = false;
    std::thread m_hilo;
};

} // namespace nbx
