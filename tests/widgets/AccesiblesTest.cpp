// What assistive technology reads of the shared pieces: tab bars, menu
// grids, tiles read as one text, and decorations inside text fields.
#include "Accesibilidad.h"
#include "Apoyo.h"

#include "widgets/Accesibles.h"
#include "widgets/TarjetaMenu.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>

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

// A client reads how many children an object has and asks for one of them in
// two separate calls; between them the content may change. A scroll area's
// children are its viewport and, while they show, its scroll bars' containers
// and its corner widget, so an index read with both bars showing is past the
// end once the content fits.
TEST(IndiceViejo, AScrollAreaAnswersNothingForAChildThatIsGone) {
    accesibles::instalar();
    QScrollArea area;
    auto *contenido = new QWidget;
    contenido->setFixedSize(2000, 2000);
    area.setWidget(contenido);
    area.resize(300, 300);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(&area);
    ASSERT_EQ(i->role(), QAccessible::Client);
    ASSERT_TRUE(QTest::qWaitFor([&] { return i->childCount() == 3; }));
    QList<QObject *> hijos;
    for (int k = 0; k < 3; ++k)
        hijos << i->child(k)->object();
    EXPECT_EQ(hijos, QList<QObject *>({area.viewport(), area.horizontalScrollBar()->parentWidget(),
                                       area.verticalScrollBar()->parentWidget()}));
    EXPECT_EQ(i->indexOfChild(i->child(2)), 2);
    const int antes = i->childCount();

    contenido->setFixedSize(10, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return i->childCount() == 1; }));
    for (const int k : {antes - 1, i->childCount(), -1})
        EXPECT_EQ(i->child(k), nullptr) << k;
    EXPECT_EQ(i->child(0)->object(), area.viewport());
}

// The same children in the same order as before, whatever the area shows:
// the corner widget last, and a graphics view (a chart's) read the same way.
TEST(IndiceViejo, AScrollAreaListsItsPartsInOrder) {
    accesibles::instalar();
    QWidget ventana;
    auto *col = new QVBoxLayout(&ventana);
    auto *area = new QScrollArea;
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *esquina = new QLabel(QStringLiteral("·"));
    area->setCornerWidget(esquina);
    col->addWidget(area);
    auto *grafica = new QGraphicsView;
    col->addWidget(grafica);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(area);
    const QList<QWidget *> partes = {area->viewport(), area->horizontalScrollBar()->parentWidget(),
                                     area->verticalScrollBar()->parentWidget(), esquina};
    ASSERT_EQ(i->childCount(), partes.size());
    for (int k = 0; k < partes.size(); ++k) {
        EXPECT_EQ(i->child(k)->object(), partes[k]) << k;
        const QPoint centro = partes[k]->mapToGlobal(partes[k]->rect().center());
        EXPECT_EQ(i->childAt(centro.x(), centro.y()), i->child(k)) << k;
    }
    EXPECT_EQ(i->child(partes.size()), nullptr);

    QAccessibleInterface *g = QAccessible::queryAccessibleInterface(grafica);
    EXPECT_EQ(g->role(), QAccessible::Client);
    ASSERT_EQ(g->childCount(), 1);
    EXPECT_EQ(g->child(0)->object(), grafica->viewport());
    EXPECT_EQ(g->child(1), nullptr);
}

