#include "TestFixture.h"

#include "core/CoreServices.h"
#include "core/DDSet.h"
#include "core/DDSetModel.h"
#include "core/IniFile.h"
#include "core/SettingsStore.h"
#include "core/SqlDialect.h"
#include "forms/ui/TFStdAdo.h"
#include "forms/ui/TFStdDev.h"
#include "security/PasswordPrompts.h"

#include <QAction>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

// A small list of the transaction types.
class TFTestIslem : public TFStdAdo
{
public:
    TFTestIslem()
    {
        setObjectName(QStringLiteral("FTestIslem"));
        setWindowTitle(QStringLiteral("Test İşlem Tanımları"));
        TableName = QStringLiteral("ISLEMTIP");
        KeyFields = QStringLiteral("ID");
        Columns = {{QStringLiteral("ISLEMADI"), QStringLiteral("İşlem")},
                   {QStringLiteral("TIPI"), QStringLiteral("Tipi")},
                   {QStringLiteral("FIYAT"), QStringLiteral("Fiyat")}};
        SearchField = QStringLiteral("ISLEMADI");
        tDBG->eOrder = QStringLiteral("ISLEMADI");
    }
};

// Notes of members, with a date filter.
class TFTestNot : public TFStdAdo
{
public:
    TFTestNot()
    {
        setObjectName(QStringLiteral("FTestNot"));
        setWindowTitle(QStringLiteral("Test Notlar"));
        TableName = QStringLiteral("UYENOTLAR");
        Columns = {{QStringLiteral("TARIH"), QStringLiteral("Tarih")},
                   {QStringLiteral("NOTLAR"), QStringLiteral("Not")}};
        tDBG->eOrder = QStringLiteral("NOTLAR");
    }
};

} // namespace

