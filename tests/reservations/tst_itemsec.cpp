/*
 * Tests the item choice dialog TFItemSec, whose search box edAra moves the current item to the
 * first name that begins with the typed text. The non-modal tests load a 158-item sample with
 * setItems, send keys straight to edAra and read currentId or call search. The modal tests go
 * through the static choose, which returns the chosen id or an empty optional. They set the
 * onCreated hook to queue, on a zero-delay timer, the clicks that should run once the dialog is
 * running. HookGuard clears that hook when each test ends.
 */
#include "reservations/ui/TFItemSec.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// The choice dialog: typing moves to the first name that begins with the text (Turkish case
// rules), clicking a name or "&Seç" chooses it, cancelling chooses nothing.
namespace {

// Ids follow list order: the eight names get 100 to 107 (Ahmet 101, ırmak 102, İlker 103, Işıl
// 104, Ali 105, Çağla 106, Berk 107). The 150 spares get 1000 to 1149, for 158 items in all.
QList<ResourcePicker::Item> sample()
{
    QList<ResourcePicker::Item> items;
    const QStringList names{"Zeynep", "Ahmet", "ırmak", "İlker", "Işıl", "Ali", "Çağla", "Berk"};
    for (int i = 0; i < names.size(); ++i)
        items.append({100 + i, names.at(i)});
    // The padding gives three digits, so i = 7 is "Yedek 007" and the last item is "Yedek 149".
    for (int i = 0; i < 150; ++i)
        items.append({1000 + i, QStringLiteral("Yedek %1").arg(i, 3, 10, QLatin1Char('0'))});
    return items;
}

// Typed key by key, Turkish letters too (QTest::keyClicks knows only ASCII keys).
void type(QWidget *w, const QString &text)
{
    // Each character goes out as a press and a release with Key_unknown and the character only in
    // the event text. The dialog must therefore read the event text, not the key code.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Clears the hook on every exit from the test, including an early return from a failed QCOMPARE.
// Without it, a later choose call would run a lambda that captured this test's data.
struct HookGuard
{
    ~HookGuard() { TFItemSec::onCreated() = nullptr; }
};

} // namespace

// Needed so std::optional<int> can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(std::optional<int>)

class tst_ItemSec : public QObject
{
    Q_OBJECT

private slots:
    void typingMovesToFirstMatch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("id");
        // "a" matches Ahmet (101) and Ali (105), and the earlier one in list order wins.
        QTest::newRow("a: first of two") << "a" << 101;
        QTest::newRow("al") << "al" << 105;
        // Under Turkish rules "i" is the lower case of İ, so it finds İlker (103) and not ırmak.
        // "I" lowers to ı, so it finds ırmak (102) before Işıl (104).
        QTest::newRow("small i finds dotted İ") << "i" << 103;
        QTest::newRow("capital I finds dotless ı") << "I" << 102;
        QTest::newRow("ış finds Işıl") << "ış" << 104;
        QTest::newRow("ç") << "ç" << 106;
        // Lower-case text still matches "Yedek 149", the 158th item, which sits in row 26 of the
        // six-column grid.
        QTest::newRow("beyond the visible rows") << "yedek 149" << 1149;
    }
    void typingMovesToFirstMatch()
    {
        QFETCH(QString, typed);
        QFETCH(int, id);
        TFItemSec dialog;
        dialog.setItems(sample());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The dialog must give edAra the focus when shown, so keys typed by a user reach the
        // search.
        QCOMPARE(QApplication::focusWidget(), dialog.edAra);
        type(dialog.edAra, typed);
        QCOMPARE(dialog.currentId(), std::optional<int>(id));
    }

    void noMatchKeepsPlace()
    {
        TFItemSec dialog;
        dialog.setItems(sample());
        // search reports whether it matched. "Be" lands on Berk (107), and the failed "Bex" must
        // leave the current item on Berk.
        QVERIFY(dialog.search(QStringLiteral("Be")));
        QVERIFY(!dialog.search(QStringLiteral("Bex")));
        QCOMPARE(dialog.currentId(), std::optional<int>(107));
    }

    void layoutSixColumns()
    {
        TFItemSec dialog;
        dialog.setItems(sample());
        QCOMPARE(dialog.grdItems->columnCount(), 6);
        // Items fill the grid row by row: 158 items in six columns round up to 27 rows. Index 8,
        // the first spare, lands at row 1, column 2.
        QCOMPARE(dialog.grdItems->rowCount(), (158 + 5) / 6);
        QCOMPARE(dialog.grdItems->item(1, 2)->text(), QStringLiteral("Yedek 000"));
        QVERIFY(dialog.sizeHint().width() <= 1366 && dialog.sizeHint().height() <= 768);
        QCOMPARE(dialog.BtnPost->text(), QStringLiteral("&Seç"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Uygun Seçenekler"));
    }

    void choosing_data()
    {
        QTest::addColumn<QString>("how");
        // An empty optional means nothing was chosen.
        QTest::addColumn<std::optional<int>>("chosen");
        QTest::newRow("click a name") << "click" << std::optional<int>(106);
        // "IŞ" lowers to "ış" under Turkish rules, so OK chooses Işıl (104).
        QTest::newRow("type and OK") << "ok" << std::optional<int>(104);
        QTest::newRow("cancel") << "cancel" << std::optional<int>();
    }
    void choosing()
    {
        QFETCH(QString, how);
        QFETCH(std::optional<int>, chosen);
        HookGuard guard;
        TFItemSec::onCreated() = [how](TFItemSec &d) {
            // The timer runs only once choose's dialog is spinning its event loop. Using the
            // dialog as context drops the call if the dialog is destroyed first.
            QTimer::singleShot(0, &d, [&d, how] {
                if (how == QLatin1String("click")) {
                    QTableWidget *g = d.grdItems;
                    // "Çağla" is the seventh name: row 1, column 0
                    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(1, 0)).center());
                } else if (how == QLatin1String("ok")) {
                    type(d.edAra, QStringLiteral("IŞ"));
                    d.BtnPost->click();
                } else {
                    d.BtnVazgec->click();
                }
            });
        };
        // Blocks until the queued clicks close the dialog.
        QCOMPARE(TFItemSec::choose(nullptr, sample()), chosen);
    }

    void emptyListChoosesNothing()
    {
        HookGuard guard;
        TFItemSec::onCreated() = [](TFItemSec &d) {
            QTimer::singleShot(0, &d, [&d] {
                d.BtnPost->click(); // nothing current: the dialog stays open
                QVERIFY(d.isVisible());
                d.BtnVazgec->click();
            });
        };
        // With no items there is nothing to choose, so only cancelling ends the dialog, and the
        // result is empty.
        QCOMPARE(TFItemSec::choose(nullptr, {}), std::optional<int>());
    }
};

QTEST_MAIN(tst_ItemSec)
#include "tst_itemsec.moc"
