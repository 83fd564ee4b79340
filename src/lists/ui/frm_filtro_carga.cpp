/*
 * A load filter dialog that keeps its values in the Sistema() fields and the settings file.
 * Preparar must run before each showing. It clears the session filters, reads the stored values
 * with LeerFiltroCarga, fills five list boxes from the documents and catalogs connections,
 * proposes the dates and re-selects the stored codes. BotonAceptarClick copies the widgets back
 * into the session, saves them with GuardarFiltroCarga and sets m_aceptado. Each list box holds a
 * two-column model of code and name, shown through a table pop-up, and the code is always read
 * from column 0.
 */
#include "lists/ui/frm_filtro_carga.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/sesion.h"
#include "catalog/filtro_carga.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace nbx {

TfrmFiltrodeCarga::TfrmFiltrodeCarga(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmFiltrodeCarga"));
    setWindowTitle(QStringLiteral("Filtros de Carga"));
    auto *capa = new QVBoxLayout(this);

    m_panelFechas = new QGroupBox(QStringLiteral("Filtro de Fechas"), this);
    auto *fechas = new QFormLayout(m_panelFechas);
    auto fecha = [this](const QString &nombre) {
        auto *f = new QDateEdit(this);
        f->setObjectName(nombre);
        f->setCalendarPopup(true);
        f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // Every date edit, the declaration box and each list box gets this filter, so Enter moves
        // focus between them instead of closing the dialog.
        f->installEventFilter(this);
        return f;
    };
    m_inicio = fecha(QStringLiteral("dtFechaInicio"));
    m_fin = fecha(QStringLiteral("dtFechaFin"));
    fechas->addRow(QStringLiteral("Fecha Inicio"), m_inicio);
    fechas->addRow(QStringLiteral("Fecha Fin"), m_fin);
    capa->addWidget(m_panelFechas);

    auto *declaracion = new QGroupBox(QStringLiteral("Declaración"), this);
    auto *capaDeclaracion = new QHBoxLayout(declaracion);
    m_declaracion = new QLineEdit(declaracion);
    m_declaracion->setObjectName(QStringLiteral("txtdeclaracion"));
    m_declaracion->installEventFilter(this);
    capaDeclaracion->addWidget(m_declaracion);
    capa->addWidget(declaracion);

    // Each group built here is added to m_otrosPaneles, so Preparar(true) hides it together with
    // the rest.
    auto panelLista = [&](const QString &titulo, QComboBox *lista) {
        auto *g = new QGroupBox(titulo, this);
        auto *c = new QHBoxLayout(g);
        c->addWidget(lista);
        capa->addWidget(g);
        m_otrosPaneles.append(g);
    };
    // The declaration panel is hidden in dates-only mode too.
    m_otrosPaneles.append(declaracion);
    m_proveedor = nuevaLista(QStringLiteral("cmbProveedor"), 1);
    panelLista(QStringLiteral("Proveedor"), m_proveedor);
    m_importador = nuevaLista(QStringLiteral("cmbImportador"), 1);
    panelLista(QStringLiteral("Importador"), m_importador);

    auto *otros = new QGroupBox(QStringLiteral("Otros Parametros"), this);
    auto *capaOtros = new QFormLayout(otros);
    m_aduana = nuevaLista(QStringLiteral("cmbAduana"), 1);
    m_clase = nuevaLista(QStringLiteral("cmbClase"), 1);
    // The regime list shows its code (column 0), while the other lists show the name (column 1).
    m_regimen = nuevaLista(QStringLiteral("cmbRegimen"), 0);
    capaOtros->addRow(QStringLiteral("Aduana"), m_aduana);
    capaOtros->addRow(QStringLiteral("Clase"), m_clase);
    capaOtros->addRow(QStringLiteral("Regimen"), m_regimen);
    capa->addWidget(otros);
    m_otrosPaneles.append(otros);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    m_aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_aceptar->setObjectName(QStringLiteral("BotonAceptar"));
    m_aceptar->setAutoDefault(false);
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("BotonCancelar"));
    m_cancelar->setAutoDefault(false);
    botones->addWidget(m_aceptar);
    botones->addWidget(m_cancelar);
    capa->addLayout(botones);
    connect(m_aceptar, &QPushButton::clicked, this, &TfrmFiltrodeCarga::BotonAceptarClick);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QComboBox *TfrmFiltrodeCarga::nuevaLista(const QString &nombre, int columnaVisible)
{
    auto *lista = new QComboBox(this);
    lista->setObjectName(nombre);
    // The model is owned by the combo. llenar casts it back to QStandardItemModel, so it must
    // remain that type.
    auto *modelo = new QStandardItemModel(0, 2, lista);
    modelo->setHorizontalHeaderLabels({QStringLiteral("Codigo"), QStringLiteral("Nombre")});
    lista->setModel(modelo);
    auto *vista = new QTableView(lista);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->verticalHeader()->setVisible(false);
    vista->horizontalHeader()->setStretchLastSection(true);
    vista->setMinimumWidth(360);
    lista->setView(vista);
    lista->setModelColumn(columnaVisible);
    lista->setMinimumWidth(280);
    lista->installEventFilter(this);
    return lista;
}

void TfrmFiltrodeCarga::llenar(QComboBox *lista, const QSqlDatabase &db, const QString &sql)
{
    auto *modelo = static_cast<QStandardItemModel *>(lista->model());
    // Emptying the model first keeps repeated Preparar calls from stacking duplicate rows.
    modelo->removeRows(0, modelo->rowCount());
    // The first entry is none: an empty box clears the filter.
    modelo->appendRow({new QStandardItem(QString()), new QStandardItem(QString())});
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // On a failed query, the list keeps only the blank first row, so that filter can only be left
    // empty.
    if (!q.exec(sql)) {
        MostrarError(TextoError(q), QStringLiteral("Filtro de Carga"), QStringLiteral("Llenar listas"), true);
        return;
    }
    // Rows are read by position: each query must select the code first and the name second.
    while (q.next())
        modelo->appendRow(
            {new QStandardItem(q.value(0).toString()), new QStandardItem(q.value(1).toString())});
}

