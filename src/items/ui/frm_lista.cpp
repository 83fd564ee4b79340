/*
 * Edits the vehicles of one invoice line through a ListaVehiculos and its model, shown in a
 * GrillaItem with a per-column DelegadoItems. The constructor sets the editor kind of each column
 * and the toolbar. Iniciar opens the rows, fills the brand, type and fuel choices from the opened
 * lists, and applies the session's chosen regime and class. Guardar commits the grid edit, stores
 * the rows and accepts. Importar runs ListaVehiculos::importar under a cancellable progress
 * dialog. In read-only mode, saving and importing are disabled in both the widgets and the slots.
 */
#include "items/ui/frm_lista.h"

#include "app/prompts.h"
#include "app/sesion.h"
#include "items/ui/grilla_item.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QProgressDialog>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace nbx {

namespace {
const QString kModulo = QStringLiteral("Listado de vehículos");

// Keeps the display texts of a Listado in their order, for the dropdown editors of the Lista
// columns.
QStringList textos(const Listado &lista)
{
    QStringList r;
    for (const ElementoLista &e : lista)
        r << e.texto;
    return r;
}
} // namespace

// Without an explicit parent, the dialog is parented to contexto.padre.
TfrmLista::TfrmLista(const ContextoItem &contexto, QWidget *parent)
    : QDialog(parent ? parent : contexto.padre),
      m_lista(contexto.db, contexto.tabla, contexto.idLinea, contexto.numeroFactura, contexto.partida),
      m_soloLectura(contexto.soloLectura)
{
    setObjectName(QStringLiteral("TfrmLista"));
    setWindowTitle(QStringLiteral("Listado de vehículos"));

    m_barra = new QToolBar(this);
    m_barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_botonGuardar = m_barra->addAction(QStringLiteral("&Guardar"), this, &TfrmLista::BotonGuardarClick);
    m_botonGuardar->setObjectName(QStringLiteral("BotonGuardar"));
    m_botonCerrar = m_barra->addAction(QStringLiteral("&Cerrar"), this, &QDialog::reject);
    m_botonCerrar->setObjectName(QStringLiteral("BotonCerrar"));
    m_botonImportar = new QToolButton(this);
    m_botonImportar->setObjectName(QStringLiteral("BotonImportar"));
    m_botonImportar->setText(QStringLiteral("&Importar..."));
    m_botonImportar->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(QStringLiteral("Importar..."), m_botonImportar);
    m_importarTexto = menu->addAction(QStringLiteral("Archivo de Texto"));
    m_importarTexto->setObjectName(QStringLiteral("ImportarTexto"));
    m_importarCsv = menu->addAction(QStringLiteral("Archivo(*.csv)"));
    m_importarCsv->setObjectName(QStringLiteral("ImportarCsv"));
    m_botonImportar->setMenu(menu);
    m_barra->addWidget(m_botonImportar);
    m_botonExportar = m_barra->addAction(QStringLiteral("&Exportar"), this, &TfrmLista::BotonExportarClick);
    m_botonExportar->setObjectName(QStringLiteral("BotonExportar"));
    // Clicking the button face lets the file extension decide the format, while the menu entries
    // force text or CSV.
    connect(m_botonImportar, &QToolButton::clicked, this,
            [this] { Importar(TipoArchivoVehiculos::SegunExtension); });
    connect(m_importarTexto, &QAction::triggered, this, [this] { Importar(TipoArchivoVehiculos::Texto); });
    connect(m_importarCsv, &QAction::triggered, this, [this] { Importar(TipoArchivoVehiculos::Csv); });

    using E = DelegadoItems::Editor;
    m_delegado = new DelegadoItems(this);
    // Columns in the same group share one editor kind and the same extra argument passed to
    // DelegadoItems.
    for (const int c : {ColVin, ColChasis, ColMotor, ColColor, ColLinea})
        m_delegado->establecerColumna(c, E::Texto, 50);
    for (const int c : {ColCc, ColCilindros})
        m_delegado->establecerColumna(c, E::Texto, 20);
    for (const int c : {ColFob, ColTonelaje, ColCantidadElectrica})
        m_delegado->establecerColumna(c, E::Decimal);
    for (const int c : {ColPuertas, ColAsientos, ColEjes, ColModeloVehiculo})
        m_delegado->establecerColumna(c, E::Entero, 9);
    for (const int c : {ColMarcaVehiculo, ColTipo, ColCombustible, ColUnidadElectrica})
        m_delegado->establecerColumna(c, E::Lista);
    // The electric-unit choices come from a fixed ListaVehiculos list and are set here. Brand,
    // type and fuel depend on the opened data, so they wait for Iniciar.
    m_delegado->establecerElementos(ColUnidadElectrica, ListaVehiculos::unidadesElectricas());
    m_delegado->establecerColumna(ColFechaFabricacion, E::Fecha);

    m_grilla = new GrillaItem(&m_lista.modelo(), m_delegado, this);
    m_grilla->setObjectName(QStringLiteral("Grilla"));
    m_estado = new QStatusBar(this);
    m_estado->setSizeGripEnabled(false);

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(m_barra);
    raiz->addWidget(m_grilla, 1);
    raiz->addWidget(m_estado);
    resize(1100, 460);

    // Both the model and the grid are made read-only as well, so cells cannot be edited even
    // though the grid is shown.
    if (m_soloLectura) {
        m_botonGuardar->setEnabled(false);
        m_botonImportar->setEnabled(false);
        m_lista.modelo().establecerSoloLectura(true);
        m_grilla->establecerSoloLectura(true);
    }
}

