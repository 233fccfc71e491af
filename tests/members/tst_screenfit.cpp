#include "TestFixture.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "members/ui/TFEgzProg.h"
#include "members/ui/TFEgzSec.h"
#include "members/ui/TFEgzersiz.h"
#include "members/ui/TFGiris.h"
#include "members/ui/TFUYEOLCUM.h"
#include "members/ui/TFMain.h"
#include "members/ui/TFResCek.h"
#include "members/ui/TFUYELIKTIP.h"
#include "members/ui/TFUyeGirisCikis.h"
#include "members/ui/TFUyeKart.h"
#include "members/ui/TFUyeSec.h"
#include "members/ui/UyeKartPages/HesapPage.h"
#include "sales/ui/TFISLEMGIR.h"
#include "sales/ui/TFISLEMTANIM.h"
#include "sales/ui/TFTIslem.h"
#include "reservations/ui/TFAJANDA3.h"
#include "reservations/ui/TFUyeRez.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The windows of the desk on the smallest screen they meet: 1366×768 with a taskbar of 40
// pixels at the bottom and a window frame of 4 pixels each side and a title bar of 30. What is
// left for a window's own area is 1358×694. Each window must lay out in that (its minimum size
// fits) and show every control it has there, whole; controls of a form that scrolls must come
// whole into view when scrolled to.
namespace {

const QSize Screen(1366, 768);
const int Taskbar = 40;
const QSize Frame(4 + 4, 30 + 4);
const QSize Client = QSize(Screen.width(), Screen.height() - Taskbar) - Frame;

bool isControl(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || qobject_cast<const TStdGrid *>(w);
}

// The form scroll area a control lies in, below `top` (null: none). Controls inside lists,
// grids, charts and text boxes belong to those and are not looked at one by one.
QScrollArea *formAreaOf(const QWidget *w, const QWidget *top, bool *inList)
{
    *inList = false;
    for (QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
        if (auto *form = qobject_cast<QScrollArea *>(p))
            return form;
        if (qobject_cast<QAbstractScrollArea *>(p) && !qobject_cast<QMdiArea *>(p)) {
            *inList = true;
            return nullptr;
        }
    }
    return nullptr;
}

// The part of `w` its window shows: its rectangle cut by every widget it lies in.
QRect shownPart(const QWidget *w)
{
    QRect r = w->rect();
    QPoint offset; // from w's coordinates to those of the widget reached
    for (const QWidget *c = w; !c->isWindow(); c = c->parentWidget()) {
        r.translate(c->pos());
        offset += c->pos();
        r = r.intersected(c->parentWidget()->rect());
    }
    return r.translated(-offset);
}

// Whether the window shows `w` whole (a control squeezed to nothing is not shown).
bool shownWhole(const QWidget *w)
{
    return w && w->isVisible() && w->width() > 0 && w->height() > 0 && shownPart(w) == w->rect();
}

} // namespace

