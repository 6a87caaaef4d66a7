#include "ahorros/AhorroIndividualScreen.h"

#include "afiliados/DataSourceAfiliados.h"
#include "afiliados/IconosAfiliados.h"
#include "afiliados/PiezasAfiliados.h"
#include "ahorros/DataSourceAhorros.h"
#include "registros/Ahorro.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "shell/Constans.h"
#include "widgets/Dialogos.h"
#include "widgets/FiltroMonto.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>

using servidor::Json;
using namespace ahorros;

namespace ahorros {

bool esAdmin(const UserModel &u) { return u.tipoUsuario.toLower() == QStringLiteral("admin"); }

bool puedeRetirar(const UserModel &u) { return u.esMaster() || esAdmin(u); }

QString dosDecimales(double monto) { return QString::number(montos::deCentavos(montos::aCentavos(monto)), 'f', 2); }

ClaseRetiro clasificarRetiro(const RetiroAhorro &r) {
    const bool negativo = montos::aCentavos(r.montoRetirado) < 0;
    const QString absoluto = dosDecimales(std::abs(r.montoRetirado));
    if (!r.esAjusteManual())
        return {ClaseRetiro::Retiro, QStringLiteral("#D32F2F"), (negativo ? QStringLiteral("+L") : QStringLiteral("-L")) + absoluto};
    if (negativo)
        return {ClaseRetiro::AjusteSuma, QStringLiteral("#1976D2"), QStringLiteral("+L") + absoluto};
    return {ClaseRetiro::AjusteResta, QStringLiteral("#F57C00"), QStringLiteral("-L") + absoluto};
}

QString periodoSemana(const Json &registro) {
    auto fecha = [&](const char *clave) {
        const QString t = registro.is_object() && registro.contains(clave) ? lector::textoDeValor(registro[clave]) : QString();
        return QDate::fromString(t.left(10), Qt::ISODate);
    };
    const QDate inicio = fecha("fecha_inicio");
    const QDate fin = fecha("fecha_fin");
    auto texto = [](const QDate &d, const char *formato) {
        return d.isValid() ? d.toString(QString::fromLatin1(formato)) : QStringLiteral("—");
    };
    return texto(inicio, "dd/MM") + QStringLiteral(" - ") + texto(fin, "dd/MM/yyyy");
}

namespace {

QString valorTexto(const Json &o, const char *clave) {
    return o.is_object() && o.contains(clave) && !o[clave].is_null() ? lector::textoDeValor(o[clave]) : QString();
}

QLineEdit *campoMonto(QDialog *d, QVBoxLayout *cuerpo, const QString &etiqueta) {
    auto *l = new QLabel(etiqueta, d);
    auto *campo = new QLineEdit(d);
    campo->setObjectName(etiqueta);
    campo->setAccessibleName(etiqueta);
    campo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    FiltroMonto::instalar(campo, QStringLiteral("^\\d+\\.?\\d{0,2}"), FiltroMonto::Modo::ConservarInicio);
    l->setBuddy(campo);
    cuerpo->addWidget(l);
    cuerpo->addWidget(campo);
    return campo;
}

QLabel *cajaInfo(QDialog *d, const QStringList &lineas) {
    auto *l = new QLabel(lineas.join(QLatin1Char('\n')), d);
    l->setObjectName(QStringLiteral("info"));
    l->setStyleSheet(QStringLiteral("background: #E3F2FD; border-radius: 8px; padding: 10px;"));
    return l;
}

QStringList lineasRegistro(const Json &r, const QString &montoEtiqueta) {
    return {QStringLiteral("Semana: ") + valorTexto(r, "semana"), QStringLiteral("Período: ") + periodoSemana(r),
            montoEtiqueta + dosDecimales(::ahorro::_toDouble(r, "monto_ahorro")),
            QStringLiteral("Planilla: #") + valorTexto(r, "planilla_id")};
}

// The two buttons at the foot; the confirming one is named "confirmar" and
// is left for the caller to wire.
void botones(QDialog *d, QHBoxLayout *fila, const QString &confirmar, const char *color) {
    auto *cancelar = botonDialogo(d, QStringLiteral("Cancelar"));
    QObject::connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    auto *ok = botonDialogo(d, confirmar, color);
    ok->setObjectName(QStringLiteral("confirmar"));
    fila->addWidget(cancelar);
    fila->addWidget(ok);
}

}  // namespace

QDialog *crearDialogoRetiro(QWidget *padre, double saldoDisponible) {
    auto *d = new QDialog(padre);
    d->setObjectName(QStringLiteral("dialogoRetiroAhorro"));
    const ArmazonDialogo a = armarDialogo(d, QStringLiteral("Retiro de Ahorro"));
    a.cuerpo->addWidget(cajaInfo(d, {QStringLiteral("Saldo disponible: L") + dosDecimales(saldoDisponible)}));
    campoMonto(d, a.cuerpo, QStringLiteral("Monto a Retirar *"));
    auto *l = new QLabel(QStringLiteral("Motivo del Retiro *"), d);
    auto *motivo = new QPlainTextEdit(d);
    motivo->setObjectName(QStringLiteral("Motivo del Retiro *"));
    motivo->setAccessibleName(QStringLiteral("Motivo del Retiro *"));
    motivo->setFixedHeight(motivo->fontMetrics().lineSpacing() * 3 + 16);
    l->setBuddy(motivo);
    a.cuerpo->addWidget(l);
    a.cuerpo->addWidget(motivo);
    auto *ayuda = new QLabel(QStringLiteral("Explica la razón del retiro anticipado"), d);
    ayuda->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
    a.cuerpo->addWidget(ayuda);
    botones(d, a.botones, QStringLiteral("Registrar Retiro"), "#F57C00");
    return d;
}

QDialog *crearDialogoEditarAhorro(QWidget *padre, const Json &registro) {
    auto *d = new QDialog(padre);
    d->setObjectName(QStringLiteral("dialogoEditarAhorro"));
    const ArmazonDialogo a = armarDialogo(d, QStringLiteral("Editar Ahorro"),
                                          afiliados::pixmap(QStringLiteral("mas"), 24, QColor(0x19, 0x76, 0xD2)));
    auto *t = new QLabel(QStringLiteral("Ingrese el nuevo monto de ahorro del empleado"), d);
    t->setStyleSheet(QStringLiteral("font-weight: bold;"));
    a.cuerpo->addWidget(t);
    a.cuerpo->addWidget(cajaInfo(d, lineasRegistro(registro, QStringLiteral("Monto actual: L"))));
    QLineEdit *monto = campoMonto(d, a.cuerpo, QStringLiteral("Nuevo monto"));
    monto->setPlaceholderText(QStringLiteral("0.00"));
    monto->setFocus();
    a.cuerpo->addWidget(new QLabel(QStringLiteral("Esto actualizará automáticamente el saldo total del vendedor"), d));
    botones(d, a.botones, QStringLiteral("Guardar"), "#1976D2");
    return d;
}

QDialog *crearDialogoEliminarAhorro(QWidget *padre, const Json &registro) {
    auto *d = new QDialog(padre);
    d->setObjectName(QStringLiteral("dialogoEliminarAhorro"));
    const ArmazonDialogo a = armarDialogo(d, QStringLiteral("Confirmar Eliminación"),
                                          iconos::pixmap(QStringLiteral("aviso"), 24, QColor(0xF5, 0x7C, 0x00)));
    auto *t = new QLabel(QStringLiteral("¿Estás seguro de eliminar este registro de ahorro?"), d);
    t->setStyleSheet(QStringLiteral("font-weight: bold;"));
    a.cuerpo->addWidget(t);
    a.cuerpo->addWidget(cajaInfo(d, lineasRegistro(registro, QStringLiteral("Monto: L"))));
    a.cuerpo->addWidget(new QLabel(QStringLiteral("Esto actualizará automáticamente el saldo total del vendedor"), d));
    botones(d, a.botones, QStringLiteral("Eliminar"), "#D32F2F");
    return d;
}

}  // namespace ahorros

