/*
 * Builds a dialog with two bounded calendars side by side, each under a bold label, keeps the
 * Hasta calendar's minimum equal to the day selected in Desde, and answers the pair read when the
 * dialog is accepted.
 */
#include "widgets/SelectorRangoFechas.h"

#include "widgets/Dialogos.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

// Clamps a day into the optional bounds: with primero set, any earlier day becomes primero; an
// invalid bound leaves that side open.
QDate dentro(QDate dia, const OpcionesRango &o) {
    if (o.primero.isValid() && dia < o.primero)
        return o.primero;
    if (o.ultimo.isValid() && dia > o.ultimo)
        return o.ultimo;
    return dia;
}

QCalendarWidget *calendario(QWidget *padre, const QString &nombre, const OpcionesRango &o) {
    auto *c = new QCalendarWidget(padre);
    // Only the exact name "Desde" gets the object name "desde"; any other name gets "hasta".
    c->setObjectName(nombre == QLatin1String("Desde") ? QStringLiteral("desde") : QStringLiteral("hasta"));
    c->setAccessibleName(nombre);
    c->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    c->setFirstDayOfWeek(Qt::Monday);
    c->setGridVisible(false);
    c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (o.primero.isValid())
        c->setMinimumDate(o.primero);
    if (o.ultimo.isValid())
        c->setMaximumDate(o.ultimo);
    // The month arrows show only an icon.
    if (auto *b = c->findChild<QWidget *>(QStringLiteral("qt_calendar_prevmonth")))
        b->setAccessibleName(QStringLiteral("Mes anterior (%1)").arg(nombre));
    // The calendar's name is part of each arrow's accessible name, so the arrows of the two
    // calendars can be told apart.
    if (auto *b = c->findChild<QWidget *>(QStringLiteral("qt_calendar_nextmonth")))
        b->setAccessibleName(QStringLiteral("Mes siguiente (%1)").arg(nombre));
    return c;
}

QWidget *columna(QWidget *padre, const QString &titulo, QCalendarWidget *c) {
    auto *w = new QWidget(padre);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    auto *etiqueta = new QLabel(titulo, w);
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setStyleSheet(QStringLiteral("font-weight: bold;"));
    etiqueta->setBuddy(c);
    col->addWidget(etiqueta);
    col->addWidget(c);
    return w;
}

}  // namespace

QCoro::Task<std::optional<RangoFechas>> seleccionarRangoFechas(QWidget *padre, OpcionesRango opciones) {
    auto *dialogo = new QDialog(padre);
    dialogo->setWindowTitle(opciones.titulo);
    auto *col = new QVBoxLayout(dialogo);
    if (!opciones.ayuda.isEmpty()) {
        auto *ayuda = new QLabel(opciones.ayuda, dialogo);
        ayuda->setTextFormat(Qt::PlainText);
        ayuda->setObjectName(QStringLiteral("ayuda"));
        ayuda->setWordWrap(true);
        col->addWidget(ayuda);
    }
    auto *desde = calendario(dialogo, QStringLiteral("Desde"), opciones);
    auto *hasta = calendario(dialogo, QStringLiteral("Hasta"), opciones);
    const QDate hoy = QDate::currentDate();
    // Each end starts from the given range or from today and is clamped on its own; if the end
    // then lies before the start it moves up to it, so an inverted given range collapses to its
    // first day.
    QDate inicio = dentro(opciones.inicial ? opciones.inicial->desde : hoy, opciones);
    QDate fin = dentro(opciones.inicial ? opciones.inicial->hasta : hoy, opciones);
    if (fin < inicio)
        fin = inicio;
    desde->setSelectedDate(inicio);
    // Days before the start are never selectable in Hasta, from the outset and, through the
    // connection below, after every change in Desde.
    hasta->setMinimumDate(inicio);
    hasta->setSelectedDate(fin);
    // Moving the first day past the last one drags the last one along.
    QObject::connect(desde, &QCalendarWidget::selectionChanged, hasta, [desde, hasta] {
        const QDate d = desde->selectedDate();
        hasta->setMinimumDate(d);
        if (hasta->selectedDate() < d)
            hasta->setSelectedDate(d);
    });

    auto *fila = new QHBoxLayout;
    fila->addWidget(columna(dialogo, QStringLiteral("Desde"), desde));
    fila->addWidget(columna(dialogo, QStringLiteral("Hasta"), hasta));
    col->addLayout(fila);

    col->addWidget(botonesCancelarAceptar(dialogo));
    // Only a double click or Enter on a Hasta day accepts; activating a Desde day only selects it.
    QObject::connect(hasta, &QCalendarWidget::activated, dialogo, &QDialog::accept);

    // The dialog deletes itself when it ends; the range is read as it accepts.
    auto rango = std::make_shared<std::optional<RangoFechas>>();
    QPointer<QCalendarWidget> d(desde), h(hasta);
    // If either calendar is already gone, rango stays empty and the function answers nothing even
    // after Aceptar.
    QObject::connect(dialogo, &QDialog::accepted, dialogo, [rango, d, h] {
        if (d && h)
            *rango = RangoFechas{d->selectedDate(), h->selectedDate()};
    });
    const int r = co_await mostrarDialogo(dialogo);
    if (r != QDialog::Accepted)
        co_return std::nullopt;
    co_return *rango;
}
