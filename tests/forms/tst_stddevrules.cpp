/*
 * Checks the StdDevRules helpers against a TDDSet opened on KRHIZMET. Before each test, init seeds
 * two rows: 7 fills every column, and 9 has only its key and code. The helpers that work on text
 * alone (position text, list filter, delete conflict text) are driven by data tables. The helpers
 * that work on a dataset (copy values, required fields, key errors, counter repair, saving failed
 * records) read the open m_ds or a dataset built inside the test. cleanup releases the dataset
 * before the fixture, the reverse of the order in which init creates them.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "core/IniFile.h"
#include "core/SqlDialect.h"
#include "forms/StdDevRules.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

class tst_StdDevRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Rebuilt by each init; its fields mirror the KRHIZMET columns plus one calculated field,
    // which the copy and save tests expect to be left out.
    std::unique_ptr<TDDSet> m_ds;

    TestFixture &fx() { return *m_fx; }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        // Row 7 fills every column, including the memo, so the copy and save tests have a full
        // record to work from.
        fx().exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HKODU,HIZMETADI,FIYAT,PAKETICERIK) "
                                 "VALUES (7,'MAS','Masaj',120.5,'uzun metin')"));
        // Row 9 leaves HIZMETADI NULL and FIYAT and PAKETICERIK unset, so copyValues finds only
        // HKODU and missingRequired finds HIZMETADI empty.
        fx().exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HKODU,HIZMETADI) VALUES (9,'SAU',NULL)"));
        m_ds = std::make_unique<TDDSet>(nullptr, QStringLiteral("tHizmet"));
        m_ds->eTableName = QStringLiteral("KRHIZMET");
        m_ds->eOrder = QStringLiteral("HIZMETID");
        m_ds->addField(QStringLiteral("HIZMETID"), FieldKind::Integer);
        m_ds->addField(QStringLiteral("HKODU"), FieldKind::String, 15);
        m_ds->addField(QStringLiteral("HIZMETADI"), FieldKind::String, 50);
        m_ds->addField(QStringLiteral("FIYAT"), FieldKind::Float);
        // PAKETICERIK is a Memo field, a kind that copyValues is expected to leave out.
        m_ds->addField(QStringLiteral("PAKETICERIK"), FieldKind::Memo);
        // ETIKET has no table column; OnCalcFields sets it to "x", and saveFailedRecords must
        // still not write it.
        m_ds->addCalculatedField(QStringLiteral("ETIKET"), FieldKind::String, 20);
        m_ds->OnCalcFields = [](TDDSet &ds) { ds.setValue(QStringLiteral("ETIKET"), QStringLiteral("x")); };
        // The label is what missingRequired reports: HIZMETADI appears as "Hizmet Adı", while
        // FIYAT, which has no label, appears by its field name.
        m_ds->setDisplayLabel(QStringLiteral("HIZMETADI"), QStringLiteral("Hizmet Adı"));
        m_ds->open();
    }

    void cleanup()
    {
        // Released in reverse order of creation, so the dataset goes before the fixture's
        // database.
        m_ds.reset();
        m_fx.reset();
    }

    // row is zero-based and saved is the count of saved records, so the text reads row+1 / saved.
    // Row -1 with nothing saved gives 0 / 0. While inserting, the new record counts on both sides
    // whatever row says: row 1 with 3 saved gives 4 / 4.
    void positionText_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("saved");
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<QString>("text");
        QTest::newRow("first of three") << 0 << 3 << false << "1 / 3";
        QTest::newRow("last of three") << 2 << 3 << false << "3 / 3";
        QTest::newRow("empty list") << -1 << 0 << false << "0 / 0";
        QTest::newRow("new record") << 1 << 3 << true << "4 / 4";
    }

    void positionText()
    {
        QFETCH(int, row);
        QFETCH(int, saved);
        QFETCH(bool, inserting);
        QFETCH(QString, text);
        QCOMPARE(StdDevRules::positionText(row, saved, inserting), text);
    }

    // With no filter part, user stays empty and top carries the limit 1000 as text; once any part
    // is given, top is empty. A grid part alone passes through unchanged, while date and tab parts
    // are each wrapped in parentheses and joined with AND.
    void listFilterAndRowLimit_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("top");
        QTest::newRow("nothing: the limit") << "" << "" << "" << "" << "1000";
        QTest::newRow("grid only") << "A=1" << "" << "" << "A=1" << "";
        QTest::newRow("date and tab") << "" << "D BETWEEN 1 AND 2" << "T='x'" << "(D BETWEEN 1 AND 2) AND (T='x')" << "";
    }

    void listFilterAndRowLimit()
    {
        QFETCH(QString, grid);
        QFETCH(QString, date);
        QFETCH(QString, tab);
        QFETCH(QString, user);
        QFETCH(QString, top);
        const auto f = StdDevRules::listFilter(grid, date, tab, 1000);
        QCOMPARE(f.user, user);
        QCOMPARE(f.top, top);
    }

    // The expected text is the fixed prefix plus the referencing table, upper-cased, whenever the
    // message names one. The server case takes the second quoted table (uyegelis, not uyekart).
    // The older server text is recognised from its wording even with class Other, and its dbo.
    // prefix is dropped. The file-engine text names no table, so only the prefix is expected, and
    // an unrelated error gives an empty string.
    void deleteTexts_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("errorClass");
        QTest::addColumn<QString>("text");
        const QString prefix = QStringLiteral("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: ");
        QTest::newRow("server text")
            << "update or delete on table \"uyekart\" violates foreign key constraint \"f\" on table \"uyegelis\""
            << int(SqlErrorClass::ForeignKeyViolation) << prefix + QStringLiteral("UYEGELIS");
        QTest::newRow("file text") << "FOREIGN KEY constraint failed" << int(SqlErrorClass::ForeignKeyViolation) << prefix;
        QTest::newRow("old server text")
            << "DELETE statement conflicted with COLUMN REFERENCE constraint 'FK'. The conflict occurred in table \"dbo.AJANDA\""
            << int(SqlErrorClass::Other) << prefix + QStringLiteral("AJANDA");
        QTest::newRow("another error") << "disk full" << int(SqlErrorClass::Other) << "";
    }

    void deleteTexts()
    {
        QFETCH(QString, error);
        QFETCH(int, errorClass);
        QFETCH(QString, text);
        QCOMPARE(StdDevRules::deleteConflictText(error, SqlErrorClass(errorClass)), text);
    }

    // For record 7, the key HIZMETID, the memo PAKETICERIK and the calculated ETIKET are all
    // excluded, and the remaining fields keep their dataset order.
    void copyTakesTheValuesButNotTheKeyOrMemos()
    {
        QVERIFY(m_ds->locate(QStringLiteral("HIZMETID"), 7));
        const auto values = StdDevRules::copyValues(*m_ds, m_ds->recNo());
        QStringList fields;
        for (const auto &v : values)
            fields << v.field;
        QCOMPARE(fields, (QStringList{QStringLiteral("HKODU"), QStringLiteral("HIZMETADI"), QStringLiteral("FIYAT")}));
        QVERIFY(m_ds->locate(QStringLiteral("HIZMETID"), 9));
        QCOMPARE(StdDevRules::copyValues(*m_ds, m_ds->recNo()).size(), 1); // empty values stay out
    }

    // The list is comma separated with a trailing comma and is checked in list order, so the first
    // empty field wins. YOKALAN is not a dataset field and is passed over. On record 9, HKODU is
    // filled, so HIZMETADI is reported first by its label; in the second call FIYAT comes first
    // and is reported by name. An empty string means every listed field is filled.
    void requiredFieldsInTheirOrder()
    {
        QVERIFY(m_ds->locate(QStringLiteral("HIZMETID"), 9));
        const QString suffix = QStringLiteral(" Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz");
        QCOMPARE(StdDevRules::missingRequired(*m_ds, QStringLiteral("HKODU,YOKALAN,HIZMETADI,FIYAT,")),
                 QStringLiteral("Hizmet Adı") + suffix);
        QCOMPARE(StdDevRules::missingRequired(*m_ds, QStringLiteral("FIYAT,HIZMETADI,")), QStringLiteral("FIYAT") + suffix);
        QCOMPARE(StdDevRules::missingRequired(*m_ds, QStringLiteral("HKODU,")), QString());
    }

    void keyErrorsAndTheRepairQuestion()
    {
        QVERIFY(StdDevRules::hasNumberedKey(*m_ds));
        // canRepairCounter answers true only while appending, and only for a key clash recognised
        // either by its error class or by its text; "disk full" with class Other does not qualify.
        m_ds->append();
        QVERIFY(StdDevRules::canRepairCounter(QStringLiteral("UNIQUE constraint failed: KRHIZMET.HIZMETID"),
                                              SqlErrorClass::UniqueViolation, *m_ds));
        QVERIFY(StdDevRules::canRepairCounter(QStringLiteral("Violation of PRIMARY KEY constraint"), SqlErrorClass::Other, *m_ds));
        QVERIFY(!StdDevRules::canRepairCounter(QStringLiteral("disk full"), SqlErrorClass::Other, *m_ds));
        m_ds->cancel();
        m_ds->edit(); // a record being edited keeps its key
        QVERIFY(!StdDevRules::canRepairCounter(QStringLiteral("UNIQUE constraint failed: KRHIZMET.HIZMETID"),
                                               SqlErrorClass::UniqueViolation, *m_ds));
        m_ds->cancel();

        TDDSet identity(nullptr, QStringLiteral("tIslem"));
        identity.eTableName = QStringLiteral("ISLEMTIP");
        identity.open();
        QVERIFY(!StdDevRules::hasNumberedKey(identity)); // numbered by the database
    }

    // The engines' own messages: a taken key is a key error, a taken card number is not.
    void keyErrorsFromTheDatabase()
    {
        // This row takes UYEID 5 and card K5, so each of the two failing inserts below collides on
        // exactly one of them.
        fx().exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,KARTNO,UYEKISITIPI) VALUES (5,'A','K5','Asil')"));
        TDDSet members(nullptr, QStringLiteral("tUye"));
        members.eTableName = QStringLiteral("UYEKART");
        members.eColumns = QStringLiteral("UYEID,ADI,KARTNO,UYEKISITIPI");
        members.open();
        // Appends and posts a member, returning the engine's message and class when post throws
        // EDatabaseError, or an empty text with class None when it succeeds. Each call is followed
        // by cancel before the next append.
        auto failedInsert = [&](int id, const QString &card) {
            members.append();
            members.setValue(QStringLiteral("UYEID"), id);
            members.setValue(QStringLiteral("KARTNO"), card);
            members.setValue(QStringLiteral("UYEKISITIPI"), QStringLiteral("Asil"));
            try {
                members.post();
            } catch (const EDatabaseError &e) {
                return std::make_pair(e.message(), e.errorClass());
            }
            return std::make_pair(QString(), SqlErrorClass::None);
        };
        const auto takenKey = failedInsert(5, QStringLiteral("K6"));
        QCOMPARE(takenKey.second, SqlErrorClass::UniqueViolation);
        QVERIFY2(StdDevRules::canRepairCounter(takenKey.first, takenKey.second, members), qPrintable(takenKey.first));
        members.cancel();
        // Both clashes carry UniqueViolation, so canRepairCounter has to tell them apart by the
        // message alone: the key column qualifies, the card column does not.
        const auto takenCard = failedInsert(6, QStringLiteral("K5"));
        QCOMPARE(takenCard.second, SqlErrorClass::UniqueViolation);
        QVERIFY2(!StdDevRules::canRepairCounter(takenCard.first, takenCard.second, members), qPrintable(takenCard.first));
        members.cancel();
    }

    // The counter row for KRHIZMET holds 3, so append hands out HIZMETID 3, below the table's
    // highest key 9. repairCounter is expected to return true and move the new key to 10, one
    // above that maximum.
    void repairRestartsTheCounterAboveTheTable()
    {
        fx().exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('KRHIZMET',3)"));
        m_ds->append();
        QCOMPARE(m_ds->value(QStringLiteral("HIZMETID")).toInt(), 3);
        QVERIFY(StdDevRules::repairCounter(*m_ds, fx().sdm().counters()));
        QCOMPARE(m_ds->value(QStringLiteral("HIZMETID")).toInt(), 10);
        // repairedText appends " Hatası Düzeltildi" to the text it is given.
        QCOMPARE(StdDevRules::repairedText(QStringLiteral("E")), QStringLiteral("E Hatası Düzeltildi"));
    }

    // Record 7 is written to KRHIZMET/7.ini under section Kayit1, with values stored as text.
    // FIYAT 120.5 is expected with a comma as the decimal separator, and the calculated ETIKET
    // must be absent.
    void failedRecordsAreKeptInSavedRecs()
    {
        QVERIFY(m_ds->locate(QStringLiteral("HIZMETID"), 7));
        const QString first = StdDevRules::saveFailedRecords(*m_ds, fx().context, true);
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("7.ini"));
        QCOMPARE(QFileInfo(first).dir().dirName(), QStringLiteral("KRHIZMET"));
        IniFile ini(first);
        QVERIFY(ini.load());
        QCOMPARE(ini.sections(), QStringList{QStringLiteral("Kayit1")});
        QCOMPARE(ini.value(QStringLiteral("Kayit1"), QStringLiteral("HIZMETADI")), QStringLiteral("Masaj"));
        QCOMPARE(ini.value(QStringLiteral("Kayit1"), QStringLiteral("FIYAT")), QStringLiteral("120,5"));
        QVERIFY(!ini.hasKey(QStringLiteral("Kayit1"), QStringLiteral("ETIKET")));
        // a second failure of the same record does not overwrite the first copy
        const QString second = StdDevRules::saveFailedRecords(*m_ds, fx().context, false);
        // The second file takes a _2 suffix and is expected to hold two sections.
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("7_2.ini"));
        IniFile all(second);
        QVERIFY(all.load());
        QCOMPARE(all.sections().size(), 2);
    }
};

QTEST_MAIN(tst_StdDevRules)
#include "tst_stddevrules.moc"