namespace {

QLabel *titulo(const QString &t, QWidget *padre) {
    auto *l = new QLabel(t, padre);
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: #424242;"));
    return l;
}

// A labelled choice: the label is the box's buddy and accessible name.
QWidget *bloqueCombo(const QString &etiqueta, QComboBox *&combo, QWidget *padre) {
    auto *b = new QWidget(padre);
    auto *v = new QVBoxLayout(b);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto *l = titulo(etiqueta, b);
    combo = new QComboBox(b);
    combo->setAccessibleName(etiqueta);
    l->setBuddy(combo);
    v->addWidget(l);
    v->addWidget(combo);
    return b;
}

}  // namespace

AhorroIndividualScreen::AhorroIndividualScreen(const UserModel &user, QWidget *parent)
    : Pantalla(parent), user_(user), anio_(anioActual()) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BarraAplicacion(QStringLiteral("Ahorro Individual"), this));
    cuerpo_ = new QWidget(this);
    auto *caja = new QBoxLayout(QBoxLayout::LeftToRight, cuerpo_);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->setSpacing(0);
    col->addWidget(cuerpo_, 1);

    // Wide filters: header, then the year, coordinator and vendor sections.
    auto *scroll = new QScrollArea(cuerpo_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedWidth(350);
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(16, 16, 16, 16);
    auto *cab = new QHBoxLayout;
    auto *icono = new QLabel(w);
    icono->setPixmap(iconos::pixmap(QStringLiteral("lista"), 20, QColor(0x19, 0x76, 0xD2)));
    cab->addWidget(icono);
    auto *filtros = new QLabel(QStringLiteral("Filtros"), w);
    filtros->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    cab->addWidget(filtros, 1);
    v->addLayout(cab);
    v->addWidget(bloqueCombo(QStringLiteral("Año"), anioAncho_, w));
    v->addSpacing(24);
    v->addWidget(titulo(QStringLiteral("Coordinador"), w));
    QComboBox *tmp = nullptr;
    bloqueCoordAncho_ = bloqueCombo(QStringLiteral("Coordinador"), tmp, w);
    coordAncho_ = tmp;
    bloqueCoordAncho_->layout()->itemAt(0)->widget()->hide();
    v->addWidget(bloqueCoordAncho_);
    v->addSpacing(24);
    v->addWidget(titulo(QStringLiteral("Vendedor"), w));
    sinVendedores_ = new QLabel(QStringLiteral("No hay vendedores"), w);
    sinVendedores_->setObjectName(QStringLiteral("sinVendedores"));
    sinVendedores_->setStyleSheet(QStringLiteral("background: #F5F5F5; border-radius: 8px; padding: 12px; color: #757575;"));
    v->addWidget(sinVendedores_);
    bloqueVendAncho_ = bloqueCombo(QStringLiteral("Vendedor"), tmp, w);
    vendAncho_ = tmp;
    bloqueVendAncho_->layout()->itemAt(0)->widget()->hide();
    v->addWidget(bloqueVendAncho_);
    v->addStretch();
    scroll->setWidget(w);
    panelFiltros_ = scroll;

    // Narrow filters.
    filtrosMobile_ = new QWidget(cuerpo_);
    auto *fm = new QVBoxLayout(filtrosMobile_);
    fm->setContentsMargins(12, 8, 12, 8);
    fm->addWidget(bloqueCombo(QStringLiteral("Año"), anioEstrecho_, filtrosMobile_));
    bloqueCoordEstrecho_ = bloqueCombo(QStringLiteral("Coordinador"), coordEstrecho_, filtrosMobile_);
    bloqueVendEstrecho_ = bloqueCombo(QStringLiteral("Vendedor"), vendEstrecho_, filtrosMobile_);
    fm->addWidget(bloqueCoordEstrecho_);
    fm->addWidget(bloqueVendEstrecho_);

    divisor_ = new QFrame(cuerpo_);
    divisor_->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    contenido_ = new QScrollArea(cuerpo_);
    contenido_->setWidgetResizable(true);
    contenido_->setFrameShape(QFrame::NoFrame);
    contenido_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    caja->addWidget(panelFiltros_);
    caja->addWidget(filtrosMobile_);
    caja->addWidget(divisor_);
    caja->addWidget(contenido_, 1);

    for (QComboBox *c : {anioAncho_, anioEstrecho_}) {
        for (int i = 0; i < 5; ++i)
            c->addItem(QString::number(anio_ - i), anio_ - i);
        connect(c, &QComboBox::activated, this, [this, c](int i) { seleccionarAnio(c->itemData(i).toInt()); });
    }
    for (QComboBox *c : {coordAncho_, coordEstrecho_})
        connect(c, &QComboBox::activated, this, &AhorroIndividualScreen::seleccionarCoordinador);
    for (QComboBox *c : {vendAncho_, vendEstrecho_})
        connect(c, &QComboBox::activated, this, &AhorroIndividualScreen::seleccionarVendedor);

    retirar_ = new QPushButton(QStringLiteral("Retirar Ahorro"), this);
    retirar_->setAccessibleName(QStringLiteral("Retirar Ahorro"));
    retirar_->setCursor(Qt::PointingHandCursor);
    retirar_->setStyleSheet(QStringLiteral("QPushButton { background: #F57C00; color: white; border: none; border-radius: 22px;"
                                           " padding: 12px 20px; font-weight: bold; }"));
    connect(retirar_, &QPushButton::clicked, this, [this] { mostrarDialogoRetiro(); });
    _actualizar();
}

