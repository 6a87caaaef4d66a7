/*
 * Declares the ring widget: its show and hide events start and stop a timer whose ticks advance
 * angulo_, and paintEvent draws the arc at that angle.
 */
#pragma once
// A small indeterminate progress ring.

#include <QColor>
#include <QWidget>

class Progreso : public QWidget {
    Q_OBJECT
public:
    explicit Progreso(QWidget *parent = nullptr, QColor color = QColor(0x15, 0x65, 0xC0), int lado = 22);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void timerEvent(QTimerEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    QColor color_;
    int lado_;
    int angulo_ = 0;
    // 0 means no timer is running.
    int timer_ = 0;
};