// Every result, including successful ones from marcar and exportar, goes to a new Interlocutor
// under this module's title.
void TfrmLista::mostrar(const Resultado &r)
{
    Interlocutor().mostrar(r, kModulo);
}

bool TfrmLista::Iniciar()
{
    // abrir must succeed before marcas, tipos and combustibles are read.
    const Resultado r = m_lista.abrir();
    if (!r) {
        mostrar(r);
        return false;
    }
    m_delegado->establecerElementos(ColMarcaVehiculo, textos(m_lista.marcas()));
    m_delegado->establecerElementos(ColTipo, textos(m_lista.tipos()));
    m_delegado->establecerElementos(ColCombustible, textos(m_lista.combustibles()));
    // The marking result is only reported; Iniciar still returns true.
    mostrar(m_lista.marcar(Sistema().RegimenElegido, Sistema().ClaseElegida));
    m_estado->showMessage(m_lista.estado());
    return true;
}

void TfrmLista::BotonGuardarClick()
{
    // If terminarEdicion returns false, nothing is saved. Otherwise the committed cell is in the
    // model before guardar runs.
    if (m_soloLectura || !m_grilla->terminarEdicion())
        return;
    const Resultado r = m_lista.guardar();
    if (!r) {
        mostrar(r);
        return;
    }
    accept();
}

void TfrmLista::BotonExportarClick()
{
    // Export goes ahead whatever terminarEdicion returns.
    m_grilla->terminarEdicion();
    mostrar(m_lista.exportar());
}

void TfrmLista::Importar(TipoArchivoVehiculos tipo)
{
    if (m_soloLectura || !m_grilla->terminarEdicion())
        return;
    // The 0 to 1000 range gives tenths of a percent. The dialog appears only after 400 ms, and
    // with auto-reset off it stays up until the explicit reset below.
    QProgressDialog progreso(QStringLiteral("Leyendo el archivo..."), QStringLiteral("&Detener"), 0, 1000,
                             this);
    progreso.setWindowTitle(QStringLiteral("Importar datos"));
    progreso.setWindowModality(Qt::WindowModal);
    progreso.setMinimumDuration(400);
    progreso.setAutoReset(false);
    progreso.setValue(0);
    // For example, leido 250 of total 1000 sets the bar to 250 and the status to "25 %". A total
    // of 0 shows a full bar and 100 %. processEvents lets "&Detener" be clicked, and the false
    // returned after cancel is what importar receives.
    const auto avance = [&progreso](qint64 leido, qint64 total) {
        progreso.setValue(total > 0 ? int(leido * 1000 / total) : 1000);
        MostrarEstado(QStringLiteral("Leyendo el archivo: ") +
                          QString::number(total > 0 ? leido * 100 / total : 100) + QStringLiteral(" %"),
                      true);
        QCoreApplication::processEvents();
        return !progreso.wasCanceled();
    };
    const Resultado r = m_lista.importar(tipo, Sistema().RegimenElegido, Sistema().ClaseElegida, avance);
    // The dialog is hidden and the global status cleared before the result is reported, then the
    // status bar is refreshed from the list.
    progreso.reset();
    MostrarEstado(QString());
    mostrar(r);
    m_estado->showMessage(m_lista.estado());
}

} // namespace nbx