bool AhorroIndividualScreen::puedeRetirar() const { return ahorros::puedeRetirar(user_); }

bool AhorroIndividualScreen::ofreceRetiro() const {
    // A withdrawal is booked to the current year, so it is offered only while
    // that year's balance is the one shown.
    return puedeRetirar() && ahorro_ && montos::aCentavos(ahorro_->saldoDisponible) > 0 && anio_ == anioActual();
}

void AhorroIndividualScreen::alMostrarPrimeraVez() { cargarCoordinadores(); }

void AhorroIndividualScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    const bool ancha = width() > 900;
    if (ancha != ancha_) {
        ancha_ = ancha;
        _actualizar();
    } else {
        retirar_->adjustSize();
        retirar_->move(width() - retirar_->width() - 24, height() - retirar_->height() - 24);
    }
}

void AhorroIndividualScreen::_llenarCombos() {
    for (QComboBox *c : {anioAncho_, anioEstrecho_})
        c->setCurrentIndex(c->findData(anio_));
    auto llenar = [](QComboBox *c, const auto &lista, const auto &sel) {
        c->clear();
        int actual = -1;
        for (int i = 0; i < lista.size(); ++i) {
            c->addItem(lista[i].nombre);
            if (sel && sel->id == lista[i].id)
                actual = i;
        }
        c->setCurrentIndex(actual);
    };
    llenar(coordAncho_, coordinadores_, coordinadorSel_);
    llenar(coordEstrecho_, coordinadores_, coordinadorSel_);
    llenar(vendAncho_, vendedores_, vendedorSel_);
    llenar(vendEstrecho_, vendedores_, vendedorSel_);
}

