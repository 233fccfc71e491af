/*
 * Tests the operation-type window TFISLEMTANIM and the bulk account-row window TFTIslem against a
 * TestFixture database, with rights checking turned off. Each test seeds rows through SQL, builds
 * the window on fx.sdm() and calls create(), then works it through the record page (newRecord,
 * recordEditor, saveRecord) and checks the grid or the stored rows with fx.scalar. Modal flows are
 * answered by swapping a static onCreated hook for a callback that queues a zero-delay timer, and
 * HookGuard restores the hook when the test function returns. The free helpers read one column of
 * a data set, a combo's texts, or the grid's visible field order.
 */
#include "TestFixture.h"

#include "core/DDSet.h"
#include "core/DDSetModel.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "sales/SalesInvoice.h"
#include "sales/ui/TFISLEMTANIM.h"
#include "sales/ui/TFTIslem.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The fixture's clock stands at 2026-12-15 10:30:00.
namespace {

// Inserts one ISLEMTIP row. Name and kind go through SqlDialect::quote, but price is pasted in as
// raw SQL text, so the default "NULL" leaves FIYAT empty and "30" stores a number.
void addType(TestFixture &fx, const QString &name, const QString &kind, const QString &price = QStringLiteral("NULL"))
{
    fx.exec(QStringLiteral("INSERT INTO ISLEMTIP (ISLEMADI,TIPI,FIYAT) VALUES (%1,%2,%3)")
                .arg(SqlDialect::quote(name), SqlDialect::quote(kind), price));
}

// Returns one field's values for every record, as strings, in record order. fieldByName is
// dereferenced unchecked, so the field must exist in the set.
QStringList column(TDDSet *ds, const QString &field)
{
    QStringList out;
    const int f = ds->fieldByName(field)->index();
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->rowValue(r, f).toString();
    return out;
}

// Combo texts in index order, so the checks also fix the order of the choices.
QStringList items(QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// The grid's shown columns as field names, left to right.
QStringList visualOrder(TFStdAdo &w)
{
    // Keyed by visual index, so values() come back sorted left to right even when sections were
    // moved; hidden sections are left out.
    QMap<int, QString> byPosition;
    QHeaderView *header = w.DBG->horizontalHeader();
    for (int col = 0; col < w.dsDBG->columnCount(); ++col)
        if (!header->isSectionHidden(col))
            byPosition.insert(header->visualIndex(col), w.tDBG->field(w.dsDBG->fieldIndex(col))->fieldName);
    return byPosition.values();
}

// Restores a static hook when the test ends.
template <class Hook>
struct HookGuard
{
    Hook &hook;
    // Copied at construction, before the test replaces the hook.
    Hook saved;
    explicit HookGuard(Hook &h)
        : hook(h)
        , saved(h)
    {
    }
    // Runs on every exit from the test function, including an early return from a failed QVERIFY,
    // so a replaced hook cannot leak into later tests.
    ~HookGuard() { hook = saved; }
};

} // namespace

class tst_IslemTanim : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before every test function.
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void typesListAndRecordPage()
    {
        TestFixture fx;
        fx.context.rightsChecking = false; // the rights themselves are the base window's
        addType(fx, QStringLiteral("SAUNA"), QStringLiteral("GELIR"), QStringLiteral("30"));
        addType(fx, QStringLiteral("KK"), QStringLiteral("TAHSILAT"));
        TFISLEMTANIM w(fx.sdm());
        w.create();
        QCOMPARE(w.objectName(), QStringLiteral("FISLEMTANIM"));
        QCOMPARE(w.windowTitle(), QStringLiteral("İşlem Tanımları"));
        // KK comes before SAUNA although SAUNA was inserted first, so the grid is expected in name
        // order, not insertion order.
        QCOMPARE(column(w.tDBG, QStringLiteral("ISLEMADI")), QStringList({"KK", "SAUNA"}));
        // "Tipi" is a fixed list of the four kinds
        auto *kind = qobject_cast<QComboBox *>(w.recordEditor(QStringLiteral("TIPI")));
        QVERIFY(kind);
        QVERIFY(!kind->isEditable());
        QCOMPARE(items(kind), QStringList({"GELIR", "TAHSILAT", "GIDER", "PARA IADE"}));
        QVERIFY(w.recordEditor(QStringLiteral("ISLEMADI")));
        QVERIFY(w.recordEditor(QStringLiteral("FIYAT")));
        // The key column gets no editor on the record page.
        QVERIFY(!w.recordEditor(QStringLiteral("ID")));

        // a new type through the record page
        w.newRecord();
        w.tDBG->setValue(QStringLiteral("ISLEMADI"), QStringLiteral("MASAJ"));
        kind = qobject_cast<QComboBox *>(w.recordEditor(QStringLiteral("TIPI")));
        kind->setCurrentIndex(kind->findText(QStringLiteral("GIDER")));
        // A combo emits activated only on user interaction, not on setCurrentIndex, so the signal
        // is emitted by hand to stand for a user's pick.
        emit kind->activated(kind->currentIndex());
        w.tDBG->setValue(QStringLiteral("FIYAT"), 45.5);
        QVERIFY(w.saveRecord());
        QCOMPARE(fx.scalar(QStringLiteral("SELECT TIPI FROM ISLEMTIP WHERE ISLEMADI='MASAJ'")).toString(),
                 QStringLiteral("GIDER"));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT FIYAT FROM ISLEMTIP WHERE ISLEMADI='MASAJ'")).toDouble(), 45.5);
    }

