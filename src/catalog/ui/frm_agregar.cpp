/*
 * Implements a generic add-or-edit dialog for one row of a table. Preparar reads the table's
 * columns, and when editing the stored row, through RegistroGenerico. construirFila then builds
 * one labelled control per column in a scrolling form: a date box, a drop-down from a list
 * definition, a check box or a text box. cmdAceptarClick walks m_filas in that same column order
 * to collect the values, checks required columns and the name, and saves through the record. The
 * event filter makes Enter move to the next control, and Preparar reads m_titulos, m_listas,
 * m_casillas, m_soloLectura and m_requeridos as they stand when it is called.
 */
#include "catalog/ui/frm_agregar.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/prompts.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "catalog/ui/caja_fecha.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QSqlField>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace nbx {

namespace {
// This is the minimum height of each control. The form's vertical spacing is 30 minus this, so
// rows sit about 30 pixels apart.
constexpr int kAltoControl = 21;

// Copies the colour of the given role into Base, so the box's background shows that colour.
void colorDeFondo(QWidget *w, QPalette::ColorRole rol)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, p.color(rol));
    w->setPalette(p);
}
} // namespace

QWidget *TfrmAgregar::Fila::control() const
{
    // Each row sets exactly one of these pointers; the order only decides which pointer is checked
    // first.
    if (texto)
        return texto;
    if (lista)
        return lista;
    if (casilla)
        return casilla;
    return fecha;
}

// The connection is taken once and used for the record, the list entries and the name check.
TfrmAgregar::TfrmAgregar(QWidget *parent) : QDialog(parent), m_conexion(ConexionDocumentos())
{
    setWindowTitle(QStringLiteral(" Agregar/Modificar"));
    setObjectName(QStringLiteral("TfrmAgregar"));

    auto *capa = new QVBoxLayout(this);
    auto *desplazable = new QScrollArea(this);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidgetResizable(true);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_contenido = new QWidget(desplazable);
    m_formulario = new QFormLayout(m_contenido);
    m_formulario->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_formulario->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_formulario->setHorizontalSpacing(30);
    m_formulario->setVerticalSpacing(30 - kAltoControl);
    m_formulario->setContentsMargins(15, 15, 15, 10);
    desplazable->setWidget(m_contenido);
    capa->addWidget(desplazable);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_cmdAceptar = new QPushButton(QStringLiteral("&Guardar"), this);
    m_cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    m_cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // With auto-default off, Enter does not press Guardar; the event filter turns Enter into
    // moving to the next control instead.
    m_cmdAceptar->setAutoDefault(false);
    m_cmdCancelar->setAutoDefault(false);
    botones->addWidget(m_cmdAceptar);
    botones->addWidget(m_cmdCancelar);
    capa->addLayout(botones);

    connect(m_cmdAceptar, &QPushButton::clicked, this, &TfrmAgregar::cmdAceptarClick);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &TfrmAgregar::reject);
}

TfrmAgregar::~TfrmAgregar() = default;

QString TfrmAgregar::tituloDe(int indice, const QString &columna) const
{
    // m_titulos is split on '|' and indexed by column position. Each entry's first part, as given
    // by ParteDefinicion, has its underscores turned into spaces, so "Fecha_alta" gives "Fecha
    // alta". An empty list, or a missing entry, falls back to the column name.
    if (m_titulos.isEmpty())
        return columna;
    const QStringList titulos = m_titulos.split(u'|');
    if (indice >= titulos.size())
        return columna;
    QString t = ParteDefinicion(titulos.at(indice), 0);
    return t.replace(u'_', u' ');
}

