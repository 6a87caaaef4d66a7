/*
 * Lists the branches as cards and opens a create or edit dialog for each one. The screen loads
 * when it is first shown, into a two-page stack: a spinner page, then a scrolling page of cards.
 * Each load takes a new number, and only the newest reply replaces sucursales_ and redraws. The
 * dialog trims both fields and sends them through its Escritura, with the branch id or none for a
 * new branch, and it closes only on a positive reply. The screen reloads after an accepted dialog,
 * and it also gives the dialog _cargar as the reload to use when the outcome is unknown.
 */
#include "almacen/SucursalesScreen.h"

#include "almacen/AlmacenDataSource.h"
#include "almacen/PiezasAlmacen.h"
#include "platform/Falla.h"
#include "servidor/TrazaConsola.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Progreso.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace almacen;
namespace ds = almacen_datasource;

namespace almacen {

FormularioSucursalDialog::FormularioSucursalDialog(std::optional<Sucursal> s, QWidget *parent)
    : QDialog(parent), s_(std::move(s)) {
    setObjectName(QStringLiteral("FormularioSucursalDialog"));
    // The title reads Editar or Nueva depending on whether a branch was passed in, and both fields
    // are filled from that branch or left empty.
    const ArmazonDialogo a = armarDialogo(this, s_ ? QStringLiteral("Editar Sucursal") : QStringLiteral("Nueva Sucursal"));
    nombre_ = campoEtiquetado(a.cuerpo, this, QStringLiteral("Nombre"), s_ ? s_->nombre : QString());
    dbNombre_ = campoEtiquetado(a.cuerpo, this, QStringLiteral("Nombre BD (ej: tavendra_1)"), s_ ? s_->dbNombre : QString());
    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    guardar_ = botonDialogo(this, QStringLiteral("Guardar"), "#00897B");
    a.botones->addWidget(cancelar);
    a.botones->addWidget(guardar_);
    error_ = lineaError(a.cuerpo, this);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(guardar_, &QPushButton::clicked, this, [this] { _guardar(); });
    // The name given to the write is built from the branch id, or from "nueva" when there is no
    // branch, so each branch gets its own. For example, id 7 gives "almacen/sucursal/7".
    escritura_ = escrituraDeDialogo(this, guardar_, cancelar,
                                    QStringLiteral("almacen/sucursal/")
                                        + (s_ ? QString::number(s_->id) : QStringLiteral("nueva")));
}

QCoro::Task<> FormularioSucursalDialog::_guardar() {
    // Guardar is disabled while a request runs, so a repeated call returns here without sending a
    // second time.
    if (!guardar_->isEnabled())
        co_return;
    // With no id the request creates a branch; an edit sends the existing id.
    std::optional<qint64> id;
    if (s_)
        id = s_->id;
    const QString nombre = nombre_->text().trimmed();
    const QString dbNombre = dbNombre_->text().trimmed();
    // Any error from an earlier attempt is hidden before the new one starts.
    error_->hide();
    try {
        // Only a result that is present and true accepts the dialog. Any other outcome leaves the
        // dialog open with what was typed.
        const auto ok = co_await escritura_->enviar(&ds::saveSucursal, id, nombre, dbNombre);
        if (ok && *ok)
            accept();
    } catch (const std::exception &e) {
        // A thrown failure is shown in the dialog's own error line, and the dialog stays open so
        // the user can try again.
        avisarFallaEscritura(error_, e);
    }
}

}  // namespace almacen