// Row 0 is the blank entry, so choosing it, like having no current row, yields an empty code,
// which means no filter.
QString TfrmFiltrodeCarga::CodigoElegido(const QComboBox *lista)
{
    const int i = lista->currentIndex();
    if (i < 0)
        return {};
    return lista->model()->index(i, 0).data().toString();
}

// Starts on the blank row and searches from row 1. A stored code such as "07" that is no longer in
// the list leaves the box blank, so the next accept saves that filter as empty.
void TfrmFiltrodeCarga::elegir(QComboBox *lista, const QString &codigo)
{
    lista->setCurrentIndex(0);
    if (codigo.isEmpty())
        return;
    for (int i = 1; i < lista->count(); ++i) {
        if (lista->model()->index(i, 0).data().toString() == codigo) {
            lista->setCurrentIndex(i);
            return;
        }
    }
}

void TfrmFiltrodeCarga::Preparar(bool soloFechas)
{
    // The session filters are cleared first. They are then set from what LeerFiltroCarga returns,
    // given the current FechaDesde.
    udfSistema &s = Sistema();
    s.FiltroImportador.clear();
    s.FiltroProveedor.clear();
    s.FiltroAduana.clear();
    s.FiltroClase.clear();
    s.FiltroRegimen.clear();
    s.FiltroDeclaracion.clear();
    const QDateTime ahora = Ahora();
    const ValoresFiltroCarga v = LeerFiltroCarga(Ini(), ahora, s.FechaDesde);
    s.FiltroImportador = v.importador;
    s.FiltroProveedor = v.proveedor;
    s.FiltroAduana = v.aduana;
    s.FiltroClase = v.clase;
    s.FiltroRegimen = v.regimen;
    s.FechaDesde = v.desde;
    s.FechaHasta = v.hasta;

    const QSqlDatabase documentos = ConexionDocumentos();
    const QSqlDatabase catalogos = ConexionCatalogos();
    // Suppliers and importers come from the documents connection; customs offices, classes and
    // regimes come from the catalogs connection.
    llenar(m_proveedor, documentos,
           QStringLiteral("SELECT id_proveedor, nombre FROM proveedores WHERE activo = 1 ORDER BY nombre"));
    llenar(m_importador, documentos,
           QStringLiteral("SELECT id_importador, nombre FROM importadores WHERE activo = 1 ORDER BY nombre"));
    llenar(m_aduana, catalogos,
           QStringLiteral("SELECT id_aduana, descripcion FROM aduanas ORDER BY descripcion"));
    llenar(m_clase, catalogos,
           QStringLiteral("SELECT id_clase, descripcion FROM clase_dua ORDER BY descripcion"));
    llenar(m_regimen, catalogos,
           QStringLiteral("SELECT id_regimen, descripcion FROM regimenes ORDER BY descripcion"));

    // The proposed start is stored back into the session. The end box always shows today, not the
    // stored FechaHasta, which stays in the session until the next accept.
    s.FechaDesde = InicioPropuesto(s.FechaDesde, ahora);
    m_inicio->setDate(s.FechaDesde.date());
    m_fin->setDate(ahora.date());
    // Selection has to follow the filling, because elegir searches the rows that llenar just
    // added.
    elegir(m_proveedor, s.FiltroProveedor);
    elegir(m_importador, s.FiltroImportador);
    elegir(m_aduana, s.FiltroAduana);
    elegir(m_clase, s.FiltroClase);
    elegir(m_regimen, s.FiltroRegimen);

    // Hidden panels keep their selections. BotonAceptarClick still reads every list, so in
    // dates-only mode the stored codes are saved again unchanged.
    for (QGroupBox *g : std::as_const(m_otrosPaneles))
        g->setVisible(!soloFechas);
    adjustSize();
    // Reset on each preparation. Only BotonAceptarClick sets it, so Cancelar or closing the window
    // leaves it false.
    m_aceptado = false;
    m_inicio->setFocus();
}

void TfrmFiltrodeCarga::BotonAceptarClick()
{
    udfSistema &s = Sistema();
    s.FiltroProveedor = CodigoElegido(m_proveedor);
    s.FiltroImportador = CodigoElegido(m_importador);
    s.FiltroAduana = CodigoElegido(m_aduana);
    s.FiltroClase = CodigoElegido(m_clase);
    s.FiltroRegimen = CodigoElegido(m_regimen);
    s.FiltroDeclaracion = m_declaracion->text();
    // Both dates are taken at midnight, so Hasta is the start of the chosen end day.
    s.FechaDesde = QDateTime(m_inicio->date(), QTime(0, 0));
    s.FechaHasta = QDateTime(m_fin->date(), QTime(0, 0));
    ValoresFiltroCarga v;
    v.importador = s.FiltroImportador;
    v.proveedor = s.FiltroProveedor;
    v.aduana = s.FiltroAduana;
    v.clase = s.FiltroClase;
    v.regimen = s.FiltroRegimen;
    v.desde = s.FechaDesde;
    v.hasta = s.FechaHasta;
    GuardarFiltroCarga(Ini(), v, s.FiltroDeclaracion);
    m_aceptado = true;
    accept();
}

bool TfrmFiltrodeCarga::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        // Only an unmodified Return or Enter is caught. Other keys and modified Enter reach the
        // widget normally.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace nbx
