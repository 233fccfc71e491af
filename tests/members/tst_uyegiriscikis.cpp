/*
 * Tests the visits list window TFUyeGirisCikis over UYEGELIS. It checks which columns show, in
 * what order and under what captions, which are hidden and with what labels, how times and missing
 * values display, and how date filtering and opening by name behave. init inserts three visits on
 * 2026-03-04: a finished member visit, an open member visit, and a hotel guest with MID, KNO and
 * ODANO but no UYEID. It then installs the window in FormRegistry. cleanup closes forms, removes
 * that registration and destroys the fixture, so each test starts from the same three rows.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/StdDateBar.h"
#include "forms/ui/StdGrid.h"
#include "members/ui/TFUyeGirisCikis.h"

#include <QHeaderView>
#include <QTest>

#include <memory>

// The list of every visit: its columns in their order with their captions, the hidden ones,
// the times as "HH:MM", an open visit without exit time, a hotel guest's visit with its room
// and without member id, and the window opened by name.
class TestUyeGirisCikis : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

    // The text the grid shows in the row whose name column holds `name`.
    static QString shown(TFUyeGirisCikis &form, const QString &name, const QString &field)
    {
        // Scans every model row for the first one whose name column equals `name` and returns that
        // row's text in the field's column.
        QAbstractItemModel *m = form.DBG->model();
        const int nameColumn = form.DBG->columnOfField(QStringLiteral("ADISOYADI"));
        const int column = form.DBG->columnOfField(field);
        for (int row = 0; row < m->rowCount(); ++row) {
            if (m->data(m->index(row, nameColumn)).toString() == name)
                return m->data(m->index(row, column)).toString();
        }
        // A marker that no expected value uses, so a missing row fails the comparison instead of
        // matching an expected empty string.
        return QStringLiteral("<no row>");
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().loginSupervisor();
        const SqlDialect &d = fx().db().dialect();
        // All three visits share this date, so their list order is decided by SAAT alone.
        const QString day = d.dateLiteral(QDate(2026, 3, 4));
        // Has both an entry time and an exit time, TIP 'CIKTI': the finished visit.
        fx().exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,CIKISSAAT,TIP,ANAHTARNO,KARTNO,ADISOYADI,CEP) "
                                 "VALUES (11,")
                  + day + QLatin1Char(',') + d.timeLiteral(QTime(9, 5)) + QLatin1Char(',')
                  + d.timeLiteral(QTime(10, 40)) + QStringLiteral(",'CIKTI','17','K11','Ali Veli','5321112233')"));
        // No CIKISSAAT, TIP 'GELDI': the visit still open, expected to show an empty exit time.
        fx().exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,TIP,ANAHTARNO,KARTNO,ADISOYADI) VALUES (12,")
                  + day + QLatin1Char(',') + d.timeLiteral(QTime(11, 15))
                  + QStringLiteral(",'GELDI','18','K12','Ayşe Kaya')"));
        // A guest row with no UYEID, carrying the guest id, KNO and room. At 12:00 it is the
        // latest visit of the day.
        fx().exec(QStringLiteral("INSERT INTO UYEGELIS (MID,KNO,ODANO,TARIH,SAAT,TIP,KARTNO,ADISOYADI) VALUES "
                                 "(7,5101,'101',")
                  + day + QLatin1Char(',') + d.timeLiteral(QTime(12, 0))
                  + QStringLiteral(",'GELDI','H101','Otel Misafiri')"));
        // Registration is needed by openedByNameFromTheMainWindow; cleanup removes it so each init
        // registers again.
        TFUyeGirisCikis::install(fx().sdm());
        fx().ui.clear();
    }

    void cleanup()
    {
        FormOpener::closeAll();
        // Keeps the registry from carrying this test's entry into the next one.
        FormRegistry::remove(QStringLiteral("UyeGirisCikis"));
        m_fx.reset();
    }

    void columnsInTheirOrderWithTheirCaptions()
    {
        TFUyeGirisCikis form(fx().sdm());
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Giriş Çıkış Formu"));
        QCOMPARE(form.tDBG->recordCount(), 3);
        QHeaderView *header = form.DBG->horizontalHeader();
        QStringList fields, captions;
        // Walks visual positions, so the lists follow the order on screen rather than the model
        // order; hidden columns are skipped.
        for (int v = 0; v < header->count(); ++v) {
            const int logical = header->logicalIndex(v);
            if (form.DBG->isColumnHidden(logical))
                continue;
            fields << form.DBG->fieldOfColumn(logical);
            captions << form.DBG->model()->headerData(logical, Qt::Horizontal).toString();
        }
        QCOMPARE(fields, (QStringList{QStringLiteral("TARIH"), QStringLiteral("SAAT"), QStringLiteral("CIKISSAAT"),
                                      QStringLiteral("ADISOYADI"), QStringLiteral("KNO"), QStringLiteral("KARTNO"),
                                      QStringLiteral("ODANO"), QStringLiteral("BASLAMA"), QStringLiteral("BITIS"),
                                      QStringLiteral("CEP"), QStringLiteral("VIPSTATU")}));
        QCOMPARE(captions, (QStringList{QStringLiteral("Tarih"), QStringLiteral("Giriş Saati"),
                                        QStringLiteral("Çıkış Saati"), QStringLiteral("Adı Soyadı"), QStringLiteral("KNO"),
                                        QStringLiteral("Kart No"), QStringLiteral("Oda No"), QStringLiteral("Baş"),
                                        QStringLiteral("Bitiş"), QStringLiteral("Cep"), QStringLiteral("Vip Statu")}));
        // hidden, with their labels for the column chooser
        const QList<QPair<QString, QString>> hidden = {
            {QStringLiteral("UYEGELISID"), QStringLiteral("UyeGelişID")}, {QStringLiteral("UYEID"), QStringLiteral("Üye ID")},
            {QStringLiteral("TIP"), QStringLiteral("Tip")}, {QStringLiteral("ANAHTARNO"), QStringLiteral("Anahtar No")},
            {QStringLiteral("MID"), QStringLiteral("Misafir ID")}, {QStringLiteral("MESAJ"), QStringLiteral("Mesaj")},
            {QStringLiteral("TEL"), QStringLiteral("Tel")}, {QStringLiteral("DTARIHI"), QStringLiteral("D.Tarihi")},
            {QStringLiteral("EVLILIKT"), QStringLiteral("Evlilik T")}};
        for (const auto &[field, label] : hidden) {
            const int column = form.DBG->columnOfField(field);
            QVERIFY2(column >= 0, qPrintable(field));
            QVERIFY2(form.DBG->isColumnHidden(column), qPrintable(field));
            QCOMPARE(form.tDBG->fieldByName(field)->displayLabel, label);
        }
    }

    void timesOpenVisitAndHotelGuest()
    {
        TFUyeGirisCikis form(fx().sdm());
        form.show();
        // Times display as "HH:MM", without seconds.
        QCOMPARE(shown(form, QStringLiteral("Ali Veli"), QStringLiteral("SAAT")), QStringLiteral("09:05"));
        QCOMPARE(shown(form, QStringLiteral("Ali Veli"), QStringLiteral("CIKISSAAT")), QStringLiteral("10:40"));
        QCOMPARE(shown(form, QStringLiteral("Ali Veli"), QStringLiteral("UYEID")), QStringLiteral("11"));
        // still inside
        QCOMPARE(shown(form, QStringLiteral("Ayşe Kaya"), QStringLiteral("SAAT")), QStringLiteral("11:15"));
        // A missing exit time displays as an empty string.
        QCOMPARE(shown(form, QStringLiteral("Ayşe Kaya"), QStringLiteral("CIKISSAAT")), QString());
        // a hotel guest: no member, the guest, stay and room
        QCOMPARE(shown(form, QStringLiteral("Otel Misafiri"), QStringLiteral("UYEID")), QString());
        QCOMPARE(shown(form, QStringLiteral("Otel Misafiri"), QStringLiteral("ODANO")), QStringLiteral("101"));
        QCOMPARE(shown(form, QStringLiteral("Otel Misafiri"), QStringLiteral("KNO")), QStringLiteral("5101"));
        QCOMPARE(shown(form, QStringLiteral("Otel Misafiri"), QStringLiteral("MID")), QStringLiteral("7"));
        // the newest visit first
        const int nameColumn = form.DBG->columnOfField(QStringLiteral("ADISOYADI"));
        // Same date for all rows, so the 12:00 guest visit being in row 0 shows that the newest
        // visit comes first.
        QCOMPARE(form.DBG->model()->data(form.DBG->model()->index(0, nameColumn)).toString(),
                 QStringLiteral("Otel Misafiri"));
    }

    void allVisitsAtOpeningThenTheDaysChosen()
    {
        const SqlDialect &d = fx().db().dialect();
        // A fourth visit, on a different day, so that the date filter has something to exclude.
        fx().exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,TIP,ADISOYADI) VALUES (13,")
                  + d.dateLiteral(QDate(2026, 3, 6)) + QLatin1Char(',') + d.timeLiteral(QTime(8, 0))
                  + QStringLiteral(",'CIKTI','Can Er')"));
        TFUyeGirisCikis form(fx().sdm());
        form.show();
        // The date filter is on and bound to TARIH, yet at opening all four visits are loaded.
        QVERIFY(form.TarihFiltresiAktif);
        QCOMPARE(form.TarihAlani, QStringLiteral("TARIH"));
        QCOMPARE(form.tDBG->recordCount(), 4);
        // With both ends set to 2026-03-06, reloading leaves only the visit of that day.
        form.PStdT->setDates(QDate(2026, 3, 6), QDate(2026, 3, 6));
        QVERIFY(form.load());
        QCOMPARE(form.tDBG->recordCount(), 1);
        QCOMPARE(form.tDBG->fieldByName(QStringLiteral("ADISOYADI"))->asString(), QStringLiteral("Can Er"));
    }

    void openedByNameFromTheMainWindow()
    {
        QVERIFY(FormRegistry::has(QStringLiteral("UyeGirisCikis")));
        // Opening by the registry name succeeds with code Shown.
        QCOMPARE(FormRegistry::open(QStringLiteral("UyeGirisCikis")).code, FormOpener::Shown);
        // The opened form is found under "FUyeGirisCikis", which is not the registry name.
        TFStdDev *form = FormOpener::find(QStringLiteral("FUyeGirisCikis"));
        QVERIFY(form);
        QVERIFY(qobject_cast<TFUyeGirisCikis *>(form));
        QVERIFY(!form->isModal());
        // The form opened this way loads the same three visits from init.
        QCOMPARE(form->tDBG->recordCount(), 3);
    }
};

QTEST_MAIN(TestUyeGirisCikis)
#include "tst_uyegiriscikis.moc"