bool TfrmAgregar::Preparar(const QString &tabla, const QString &campoClave, const QString &valorClave,
                           bool agregando)
{
    m_tabla = tabla;
    m_campoClave = campoClave;
    m_valorClave = valorClave;
    m_agregando = agregando;
    // An empty choice is published first, so a caller sees no key unless a later save publishes
    // one.
    PublicarEleccion(Seleccion{});

    if (!m_tituloRegistro.isEmpty())
        setWindowTitle(m_tituloRegistro);
    else
        setWindowTitle(agregando ? QStringLiteral("Agregar registro") : QStringLiteral("Modificar registro"));
    if (!agregando)
        setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    // Each call builds a new record object, replacing the one from any earlier call.
    m_registro = std::make_unique<RegistroGenerico>(m_conexion, tabla, campoClave);
    QString error;
    if (!m_registro->leerColumnas(&error)) {
        MostrarError(error, QStringLiteral("Agregar"), QStringLiteral("Preparar"), true);
        return false;
    }
    QSqlRecord registro;
    // When adding, registro stays empty, and construirFila works from null stored values.
    if (!agregando) {
        bool encontrada = false;
        if (!m_registro->leerFila(valorClave, registro, encontrada, &error)) {
            MostrarError(error, QStringLiteral("Agregar"), QStringLiteral("Preparar"), true);
            return false;
        }
        if (!encontrada) {
            prompts().mensaje(windowTitle(), QStringLiteral("No se encontró el registro para modificar"),
                              Icono::Aviso);
            return false;
        }
    }

    // One form row is built per column, in column order. cmdAceptarClick relies on this order when
    // it lines up the values for the save.
    for (int i = 0; i < m_registro->columnas().size(); ++i) {
        if (!construirFila(i, registro, &error)) {
            MostrarError(QStringLiteral("Error en i = %1, j= %2").arg(i).arg(i + 1) + QStringLiteral("\n") +
                             error,
                         QStringLiteral("Agregar"), QStringLiteral("Preparar"), true);
            return false;
        }
    }

    // Wide enough for every row, as high as the rows up to the height of the screen.
    m_contenido->adjustSize();
    const QSize contenido = m_contenido->sizeHint();
    const QMargins margenes = layout()->contentsMargins();
    // Four pixels of slack are added, and the height is capped at the screen's available height
    // minus 60. The width also allows for the vertical scroll bar, since the horizontal one is
    // always off.
    int alto = contenido.height() + m_cmdAceptar->sizeHint().height() + layout()->spacing() + margenes.top() +
               margenes.bottom() + 4;
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        alto = qMin(alto, pantalla->availableGeometry().height() - 60);
    resize(contenido.width() + margenes.left() + margenes.right() +
               style()->pixelMetric(QStyle::PM_ScrollBarExtent),
           alto);
    if (!m_filas.isEmpty()) {
        for (const Fila &f : m_filas) {
            // Focus goes to the first control that takes Tab focus; read-only boxes set to
            // ClickFocus are skipped.
            if (f.control()->focusPolicy() & Qt::TabFocus) {
                f.control()->setFocus();
                break;
            }
        }
    }
    return true;
}