class TestStdAdo : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

    void seed(const QString &name, const QString &tip, const QString &fiyat)
    {
        fx().exec(QStringLiteral("INSERT INTO ISLEMTIP (ISLEMADI,TIPI,FIYAT) VALUES (%1,%2,%3)")
                      .arg(SqlDialect::quote(name), SqlDialect::quote(tip), fiyat));
    }

    static QStringList names(TFStdAdo &form)
    {
        QStringList out;
        TDDSet *ds = form.tDBG;
        const int col = ds->fieldByName(QStringLiteral("ISLEMADI"))->index();
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->rowValue(r, col).toString();
        return out;
    }

    QString tnmValue(const QString &section, const QString &key)
    {
        IniFile ini(core().settings->tnmPath(QStringLiteral("FTestIslem")));
        ini.load();
        return ini.value(section, key);
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().context.sessionLevel = 7;
        fx().context.userGroup = QStringLiteral("ADMIN");
        fx().context.rightsChecking = false;
        seed(QStringLiteral("MASAJ"), QStringLiteral("HIZMET"), QStringLiteral("150"));
        seed(QStringLiteral("SAUNA"), QStringLiteral("HIZMET"), QStringLiteral("80"));
        seed(QStringLiteral("O'NEIL KURS"), QStringLiteral("KURS"), QStringLiteral("300"));
        seed(QStringLiteral("HAVLU"), QStringLiteral("SATIS"), QStringLiteral("10"));
        fx().ui.clear();
    }

    void cleanup()
    {
        PasswordPrompts::installedPrompt() = nullptr;
        m_fx.reset();
    }

    void opensWithCountAndRowLimit()
    {
        {
            TFTestIslem form;
            form.show();
            QCOMPARE(form.tDBG->recordCount(), 4);
            QCOMPARE(form.LCount->text(), QStringLiteral("Toplam : 4 Kayıt"));
            QVERIFY(
                !form.DBG->isColumnHidden(form.dsDBG->columnOfField(QStringLiteral("ISLEMADI"))));
            QVERIFY(form.DBG->isColumnHidden(form.dsDBG->columnOfField(QStringLiteral("ID"))));
            QVERIFY(form.filterBox(QStringLiteral("TIPI")));
        }
        TFTestIslem limited;
        limited.MaxKayit = 2;
        limited.show();
        QCOMPARE(limited.tDBG->recordCount(), 2);
        QCOMPARE(limited.LCount->text(),
                 QStringLiteral("İlk 2 Kayıt ... Hepsi İçin % İle Filitreleyiniz... "));
        // a filter lifts the limit
        limited.filterBox(QStringLiteral("TIPI"))->setText(QStringLiteral("%"));
        limited.applyFilter();
        QCOMPARE(limited.tDBG->recordCount(), 4);
    }

    void openingRepairsAnOlderTable_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("repaired") << true;
        QTest::newRow("declined") << false;
    }

    void openingRepairsAnOlderTable()
    {
        QFETCH(bool, agree);
        fx().ui.confirmAnswers.enqueue(agree);
        TFTestIslem form;
        form.tDBG->addField(QStringLiteral("ID"), FieldKind::Integer);
        form.tDBG->addField(QStringLiteral("ISLEMADI"), FieldKind::String, 50);
        form.tDBG->addField(QStringLiteral("TIPI"), FieldKind::String, 15);
        form.tDBG->addField(QStringLiteral("FIYAT"), FieldKind::Currency);
        form.tDBG->addField(QStringLiteral("ACIKLAMA"), FieldKind::String, 40);
        form.tDBG->eColumns = QStringLiteral("ID,ISLEMADI,TIPI,FIYAT,ACIKLAMA");
        form.show();
        QVERIFY(fx().ui.questions.last().startsWith(QStringLiteral(
            "Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?\n\nHata Mesajı : ")));
        QCOMPARE(form.tDBG->isActive(), agree);
        QCOMPARE(form.tDBG->recordCount(), agree ? 4 : 0);
        if (agree) {
            fx().exec(QStringLiteral("UPDATE ISLEMTIP SET ACIKLAMA='X' WHERE ISLEMADI='SAUNA'"));
            QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP WHERE ACIKLAMA='X'"))
                         .toInt(),
                     1);
        }
    }

    void englishSessionCount()
    {
        fx().setSessionLanguage(QStringLiteral("EN"));
        TFTestIslem form;
        form.show();
        QCOMPARE(form.LCount->text(), QStringLiteral("Total : 4 Records"));
    }

    void filterPanel_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("text prefix") << "ISLEMADI"
                                     << "MA" << QStringList {"MASAJ"};
        QTest::newRow("text equal") << "TIPI"
                                    << "=KURS" << QStringList {"O'NEIL KURS"};
        QTest::newRow("text not equal") << "TIPI"
                                        << "<>HIZMET" << QStringList {"HAVLU", "O'NEIL KURS"};
        QTest::newRow("quote in text") << "ISLEMADI"
                                       << "O'NE" << QStringList {"O'NEIL KURS"};
        QTest::newRow("number default equal") << "FIYAT"
                                              << "80" << QStringList {"SAUNA"};
        QTest::newRow("number at least") << "FIYAT"
                                         << ">=150" << QStringList {"MASAJ", "O'NEIL KURS"};
        QTest::newRow("number below") << "FIYAT"
                                      << "<80" << QStringList {"HAVLU"};
        QTest::newRow("no number adds no term")
            << "FIYAT"
            << "abc" << QStringList {"HAVLU", "MASAJ", "O'NEIL KURS", "SAUNA"};
        QTest::newRow("hostile or") << "ISLEMADI"
                                    << "x' OR '1'='1" << QStringList {};
        QTest::newRow("hostile statement") << "TIPI"
                                           << "=x'; DELETE FROM ISLEMTIP; --" << QStringList {};
        QTest::newRow("hostile number")
            << "FIYAT"
            << "1 OR 1=1" << QStringList {"HAVLU", "MASAJ", "O'NEIL KURS", "SAUNA"};
    }

    void filterPanel()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        TFTestIslem form;
        form.show();
        form.filterBox(field)->setText(typed);
        QTest::keyClick(form.filterBox(field), Qt::Key_Return);
        QCOMPARE(names(form), expected);
        QCOMPARE(form.LCount->text(), QStringLiteral("Toplam : %1 Kayıt").arg(expected.size()));
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP")).toInt(), 4);
        // clearing the filters shows every row again
        form.SBSil->click();
        QCOMPARE(form.tDBG->recordCount(), 4);
        QVERIFY(form.filterBox(field)->text().isEmpty());
    }

    void filtersAreAnded()
    {
        TFTestIslem form;
        form.show();
        form.filterBox(QStringLiteral("TIPI"))->setText(QStringLiteral("HIZ"));
        form.filterBox(QStringLiteral("FIYAT"))->setText(QStringLiteral(">100"));
        form.btnFilitrele->click();
        QCOMPARE(names(form), QStringList {QStringLiteral("MASAJ")});
    }

    void searchBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("current");
        QTest::newRow("prefix") << "sau" << true << "SAUNA";
        QTest::newRow("quote") << "o'n" << true << "O'NEIL KURS";
        QTest::newRow("no match") << "ZZZ" << false << "HAVLU";
        QTest::newRow("hostile") << "' OR 1=1 --" << false << "HAVLU";
    }

    void searchBox()
    {
        QFETCH(QString, typed);
        QFETCH(bool, found);
        QFETCH(QString, current);
        TFTestIslem form;
        form.show();
        form.tDBG->first();
        form.EAra->setText(typed);
        form.BBul->click();
        QCOMPARE(form.tDBG->value(QStringLiteral("ISLEMADI")).toString(), current);
        QCOMPARE(form.search(typed), found);
        QCOMPARE(form.tDBG->recordCount(), 4);
    }

    void typingSearchesSmallLists()
    {
        TFTestIslem form;
        form.show();
        form.tDBG->first();
        QTest::keyClicks(form.EAra, QStringLiteral("MAS"));
        QCOMPARE(form.tDBG->value(QStringLiteral("ISLEMADI")).toString(), QStringLiteral("MASAJ"));
        // above the threshold typing alone does not search
        core().settings->ConfigWrite(
            QStringLiteral("Genel Tanimlar"),
            QStringLiteral("NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi"),
            QStringLiteral("2"));
        form.tDBG->first();
        form.EAra->clear();
        QTest::keyClicks(form.EAra, QStringLiteral("SAU"));
        QCOMPARE(form.tDBG->value(QStringLiteral("ISLEMADI")).toString(), QStringLiteral("HAVLU"));
    }

    void extraFilter_data()
    {
        QTest::addColumn<QString>("password"); // the stored operation password
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("label");
        const QStringList all {"HAVLU", "MASAJ", "O'NEIL KURS", "SAUNA"};
        QTest::newRow("no password")
            << ""
            << ""
            << "FIYAT > 100" << QStringList {"MASAJ", "O'NEIL KURS"} << "FIYAT > 100";
        QTest::newRow("right password")
            << "gizli"
            << "gizli"
            << "TIPI = 'SATIS'" << QStringList {"HAVLU"} << "TIPI = 'SATIS'";
        QTest::newRow("wrong password") << "gizli"
                                        << "yanlis"
                                        << "TIPI = 'SATIS'" << all << "";
        QTest::newRow("second statement") << ""
                                          << ""
                                          << "1=1; DELETE FROM ISLEMTIP" << all << "";
        QTest::newRow("comment") << ""
                                 << ""
                                 << "1=1 --" << all << "";
        QTest::newRow("not a condition") << ""
                                         << ""
                                         << "NOSUCHCOLUMN = 1" << all << "";
    }

    void extraFilter()
    {
        QFETCH(QString, password);
        QFETCH(QString, typedPassword);
        QFETCH(QString, condition);
        QFETCH(QStringList, expected);
        QFETCH(QString, label);
        if (!password.isEmpty())
            core().settings->ConfigWrite(QStringLiteral("Sistem"),
                                         QStringLiteral("Ek Filitre Şifresi"), password);
        PasswordPrompts::installedPrompt()
            = [typedPassword](const QString &) { return std::optional<QString>(typedPassword); };
        TFTestIslem form;
        form.show();
        fx().ui.inputAnswers.enqueue(condition);
        form.SBEkFilitre->click();
        QCOMPARE(names(form), expected);
        QCOMPARE(form.EkFilitre->text(), label);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP")).toInt(), 4);
        // the extra filter stays with the panel's filter
        form.filterBox(QStringLiteral("ISLEMADI"))->setText(QStringLiteral("M"));
        form.applyFilter();
        QCOMPARE(names(form), expected.filter(QRegularExpression(QStringLiteral("^M"))));
    }

    void rights_data()
    {
        QTest::addColumn<QString>(
            "row"); // EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY or "" for none
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<bool>>(
            "enabled"); // new, edit, delete, select, copy, print, list, details
        QTest::newRow("row all") << "1,1,1,1,1,1,1,1" << 1
                                 << QList<bool> {true, true, true, true, true, true, true, true};
        QTest::newRow("row none") << "0,0,0,0,0,0,0,0" << 7
                                  << QList<bool> {false, false, false, false,
                                                  false, false, false, false};
        QTest::newRow("row mixed")
            << "1,0,0,1,0,1,0,1" << 7
            << QList<bool> {true, false, false, true, false, true, false, true};
        QTest::newRow("level 1") << "" << 1 << QList<bool> {false, false, false, false,
                                                            false, false, false, false};
        QTest::newRow("level 2") << "" << 2
                                 << QList<bool> {true, false, false, true, true, true, true, true};
        QTest::newRow("level 3") << "" << 3
                                 << QList<bool> {true, true, false, true, true, true, true, true};
        QTest::newRow("level 4") << "" << 4
                                 << QList<bool> {true, true, true, true, true, true, true, true};
    }

    void rights()
    {
        QFETCH(QString, row);
        QFETCH(int, level);
        QFETCH(QList<bool>, enabled);
        fx().context.rightsChecking = true;
        fx().context.sessionLevel = level;
        if (!row.isEmpty())
            fx().exec(
                QStringLiteral("INSERT INTO USERD "
                               "(KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) "
                               "VALUES ('ADMIN','TEST ISLEM TANIMLARI',1,%1)")
                    .arg(row));
        TFTestIslem form;
        form.show();
        const QList<QPushButton *> buttons {form.NewRec,    form.EditRec,  form.DeleteRec,
                                            form.SelectRec, form.CloneRec, form.PrintRec,
                                            form.Report,    form.BtnDetay};
        QCOMPARE(form.CloneRec->text(), QStringLiteral("Ç&oğalt"));
        QCOMPARE(form.PrintRec->text(), QStringLiteral("Ya&z"));
        QCOMPARE(form.Report->text(), QStringLiteral("&Listele"));
        QCOMPARE(form.BtnDetay->text(), QStringLiteral("&Detay"));
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(buttons.at(i)->isEnabled(), enabled.at(i));
        QCOMPARE(form.DBG->editTriggers() == QAbstractItemView::NoEditTriggers, !enabled.at(1));
        // without the add right a new record is refused
        form.newRecord();
        QCOMPARE(form.tDBG->state() == TDDSet::State::Insert, enabled.at(0));
    }

    void recordFormAddsARow()
    {
        TFTestIslem form;
        form.show();
        form.NewRec->click();
        QCOMPARE(form.PC->currentWidget(), form.TSR);
        auto *name = qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("ISLEMADI")));
        auto *price = qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("FIYAT")));
        QVERIFY(name && price);
        QTest::keyClicks(name, QStringLiteral("PILATES"));
        price->setText(QStringLiteral("45,5"));
        emit price->textEdited(price->text());
        form.BtnKaydet->click();
        QCOMPARE(form.PC->currentWidget(), form.TSG);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT FIYAT FROM ISLEMTIP WHERE ISLEMADI='PILATES'"))
                     .toDouble(),
                 45.5);
    }

    void saveAndNewStartsTheNextRecord()
    {
        TFTestIslem form;
        form.show();
        form.newRecord();
        auto *name = qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("ISLEMADI")));
        QTest::keyClicks(name, QStringLiteral("ZUMBA"));
        form.BitBtn10->click();
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP WHERE ISLEMADI='ZUMBA'")).toInt(), 1);
        QCOMPARE(form.tDBG->state(), TDDSet::State::Insert);
        QCOMPARE(form.PC->currentWidget(), form.TSR);
        QVERIFY(name->text().isEmpty());
    }

    void recordFormEditsARow()
    {
        TFTestIslem form;
        form.show();
        QVERIFY(form.search(QStringLiteral("SAUNA")));
        form.EditRec->click();
        auto *tip = qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("TIPI")));
        QCOMPARE(tip->text(), QStringLiteral("HIZMET"));
        tip->clear();
        QTest::keyClicks(tip, QStringLiteral("ISLAK"));
        QVERIFY(form.saveRecord());
        QCOMPARE(fx().scalar(QStringLiteral("SELECT TIPI FROM ISLEMTIP WHERE ISLEMADI='SAUNA'"))
                     .toString(),
                 QStringLiteral("ISLAK"));
        // cancel leaves the row as it was
        form.EditRec->click();
        tip->clear();
        QTest::keyClicks(tip, QStringLiteral("XX"));
        form.BtnVazgec->click();
        QCOMPARE(fx().scalar(QStringLiteral("SELECT TIPI FROM ISLEMTIP WHERE ISLEMADI='SAUNA'"))
                     .toString(),
                 QStringLiteral("ISLAK"));
    }

    void requiredFieldStopsSaving()
    {
        core().settings->TnmWrite(QStringLiteral("FTestIslem"), QStringLiteral("Zorunlu Alanlar"),
                                  QStringLiteral("TIPI"), QStringLiteral("Tipi"));
        TFTestIslem form;
        form.show();
        form.newRecord();
        QTest::keyClicks(qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("ISLEMADI"))),
                         QStringLiteral("YOGA"));
        QVERIFY(!form.saveRecord());
        QCOMPARE(fx().ui.texts().last(),
                 QStringLiteral("Tipi Alanı Doldurulması Zorunludur\n"
                                "Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz"));
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP WHERE ISLEMADI='YOGA'"))
                     .toInt(),
                 0);
        QTest::keyClicks(qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("TIPI"))),
                         QStringLiteral("DERS"));
        QVERIFY(form.saveRecord());
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP WHERE ISLEMADI='YOGA'"))
                     .toInt(),
                 1);
    }

    void deleteAsksWithTheCount()
    {
        TFTestIslem form;
        form.show();
        form.DBG->selectRow(0);
        form.DBG->selectionModel()->select(form.dsDBG->index(1, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        form.DeleteRec->click(); // unanswered: no
        QCOMPARE(fx().ui.questions.last(),
                 QStringLiteral("2 Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
        QCOMPARE(form.tDBG->recordCount(), 4);
        form.DBG->selectRow(0);
        form.DBG->selectionModel()->select(form.dsDBG->index(1, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        fx().ui.confirmAnswers.enqueue(true);
        form.DeleteRec->click();
        QCOMPARE(names(form), (QStringList {"O'NEIL KURS", "SAUNA"}));
    }

    void copySkipsIdentityFields()
    {
        TFTestIslem form;
        form.show();
        QVERIFY(form.search(QStringLiteral("MASAJ")));
        const int id = form.tDBG->value(QStringLiteral("ID")).toInt();
        form.CloneRec->click();
        QCOMPARE(form.PC->currentWidget(), form.TSR);
        QVERIFY(form.tDBG->value(QStringLiteral("ID")).isNull());
        QCOMPARE(form.tDBG->value(QStringLiteral("TIPI")).toString(), QStringLiteral("HIZMET"));
        QVERIFY(form.saveRecord());
        QCOMPARE(
            fx().scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM ISLEMTIP WHERE ISLEMADI='MASAJ' AND FIYAT=150"))
                .toInt(),
            2);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP WHERE ID=%1").arg(id))
                     .toInt(),
                 1);
    }

    void selectGivesTheFirstField()
    {
        TFTestIslem form;
        form.SelectMode = true;
        form.show();
        QVERIFY(form.search(QStringLiteral("SAUNA")));
        const QVariant id = form.tDBG->value(QStringLiteral("ID"));
        form.SelectRec->click();
        QCOMPARE(form.result(), 99);
        QCOMPARE(form.SelectedValue.toInt(), id.toInt());
    }

    void dateFilter_data()
    {
        QTest::addColumn<bool>(
            "fromFile"); // turned on by "Tarih Filitresi Aktif" rather than the box
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one day with times") << false << QDate(2026, 12, 15) << QDate(2026, 12, 15)
                                            << QStringList {"AKSAM", "SABAH"};
        QTest::newRow("range") << false << QDate(2026, 12, 1) << QDate(2026, 12, 14)
                               << QStringList {"ONCE"};
        QTest::newRow("from the file")
            << true << QDate(2026, 12, 16) << QDate(2026, 12, 31) << QStringList {"SONRA"};
    }

    void dateFilter()
    {
        QFETCH(bool, fromFile);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, expected);
        const auto note = [this](const QString &when, const QString &text) {
            fx().exec(QStringLiteral("INSERT INTO UYENOTLAR (UYEID,TARIH,NOTLAR) VALUES (1,%1,%2)")
                          .arg(SqlDialect::quote(when), SqlDialect::quote(text)));
        };
        note(QStringLiteral("2026-12-15 08:00:00"), QStringLiteral("SABAH"));
        note(QStringLiteral("2026-12-15 23:30:00"), QStringLiteral("AKSAM"));
        note(QStringLiteral("2026-12-10 12:00:00"), QStringLiteral("ONCE"));
        note(QStringLiteral("2026-12-20 12:00:00"), QStringLiteral("SONRA"));
        if (fromFile)
            core().settings->TnmWrite(QStringLiteral("FTestNot"), QStringLiteral("Genel"),
                                      QStringLiteral("Tarih Filitresi Aktif"), QStringLiteral("1"));
        TFTestNot form;
        form.show();
        QCOMPARE(form.cbTarihFiltreVar->isChecked(), fromFile);
        form.TarihBas->setDate(from);
        form.TarihBit->setDate(to);
        if (fromFile)
            form.applyFilter();
        else
            form.cbTarihFiltreVar->setChecked(true);
        QStringList got;
        for (int r = 0; r < form.tDBG->recordCount(); ++r)
            got << form.tDBG->rowValue(r, form.tDBG->fieldByName(QStringLiteral("NOTLAR"))->index())
                       .toString();
        QCOMPARE(got, expected);
        form.cbTarihFiltreVar->setChecked(false);
        QCOMPARE(form.tDBG->recordCount(), 4);
    }

    void closingPostsAnUnsavedRow_data()
    {
        QTest::addColumn<bool>("tableGone");
        QTest::newRow("posted") << false;
        QTest::newRow("post fails") << true;
    }

    void closingPostsAnUnsavedRow()
    {
        QFETCH(bool, tableGone);
        TFTestIslem form;
        form.show();
        QVERIFY(form.search(QStringLiteral("HAVLU")));
        form.editRecord();
        auto *tip = qobject_cast<QLineEdit *>(form.recordEditor(QStringLiteral("TIPI")));
        tip->setText(QStringLiteral("KIRALIK"));
        emit tip->textEdited(tip->text());
        QCOMPARE(form.tDBG->state(), TDDSet::State::Edit);
        if (tableGone)
            fx().exec(QStringLiteral("ALTER TABLE ISLEMTIP RENAME TO ISLEMTIPX"));
        form.BtnPost->click();
        QVERIFY(!form.isVisible());
        if (tableGone) {
            QCOMPARE(
                fx().ui.texts().last(),
                QStringLiteral("Test İşlem Tanımları : Form Kapanacaktır ! Kayıt Yapılamadı."));
            QCOMPARE(
                fx().scalar(QStringLiteral("SELECT TIPI FROM ISLEMTIPX WHERE ISLEMADI='HAVLU'"))
                    .toString(),
                QStringLiteral("SATIS"));
        } else {
            QCOMPARE(fx().scalar(QStringLiteral("SELECT TIPI FROM ISLEMTIP WHERE ISLEMADI='HAVLU'"))
                         .toString(),
                     QStringLiteral("KIRALIK"));
        }
        QCOMPARE(form.tDBG->state(), TDDSet::State::Browse);
    }

    void listTypingOffByTheFile()
    {
        core().settings->TnmWrite(QStringLiteral("FTestIslem"), QStringLiteral("Genel"),
                                  QStringLiteral("Listeden Bilgi Girilemesin"),
                                  QStringLiteral("1"));
        TFTestIslem form;
        form.show();
        QCOMPARE(form.DBG->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(form.EditRec->isEnabled());
    }

    void historyOfTheCurrentRecord()
    {
        QString table, recordNo;
        const auto saved = TFStdDev::recordHistory();
        TFStdDev::recordHistory() = [&](const QString &t, const QString &r) {
            table = t;
            recordNo = r;
        };
        TFTestIslem form;
        form.show();
        QVERIFY(form.search(QStringLiteral("SAUNA")));
        form.mnuKayitTarihcesi->trigger();
        TFStdDev::recordHistory() = saved;
        QCOMPARE(table, QStringLiteral("ISLEMTIP"));
        QCOMPARE(recordNo, form.tDBG->value(QStringLiteral("ID")).toString());
    }

    void savingTheDesignMayNeedTheSystemPassword_data()
    {
        QTest::addColumn<bool>("guarded");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("open") << false << ""
                              << "Tür";
        QTest::newRow("right password") << true << "sys"
                                        << "Tür";
        QTest::newRow("wrong password") << true << "xxx"
                                        << "Tipi";
    }

    void savingTheDesignMayNeedTheSystemPassword()
    {
        QFETCH(bool, guarded);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        if (guarded) {
            core().settings->ConfigWrite(QStringLiteral("Genel"),
                                         QStringLiteral("Form Tasarımını Kaydet Şifreli"),
                                         QStringLiteral("1"));
            core().settings->ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"),
                                         QStringLiteral("sys"));
        }
        PasswordPrompts::installedPrompt()
            = [typed](const QString &) { return std::optional<QString>(typed); };
        TFTestIslem form;
        form.show();
        form.Columns[1].second = QStringLiteral("Tür");
        form.mnuFormTasarimKaydet->trigger();
        QCOMPARE(tnmValue(QStringLiteral("Alanlar"), QStringLiteral("TIPI")), written);
    }

    void tnmSettingsWrittenAndRead()
    {
        {
            TFTestIslem form;
            form.show();
        }
        // missing entries are written with the form's values
        QCOMPARE(tnmValue(QStringLiteral("Alanlar"), QStringLiteral("ISLEMADI")),
                 QStringLiteral("İşlem"));
        QCOMPARE(tnmValue(QStringLiteral("Genel"), QStringLiteral("Tablodaki Tarih Alaninin Adi")),
                 QStringLiteral("TARIH"));
        QCOMPARE(tnmValue(QStringLiteral("Genel"), QStringLiteral("Listeden Bilgi Girilemesin")),
                 QStringLiteral("0"));
        QCOMPARE(tnmValue(QStringLiteral("Başlık"), QStringLiteral("Kart Başlığı")),
                 QStringLiteral("Kayit"));
        // the file's columns and titles win
        IniFile ini(core().settings->tnmPath(QStringLiteral("FTestIslem")));
        ini.load();
        ini.setValue(QStringLiteral("Alanlar"), QStringLiteral("ISLEMADI"), QStringLiteral("Ad"));
        ini.setValue(QStringLiteral("Başlık"), QStringLiteral("Kart Başlığı"),
                     QStringLiteral("İşlem Kartı"));
        ini.save();
        TFTestIslem again;
        again.show();
        QCOMPARE(again.Columns.first(),
                 qMakePair(QStringLiteral("ISLEMADI"), QStringLiteral("Ad")));
        QCOMPARE(
            again.dsDBG
                ->headerData(again.dsDBG->columnOfField(QStringLiteral("ISLEMADI")), Qt::Horizontal)
                .toString(),
            QStringLiteral("Ad"));
        QCOMPARE(again.filterBox(QStringLiteral("ISLEMADI"))->placeholderText(),
                 QStringLiteral("Ad"));
        QCOMPARE(again.PC->tabText(again.PC->indexOf(again.TSR)), QStringLiteral("İşlem Kartı"));
        QCOMPARE(again.PC->tabText(again.PC->indexOf(again.TSG)), QStringLiteral("Liste"));
        // saving the design writes the current titles
        again.Columns[1].second = QStringLiteral("Tür");
        again.saveFormDesign();
        QCOMPARE(tnmValue(QStringLiteral("Alanlar"), QStringLiteral("TIPI")),
                 QStringLiteral("Tür"));
    }
};

QTEST_MAIN(TestStdAdo)
#include "tst_stdado.moc"
