/*
 * A dialog for the vehicle positions of one archive id. The registro and description fields are
 * shown read-only, above a grid over m_modelo and the Guardar and Cancelar buttons. Iniciar must
 * run before the dialog is shown: it loads the positions, and on a failed read it shows the error
 * and returns false. Guardar saves the model's positions and closes the dialog as accepted only
 * when the save succeeded. A failed save shows its error and keeps the dialog open, so the edits
 * are not lost.
 */
#include "items/ui/frm_archivos_vehiculos.h"

#include "app/interlocutor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace nbx {

namespace {
// The module name under which Interlocutor shows every error of this dialog.
const QString kModulo = QStringLiteral("Parametrización de vehículos");
}

TtrfmArchivosVehiculos::TtrfmArchivosVehiculos(const QSqlDatabase &db, qint32 idArchivo,
                                               const QString &registro, const QString &descripcion,
                                               QWidget *parent)
    : QDialog(parent), m_db(db), m_idArchivo(idArchivo)
{
    setObjectName(QStringLiteral("TtrfmArchivosVehiculos"));
    setWindowTitle(QStringLiteral("Parametrización de vehículos"));
    m_registro = new QLineEdit(registro, this);
    m_registro->setObjectName(QStringLiteral("Registro"));
    m_registro->setReadOnly(true);
    m_descripcion = new QLineEdit(descripcion, this);
    m_descripcion->setObjectName(QStringLiteral("Descripcion"));
    m_descripcion->setReadOnly(true);
    auto *datos = new QFormLayout;
    datos->addRow(QStringLiteral("Registro"), m_registro);
    datos->addRow(QStringLiteral("Descripción"), m_descripcion);

    m_grilla = new QTableView(this);
    m_grilla->setObjectName(QStringLiteral("Grilla"));
    m_grilla->setModel(&m_modelo);
    m_grilla->verticalHeader()->hide();
    // Any trigger, typing included, opens the editor of a cell.
    m_grilla->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The data column takes the width left over by the other columns.
    m_grilla->horizontalHeader()->setSectionResizeMode(ModeloPosicionesVehiculos::ColDato,
                                                       QHeaderView::Stretch);

    m_botonGuardar = new QPushButton(QStringLiteral("&Guardar"), this);
    m_botonGuardar->setObjectName(QStringLiteral("BotonGuardar"));
    m_botonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_botonGuardar);
    botones->addWidget(m_botonCancelar);

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(datos);
    raiz->addWidget(m_grilla, 1);
    raiz->addLayout(botones);
    resize(420, 600);

    connect(m_botonGuardar, &QPushButton::clicked, this, &TtrfmArchivosVehiculos::BotonGuardarClick);
    connect(m_botonCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool TtrfmArchivosVehiculos::Iniciar()
{
    QList<int> posiciones;
    const Resultado r = LeerPosicionesVehiculos(m_db, m_idArchivo, posiciones);
    if (!r) {
        Interlocutor().mostrar(r, kModulo);
        return false;
    }
    m_modelo.establecerPosiciones(posiciones);
    return true;
}

void TtrfmArchivosVehiculos::BotonGuardarClick()
{
    // What the open editor holds is part of the save.
    m_grilla->setCurrentIndex(m_grilla->currentIndex());
    // A widget placed on the current cell, if there is one, loses focus as well.
    if (QWidget *editor = m_grilla->indexWidget(m_grilla->currentIndex()))
        editor->clearFocus();
    // The positions saved are those the model holds once the editing above has ended.
    const Resultado r = GuardarPosicionesVehiculos(m_db, m_idArchivo, m_modelo.posiciones());
    if (!r) {
        Interlocutor().mostrar(r, kModulo);
        return;
    }
    // The dialog is accepted only after a successful save, which is what the caller's exec result
    // reports.
    accept();
}

} // namespace nbx
