/*
 * Checks that LogRestore puts deleted records back from LOG rows, refuses other rows, and reads
 * logged content and values. It also covers the record-history filter and the choice of text for
 * the workbench. Records are written and deleted through TDDSet with the connection's eUserCode
 * set, so the data set itself writes the LOG rows. lastLogId then picks the newest row of an
 * operation for restoreDeleted. Records are compared as "NAME=text" snapshots read through data
 * sets, so a restored record must read back as it did before deletion, apart from the listed
 * changes. Shown messages are checked through fx.ui.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "core/SettingsStore.h"
#include "core/SqlDialect.h"
#include "security/LogRestore.h"
#include "security/PasswordPrompts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using Outcome = LogRestore::Outcome;
// Registering these types lets them be used as QTest columns and with QFETCH.
Q_DECLARE_METATYPE(LogRestore::Outcome)
Q_DECLARE_METATYPE(FieldKind)

namespace {

// Set as the connection's eUserCode before any data-set write in these tests.
const QString Editor = QStringLiteral("ADMIN (DESK1)");

// A record written through a data set (so its key is numbered as the program numbers it).
// Returns the key; the data set stays on the record.
QVariant addRecord(TDDSet &ds, const QString &table, const QVariantMap &values)
{
    // Filter "1=0" opens the table with no rows, so append works on an empty set without loading
    // existing records. After post, field 0 is read as the key, so the table's first field has to
    // be its key.
    ds.eTableName = table;
    ds.eFilter = QStringLiteral("1=0");
    ds.open();
    ds.append();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        ds.setValue(it.key(), it.value());
    ds.post();
    return ds.field(0)->value();
}

// Every field of the data set's current record as "NAME=text".
QStringList snapshot(const TDDSet &ds)
{
    // Fields come in data-set order, so comparing two snapshots also checks the field order.
    QStringList out;
    for (int i = 0; i < ds.fieldCount(); ++i)
        out << ds.field(i)->fieldName + QLatin1Char('=') + ds.field(i)->asString();
    return out;
}

// The record of a table with the given first-field value, as "NAME=text" lines; empty when
// there is no such record.
QStringList recordOf(const QString &table, const QString &keyField, const QVariant &key)
{
    // The key goes into the filter through toLongLong, so only numeric keys find their record; the
    // history test with text keys builds its own filter instead.
    TDDSet ds;
    ds.eTableName = table;
    ds.eFilter = keyField + QLatin1Char('=') + QString::number(key.toLongLong());
    ds.open();
    return ds.isEmpty() ? QStringList() : snapshot(ds);
}

// MAX picks the newest row of that operation; with no such row the NULL converts to 0.
qint64 lastLogId(TestFixture &fx, const QString &operation)
{
    return fx
        .scalar(QStringLiteral("SELECT MAX(LOGID) FROM LOG WHERE ISLEM=")
                + SqlDialect::quote(operation))
        .toLongLong();
}

// The default "1=1" counts all rows. tableRef is used so names such as USER work in the statement.
int rowCount(TestFixture &fx, const QString &table, const QString &where = QStringLiteral("1=1"))
{
    return fx
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + SqlDialect::tableRef(table)
                + QStringLiteral(" WHERE ") + where)
        .toInt();
}

// Adds a record through a data set, deletes it through the same data set (which logs it),
// and returns the key and the record as it was.
QVariant addAndDelete(TestFixture &fx, const QString &table, const QVariantMap &values,
                      QStringList *before = nullptr, QString *keyField = nullptr)
{
    // The snapshot is taken while the data set still sits on the new record, before the delete.
    // The two out-parameters are optional.
    fx.db().eUserCode = Editor;
    TDDSet ds;
    const QVariant key = addRecord(ds, table, values);
    if (before)
        *before = snapshot(ds);
    if (keyField)
        *keyField = ds.field(0)->fieldName;
    ds.deleteRecord();
    return key;
}

} // namespace

class tst_LogRestore : public QObject
{
    Q_OBJECT
private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    // A deleted record goes back with its key and its values, whatever the kind of its key.
    void restoresDeletedRecord_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("values");
        // fields whose restored text differs from the deleted one, and how
        QTest::addColumn<QVariantMap>("changed");

        // visitTime is on 1899-12-30, the date a time-only value gets when written back (see the
        // "time of day" row of valueLiterals).
        const QDateTime birth(QDate(1980, 5, 17), QTime(0, 0));
        const QDateTime lastVisit(QDate(2026, 12, 1), QTime(9, 15, 0));
        const QDateTime visitTime(QDate(1899, 12, 30), QTime(14, 5, 9));
        QTest::newRow(
            "member card: counter-numbered key, dates, time, money, bits, Turkish letters")
            << "UYEKART"
            << QVariantMap {{"ADI", QStringLiteral("Şükrü Çağlar")},
                            {"SOYADI", QStringLiteral("Işıkoğlu")},
                            {"DTARIHI", birth},
                            {"SONGELIS", lastVisit},
                            {"SONGELISSAAT", visitTime},
                            {"UYETUTAR", 1234.5},
                            {"INDORAN", -0.125},
                            {"VIP", 1},
                            {"BLACKLIST", 0},
                            {"EVADRES", QStringLiteral("Gül Sk. No:5 Kat: 3")},
                            {"VIPNOTU", QStringLiteral("\"Altın\" üye")}}
            << QVariantMap {};
        // the change log turns single quotes into blanks: the record comes back with blanks
        QTest::newRow("member card: single quotes come back as blanks")
            << "UYEKART"
            << QVariantMap {{"ADI", QStringLiteral("Seán")},
                            {"SOYADI", QStringLiteral("O'Brien")},
                            {"NOTLAR", QStringLiteral("'tek' tırnak")}}
            << QVariantMap {{"SOYADI", QStringLiteral("O Brien")},
                            {"NOTLAR", QStringLiteral(" tek  tırnak")}};
        // Rows without a "changed" entry must come back field for field as they were.
        QTest::newRow("member note: identity key, long text over several lines")
            << "UYENOTLAR"
            << QVariantMap {{"UYEID", 41},
                            {"TARIH", lastVisit},
                            {"YETKILI", QStringLiteral("AYŞE")},
                            {"NOTLAR",
                             QStringLiteral(
                                 "Birinci satır\r\nİkinci satır: önemli\r\nKONU: değil\r\n")},
                            {"KONU", QStringLiteral("Ödeme")}}
            << QVariantMap {};
        QTest::newRow("member account row: identity key, money, bits, empty values")
            << "UYEISLEM"
            << QVariantMap {{"UYEID", 41},
                            {"TARIH", lastVisit},
                            {"EVRAKNO", QStringLiteral("A-17")},
                            {"ISLEM", QStringLiteral("GELIR")},
                            {"GELIR", 150.75},
                            {"OK", 1},
                            {"GERCEK", 0},
                            {"ACIKLAMA", QString()},
                            {"BONUS", 2.5}}
            << QVariantMap {};
        // the password is never logged, so it does not come back
        QTest::newRow("group row of USER: quoted table name, password not restored")
            << "USER"
            << QVariantMap {{"KODU", QStringLiteral("MUHASEBE")},
                            {"ADI", QStringLiteral("Muhasebe Grubu")},
                            {"YETKISI", 3},
                            {"YGRUBU", 1},
                            {"SIFRESI", QStringLiteral("GIZLI")}}
            << QVariantMap {{"SIFRESI", QString()}};
    }
    void restoresDeletedRecord()
    {
        QFETCH(QString, table);
        QFETCH(QVariantMap, values);
        QFETCH(QVariantMap, changed);
        TestFixture fx;
        QStringList before;
        QString keyField;
        // The key must be set and the record gone before the restore, or a passing comparison
        // would prove nothing.
        const QVariant key = addAndDelete(fx, table, values, &before, &keyField);
        QVERIFY(!key.isNull());
        QVERIFY(recordOf(table, keyField, key).isEmpty());

        // Exactly one message is expected: the restored text.
        const LogRestore::Result r
            = LogRestore(fx.db(), fx.sdm().services()).restoreDeleted(lastLogId(fx, QStringLiteral("SIL")));
        QCOMPARE(r.outcome, Outcome::Restored);
        QCOMPARE(fx.ui.texts(), QStringList {LogRestore::restoredMessage()});

        // Starts from the pre-delete snapshot and swaps in the listed texts; for example
        // "SOYADI=O'Brien" becomes "SOYADI=O Brien". section() splits at the first '=', so values
        // containing '=' keep their name intact.
        QStringList expected = before;
        for (QString &line : expected) {
            const QString name = line.section(QLatin1Char('='), 0, 0);
            if (changed.contains(name))
                line = name + QLatin1Char('=') + changed.value(name).toString();
        }
        QCOMPARE(recordOf(table, keyField, key), expected);
    }

    // Only rows of deleted records can be put back.
    void refusesOtherRows_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("added record") << "EKLE";
        QTest::newRow("changed record") << "YENILE";
        QTest::newRow("slow statement") << "SQLTEST";
    }
    void refusesOtherRows()
    {
        QFETCH(QString, operation);
        TestFixture fx;
        fx.db().eUserCode = Editor;
        TDDSet ds;
        const QVariant key
            = addRecord(ds, QStringLiteral("UYEKART"), {{"ADI", QStringLiteral("Ali")}});
        // The edit and delete give the same record an EKLE, a YENILE and a SIL row. The SQLTEST
        // row copies the SIL row's content, so only the operation tells it apart, and fx.ui.clear
        // drops earlier messages so only the refusal is counted.
        ds.edit();
        ds.setValue(QStringLiteral("ADI"), QStringLiteral("Veli"));
        ds.post();
        ds.deleteRecord();
        // a statement row carrying the content of the deleted record, to prove the check is the
        // operation
        const QString content
            = fx.scalar(QStringLiteral("SELECT ICERIK1 FROM LOG WHERE ISLEM='SIL'")).toString();
        fx.exec(QStringLiteral(
                    "INSERT INTO LOG (ISLEM,\"TABLE\",ICERIK1) VALUES ('SQLTEST','UYEKART',%1)")
                    .arg(SqlDialect::quote(content)));
        fx.ui.clear();

        const LogRestore::Result r = LogRestore(fx.db(), fx.sdm().services()).restoreDeleted(lastLogId(fx, operation));
        QCOMPARE(r.outcome, Outcome::NotDeleteRow);
        QCOMPARE(fx.ui.texts(),
                 QStringList {QStringLiteral("Sadece Silinen LOG kayıtları için kullanılabilir.")});
        // UYEKART's key field is UYEID; zero rows means no row was recreated from any of these.
        QCOMPARE(rowCount(fx, QStringLiteral("UYEKART"), QStringLiteral("UYEID=") + key.toString()),
                 0);
    }

    // A record that is back already cannot come back twice: the server's key message, no row.
    void restoringTwiceFails_data()
    {
        // One table has a counter-numbered key and the other an identity key; both must reject the
        // second restore of the same log row.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("values");
        QTest::newRow("counter-numbered key")
            << "UYEKART" << QVariantMap {{"ADI", QStringLiteral("Ali")}};
        QTest::newRow("identity key")
            << "UYENOTLAR" << QVariantMap {{"KONU", QStringLiteral("Not")}};
    }
    void restoringTwiceFails()
    {
        QFETCH(QString, table);
        QFETCH(QVariantMap, values);
        TestFixture fx;
        QString keyField;
        const QVariant key = addAndDelete(fx, table, values, nullptr, &keyField);
        const qint64 logId = lastLogId(fx, QStringLiteral("SIL"));
        LogRestore restore(fx.db(), fx.sdm().services());
        QCOMPARE(restore.restoreDeleted(logId).outcome, Outcome::Restored);
        fx.ui.clear();

        // The second restore fails on the existing key. The server's message containing "unique"
        // is both returned and shown once as an Error. The record still exists once, the whole
        // table holds one row and no transaction is left open.
        const LogRestore::Result r = restore.restoreDeleted(logId);
        QCOMPARE(r.outcome, Outcome::Failed);
        QCOMPARE(fx.ui.messages.size(), 1);
        QCOMPARE(fx.ui.messages.first().kind, UiSeam::Kind::Error);
        QVERIFY2(r.message.contains(QLatin1String("unique"), Qt::CaseInsensitive),
                 qPrintable(r.message));
        QCOMPARE(fx.ui.messages.first().text, r.message);
        QCOMPARE(rowCount(fx, table, keyField + QLatin1Char('=') + key.toString()), 1);
        // the connection is usable afterwards (no transaction left open)
        QVERIFY(!fx.db().inTransaction());
        QCOMPARE(rowCount(fx, table), 1);
    }

    // After a record with an identity key is back, new records are numbered past it and never
    // get a number that was handed out before.
    void identityNumberingGoesOn_data()
    {
        // Row one inserts key 7 directly, restores it after deletion and expects 8 next. Row two
        // inserts three rows, expected here to get 1, 2 and 3. It removes 3 with plain SQL, so no
        // log row exists, then deletes and restores 2. The next key must be 4, so 3 is not handed
        // out again.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<int>("deletedKey"); // deleted through a data set, then restored
        QTest::addColumn<int>("expectedNext");
        // a row written with its key given (copied data): the numbering has not reached it
        QTest::newRow("restored key above the numbering")
            << QStringList {"INSERT INTO UYENOTLAR (UYENOTID,KONU) VALUES (7,'kopya')"} << 7 << 8;
        // the highest key is gone without a trace: its number is not handed out again
        QTest::newRow("restored key below the numbering")
            << QStringList {"INSERT INTO UYENOTLAR (KONU) VALUES ('bir')",
                            "INSERT INTO UYENOTLAR (KONU) VALUES ('iki')",
                            "INSERT INTO UYENOTLAR (KONU) VALUES ('üç')",
                            "DELETE FROM UYENOTLAR WHERE UYENOTID=3"}
            << 2 << 4;
    }
    void identityNumberingGoesOn()
    {
        QFETCH(QStringList, setup);
        QFETCH(int, deletedKey);
        QFETCH(int, expectedNext);
        TestFixture fx;
        fx.db().eUserCode = Editor;
        for (const QString &sql : setup)
            fx.exec(sql);
        {
            TDDSet ds;
            ds.eTableName = QStringLiteral("UYENOTLAR");
            ds.eFilter = QStringLiteral("UYENOTID=") + QString::number(deletedKey);
            ds.open();
            // Confirms the setup produced exactly one record with that key.
            QCOMPARE(ds.recordCount(), 1);
            ds.deleteRecord();
        }
        QCOMPARE(LogRestore(fx.db(), fx.sdm().services()).restoreDeleted(lastLogId(fx, QStringLiteral("SIL"))).outcome,
                 Outcome::Restored);
        QCOMPARE(rowCount(fx, QStringLiteral("UYENOTLAR"),
                          QStringLiteral("UYENOTID=") + QString::number(deletedKey)),
                 1);

        TDDSet ds;
        const QVariant next
            = addRecord(ds, QStringLiteral("UYENOTLAR"), {{"KONU", QStringLiteral("yeni")}});
        QCOMPARE(next.toInt(), expectedNext);
    }

    // A row naming no table of the database does nothing.
    void unknownTableDoesNothing_data()
    {
        // Rows cover a table that is not there, statement text posing as a table name, and an
        // empty name.
        QTest::addColumn<QString>("table");
        QTest::newRow("missing table") << "YOKBOYLEBIRTABLO";
        QTest::newRow("statement text as a table name") << "UYEKART;DELETE";
        QTest::newRow("empty") << "";
    }
    void unknownTableDoesNothing()
    {
        QFETCH(QString, table);
        TestFixture fx;
        // Uses the overload that takes operation, table and content directly. Each content line is
        // a padded name, " : ", the value and "\r".
        const LogRestore::Result r = LogRestore(fx.db(), fx.sdm().services()).restoreDeleted(
            QStringLiteral("SIL"), table, QStringLiteral("UYEID       : 5\rADI         : Ali\r"));
        QCOMPARE(r.outcome, Outcome::UnknownTable);
        QVERIFY(fx.ui.messages.isEmpty());
        // UnknownTable with no message, and UYEKART stays empty, so "UYEKART;DELETE" is not read
        // as UYEKART.
        QCOMPARE(rowCount(fx, QStringLiteral("UYEKART")), 0);
    }

    // Logged lines back into names and values.
    void parsesContent_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("expected"); // "NAME=value"
        QTest::newRow("plain lines") << "KODU        : USD\rADI         : Dolar\rTCMBKODU    : \r"
                                     << QStringList {"KODU=USD", "ADI=Dolar", "TCMBKODU="};
        // A name longer than the padding, followed straight by ": ", is still read as a field
        // name.
        QTest::newRow("a name longer than the padding")
            << "KVERILISTARIHI: 01.02.2003\rKKAYITNO    : 12\r"
            << QStringList {"KVERILISTARIHI=01.02.2003", "KKAYITNO=12"};
        // Only the first colon of a line separates name from value; later colons stay in the
        // value.
        QTest::newRow("colons inside values") << "SAAT        : 10:30:00\rADRES       : No: 5\r"
                                              << QStringList {"SAAT=10:30:00", "ADRES=No: 5"};
        // "\r\n" stays inside the value, and "ADI: iki" after it is not read as a field. The
        // doubled "\r" leaves one "\r" at the end of NOTLAR before KONU starts.
        QTest::newRow("a value over several lines, ending in a line break")
            << "NOTLAR      : bir\r\nADI: iki\r\rKONU        : x\r"
            << QStringList {"NOTLAR=bir\r\nADI: iki\r", "KONU=x"};
        // "ADI         :  O N  " gives " O N  ": one blank after the colon is dropped and every
        // other blank is kept.
        QTest::newRow("blanks kept inside and around values")
            << "ADI         :  O N  \r" << QStringList {"ADI= O N  "};
    }
    void parsesContent()
    {
        QFETCH(QString, content);
        QFETCH(QStringList, expected);
        QStringList got;
        for (const LogRestore::ContentLine &l : LogRestore::parseContent(content))
            got << l.name + QLatin1Char('=') + l.value;
        QCOMPARE(got, expected);
    }

    // Logged texts into the SQL values of their columns.
    void valueLiterals_data()
    {
        // Each row must give the same literal for SQLite and PostgreSQL. An empty expected text
        // means the value is left out of the statement.
        QTest::addColumn<QString>("value");
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << "42" << FieldKind::Integer << "42";
        QTest::newRow("unreadable number is 0") << "abc" << FieldKind::Integer << "0";
        // The decimal comma becomes a dot: "-1234,5" becomes -1234.5.
        QTest::newRow("decimal comma") << "-1234,5" << FieldKind::Float << "-1234.5";
        QTest::newRow("True into a bit column") << "True" << FieldKind::SmallInt << "1";
        QTest::newRow("False into a boolean") << "False" << FieldKind::Boolean << "0";
        // Dates logged as dd.MM.yyyy become quoted timestamps, and a value with only a time gets
        // the date 1899-12-30.
        QTest::newRow("date") << "17.05.1980" << FieldKind::DateTime << "'1980-05-17 00:00:00'";
        QTest::newRow("date and time")
            << "01.12.2026 09:15:00" << FieldKind::DateTime << "'2026-12-01 09:15:00'";
        QTest::newRow("time of day")
            << "14:05:09" << FieldKind::DateTime << "'1899-12-30 14:05:09'";
        QTest::newRow("time with the zero date")
            << "30.12.1899 14:05:09" << FieldKind::Time << "'1899-12-30 14:05:09'";
        // Single quotes are doubled inside the literal and double quotes stay as they are.
        QTest::newRow("text with a quote") << "O\"Neil's" << FieldKind::String << "'O\"Neil''s'";
        QTest::newRow("empty value is left out") << "" << FieldKind::String << "";
        QTest::newRow("binary is left out") << "abc" << FieldKind::Blob << "";
    }
    void valueLiterals()
    {
        QFETCH(QString, value);
        QFETCH(FieldKind, kind);
        QFETCH(QString, expected);
        QCOMPARE(LogRestore::valueLiteral(SqlDialect::sqlite(), value, kind), expected);
        QCOMPARE(LogRestore::valueLiteral(SqlDialect::postgres(), value, kind), expected);
    }

    // The record history filter finds the log rows of one record of one table.
    void historyFilterFindsRecordRows_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        // The key containing a single quote checks that the filter quotes it.
        QTest::newRow("key with a quote") << "DOVIZ"
                                          << "Q'1";
        QTest::newRow("table name longer than the log keeps") << "DOVIZKURLARIYEDEK"
                                                              << "USD";
    }
    void historyFilterFindsRecordRows()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        TestFixture fx;
        // DOVIZ exists already; the long-named table is created with KODU as its text key.
        if (table != QLatin1String("DOVIZ"))
            fx.exec(QStringLiteral(
                        "CREATE TABLE %1 (KODU VARCHAR(5) NOT NULL PRIMARY KEY, ADI VARCHAR(30))")
                        .arg(table));
        fx.db().eUserCode = Editor;
        TDDSet ds;
        ds.eTableName = table;
        ds.open();
        // Each of the two records is added and then changed, so each has an EKLE and a YENILE row.
        // The "XQZ" record shows the filter leaves out other records of the same table.
        for (const QString &code : {key, QStringLiteral("XQZ")}) {
            ds.append();
            ds.setValue(QStringLiteral("KODU"), code);
            ds.setValue(QStringLiteral("ADI"), QStringLiteral("bir"));
            ds.post();
            ds.edit();
            ds.setValue(QStringLiteral("ADI"), QStringLiteral("iki"));
            ds.post();
        }
        QVERIFY(ds.locate(QStringLiteral("KODU"), key));
        // The filter is built from the first field's text and the table name that the data set
        // reports.
        const QString filter
            = LogRestore::historyFilter(ds.field(0)->asString(), ds.TableNameFind());
        TDDSet history;
        history.eTableName = QStringLiteral("LOGLISTESI");
        history.eFilter = filter;
        history.eOrder = QStringLiteral("LOGID");
        history.open();
        QStringList operations;
        for (history.first(); !history.eof(); history.next())
            operations << history.value(QStringLiteral("ISLEM")).toString();
        // Ordered by LOGID, exactly the two rows of the chosen record must be found.
        QCOMPARE(operations, (QStringList {QStringLiteral("EKLE"), QStringLiteral("YENILE")}));
    }

    // A logged statement goes to the workbench with its quotes back; other rows do not.
    void workbenchText_data()
    {
        // The workbench prompt is asked only for SQLTEST rows with a password set. SQL rows go to
        // the workbench without asking, and SIL rows never go.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("password"); // setting "Rapor Tasarıma Giriş Şifresi"
        QTest::addColumn<QVariant>("typed"); // null: the prompt is cancelled
        QTest::addColumn<QVariant>("expected"); // null: nothing goes to the workbench
        QTest::addColumn<bool>("asked");
        const QVariant none;
        const QString sql = QStringLiteral("SELECT * FROM UYEKART WHERE ADI='Ali' AND SOYADI=''");
        QTest::newRow("slow statement, no password set") << "SQLTEST"
                                                         << "" << none << QVariant(sql) << false;
        QTest::newRow("slow statement, right password")
            << "SQLTEST"
            << "RAPOR1" << QVariant("RAPOR1") << QVariant(sql) << true;
        QTest::newRow("slow statement, wrong password")
            << "SQLTEST"
            << "RAPOR1" << QVariant("YANLIS") << none << true;
        QTest::newRow("slow statement, prompt cancelled") << "SQLTEST"
                                                          << "RAPOR1" << none << none << true;
        QTest::newRow("statement row") << "SQL"
                                       << "" << none << QVariant(sql) << false;
        QTest::newRow("deleted record row") << "SIL"
                                            << "" << none << none << false;
    }
    void workbenchText()
    {
        QFETCH(QString, operation);
        QFETCH(QString, password);
        QFETCH(QVariant, typed);
        QFETCH(QVariant, expected);
        QFETCH(bool, asked);
        TestFixture fx;
        if (!password.isEmpty())
            fx.sdm().ConfigWrite(QStringLiteral("Sistem"),
                                 QStringLiteral("Rapor Tasarıma Giriş Şifresi"), password);
        bool promptShown = false;
        // The prompt is a callback that records that it ran and returns typed, or nullopt for a
        // cancelled prompt.
        PasswordPrompts prompts(
            fx.sdm().settings(), QStringLiteral("anahtar1"), [&](const QString &) {
                promptShown = true;
                return typed.isNull() ? std::nullopt : std::optional<QString>(typed.toString());
            });
        // the statement log keeps statements with their single quotes turned into double ones
        const QString logged
            = QStringLiteral("SELECT * FROM UYEKART WHERE ADI=\"Ali\" AND SOYADI=\"\"");
        // Going by the rows, the logged double quotes come back as single quotes, so ADI="Ali" AND
        // SOYADI="" becomes ADI='Ali' AND SOYADI=''.
        const std::optional<QString> text = LogRestore::workbenchText(operation, logged, prompts);
        QCOMPARE(promptShown, asked);
        // A null expected means workbenchText must return no text at all.
        QCOMPARE(text.has_value(), !expected.isNull());
        if (text)
            QCOMPARE(*text, expected.toString());
    }
};

// No widgets are built here, so a non-GUI application is enough.
QTEST_GUILESS_MAIN(tst_LogRestore)
#include "tst_logrestore.moc"
