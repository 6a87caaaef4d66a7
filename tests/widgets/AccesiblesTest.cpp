// What assistive technology reads of the shared pieces: tab bars, menu
// grids, tiles read as one text, and decorations inside text fields.
#include "Accesibilidad.h"
#include "Apoyo.h"

#include "widgets/Accesibles.h"
#include "widgets/TarjetaMenu.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QList<bool> seleccionadas(QAccessibleInterface *barra, int pestanas) {
    QList<bool> s;
    for (int i = 0; i < pestanas; ++i)
        s << barra->child(i)->state().selected;
    return s;
}

}  // namespace

TEST(Accesibles, TabsTellWhichIsSelectedAndSelectByTheirAction) {
    accesibles::instalar();
    QTabBar barra;
    barra.addTab(QStringLiteral("MENÚ"));
    barra.addTab(QStringLiteral("&JUGAR"));
    barra.show();
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(&barra);
    ASSERT_EQ(i->role(), QAccessible::PageTabList);
    EXPECT_EQ(i->child(0)->role(), QAccessible::PageTab);
    EXPECT_EQ(i->child(1)->text(QAccessible::Name), "JUGAR");
    EXPECT_EQ(i->child(1)->parent(), i);
    EXPECT_EQ(i->indexOfChild(i->child(1)), 1);
    EXPECT_EQ(seleccionadas(i, 2), QList<bool>({true, false}));
    barra.setCurrentIndex(1);
    EXPECT_EQ(seleccionadas(i, 2), QList<bool>({false, true}));
    i->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(barra.currentIndex(), 0);
    EXPECT_EQ(apoyo::sinNombreAccesible(&barra), QStringList());
}

TEST(Accesibles, AMenuGridListsItsTilesInScreenOrderWhateverWasRaised) {
    accesibles::instalar();
    RejillaMenu rejilla({2, 1.0, 10, 10});
    auto *encabezado = new QLabel(QStringLiteral("Hola"));
    rejilla.fijarEncabezado(encabezado);
    QList<TarjetaMenu *> tarjetas;
    for (const char *t : {"Uno", "Dos", "Tres"}) {
        tarjetas << new TarjetaMenu(QString::fromLatin1(t), {}, QStringLiteral("boleto"), Qt::blue, false);
        rejilla.agregar(tarjetas.last());
    }
    tarjetas.first()->raise();  // as the mouse does over a tile
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(&rejilla);
    QStringList nombres;
    for (int k = 0; k < i->childCount(); ++k)
        nombres << i->child(k)->text(QAccessible::Name);
    EXPECT_EQ(nombres, QStringList({"Hola", "Uno", "Dos", "Tres"}));
    EXPECT_EQ(i->indexOfChild(QAccessible::queryAccessibleInterface(tarjetas.first())), 1);
    // Each tile is a button its action presses.
    QAccessibleInterface *t = i->child(2);
    EXPECT_EQ(t->role(), QAccessible::Button);
    QSignalSpy pulsadas(tarjetas[1], &TarjetaMenu::pulsada);
    t->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pulsadas.size(), 1);
}

TEST(Accesibles, AFrameReadsAsOneText) {
    LecturaUnica celda;
    auto *col = new QVBoxLayout(&celda);
    col->addWidget(new QLabel(QStringLiteral("Total Vendido")));
    col->addWidget(new QLabel(QStringLiteral("L1,384.50")));
    celda.fijarLectura(QStringLiteral("Total Vendido: L1,384.50"));
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(&celda);
    EXPECT_EQ(i->role(), QAccessible::StaticText);
    EXPECT_EQ(i->text(QAccessible::Name), "Total Vendido: L1,384.50");
    EXPECT_EQ(i->childCount(), 0);
}

// Without a reading of its own, the frame reads its visible labels, the first
// as the title of the rest, as they stand now.
TEST(Accesibles, AFrameReadsItsLabelsWhenGivenNoText) {
    struct Caso {
        const char *nombre;
        QStringList textos;
        QString lectura;
    };
    const Caso casos[] = {
        {"title and figure", {"Vendido", "L. 2,480.00"}, "Vendido: L. 2,480.00"},
        {"title ending in a colon", {"Saldo actual:", "L. 2,150.50"}, "Saldo actual: L. 2,150.50"},
        {"a figure in two labels", {"Entregó", "L. 888.30", "Com: L.99"}, "Entregó: L. 888.30 Com: L.99"},
        {"one label", {"--"}, "--"},
        {"markup read as its text", {"<b>Total</b>", "L. 5.00"}, "Total: L. 5.00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        LecturaUnica celda;
        auto *col = new QVBoxLayout(&celda);
        for (const QString &t : c.textos)
            col->addWidget(new QLabel(t));
        auto *oculta = new QLabel(QStringLiteral("oculta"));
        col->addWidget(oculta);
        oculta->hide();
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&celda)->text(QAccessible::Name), c.lectura);
    }
    // The figure as it changes.
    LecturaUnica celda;
    auto *col = new QVBoxLayout(&celda);
    col->addWidget(new QLabel(QStringLiteral("Vendido")));
    auto *valor = new QLabel(QStringLiteral("L. 0.00"));
    col->addWidget(valor);
    valor->setText(QStringLiteral("L. 10.00"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&celda)->text(QAccessible::Name), "Vendido: L. 10.00");
}

