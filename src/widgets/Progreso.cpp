/*
 * Spins a three-quarter arc by 12 degrees every 30 ms while the widget is shown, one turn in 900
 * ms; the timer runs only between show and hide.
 */
#include "widgets/Progreso.h"

#include <QPainter>
#include <QTimerEvent>

Progreso::Progreso(QWidget *parent, QColor color, int lado) : QWidget(parent), color_(color), lado_(lado) {
    // Clicks pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize Progreso::sizeHint() const { return {lado_ + 4, lado_ + 4}; }

void Progreso::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color_, 3);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const QRect r((width() - lado_) / 2, (height() - lado_) / 2, lado_, lado_);
    // Angles are in sixteenths of a degree; negating the start makes the arc turn clockwise as
    // angulo_ grows.
    p.drawArc(r, -angulo_ * 16, 270 * 16);
}

void Progreso::timerEvent(QTimerEvent *) {
    angulo_ = (angulo_ + 12) % 360;
    update();
}

void Progreso::showEvent(QShowEvent *) {
    if (!timer_)
        timer_ = startTimer(30);
}

void Progreso::hideEvent(QHideEvent *) {
    if (timer_)
        killTimer(timer_);
    timer_ = 0;
}
