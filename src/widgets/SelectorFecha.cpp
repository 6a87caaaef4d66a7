/*
 * Builds a dialog under padre holding one calendar bounded by the options, awaits its result
 * through mostrarDialogo, and answers the day captured when it was accepted.
 */
#include "widgets/SelectorFecha.h"

#include "widgets/Dialogos.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

QCoro::Task<std::optional<QDate>> seleccionarFecha(QWidget *padre, OpcionesFecha opciones) {
    auto *dialogo = new QDialog(padre);
    dialogo->setWindowTitle(opciones.titulo);
    auto *col = new QVBoxLayout(dialogo);
    auto *calendario = new QCalendarWidget(dialogo);
    calendario->setObjectName(QStringLiteral("calendario"));
    calendario->setAccessibleName(opciones.nombre);
    calendario->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    calendario->setFirstDayOfWeek(Qt::Monday);
    calendario->setGridVisible(false);
    calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (opciones.primero.isValid())
        calendario->setMinimumDate(opciones.primero);
    if (opciones.ultimo.isValid())
        calendario->setMaximumDate(opciones.ultimo);
    // The starting day falls back to today and is clamped into the bounds: with no inicial and
    // ultimo set to yesterday, yesterday is shown selected.
    QDate inicial = opciones.inicial.isValid() ? opciones.inicial : QDate::currentDate();
    if (opciones.primero.isValid() && inicial < opciones.primero)
        inicial = opciones.primero;
    if (opciones.ultimo.isValid() && inicial > opciones.ultimo)
        inicial = opciones.ultimo;
    calendario->setSelectedDate(inicial);
    // The month arrows show only an icon.
    if (auto *b = calendario->findChild<QWidget *>(QStringLiteral("qt_calendar_prevmonth")))
        b->setAccessibleName(QStringLiteral("Mes anterior"));
    if (auto *b = calendario->findChild<QWidget *>(QStringLiteral("qt_calendar_nextmonth")))
        b->setAccessibleName(QStringLiteral("Mes siguiente"));
    col->addWidget(calendario);

    col->addWidget(botonesCancelarAceptar(dialogo));
    // activated fires on a double click or Enter on a day; the day itself is still read from
    // selectedDate in the accepted handler.
    QObject::connect(calendario, &QCalendarWidget::activated, dialogo, &QDialog::accept);

    // The dialog deletes itself when it ends; the day is read as it accepts.
    auto dia = std::make_shared<QDate>();
    QPointer<QCalendarWidget> elegido(calendario);
    // The QPointer leaves dia invalid if the calendar is already gone, and an invalid day makes
    // the function answer nothing even after Aceptar.
    QObject::connect(dialogo, &QDialog::accepted, dialogo, [dia, elegido] {
        if (elegido)
            *dia = elegido->selectedDate();
    });
    // Suspends until the dialog ends; the shared day outlives both the dialog and its handler.
    const int r = co_await mostrarDialogo(dialogo);
    if (r != QDialog::Accepted || !dia->isValid())
        co_return std::nullopt;
    co_return *dia;
}
