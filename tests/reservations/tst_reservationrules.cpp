/*
 * Tests the reservation rules for AJANDA rows against a TestFixture database whose clock is fixed
 * to Now. It covers captions, VAT, service duration, two-currency pricing, payment kinds,
 * double-booking questions, save and delete refusals, cancelling, defaults taken from an open
 * agenda, and member history. Each test gets a fresh fixture in init and drops it in cleanup. Rows
 * are TDDSet records edited in memory and written through ReservationSave, whose refusals arrive
 * as EException messages. Questions shown are recorded in fx().ui; the conflict, unposted and
 * cancel tests expect No when no answer is queued in confirmAnswers.
 */
#include "ReservationTestData.h"
#include "core/EException.h"
#include "reservations/AgendaSelection.h"
#include "reservations/ReservationCaption.h"
#include "reservations/ReservationPricing.h"
#include "reservations/ReservationRates.h"
#include "reservations/ReservationRules.h"
#include "reservations/ReservationSave.h"

#include <memory>

using namespace ReservationTestData;

namespace {

// An open agenda as the reservation window sees it.
class FakeAgenda final : public AgendaSelection
{
public:
    // A missing selector kind reads as 0 through QHash::value, meaning nothing chosen for that
    // kind.
    QDateTime start;
    std::optional<ResourceKind> group;
    qint64 resource = 0;
    QHash<int, qint64> selectors;
    QDateTime selectionStart() const override { return start; }
    std::optional<ResourceKind> grouping() const override { return group; }
    qint64 resourceUnderSelection() const override { return resource; }
    qint64 selector(ResourceKind kind) const override { return selectors.value(int(kind)); }
};

} // namespace

class tst_ReservationRules : public QObject
{
    Q_OBJECT

    static const QDateTime Now;
    // Held by pointer so init can build a new fixture for every test and cleanup can destroy it.
    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

