/*
 * Shows one closed day box read from the server. A stacked body first holds a progress ring, then
 * a scrolling page with a summary card above the deliveries sheet. The first showing starts
 * _cargarDetalleCierre, which fetches the closing, checks the amounts of the closing and of every
 * sheet row, stores them in cierre_ and planilla_, and calls _mostrar. _mostrar rebuilds the card
 * at the top of the page, refills the table and flips the body to the page. A failed load still
 * ends on the page: with no card and the sheet's empty notice when nothing was ever stored.
 */
#include "caja/DetalleCierreScreen.h"

#include "caja/DataSourceCaja.h"
#include "caja/ModeloCaja.h"
#include "caja/PiezasCaja.h"
#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "widgets/Accesibles.h"
#include "widgets/Progreso.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using servidor::Json;

namespace {

// A thin light-grey horizontal rule that splits the summary card into sections.
QFrame *linea(QWidget *padre) {
    auto *l = new QFrame(padre);
    l->setFrameShape(QFrame::HLine);
    l->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    return l;
}

// Nine headings, one per table column. The last seven line up, in order, with the seven row keys
// of kClaves, which fill columns 2 to 8.
const char *const kColumnas[] = {"Jorn.", "Hora", "Venta", "Premio", "Entreg.", "Faltó", "Pend.", "Saldo", "Caja"};
const char *const kClaves[] = {"total_vendido", "total_premios", "entregado", "falto", "deuda_acumulada", "saldo",
                               "caja_acumulada"};

}  // namespace

DetalleCierreScreen::DetalleCierreScreen(qint64 idCierre, QWidget *parent) : Pantalla(parent), idCierre_(idCierre) {
    setObjectName(QStringLiteral("DetalleCierreScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BarraAplicacion(QStringLiteral("Detalle de Cierre"), this));

    // Page 0 is the waiting ring and page 1 the scrolling content. _cargarDetalleCierre shows page
    // 0 and _mostrar shows page 1.
    cuerpo_ = new QStackedWidget(this);
    auto *espera = new QWidget(cuerpo_);
    auto *ec = new QVBoxLayout(espera);
    auto *anillo = new Progreso(espera, QColor(0x15, 0x65, 0xC0), 32);
    anillo->setAccessibleName(QStringLiteral("Cargando detalle"));
    ec->addWidget(anillo, 0, Qt::AlignCenter);
    cuerpo_->addWidget(espera);

    auto *desplazamiento = new QScrollArea(cuerpo_);
    desplazamiento->setWidgetResizable(true);
    desplazamiento->setFrameShape(QFrame::NoFrame);
    auto *contenido = new QWidget(desplazamiento);
    contenido->setObjectName(QStringLiteral("contenidoDetalle"));
    contenido->setStyleSheet(QStringLiteral("#contenidoDetalle { background: #F5F6FA; }"));
    // Index 0 of columna_ is the summary card's slot: _mostrar inserts the card there, above the
    // heading.
    columna_ = new QVBoxLayout(contenido);
    columna_->setContentsMargins(16, 16, 16, 16);
    columna_->setSpacing(14);
    auto *encabezado = new QLabel(QStringLiteral("Planilla de Entregas"), contenido);
    encabezado->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    columna_->addWidget(encabezado);

    // Page 0 is the empty-sheet notice and page 1 the table. _buildPlanillaTable picks one
    // according to whether planilla_ has rows.
    areaPlanilla_ = new QStackedWidget(contenido);
    auto *sinDatos = new QLabel(QStringLiteral("No hay datos de planilla"), areaPlanilla_);
    sinDatos->setObjectName(QStringLiteral("sinPlanilla"));
    sinDatos->setAlignment(Qt::AlignCenter);
    sinDatos->setStyleSheet(QStringLiteral("color: #757575; padding: 24px;"));
    areaPlanilla_->addWidget(sinDatos);
    tabla_ = new QTableWidget(0, 9, areaPlanilla_);
    tabla_->setObjectName(QStringLiteral("tablaPlanilla"));
    tabla_->setAccessibleName(QStringLiteral("Planilla de Entregas"));
    QStringList cabeceras;
    for (const char *c : kColumnas)
        cabeceras << QString::fromUtf8(c);
    tabla_->setHorizontalHeaderLabels(cabeceras);
    tabla_->verticalHeader()->hide();
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->setSelectionMode(QAbstractItemView::NoSelection);
    tabla_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tabla_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tabla_->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #E3F2FD; font-weight: bold;"
                                                             " padding: 6px; border: none; }"));
    tabla_->setStyleSheet(QStringLiteral("QTableWidget { background: white; border: 1px solid #E0E0E0; gridline-color: #EEEEEE; }"));
    tabla_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    areaPlanilla_->addWidget(tabla_);
    columna_->addWidget(areaPlanilla_);
    // The stretch keeps the card and the sheet at the top when they are shorter than the page.
    columna_->addStretch(1);
    desplazamiento->setWidget(contenido);
    cuerpo_->addWidget(desplazamiento);
    col->addWidget(cuerpo_, 1);
}