    // Renaming a type changes only ISLEMTIP: account rows in UYEISLEM keep the old name as plain
    // text.
    void renamingKeepsAccountRows()
    {
        TestFixture fx;
        fx.context.rightsChecking = false; // the rights themselves are the base window's
        addType(fx, QStringLiteral("SAUNA"), QStringLiteral("GELIR"), QStringLiteral("30"));
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,ISLEM,GELIR) VALUES (1,'SAUNA',30)"));
        TFISLEMTANIM w(fx.sdm());
        w.create();
        w.editRecord();
        // editRecord alone is followed by an explicit edit() on the set before setValue.
        w.tDBG->edit();
        w.tDBG->setValue(QStringLiteral("ISLEMADI"), QStringLiteral("FIN SAUNA"));
        QVERIFY(w.saveRecord());
        QCOMPARE(fx.scalar(QStringLiteral("SELECT ISLEMADI FROM ISLEMTIP")).toString(), QStringLiteral("FIN SAUNA"));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT ISLEM FROM UYEISLEM")).toString(), QStringLiteral("SAUNA"));
    }

    // Picking returns the found name. Closing the window gives either no value or an empty name,
    // and value_or folds both into an empty string.
    void pickerGivesTheName_data()
    {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("name");
        QTest::newRow("picked") << true << QStringLiteral("SAUNA");
        QTest::newRow("closed") << false << QString();
    }
    void pickerGivesTheName()
    {
        QFETCH(bool, pick);
        QFETCH(QString, name);
        TestFixture fx;
        fx.context.rightsChecking = false; // the rights themselves are the base window's
        addType(fx, QStringLiteral("MASAJ"), QStringLiteral("GELIR"));
        addType(fx, QStringLiteral("SAUNA"), QStringLiteral("GELIR"));
        HookGuard<std::function<void(TFISLEMTANIM &)>> guard(TFISLEMTANIM::onCreated());
        // Runs when pickName builds the window, and checks it was put in select mode. The action
        // is deferred with a zero-delay timer, so it runs from the event loop after creation, not
        // inside the hook.
        TFISLEMTANIM::onCreated() = [pick](TFISLEMTANIM &w) {
            QVERIFY(w.SelectMode);
            QTimer::singleShot(0, &w, [&w, pick] {
                if (pick) {
                    // MASAJ also holds "SA" in its middle, so expecting SAUNA means the search
                    // must not settle on MASAJ.
                    QVERIFY(w.search(QStringLiteral("SA")));
                    w.selectRecord();
                } else {
                    w.reject();
                }
            });
        };
        // Returns only after the deferred callback has selected or rejected.
        QCOMPARE(TFISLEMTANIM::pickName(fx.sdm()).value_or(QString()), name);
    }

    void registryOpensModally()
    {
        TestFixture fx;
        fx.context.rightsChecking = false; // the rights themselves are the base window's
        // The registry is static, so both forms are removed again at the end of the test.
        TFISLEMTANIM::install(fx.sdm());
        TFTIslem::install(fx.sdm());
        HookGuard<std::function<void(TFISLEMTANIM &)>> guard(TFISLEMTANIM::onCreated());
        HookGuard<std::function<void(TFTIslem &)>> guard2(TFTIslem::onCreated());
        QStringList shown;
        TFISLEMTANIM::onCreated() = [&shown](TFISLEMTANIM &w) {
            QTimer::singleShot(0, &w, [&w, &shown] {
                // Appends " modal" only when the window is modal, so the final list checks both
                // the order of opening and the modality.
                shown << w.windowTitle() + (w.isModal() ? QStringLiteral(" modal") : QString());
                w.reject();
            });
        };
        TFTIslem::onCreated() = [&shown](TFTIslem &w) {
            QTimer::singleShot(0, &w, [&w, &shown] {
                shown << w.windowTitle() + (w.isModal() ? QStringLiteral(" modal") : QString());
                w.reject();
            });
        };
        QVERIFY(FormRegistry::has(QStringLiteral("ISLEMTANIM")));
        QVERIFY(FormRegistry::has(QStringLiteral("TIslem")));
        FormRegistry::open(QStringLiteral("ISLEMTANIM"), {FormRegistry::List, true, {}, {}});
        FormRegistry::open(QStringLiteral("TIslem"), {FormRegistry::List, true, {}, {}});
        QCOMPARE(shown, QStringList({"İşlem Tanımları modal", "Toplu İşlem Listesi modal"}));
        FormRegistry::remove(QStringLiteral("ISLEMTANIM"));
        FormRegistry::remove(QStringLiteral("TIslem"));
    }

    void bulkListNewRowDefaults()
    {
        TestFixture fx;
        fx.context.rightsChecking = false; // the rights themselves are the base window's
        fx.sdm().User = QStringLiteral("ADMIN");
        fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO) VALUES (7,'Ayşe','Yılmaz','C7')"));
        addType(fx, QStringLiteral("SAUNA"), QStringLiteral("GELIR"));
        TFTIslem w(fx.sdm());
        w.create();
        QCOMPARE(w.windowTitle(), QStringLiteral("Toplu İşlem Listesi"));
        // the member's card and name stand beside its id in the grid
        QCOMPARE(visualOrder(w).mid(0, 6), QStringList({"UYEISLEMID", "TARIH", "EVRAKNO", "UYEID", "KARTNO", "ADSOYAD"}));
        w.newRecord();
        const QString first = w.tDBG->value(QStringLiteral("EVRAKNO")).toString();
        QVERIFY(!first.isEmpty());
        QCOMPARE(w.tDBG->value(QStringLiteral("GERCEK")).toInt(), 1);
        QCOMPARE(w.tDBG->value(QStringLiteral("YETKILI")).toString(), QStringLiteral("ADMIN"));
        // The fixture clock stands at 10:30, but the default date is today at midnight.
        QCOMPARE(w.tDBG->value(QStringLiteral("TARIH")).toDateTime(), QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
        // a cancelled row keeps its number used: the next row gets a fresh one
        w.cancelRecord();
        w.newRecord();
        const QString second = w.tDBG->value(QStringLiteral("EVRAKNO")).toString();
        QCOMPARE(second.toLongLong(), first.toLongLong() + 1);

        // the member drop-down stores the id; the list shows card and name from the member
        auto *member = qobject_cast<QComboBox *>(w.recordEditor(QStringLiteral("UYEID")));
        QVERIFY(member);
        // Each item reads as first name, surname, then the card number in brackets.
        QCOMPARE(items(member), QStringList({"Ayşe Yılmaz (C7)"}));
        member->setCurrentIndex(0);
        emit member->activated(0);
        auto *type = qobject_cast<QComboBox *>(w.recordEditor(QStringLiteral("ISLEM")));
        QVERIFY(type);
        QCOMPARE(items(type), QStringList({"SAUNA"}));
        // ISLEM is set on the data set directly, not through its combo.
        w.tDBG->setValue(QStringLiteral("ISLEM"), QStringLiteral("SAUNA"));
        w.tDBG->setValue(QStringLiteral("GELIR"), 40);
        QVERIFY(w.saveRecord());
        QCOMPARE(fx.scalar(QStringLiteral("SELECT UYEID FROM UYEISLEM")).toInt(), 7);
        // The saved row carries the second number, not the cancelled first one.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT EVRAKNO FROM UYEISLEM")).toString(), second);
        // The grid is reloaded so the saved row shows KARTNO and ADSOYAD, which come from the
        // member's UYEKART row.
        w.applyFilter();
        QCOMPARE(column(w.tDBG, QStringLiteral("KARTNO")), QStringList({"C7"}));
        QCOMPARE(column(w.tDBG, QStringLiteral("ADSOYAD")), QStringList({"Ayşe Yılmaz"}));
        // the bonus and the kind are not on the record page
        QVERIFY(!w.recordEditor(QStringLiteral("BONUS")));
        QVERIFY(!w.recordEditor(QStringLiteral("ISLEMTIPI")));
    }

    void invoiceButton()
    {
        TestFixture fx;
        fx.context.rightsChecking = false; // the rights themselves are the base window's
        fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO) VALUES (7,'Ayşe','Yılmaz','C7')"));
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,EVRAKNO,ISLEM,GELIR) VALUES (7,'5','SAUNA',40)"));
        HookGuard<SalesInvoice::Printer> guard(SalesInvoice::printer());
        // The printer is cleared, and the guard restores it at the end.
        SalesInvoice::printer() = nullptr;
        TFTIslem w(fx.sdm());
        w.create();
        // The ampersand marks the Alt shortcut letter in Qt button text.
        QCOMPARE(w.BtnDetay->text(), QStringLiteral("&Fatura"));
        // no report engine yet: visible, disabled
        QVERIFY(!w.BtnDetay->isEnabled());

        QStringList printed;
        // This printer records the report name, the number of rows it received and the member's
        // card.
        SalesInvoice::printer() = [&printed](const QString &name, TDDSet &rows, TDDSet &member) {
            printed << name << QString::number(rows.recordCount()) << member.value(QStringLiteral("KARTNO")).toString();
        };
        w.applyFilter();
        // Once a printer is set and the filter has been applied, the button is enabled.
        QVERIFY(w.BtnDetay->isEnabled());
        w.BtnDetay->click();
        // Member 7 has one UYEISLEM row, so the printer gets one row and card C7.
        QCOMPARE(printed, QStringList({"UYEFAT.FR3", "1", "C7"}));
    }
};

QTEST_MAIN(tst_IslemTanim)
#include "tst_islemtanim.moc"
