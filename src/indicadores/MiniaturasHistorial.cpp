/*
 * Caches the reduced history photographs by stored path and hands them to tiles. `pedir` records
 * the waiting tile and queues the path, and `despachar` starts fetches while fewer than kEnVuelo
 * are running. `traer` downloads a photograph and reduces it on another thread. `entregar` stores
 * the result and paints each waiting tile that still exists. `fotos_`, `cola_` and `enVuelo_` are
 * shared by all of these and only change between suspensions.
 */
#include "indicadores/MiniaturasHistorial.h"

#include "indicadores/IndicadoresDataSource.h"
#include "platform/EnHilo.h"

#include <QBuffer>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>
#include <exception>

MiniaturasHistorial::MiniaturasHistorial(int ladoMayor, std::function<void(QToolButton *)> sinFoto, QObject *parent)
    : QObject(parent), ladoMayor_(ladoMayor), sinFoto_(std::move(sinFoto)) {}

QImage MiniaturasHistorial::reducir(const QByteArray &bytes, int lado) {
    QBuffer origen;
    origen.setData(bytes);
    origen.open(QIODevice::ReadOnly);
    QImageReader lector(&origen);
    const QSize tamano = lector.size();
    // Only a picture whose shorter side is more than twice the square gets a scaled decode; a
    // smaller one is read at full size.
    if (tamano.isValid() && std::min(tamano.width(), tamano.height()) > 2 * lado) {
        // JPEG decodes at a half, a quarter or an eighth of its size for the
        // price of that size: the smallest of them that still covers the
        // square, smoothed down below.
        int d = 8;
        // Example for lado 150: a shorter side of 1600 keeps d = 8 (200 ≥ 150), while one of 1000
        // gives 125 at 8, so d drops to 4 (250).
        while (d > 1 && std::min(tamano.width(), tamano.height()) / d < lado)
            d /= 2;
        // Rounding up keeps each decoded side from falling below its exact fraction, so the square
        // stays covered.
        lector.setScaledSize(QSize((tamano.width() + d - 1) / d, (tamano.height() + d - 1) / d));
    }
    const QImage imagen = lector.read();
    // A failed read returns the null image as it is. A picture whose shorter side is already at
    // most `lado` is also returned unscaled.
    if (imagen.isNull() || std::min(imagen.width(), imagen.height()) <= lado)
        return imagen;
    return imagen.scaled(lado, lado, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}

void MiniaturasHistorial::pedir(QToolButton *tile, const QString &ruta) {
    // `operator[]` creates an empty entry for a new path. That entry remains until it is
    // delivered, dropped by `despachar` or erased by `nuevaLista`.
    Foto &f = fotos_[ruta];
    if (!f.imagen.isNull()) {
        poner(tile, f.imagen);
        return;
    }
    f.esperan.append(tile);
    // A path already downloading or already queued is not queued again; the tile just joins its
    // waiters.
    if (!f.enCamino && !cola_.contains(ruta))
        cola_.append(ruta);
    despachar();
}

void MiniaturasHistorial::nuevaLista() {
    // Pending paths are dropped along with every waiter. Entries with an image or a fetch in
    // progress stay, and such a fetch finishes with no tile to paint.
    cola_.clear();
    for (auto it = fotos_.begin(); it != fotos_.end();) {
        it->esperan.clear();
        if (it->imagen.isNull() && !it->enCamino)
            it = fotos_.erase(it);
        else
            ++it;
    }
}

void MiniaturasHistorial::olvidar(const QString &ruta) {
    const auto it = fotos_.find(ruta);
    if (it != fotos_.end() && !it->enCamino)
        fotos_.erase(it);
}

void MiniaturasHistorial::despachar() {
    while (enVuelo_ < kEnVuelo && !cola_.isEmpty()) {
        const QString ruta = cola_.takeFirst();
        const auto it = fotos_.find(ruta);
        // Stale queue entries are skipped without using up a slot.
        if (it == fotos_.end() || it->enCamino || !it->imagen.isNull())
            continue;
        const bool esperada = std::any_of(it->esperan.begin(), it->esperan.end(),
                                          [](const QPointer<QToolButton> &t) { return !t.isNull(); });
        // When every waiting tile has been destroyed, the entry is erased instead of fetched.
        if (!esperada) {
            fotos_.erase(it);
            continue;
        }
        it->enCamino = true;
        ++enVuelo_;
        // The returned task is not awaited. The fetch goes on by itself and calls `despachar`
        // again when it ends, which refills the freed slot.
        traer(ruta);
    }
}

QCoro::Task<> MiniaturasHistorial::traer(QString ruta) {
    QPointer<MiniaturasHistorial> self(this);
    // The side is copied before the first suspension, because the object may be destroyed during
    // the download.
    const int lado = ladoMayor_;
    QByteArray bytes;
    bool llego = false;
    try {
        bytes = co_await IndicadoresDataSource::descargarFoto(ruta);
        llego = true;
    } catch (const std::exception &) {
        // Shown as a photograph that does not load.
    }
    if (!self)
        co_return;
    QImage imagen;
    if (llego) {
        // The lambda owns the bytes and the side, so the worker thread reads nothing of this
        // object.
        auto reduccion = [bytes = std::move(bytes), lado] { return reducir(bytes, lado); };
        try {
            imagen = co_await enHilo(std::move(reduccion));
        } catch (const std::exception &) {
        }
        if (!self)
            co_return;
    }
    // A failed download or reduction still frees its slot and delivers a null image, so the
    // waiting tiles get `sinFoto_`.
    --enVuelo_;
    entregar(ruta, imagen);
    despachar();
}

void MiniaturasHistorial::entregar(const QString &ruta, const QImage &imagen) {
    const auto it = fotos_.find(ruta);
    if (it == fotos_.end())
        return;
    // The waiters are moved out before the entry may be erased, since erasing invalidates `it`.
    const QList<QPointer<QToolButton>> esperan = std::move(it->esperan);
    it->esperan.clear();
    it->enCamino = false;
    if (imagen.isNull())
        fotos_.erase(it);  // the next list asks for it again
    else
        it->imagen = imagen;
    for (const QPointer<QToolButton> &tile : esperan) {
        if (!tile)
            continue;
        if (imagen.isNull())
            sinFoto_(tile);
        else
            poner(tile, imagen);
    }
}

void MiniaturasHistorial::poner(QToolButton *tile, const QImage &imagen) const {
    const int lado = tile->iconSize().width();
    // Expanding makes the shorter side equal `lado`, and the centred copy crops the longer one.
    // Example: a 300x200 image on a 100 tile scales to 150x100 and is cut from x = 25.
    const QImage cuadro = imagen.scaled(lado, lado, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    tile->setIcon(QIcon(QPixmap::fromImage(
        cuadro.copy((cuadro.width() - lado) / 2, (cuadro.height() - lado) / 2, lado, lado))));
}