bool TfrmAgregar::construirFila(int indice, const QSqlRecord &registro, QString *error)
{
    Fila f;
    f.columna = m_registro->columnas().at(indice);
    const QString &nombre = f.columna.nombre;
    // When adding, the stored value is null, so every control starts from its default.
    const QVariant guardado = m_agregando ? QVariant() : registro.value(nombre);
    const QString tablaSimple = NombreSimpleTabla(m_tabla);
    const ClaseColumna clase = ClaseDe(f.columna);

    bool definicionValida = true;
    const auto definicion = DefinicionDeColumna(m_listas, nombre, &definicionValida);
    // A definition that exists but is malformed fails the whole row. Having no definition simply
    // means the column is not a list.
    if (definicion && !definicionValida) {
        *error = QStringLiteral("Definición de lista no válida para la columna %1").arg(nombre);
        return false;
    }

    // Date columns take precedence over list definitions and check-box columns.
    if (clase == ClaseColumna::Fecha || clase == ClaseColumna::FechaHora) {
        f.fecha = new CajaFecha(clase == ClaseColumna::FechaHora, m_contenido);
        f.fecha->setFixedWidth(clase == ClaseColumna::FechaHora ? 160 : 100);
        if (!m_agregando) {
            // A date never stored stays empty, so saving the record does not invent one.
            if (!guardado.isNull())
                f.fecha->Establecer(clase == ClaseColumna::Fecha ? QDateTime(guardado.toDate(), QTime(0, 0))
                                                                 : guardado.toDateTime());
        }
    } else if (definicion) {
        QList<EntradaLista> entradas;
        if (!EntradasDeLista(m_conexion, *definicion, entradas, error))
            return false;
        f.lista = new QComboBox(m_contenido);
        f.lista->setFixedWidth(270);
        for (const EntradaLista &e : entradas)
            f.lista->addItem(e.texto, e.valor);
        // The list starts with no choice; saving with no choice is refused except for proveedores.
        f.lista->setCurrentIndex(-1);
        if (!m_agregando && !guardado.isNull()) {
            const QString valor = guardado.toString();
            int i = f.lista->findData(valor);
            // A listed definition keeps a stored value it lacks by inserting it first. Otherwise
            // an unknown value leaves the list with no choice.
            if (i < 0 && definicion->listado && !valor.isEmpty()) {
                // A stored value the fixed list does not hold: shown as it is, kept on save.
                f.lista->insertItem(0, valor, valor);
                i = 0;
            }
            f.lista->setCurrentIndex(i);
        }
    } else if (std::any_of(m_casillas.cbegin(), m_casillas.cend(), [&](const QString &c) {
                   // Check-box columns are matched by trimmed name, ignoring letter case.
                   return c.trimmed().compare(nombre, Qt::CaseInsensitive) == 0;
               })) {
        f.casilla = new QCheckBox(m_contenido);
        f.casilla->setFixedWidth(20);
        // New rows start with only the activo column of importadores or proveedores checked.
        if (m_agregando)
            f.casilla->setChecked(nombre.compare(QLatin1String("activo"), Qt::CaseInsensitive) == 0 &&
                                  (tablaSimple == QLatin1String("importadores") ||
                                   tablaSimple == QLatin1String("proveedores")));
        else
            f.casilla->setChecked(guardado.toString().trimmed() == QLatin1String("1"));
    } else {
        const FormatoTexto formato = FormatoDeTexto(f.columna, m_tabla);
        f.texto = new QLineEdit(m_contenido);
        f.texto->setMaxLength(formato.limite);
        f.texto->setFixedWidth(AnchoCajaTexto(formato.limite));
        if (formato.derecha)
            f.texto->setAlignment(Qt::AlignRight);
        if (clase == ClaseColumna::Entero) {
            // A leading minus is accepted only for signed integer columns; for example "-12" is
            // refused in an unsigned column.
            static const QRegularExpression conSigno(QStringLiteral("-?[0-9]*"));
            static const QRegularExpression sinSigno(QStringLiteral("[0-9]*"));
            f.texto->setValidator(
                new QRegularExpressionValidator(f.columna.sinSigno ? sinSigno : conSigno, f.texto));
        }
        if (m_agregando)
            f.texto->setText(formato.inicial);
        else
            f.texto->setText(guardado.isNull() ? QString() : guardado.toString());
        if (EnListaColumnas(m_soloLectura, nombre)) {
            f.texto->setReadOnly(true);
            f.texto->setFocusPolicy(Qt::ClickFocus);
            colorDeFondo(f.texto, QPalette::ToolTipBase);
        }
        // An auto-increment key is shown read-only. When adding, it displays the key value given
        // to Preparar.
        if (m_registro->esClave(nombre) && m_registro->tieneAutoIncremento()) {
            f.texto->setReadOnly(true);
            f.texto->setFocusPolicy(Qt::ClickFocus);
            colorDeFondo(f.texto, QPalette::Midlight);
            if (m_agregando)
                f.texto->setText(m_valorClave);
        }
    }

    QWidget *control = f.control();
    control->setObjectName(nombre);
    // The check box keeps its natural height; other controls are at least kAltoControl high.
    control->setFixedHeight(control == f.casilla ? control->sizeHint().height()
                                                 : qMax(kAltoControl, control->sizeHint().height()));
    // Every control gets the filter, so Enter moves on from any of them.
    control->installEventFilter(this);
    f.etiqueta = new QLabel(tituloDe(indice, nombre), m_contenido);
    f.etiqueta->setBuddy(control);
    m_formulario->addRow(f.etiqueta, control);
    if (!m_filas.isEmpty())
        QWidget::setTabOrder(m_filas.last().control(), control);
    m_filas.append(f);
    return true;
}

QWidget *TfrmAgregar::Control(const QString &columna) const
{
    for (const Fila &f : m_filas) {
        // Column names are matched ignoring letter case. The first match is returned, or null when
        // none matches.
        if (f.columna.nombre.compare(columna, Qt::CaseInsensitive) == 0)
            return f.control();
    }
    return nullptr;
}

QLabel *TfrmAgregar::Etiqueta(const QString &columna) const
{
    for (const Fila &f : m_filas) {
        if (f.columna.nombre.compare(columna, Qt::CaseInsensitive) == 0)
            return f.etiqueta;
    }
    return nullptr;
}