// The checks the screens are walked with find what they must, and only that.
TEST(Accesibles, TheWalkFindsUnreadFiguresAndControlsOutOfTheTree) {
    QWidget ventana;
    auto *col = new QVBoxLayout(&ventana);
    // A figure named after its row: heard as "Vendido", not as the amount.
    auto *mal = new QLabel(QStringLiteral("L. 2,480.00"));
    mal->setAccessibleName(QStringLiteral("Vendido"));
    col->addWidget(mal);
    // The same figure read through its frame, and a glyph named for what it means.
    auto *bien = new LecturaUnica;
    auto *fila = new QHBoxLayout(bien);
    fila->addWidget(new QLabel(QStringLiteral("Vendido")));
    auto *cifra = new QLabel(QStringLiteral("L. 2,480.00"));
    cifra->setAccessibleName(QStringLiteral("Vendido"));
    fila->addWidget(cifra);
    col->addWidget(bien);
    auto *icono = new QLabel(QStringLiteral("✅"));
    icono->setAccessibleName(QStringLiteral("Activo"));
    col->addWidget(icono);
    // Labels drawn inside a tool button, which has no children in the tree:
    // read through it when its name or description carries them.
    auto *cabeza = new QToolButton;
    cabeza->setAccessibleName(QStringLiteral("Lun 14/12/2026"));
    cabeza->setAccessibleDescription(QStringLiteral("Venta: L 1,250.00"));
    auto *enCabeza = new QVBoxLayout(cabeza);
    for (const char *texto : {"Lun  14/12/2026", "Venta: L 1,250.00", "▾", "Pendiente"})
        enCabeza->addWidget(new QLabel(QString::fromUtf8(texto)));
    cabeza->setMinimumHeight(enCabeza->sizeHint().height());
    col->addWidget(cabeza);
    // A button inside a frame read as one text, which has no children.
    auto *marco = new LecturaUnica;
    auto *enMarco = new QHBoxLayout(marco);
    enMarco->addWidget(new QLabel(QStringLiteral("Saldo")));
    enMarco->addWidget(new QPushButton(QStringLiteral("Editar")));
    col->addWidget(marco);
    // A button placed in a table's cell is reached through its cell.
    auto *tabla = new QTableWidget(1, 1);
    tabla->setCellWidget(0, 0, new QPushButton(QStringLiteral("Quitar")));
    col->addWidget(tabla);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    const QStringList sinLeer = apoyo::sinLectura(&ventana);
    ASSERT_EQ(sinLeer.size(), 1) << sinLeer.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(sinLeer.first().contains(QStringLiteral("se lee \"Vendido\""))) << sinLeer.first().toStdString();
    const QStringList fuera = apoyo::fueraDelArbol(&ventana);
    ASSERT_EQ(fuera.size(), 2) << fuera.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(fuera.first().contains(QStringLiteral("\"Pendiente\""))) << fuera.first().toStdString();
    EXPECT_TRUE(fuera.last().contains(QStringLiteral("Editar"))) << fuera.last().toStdString();
}

namespace {

// The names of the children of `i` that are shown, in order.
QStringList nombresVisibles(QAccessibleInterface *i) {
    QStringList n;
    for (int k = 0; k < i->childCount(); ++k)
        if (QAccessibleInterface *h = i->child(k); h && !h->state().invisible)
            n << h->text(QAccessible::Name);
    return n;
}

}  // namespace

