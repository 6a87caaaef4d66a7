#include "widgets/Escritura.h"

#include "servidor/Desenlace.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace {

// The keys of the writes running now (a key may run once) and every
// write object alive, so that those sharing a key follow its start and end.
QHash<QString, int> &clavesEnCurso() {
    static QHash<QString, int> claves;
    return claves;
}

QList<Escritura *> &vivas() {
    static QList<Escritura *> lista;
    return lista;
}

}  // namespace

Escritura::Escritura(QObject *dueno) : QObject(dueno) { vivas().append(this); }

Escritura::~Escritura() {
    vivas().removeOne(this);
    // Controls that outlive this object (a screen's buttons held by a
    // dialog's write) must not stay disabled for good.
    listos_ = true;
    propia_ = false;
    clave_.clear();
    aplicar();
}

Escritura &Escritura::bloquear(std::initializer_list<QWidget *> controles) {
    for (QWidget *w : controles) {
        if (!w || std::any_of(controles_.cbegin(), controles_.cend(), [w](const Control &c) { return c.widget == w; }))
            continue;
        controles_.append({w, !w->testAttribute(Qt::WA_ForceDisabled)});
        w->installEventFilter(this);
        if (sujetos_) {
            aplicando_ = true;
            w->setEnabled(false);
            aplicando_ = false;
        }
    }
    aplicar();
    return *this;
}

Escritura &Escritura::textoOcupado(QAbstractButton *boton, const QString &texto) {
    ocupados_.append({boton, texto, boton ? boton->text() : QString()});
    aplicar();
    return *this;
}

Escritura &Escritura::dialogo(QDialog *dialogo) {
    dialogo_ = dialogo;
    if (dialogo)
        dialogo->installEventFilter(this);
    return *this;
}

Escritura &Escritura::recargar(Recarga recarga) {
    recarga_ = std::move(recarga);
    return *this;
}

Escritura &Escritura::avisoPropio(const QString &frase) {
    avisoPropio_ = frase;
    return *this;
}

QString Escritura::mensajeFalla(const QString &texto, bool incierto) const {
    if (!avisoPropio_.isEmpty())
        return texto + avisoPropio_;
    return incierto ? texto + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto() : texto;
}

Escritura &Escritura::clave(const QString &clave) {
    clave_ = clave;
    aplicar();
    return *this;
}

void Escritura::setDatosListos(bool listos) {
    listos_ = listos;
    aplicar();
}

bool Escritura::enCurso() const { return propia_ || (!clave_.isEmpty() && clavesEnCurso().contains(clave_)); }

int Escritura::enCursoConClave(const QString &clave) { return clavesEnCurso().value(clave); }

bool Escritura::retenido() const { return !listos_ || enCurso(); }

bool Escritura::comenzar() {
    if (enCurso())
        return false;
    propia_ = true;
    claveEnviada_ = clave_;
    recargaEnviada_ = recarga_;
    if (!claveEnviada_.isEmpty())
        ++clavesEnCurso()[claveEnviada_];
    for (Escritura *e : std::as_const(vivas()))
        e->aplicar();
    emit enCursoCambiado(true);
    return true;
}

void Escritura::soltarClave(const QString &clave) {
    if (clave.isEmpty())
        return;
    auto &claves = clavesEnCurso();
    if (--claves[clave] <= 0)
        claves.remove(clave);
    // Every other object with this key follows at once; the one whose write
    // ended follows in soltar() (or is gone).
    for (Escritura *e : std::as_const(vivas()))
        if (e->clave_ == clave && !e->propia_)
            e->aplicar();
}

void Escritura::terminar(QPointer<Escritura> yo, const QString &clave, bool incierto) {
    // With its owner gone there is nothing to reload nor to show.
    if (incierto && yo && yo->recargaEnviada_) {
        terminarTrasRecarga(yo->recargaEnviada_(), yo, clave);
        return;
    }
    soltarClave(clave);
    if (yo)
        yo->soltar();
}

QCoro::Task<> Escritura::terminarTrasRecarga(QCoro::Task<> recarga, QPointer<Escritura> yo, QString clave) {
    // The reload shows its own failure; the write ends either way.
    try {
        co_await std::move(recarga);
    } catch (...) {
    }
    soltarClave(clave);
    if (yo)
        yo->soltar();
}

void Escritura::soltar() {
    propia_ = false;
    claveEnviada_.clear();
    recargaEnviada_ = {};
    aplicar();
    emit enCursoCambiado(false);
}

void Escritura::aplicar() {
    const bool retener = retenido();
    if (retener != sujetos_) {
        sujetos_ = retener;
        aplicando_ = true;
        for (Control &c : controles_) {
            if (!c.widget)
                continue;
            if (retener) {
                c.deseado = !c.widget->testAttribute(Qt::WA_ForceDisabled);
                c.widget->setEnabled(false);
            } else {
                c.widget->setEnabled(c.deseado);
            }
        }
        aplicando_ = false;
    }
    const bool ocupado = enCurso();
    for (Ocupado &o : ocupados_) {
        if (!o.boton)
            continue;
        if (ocupado && o.boton->text() != o.texto) {
            o.propio = o.boton->text();
            o.boton->setText(o.texto);
        } else if (!ocupado && o.boton->text() == o.texto && o.propio != o.texto) {
            o.boton->setText(o.propio);
        }
    }
}

bool Escritura::eventFilter(QObject *objeto, QEvent *evento) {
    if (evento->type() == QEvent::EnabledChange && sujetos_ && !aplicando_) {
        for (Control &c : controles_) {
            if (c.widget != objeto)
                continue;
            // The screen enabled it while the write holds it: remember what
            // it asked for and keep it disabled until the write ends.
            if (!c.widget->testAttribute(Qt::WA_ForceDisabled)) {
                c.deseado = true;
                aplicando_ = true;
                c.widget->setEnabled(false);
                aplicando_ = false;
            }
        }
    }
    if (objeto == dialogo_.data() && enCurso()) {
        if (evento->type() == QEvent::Close) {
            evento->ignore();
            return true;
        }
        if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape)
            return true;
    }
    return QObject::eventFilter(objeto, evento);
}