    // Time h:m on Now's date shifted by dayOffset, so at(9, 0, -1) is 9:00 on the day before Now.
    QDateTime at(int h, int m = 0, int dayOffset = 0) const
    {
        return QDateTime(Now.date().addDays(dayOffset), QTime(h, m));
    }
    void setting(const QString &section, const QString &key, const QString &value)
    {
        fx().sdm().settings().ConfigWrite(section, key, value);
    }
    // A new row of the staff member from..to, saved through the save rules; the refusal text
    // ("" when saved).
    QString saveNew(const QDateTime &from, const QDateTime &to, int staff, int place = 0)
    {
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx());
        ReservationSave save(fx().sdm());
        // The callback hands ReservationSave the row's current time boxes when it checks the row.
        save.attach(row, [&row] { return ReservationRules::boxesOf(row); });
        row.append();
        // Defaults go in before the times and resources, as the reservation window would set them.
        ReservationRules::applyNewRowDefaults(row);
        row.setValue(QStringLiteral("START"), from);
        row.setValue(QStringLiteral("FINISH"), to);
        row.setValue(QStringLiteral("GOREVLIID"), staff);
        row.setValue(QStringLiteral("MEKANID"), place);
        // Both failure paths become text: a post that returns false gives "not written", and a
        // refusal gives the exception's message, such as ReservationSave::Stopped.
        try {
            return save.post(row) ? QString() : QStringLiteral("not written");
        } catch (const EException &e) {
            return e.message();
        }
    }
    // The condition is appended as raw SQL, and the default "1=1" counts every reservation.
    int reservations(const QString &where = QStringLiteral("1=1"))
    {
        return fx().scalar(QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE ") + where).toInt();
    }

private slots:
    // Two staff (1 Elif, 2 Deniz) and one place (5 Hamam) are added. Service 7 has a list price of
    // 100 in EURO and a 45-minute duration. Service 8 has a price of 50, no currency and no
    // duration; the later tests rely on these numbers.
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().context.clock = [] { return Now; };
        addStaff(fx(), 1, QStringLiteral("Elif"));
        addStaff(fx(), 2, QStringLiteral("Deniz"));
        addPlace(fx(), 5, QStringLiteral("Hamam"));
        addService(fx(), 7, QStringLiteral("Masaj"), 100, QStringLiteral("EURO"), 45);
        addService(fx(), 8, QStringLiteral("Peeling"), 50, {}, 0);
    }
    void cleanup() { m_fx.reset(); }

    void laterColumnsExist()
    {
        QStringList names;
        // Names are upper-cased so the check holds whatever case the database reports.
        for (const ColumnInfo &c : fx().db().columns(QStringLiteral("AJANDA")))
            names << c.name.toUpper();
        for (const char *column : {"ISLEMTARIH", "ISLEMSAAT", "INDTUTAR", "INDORAN", "ADSTARIH", "OPS", "CAPTION"})
            QVERIFY2(names.contains(QLatin1String(column)), column);
        // a caption of 250 characters is stored whole
        const QString text(250, QLatin1Char('x'));
        // addReservation takes start, end and staff, and returns the new row's id.
        const qint64 id = addReservation(fx(), at(9), at(10), 1);
        fx().exec(QStringLiteral("UPDATE AJANDA SET CAPTION=%1 WHERE ID=%2").arg(SqlDialect::quote(text)).arg(id));
        QCOMPARE(fx().scalar(QStringLiteral("SELECT CAPTION FROM AJANDA WHERE ID=%1").arg(id)).toString(), text);
        fx().exec(QStringLiteral("UPDATE KRHIZMET SET FAVORI=1 WHERE HIZMETID=7"));
    }

    void caption_data()
    {
        QTest::addColumn<QStringList>("parts"); // guest, note, service, place, staff
        QTest::addColumn<QString>("switchesOff");  // letters of the parts switched off (g n s p t)
        QTest::addColumn<QString>("caption");
        // Parts are joined with " / ", and empty or switched-off parts are skipped with no stray
        // separator.
        QTest::newRow("all on, some parts missing")
            << QStringList{"Ayşe Kaya", "", "Masaj", "", "Elif"} << "" << "Ayşe Kaya / Masaj / Elif";
        QTest::newRow("no guest: no leading separator")
            << QStringList{"", "", "Masaj", "", "Elif"} << "" << "Masaj / Elif";
        QTest::newRow("every part") << QStringList{"A", "B", "C", "D", "E"} << "" << "A / B / C / D / E";
        QTest::newRow("guest and staff switched off")
            << QStringList{"A", "B", "C", "D", "E"} << "gt" << "B / C / D";
        QTest::newRow("all off") << QStringList{"A", "B", "C", "D", "E"} << "gnspt" << "";
        QTest::newRow("nothing to show") << QStringList{"", "", "", "", ""} << "" << "";
    }
    void caption()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, switchesOff);
        QFETCH(QString, caption);
        // The parts are in order: guest, note, service, place, staff.
        const ReservationCaption::Parts p{parts[0], parts[1], parts[2], parts[3], parts[4]};
        ReservationCaption::Switches s;
        s.guest = !switchesOff.contains('g');
        s.note = !switchesOff.contains('n');
        s.service = !switchesOff.contains('s');
        s.place = !switchesOff.contains('p');
        s.staff = !switchesOff.contains('t');
        QCOMPARE(ReservationCaption::build(p, s), caption);
    }

    void captionIsCut()
    {
        // 200 + 3 + 100 = 303 characters, so the caption must be cut to MaxLength. The cut keeps
        // the front, and the default Switches leave guest and note on.
        const ReservationCaption::Parts p{QString(200, 'a'), QString(100, 'b'), {}, {}, {}};
        const QString c = ReservationCaption::build(p, {});
        QCOMPARE(c.size(), ReservationCaption::MaxLength);
        QVERIFY(c.startsWith(QString(200, 'a') + " / b"));
    }

    // The save builds the caption from the settings and the names of the row's resources.
    void captionOnSave()
    {
        // With this setting at 0 the place name Hamam is left out of the saved caption.
        setting("Rezervasyon", "Yeri Goster", "0");
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx());
        ReservationSave save(fx().sdm());
        save.attach(row, [&row] { return ReservationRules::boxesOf(row); });
        row.append();
        ReservationRules::applyNewRowDefaults(row);
        row.setValue("START", at(14));
        row.setValue("FINISH", at(15));
        row.setValue("ADSOYAD", "Ayşe Kaya");
        row.setValue("HIZMETID", 7);
        row.setValue("MEKANID", 5);
        row.setValue("GOREVLIID", 1);
        QVERIFY(save.post(row));
        QCOMPARE(fx().scalar("SELECT CAPTION FROM AJANDA").toString(), QStringLiteral("Ayşe Kaya / Masaj / Elif"));
    }

    void vat_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<double>("vat");
        // Contained VAT is amount × p / (100 + p). 118 at 18 gives 18, and 100 at 18 gives
        // 15.254…, so 15.25.
        QTest::newRow("118 at 18") << 118.0 << "18" << 18.0;
        QTest::newRow("not a number counts 18") << 118.0 << "x" << 18.0;
        // 0.625 at 25 is exactly 0.125 and rounds to the even cent 0.12. 1.875 gives 0.375, which
        // rounds to 0.38.
        QTest::newRow("tie down to even cent") << 0.625 << "25" << 0.12;
        QTest::newRow("tie up to even cent") << 1.875 << "25" << 0.38;
        QTest::newRow("no tie") << 100.0 << "18" << 15.25;
    }
    void vat()
    {
        QFETCH(double, amount);
        QFETCH(QString, percent);
        QFETCH(double, vat);
        QCOMPARE(ReservationPricing::containedVat(amount, ReservationPricing::vatPercent(percent)), vat);
        // The same percentage is checked again through the settings key read by vatOf, and
        // remainingOf is UCRET minus ODEME.
        setting("Hotel", "SPA FAT KDV Oran", percent);
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx());
        row.append();
        row.setValue("UCRET", amount);
        row.setValue("ODEME", 0.5);
        ReservationRules rules(fx().sdm(), {});
        QCOMPARE(rules.vatOf(row), vat);
        QCOMPARE(ReservationRules::remainingOf(row), amount - 0.5);
    }

    void serviceDuration_data()
    {
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("preparation");
        QTest::addColumn<QTime>("end");
        // The end is start plus duration plus preparation: 14:00 + 45 + 10 (the default when
        // unset) gives 14:55. A preparation of "on" counts as 0, and service 8 has no duration, so
        // its end stays at 16:00.
        QTest::newRow("45 + default 10") << 7 << "" << QTime(14, 55);
        QTest::newRow("45 + 0") << 7 << "0" << QTime(14, 45);
        QTest::newRow("preparation not a number") << 7 << "on" << QTime(14, 45);
        QTest::newRow("no duration leaves the end") << 8 << "" << QTime(16, 0);
    }
    void serviceDuration()
    {
        QFETCH(int, service);
        QFETCH(QString, preparation);
        QFETCH(QTime, end);
        if (!preparation.isEmpty())
            setting("Rezervasyon", "Hazirlanma Süreci", preparation);
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx());
        row.append();
        ReservationRules::applyNewRowDefaults(row);
        // The boxes hold date, start and end. serviceChosen updates them together with FINISH,
        // while START stays as typed.
        ReservationRules::TimeBoxes boxes{Now.date(), QTime(14, 0), QTime(16, 0)};
        ReservationRules::applyBoxes(row, boxes);
        row.setValue("HIZMETID", service);
        ReservationRules rules(fx().sdm(), ReservationRates::lookup(fx().sdm()));
        rules.serviceChosen(row, boxes);
        QCOMPARE(boxes.end, end);
        QCOMPARE(SqlDialect::parseDateTime(row.value("FINISH")), QDateTime(Now.date(), end));
        QCOMPARE(SqlDialect::parseDateTime(row.value("START")), at(14));
    }

    // List price 100 EURO, reservation in TL (no rate row), EURO at 2.30, member discount 10.
    void priceInTwoCurrencies()
    {
        // The member discount of 10 takes 100 EURO to 90, and at 2.30 that is 207 TL. The other
        // day's 9.99 would give 899.10, so the test shows that only the rate for the reservation's
        // date is used. In TL both DOVIZTUTAR and UCRET carry 207.
        addMember(fx(), 3, "Ayşe", "Kaya", 10);
        addRate(fx(), "EURO", Now.date(), 2.30);
        addRate(fx(), "EURO", Now.date().addDays(-1), 9.99); // another day's rate is not used
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx());
        row.append();
        row.setValue("START", at(14));
        row.setValue("HIZMETID", 7);
        row.setValue("UYEID", 3);
        row.setValue("FOLYOCOUNTER", 0);
        ReservationRules rules(fx().sdm(), ReservationRates::lookup(fx().sdm()));
        row.setValue("DOVIZKODU", "TL");
        rules.pricing().currencyChanged(row);
        QCOMPARE(qRound(row.value("DOVIZTUTAR").toDouble() * 100), 20700);
        QCOMPARE(qRound(row.value("UCRET").toDouble() * 100), 20700);
        // commission: 10 percent of the margin over a cost of 0
        QCOMPARE(qRound(row.value("PRIM").toDouble() * 100), 2070);

        // "Fiyat Oku" takes the list currency: 90 EURO, 207 TL
        rules.pricing().readPrice(row);
        QCOMPARE(row.value("DOVIZKODU").toString(), QStringLiteral("EURO"));
        QCOMPARE(qRound(row.value("DOVIZTUTAR").toDouble() * 100), 9000);
        QCOMPARE(qRound(row.value("UCRET").toDouble() * 100), 20700);
        // a service without a list currency is priced in TL
        row.setValue("HIZMETID", 8);
        rules.pricing().readPrice(row);
        QCOMPARE(row.value("DOVIZKODU").toString(), QStringLiteral("TL"));
        // Service 8 costs 50 with no currency, so it is priced in TL, and the discount of 10 gives
        // 45.
        QCOMPARE(qRound(row.value("UCRET").toDouble() * 100), 4500);
    }

    // The two amounts follow each other until they agree within 0.01.
    void toleranceEndsMutualUpdate_data()
    {
        QTest::addColumn<double>("foreign"); // DOVIZTUTAR before UCRET is typed
        QTest::addColumn<double>("amount");  // UCRET typed
        QTest::addColumn<double>("expected"); // DOVIZTUTAR after
        // 100.004 × 2.30 ≈ 230.009, and 230 / 2.30 = 100 is within 0.01 of 100.004, so DOVIZTUTAR
        // is left alone. 253 / 2.30 = 110 is beyond the tolerance, so it follows.
        QTest::newRow("within the tolerance: kept") << 100.004 << 230.0 << 100.004;
        QTest::newRow("beyond it: follows") << 100.0 << 253.0 << 110.0;
    }
    void toleranceEndsMutualUpdate()
    {
        QFETCH(double, foreign);
        QFETCH(double, amount);
        QFETCH(double, expected);
        addRate(fx(), "EURO", Now.date(), 2.30);
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx());
        row.append();
        row.setValue("START", at(14));
        row.setValue("HIZMETID", 7);
        row.setValue("DOVIZKODU", "EURO");
        row.setValue("DOVIZTUTAR", foreign);
        row.setValue("UCRET", amount);
        int looks = 0;
        // The lookup always gives 2.30 and counts its calls. At most three calls shows that the
        // two amounts stop updating each other.
        ReservationPricing pricing(fx().db(), [&looks](const QString &, const QDate &) {
            ++looks;
            return 2.30;
        });
        pricing.amountChanged(row);
        QVERIFY(qAbs(row.value("DOVIZTUTAR").toDouble() - expected) < 1e-9);
        QVERIFY(qAbs(row.value("UCRET").toDouble() - amount) < 1e-9);
        QVERIFY2(looks <= 3, qPrintable(QString::number(looks)));
    }

    void postedRowRefusesPriceChange()
    {
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx());
        row.append();
        // A non-zero FOLYOCOUNTER makes the row posted, and amountChanged throws instead of
        // changing the price.
        row.setValue("FOLYOCOUNTER", 12);
        ReservationPricing pricing(fx().db(), {});
        QVERIFY_THROWS_EXCEPTION(EException, pricing.amountChanged(row));
    }

    void paymentKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("paid");
        QTest::addColumn<int>("notToBePaid");
        // The rows expect: CASH and KK pay the full 80; ODA KREDI pays nothing but stays to be
        // paid; ODENMEZ and BONUS pay nothing and set ODENMEZ to 1.
        QTest::newRow("cash") << "CASH" << 80.0 << 0;
        QTest::newRow("card") << "KK" << 80.0 << 0;
        QTest::newRow("room") << "ODA KREDI" << 0.0 << 0;
        QTest::newRow("not paid") << "ODENMEZ" << 0.0 << 1;
        QTest::newRow("basket") << "BONUS" << 0.0 << 1;
    }
    void paymentKind()
    {
        QFETCH(QString, kind);
        QFETCH(double, paid);
        QFETCH(int, notToBePaid);
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx());
        row.append();
        row.setValue("UCRET", 80.0);
        row.setValue("ODEMES", kind);
        ReservationPricing::paymentKindChanged(row);
        QCOMPARE(row.value("ODEME").toDouble(), paid);
        QCOMPARE(row.value("ODENMEZ").toInt(), notToBePaid);
    }

    void conflicts_data()
    {
        QTest::addColumn<QTime>("from");
        QTest::addColumn<QTime>("to");
        QTest::addColumn<int>("durum"); // of the reservation already there (10-11, staff 1)
        QTest::addColumn<int>("staff");
        QTest::addColumn<bool>("asked");
        // The existing booking is 10:00 to 11:00 for staff 1. Ranges that only touch at an end do
        // not conflict.
        QTest::newRow("touching after") << QTime(11, 0) << QTime(12, 0) << 0 << 1 << false;
        QTest::newRow("touching before") << QTime(9, 0) << QTime(10, 0) << 0 << 1 << false;
        QTest::newRow("overlapping") << QTime(10, 30) << QTime(11, 30) << 0 << 1 << true;
        QTest::newRow("inside") << QTime(10, 15) << QTime(10, 45) << 0 << 1 << true;
        // DURUM 1 still holds the staff member, while 9 (cancelled) frees the slot, and another
        // staff member is never asked about.
        QTest::newRow("optional booking counts") << QTime(10, 30) << QTime(11, 30) << 1 << 1 << true;
        QTest::newRow("cancelled does not count") << QTime(10, 30) << QTime(11, 30) << 9 << 1 << false;
        QTest::newRow("other staff member") << QTime(10, 30) << QTime(11, 30) << 0 << 2 << false;
    }
    void conflicts()
    {
        QFETCH(QTime, from);
        QFETCH(QTime, to);
        QFETCH(int, durum);
        QFETCH(int, staff);
        QFETCH(bool, asked);
        addReservation(fx(), at(10), at(11), 1, 0, durum);
        const QString refusal = saveNew(QDateTime(Now.date(), from), QDateTime(Now.date(), to), staff);
        if (asked) {
            // One question naming the staff member, asked as destructive. With no queued answer it
            // is answered No, so the save stops and only the old row remains.
            QCOMPARE(fx().ui.questions.size(), 1);
            QVERIFY(fx().ui.questions.first().contains(QStringLiteral("Elif isimli personel")));
            QCOMPARE(fx().ui.destructiveQuestions.size(), 1); // Enter keeps the double booking from being made
            QCOMPARE(refusal, ReservationSave::Stopped);
            QCOMPARE(reservations(), 1);
        } else {
            QVERIFY(fx().ui.questions.isEmpty());
            QCOMPARE(refusal, QString());
            QCOMPARE(reservations(), 2);
        }
    }

    void yesSavesADoubleBooking()
    {
        // The existing row holds both staff 1 and place 5, so there are two questions, staff
        // first, then place.
        addReservation(fx(), at(10), at(11), 1, 5);
        fx().ui.confirmAnswers << true << true; // staff, then place
        QCOMPARE(saveNew(at(10, 30), at(11, 30), 1, 5), QString());
        QCOMPARE(fx().ui.questions.size(), 2);
        QVERIFY(fx().ui.questions.at(1).contains(QStringLiteral("Hamam isimli mekan")));
        QCOMPARE(reservations(), 2);
    }

    // A reservation that appears between the question and the write undoes the write and
    // brings the question again.
    void newConflictAsksAgain_data()
    {
        QTest::addColumn<bool>("secondAnswer");
        QTest::newRow("yes again: saved") << true;
        QTest::newRow("no: refused") << false;
    }
    void newConflictAsksAgain()
    {
        QFETCH(bool, secondAnswer);
        addReservation(fx(), at(10), at(11), 1);
        fx().ui.confirmAnswers << true << secondAnswer;
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx());
        ReservationSave save(fx().sdm());
        save.attach(row, [&row] { return ReservationRules::boxesOf(row); });
        // Chains the BeforePost installed by attach, so the conflict check still runs before the
        // injected booking. The booking is added only on the first pass, so the second check sees
        // it and asks a second question.
        const auto asked = row.BeforePost;
        bool injected = false;
        row.BeforePost = [&](TDDSet &ds) {
            asked(ds);
            if (!injected) { // another desk books 10:45-11:15 meanwhile
                injected = true;
                addReservation(fx(), at(10, 45), at(11, 15), 1);
            }
        };
        row.append();
        ReservationRules::applyNewRowDefaults(row);
        row.setValue("START", at(10, 30));
        row.setValue("FINISH", at(11, 30));
        row.setValue("GOREVLIID", 1);
        QString refusal;
        try {
            QVERIFY(save.post(row));
        } catch (const EException &e) {
            refusal = e.message();
        }
        QCOMPARE(fx().ui.questions.size(), 2);
        QCOMPARE(refusal, secondAnswer ? QString() : ReservationSave::Stopped);
        // A second Yes keeps the original, the injected and the new row: 3. No stops the save: 2.
        QCOMPARE(reservations(), secondAnswer ? 3 : 2);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<int>("folio");
        QTest::addColumn<int>("durum");
        QTest::addColumn<QString>("refusal");
        // FOLYOCOUNTER 4 is posted, DURUM 9 without a cancel reason is refused, and a row of the
        // day before Now is too old. Only the last case writes.
        QTest::newRow("posted row") << 0 << 4 << 0 << ReservationSave::PostedRowRefused;
        QTest::newRow("cancelled without reason") << 0 << 0 << 9 << ReservationSave::CancelReasonNeeded;
        QTest::newRow("old date") << -1 << 0 << 0 << ReservationSave::OldRowRefused;
        QTest::newRow("today's row saves") << 0 << 0 << 0 << QString();
    }
    void saveRefusals()
    {
        QFETCH(int, dayOffset);
        QFETCH(int, folio);
        QFETCH(int, durum);
        QFETCH(QString, refusal);
        const qint64 id = addReservation(fx(), at(9, 0, dayOffset), at(10, 0, dayOffset), 1);
        fx().exec(QStringLiteral("UPDATE AJANDA SET FOLYOCOUNTER=%1 WHERE ID=%2").arg(folio).arg(id));
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx(), id);
        ReservationSave save(fx().sdm());
        save.attach(row, [&row] { return ReservationRules::boxesOf(row); });
        row.edit();
        row.setValue("DURUM", durum);
        row.setValue("MESSAGE", "değişti");
        QString got;
        try {
            save.post(row);
        } catch (const EException &e) {
            got = e.message();
        }
        QCOMPARE(got, refusal);
        // The changed MESSAGE is found only if the edit reached the database.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE MESSAGE='değişti'")).toInt(),
                 refusal.isEmpty() ? 1 : 0);
    }

    void deleteRefusals_data()
    {
        QTest::addColumn<bool>("cancelInstead"); // "Silme Yerine İptal Yapılsın"
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<int>("folio");
        QTest::addColumn<bool>("check");
        QTest::addColumn<QString>("refusal");
        // The cancel-instead setting is on unless written as 0, and it refuses a delete outright.
        // The old-date refusal is checked before it.
        QTest::newRow("default setting") << true << 0 << 0 << false << ReservationSave::CancelInsteadOfDelete;
        QTest::newRow("old date first") << true << -1 << 0 << false << ReservationSave::OldRowRefused;
        QTest::newRow("posted row") << false << 0 << 3 << false << ReservationSave::PostedRowNoDelete;
        QTest::newRow("check issued") << false << 0 << 0 << true << ReservationSave::CheckExistsNoDelete;
        QTest::newRow("allowed") << false << 0 << 0 << false << QString();
    }
    void deleteRefusals()
    {
        QFETCH(bool, cancelInstead);
        QFETCH(int, dayOffset);
        QFETCH(int, folio);
        QFETCH(bool, check);
        QFETCH(QString, refusal);
        if (!cancelInstead)
            setting("Ajanda", "Silme Yerine İptal Yapılsın", "0");
        const qint64 id = addReservation(fx(), at(9, 0, dayOffset), at(10, 0, dayOffset), 1);
        // ADSTARIH gets Now's date as a literal for the check case, else NULL.
        fx().exec(QStringLiteral("UPDATE AJANDA SET FOLYOCOUNTER=%1,ADSTARIH=%2 WHERE ID=%3")
                      .arg(folio)
                      .arg(check ? fx().db().dialect().dateLiteral(Now.date()) : QStringLiteral("NULL"))
                      .arg(id));
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx(), id);
        ReservationSave save(fx().sdm());
        QString got;
        try {
            save.checkDelete(row);
        } catch (const EException &e) {
            got = e.message();
        }
        QCOMPARE(got, refusal);
    }

    void unpostedQuestion()
    {
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx());
        row.append();
        row.setValue("KNO", 0);
        row.setValue("FOLYOCOUNTER", 0);
        ReservationSave save(fx().sdm());
        // KNO 0 needs no question. KNO 77 with FOLYOCOUNTER 0 asks UnpostedQuestion, and without a
        // queued answer it returns false. A non-zero FOLYOCOUNTER passes again.
        QVERIFY(save.confirmUnposted(row));
        QVERIFY(fx().ui.questions.isEmpty());
        row.setValue("KNO", 77);
        QVERIFY(!save.confirmUnposted(row));
        QCOMPARE(fx().ui.questions, QStringList{ReservationSave::UnpostedQuestion});
        row.setValue("FOLYOCOUNTER", 5);
        QVERIFY(save.confirmUnposted(row));
    }

    void cancel()
    {
        fx().sdm().UserName = QStringLiteral("Kasa");
        const qint64 today = addReservation(fx(), at(9), at(10), 1);
        const qint64 old = addReservation(fx(), at(9, 0, -1), at(10, 0, -1), 1);
        ReservationSave save(fx().sdm());
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx(), old);
        // A reservation of the day before Now cannot be cancelled and throws.
        QVERIFY_THROWS_EXCEPTION(EException, save.cancel(row));
        openAjanda(row, fx(), today);
        // No answer is queued, so the destructive cancel question is answered No and nothing
        // changes.
        QVERIFY(!save.cancel(row)); // "Hayır"
        QCOMPARE(fx().ui.destructiveQuestions, QStringList{ReservationSave::CancelQuestion});
        fx().ui.confirmAnswers << true;
        QVERIFY(save.cancel(row));
        // Cancelling sets DURUM 9 and writes "OTO IPTAL:", the user name, a blank and Now as
        // dd.MM.yyyy HH:mm:ss.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT DURUM FROM AJANDA WHERE ID=%1").arg(today)).toInt(), 9);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT IPTALACIKLAMA FROM AJANDA WHERE ID=%1").arg(today)).toString(),
                 QStringLiteral("OTO IPTAL:Kasa ") + Now.toString("dd.MM.yyyy HH:mm:ss"));
        // a cancelled reservation no longer takes the staff member
        QCOMPARE(saveNew(at(9), at(10), 1), QString());
    }

    void newRowFromAgenda_data()
    {
        QTest::addColumn<int>("grouping"); // -1 none, else ResourceKind
        QTest::addColumn<int>("resource");
        QTest::addColumn<bool>("busyThen"); // a reservation holds staff 1 / place 5 at 10:30
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("staff");
        QTest::addColumn<int>("place");
        // With busyThen, staff 1 and place 5 are held 10:00 to 11:00 while the agenda selection
        // starts at 10:30. A busy grouped resource throws, and the staff and place are then not
        // checked.
        QTest::newRow("no grouping") << -1 << 0 << false << "" << 0 << 0;
        QTest::newRow("by staff, free") << int(ResourceKind::Staff) << 1 << false << "" << 1 << 0;
        QTest::newRow("by staff, busy") << int(ResourceKind::Staff) << 1 << true << ReservationRules::StaffBusy << 0 << 0;
        QTest::newRow("by place, busy") << int(ResourceKind::Place) << 5 << true << ReservationRules::PlaceBusy << 0 << 0;
        QTest::newRow("by place, free") << int(ResourceKind::Place) << 5 << false << "" << 0 << 5;
    }
    void newRowFromAgenda()
    {
        QFETCH(int, grouping);
        QFETCH(int, resource);
        QFETCH(bool, busyThen);
        QFETCH(QString, refusal);
        QFETCH(int, staff);
        QFETCH(int, place);
        if (busyThen)
            addReservation(fx(), at(10), at(11), 1, 5);
        FakeAgenda agenda;
        agenda.start = at(10, 30);
        if (grouping >= 0)
            agenda.group = ResourceKind(grouping);
        agenda.resource = resource;
        agenda.selectors.insert(int(ResourceKind::Service), 7);
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx());
        row.append();
        ReservationRules::applyNewRowDefaults(row);
        ReservationRules rules(fx().sdm(), {});
        // current() is null until a Registration exists. Applying a null agenda leaves START
        // unset.
        QCOMPARE(AgendaSelection::current(), nullptr);
        rules.applyAgenda(row, AgendaSelection::current()); // no agenda open: nothing
        QVERIFY(row.value("START").isNull());
        QString got;
        {
            // The registration lasts only for this block, and current() is null again after it.
            AgendaSelection::Registration open(&agenda);
            try {
                rules.applyAgenda(row, AgendaSelection::current());
            } catch (const EException &e) {
                got = e.message();
            }
        }
        QCOMPARE(AgendaSelection::current(), nullptr);
        QCOMPARE(got, refusal);
        // These are checked even when refused: the defaults, START and FINISH both at the
        // selection start, and the service from the selector are set regardless.
        QCOMPARE(row.value("ODEMES").toString(), QStringLiteral("ODA KREDI"));
        QCOMPARE(row.value("LABELCOLOR").toInt(), 0x00ffff);
        QCOMPARE(SqlDialect::parseDateTime(row.value("START")), at(10, 30));
        QCOMPARE(SqlDialect::parseDateTime(row.value("FINISH")), at(10, 30));
        QCOMPARE(row.value("HIZMETID").toInt(), 7);
        if (refusal.isEmpty()) {
            QCOMPARE(row.value("GOREVLIID").toInt(), staff);
            QCOMPARE(row.value("MEKANID").toInt(), place);
        }
    }

    void agendaSelectorsOverrideGrouping()
    {
        FakeAgenda agenda;
        agenda.start = at(10);
        agenda.group = ResourceKind::Staff;
        agenda.resource = 1;
        agenda.selectors.insert(int(ResourceKind::Staff), 2);
        agenda.selectors.insert(int(ResourceKind::Device), 4);
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx());
        row.append();
        // The Staff selector 2 wins over the grouped resource 1, and a Device selector fills
        // ALETID.
        ReservationRules(fx().sdm(), {}).applyAgenda(row, &agenda);
        QCOMPARE(row.value("GOREVLIID").toInt(), 2);
        QCOMPARE(row.value("ALETID").toInt(), 4);
    }

    void memberChosen()
    {
        addMember(fx(), 3, "Ayşe", "O'Neil");
        TDDSet row(nullptr, QStringLiteral("tAjanda"));
        openAjanda(row, fx());
        row.append();
        row.setValue("UYEID", 3);
        ReservationRules rules(fx().sdm(), {});
        rules.memberChosen(row);
        // The name is first name, a blank and last name. The apostrophe checks that the lookup
        // survives quoting. Phone and note come from the member as addMember stores it.
        QCOMPARE(row.value("ADSOYAD").toString(), QStringLiteral("Ayşe O'Neil"));
        QCOMPARE(row.value("IRTTEL").toString(), QStringLiteral("0212 555"));
        QCOMPARE(row.value("MESSAGE").toString(), QStringLiteral("Sırt ağrısı"));
    }

    void history()
    {
        ReservationRules rules(fx().sdm(), {});
        // With no reservations the history is empty.
        QVERIFY(rules.history(3, QStringLiteral("Ayşe O'Neil")).isEmpty());
        for (int i = 0; i < 17; ++i) {
            // Seventeen reservations at 9:00 on Now's day and the 16 days before. Odd i carry
            // UYEID 3 with no name, even i carry only the name, so all seventeen belong to the
            // member.
            const qint64 id = addReservation(fx(), at(9, 0, -i), at(10, 0, -i), 1);
            fx().exec(QStringLiteral("UPDATE AJANDA SET UYEID=%1,ADSOYAD=%2,CAPTION=%3 WHERE ID=%4")
                          .arg(i % 2 ? 3 : 0)
                          .arg(SqlDialect::quote(i % 2 ? QString() : QStringLiteral("Ayşe O'Neil")),
                               SqlDialect::quote(QStringLiteral("R%1").arg(i)))
                          .arg(id));
        }
        addReservation(fx(), at(12), at(13), 2); // someone else's
        const QStringList lines = rules.history(3, QStringLiteral("Ayşe O'Neil"));
        // Lines are newest first as start time, a blank and caption, cut to HistoryLines: R0
        // first, R14 last. Staff 2's row of 12:00 is left out.
        QCOMPARE(lines.size(), ReservationRules::HistoryLines);
        QCOMPARE(lines.first(), at(9).toString("dd.MM.yyyy HH:mm:ss") + QStringLiteral(" R0"));
        QCOMPARE(lines.last(), at(9, 0, -14).toString("dd.MM.yyyy HH:mm:ss") + QStringLiteral(" R14"));
    }
};

// A fixed moment, so the today and old-date rules do not depend on when the tests run.
const QDateTime tst_ReservationRules::Now(QDate(2026, 12, 15), QTime(8, 30));

QTEST_MAIN(tst_ReservationRules)
#include "tst_reservationrules.moc"