// A table reads as Qt lays it out (headers, then rows of cells), and a control
// placed in a cell is that cell's child: named, reached and pressed by its
// action, also in a plain view given an index widget.
TEST(Accesibles, AControlPlacedInACellIsTheCellsChild) {
    accesibles::instalar();
    QWidget ventana;
    auto *col = new QVBoxLayout(&ventana);
    auto *tabla = new QTableWidget(3, 2);
    tabla->setHorizontalHeaderLabels({QStringLiteral("Vendedor"), QStringLiteral("Acciones")});
    tabla->verticalHeader()->hide();
    const char *nombres[] = {"Ana", "Luis", "Marta"};
    QList<QPushButton *> botones;
    for (int f = 0; f < 3; ++f) {
        tabla->setItem(f, 0, new QTableWidgetItem(QString::fromLatin1(nombres[f])));
        botones << new QPushButton(QStringLiteral("Editar"));
        botones.last()->setAccessibleName(QStringLiteral("Editar ") + QString::fromLatin1(nombres[f]));
        tabla->setCellWidget(f, 1, botones.last());
    }
    tabla->setRowHidden(2, true);
    col->addWidget(tabla);
    auto *vista = new QTableView;
    QStandardItemModel modelo(1, 1);
    modelo.setItem(0, 0, new QStandardItem(QStringLiteral("L. 5.00")));
    vista->setModel(&modelo);
    auto *quitar = new QPushButton(QStringLiteral("Quitar"));
    vista->setIndexWidget(modelo.index(0, 0), quitar);
    col->addWidget(vista);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    QAccessibleInterface *t = QAccessible::queryAccessibleInterface(tabla);
    ASSERT_EQ(t->role(), QAccessible::Table);
    ASSERT_NE(t->tableInterface(), nullptr);
    EXPECT_EQ(t->tableInterface()->rowCount(), 3);
    EXPECT_EQ(t->tableInterface()->columnDescription(1), "Acciones");
    // Corner and row headers hide with the vertical header; the hidden row's cells are hidden.
    EXPECT_EQ(nombresVisibles(t), QStringList({"Vendedor", "Acciones", "Ana", "", "Luis", ""}));
    QAccessibleInterface *celda = t->tableInterface()->cellAt(1, 1);
    ASSERT_NE(celda, nullptr);
    EXPECT_EQ(celda->role(), QAccessible::Cell);
    EXPECT_EQ(t->child(t->indexOfChild(celda)), celda);
    EXPECT_EQ(celda->tableCellInterface()->columnHeaderCells().first()->text(QAccessible::Name), "Acciones");
    ASSERT_EQ(celda->childCount(), 1);
    QAccessibleInterface *boton = celda->child(0);
    EXPECT_EQ(boton->object(), botones[1]);
    EXPECT_EQ(boton->text(QAccessible::Name), "Editar Luis");
    EXPECT_EQ(celda->indexOfChild(boton), 0);
    QSignalSpy pulsado(botones[1], &QPushButton::clicked);
    // A button's press action clicks it as its animation ends.
    boton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return pulsado.size() == 1; }));
    EXPECT_EQ(t->childAt(celda->rect().center().x(), celda->rect().center().y()), celda);

    QAccessibleInterface *v = QAccessible::queryAccessibleInterface(vista);
    QAccessibleInterface *celdaVista = v->tableInterface()->cellAt(0, 0);
    EXPECT_EQ(celdaVista->text(QAccessible::Name), "L. 5.00");
    ASSERT_EQ(celdaVista->childCount(), 1);
    EXPECT_EQ(celdaVista->child(0)->object(), quitar);

    EXPECT_EQ(apoyo::fueraDelArbol(&ventana), QStringList());
    EXPECT_EQ(apoyo::sinNombreAccesible(&ventana), QStringList());
    // A cell whose row is gone is no longer valid.
    tabla->setRowCount(1);
    EXPECT_FALSE(celda->isValid());
}

// An icon at the start of a field is a picture, not a button without a name;
// the clear button is named; the text starts past the icon.
TEST(Accesibles, FieldDecorationsAreNoButtons) {
    QWidget ventana;
    auto *col = new QVBoxLayout(&ventana);
    auto *campo = new QLineEdit(&ventana);
    campo->setAccessibleName(QStringLiteral("Buscar"));
    col->addWidget(campo);
    accesibles::iconoAlInicio(campo, QIcon(QPixmap(16, 16)));
    accesibles::botonLimpiar(campo, QStringLiteral("Limpiar búsqueda"));
    campo->setText(QStringLiteral("algo"));
    ventana.show();
    EXPECT_EQ(apoyo::sinNombreAccesible(&ventana), QStringList());
    QStringList botones;
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(campo);
    for (int k = 0; k < i->childCount(); ++k)
        if (i->child(k)->role() == QAccessible::Button && !i->child(k)->state().invisible)
            botones << i->child(k)->text(QAccessible::Name);
    EXPECT_EQ(botones, QStringList({"Limpiar búsqueda"}));
    EXPECT_GE(campo->textMargins().left(), 16);
    auto *icono = campo->findChild<QLabel *>();
    ASSERT_NE(icono, nullptr);
    EXPECT_TRUE(icono->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(icono->geometry().center().y(), campo->rect().center().y());
}