QStringList TfrmAgregar::Columnas() const
{
    QStringList r;
    for (const Fila &f : m_filas)
        r.append(f.columna.nombre);
    return r;
}

void TfrmAgregar::cmdAceptarClick()
{
    if (!m_registro)
        return;
    const bool esProveedor = NombreSimpleTabla(m_tabla) == QLatin1String("proveedores");
    QVariantList valores;
    QString nombre;
    for (const Fila &f : m_filas) {
        QVariant valor;
        if (f.texto) {
            const QString t = f.texto->text().trimmed();
            // The required check applies only to text boxes.
            if (t.isEmpty() && EnListaColumnas(m_requeridos, f.columna.nombre)) {
                prompts().mensaje(windowTitle(), QStringLiteral("Dato requerido"), Icono::Aviso);
                f.texto->setFocus();
                return;
            }
            const ClaseColumna clase = ClaseDe(f.columna);
            // Empty numeric text saves null when the column allows it, or "0" otherwise; for
            // example, an empty non-null decimal saves "0".
            if (t.isEmpty() && (clase == ClaseColumna::Entero || clase == ClaseColumna::Decimal))
                valor = f.columna.nulable ? QVariant() : QVariant(QStringLiteral("0"));
            else
                valor = t;
        } else if (f.casilla) {
            valor = f.casilla->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        } else if (f.lista) {
            if (f.lista->currentIndex() < 0) {
                if (!esProveedor) {
                    prompts().mensaje(windowTitle(),
                                      QStringLiteral("Debe seleccionar un elemento del listado"),
                                      Icono::Aviso);
                    f.lista->setFocus();
                    return;
                }
                // Proveedores accept a list with no choice and save it as an empty string.
                valor = QString();
            } else {
                valor = f.lista->currentData().toString().trimmed();
            }
        } else if (f.fecha) {
            const QString t = f.fecha->TextoSql();
            valor = t.isEmpty() ? QVariant() : QVariant(t);
        }
        if (f.columna.nombre.compare(QLatin1String("nombre"), Qt::CaseInsensitive) == 0)
            nombre = valor.toString();
        valores.append(valor);
    }
    if (NombreConCaracteresInvalidos(m_conexion, m_tabla, nombre)) {
        prompts().mensaje(windowTitle(), QStringLiteral("La casilla nombre tiene caracteres invalidos"),
                          Icono::Aviso);
        return;
    }

    const QString proceso =
        m_agregando ? QStringLiteral("Guardar(Nuevo)") : QStringLiteral("Guardar(Modificado)");
    // Values are passed in m_filas order, which matches the column order read by the record.
    const RegistroGenerico::Resultado r = m_registro->guardar(m_agregando, m_valorClave, valores, proceso);
    if (r.noEncontrado) {
        prompts().mensaje(windowTitle(), QStringLiteral("No se encontró el registro para modificar"),
                          Icono::Aviso);
        return;
    }
    if (!r.guardado) {
        // The store's transaction has ended: nothing is locked while the box waits.
        if (EsErrorDuplicado(r.fallo.mensaje))
            MostrarError(r.fallo.mensaje +
                             QStringLiteral("\n\nNo se permite el ingreso de valores duplicados."),
                         QStringLiteral("Funciones"), QStringLiteral("Execute()"), false);
        else if (!r.fallo.ok())
            MostrarError(r.fallo.mensaje,
                         r.fallo.proceso.startsWith(QStringLiteral("MyExecute")) ? QStringLiteral("Funciones")
                                                                                 : QStringLiteral("Agregar"),
                         r.fallo.proceso);
        return;
    }
    // The saved key is kept and published for the caller before the dialog is accepted.
    m_claveGuardada = r.clave;
    PublicarEleccion(r.clave);
    if (r.direccionActualizada)
        prompts().mensaje(
            windowTitle(),
            QStringLiteral("Realizo una actualización de la dirección, se actualizará las DUCA que no "
                           "tengan firma"),
            Icono::Informacion);
    accept();
}

bool TfrmAgregar::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        // Only a plain Enter is consumed; Enter with any modifier goes through to the control.
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            tecla->modifiers() == Qt::NoModifier && objeto->isWidgetType()) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace nbx
