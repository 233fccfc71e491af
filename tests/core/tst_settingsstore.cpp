/*
 * Tests a settings store that keeps each setting as a row of the CONFIG table, keyed by program,
 * section and key, and keeps per-form values in ".Tnm" INI files. Each test builds a TestFixture,
 * sets context.settingsCacheOn and calls the store from fx.sdm().settings(). It then checks what
 * the store returned and also the stored rows, read with direct SQL through rows and rowsLike.
 * editBehind changes a row without going through the store, so a test can tell a cached answer
 * from a fresh read of the table. Messages the store raises are caught in fx.ui and checked for
 * count and kind.
 */
#include "TestFixture.h"
#include "core/IniFile.h"
#include "core/SettingsStore.h"

#include <QSqlQuery>

// Settings in CONFIG: the first read creates the row, the cache, per-terminal sections, case
// and blanks of names, values that must travel unchanged, and the per-form ".Tnm" files.
class tst_SettingsStore : public QObject
{
    Q_OBJECT

    struct Row
    {
        // Section and key are read back as the table holds them, so a test can check their exact
        // spelling, such as kept trailing blanks.
        QString section;
        QString key;
        // Kept as the raw QVariant from the query; the tests compare it through toString.
        QVariant value;
    };

    // Builds the FROM/WHERE tail with plain "=" on section and key and the program fixed to
    // 'Rovidud', so other programs' rows never match. Both names go through SqlDialect::quote, so
    // texts holding quotes stay literal, as the hostile-text rows need.
    static QString where(const QString &section, const QString &key)
    {
        return QStringLiteral(" FROM CONFIG WHERE PROGNAME='Rovidud' AND SECTIONSTR=")
            + SqlDialect::quote(section) + QStringLiteral(" AND KEYNAME=") + SqlDialect::quote(key);
    }
    // The rows stored for exactly this section and key, as written.
    static QList<Row> rows(TestFixture &fx, const QString &section, const QString &key)
    {
        QList<Row> out;
        // The query is bound to the fixture's own database connection.
        QSqlQuery q = fx.db().query();
        // A failed SELECT stops the whole run with qFatal and prints the driver's error, rather
        // than failing only this test.
        if (!fx.db().exec(
                q, QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR") + where(section, key)))
            qFatal("%s", qPrintable(fx.db().lastError().text()));
        // Column indexes follow the SELECT order: section, key, value.
        while (q.next())
            out << Row {q.value(0).toString(), q.value(1).toString(), q.value(2)};
        return out;
    }
    // Counts across every program and section and compares keys through UPPER on both sides. A
    // result of 1 therefore shows that no second row exists under another case of the same key.
    static int rowsLike(TestFixture &fx, const QString &key)
    {
        return fx
            .scalar(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE UPPER(KEYNAME)=UPPER(")
                    + SqlDialect::quote(key) + QLatin1Char(')'))
            .toInt();
    }
    // Writes VALUESTR directly in the table, as an edit by another desk would. It matches the
    // exact section and key spelling given.
    static void editBehind(TestFixture &fx, const QString &section, const QString &key,
                           const QString &value)
    {
        fx.exec(QStringLiteral("UPDATE CONFIG SET VALUESTR=") + SqlDialect::quote(value)
                + QStringLiteral(" WHERE PROGNAME='Rovidud' AND SECTIONSTR=")
                + SqlDialect::quote(section) + QStringLiteral(" AND KEYNAME=")
                + SqlDialect::quote(key));
    }

private slots:
    // QtTest calls init before each test function, so the engine check runs for every test and
    // every data row.
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    // The same checks run with the cache on and off, to show that a first read creates the row in
    // both modes.
    void firstReadCreatesTheRow_data()
    {
        QTest::addColumn<bool>("cacheOn");
        QTest::newRow("cache on") << true;
        QTest::newRow("cache off") << false;
    }
    void firstReadCreatesTheRow()
    {
        QFETCH(bool, cacheOn);
        TestFixture fx;
        // The flag is set before any read, so the first ConfigRead already runs in the chosen
        // mode.
        fx.context.settingsCacheOn = cacheOn;
        SettingsStore &s = fx.sdm().settings();
        const QString sec = QStringLiteral("Deneme Bölümü");
        const QString key = QStringLiteral("Yeni Anahtar");
        // Precondition: no row exists yet for this section and key.
        QVERIFY(rows(fx, sec, key).isEmpty());
        // With no row, the read returns the default it was given and stores it as the new row's
        // value.
        QCOMPARE(s.ConfigRead(sec, key, QStringLiteral("ilk")), QStringLiteral("ilk"));
        const QList<Row> r = rows(fx, sec, key);
        // Exactly one row shows that the read inserted once.
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].value.toString(), QStringLiteral("ilk"));
        // the second read takes the row, whatever default it names
        QCOMPARE(s.ConfigRead(sec, key, QStringLiteral("ikinci")), QStringLiteral("ilk"));
        // The second read neither inserts again nor changes the stored value.
        QCOMPARE(rows(fx, sec, key).size(), 1);
        // Creating the row must raise neither a message nor a status.
        QVERIFY(fx.ui.messages.isEmpty());
        QVERIFY(fx.ui.statuses.isEmpty());
    }

    // A stored empty value is a value: the default does not replace it.
    void storedEmptyValueIsKept()
    {
        TestFixture fx;
        // With the cache off, the answer must come from the table.
        fx.context.settingsCacheOn = false;
        fx.exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                               "('Rovidud','Raporlar','Bos Deger','')"));
        // An empty QString is expected, not "dolu": a row with an empty value still counts as
        // found.
        QCOMPARE(fx.sdm().ConfigRead(QStringLiteral("Raporlar"), QStringLiteral("Bos Deger"),
                                     QStringLiteral("dolu")),
                 QString());
        // No second row is added for the empty value.
        QCOMPARE(rows(fx, QStringLiteral("Raporlar"), QStringLiteral("Bos Deger")).size(), 1);
    }

    // Another program's row of the same section and key is not ours.
    void otherProgramsRowsAreIgnored()
    {
        TestFixture fx;
        // Same section and key, but under another PROGNAME.
        fx.exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                               "('Baska','Sistem','Ortak','baska')"));
        // The other program's value is not returned; our default is.
        QCOMPARE(fx.sdm().ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Ortak"),
                                     QStringLiteral("bizim")),
                 QStringLiteral("bizim"));
        // rows filters on PROGNAME='Rovidud', so the single row counted is the one our read
        // created beside the other program's row.
        QCOMPARE(rows(fx, QStringLiteral("Sistem"), QStringLiteral("Ortak")).size(), 1);
    }

    // An edit made in the table (by another desk or an administrator) reaches a desk only at
    // a read that bypasses the cache.
    void cacheAndEditsBehindIt_data()
    {
        // cacheOn and clear set the mode; seen says whether the second read must return the edited
        // value.
        QTest::addColumn<bool>("cacheOn");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<bool>("seen");
        // With the cache on and not cleared, the second read is answered from the cache.
        QTest::newRow("cache on: old value") << true << false << false;
        QTest::newRow("cache on, cleared: new value") << true << true << true;
        QTest::newRow("cache off: new value at once") << false << false << true;
    }
    void cacheAndEditsBehindIt()
    {
        QFETCH(bool, cacheOn);
        QFETCH(bool, clear);
        QFETCH(bool, seen);
        TestFixture fx;
        fx.context.settingsCacheOn = cacheOn;
        SettingsStore &s = fx.sdm().settings();
        // The first read creates the row with "eski"; with the cache on, that value is also held
        // in the cache.
        QCOMPARE(s.ConfigRead(QStringLiteral("Raporlar"), QStringLiteral("Baslik"),
                              QStringLiteral("eski")),
                 QStringLiteral("eski"));
        // The table now says "yeni", but the store has not been told.
        editBehind(fx, QStringLiteral("Raporlar"), QStringLiteral("Baslik"),
                   QStringLiteral("yeni"));
        if (clear)
            s.ConfigCacheClear();
        // The default given again is "eski", so a "yeni" result can only have come from the table.
        QCOMPARE(s.ConfigRead(QStringLiteral("Raporlar"), QStringLiteral("Baslik"),
                              QStringLiteral("eski")),
                 seen ? QStringLiteral("yeni") : QStringLiteral("eski"));
    }

    // Reads with the cache off still fill it: switching it on serves what was read.
    void readsWithCacheOffFillTheCache()
    {
        TestFixture fx;
        fx.context.settingsCacheOn = false;
        SettingsStore &s = fx.sdm().settings();
        // The first read, with the cache off, creates the row "1" and, per this test, also fills
        // the cache.
        s.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Sayfa"), QStringLiteral("1"));
        // The table now says "2" behind the store's back.
        editBehind(fx, QStringLiteral("Sistem"), QStringLiteral("Sayfa"), QStringLiteral("2"));
        // With the flag off, the read goes to the table and gets "2".
        QCOMPARE(
            s.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Sayfa"), QStringLiteral("1")),
            QStringLiteral("2"));
        // The flag is changed on the same store mid-test, so the store must check it at each read.
        fx.context.settingsCacheOn = true;
        // The table now says "3", yet the check below expects the cache's "1".
        editBehind(fx, QStringLiteral("Sistem"), QStringLiteral("Sayfa"), QStringLiteral("3"));
        // the first value read stays in the cache: a later read does not overwrite an entry
        QCOMPARE(
            s.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Sayfa"), QStringLiteral("1")),
            QStringLiteral("1"));
    }

    void writeReplacesRowAndCacheEntry()
    {
        TestFixture fx;
        // The cache is on, so the read below leaves an entry that ConfigWrite must replace.
        fx.context.settingsCacheOn = true;
        SettingsStore &s = fx.sdm().settings();
        // Creates the row ('Hotel', 'HOTEL Login Name', 'sa') and caches "sa".
        QCOMPARE(s.ConfigRead(QStringLiteral("Hotel"), QStringLiteral("HOTEL Login Name"),
                              QStringLiteral("sa")),
                 QStringLiteral("sa"));
        // A second row holds the same setting in another case of both section and key, so the
        // table now has two spellings of one setting.
        fx.exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                               "('Rovidud','HOTEL','HOTEL LOGIN NAME','ikinci')"));
        // both rows (same setting under another case) go; one row with the new value stays
        s.ConfigWrite(QStringLiteral("HOTEL"), QStringLiteral("HOTEL Login Name"),
                      QStringLiteral("otel"));
        // Replacing the rows raises no message.
        QVERIFY(fx.ui.messages.isEmpty());
        // rowsLike matches the key in any case and any section, so 1 means both old rows were
        // deleted.
        QCOMPARE(rowsLike(fx, QStringLiteral("HOTEL Login Name")), 1);
        // The one remaining row uses the section and key exactly as given to ConfigWrite.
        const QList<Row> r = rows(fx, QStringLiteral("HOTEL"), QStringLiteral("HOTEL Login Name"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].value.toString(), QStringLiteral("otel"));
        // A read spelled "Hotel" gets "otel", so the cache entry made under that spelling was
        // replaced too.
        QCOMPARE(s.ConfigRead(QStringLiteral("Hotel"), QStringLiteral("HOTEL Login Name"),
                              QStringLiteral("sa")),
                 QStringLiteral("otel"));
    }

    void terminalSettingsLiveUnderComputerName()
    {
        TestFixture fx;
        SettingsStore &s = fx.sdm().settings();
        const QString sec = QStringLiteral("Database Islemleri");
        const QString key = QStringLiteral("Teknik Hata Mesajlarini Uyar");
        // Another desk's row for the same setting, under its own "DESK2-" prefix.
        fx.exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                               "('Rovidud','DESK2-Database Islemleri',")
                + SqlDialect::quote(key) + QStringLiteral(",'1')"));
        // DESK2's "1" is not returned; this desk gets its default "0".
        QCOMPARE(s.TerminalConfigRead(sec, key, QStringLiteral("0")), QStringLiteral("0"));
        // The read created the row under "DESK1-", the prefix the test expects from the fixture's
        // computer name.
        QCOMPARE(rows(fx, QStringLiteral("DESK1-Database Islemleri"), key).size(), 1);
        // Nothing is stored under the section without a prefix.
        QVERIFY(rows(fx, sec, key).isEmpty());
        // The write goes to this desk's prefixed row.
        s.TerminalConfigWrite(sec, key, QStringLiteral("1"));
        QCOMPARE(rows(fx, QStringLiteral("DESK1-Database Islemleri"), key).at(0).value.toString(),
                 QStringLiteral("1"));
        // The read now returns the written "1", not the default.
        QCOMPARE(s.TerminalConfigRead(sec, key, QStringLiteral("0")), QStringLiteral("1"));
        // the other desk's row is untouched
        QCOMPARE(rows(fx, QStringLiteral("DESK2-Database Islemleri"), key).size(), 1);
    }

    // Sections and keys name the same setting whatever their case, Turkish letters included,
    // on the table and in the cache.
    void namesIgnoreCase_data()
    {
        // Each data row stores one spelling and reads in another case of the same section and key.
        QTest::addColumn<QString>("storedSection");
        QTest::addColumn<QString>("storedKey");
        QTest::addColumn<QString>("readSection");
        QTest::addColumn<QString>("readKey");
        QTest::newRow("Hotel/HOTEL") << "Hotel"
                                     << "HOTEL SQL Server Name"
                                     << "HOTEL"
                                     << "hotel sql server name";
        QTest::newRow("ŞUBE/şube") << "ŞUBE"
                                   << "Varsayılan Şube"
                                   << "şube"
                                   << "VARSAYILAN ŞUBE";
        QTest::newRow("dotted i") << "İşlemler"
                                  << "İptal"
                                  << "işlemler"
                                  << "iptal";
        QTest::newRow("dotless i") << "Kısıt"
                                   << "Sınır"
                                   << "KISIT"
                                   << "SINIR";
    }
    void namesIgnoreCase()
    {
        QFETCH(QString, storedSection);
        QFETCH(QString, storedKey);
        QFETCH(QString, readSection);
        QFETCH(QString, readKey);
        TestFixture fx;
        SettingsStore &s = fx.sdm().settings();
        // The row is inserted directly with the stored spelling.
        fx.exec(QStringLiteral(
                    "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('Rovidud',")
                + SqlDialect::quote(storedSection) + QLatin1Char(',') + SqlDialect::quote(storedKey)
                + QStringLiteral(",'kayitli')"));
        // The cache is off, so the first lookup must match the table row in another case.
        fx.context.settingsCacheOn = false;
        QCOMPARE(s.ConfigRead(readSection, readKey, QStringLiteral("varsayilan")),
                 QStringLiteral("kayitli"));
        // The read found the row instead of creating another under the read spelling.
        QCOMPARE(rowsLike(fx, storedKey), 1);
        // the cache entry of one spelling serves the other
        fx.context.settingsCacheOn = true;
        // The cache is emptied, so the next read fills it under the stored spelling.
        s.ConfigCacheClear();
        QCOMPARE(s.ConfigRead(storedSection, storedKey, QStringLiteral("varsayilan")),
                 QStringLiteral("kayitli"));
        // The table changes, so a "kayitli" result below can only come from the cache.
        editBehind(fx, storedSection, storedKey, QStringLiteral("degisti"));
        // The entry filled under the stored spelling answers the read spelled in another case.
        QCOMPARE(s.ConfigRead(readSection, readKey, QStringLiteral("varsayilan")),
                 QStringLiteral("kayitli"));
    }

    // Keys are used exactly as written: trailing blanks make another key.
    void trailingBlanksMakeAnotherKey_data()
    {
        // Runs in both modes, since both the cache and the table must keep blank-ended keys apart.
        QTest::addColumn<bool>("cacheOn");
        QTest::newRow("cache on") << true;
        QTest::newRow("cache off") << false;
    }
    void trailingBlanksMakeAnotherKey()
    {
        QFETCH(bool, cacheOn);
        TestFixture fx;
        fx.context.settingsCacheOn = cacheOn;
        SettingsStore &s = fx.sdm().settings();
        const QString sec = QStringLiteral("Rezervasyon");
        // These two writes use keys that differ only by two trailing blanks.
        s.ConfigWrite(sec, QStringLiteral("Aralik"), QStringLiteral("15"));
        s.ConfigWrite(sec, QStringLiteral("Aralik  "), QStringLiteral("30"));
        // Each key returns its own value, not the other's.
        QCOMPARE(s.ConfigRead(sec, QStringLiteral("Aralik"), QStringLiteral("0")),
                 QStringLiteral("15"));
        QCOMPARE(s.ConfigRead(sec, QStringLiteral("Aralik  "), QStringLiteral("0")),
                 QStringLiteral("30"));
        QCOMPARE(rows(fx, sec, QStringLiteral("Aralik")).size(), 1);
        const QList<Row> r = rows(fx, sec, QStringLiteral("Aralik  "));
        QCOMPARE(r.size(), 1);
        // The key is stored with its blanks.
        QCOMPARE(r[0].key, QStringLiteral("Aralik  "));
        // a first read of the blank-ended key creates its own row
        QCOMPARE(s.ConfigRead(sec, QStringLiteral("Aralik "), QStringLiteral("45")),
                 QStringLiteral("45"));
        QCOMPARE(rows(fx, sec, QStringLiteral("Aralik ")).size(), 1);
    }

    // Values, sections and keys that SQL text could misread come back exactly.
    void hostileTextsRoundTrip_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("quote in value") << "Sistem"
                                        << "Sahip"
                                        << "O'Neil";
        QTest::newRow("quotes everywhere") << "Bölüm'ün"
                                           << "Anahtar'ı"
                                           << "''x'''";
        QTest::newRow("backslashes") << "Raporlar"
                                     << "Klasor"
                                     << "C:\\RPR\\yeni\\";
        QTest::newRow("turkish letters") << "Genel"
                                         << "Şirket Adı"
                                         << "ĞÜŞİÖÇ ğüşıöç İstanbul";
        QTest::newRow("sql in value") << "Genel"
                                      << "Not"
                                      << "x'); DELETE FROM CONFIG; --";
        QTest::newRow("like characters") << "Genel"
                                         << "Desen"
                                         << "%_[a]";
        // "çok uzun değer " has 15 characters; 14 copies give 210, and left(200) keeps exactly
        // 200, the most a column takes, as tooLongIsRefused refuses 201.
        QTest::newRow("200 characters")
            << "Genel"
            << "Uzun" << QString(QStringLiteral("çok uzun değer ")).repeated(14).left(200);
        QTest::newRow("blanks around") << "Genel"
                                       << "Bosluk"
                                       << "  iki yanda  ";
    }
    void hostileTextsRoundTrip()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestFixture fx;
        SettingsStore &s = fx.sdm().settings();
        s.ConfigWrite(section, key, value);
        // On failure, the captured message texts are printed.
        QVERIFY2(fx.ui.messages.isEmpty(), qPrintable(fx.ui.texts().join(QLatin1Char('\n'))));
        const QList<Row> r = rows(fx, section, key);
        QCOMPARE(r.size(), 1);
        // The value is stored character for character.
        QCOMPARE(r[0].value.toString(), value);
        // With the cache off, the next read must come back from the table, not from the cache.
        fx.context.settingsCacheOn = false;
        QCOMPARE(s.ConfigRead(section, key, QStringLiteral("x")), value);
        // and as a default written by the first read
        QCOMPARE(s.ConfigRead(section + QStringLiteral(" 2"), key, value), value);
        QCOMPARE(rows(fx, section + QStringLiteral(" 2"), key).at(0).value.toString(), value);
    }

    // What the columns cannot hold is refused the same way on every engine; the old value stays.
    void tooLongIsRefused_data()
    {
        QTest::addColumn<int>("sectionLength");
        QTest::addColumn<int>("keyLength");
        QTest::addColumn<int>("valueLength");
        // Section and key fit here; only the value is over the limit.
        QTest::newRow("value 201") << 6 << 6 << 201;
        QTest::newRow("value 500") << 6 << 6 << 500;
        QTest::newRow("key 201") << 6 << 201 << 3;
        QTest::newRow("section 201") << 201 << 6 << 3;
    }
    void tooLongIsRefused()
    {
        QFETCH(int, sectionLength);
        QFETCH(int, keyLength);
        QFETCH(int, valueLength);
        TestFixture fx;
        SettingsStore &s = fx.sdm().settings();
        // The section and key are built from repeated letters at the lengths the data row gives.
        const QString sec = QString(sectionLength, QLatin1Char('S'));
        const QString key = QString(keyLength, QLatin1Char('K'));
        // An old value is written first only when section and key fit; otherwise no row could be
        // stored at all.
        if (sectionLength <= 200 && keyLength <= 200)
            s.ConfigWrite(sec, key, QStringLiteral("eski"));
        // Clears what the first write raised, so only the refused write is counted.
        fx.ui.clear();
        s.ConfigWrite(sec, key, QString(valueLength, QLatin1Char('v')));
        // The refusal is a single Error message that mentions the 200-character limit.
        QCOMPARE(fx.ui.messages.size(), 1);
        QCOMPARE(fx.ui.messages[0].kind, UiSeam::Kind::Error);
        QVERIFY(fx.ui.messages[0].text.contains(QStringLiteral("200")));
        const QList<Row> r = rows(fx, sec, key);
        if (sectionLength <= 200 && keyLength <= 200) {
            QCOMPARE(r.size(), 1);
            QCOMPARE(r[0].value.toString(), QStringLiteral("eski"));
            // With the cache off, the read proves that the table still holds "eski".
            fx.context.settingsCacheOn = false;
            QCOMPARE(s.ConfigRead(sec, key, QStringLiteral("x")), QStringLiteral("eski"));
        } else {
            // With section or key too long, nothing is stored.
            QVERIFY(r.isEmpty());
        }
    }

    // A failed write (the server refuses) keeps the old row: delete and insert are one step.
    void failedWriteKeepsOldRow()
    {
        TestFixture fx;
        SettingsStore &s = fx.sdm().settings();
        // The row that the refused write must leave in place.
        s.ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Kilit"), QStringLiteral("eski"));
        // a trigger stands in for any refusal of the insert
        if (fx.kind() == DbKind::SQLite) {
            fx.exec(QStringLiteral(
                "CREATE TRIGGER CONFIG_RED BEFORE INSERT ON CONFIG WHEN NEW.KEYNAME='Kilit' "
                "BEGIN SELECT RAISE(ABORT,'yazma reddedildi'); END"));
        } else {
            fx.exec(QStringLiteral(
                "CREATE FUNCTION config_red() RETURNS trigger AS $$ BEGIN "
                "IF NEW.keyname='Kilit' THEN RAISE EXCEPTION 'yazma reddedildi'; END IF; "
                "RETURN NEW; END $$ LANGUAGE plpgsql"));
            fx.exec(QStringLiteral("CREATE TRIGGER config_red BEFORE INSERT ON CONFIG FOR EACH ROW "
                                   "EXECUTE FUNCTION config_red()"));
        }
        // Drops earlier messages so only the refused write's message is counted.
        fx.ui.clear();
        // The delete of the old row can run, but the insert is refused by the trigger.
        s.ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Kilit"), QStringLiteral("yeni"));
        QCOMPARE(fx.ui.messages.size(), 1);
        // The message carries the server's own error text.
        QVERIFY2(fx.ui.messages[0].text.contains(QStringLiteral("yazma reddedildi")),
                 qPrintable(fx.ui.messages[0].text));
        const QList<Row> r = rows(fx, QStringLiteral("Sistem"), QStringLiteral("Kilit"));
        // The old row is still there with "eski", so the delete did not stay on its own.
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].value.toString(), QStringLiteral("eski"));
    }

    // An unreadable database: a plain message and an empty result that is not cached, so the
    // next read after the database is back gives the stored value.
    void unreachableDatabase()
    {
        TestFixture fx;
        fx.context.settingsCacheOn = true;
        SettingsStore &s = fx.sdm().settings();
        s.ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Ulasilamaz"),
                      QStringLiteral("kayitli"));
        // The failure is staged on the fixture's own connection, then undone.
        TMorvaniDB &db = fx.db();
        // Kept so the real connection can be restored after the failed read.
        const auto saved = db.beforeConnect;
        // SQLite gets a file under folders that do not exist; PostgreSQL gets port 1 on localhost.
        const QString bad = fx.kind() == DbKind::SQLite
            ? QStringLiteral("Provider=SQLite;Data Source=") + fx.folder()
                + QStringLiteral("/yok/yok/yok.db")
            : QStringLiteral(
                "Provider=PostgreSQL;User ID=postgres;Data Source=127.0.0.1:1;Initial Catalog=yok");
        // The hook runs on reconnect and swaps in the bad connection string.
        db.beforeConnect = [bad](TMorvaniDB &d) { d.setConnectionString(bad); };
        // Closing makes the next query reconnect through the hook.
        db.close();
        // Starts true so the check below shows that the store set it to false.
        bool ok = true;
        // The failed read returns an empty string, not the default "varsayilan".
        QCOMPARE(s.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Ulasilamaz"),
                              QStringLiteral("varsayilan"), &ok),
                 QString());
        QVERIFY(!ok);
        QCOMPARE(fx.ui.messages.size(), 1);
        // The failure is shown as a Plain message; refused writes use Error.
        QCOMPARE(fx.ui.messages[0].kind, UiSeam::Kind::Plain);
        db.beforeConnect = saved;
        // Closing again makes the next query reconnect with the saved, working settings.
        db.close();
        // The stored value comes back, so the failed read left no empty entry in the cache.
        QCOMPARE(s.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Ulasilamaz"),
                              QStringLiteral("varsayilan"), &ok),
                 QStringLiteral("kayitli"));
        QVERIFY(ok);
    }

    void switches_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("on");
        // With default "1", only the exact text "1" is on; "-1" and " 1" with a leading blank are
        // off.
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("blank 1") << " 1" << false;
    }
    void switches()
    {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        TestFixture fx;
        // The value is written through sdm and read back through the store's isOn.
        fx.sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Anahtar"), stored);
        QCOMPARE(fx.sdm().settings().isOn(QStringLiteral("Sistem"), QStringLiteral("Anahtar"),
                                          QStringLiteral("1")),
                 on);
    }

    // Per-form files: an empty or missing value gives the default and writes it into the file.
    void tnmRead_data()
    {
        // fileText empty means that neither the Tnm folder nor the file is created before the
        // read.
        QTest::addColumn<QString>("fileText"); // empty: no file
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("storedSection");
        QTest::addColumn<QString>("storedKey");
        QTest::newRow("no file") << ""
                                 << "Grid"
                                 << "Genislik"
                                 << "120"
                                 << "Grid"
                                 << "Genislik";
        QTest::newRow("key missing") << "[Grid]\nYukseklik=40\n"
                                     << "Grid"
                                     << "Genislik"
                                     << "120"
                                     << "Grid"
                                     << "Genislik";
        QTest::newRow("empty value") << "[Grid]\nGenislik=\n"
                                     << "Grid"
                                     << "Genislik"
                                     << "120"
                                     << "Grid"
                                     << "Genislik";
        // The file holds section and key in lower case, yet 77 is found and kept, so ".Tnm"
        // lookups match names in any case.
        QTest::newRow("value kept") << "[grid]\ngenislik=77\n"
                                    << "Grid"
                                    << "Genislik"
                                    << "77"
                                    << "Grid"
                                    << "Genislik";
        // Empty section and key give the default, and it is stored under "XXX" for both.
        QTest::newRow("empty section and key") << ""
                                               << ""
                                               << ""
                                               << "120"
                                               << "XXX"
                                               << "XXX";
    }
    void tnmRead()
    {
        QFETCH(QString, fileText);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(QString, storedSection);
        QFETCH(QString, storedKey);
        TestFixture fx;
        SettingsStore &s = fx.sdm().settings();
        // The path the store is expected to use: folder()/Tnm/<form>.Tnm.
        const QString path = fx.folder() + QStringLiteral("/Tnm/TFUyeKart.Tnm");
        if (!fileText.isEmpty()) {
            QDir().mkpath(fx.folder() + QStringLiteral("/Tnm"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fileText.toUtf8());
        }
        // Missing file, missing key or empty value all give the default "120".
        QCOMPARE(s.TnmRead(QStringLiteral("TFUyeKart"), section, key, QStringLiteral("120")),
                 expected);
        // The file must exist afterwards even in the "no file" case, so TnmRead creates folder and
        // file when it writes the default.
        IniFile ini(path);
        QVERIFY(ini.load());
        // The returned value is also what the file now holds under the stored names.
        QCOMPARE(ini.value(storedSection, storedKey), expected);
        // tnmPath names the same file that TnmRead wrote.
        QCOMPARE(s.tnmPath(QStringLiteral("TFUyeKart")), path);
    }

    // A per-form file spelled ".tnm" in a folder "TNM" is the same file.
    void tnmFileFoundWithoutRegardToCase()
    {
        TestFixture fx;
        // The folder and extension are spelled in another case than the Tnm/.Tnm path used above.
        QDir().mkpath(fx.folder() + QStringLiteral("/TNM"));
        QFile f(fx.folder() + QStringLiteral("/TNM/TFUyeKart.tnm"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Grid]\nGenislik=64\n");
        f.close();
        // The value in the file, 64, is returned, not the default 120.
        QCOMPARE(fx.sdm().TnmRead(QStringLiteral("TFUyeKart"), QStringLiteral("Grid"),
                                  QStringLiteral("Genislik"), QStringLiteral("120")),
                 QStringLiteral("64"));
        // tnmPath returns the existing file as spelled on disk, not a new Tnm/.Tnm path.
        QCOMPARE(fx.sdm().settings().tnmPath(QStringLiteral("TFUyeKart")), f.fileName());
    }
};

// The macro builds a main that runs every private slot without a GUI application. The moc include
// is needed because this Q_OBJECT class is declared in the .cpp.
QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_settingsstore.moc"
