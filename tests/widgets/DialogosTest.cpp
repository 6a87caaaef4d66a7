// The confirmation dialog's two answers and its dismissal, awaiting dialogs
// without a nested event loop, and the tiles' two-line subtitles.
#include "Apoyo.h"

#include "widgets/ConfirmacionDialog.h"
#include "widgets/Dialogos.h"
#include "widgets/TarjetaMenu.h"

#include <QFontMetricsF>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace apoyo;

namespace {

// The three ways each case closes the confirmation dialog: the negative button, the affirmative
// button, or the Escape key.
enum class Gesto { negativo, afirmativo, escape };

}  // namespace

TEST(ConfirmacionDialog, EachButtonRunsOnlyItsOwnActionAndEscapeRunsNone) {
    // One row per gesture: how often each action should run, and the answer the dialog should
    // report. After Escape no answer is expected (nullopt).
    struct Caso {
        Gesto gesto;
        int confirmaciones, cancelaciones;
        std::optional<bool> respuesta;
    };
    const Caso casos[] = {
        {Gesto::negativo, 0, 1, false},
        {Gesto::afirmativo, 1, 0, true},
        {Gesto::escape, 0, 0, std::nullopt},
    };
    for (const Caso &c : casos) {
        // All three cases share this loop body, so each failure is tagged with the gesture's enum
        // value, 0 to 2.
        SCOPED_TRACE(int(c.gesto));
        // Each case gets its own shown parent screen, so no dialog or state carries over from one
        // iteration to the next.
        QWidget pantalla;
        pantalla.show();
        int confirmaciones = 0, cancelaciones = 0;
        bool abiertoAlConfirmar = false;
        // Declared before construction because the affirmative lambda captures it by reference and
        // reads the dialog's visibility through it once it is assigned.
        ConfirmacionDialog *d = nullptr;
        d = new ConfirmacionDialog(
            QStringLiteral("Confirmar transacción"), QStringLiteral("¿Estan correctos los datos?"),
            QStringLiteral("Afirmativo"), QStringLiteral("Negativo"),
            [&] {
                ++confirmaciones;
                abiertoAlConfirmar = d->isVisible();
            },
            [&] { ++cancelaciones; }, &pantalla);
        // The QPointer turns null when the dialog is destroyed. The last check relies on it to
        // show that the dialog deletes itself after closing.
        QPointer<ConfirmacionDialog> guardia(d);
        auto tarea = mostrarDialogo(d);
        // The dialog appears through the event loop rather than synchronously inside
        // mostrarDialogo, so the test waits up to 2000 ms for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, 2000));
        EXPECT_EQ(d->botonConfirmar()->accessibleName(), "Afirmativo");
        EXPECT_EQ(d->botonCancelar()->accessibleName(), "Negativo");
        EXPECT_EQ(d->width(), 300);

        if (c.gesto == Gesto::negativo)
            d->botonCancelar()->click();
        else if (c.gesto == Gesto::afirmativo)
            d->botonConfirmar()->click();
        else
            QTest::keyClick(d, Qt::Key_Escape);
        // The answer is read straight after the gesture, before the task is awaited, while the
        // dialog is still alive to ask.
        const std::optional<bool> respuesta = d->respuesta();
        // esperar drives the task to its end. The counters are compared only afterwards, so any
        // action the dialog runs later has already run.
        esperar(std::move(tarea));

        EXPECT_EQ(confirmaciones, c.confirmaciones);
        EXPECT_EQ(cancelaciones, c.cancelaciones);
        EXPECT_EQ(respuesta, c.respuesta);
        // Only the affirmative row expects a confirmation, so visibility at the moment of
        // confirming is checked only in that row.
        if (c.confirmaciones) {
            EXPECT_TRUE(abiertoAlConfirmar);  // the action runs before the dialog closes
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return guardia.isNull(); }, 2000));
    }
}

TEST(ConfirmacionDialog, AnActionThatClosesTheScreenUnderItIsAllowedFor) {
    // The screen is on the heap because the affirmative action deletes it, and the dialog goes
    // with it as its child.
    auto *pantalla = new QWidget;
    pantalla->show();
    auto *d = new ConfirmacionDialog(QStringLiteral("Confirmar transacción"), QStringLiteral("¿Estan correctos los datos?"),
                                     QStringLiteral("Afirmativo"), QStringLiteral("Negativo"),
                                     [&] { delete pantalla; }, [] {}, pantalla);
    auto tarea = mostrarDialogo(d);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, 2000));
    d->botonConfirmar()->click();
    // The wait still ends even though the dialog's parent was deleted under it, and it reports
    // Rejected.
    EXPECT_EQ(esperar(std::move(tarea)), int(QDialog::Rejected));
}