// Loading waits for the first showing rather than for construction. The returned task is dropped,
// so the screen keeps painting while the request runs.
void DetalleCierreScreen::alMostrarPrimeraVez() { _cargarDetalleCierre(); }

QCoro::Task<> DetalleCierreScreen::_cargarDetalleCierre() {
    // The guard tells whether the screen was destroyed during the wait; if it was, no member may
    // be touched.
    QPointer<DetalleCierreScreen> self(this);
    cargando_ = true;
    cuerpo_->setCurrentIndex(0);
    const Json r = co_await DataSource::obtenerDetalleCierre(idCierre_);
    if (!self)
        co_return;
    // Nothing is stored until the closing and every row have passed lector's checks. Anything that
    // throws on the way ends in the catch, which leaves cierre_ and planilla_ as they were.
    try {
        if (servidor::exito(r)) {
            const Json &cierre = lector::objeto(r.at("cierre"));
            lector::exigirMontos(cierre);
            QList<Json> filas;
            for (const Json &f : lector::lista(r.at("planilla"))) {
                lector::exigirMontos(f);
                filas.append(f);
            }
            cierre_ = cierre;
            planilla_ = filas;
        } else {
            // A failed reply with no "error" key, or a null one, still gets a message.
            const auto e = r.find("error");
            mostrarInfo(e != r.end() && !e->is_null() ? lector::textoDeValor(*e) : QStringLiteral("Error desconocido"));
        }
    } catch (const std::exception &e) {
        mostrarInfo(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
    // Success, failure and the catch all reach _mostrar, so the ring never stays up once a reply
    // has arrived.
    cargando_ = false;
    _mostrar();
}

void DetalleCierreScreen::_mostrar() {
    // The old card is dropped before a new one is built, so repeated loads leave a single card.
    // deleteLater lets the current event finish with it.
    if (resumen_) {
        resumen_->deleteLater();
        resumen_ = nullptr;
    }
    // An empty closing, such as the initial object when no load has succeeded, gets no card, only
    // the sheet.
    if (!cierre_.empty()) {
        resumen_ = _buildResumenCierre(columna_->parentWidget());
        columna_->insertWidget(0, resumen_);
    }
    _buildPlanillaTable();
    cuerpo_->setCurrentIndex(1);
}

QWidget *DetalleCierreScreen::_buildResumenCierre(QWidget *padre) {
    QVBoxLayout *col = nullptr;
    auto *t = piezasCaja::tarjeta(padre, &col);
    t->setObjectName(QStringLiteral("resumenCierre"));
    t->setStyleSheet(QStringLiteral("#resumenCierre { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
    // texto yields nothing for a missing or null key. Such fields then read "N/A", and the
    // optional rows below are skipped.
    const auto texto = [&](const char *clave) -> std::optional<QString> {
        const auto it = cierre_.find(clave);
        if (it == cierre_.end() || it->is_null())
            return std::nullopt;
        return lector::textoDeValor(*it);
    };
    // The title's date comes from caja::fechaCierre only when "fecha_cierre" is present and not
    // null.
    const QString fecha = texto("fecha_cierre") ? caja::fechaCierre(cierre_) : QStringLiteral("N/A");
    auto *titulo = new QLabel(QStringLiteral("Cierre: ") + fecha, t);
    titulo->setTextFormat(Qt::PlainText);
    titulo->setObjectName(QStringLiteral("tituloCierre"));
    titulo->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold;"));
    col->addWidget(titulo);
    col->addWidget(linea(t));
    const auto info = [&](const QString &etiqueta, const char *clave) {
        const auto [e, v] = piezasCaja::filaLeida(col, t, etiqueta);
        e->setStyleSheet(QStringLiteral("font-weight: 500;"));
        v->setText(texto(clave).value_or(QStringLiteral("N/A")));
    };
    info(QStringLiteral("Usuario"), "nombre_usuario");
    info(QStringLiteral("Punto de Venta"), "punto_venta");
    info(QStringLiteral("Hora Cierre"), "hora_cierre");
    col->addWidget(linea(t));
    // monto adds one amount row. negativo flips the sign of money that leaves the box, so premiums
    // of 150 show as -150. In rows that are not bold, any bold weight in the row's style is
    // swapped for normal.
    const auto monto = [&](const QString &etiqueta, const char *clave, bool negativo = false, bool negrita = false,
                           std::optional<QColor> color = std::nullopt) {
        double v = ahorro::_toDouble(cierre_, clave);
        if (negativo)
            v = -v;
        QLabel *l = piezasCaja::filaMonto(col, t, etiqueta, color.value_or(QColor(0x21, 0x21, 0x21)), 11, negrita);
        if (!negrita)
            l->setStyleSheet(l->styleSheet().replace(QStringLiteral("font-weight: bold;"), QStringLiteral("font-weight: normal;")));
        l->setText(formatearMonto(v));
        return l;
    };
    monto(QStringLiteral("Monto Inicial"), "monto_inicial");
    monto(QStringLiteral("Total Ventas"), "total_ventas");
    monto(QStringLiteral("Total Premios"), "total_premios", true);
    monto(QStringLiteral("Total Depósitos"), "total_depositos");
    monto(QStringLiteral("Total Retiros"), "total_retiros", true);
    col->addWidget(linea(t));
    monto(QStringLiteral("Saldo Sistema"), "saldo_sistema", false, true);
    // The count row appears only when the closing carries a non-null "saldo_fisico".
    if (texto("saldo_fisico"))
        monto(QStringLiteral("Saldo Físico"), "saldo_fisico", false, true);
    // The difference is green only when it is above zero; zero or below shows red.
    if (caja::muestraDiferencia(cierre_)) {
        const bool positiva = ahorro::_toDouble(cierre_, "diferencia") > 0;
        monto(QStringLiteral("Diferencia"), "diferencia", false, true,
              positiva ? QColor(0x38, 0x8E, 0x3C) : QColor(0xD3, 0x2F, 0x2F));
    }
    return t;
}

void DetalleCierreScreen::_buildPlanillaTable() {
    tabla_->setRowCount(int(planilla_.size()));
    for (int i = 0; i < planilla_.size(); ++i) {
        const Json &f = planilla_[i];
        // Rows alternate between white and light grey, starting with white at row 0.
        const QColor fondo = i % 2 == 0 ? Qt::white : QColor(0xFA, 0xFA, 0xFA);
        const auto celda = [&](int c, const QString &texto, std::optional<QColor> color = std::nullopt) {
            auto *item = new QTableWidgetItem(texto);
            item->setBackground(fondo);
            if (color)
                item->setForeground(*color);
            // The row number and the draw name align left, and the seven amounts align right.
            item->setTextAlignment(c >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
            tabla_->setItem(i, c, item);
        };
        // Column 0 numbers the rows from 1 in sheet order; the number does not come from the
        // server.
        celda(0, QString::number(i + 1));
        const auto nombre = f.find("sorteo_nombre");
        celda(1, nombre == f.end() || nombre->is_null() ? QString() : lector::textoDeValor(*nombre));
        // k runs over kClaves, so column 2 + k shows key k. For example, k = 3 puts "falto" under
        // "Faltó" in column 5. Only k == 1, "total_premios", is drawn in red.
        for (int k = 0; k < 7; ++k)
            celda(2 + k, caja::montoEspacio(ahorro::_toDouble(f, kClaves[k])),
                  k == 1 ? std::optional<QColor>(QColor(0xD3, 0x2F, 0x2F)) : std::nullopt);
    }
    // The table takes the height of its rows and scrolls with the page;
    // it scrolls sideways by itself when wider than the window.
    tabla_->resizeRowsToContents();
    // The height is the header, plus a 4 px margin, plus room for the sideways scroll bar, plus
    // every row. With a 30 px header, a 12 px bar and two 24 px rows, that is 30 + 4 + 12 + 48 =
    // 94 px.
    int alto = tabla_->horizontalHeader()->sizeHint().height() + 4 + tabla_->horizontalScrollBar()->sizeHint().height();
    for (int i = 0; i < tabla_->rowCount(); ++i)
        alto += tabla_->rowHeight(i);
    tabla_->setFixedHeight(alto);
    areaPlanilla_->setCurrentIndex(planilla_.isEmpty() ? 0 : 1);
    // With no rows, the area takes the notice's own height instead of the table's.
    areaPlanilla_->setFixedHeight(planilla_.isEmpty() ? areaPlanilla_->widget(0)->sizeHint().height() : alto);
}
