#pragma once
// "Almacén Central": the warehouse's entry, a grid of six option cards, each
// opening one warehouse screen. Only the distribution learns who the user is.

#include "registros/UserModel.h"
#include "shell/Pantalla.h"

#include <QAbstractButton>
#include <QList>

class QGridLayout;

namespace almacen {

// One option of the menu: an icon on a tinted square, title over subtitle.
class OpcionCard : public QAbstractButton {
    Q_OBJECT
public:
    OpcionCard(QString titulo, QString subtitulo, QString icono, QColor color, QWidget *parent = nullptr);
    QString titulo() const { return titulo_; }
    QSize sizeHint() const override { return {280, 175}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString titulo_, subtitulo_, icono_;
    QColor color_;
};

}  // namespace almacen

class AlmacenMenuScreen : public Pantalla {
    Q_OBJECT
public:
    explicit AlmacenMenuScreen(const UserModel &user, QWidget *parent = nullptr);

    const UserModel &user() const { return user_; }
    int columnas() const { return columnas_; }
    int anchoRejilla() const;
    const QList<almacen::OpcionCard *> &opciones() const { return opciones_; }
    // Opens the screen of the option with this title; any other title does nothing.
    void _navegar(const QString &titulo);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void colocar();
    UserModel user_;
    QWidget *rejilla_;
    QGridLayout *grid_;
    QList<almacen::OpcionCard *> opciones_;
    int columnas_ = 0;
};
