#pragma once
// The records history's photographs as small tiles. Each photograph is
// downloaded once while the screen is open, a few at a time in the order the
// cards stand, and reduced to the tile's size off the window's thread; only
// the reduced picture is kept, so a new list, a refresh or a change of
// layout shows it again at once.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QToolButton;

class MiniaturasHistorial : public QObject {
    Q_OBJECT
public:
    // Photographs on their way (downloading or being reduced) at once: a
    // slow line still brings the first cards' photographs soon, and the
    // reducing never takes every core.
    static constexpr int kEnVuelo = 4;

    // `ladoMayor`: the largest tile side the photographs are kept for.
    // `sinFoto`: what a tile becomes when its photograph does not load.
    MiniaturasHistorial(int ladoMayor, std::function<void(QToolButton *)> sinFoto, QObject *parent = nullptr);

    // Puts the photograph stored at `ruta` on the tile, cut square to the
    // tile's icon size, once it is at hand. A tile gone by then is left alone.
    void pedir(QToolButton *tile, const QString &ruta);
    // The tiles asked for so far are gone: photographs not yet on their way
    // are no longer fetched for them (those on their way are still kept).
    void nuevaLista();
    // The photograph may have been replaced under the same name: the next
    // request for it downloads it again.
    void olvidar(const QString &ruta);

    int enVuelo() const { return enVuelo_; }

    // The photograph's bytes decoded straight at a size that covers a square
    // of `lado` (an empty image when they are no picture). Safe on any thread.
    static QImage reducir(const QByteArray &bytes, int lado);

private:
    struct Foto {
        QImage imagen;  // null until it arrives
        bool enCamino = false;
        QList<QPointer<QToolButton>> esperan;
    };
    void despachar();
    QCoro::Task<> traer(QString ruta);
    void entregar(const QString &ruta, const QImage &imagen);
    void poner(QToolButton *tile, const QImage &imagen) const;

    int ladoMayor_;
    std::function<void(QToolButton *)> sinFoto_;
    QHash<QString, Foto> fotos_;  // by stored path
    QList<QString> cola_;         // waiting to be fetched, in card order
    int enVuelo_ = 0;
};
