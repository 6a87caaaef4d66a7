/*
 * Builds the pieces shared by the savings screens: role checks, helpers that turn a record's
 * fields into text, cards, rows, and three dialogs with their checks. Cards come from
 * tarjetaAhorro, which gives each one a QVBoxLayout. The other card builders and the row builders
 * cast that layout and append to it, so they need such a card. Dialogs are made first by the
 * crearDialogo functions and then handed to pedirRetiro, pedirNuevoMonto or confirmarEliminacion.
 * Those functions find the "confirmar" button and the inputs by object name, so the names given
 * when building and the names looked up must stay identical.
 */
#include "ahorros/PiezasAhorro.h"

#include "afiliados/IconosAfiliados.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "shell/Navegador.h"
#include "widgets/Accesibles.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/FiltroMonto.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QBoxLayout>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

#include <memory>

using servidor::Json;

namespace ahorros {

// The role is lower-cased before comparing, so "Admin" and "ADMIN" both count, but surrounding
// spaces do not.
bool esAdmin(const UserModel &u) { return u.tipoUsuario.toLower() == QStringLiteral("admin"); }

bool puedeRetirar(const UserModel &u) { return u.esMaster() || esAdmin(u); }

// The amount goes through cents and back before formatting with 'f' and 2 decimals, so 12.5 reads
// "12.50" and there is never a thousands separator.
QString dosDecimales(double monto) { return QString::number(montos::deCentavos(montos::aCentavos(monto)), 'f', 2); }

QString valorTexto(const Json &o, const char *clave) {
    // Each guard runs before the indexing: anything that is not an object, has no such key, or
    // holds null yields an empty string.
    return o.is_object() && o.contains(clave) && !o[clave].is_null() ? lector::textoDeValor(o[clave]) : QString();
}

QString periodoSemana(const Json &registro) {
    // Only the first ten characters are parsed as an ISO date, so a date-time string loses its
    // time part; anything unparsable becomes an invalid QDate.
    auto fecha = [&](const char *clave) { return QDate::fromString(valorTexto(registro, clave).left(10), Qt::ISODate); };
    const QDate inicio = fecha("fecha_inicio");
    const QDate fin = fecha("fecha_fin");
    auto texto = [](const QDate &d, const char *formato) {
        return d.isValid() ? d.toString(QString::fromLatin1(formato)) : QStringLiteral("—");
    };
    // The start is shown without its year and the end with it; an invalid side prints "—" instead
    // of failing.
    return texto(inicio, "dd/MM") + QStringLiteral(" - ") + texto(fin, "dd/MM/yyyy");
}

// The stylesheet selects by the object name "tarjeta", so renaming the frame drops this look. The
// frame owns the QVBoxLayout that every caller casts back and fills.
QWidget *tarjetaAhorro(const QString &t, QPushButton **imprimir) {
    auto *f = new QFrame;
    f->setObjectName(QStringLiteral("tarjeta"));
    f->setStyleSheet(QStringLiteral("#tarjeta { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *v = new QVBoxLayout(f);
    v->setContentsMargins(16, 14, 16, 14);
    auto *cab = new QHBoxLayout;
    if (!t.isEmpty()) {
        auto *l = new QLabel(t, f);
        l->setTextFormat(Qt::PlainText);
        l->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
        cab->addWidget(l, 1);
    }
    // The out-parameter receives the created button; connecting it is left to the caller.
    if (imprimir) {
        *imprimir = new QPushButton(iconos::icono(QStringLiteral("imprimir"), QColor(0x19, 0x76, 0xD2)),
                                    QStringLiteral("Imprimir"), f);
        (*imprimir)->setAccessibleName(QStringLiteral("Imprimir"));
        (*imprimir)->setFlat(true);
        (*imprimir)->setCursor(Qt::PointingHandCursor);
        cab->addWidget(*imprimir, 0, Qt::AlignRight);
    }
    // The header row is kept only when it got a title or a button; otherwise it is deleted, so
    // untitled cards get no empty spacing row at the top.
    if (cab->count())
        v->addLayout(cab);
    else
        delete cab;
    return f;
}

QWidget *tarjetaVendedor(const QString &nombre, double ahorroSemanal) {
    // The card is built without a title, so its layout holds nothing before this row.
    QWidget *t = tarjetaAhorro();
    auto *fila = new QHBoxLayout;
    // The badge shows the upper-cased first character of the name, and an empty name leaves the
    // badge blank.
    auto *badge = new QLabel(nombre.left(1).toUpper(), t);
    badge->setTextFormat(Qt::PlainText);
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background: #1976D2; color: white; border-radius: 22px; font-weight: bold; font-size: 14pt;"));
    fila->addWidget(badge);
    auto *col = new QVBoxLayout;
    auto *n = new QLabel(nombre, t);
    n->setTextFormat(Qt::PlainText);
    n->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    col->addWidget(n);
    auto *s = new QLabel(QStringLiteral("Ahorro semanal: L") + dosDecimales(ahorroSemanal), t);
    s->setTextFormat(Qt::PlainText);
    s->setObjectName(QStringLiteral("ahorroSemanal"));
    col->addWidget(s);
    fila->addLayout(col, 1);
    // The static_cast holds because tarjetaAhorro always installs a QVBoxLayout on the card.
    static_cast<QVBoxLayout *>(t->layout())->addLayout(fila);
    return t;
}

QWidget *tarjetaResumen(const QString &ahorrado, const QString &retirado, const QString &saldo) {
    QWidget *t = tarjetaAhorro(QStringLiteral("RESUMEN DE AHORRO"));
    // Renaming the card stops the "#tarjeta" rule from matching, and the new stylesheet replaces
    // the old one, so the summary is drawn in green instead of white.
    t->setObjectName(QStringLiteral("resumen"));
    t->setStyleSheet(QStringLiteral("#resumen { background: #E8F5E9; border: 1px solid #A5D6A7; border-radius: 12px; }"));
    auto *tv = static_cast<QVBoxLayout *>(t->layout());
    auto fila = [&](const QString &et, const QString &monto, bool grande) {
        auto *h = new QHBoxLayout;
        auto *l = new QLabel(et, t);
        l->setTextFormat(Qt::PlainText);
        auto *m = new QLabel(monto, t);
        m->setTextFormat(Qt::PlainText);
        // Each amount label takes its row's caption as object name, so it can be found as "Total
        // Ahorrado", "Total Retirado" or "Saldo Disponible".
        m->setObjectName(et);
        if (grande) {
            l->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
            m->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt; color: #2E7D32;"));
        }
        h->addWidget(l, 1);
        h->addWidget(m);
        tv->addLayout(h);
    };
    fila(QStringLiteral("Total Ahorrado"), ahorrado, false);
    fila(QStringLiteral("Total Retirado"), retirado, false);
    // The horizontal rule separates the two totals from the larger balance row added after it.
    auto *linea = new QFrame(t);
    linea->setFrameShape(QFrame::HLine);
    tv->addWidget(linea);
    fila(QStringLiteral("Saldo Disponible"), saldo, true);
    return t;
}

QWidget *tarjetaSinAhorros(int anio, const QString &nota) {
    QWidget *t = tarjetaAhorro();
    auto *tv = static_cast<QVBoxLayout *>(t->layout());
    auto *ic = new QLabel(t);
    // The piggy-bank image is added first and centred, with the year message and optional note
    // under it.
    ic->setPixmap(afiliados::pixmap(QStringLiteral("alcancia"), 48, QColor(0xBD, 0xBD, 0xBD)));
    tv->addWidget(ic, 0, Qt::AlignHCenter);
    auto *l = new QLabel(QStringLiteral("Sin ahorros registrados en ") + QString::number(anio), t);
    l->setTextFormat(Qt::PlainText);
    l->setObjectName(QStringLiteral("sinAhorros"));
    tv->addWidget(l, 0, Qt::AlignHCenter);
    // An empty note adds no label at all, rather than an empty line.
    if (!nota.isEmpty()) {
        auto *l2 = new QLabel(nota, t);
        l2->setTextFormat(Qt::PlainText);
        l2->setStyleSheet(QStringLiteral("color: #757575;"));
        l2->setWordWrap(true);
        tv->addWidget(l2, 0, Qt::AlignHCenter);
    }
    return t;
}

// Lays out one row in the card's vertical layout: icon, a column with period and grey sub-line,
// the green amount, and optional tool buttons.
void filaRegistro(QWidget *t, QWidget *icono, const QString &periodo, const QString &debajo, const QString &monto,
                  const QString &nombreMonto, std::function<void()> editar, std::function<void()> eliminar) {
    auto *h = new QHBoxLayout;
    h->addWidget(icono);
    auto *col = new QVBoxLayout;
    auto *per = new QLabel(periodo, t);
    per->setTextFormat(Qt::PlainText);
    per->setObjectName(QStringLiteral("periodo"));
    col->addWidget(per);
    auto *d = new QLabel(debajo, t);
    d->setTextFormat(Qt::PlainText);
    d->setStyleSheet(QStringLiteral("color: #757575;"));
    col->addWidget(d);
    h->addLayout(col, 1);
    auto *m = new QLabel(monto, t);
    m->setTextFormat(Qt::PlainText);
    m->setObjectName(nombreMonto);
    m->setStyleSheet(QStringLiteral("color: #2E7D32; font-weight: bold;"));
    h->addWidget(m);
    // The lambda captures `h` and `t` by reference and runs immediately, so both are alive when it
    // is called.
    auto boton = [&](const QString &icono, const QString &texto, const QColor &color, std::function<void()> accion) {
        auto *b = new QToolButton(t);
        b->setIcon(afiliados::icono(icono, color));
        b->setToolTip(texto);
        b->setAccessibleName(texto);
        b->setAutoRaise(true);
        // The card is the connection context, so the callback stops firing once the card is
        // destroyed.
        QObject::connect(b, &QToolButton::clicked, t, std::move(accion));
        h->addWidget(b);
    };
    // Each button appears only when its callback is non-empty; with both empty the row has no
    // buttons.
    if (editar)
        boton(QStringLiteral("mas"), QStringLiteral("Agregar ahorro"), QColor(0x19, 0x76, 0xD2), std::move(editar));
    if (eliminar)
        boton(QStringLiteral("anular"), QStringLiteral("Eliminar registro"), QColor(0xD3, 0x2F, 0x2F), std::move(eliminar));
    static_cast<QVBoxLayout *>(t->layout())->addLayout(h);
}

// Adds a withdrawal row with the date shortened by fechaHoraCorta and the amount coloured by the
// CSS colour string the caller passes.
void filaRetiro(QWidget *t, const QPixmap &icono, const QString &fecha, const QString &motivo, const QString &autorizadoPor,
                const QString &monto, const QString &color) {
    auto *h = new QHBoxLayout;
    auto *ic = new QLabel(t);
    ic->setPixmap(icono);
    h->addWidget(ic);
    auto *col = new QVBoxLayout;
    col->addWidget(new QLabel(fechaHoraCorta(fecha), t));
    auto *mot = new QLabel(QStringLiteral("Motivo: ") + motivo, t);
    mot->setTextFormat(Qt::PlainText);
    mot->setWordWrap(true);
    col->addWidget(mot);
    auto *aut = new QLabel(QStringLiteral("Autorizado por: ") + autorizadoPor, t);
    aut->setTextFormat(Qt::PlainText);
    aut->setStyleSheet(QStringLiteral("color: #757575;"));
    col->addWidget(aut);
    h->addLayout(col, 1);
    auto *m = new QLabel(monto, t);
    m->setTextFormat(Qt::PlainText);
    m->setObjectName(QStringLiteral("montoRetiro"));
    // The colour is pasted into the stylesheet as given, so it must be a valid CSS colour such as
    // "#D32F2F".
    m->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(color));
    h->addWidget(m);
    static_cast<QVBoxLayout *>(t->layout())->addLayout(h);
}

QString fechaHoraCorta(const QString &texto) {
    // Keeps the "yyyy-MM-dd HH:mm:ss" part and swaps the space for 'T', so both space- and
    // T-separated server values parse, and trailing fractions or zones are dropped.
    QString iso = texto.left(19);
    iso.replace(QLatin1Char(' '), QLatin1Char('T'));
    const QDateTime f = QDateTime::fromString(iso, Qt::ISODate);
    // An unparsable value is returned unchanged instead of as an empty string.
    return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : texto;
}

namespace {

// Adds a caption and an amount field whose object and accessible names equal the caption. Those
// names are what the pedir functions pass to findChild.
QLineEdit *campoMonto(QDialog *d, QVBoxLayout *cuerpo, const QString &etiqueta, const QString &prefijo = {},
                      const QIcon &icono = {}) {
    auto *l = new QLabel(etiqueta, d);
    l->setTextFormat(Qt::PlainText);
    auto *campo = new QLineEdit(d);
    campo->setObjectName(etiqueta);
    campo->setAccessibleName(etiqueta);
    campo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (!icono.isNull())
        accesibles::iconoAlInicio(campo, icono);
    // The pattern allows digits, an optional dot and at most two decimals.
    FiltroMonto::instalar(campo, QStringLiteral("^\\d+\\.?\\d{0,2}"), FiltroMonto::Modo::ConservarInicio);
    l->setBuddy(campo);
    cuerpo->addWidget(l);
    // Without a prefix the field sits alone; with one, the prefix label stands to its left in a
    // row.
    if (prefijo.isEmpty()) {
        cuerpo->addWidget(campo);
    } else {
        auto *fila = new QHBoxLayout;
        fila->addWidget(prefijoMonto(prefijo, d));
        fila->addWidget(campo, 1);
        cuerpo->addLayout(fila);
    }
    return campo;
}

QLabel *cajaInfo(QDialog *d, const QStringList &lineas) {
    // Each entry becomes its own line in a light-blue box named "info".
    auto *l = new QLabel(lineas.join(QLatin1Char('\n')), d);
    l->setTextFormat(Qt::PlainText);
    l->setObjectName(QStringLiteral("info"));
    l->setStyleSheet(QStringLiteral("background: #E3F2FD; border-radius: 8px; padding: 10px;"));
    return l;
}

// The two buttons at the foot; the confirming one is named "confirmar" and
// is left for the caller to wire.
void botones(QDialog *d, QHBoxLayout *fila, const QString &confirmar, const char *color) {
    // Cancelar rejects the dialog directly; it is named so that botonCancelar can find it.
    auto *cancelar = botonDialogo(d, QStringLiteral("Cancelar"));
    cancelar->setObjectName(QStringLiteral("cancelar"));
    QObject::connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    auto *ok = botonDialogo(d, confirmar, color);
    ok->setObjectName(QStringLiteral("confirmar"));
    fila->addWidget(cancelar);
    fila->addWidget(ok);
}

// Returns the first push button named "confirmar"; a dialog not built through botones gives
// nullptr here.
QPushButton *confirmar(QDialog *d) { return d->findChild<QPushButton *>(QStringLiteral("confirmar")); }

// Sends the confirmed write and closes the dialog when the write allows.
template<typename T>
QCoro::Task<> enviarYCerrar(QPointer<QDialog> d, EnvioDialogo<T> enviar, T valor) {
    // The QPointer is checked after the await because the dialog may have been destroyed while the
    // write ran. A false answer leaves the dialog open.
    const bool cerrar = co_await enviar(std::move(valor));
    if (d && cerrar)
        d->accept();
}

// Accepts the dialog, or, with a write to send, sends it.
template<typename T>
void concluir(QDialog *d, const EnvioDialogo<T> &enviar, const T &valor) {
    // Without a write the dialog is accepted at once. With one, the coroutine is started and not
    // awaited, so the click handler returns immediately.
    if (enviar)
        enviarYCerrar<T>(QPointer<QDialog>(d), enviar, valor);
    else
        d->accept();
}

}  // namespace

QToolButton *botonCerrar(QWidget *padre, const QColor &color) {
    auto *b = new QToolButton(padre);
    // The close sign is drawn from a stroke path into a 24-pixel pixmap in the given colour.
    b->setIcon(QIcon(iconos::pixmapDeTrazo(QStringLiteral("M6 6l12 12 M18 6L6 18"), 24, color)));
    b->setAutoRaise(true);
    b->setToolTip(QStringLiteral("Cerrar"));
    b->setAccessibleName(QStringLiteral("Cerrar"));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QToolButton *cerrarEnCabecera(QDialog *d) {
    // The button rejects the dialog, just like Cancelar.
    auto *b = botonCerrar(d, QColor(0x75, 0x75, 0x75));
    QObject::connect(b, &QToolButton::clicked, d, &QDialog::reject);
    // armarDialogo lays the title row first.
    QLayoutItem *primera = d->layout() ? d->layout()->itemAt(0) : nullptr;
    // The button is placed only if the dialog's first layout item is a horizontal layout.
    // Otherwise it is still created and connected but left outside any layout.
    if (auto *fila = primera ? qobject_cast<QHBoxLayout *>(primera->layout()) : nullptr)
        fila->addWidget(b, 0, Qt::AlignTop);
    return b;
}

QLabel *prefijoMonto(const QString &prefijo, QWidget *padre) {
    auto *l = new QLabel(prefijo, padre);
    // The prefix label is named "prefijoMonto" so it can be found in the dialog.
    l->setObjectName(QStringLiteral("prefijoMonto"));
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

namespace {

// Where the button draws its icon: icon, a gap of 4 and the text, centred
// together in the button's contents, as the style lays them.
QRect lugarDelIcono(QPushButton *boton) {
    // The option mirrors the button's text, icon and icon size, so the style reports the same
    // content rectangle it paints with.
    QStyleOptionButton opcion;
    opcion.initFrom(boton);
    opcion.text = boton->text();
    opcion.icon = boton->icon();
    opcion.iconSize = boton->iconSize();
    const QRect contenido = boton->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, boton);
    const QSize icono = boton->iconSize();
    const int texto = boton->text().isEmpty() ? 0 : 4 + boton->fontMetrics().horizontalAdvance(boton->text());
    // For example, with contents 100 wide, icon 16 and text 40 (44 with the gap), x is the
    // content's left edge plus (100 - 16 - 44) / 2 = 20.
    const int x = contenido.x() + (contenido.width() - icono.width() - texto) / 2;
    const int y = contenido.y() + (contenido.height() - icono.height()) / 2;
    // visualRect mirrors the computed rectangle for right-to-left layouts.
    return QStyle::visualRect(boton->layoutDirection(), boton->rect(), QRect(QPoint(x, y), icono));
}

}  // namespace

void anilloOcupado(QPushButton *boton, Escritura *escritura) {
    // A little smaller than the icon: its stroke stays inside the icon's place.
    auto *anillo = new Progreso(boton, Qt::white, boton->iconSize().height() - 2);
    // The ring is a hidden child of the button and shows only while the write is running.
    anillo->setObjectName(QStringLiteral("anilloOcupado"));
    anillo->hide();
    // The icon is captured once, when this is called; when the write ends that icon is restored,
    // replacing any icon set on the button in the meantime.
    const QIcon propio = boton->icon();
    const auto fijar = [boton, anillo, propio](bool ocupado) {
        if (ocupado) {
            // A blank icon of the same size keeps the text where it stands.
            QPixmap vacio(boton->iconSize());
            vacio.fill(Qt::transparent);
            boton->setIcon(QIcon(vacio));
            // The ring is placed over the icon's place, grown by 2 pixels on each side, recomputed
            // each time since the button may have been resized.
            anillo->setGeometry(lugarDelIcono(boton).adjusted(-2, -2, 2, 2));
        } else {
            boton->setIcon(propio);
        }
        anillo->setVisible(ocupado);
    };
    // Applied at once so a write that is already running shows the ring straight away.
    fijar(escritura->enCurso());
    // The ring is the connection context, so the updates stop when the button and its ring are
    // destroyed.
    QObject::connect(escritura, &Escritura::enCursoCambiado, anillo, fijar);
}

QPushButton *botonConfirmar(QDialog *d) { return confirmar(d); }
QPushButton *botonCancelar(QDialog *d) { return d->findChild<QPushButton *>(QStringLiteral("cancelar")); }

// The amount field and the reason box are named "Monto a Retirar *" and "Motivo del Retiro *", the
// exact names pedirRetiro looks up.
QDialog *crearDialogoRetiro(QWidget *padre, const QString &lineaSaldo, const QString &ayuda, bool iconoMonto) {
    auto *d = new QDialog(padre);
    d->setObjectName(QStringLiteral("dialogoRetiroAhorro"));
    const ArmazonDialogo a = armarDialogo(d, QStringLiteral("Retiro de Ahorro"));
    a.cuerpo->addWidget(cajaInfo(d, {lineaSaldo}));
    campoMonto(d, a.cuerpo, QStringLiteral("Monto a Retirar *"), {},
               iconoMonto ? iconos::icono(QStringLiteral("dinero"), QColor(0x61, 0x61, 0x61)) : QIcon());
    auto *l = new QLabel(QStringLiteral("Motivo del Retiro *"), d);
    auto *motivo = new QPlainTextEdit(d);
    motivo->setObjectName(QStringLiteral("Motivo del Retiro *"));
    motivo->setAccessibleName(QStringLiteral("Motivo del Retiro *"));
    // Three lines of text plus 16 pixels of frame and margin.
    motivo->setFixedHeight(motivo->fontMetrics().lineSpacing() * 3 + 16);
    l->setBuddy(motivo);
    a.cuerpo->addWidget(l);
    a.cuerpo->addWidget(motivo);
    if (!ayuda.isEmpty()) {
        auto *t = new QLabel(ayuda, d);
        t->setTextFormat(Qt::PlainText);
        t->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
        a.cuerpo->addWidget(t);
    }
    // The orange confirm button is wired later by pedirRetiro.
    botones(d, a.botones, QStringLiteral("Registrar Retiro"), "#F57C00");
    return d;
}

namespace {

// A record's correction or deletion: a bold question, the record's box, the
// amount field (correction only), a note and the two buttons.
QDialog *dialogoRegistro(QWidget *padre, const char *objeto, const QString &titulo, const QPixmap &signo,
                         const QString &pregunta, const QStringList &info, bool conMonto, const QString &nota,
                         const QString &confirmar, const char *color) {
    auto *d = new QDialog(padre);
    d->setObjectName(QString::fromLatin1(objeto));
    const ArmazonDialogo a = armarDialogo(d, titulo, signo);
    auto *t = new QLabel(pregunta, d);
    t->setTextFormat(Qt::PlainText);
    t->setStyleSheet(QStringLiteral("font-weight: bold;"));
    a.cuerpo->addWidget(t);
    a.cuerpo->addWidget(cajaInfo(d, info));
    // Only the correction dialog gets the "Nuevo monto" field that pedirNuevoMonto reads, and the
    // field takes focus.
    if (conMonto) {
        QLineEdit *monto = campoMonto(d, a.cuerpo, QStringLiteral("Nuevo monto"), QStringLiteral("L "));
        monto->setPlaceholderText(QStringLiteral("0.00"));
        monto->setFocus();
    }
    auto *textoNota = new QLabel(nota, d);
    textoNota->setTextFormat(Qt::PlainText);
    a.cuerpo->addWidget(textoNota);
    botones(d, a.botones, confirmar, color);
    return d;
}

}  // namespace

QDialog *crearDialogoEditarAhorro(QWidget *padre, const QStringList &info, const QString &nota) {
    // A blue pencil sign, an amount field, and a "Guardar" button.
    return dialogoRegistro(padre, "dialogoEditarAhorro", QStringLiteral("Editar Ahorro"),
                           iconos::pixmap(QStringLiteral("editar"), 24, QColor(0x19, 0x76, 0xD2)),
                           QStringLiteral("Ingrese el nuevo monto de ahorro del empleado"), info, true, nota,
                           QStringLiteral("Guardar"), "#1976D2");
}

QDialog *crearDialogoEliminarAhorro(QWidget *padre, const QStringList &info, const QString &nota) {
    // An orange warning sign, no amount field, and a red "Eliminar" button.
    return dialogoRegistro(padre, "dialogoEliminarAhorro", QStringLiteral("Confirmar Eliminación"),
                           iconos::pixmap(QStringLiteral("aviso"), 24, QColor(0xF5, 0x7C, 0x00)),
                           QStringLiteral("¿Estás seguro de eliminar este registro de ahorro?"), info, false, nota,
                           QStringLiteral("Eliminar"), "#D32F2F");
}

QCoro::Task<std::optional<PedidoRetiro>> pedirRetiro(QDialog *d, double saldo, EnvioDialogo<PedidoRetiro> enviar) {
    // The request is shared between the click handler and this coroutine, so the value from the
    // last passing confirmation is what comes back after the dialog closes.
    auto pedido = std::make_shared<PedidoRetiro>();
    QObject::connect(confirmar(d), &QPushButton::clicked, d, [d, saldo, pedido, enviar] {
        // Unreadable text becomes 0, which the first check then refuses.
        pedido->monto = montos::leerMonto(d->findChild<QLineEdit *>(QStringLiteral("Monto a Retirar *"))->text()).value_or(0);
        pedido->motivo = d->findChild<QPlainTextEdit *>(QStringLiteral("Motivo del Retiro *"))->toPlainText().trimmed();
        // The checks compare cents, so a balance of 100 (10000 cents) refuses 150 (15000) but
        // accepts exactly 100. Each refusal returns before concluir, so the dialog stays open.
        if (montos::aCentavos(pedido->monto) <= 0)
            return mostrarError(d, QStringLiteral("Ingresa un monto válido"));
        if (montos::aCentavos(pedido->monto) > montos::aCentavos(saldo))
            return mostrarError(d, QStringLiteral("El monto excede el saldo disponible"));
        if (pedido->motivo.isEmpty())
            return mostrarError(d, QStringLiteral("Debes especificar el motivo del retiro"));
        concluir(d, enviar, *pedido);
    });
    // A rejected or closed dialog yields nullopt even if an earlier confirmation filled the
    // request.
    if (co_await mostrarDialogo(d) != QDialog::Accepted)
        co_return std::nullopt;
    co_return *pedido;
}

QCoro::Task<std::optional<double>> pedirNuevoMonto(QDialog *d, EnvioDialogo<double> enviar) {
    auto monto = std::make_shared<double>(0);
    QObject::connect(confirmar(d), &QPushButton::clicked, d, [d, monto, enviar] {
        const QString t = d->findChild<QLineEdit *>(QStringLiteral("Nuevo monto"))->text().trimmed();
        // Empty text and unreadable text get separate messages; zero passes and negatives are
        // refused.
        if (t.isEmpty())
            return mostrarError(d, QStringLiteral("Debe ingresar un monto"));
        const auto leido = montos::leerMonto(t);
        if (!leido || *leido < 0)
            return mostrarError(d, QStringLiteral("Monto inválido"));
        *monto = *leido;
        // The value is stored before concluir, so an accepted dialog returns it.
        concluir(d, enviar, *monto);
    });
    if (co_await mostrarDialogo(d) != QDialog::Accepted)
        co_return std::nullopt;
    co_return *monto;
}

QCoro::Task<bool> confirmarEliminacion(QDialog *d, EnvioDialogo<bool> enviar) {
    // There is nothing to check: each confirmation hands `true` to the write, or accepts directly.
    QObject::connect(confirmar(d), &QPushButton::clicked, d, [d, enviar] { concluir(d, enviar, true); });
    co_return co_await mostrarDialogo(d) == QDialog::Accepted;
}

}  // namespace ahorros
