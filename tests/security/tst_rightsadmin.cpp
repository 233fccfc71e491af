/*
 * Checks RightsAdmin against a real database. It fills a group's USERD rights rows from the
 * caption capture file, runs the bulk flag commands on a rights list, adds missing group and user
 * codes to a form, copies rights between codes, hashes a password typed on the user page, and
 * refuses printing. The anonymous-namespace helpers insert USER and USERD rows with literal SQL.
 * They read rights back as "FORM: flags" strings, so a test can compare a whole code's rows in one
 * QCOMPARE. Each test builds its own TestFixture, and user-visible texts, questions and confirm
 * answers go through fx.ui.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "security/PasswordHash.h"
#include "security/PasswordPrompts.h"
#include "security/PasswordProtector.h"
#include "security/RightsAdmin.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// The nine USERD flag columns, in the order addRightsRow writes values, rowsOf prints them and
// every expected flag string in the data tables lists them. Reordering this list silently reorders
// all of those.
const QString Flags = QStringLiteral("LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR");

// Takes the path from RightsAdmin itself, so the tests write exactly the file addAllModules reads.
// Truncate makes a later call replace the text instead of appending to it.
void writeCaptureFile(TestFixture &fx, const QByteArray &text)
{
    QFile f(RightsAdmin(fx.sdm()).captureFilePath());
    // QVERIFY in a void helper only returns from the helper on failure; the calling test goes on
    // and then fails on its own checks.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

void addUserRow(TestFixture &fx, const QString &code, const QVariant &isGroup, int level = 0)
{
    // The code fills both KODU and ADI and level goes to YETKISI. A null isGroup writes NULL into
    // YGRUBU (as for U2 in addCodesToForm); otherwise its int value is written.
    fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,YETKISI,YGRUBU) VALUES (%1,%1,%2,%3)")
                .arg(SqlDialect::quote(code))
                .arg(level)
                .arg(isGroup.isNull() ? QStringLiteral("NULL") : QString::number(isGroup.toInt())));
}

// A USERD row; flags in the order of Flags, a null entry writing NULL.
void addRightsRow(TestFixture &fx, const QVariant &code, const QString &form,
                  const QVariantList &flags)
{
    // Callers must pass exactly nine values, one per Flags column, or the INSERT has fewer values
    // than columns. A null code writes a row with NULL KODU.
    QStringList values;
    for (const QVariant &f : flags)
        values << (f.isNull() ? QStringLiteral("NULL") : QString::number(f.toInt()));
    fx.exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,%1) VALUES (%2,%3,%4)")
                .arg(Flags,
                     code.isNull() ? QStringLiteral("NULL") : SqlDialect::quote(code.toString()),
                     SqlDialect::quote(form), values.join(QLatin1Char(','))));
}

QVariantList allFlags(int value)
{
    // Nine copies of value, one per flag column; allFlags(0) is a row with every right off.
    return QVariantList(9, value);
}

// The rights rows of a code, each as "FORM: flag flag ..." (NULL as "-"), ordered by form.
QStringList rowsOf(TestFixture &fx, const QString &code)
{
    QStringList out;
    // Rows come back ordered by FORM and then USERDID, so two rows of one form keep their insert
    // order. Column 0 is FORM and columns 1 to 9 are the flags in Flags order.
    QSqlQuery q = fx.db().query();
    if (!fx.db().exec(
            q,
            QStringLiteral("SELECT FORM,%1 FROM USERD WHERE KODU=%2 ORDER BY FORM,USERDID")
                .arg(Flags, SqlDialect::quote(code)))) {
        // On a failing query the warning names the database error and an empty list is returned,
        // so the caller's comparison fails instead of the test reading a broken query.
        qWarning("%s", qPrintable(fx.db().lastError().text()));
        return out;
    }
    while (q.next()) {
        QStringList flags;
        for (int i = 1; i <= 9; ++i)
            flags << (q.value(i).isNull() ? QStringLiteral("-")
                                          : QString::number(q.value(i).toInt()));
        out << q.value(0).toString() + QStringLiteral(": ") + flags.join(QLatin1Char(' '));
    }
    return out;
}

QString row(const QString &form, const QString &flags)
{
    // Builds an expected line in exactly the "FORM: flags" format rowsOf produces.
    return form + QStringLiteral(": ") + flags;
}

QStringList sorted(QStringList list)
{
    // Takes the list by value and sorts the copy. Tests wrap both sides in sorted() where the
    // database's ORDER BY collation for captions such as "Üye Kartı" may not match QString
    // ordering.
    list.sort();
    return list;
}

} // namespace

class tst_RightsAdmin : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function in this class.
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    // Every captured caption gets a row and a menu row; running it again adds nothing.
    void addAllModulesTwice_data()
    {
        QTest::addColumn<QString>("setting"); // "Hakların Sil haric hepsi TRUE gelsin"
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>(
            "formFlags"); // LISTE EKLE YENILE SIL SEC COGALT YAZDIR DETAY RAPOR
        // Expected form-row flags by level while the setting is "1": LISTE from level 1, EKLE and
        // YENILE from level 3, SIL from level 4, and SEC through RAPOR at every listed level. With
        // the setting "0" the form row's flags stay NULL, while the Menu rows are all 1 in every
        // case.
        QTest::newRow("flags from level 0") << "1" << 0 << "0 0 0 0 1 1 1 1 1";
        QTest::newRow("flags from level 1") << "1" << 1 << "1 0 0 0 1 1 1 1 1";
        QTest::newRow("flags from level 3") << "1" << 3 << "1 1 1 0 1 1 1 1 1";
        QTest::newRow("flags from level 4") << "1" << 4 << "1 1 1 1 1 1 1 1 1";
        QTest::newRow("flags from level 7") << "1" << 7 << "1 1 1 1 1 1 1 1 1";
        QTest::newRow("setting off: flags stay empty") << "0" << 7 << "- - - - - - - - -";
    }
    void addAllModulesTwice()
    {
        QFETCH(QString, setting);
        QFETCH(int, level);
        QFETCH(QString, formFlags);
        TestFixture fx;
        // The setting is written before RightsAdmin is built and addAllModules is called, so the
        // call sees the row's value.
        fx.sdm().ConfigWrite(QStringLiteral("Yetkilendirme"),
                             QStringLiteral("Hakların Sil haric hepsi TRUE gelsin"), setting);
        // KASA is a group row (YGRUBU 1) with the row's level in YETKISI.
        addUserRow(fx, QStringLiteral("KASA"), 1, level);
        // line ends of both kinds, an empty line, a caption listed twice, blanks around one
        writeCaptureFile(
            fx,
            QStringLiteral("Üye Kartı\r\nKasa Listesi\n\nÜye Kartı\n  Rezervasyon Listesi  \n")
                .toUtf8());
        const QString all = QStringLiteral("1 1 1 1 1 1 1 1 1");
        // Three distinct captions survive trimming and de-duplication, and each gets a form row
        // and a "<caption> Menu" row, which gives the six rows counted as added below.
        const QStringList expected {row(QStringLiteral("Kasa Listesi"), formFlags),
                                    row(QStringLiteral("Kasa Listesi Menu"), all),
                                    row(QStringLiteral("Rezervasyon Listesi"), formFlags),
                                    row(QStringLiteral("Rezervasyon Listesi Menu"), all),
                                    row(QStringLiteral("Üye Kartı"), formFlags),
                                    row(QStringLiteral("Üye Kartı Menu"), all)};
        RightsAdmin admin(fx.sdm());

        const RightsAdmin::ModulesResult first = admin.addAllModules(QStringLiteral("KASA"), level);
        QVERIFY(first.fileFound);
        QCOMPARE(first.added, 6);
        QCOMPARE(first.failed, 0);
        QCOMPARE(sorted(rowsOf(fx, QStringLiteral("KASA"))), sorted(expected));

        // The second run over the same file must find all six rows present and add none, leaving
        // the table exactly as after the first run.
        const RightsAdmin::ModulesResult second
            = admin.addAllModules(QStringLiteral("KASA"), level);
        QCOMPARE(second.added, 0);
        QCOMPARE(sorted(rowsOf(fx, QStringLiteral("KASA"))), sorted(expected));
        QVERIFY(fx.ui.messages.isEmpty());
    }

    // Rows the group has keep their flags; rows of other groups do not count; only the exact
    // caption counts as present.
    void addAllModulesKeepsExistingRows()
    {
        TestFixture fx;
        // A group at level 7, so any form row it gains gets every flag set to 1 (as the level 7
        // data row shows).
        addUserRow(fx, QStringLiteral("KASA"), 1, 7);
        addRightsRow(fx, QStringLiteral("KASA"), QStringLiteral("Kasa Listesi"), allFlags(0));
        // Differs from "Üye Kartı Menu" only in letter case. It is not taken as that caption's
        // menu row, so a new "Üye Kartı Menu" row is added next to it.
        addRightsRow(fx, QStringLiteral("KASA"), QStringLiteral("ÜYE KARTI Menu"), allFlags(0));
        // The same caption under another code, which must neither count as KASA's row nor be
        // changed.
        addRightsRow(fx, QStringLiteral("DIGER"), QStringLiteral("Üye Kartı"), allFlags(0));
        // The second caption is given as raw UTF-8 bytes rather than through QStringLiteral.
        writeCaptureFile(fx, "Kasa Listesi\n\xc3\x9cye Kart\xc4\xb1\n");

        const RightsAdmin::ModulesResult r
            = RightsAdmin(fx.sdm()).addAllModules(QStringLiteral("KASA"), 7);
        // The three new rows are "Kasa Listesi Menu", "Üye Kartı" and "Üye Kartı Menu". The
        // existing "Kasa Listesi" row keeps its zeros.
        QCOMPARE(r.added, 3);
        const QString all = QStringLiteral("1 1 1 1 1 1 1 1 1");
        const QString none = QStringLiteral("0 0 0 0 0 0 0 0 0");
        const QStringList expected {row(QStringLiteral("Kasa Listesi"), none),
                                    row(QStringLiteral("Kasa Listesi Menu"), all),
                                    row(QStringLiteral("ÜYE KARTI Menu"), none),
                                    row(QStringLiteral("Üye Kartı"), all),
                                    row(QStringLiteral("Üye Kartı Menu"), all)};
        QCOMPARE(sorted(rowsOf(fx, QStringLiteral("KASA"))), sorted(expected));
        QCOMPARE(rowsOf(fx, QStringLiteral("DIGER")),
                 QStringList {row(QStringLiteral("Üye Kartı"), none)});
    }

    void addAllModulesWithoutCaptureFile()
    {
        TestFixture fx;
        addUserRow(fx, QStringLiteral("KASA"), 1, 7);
        const RightsAdmin::ModulesResult r
            = RightsAdmin(fx.sdm()).addAllModules(QStringLiteral("KASA"), 7);
        // With no capture file nothing is read or written. The only effect is the single message
        // naming the file and the capture setting.
        QVERIFY(!r.fileFound);
        QCOMPARE(r.added, 0);
        QCOMPARE(fx.ui.texts(),
                 QStringList {QStringLiteral(
                     "Modül Tanımlama Dosyası Users.Cfg Bulunamıyor, Çalışma "
                     "Parametrelerinden Form Adı Kaydet Modunu Aktif hale getiriniz.")});
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM USERD")).toInt(), 0);
    }

    // The commands that set all nine flags of the current rights row.
    void rowFlagCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("hasRows");
        QTest::addColumn<QString>("message"); // shown on an empty list
        QTest::addColumn<QString>("flags"); // of the first row afterwards
        // The group commands (setAllFlags) stay silent on an empty list, while the editor commands
        // show a message. The rows below carry both messages exactly as the code shows them.
        QTest::newRow("group list: grant") << "group grant" << true << ""
                                           << "1 1 1 1 1 1 1 1 1";
        QTest::newRow("group list: revoke") << "group revoke" << true << ""
                                            << "0 0 0 0 0 0 0 0 0";
        QTest::newRow("group list: empty") << "group grant" << false << ""
                                           << "";
        QTest::newRow("editor: grant") << "grant" << true << ""
                                       << "1 1 1 1 1 1 1 1 1";
        QTest::newRow("editor: revoke") << "revoke" << true << ""
                                        << "0 0 0 0 0 0 0 0 0";
        QTest::newRow("editor: grant on an empty list")
            << "grant" << false << "Önce Grup ve Kullanıcıları Ekleyiniz..."
            << "";
        QTest::newRow("editor: revoke on an empty list")
            << "revoke" << false << "Önce Grup ve Kullaıcıları Ekleyiniz..."
            << "";
    }
    void rowFlagCommands()
    {
        QFETCH(QString, command);
        QFETCH(bool, hasRows);
        QFETCH(QString, message);
        QFETCH(QString, flags);
        TestFixture fx;
        // The apostrophe makes editorFilter quote the caption; an unquoted caption would break the
        // filter's SQL.
        const QString caption = QStringLiteral("Üye'nin Kartı");
        // Mixes 1, 0, NULL and -1 so that a row left alone reads "1 0 - 1 0 1 0 1 -1". Any write
        // to it, even a partial one, shows up in the comparison.
        const QVariantList mixed {1, 0, QVariant(), 1, 0, 1, 0, 1, -1};
        if (hasRows) {
            addRightsRow(fx, QStringLiteral("A"), caption, mixed);
            // Under another code and with the " Menu" suffix, this row still matches editorFilter:
            // with rows present the dataset holds two rows, A's caption row and B's menu row.
            addRightsRow(fx, QStringLiteral("B"), caption + QStringLiteral(" Menu"), mixed);
        }
        // Added in every case and never matched by the filter, so it proves the commands touch
        // only the open dataset's rows.
        addRightsRow(fx, QStringLiteral("A"), QStringLiteral("Başka Form"), mixed);
        TDDSet rows;
        rows.eTableName = QStringLiteral("USERD");
        rows.eFilter = RightsAdmin::editorFilter(caption);
        // Ordering by KODU makes A's caption row the current row when the command runs.
        rows.eOrder = QStringLiteral("KODU");
        rows.open();
        QCOMPARE(rows.recordCount(), hasRows ? 2 : 0);

        bool done;
        // Every branch assigns done, so it is never read uninitialised.
        if (command == QLatin1String("group grant"))
            done = RightsAdmin::setAllFlags(rows, true);
        else if (command == QLatin1String("group revoke"))
            done = RightsAdmin::setAllFlags(rows, false);
        else if (command == QLatin1String("grant"))
            done = RightsAdmin::grantAllToRow(rows);
        else
            done = RightsAdmin::revokeAllFromRow(rows);

        QCOMPARE(done, hasRows);
        QCOMPARE(fx.ui.texts(), message.isEmpty() ? QStringList() : QStringList {message});
        const QString untouched = QStringLiteral("1 0 - 1 0 1 0 1 -1");
        if (hasRows) {
            QCOMPARE(rows.recNo(), 1); // on to the next row
            // Only the current row, A's caption row, takes the new flags. B's menu row, next in
            // the dataset, still holds the mixed values.
            QCOMPARE(
                rowsOf(fx, QStringLiteral("A")),
                (QStringList {row(QStringLiteral("Başka Form"), untouched), row(caption, flags)}));
            QCOMPARE(rowsOf(fx, QStringLiteral("B")),
                     QStringList {row(caption + QStringLiteral(" Menu"), untouched)});
        } else {
            QCOMPARE(rowsOf(fx, QStringLiteral("A")),
                     QStringList {row(QStringLiteral("Başka Form"), untouched)});
        }
    }

    // "Grupları Ekle" and "Kullanıcıları Ekle": rows for the codes the form lacks, all flags 1.
    void addCodesToForm_data()
    {
        QTest::addColumn<bool>("groups");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("added");
        QTest::addColumn<QStringList>("codes"); // codes with a row of the form afterwards
        // added is the number of rows made; -1 when the confirm question is declined. codes lists
        // every non-null code with a row of the caption afterwards, in KODU order.
        QTest::newRow("groups") << true << true
                                << "Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?" << 1
                                << QStringList {"G1", "G2"};
        QTest::newRow("groups, declined")
            << true << false << "Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?" << -1
            << QStringList {"G1"};
        QTest::newRow("users") << false << true
                               << "Listede Olmayan Kullanıcılar Eklenecektir; Emin misiniz ?" << 2
                               << QStringList {"G1", "U1", "U2"};
        QTest::newRow("users, declined")
            << false << false << "Listede Olmayan Kullanıcılar Eklenecektir; Emin misiniz ?" << -1
            << QStringList {"G1"};
    }
    void addCodesToForm()
    {
        QFETCH(bool, groups);
        QFETCH(bool, answer);
        QFETCH(QString, question);
        QFETCH(int, added);
        QFETCH(QStringList, codes);
        TestFixture fx;
        const QString caption = QStringLiteral("Kasa'nın Listesi");
        // G1 and G2 are groups (YGRUBU 1). U1 has YGRUBU 0 and U2 has NULL, and both count as
        // users: the users case adds rows for both.
        addUserRow(fx, QStringLiteral("G1"), 1, 3);
        addUserRow(fx, QStringLiteral("G2"), 1, 5);
        addUserRow(fx, QStringLiteral("U1"), 0);
        addUserRow(fx, QStringLiteral("U2"), QVariant());
        // G1 already has the form's row, so the groups case adds only G2 and leaves G1's zeros as
        // they are.
        addRightsRow(fx, QStringLiteral("G1"), caption, allFlags(0));
        // a row without a code must not hide the codes that lack a row
        addRightsRow(fx, QVariant(), caption, allFlags(0));
        // a row of the menu or another form does not count as the form's row
        addRightsRow(fx, QStringLiteral("G2"), caption + QStringLiteral(" Menu"), allFlags(0));
        // U1's only row belongs to another form, so U1 still gets a row of the caption in the
        // users case.
        addRightsRow(fx, QStringLiteral("U1"), QStringLiteral("Başka Form"), allFlags(0));
        TDDSet rows;
        rows.eTableName = QStringLiteral("USERD");
        // Matches the form rows except the code-less one. After the call, the same filter yields
        // one row per code listed in codes.
        rows.eFilter = QStringLiteral("KODU IS NOT NULL AND FORM=") + SqlDialect::quote(caption);
        rows.open();
        // Queued before the call: the add method asks exactly one question and takes this answer
        // from the queue.
        fx.ui.confirmAnswers.enqueue(answer);

        RightsAdmin admin(fx.sdm());
        const int n
            = groups ? admin.addGroupsToForm(caption, &rows) : admin.addUsersToForm(caption, &rows);
        QCOMPARE(n, added);
        QCOMPARE(fx.ui.questions, QStringList {question});
        // The call reopens the dataset, so recordCount includes the rows just inserted.
        QCOMPARE(rows.recordCount(), codes.size()); // reopened
        QStringList got;
        QSqlQuery q = fx.db().query();
        QVERIFY(fx.db().exec(
            q,
            QStringLiteral(
                "SELECT KODU,%1 FROM USERD WHERE KODU IS NOT NULL AND FORM=%2 ORDER BY KODU")
                .arg(Flags, SqlDialect::quote(caption))));
        while (q.next()) {
            got << q.value(0).toString();
            // G1's row existed before and keeps its zeros. Each row the call inserted must have
            // all nine flags at 1.
            if (q.value(0).toString() != QLatin1String("G1")) {
                for (int i = 1; i <= 9; ++i)
                    QCOMPARE(q.value(i).toInt(), 1);
            }
        }
        QCOMPARE(got, codes);
    }

    // The rows of one group replace another's for the same forms; its other rows stay.
    void copyRights_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("copied");
        QTest::addColumn<QStringList>("targetRows");
        const QString all = QStringLiteral("1 1 1 1 1 1 1 1 1");
        const QString none = QStringLiteral("0 0 0 0 0 0 0 0 0");
        const QString mixed = QStringLiteral("1 0 - 1 0 1 0 1 0");
        // From KASA to RESEPSIYON, two rows are copied. RESEPSIYON's "Üye Kartı" takes KASA's
        // all-1 flags, "Kasa Listesi" arrives with its NULL still NULL, and "Ajanda", which KASA
        // lacks, stays at zero.
        QTest::newRow("copied") << "KASA"
                                << "RESEPSIYON" << 2
                                << QStringList {row(QStringLiteral("Ajanda"), none),
                                                row(QStringLiteral("Kasa Listesi"), mixed),
                                                row(QStringLiteral("Üye Kartı"), all)};
        // Copying a code onto itself and copying from an empty code both return -1 and leave the
        // target's rows as they were.
        QTest::newRow("to itself: nothing")
            << "KASA"
            << "KASA" << -1
            << QStringList {row(QStringLiteral("Kasa Listesi"), mixed),
                            row(QStringLiteral("Üye Kartı"), all)};
        QTest::newRow("from nobody: nothing")
            << ""
            << "RESEPSIYON" << -1
            << QStringList {row(QStringLiteral("Ajanda"), none),
                            row(QStringLiteral("Üye Kartı"), none)};
    }
    void copyRights()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, copied);
        QFETCH(QStringList, targetRows);
        TestFixture fx;
        addRightsRow(fx, QStringLiteral("KASA"), QStringLiteral("Kasa Listesi"),
                     {1, 0, QVariant(), 1, 0, 1, 0, 1, 0});
        addRightsRow(fx, QStringLiteral("KASA"), QStringLiteral("Üye Kartı"), allFlags(1));
        addRightsRow(fx, QStringLiteral("RESEPSIYON"), QStringLiteral("Üye Kartı"), allFlags(0));
        addRightsRow(fx, QStringLiteral("RESEPSIYON"), QStringLiteral("Ajanda"), allFlags(0));

        QCOMPARE(RightsAdmin(fx.sdm()).copyRights(from, to), copied);
        QCOMPARE(rowsOf(fx, to), targetRows);
        // The source keeps its two rows in every case, so copying never moves or deletes them.
        QCOMPARE(rowsOf(fx, QStringLiteral("KASA")).size(), 2);
        // No case, including the two that copy nothing, leaves a transaction open.
        QVERIFY(!fx.db().inTransaction());
    }

    // A password typed on the user's record page is stored as a hash.
    void passwordsStoredHashed_data()
    {
        QTest::addColumn<QVariant>("stored"); // existing user's SIFRESI; invalid: a new user
        QTest::addColumn<QVariant>("typed"); // null: the password box is not touched
        QTest::addColumn<bool>("hashedAfter");
        QTest::addColumn<QString>("password"); // what the user logs in with afterwards
        const QVariant none;
        // An empty typed password is still stored as a hash; only a new user whose password box is
        // never set keeps an unhashed value. Both log in with "".
        QTest::newRow("new user with a password") << none << QVariant("GIZLI1") << true << "GIZLI1";
        QTest::newRow("new user with an empty password") << none << QVariant("") << true << "";
        QTest::newRow("new user without a password") << none << none << false << "";
        QTest::newRow("clear password changed")
            << QVariant("ESKI") << QVariant("YENI2") << true << "YENI2";
        QTest::newRow("clear password untouched stays as it is")
            << QVariant("ESKI") << none << false << "ESKI";
    }
    void passwordsStoredHashed()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, typed);
        QFETCH(bool, hashedAfter);
        QFETCH(QString, password);
        TestFixture fx;
        // An existing user stores a clear password with SIFRESIFRELI 0 and YGRUBU 0.
        if (stored.isValid())
            fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,SIFRESI,SIFRESIFRELI,YGRUBU) "
                                   "VALUES ('AYSE','Ayşe',%1,0,0)")
                        .arg(SqlDialect::quote(stored.toString())));
        TDDSet users;
        users.eTableName = QStringLiteral("USER");
        users.eFilter = RightsAdmin::userListFilter();
        // OnNewRecord runs on append and BeforePost runs inside post, before the row is written.
        // hashTypedPassword only changes SIFRESI when the box was set, as the "untouched" case
        // shows.
        users.OnNewRecord = [](TDDSet &ds) { RightsAdmin::newUser(ds); };
        users.BeforePost = [](TDDSet &ds) { RightsAdmin::hashTypedPassword(ds); };
        users.open();
        if (stored.isValid()) {
            users.edit();
        } else {
            users.append();
            users.setValue(QStringLiteral("KODU"), QStringLiteral("AYSE"));
        }
        // Set in every case, so the edit and append paths both post a changed record even when the
        // password box is left alone.
        users.setValue(QStringLiteral("GOREVI"), QStringLiteral("KASA"));
        if (!typed.isNull())
            users.setValue(QStringLiteral("SIFRESI"), typed.toString());
        users.post();

        QSqlQuery q = fx.db().query();
        QVERIFY(fx.db().exec(
            q,
            QStringLiteral("SELECT SIFRESI,SIFRESIFRELI,YGRUBU FROM \"USER\" WHERE KODU='AYSE'")));
        QVERIFY(q.next());
        QCOMPARE(PasswordProtector::isProtectedFlag(q.value(1)), hashedAfter);
        QCOMPARE(PasswordHash::isHash(q.value(0).toString()), hashedAfter);
        // After post YGRUBU is 0, both for the inserted user and for a new one that newUser set
        // up.
        QCOMPARE(q.value(2).toInt(), 0);
        const QString passphrase = PasswordPrompts::passphrase(fx.sdm().connection());
        // checkUser takes the stored value and its flag, so the typed password must match whether
        // it is stored clear or hashed. The next line's appended "X" must fail, so the match
        // cannot come from accepting any input.
        QVERIFY(PasswordHash::checkUser(password, q.value(0), q.value(1), passphrase).matches);
        QVERIFY(!PasswordHash::checkUser(password + QLatin1Char('X'), q.value(0), q.value(1), passphrase).matches);
    }

    void printRefused()
    {
        TestFixture fx;
        // refusePrint is static and needs no RightsAdmin; it shows the one message checked below.
        RightsAdmin::refusePrint();
        QCOMPARE(fx.ui.texts(),
                 QStringList {QStringLiteral("Güvenlik Açısından Bu Bilgiler Yazdırılamaz")});
    }
};

// Builds a QCoreApplication-based main that runs every private slot of tst_RightsAdmin.
QTEST_GUILESS_MAIN(tst_RightsAdmin)
#include "tst_rightsadmin.moc"
