/*
 * Base dialog for browsing the stored-details snapshots of one document kind, fixed by the
 * protected constructor that the two subclasses call. The caller first runs Preparar with the
 * record id, which loads the snapshot times and decides whether the window should be shown.
 * Generar then passes the document kind, id, chosen time and chosen data-kind index to the export
 * routine. Both combos start with nothing selected.
 */
#include "app/ui/frm_consulta_detalle_bitacora.h"

#include "app/prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nbx {

TfrmConsultaDetalleBitacora::TfrmConsultaDetalleBitacora(DocumentoBitacora documento, QWidget *parent)
    : QDialog(parent), m_documento(documento)
{
    setWindowTitle(TituloDetallesAlmacenados());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto *aviso = new QLabel(
        QStringLiteral(
            "Se encontraron registros de bitacora para el registro seleccionado en las siguientes fechas"),
        this);
    aviso->setWordWrap(true);

    m_fechas = new QComboBox(this);
    m_fechas->setObjectName(QStringLiteral("ComboBox1"));
    m_fechas->setMinimumWidth(300);
    m_tipos = new QComboBox(this);
    m_tipos->setObjectName(QStringLiteral("ComboBox2"));
    // The data kinds depend only on the document kind, so they are filled once here; Preparar
    // refills only the times.
    for (const TipoDetalleAlmacenado &t : TiposDetalleAlmacenado(documento))
        m_tipos->addItem(t.titulo);
    // No kind is preselected; Generar then passes index -1.
    m_tipos->setCurrentIndex(-1);

    auto *formulario = new QFormLayout;
    formulario->setRowWrapPolicy(QFormLayout::WrapAllRows);
    formulario->addRow(QStringLiteral("Seleccione Fecha"), m_fechas);
    formulario->addRow(QStringLiteral("Seleccione el tipo de datos a consultar"), m_tipos);

    m_generar = new QPushButton(QStringLiteral("Generar"), this);
    m_generar->setObjectName(QStringLiteral("BotonGenerar"));
    m_generar->setAutoDefault(false);
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("BotonCancelar"));
    m_cancelar->setAutoDefault(false);
    connect(m_generar, &QPushButton::clicked, this, &TfrmConsultaDetalleBitacora::BotonGenerarClick);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_generar);
    botones->addWidget(m_cancelar);

    auto *disposicion = new QVBoxLayout(this);
    disposicion->addWidget(aviso);
    disposicion->addLayout(formulario);
    disposicion->addSpacing(8);
    disposicion->addLayout(botones);
    // A fixed border: the window keeps the size of its contents.
    disposicion->setSizeConstraint(QLayout::SetFixedSize);
}

TfrmConsultaDetalleBitacora::Preparacion TfrmConsultaDetalleBitacora::Preparar(qint64 id, QString *error)
{
    // The id is stored before the query, even when Preparar then fails.
    m_id = id;
    QStringList fechas;
    // On a failed query the times combo keeps its earlier contents.
    if (!FechasDetalleAlmacenado(m_documento, id, fechas, error))
        return Preparacion::Fallo;
    m_fechas->clear();
    m_fechas->addItems(fechas);
    m_fechas->setCurrentIndex(-1);
    if (fechas.isEmpty()) {
        // The user is warned here, so the caller only has to skip showing the window.
        prompts().avisar(windowTitle(), MensajeSinDetallesAlmacenados(m_documento));
        return Preparacion::SinRegistros;
    }
    return Preparacion::Lista;
}

void TfrmConsultaDetalleBitacora::BotonGenerarClick()
{
    // An unselected time is passed as an empty string; an unselected kind is passed as -1.
    ExportarDetalleAlmacenado(m_documento, m_id,
                              m_fechas->currentIndex() < 0 ? QString() : m_fechas->currentText(),
                              m_tipos->currentIndex());
}

} // namespace nbx