TEST(MostrarDialogo, AnswersTheResultAndLetsTheLoopRunMeanwhile) {
    QWidget pantalla;
    pantalla.show();
    auto *d = new QDialog(&pantalla);
    auto tarea = mostrarDialogo(d);
    // The loop keeps running while the dialog is open: timers fire.
    bool disparado = false;
    // This 10 ms timer can only fire if the event loop keeps running while the dialog is open.
    QTimer::singleShot(10, [&] { disparado = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return disparado && d->isVisible(); }, 2000));
    // Either application-modal or window-modal is accepted.
    EXPECT_TRUE(d->isModal() || d->windowModality() == Qt::WindowModal);
    // The arbitrary code 7 shows that the task returns exactly the value passed to done, not only
    // Accepted or Rejected.
    d->done(7);
    EXPECT_EQ(esperar(std::move(tarea)), 7);
}

TEST(MostrarDialogo, DialogDestroyedWithItsScreenEndsTheWaitAfterTheScreenIsGone) {
    auto *pantalla = new QWidget;
    pantalla->show();
    QPointer<QWidget> guardia(pantalla);
    auto *d = new QDialog(pantalla);
    bool pantallaVivaAlTerminar = true;
    // The lambda captures nothing and takes everything as parameters, because a coroutine copies
    // its parameters into its frame, while the captures of a temporary lambda would not outlive
    // the call.
    auto espera = [](QDialog *dlg, QPointer<QWidget> g, bool *viva) -> QCoro::Task<int> {
        const int r = co_await mostrarDialogo(dlg);
        *viva = !g.isNull();
        co_return r;
    };
    auto tarea = espera(d, guardia, &pantallaVivaAlTerminar);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, 2000));
    // The screen, and the dialog with it, is destroyed on a later pass of the event loop, and
    // esperar runs that loop.
    pantalla->deleteLater();
    EXPECT_EQ(esperar(std::move(tarea)), int(QDialog::Rejected));
    // The await resumes only after the screen is gone, so code after it never finds the screen
    // half-destroyed.
    EXPECT_FALSE(pantallaVivaAlTerminar);
}

TEST(LineasRecortadas, SubtitleKeepsAtMostTwoLinesAndEndsCutTextWithAnEllipsis) {
    QFont f;
    f.setPointSizeF(10);
    // The width is the advance of "Ver números más jugados" plus 2, so that phrase just fits on
    // one line and the longer texts must wrap.
    const double ancho = QFontMetricsF(f).horizontalAdvance(QStringLiteral("Ver números más jugados")) + 2;
    struct Caso {
        QString texto;
        qsizetype lineas;
        bool recortado;
    };
    // Four cases: a single word fills one line, a text that wraps once fills two lines uncut, a
    // longer text overflows two lines and is cut, and an empty string gives no lines.
    const Caso casos[] = {
        {QStringLiteral("Reportes"), 1, false},
        {QStringLiteral("Ver números más jugados y estadísticas"), 2, false},
        {QStringLiteral("Ver números más jugados y estadísticas de todos los sorteos del mes pasado"), 2, true},
        {QString(), 0, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // The last argument caps the result at two lines.
        const QStringList l = lineasRecortadas(c.texto, f, ancho, 2);
        ASSERT_EQ(l.size(), c.lineas);
        for (const QString &linea : l)
            EXPECT_LE(QFontMetricsF(f).horizontalAdvance(linea), ancho);
        if (!l.isEmpty()) {
            // 0x2026 is the horizontal ellipsis, and only a cut text should end with it.
            EXPECT_EQ(l.last().endsWith(QChar(0x2026)), c.recortado);
        }
        if (!c.recortado) {
            // For an uncut text, the lines joined with single spaces must reproduce the input, so
            // the wrapping drops nothing.
            EXPECT_EQ(l.join(QLatin1Char(' ')), c.texto);
        }
    }
}