// A tool button's menu is its one child only where the menu opens from an
// arrow of its own; elsewhere the button has no children, and no index
// reaches the menu. Everything else reads as before.
TEST(IndiceViejo, AToolButtonsMenuIsItsChildOnlyWhenItCounts) {
    accesibles::instalar();
    struct Caso {
        const char *nombre;
        QToolButton::ToolButtonPopupMode modo;
        QAccessible::Role rol;
        int hijos;
        QStringList acciones;
    };
    const QString menu = QAccessibleActionInterface::showMenuAction();
    const QString pulsar = QAccessibleActionInterface::pressAction();
    const QString foco = QAccessibleActionInterface::setFocusAction();
    const Caso casos[] = {
        {"opens at once", QToolButton::InstantPopup, QAccessible::ButtonMenu, 0, {menu}},
        {"opens after a while", QToolButton::DelayedPopup, QAccessible::ButtonDropDown, 0, {menu, pulsar, foco}},
        {"opens from its arrow", QToolButton::MenuButtonPopup, QAccessible::ButtonMenu, 1, {menu, menu, foco}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QToolButton boton;
        boton.setText(QStringLiteral("&Opciones"));
        auto *opciones = new QMenu(&boton);
        opciones->addAction(QStringLiteral("Editar"));
        boton.setMenu(opciones);
        boton.setPopupMode(c.modo);
        boton.show();
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(&boton);
        EXPECT_EQ(i->role(), c.rol);
        EXPECT_EQ(i->text(QAccessible::Name), "Opciones");
        EXPECT_TRUE(i->state().hasPopup);
        EXPECT_EQ(i->actionInterface()->actionNames(), c.acciones);
        ASSERT_EQ(i->childCount(), c.hijos);
        if (c.hijos == 1) {
            EXPECT_EQ(i->child(0)->object(), opciones);
        }
        for (const int k : {c.hijos, c.hijos + 15, -1})
            EXPECT_EQ(i->child(k), nullptr) << k;
    }
    // Without a menu: a button its action presses, or a check box.
    QToolButton simple;
    simple.setText(QStringLiteral("Filtrar"));
    QSignalSpy pulsado(&simple, &QToolButton::clicked);
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(&simple);
    EXPECT_EQ(i->role(), QAccessible::Button);
    EXPECT_EQ(i->child(0), nullptr);
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pulsado.size(), 1);
    simple.setCheckable(true);
    EXPECT_EQ(i->role(), QAccessible::CheckBox);
    i->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(simple.isChecked());
    EXPECT_TRUE(i->state().checked);
}

namespace {

// What the platform's bridge answers about a cell of a table, asked by row
// and column or by its index in the table: it reads the cell it is given
// without checking it.
struct Respuesta {
    int filas = -1;
    int columnas = -1;
    bool elegida = true;
    bool operator==(const Respuesta &) const = default;
};

std::ostream &operator<<(std::ostream &o, const Respuesta &r) {
    return o << r.filas << "x" << r.columnas << (r.elegida ? " elegida" : "");
}

Respuesta enPosicion(QAccessibleTableInterface *t, int fila, int columna) {
    return {t->cellAt(fila, columna)->tableCellInterface()->rowExtent(),
            t->cellAt(fila, columna)->tableCellInterface()->columnExtent(),
            t->cellAt(fila, columna)->tableCellInterface()->isSelected()};
}

Respuesta enIndice(QAccessibleTableInterface *t, int indice) {
    const int columnas = t->columnCount();
    QAccessibleTableCellInterface *c = t->cellAt(indice / columnas, indice % columnas)->tableCellInterface();
    return c ? Respuesta{c->rowExtent(), c->columnExtent(), c->isSelected()} : Respuesta{};
}

}  // namespace