SucursalesScreen::SucursalesScreen(QWidget *parent) : Pantalla(parent) {
    setObjectName(QStringLiteral("SucursalesScreen"));
    BarraAplicacion *barra = barraAlmacen(this, QStringLiteral("Sucursales"), color::teal);
    connect(accionIcono(barra, QStringLiteral("actualizar"), QStringLiteral("Actualizar")), &QToolButton::clicked, this,
            [this] { _cargar(); });
    connect(accionIcono(barra, QStringLiteral("mas"), QStringLiteral("Nueva sucursal")), &QToolButton::clicked, this,
            [this] { _abrirFormulario(); });
    QVBoxLayout *col = columnaPantalla(this, barra);

    // Page 0 is the spinner and page 1 is the card list; _cargar and redibujar switch between them
    // by index.
    pila_ = new QStackedWidget(this);
    auto *espera = new QWidget(pila_);
    (new QVBoxLayout(espera))->addWidget(new Progreso(espera, color::teal, 32), 0, Qt::AlignCenter);
    auto *scroll = new QScrollArea(pila_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    lista_ = new QWidget(scroll);
    // filas_ holds one card per branch followed by a trailing stretch, and redibujar empties and
    // refills it each time.
    filas_ = new QVBoxLayout(lista_);
    filas_->setContentsMargins(12, 12, 12, 12);
    filas_->setSpacing(8);
    scroll->setWidget(lista_);
    pila_->addWidget(espera);
    pila_->addWidget(scroll);
    col->addWidget(pila_, 1);
}

void SucursalesScreen::alMostrarPrimeraVez() { _cargar(); }

QCoro::Task<> SucursalesScreen::_cargar() {
    // Overlapping loads keep only the last one. If Actualizar is pressed twice, the loads get
    // numbers 1 and 2, and the reply of 1 is dropped because cargaActual_ is already 2.
    const int carga = ++cargaActual_;
    cargando_ = true;
    // The spinner shows at once. If the request throws, the spinner stays up and cargando_ stays
    // true, because the error only goes to the console trace.
    pila_->setCurrentIndex(0);
    QPointer<SucursalesScreen> self(this);
    try {
        QList<Sucursal> lista = co_await ds::getSucursales();
        if (!self || carga != cargaActual_)
            co_return;
        sucursales_ = std::move(lista);
        cargando_ = false;
        redibujar();
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
}

void SucursalesScreen::redibujar() {
    // Every item, the old stretch included, is taken out and its widget deleted before the
    // rebuild, so repeated redraws do not pile up cards or stretches.
    while (QLayoutItem *it = filas_->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    for (const Sucursal &s : sucursales_) {
        auto *tarjeta = new QFrame(lista_);
        tarjeta->setObjectName(QStringLiteral("tarjetaSucursal"));
        tarjeta->setStyleSheet(QStringLiteral("#tarjetaSucursal { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
        auto *fila = new QHBoxLayout(tarjeta);
        fila->setContentsMargins(14, 10, 10, 10);
        auto *signo = new QLabel(tarjeta);
        // An inactive branch gets a grey icon plus an Inactiva chip; an active one gets the teal
        // icon and no chip.
        signo->setPixmap(icono(QStringLiteral("tienda"), 26, s.activo ? color::teal : color::gris));
        fila->addWidget(signo);
        auto *textos = new QVBoxLayout;
        auto *nombre = new QLabel(s.nombre, tarjeta);
        // Plain text stops a branch name from being read as rich text.
        nombre->setTextFormat(Qt::PlainText);
        QFont f = nombre->font();
        f.setWeight(QFont::DemiBold);
        nombre->setFont(f);
        auto *bd = new QLabel(QStringLiteral("BD: ") + s.dbNombre, tarjeta);
        bd->setTextFormat(Qt::PlainText);
        bd->setStyleSheet(QStringLiteral("color: #757575;"));
        textos->addWidget(nombre);
        textos->addWidget(bd);
        fila->addLayout(textos, 1);
        if (!s.activo) {
            auto *chip = new QLabel(QStringLiteral("Inactiva"), tarjeta);
            chip->setObjectName(QStringLiteral("chipInactiva"));
            chip->setStyleSheet(QStringLiteral("background: #EEEEEE; border-radius: 8px; padding: 2px 8px; font-size: 11px;"));
            fila->addWidget(chip);
        }
        auto *editar = new QToolButton(tarjeta);
        editar->setIcon(QIcon(icono(QStringLiteral("editar"), 20, QColor(0x42, 0x42, 0x42))));
        editar->setAccessibleName(QStringLiteral("Editar ") + s.nombre);
        editar->setToolTip(QStringLiteral("Editar"));
        editar->setAutoRaise(true);
        // The lambda keeps its own copy of the branch, so the form opens with the values this card
        // was drawn from even after sucursales_ has been replaced.
        connect(editar, &QToolButton::clicked, this, [this, s] { _abrirFormulario(s); });
        fila->addWidget(editar);
        filas_->addWidget(tarjeta);
    }
    // The stretch keeps the cards at the top when they fill less than the view.
    filas_->addStretch(1);
    pila_->setCurrentIndex(1);
}

// With no branch this opens the create form. recargaDe hands the dialog's write this screen's
// _cargar, and after the dialog closes the list reloads only if the dialog was accepted and the
// screen still exists.
QCoro::Task<> SucursalesScreen::_abrirFormulario(std::optional<Sucursal> s) {
    QPointer<SucursalesScreen> self(this);
    auto *d = new FormularioSucursalDialog(std::move(s), this);
    d->escritura()->recargar(recargaDe(this, &SucursalesScreen::_cargar));
    const int r = co_await mostrarDialogo(d);
    if (self && r == QDialog::Accepted)
        _cargar();
}