class tst_ScreenFit : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

    // Lays the window out at the client size and lists the controls (by name) that are not
    // shown whole. Inside `top` only (the whole window when null).
    QStringList cutOff(QWidget &window, QWidget *top = nullptr)
    {
        window.resize(Client);
        window.show();
        QApplication::processEvents();
        QStringList cut;
        if (window.size() != Client)
            cut << QStringLiteral("window %1×%2").arg(window.width()).arg(window.height());
        const QWidget *root = top ? top : &window;
        const auto widgets = root->findChildren<QWidget *>();
        for (QWidget *w : widgets) {
            if (!w->isVisibleTo(&window) || !isControl(w)
                || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            bool inList = false;
            QScrollArea *form = formAreaOf(w, &window, &inList);
            if (inList)
                continue;
            if (form) {
                // scrolled to the whole control (not only to its text cursor)
                const QPoint centre = w->mapTo(form->widget(), w->rect().center());
                form->ensureVisible(centre.x(), centre.y(), w->width() / 2 + 1,
                                    w->height() / 2 + 1);
                QApplication::processEvents();
            }
            if (!shownWhole(w))
                cut << (w->objectName().isEmpty()
                            ? QString::fromLatin1(w->metaObject()->className())
                            : w->objectName());
        }
        return cut;
    }

    void allShown(QWidget &window, QWidget *top = nullptr)
    {
        const QStringList cut = cutOff(window, top);
        QVERIFY2(cut.isEmpty(),
                 qPrintable(QStringLiteral("cut off: ") + cut.join(QStringLiteral(", "))));
    }

    void fits(QWidget &window)
    {
        const QSize min = window.minimumSizeHint().expandedTo(window.minimumSize());
        QVERIFY2(min.width() <= Client.width() && min.height() <= Client.height(),
                 qPrintable(QStringLiteral("%1 needs %2×%3")
                                .arg(window.objectName())
                                .arg(min.width())
                                .arg(min.height())));
    }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), Screen); }

    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().context.rightsChecking = false;
        fx().context.sessionLevel = 7;
        fx().context.userGroup = QStringLiteral("ADMIN");
    }

    void cleanup()
    {
        FormOpener::closeAll();
        m_fx.reset();
    }

    void frontDesk()
    {
        TFMain main(fx().sdm());
        main.setLoginStep([] { return true; });
        QVERIFY(main.startUp());
        main.showNormal();
        // it opens no larger than the screen leaves it, before it is maximised
        QVERIFY(main.normalGeometry().height() <= Screen.height() - Taskbar);
        fits(main);
        QCOMPARE(main.PCM->currentIndex(), int(TFMain::VisitorsPage));
        allShown(main, main.PCM);
        for (const char *name : {"EKartNo", "BYenile", "BOku", "SBPanel0", "SBPanel1"})
            QVERIFY2(shownWhole(main.findChild<QWidget *>(QString::fromLatin1(name))), name);
        main.PCM->setCurrentIndex(TFMain::ImportantDaysPage);
        allShown(main, main.PCM);
        main.hide();
    }

    void checkIn()
    {
        TFGiris window(fx().sdm());
        fits(window);
        allShown(window);
        window.hide();
    }

    void memberCardTabs_data()
    {
        QTest::addColumn<int>("tab");
        const char *names[] = {"Genel", "Kimlik", "Adres",   "Özgeçmiş", "Ölçümler",
                               "Hesap", "Geliş",  "Program", "Geçmiş",   "Özel"};
        for (int i = 0; i < 10; ++i)
            QTest::newRow(names[i]) << i;
    }
    void memberCardTabs()
    {
        QFETCH(int, tab);
        fx().exec(QStringLiteral(
            "INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO) VALUES (1,'Selin','Arslan','1001')"));
        TFUyeKart card(fx().sdm());
        card.show();
        QVERIFY(card.tDBG->locate(QStringLiteral("UYEID"), 1));
        card.editRecord();
        card.PCUYE->setCurrentIndex(tab);
        fits(card);
        allShown(card, card.PCUYE->currentWidget());
        card.hide();
    }

    // The balance under a long account stays in sight.
    void memberCardBalance()
    {
        fx().exec(QStringLiteral(
            "INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO) VALUES (1,'Selin','Arslan','1001')"));
        for (int i = 0; i < 40; ++i)
            fx().exec(QStringLiteral(
                          "INSERT INTO UYEISLEM (UYEID,TARIH,ACIKLAMA,GELIR,TAHSILAT,ISLEMTIPI) "
                          "VALUES (1,%1,'Masaj',100,40,0)")
                          .arg(fx().db().dialect().dateLiteral(QDate(2026, 11, 1).addDays(i))));
        TFUyeKart card(fx().sdm());
        card.show();
        QVERIFY(card.tDBG->locate(QStringLiteral("UYEID"), 1));
        card.editRecord();
        card.PCUYE->setCurrentIndex(TFUyeKart::Hesap);
        allShown(card, card.TSHesap);
        QCOMPARE(card.TSHesap->LBakiye->text(), QStringLiteral("2.400,00"));
        QVERIFY(shownWhole(card.TSHesap->LBakiye));
        card.hide();
    }

    void memberCardList()
    {
        TFUyeKart card(fx().sdm());
        card.show();
        fits(card);
        allShown(card, card.TSG);
        card.hide();
    }

    // The member reservations: the list with its period bar, and both record tabs.
    void memberReservations_data()
    {
        QTest::addColumn<int>("tab"); // -1: the list
        QTest::newRow("list") << -1;
        QTest::newRow("Üye") << 0;
        QTest::newRow("Ek Bilgiler") << 1;
    }
    void memberReservations()
    {
        QFETCH(int, tab);
        TFUyeRez form(fx().sdm());
        form.show();
        if (tab >= 0) {
            form.AEkle->trigger();
            form.PCRez->setCurrentIndex(tab);
        }
        fits(form);
        allShown(form, tab < 0 ? form.TSG : form.PCRez->currentWidget());
        form.hide();
    }

    // The agenda: its top bar, the control box and the calendar.
    void agenda()
    {
        TFAJANDA3 form(fx().sdm());
        form.show();
        fits(form);
        allShown(form, form.PCKontrol->currentWidget());
        form.hide();
    }

    // The exercise windows with a full catalogue: twelve groups, thirty-six exercises in one.
    void exerciseWindows_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *name : {"TFEgzProg", "TFEgzSec", "TFUYEOLCUM", "TFUYEOLCUM record", "TFEgzersiz"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void exerciseWindows()
    {
        QFETCH(QString, window);
        fx().exec(QStringLiteral(
            "INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO) VALUES (1,'Selin','Arslan','1001')"));
        for (int i = 1; i <= 47; ++i)
            fx().exec(QStringLiteral("INSERT INTO EGZERSIZ (EGZERSIZID,GRUBU,ADI,STDADET) VALUES "
                                     "(%1,'%2','Egzersizin Uzun Bir Adı Numara %1',10)")
                          .arg(i)
                          .arg(i <= 36 ? QStringLiteral("Grup 01") : QStringLiteral("Grup %1").arg(i - 35, 2, 10, QLatin1Char('0'))));
        std::unique_ptr<QWidget> w;
        QWidget *top = nullptr;
        if (window == QLatin1String("TFEgzProg")) {
            auto *prog = new TFEgzProg(fx().sdm());
            w.reset(prog);
            prog->EKartNo->setText(QStringLiteral("1001"));
            prog->showProgram();
        } else if (window == QLatin1String("TFEgzSec")) {
            w = std::make_unique<TFEgzSec>(fx().sdm(), 1);
        } else if (window.startsWith(QLatin1String("TFUYEOLCUM"))) {
            auto *list = new TFUYEOLCUM(fx().sdm(), 1);
            w.reset(list);
            list->show();
            if (window.endsWith(QLatin1String("record"))) {
                list->AEkle->trigger();
                top = list->PKayit;
            } else {
                top = list->TSG;
            }
        } else {
            auto *list = new TFEgzersiz(fx().sdm());
            w.reset(list);
            list->show();
            top = list->TSG;
        }
        w->show();
        QApplication::processEvents();
        fits(*w);
        allShown(*w, top);
        w->hide();
    }

    void otherWindows_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *name :
             {"TFISLEMGIR", "TFISLEMTANIM", "TFTIslem", "TFUyeSec", "TFUYELIKTIP", "TFUyeGirisCikis", "TFResCek"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void otherWindows()
    {
        QFETCH(QString, window);
        std::unique_ptr<QWidget> w;
        if (window == QLatin1String("TFISLEMGIR"))
            w = std::make_unique<TFISLEMGIR>(fx().sdm());
        else if (window == QLatin1String("TFISLEMTANIM"))
            w = std::make_unique<TFISLEMTANIM>(fx().sdm());
        else if (window == QLatin1String("TFTIslem"))
            w = std::make_unique<TFTIslem>(fx().sdm());
        else if (window == QLatin1String("TFUyeSec"))
            w = std::make_unique<TFUyeSec>(fx().sdm());
        else if (window == QLatin1String("TFUYELIKTIP"))
            w = std::make_unique<TFUYELIKTIP>(fx().sdm());
        else if (window == QLatin1String("TFUyeGirisCikis"))
            w = std::make_unique<TFUyeGirisCikis>(fx().sdm());
        else
            w = std::make_unique<TFResCek>();
        w->show();
        QApplication::processEvents();
        fits(*w);
        allShown(*w);
        w->hide();
    }
};

// The test runs on a screen of the size it is about.
int main(int argc, char **argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QStringLiteral("{\"screens\":[{\"name\":\"Desk\",\"x\":0,\"y\":0,\"width\":%1,"
                              "\"height\":%2,\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}")
                   .arg(Screen.width())
                   .arg(Screen.height())
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_ScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