// Outside a table or a list, a client reads a cell that spans nothing and is
// not selected, also where the rows it held are gone; inside, the cells read
// as they are.
TEST(IndiceViejo, TablesAndListsAnswerForCellsOutsideThemWithNothing) {
    accesibles::instalar();
    QWidget ventana;
    auto *col = new QVBoxLayout(&ventana);
    auto *tabla = new QTableWidget(3, 2);
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 2; ++c)
            tabla->setItem(f, c, new QTableWidgetItem(QStringLiteral("%1,%2").arg(f).arg(c)));
    tabla->setSelectionMode(QAbstractItemView::SingleSelection);
    tabla->setSelectionBehavior(QAbstractItemView::SelectItems);
    tabla->item(1, 0)->setSelected(true);
    col->addWidget(tabla);
    auto *lista = new QListWidget;
    lista->addItems({QStringLiteral("Ana"), QStringLiteral("Luis"), QStringLiteral("Marta")});
    lista->item(1)->setSelected(true);
    col->addWidget(lista);
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("Todos"), QStringLiteral("Ana")});
    col->addWidget(combo);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    struct Caso {
        const char *nombre;
        QAbstractItemView *vista;
        QAbstractItemModel *modelo;
        int filas;
        int columnas;
    };
    const Caso casos[] = {
        {"table", tabla, tabla->model(), 3, 2},
        {"list", lista, lista->model(), 3, 1},
        {"a combo box's list", combo->view(), combo->model(), 2, 1},
    };
    const Respuesta nada{0, 0, false};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(c.vista);
        QAccessibleTableInterface *t = i->tableInterface();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->rowCount(), c.filas);
        ASSERT_EQ(t->columnCount(), c.columnas);
        for (const auto &[fila, columna] : QList<std::pair<int, int>>{{-1, -1}, {c.filas, 0}, {0, c.columnas}})
            EXPECT_EQ(enPosicion(t, fila, columna), nada) << fila << ", " << columna;
        for (const int indice : {-1, c.filas * c.columnas})
            EXPECT_EQ(enIndice(t, indice), nada) << indice;

        // Inside, each cell spans one row and one column and reads its selection.
        for (int f = 0; f < c.filas; ++f) {
            const QModelIndex m = c.modelo->index(f, 0);
            const Respuesta suya{1, 1, c.vista->selectionModel()->isSelected(m)};
            EXPECT_EQ(enPosicion(t, f, 0), suya) << f;
            EXPECT_EQ(enIndice(t, f * c.columnas), suya) << f;
            const QPoint centro = c.vista->viewport()->mapToGlobal(c.vista->visualRect(m).center());
            if (c.vista->isVisible()) {
                EXPECT_EQ(i->childAt(centro.x(), centro.y()), t->cellAt(f, 0)) << f;
            }
        }
    }
    EXPECT_EQ(enPosicion(QAccessible::queryAccessibleInterface(tabla)->tableInterface(), 1, 0), (Respuesta{1, 1, true}));
    EXPECT_EQ(enPosicion(QAccessible::queryAccessibleInterface(lista)->tableInterface(), 1, 0), (Respuesta{1, 1, true}));

    // A client still holding the last rows once the table and the list got shorter.
    QAccessibleTableInterface *t = QAccessible::queryAccessibleInterface(tabla)->tableInterface();
    QAccessibleTableInterface *l = QAccessible::queryAccessibleInterface(lista)->tableInterface();
    QAccessibleInterface *celdaTabla = t->cellAt(2, 1);
    QAccessibleInterface *celdaLista = l->cellAt(2, 0);
    tabla->setRowCount(1);
    delete lista->takeItem(2);
    delete lista->takeItem(1);
    EXPECT_FALSE(celdaTabla->isValid());
    EXPECT_EQ(celdaTabla->tableCellInterface()->rowExtent(), 0);
    EXPECT_FALSE(celdaLista->isValid());
    EXPECT_EQ(celdaLista->tableCellInterface()->columnExtent(), 0);
    EXPECT_EQ(enPosicion(t, 2, 1), nada);
    EXPECT_EQ(enPosicion(l, 2, 0), nada);
    EXPECT_EQ(enIndice(l, 1), nada);
}

namespace {

// A frame whose interface answers for the index just past its children, as
// one that counts its children at one moment and reads them at another.
class Demasiados : public QAccessibleWidget {
public:
    explicit Demasiados(QWidget *w) : QAccessibleWidget(w) {}
    QAccessibleInterface *child(int i) const override {
        return QAccessibleWidget::child(i == childCount() ? 0 : i);
    }
};

QAccessibleInterface *fabricaDemasiados(const QString &clase, QObject *objeto) {
    return clase == QLatin1String("QFrame") && objeto->objectName() == QLatin1String("demasiados")
               ? new Demasiados(static_cast<QWidget *>(objeto))
               : nullptr;
}

QWidget *ventanaConDemasiados = nullptr;

}  // namespace

// The walk of every window asks each interface for what is not there, and
// tells which one answered.
TEST(IndiceViejo, TheWalkFindsAnInterfaceThatAnswersPastItsChildren) {
    QAccessible::installFactory(fabricaDemasiados);
    QWidget ventana;
    auto *marco = new QFrame(&ventana);
    marco->setObjectName(QStringLiteral("demasiados"));
    (new QVBoxLayout(marco))->addWidget(new QLabel(QStringLiteral("Saldo")));
    (new QVBoxLayout(&ventana))->addWidget(marco);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ventanaConDemasiados = &ventana;
    EXPECT_NONFATAL_FAILURE(apoyo::sinNombreAccesible(ventanaConDemasiados), "child(1) de rol");
    ventanaConDemasiados = nullptr;
    QAccessible::removeFactory(fabricaDemasiados);
}