void AhorroIndividualScreen::_actualizar() {
    auto *caja = static_cast<QBoxLayout *>(cuerpo_->layout());
    caja->setDirection(ancha_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    panelFiltros_->setVisible(ancha_);
    filtrosMobile_->setVisible(!ancha_);
    if (ancha_) {
        divisor_->setMinimumSize(1, 0);
        divisor_->setMaximumSize(1, QWIDGETSIZE_MAX);
    } else {
        divisor_->setMinimumSize(0, 1);
        divisor_->setMaximumSize(QWIDGETSIZE_MAX, 1);
    }
    _llenarCombos();
    bloqueCoordAncho_->setVisible(coordinadorSel_.has_value());
    bloqueCoordEstrecho_->setVisible(coordinadorSel_.has_value());
    sinVendedores_->setVisible(vendedores_.isEmpty());
    bloqueVendAncho_->setVisible(!vendedores_.isEmpty() && vendedorSel_.has_value());
    bloqueVendEstrecho_->setVisible(!vendedores_.isEmpty() && vendedorSel_.has_value());

    QWidget *viejo = contenido_->takeWidget();
    if (viejo)
        viejo->deleteLater();
    contenido_->setWidget(_buildPanelContenido());

    retirar_->setVisible(ofreceRetiro());
    retirar_->adjustSize();
    retirar_->move(width() - retirar_->width() - 24, height() - retirar_->height() - 24);
    retirar_->raise();
}

QWidget *AhorroIndividualScreen::_tarjeta(const QString &t) {
    auto *f = new QFrame;
    f->setObjectName(QStringLiteral("tarjeta"));
    f->setStyleSheet(QStringLiteral("#tarjeta { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *v = new QVBoxLayout(f);
    v->setContentsMargins(16, 14, 16, 14);
    if (!t.isEmpty()) {
        auto *l = new QLabel(t, f);
        l->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
        v->addWidget(l);
    }
    return f;
}

QWidget *AhorroIndividualScreen::_buildPanelContenido() {
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("panelContenido"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(16, 16, 16, 80);
    v->setSpacing(12);
    if (cargando_) {
        v->addWidget(afiliados::centrado(new Progreso(w), w));
        return w;
    }
    if (!vendedorSel_) {
        auto *l = new QLabel(QStringLiteral("Selecciona un vendedor"), w);
        l->setObjectName(QStringLiteral("seleccionaVendedor"));
        l->setStyleSheet(QStringLiteral("color: #757575; font-size: 11pt;"));
        v->addWidget(afiliados::centrado(l, w));
        return w;
    }
    // Vendor card.
    {
        QWidget *t = _tarjeta();
        auto *fila = new QHBoxLayout;
        const QString nombre = vendedorSel_->nombre;
        auto *badge = new QLabel(nombre.isEmpty() ? QString() : nombre.left(1).toUpper(), t);
        badge->setFixedSize(44, 44);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("background: #1976D2; color: white; border-radius: 22px; font-weight: bold; font-size: 14pt;"));
        fila->addWidget(badge);
        auto *col = new QVBoxLayout;
        auto *n = new QLabel(nombre, t);
        n->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
        col->addWidget(n);
        auto *s = new QLabel(QStringLiteral("Ahorro semanal: L") + dosDecimales(vendedorSel_->montoAhorro), t);
        s->setObjectName(QStringLiteral("ahorroSemanal"));
        col->addWidget(s);
        fila->addLayout(col, 1);
        static_cast<QVBoxLayout *>(t->layout())->addLayout(fila);
        v->addWidget(t);
    }
    if (ahorro_) {
        QWidget *t = _tarjeta(QStringLiteral("RESUMEN DE AHORRO"));
        t->setObjectName(QStringLiteral("resumen"));
        t->setStyleSheet(QStringLiteral("#resumen { background: #E8F5E9; border: 1px solid #A5D6A7; border-radius: 12px; }"));
        auto *tv = static_cast<QVBoxLayout *>(t->layout());
        auto fila = [&](const QString &et, double monto, bool grande) {
            auto *h = new QHBoxLayout;
            auto *l = new QLabel(et, t);
            auto *m = new QLabel(Constans::formatCurrency(monto), t);
            m->setObjectName(et);
            if (grande) {
                l->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
                m->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt; color: #2E7D32;"));
            }
            h->addWidget(l, 1);
            h->addWidget(m);
            tv->addLayout(h);
        };
        fila(QStringLiteral("Total Ahorrado"), ahorro_->totalAhorrado, false);
        fila(QStringLiteral("Total Retirado"), ahorro_->montoRetirado, false);
        auto *linea = new QFrame(t);
        linea->setFrameShape(QFrame::HLine);
        tv->addWidget(linea);
        fila(QStringLiteral("Saldo Disponible"), ahorro_->saldoDisponible, true);
        v->addWidget(t);
    } else {
        QWidget *t = _tarjeta();
        t->setAccessibleName(QStringLiteral("sinAhorros"));
        auto *tv = static_cast<QVBoxLayout *>(t->layout());
        auto *ic = new QLabel(t);
        ic->setPixmap(afiliados::pixmap(QStringLiteral("alcancia"), 48, QColor(0xBD, 0xBD, 0xBD)));
        tv->addWidget(ic, 0, Qt::AlignHCenter);
        auto *l = new QLabel(QStringLiteral("Sin ahorros registrados en ") + QString::number(anio_), t);
        l->setObjectName(QStringLiteral("sinAhorros"));
        tv->addWidget(l, 0, Qt::AlignHCenter);
        auto *l2 = new QLabel(QStringLiteral("Los ahorros se generan automáticamente al crear planillas semanales"), t);
        l2->setStyleSheet(QStringLiteral("color: #757575;"));
        l2->setWordWrap(true);
        tv->addWidget(l2, 0, Qt::AlignHCenter);
        v->addWidget(t);
    }
    if (!historial_.empty()) {
        QWidget *t = _tarjeta(QStringLiteral("Historial de Ahorros Generados"));
        t->setObjectName(QStringLiteral("historialGenerados"));
        auto *tv = static_cast<QVBoxLayout *>(t->layout());
        for (const Json &r : historial_) {
            auto *h = new QHBoxLayout;
            auto *badge = new QLabel(QStringLiteral("S") + valorTexto(r, "semana") + QLatin1Char('\n') + valorTexto(r, "anio"), t);
            badge->setAlignment(Qt::AlignCenter);
            badge->setStyleSheet(QStringLiteral("background: #E3F2FD; color: #1565C0; border-radius: 8px; padding: 4px 8px; font-weight: bold;"));
            h->addWidget(badge);
            auto *col = new QVBoxLayout;
            col->addWidget(new QLabel(periodoSemana(r), t));
            auto *pl = new QLabel(QStringLiteral("Planilla #") + valorTexto(r, "planilla_id"), t);
            pl->setStyleSheet(QStringLiteral("color: #757575;"));
            col->addWidget(pl);
            h->addLayout(col, 1);
            auto *m = new QLabel(QStringLiteral("+L") + dosDecimales(::ahorro::_toDouble(r, "monto_ahorro")), t);
            m->setObjectName(QStringLiteral("montoSemana"));
            m->setStyleSheet(QStringLiteral("color: #2E7D32; font-weight: bold;"));
            h->addWidget(m);
            if (puedeRetirar()) {
                auto boton = [&](const QString &icono, const QString &texto, const QColor &color) {
                    auto *b = new QToolButton(t);
                    b->setIcon(afiliados::icono(icono, color));
                    b->setToolTip(texto);
                    b->setAccessibleName(texto);
                    b->setAutoRaise(true);
                    h->addWidget(b);
                    return b;
                };
                const Json copia = r;
                connect(boton(QStringLiteral("mas"), QStringLiteral("Agregar ahorro"), QColor(0x19, 0x76, 0xD2)),
                        &QToolButton::clicked, this, [this, copia] { _editarMontoAhorro(copia); });
                connect(boton(QStringLiteral("anular"), QStringLiteral("Eliminar registro"), QColor(0xD3, 0x2F, 0x2F)),
                        &QToolButton::clicked, this, [this, copia] { _confirmarEliminacionHistorial(copia); });
            }
            tv->addLayout(h);
        }
        v->addWidget(t);
    }
    if (!retiros_.isEmpty()) {
        QWidget *t = _tarjeta(QStringLiteral("Historial de Retiros"));
        t->setObjectName(QStringLiteral("historialRetiros"));
        auto *tv = static_cast<QVBoxLayout *>(t->layout());
        for (const RetiroAhorro &r : retiros_) {
            const ClaseRetiro c = clasificarRetiro(r);
            auto *h = new QHBoxLayout;
            auto *ic = new QLabel(t);
            const QString nombreIcono = c.tipo == ClaseRetiro::Retiro       ? QStringLiteral("dinero")
                                        : c.tipo == ClaseRetiro::AjusteSuma ? QStringLiteral("mas")
                                                                            : QStringLiteral("menos");
            ic->setPixmap(c.tipo == ClaseRetiro::AjusteResta
                              ? iconos::pixmapDeTrazo(QStringLiteral("M5 12h14"), 24, QColor(c.color))
                              : afiliados::pixmap(nombreIcono, 24, QColor(c.color)));
            h->addWidget(ic);
            auto *col = new QVBoxLayout;
            const QDateTime f = QDateTime::fromString(r.fechaRetiro.left(19).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
            col->addWidget(new QLabel(f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : r.fechaRetiro, t));
            auto *mot = new QLabel(QStringLiteral("Motivo: ") + r.motivo, t);
            mot->setWordWrap(true);
            col->addWidget(mot);
            auto *aut = new QLabel(QStringLiteral("Autorizado por: ") + r.autorizadoPorNombre, t);
            aut->setStyleSheet(QStringLiteral("color: #757575;"));
            col->addWidget(aut);
            h->addLayout(col, 1);
            auto *m = new QLabel(c.monto, t);
            m->setObjectName(QStringLiteral("montoRetiro"));
            m->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(c.color));
            h->addWidget(m);
            tv->addLayout(h);
        }
        v->addWidget(t);
    }
    v->addStretch();
    return w;
}

QCoro::Task<> AhorroIndividualScreen::cargarCoordinadores() {
    const quint64 n = ++cargaCoordinadores_;
    QPointer<AhorroIndividualScreen> self(this);
    auto r = co_await DataSource::listarCoordinadores();
    if (!self || n != cargaCoordinadores_ || !r.exito())
        co_return;
    coordinadores_ = r.datos;
    const bool seguir = !coordinadores_.isEmpty();
    if (seguir)
        coordinadorSel_ = coordinadores_.first();
    _actualizar();
    if (seguir)
        cargarVendedores();
}

QCoro::Task<> AhorroIndividualScreen::cargarVendedores() {
    if (!coordinadorSel_)
        co_return;
    const quint64 n = ++cargaVendedores_;
    QPointer<AhorroIndividualScreen> self(this);
    auto r = co_await DataSource::listarVendedoresPorCoordinador(coordinadorSel_->id);
    if (!self || n != cargaVendedores_ || !r.exito())
        co_return;
    vendedores_ = r.datos;
    const bool seguir = !vendedores_.isEmpty();
    if (seguir)
        vendedorSel_ = vendedores_.first();
    _actualizar();
    if (seguir)
        cargarAhorro();
}

QCoro::Task<> AhorroIndividualScreen::cargarAhorro() {
    if (!vendedorSel_)
        co_return;
    const quint64 n = ++cargaAhorro_;
    const qint64 vendedor = vendedorSel_->id;
    const int anio = anio_;
    const std::optional<qint64> coordinador = coordinadorSel_ ? std::optional<qint64>(coordinadorSel_->id) : std::nullopt;
    cargando_ = true;
    _actualizar();
    QPointer<AhorroIndividualScreen> self(this);
    auto vigente = [&] { return self && n == cargaAhorro_; };

    // A refusal empties what it would have replaced, so nothing of another
    // vendor or year stays on screen, and says why.
    auto a = co_await DataSource::obtenerAhorroVendedor(vendedor, anio);
    if (!vigente())
        co_return;
    ahorro_ = a.exito() ? a.datos : std::nullopt;
    if (!a.exito())
        mostrarError(afiliados::textoRespuesta(a.mapa, "error", QStringLiteral("Error desconocido")));
    _actualizar();

    auto r = co_await DataSource::historialRetirosAhorro(vendedor, anio);
    if (!vigente())
        co_return;
    if (r.exito()) {
        retiros_ = r.datos;
    } else {
        retiros_.clear();
        mostrarError(afiliados::textoRespuesta(r.mapa, "error", QStringLiteral("Error desconocido")));
    }

    auto g = co_await DataSource::historialGeneracionAhorros(vendedor, anio, coordinador);
    if (!vigente())
        co_return;
    if (servidor::exito(g)) {
        historial_ = g.contains("data") && g["data"].is_array() ? g["data"] : Json::array();
    } else {
        historial_ = Json::array();
        mostrarError(afiliados::textoRespuesta(g, "error", QStringLiteral("Error desconocido")));
    }
    cargando_ = false;
    _actualizar();
}

void AhorroIndividualScreen::seleccionarAnio(int anio) {
    anio_ = anio;
    _actualizar();
    cargarAhorro();
}

void AhorroIndividualScreen::seleccionarCoordinador(int indice) {
    if (indice < 0 || indice >= coordinadores_.size())
        return;
    coordinadorSel_ = coordinadores_[indice];
    vendedorSel_.reset();
    _actualizar();
    cargarVendedores();
}

void AhorroIndividualScreen::seleccionarVendedor(int indice) {
    if (indice < 0 || indice >= vendedores_.size())
        return;
    vendedorSel_ = vendedores_[indice];
    _actualizar();
    cargarAhorro();
}

QCoro::Task<> AhorroIndividualScreen::mostrarDialogoRetiro() {
    if (!vendedorSel_ || !ahorro_)
        co_return;
    const double saldo = ahorro_->saldoDisponible;
    const qint64 vendedor = vendedorSel_->id;
    QDialog *d = crearDialogoRetiro(this, saldo);
    auto monto = std::make_shared<double>(0);
    auto motivo = std::make_shared<QString>();
    connect(d->findChild<QPushButton *>(QStringLiteral("confirmar")), &QPushButton::clicked, d, [this, d, saldo, monto, motivo] {
        *monto = montos::leerMonto(d->findChild<QLineEdit *>(QStringLiteral("Monto a Retirar *"))->text()).value_or(0);
        *motivo = d->findChild<QPlainTextEdit *>(QStringLiteral("Motivo del Retiro *"))->toPlainText().trimmed();
        if (montos::aCentavos(*monto) <= 0)
            return mostrarError(QStringLiteral("Ingresa un monto válido"));
        if (montos::aCentavos(*monto) > montos::aCentavos(saldo))
            return mostrarError(QStringLiteral("El monto excede el saldo disponible"));
        if (motivo->isEmpty())
            return mostrarError(QStringLiteral("Debes especificar el motivo del retiro"));
        d->accept();
    });
    QPointer<AhorroIndividualScreen> self(this);
    const int res = co_await mostrarDialogo(d);
    if (!self || res != QDialog::Accepted)
        co_return;
    const Json r = co_await DataSource::registrarRetiroAhorro(vendedor, *monto, *motivo, user_.idusuario, user_.usuario);
    if (!self)
        co_return;
    _trasEscritura(r, afiliados::textoRespuesta(r, "message"), {});
}

QCoro::Task<> AhorroIndividualScreen::_editarMontoAhorro(Json registro) {
    QDialog *d = crearDialogoEditarAhorro(this, registro);
    auto monto = std::make_shared<double>(0);
    connect(d->findChild<QPushButton *>(QStringLiteral("confirmar")), &QPushButton::clicked, d, [this, d, monto] {
        const QString t = d->findChild<QLineEdit *>(QStringLiteral("Nuevo monto"))->text().trimmed();
        if (t.isEmpty())
            return mostrarError(QStringLiteral("Debe ingresar un monto"));
        const auto leido = montos::leerMonto(t);
        if (!leido || *leido < 0)
            return mostrarError(QStringLiteral("Monto inválido"));
        *monto = *leido;
        d->accept();
    });
    QPointer<AhorroIndividualScreen> self(this);
    const int res = co_await mostrarDialogo(d);
    if (!self || res != QDialog::Accepted)
        co_return;
    const Json r = co_await DataSource::actualizarMontoAhorro(lector::enteroDeTextoO(registro, "id", QStringLiteral("0")),
                                                              user_.idusuario, user_.usuario, *monto);
    if (!self)
        co_return;
    _trasEscritura(r, QStringLiteral("Ahorro actualizado correctamente"), QStringLiteral("Error al actualizar"));
}

QCoro::Task<> AhorroIndividualScreen::_confirmarEliminacionHistorial(Json registro) {
    QDialog *d = crearDialogoEliminarAhorro(this, registro);
    connect(d->findChild<QPushButton *>(QStringLiteral("confirmar")), &QPushButton::clicked, d, &QDialog::accept);
    QPointer<AhorroIndividualScreen> self(this);
    const int res = co_await mostrarDialogo(d);
    if (!self || res != QDialog::Accepted)
        co_return;
    const Json r = co_await DataSource::eliminarRegistroHistorialAhorro(
        lector::enteroDeTextoO(registro, "id", QStringLiteral("0")), user_.idusuario, user_.usuario);
    if (!self)
        co_return;
    _trasEscritura(r, QStringLiteral("Registro eliminado correctamente"), QStringLiteral("Error al eliminar"));
}

void AhorroIndividualScreen::_trasEscritura(const Json &r, const QString &exito, const QString &falla) {
    if (servidor::exito(r))
        mostrarExito(exito);
    else
        mostrarError(afiliados::textoFallaEscritura(r, falla));
    // A write whose outcome is unknown may have been stored: reload as after a success.
    if (afiliados::recargarTrasEscritura(r))
        cargarAhorro();
}
