/*
 * Checks TranslationStore, which keeps source texts in LANGSENT (form, component, text) and their
 * per-language translations in LANGSENTD (language code, translation, CTYPE 0 for a caption or 1
 * for an item list) in the setup database. Each test builds its own TestFixture with its own setup
 * database, sets the session language and seeds rows through the helpers below. It then either
 * installs the store so that core().tr and Messages route through it, or calls store methods
 * directly. fx.ui records the texts shown and the questions asked, and hands out queued answers.
 * LocalHttpServer answers the online translation requests, and label pairs are kept in
 * FORMLAR.ETIKETLER of the main database.
 */
#include "LocalHttpServer.h"
#include "TestFixture.h"
#include "core/Messages.h"
#include "forms/TranslationStore.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTest>

namespace {

// Runs on DBSetup, the setup database, not the fixture's main database; a NULL result becomes 0
// through QVariant::toInt.
int count(TestFixture &fx, const QString &sql)
{
    return fx.sdm().DBSetup.scalar(sql).toInt();
}

// Like count, but reads the setup database's single value as text, so a NULL comes back as an
// empty string.
QString text(TestFixture &fx, const QString &sql)
{
    return fx.sdm().DBSetup.scalar(sql).toString();
}

// Throws on failure rather than returning a flag, so bad seed SQL stops the test at once.
void setupExec(TestFixture &fx, const QString &sql)
{
    fx.sdm().DBSetup.execOrThrow(sql);
}

// Inserts the text exactly as given; tests that seed message rows pass it already folded, the way
// foldKey would store it.
void addSentence(TestFixture &fx, int id, const QString &form, const QString &comp,
                 const QString &source)
{
    // .arg(id) fills %1 first, then the three-string arg fills the remaining lowest markers %2, %3
    // and %4 in order, each value quoted through SqlDialect::quote.
    setupExec(fx, QStringLiteral("INSERT INTO LANGSENT (LANGSENTID,FORMNAME,COMPNAME,LANGSENT) VALUES (%1,%2,%3,%4)")
                      .arg(id)
                      .arg(SqlDialect::quote(form), SqlDialect::quote(comp), SqlDialect::quote(source)));
}

// ctype defaults to 0, a caption row; pass 1 for an item-list row.
void addTranslation(TestFixture &fx, int id, const QString &lang, const QString &translation,
                    int ctype = 0)
{
    // Filled in three steps: the id into %1, the two quoted strings into %2 and %3, then ctype
    // into %4.
    setupExec(fx, QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID,LANGCODE,TRANSLATION,CTYPE) VALUES (%1,%2,%3,%4)")
                      .arg(id)
                      .arg(SqlDialect::quote(lang), SqlDialect::quote(translation))
                      .arg(ctype));
}

// Builds a reply in the JSON shape that the online service returns, with status 200. The text is
// spliced in without escaping, so it must not contain a double quote.
QByteArray serviceBody(const QByteArray &translated)
{
    return "{\"responseData\": {\"translatedText\":\"" + translated
           + "\"}, \"responseDetails\": null, \"responseStatus\": 200}";
}

// Writes the on/off switch and the host under the Sistem section; the "no host" case shows that an
// empty host alone keeps the service from being called.
void useOnlineService(TestFixture &fx, const QString &on, const QString &host)
{
    fx.sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"), on);
    fx.sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Ceviri Sunucusu"), host);
}

} // namespace

class tst_TranslationStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Clears the proxy variables so that requests to the local server are not routed through a
        // proxy taken from the environment.
        for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void foldKey_data();
    void foldKey();
    void turkishSession_messagesUnchanged_data();
    void turkishSession_messagesUnchanged();
    void message_shownTwice_oneRowEach();
    void message_filledTranslation_changesNextDisplay();
    void message_sessionLanguageAnyCase();
    void message_confirmation_data();
    void message_confirmation();
    void message_confirmOnce_resetsSwitch();
    void message_onlineProposal_data();
    void message_onlineProposal();
    void message_storeUnreachable_textUnchanged();
    void windowRows_standardAndOwn();
    void register_newComponent();
    void register_copiesExistingTranslation();
    void register_replacesEmptyTranslations();
    void register_itemList();
    void register_skipsRecInfo();
    void register_standardFormUsesInheritedRow();
    void register_onlineProposal();
    void labelPairs_replace_data();
    void labelPairs_replace();
    void saveLabelText_data();
    void saveLabelText();
    void storeLabelTranslation_insertsThenUpdates();
    void translateInAllForms_data();
    void translateInAllForms();
    void editorFilter_selectsWindowRows();
    void standardFormTranslated();
};

// Turkish letters map to their plain upper-case ASCII forms, the whole text is upper-cased, and
// the key is cut to 255 characters (300 'a' become 255 'A').
void tst_TranslationStore::foldKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::newRow("twelve Turkish letters") << QStringLiteral("çÇşŞıİğĞüÜöÖ") << QStringLiteral("CCSSIIGGUUOO");
    QTest::newRow("sentence upper-cased") << QStringLiteral("Kayıt silinsin mi?")
                                         << QStringLiteral("KAYIT SILINSIN MI?");
    QTest::newRow("cut to 255") << QString(300, QLatin1Char('a')) << QString(255, QLatin1Char('A'));
}

void tst_TranslationStore::foldKey()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QCOMPARE(TranslationStore::foldKey(text), key);
}

void tst_TranslationStore::turkishSession_messagesUnchanged_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("lower-case tr") << QStringLiteral("tr");
    QTest::newRow("upper-case TR") << QStringLiteral("TR");
    QTest::newRow("no language") << QString();
}

// In a Turkish session, or one with no language at all, tr returns its input unchanged even though
// a TR translation exists for the folded text. No rows are added either: both counts stay at 1.
void tst_TranslationStore::turkishSession_messagesUnchanged()
{
    QFETCH(QString, language);
    TestFixture fx;
    fx.useOwnSetupDatabase();
    TranslationStore::install(fx.sdm().services());
    fx.setSessionLanguage(language);
    addSentence(fx, 1, QString(), QString(), QStringLiteral("KAYIT YOK"));
    addTranslation(fx, 1, QStringLiteral("TR"), QStringLiteral("bambaşka"));
    QCOMPARE(core().tr(QStringLiteral("Kayıt yok")), QStringLiteral("Kayıt yok"));
    QCOMPARE(core().tr(QStringLiteral("Yeni bir mesaj")), QStringLiteral("Yeni bir mesaj"));
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT")), 1);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD")), 1);
}

// The first display creates one LANGSENT row with empty form and component and the folded text,
// plus one empty EN caption row. The second display reuses both rows, and because the translation
// is empty the original text is shown each time.
void tst_TranslationStore::message_shownTwice_oneRowEach()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    TranslationStore::install(fx.sdm().services());
    fx.setSessionLanguage(QStringLiteral("EN"));
    Messages::ShowMessage(QStringLiteral("Kayıt bulunamadı"));
    Messages::ShowMessage(QStringLiteral("Kayıt bulunamadı"));
    QCOMPARE(fx.ui.texts(), QStringList({QStringLiteral("Kayıt bulunamadı"), QStringLiteral("Kayıt bulunamadı")}));
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT")), 1);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE FORMNAME='' AND COMPNAME='' "
                                      "AND LANGSENT='KAYIT BULUNAMADI'")),
             1);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD")), 1);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD WHERE LANGCODE='EN' AND CTYPE=0 "
                                      "AND TRANSLATION='' AND LANGSENTID=(SELECT LANGSENTID FROM LANGSENT)")),
             1);
    // the number came from the setup database's counter
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME='LANGSENT'")), 1);
}

// The first tr creates the empty EN row; once that row is filled directly, the next Warning shows
// the translation without adding a row.
void tst_TranslationStore::message_filledTranslation_changesNextDisplay()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    TranslationStore::install(fx.sdm().services());
    fx.setSessionLanguage(QStringLiteral("EN"));
    QCOMPARE(core().tr(QStringLiteral("Kayıt bulunamadı")), QStringLiteral("Kayıt bulunamadı"));
    setupExec(fx, QStringLiteral("UPDATE LANGSENTD SET TRANSLATION='Record not found'"));
    Messages::Warning(QStringLiteral("Kayıt bulunamadı"));
    QCOMPARE(fx.ui.texts(), QStringList{QStringLiteral("Record not found")});
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD")), 1);
}

// The store is not installed here; translateMessage is called directly. The lower-case "en"
// session matches LANGCODE 'EN', and the source text folds to the seeded key (ı becomes I).
void tst_TranslationStore::message_sessionLanguageAnyCase()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    addSentence(fx, 7, QString(), QString(), QStringLiteral("KULLANICI KODUNU GIRINIZ"));
    addTranslation(fx, 7, QStringLiteral("EN"), QStringLiteral("Enter the user code"));
    fx.setSessionLanguage(QStringLiteral("en"));
    TranslationStore store(fx.sdm().services());
    QCOMPARE(store.translateMessage(QStringLiteral("Kullanıcı Kodunu Giriniz")), QStringLiteral("Enter the user code"));
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD")), 1);
}

// With the confirmation switch on, the store asks for the translation; the answer is both shown
// and stored, while a cancel keeps the existing translation.
void tst_TranslationStore::message_confirmation_data()
{
    QTest::addColumn<QVariant>("answer"); // invalid: cancelled
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("corrected") << QVariant(QStringLiteral("No record")) << QStringLiteral("No record")
                               << QStringLiteral("No record");
    QTest::newRow("cancelled") << QVariant() << QStringLiteral("Record missing") << QStringLiteral("Record missing");
    QTest::newRow("kept as offered") << QVariant(QStringLiteral("Record missing"))
                                     << QStringLiteral("Record missing") << QStringLiteral("Record missing");
}

void tst_TranslationStore::message_confirmation()
{
    QFETCH(QVariant, answer);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    addSentence(fx, 3, QString(), QString(), QStringLiteral("KAYIT YOK"));
    addTranslation(fx, 3, QStringLiteral("EN"), QStringLiteral("Record missing"));
    fx.sdm().ConfigWrite(QStringLiteral("LANG"), QStringLiteral("Textlerin Tercumesini Onaylat"), QStringLiteral("1"));
    // A QVariant without a value is queued as nullopt, which is how the fake UI models a cancelled
    // input.
    fx.ui.inputAnswers.enqueue(answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt);
    TranslationStore store(fx.sdm().services());
    QCOMPARE(store.translateMessage(QStringLiteral("Kayıt yok")), shown);
    // The question is the prompt with the session language, followed by a '|' and the original,
    // unfolded text.
    QCOMPARE(fx.ui.questions, QStringList{QStringLiteral("Please Enter EN Translation :|Kayıt yok")});
    QCOMPARE(text(fx, QStringLiteral("SELECT TRANSLATION FROM LANGSENTD WHERE LANGSENTID=3")), stored);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD")), 1);
}

// No rows are seeded, so confirmMessageTranslation creates them itself. It stores the answer and
// is expected to turn the confirmation switch back to "0", so the later translateMessage reads the
// stored text without asking again.
void tst_TranslationStore::message_confirmOnce_resetsSwitch()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("DE"));
    fx.ui.inputAnswers.enqueue(QStringLiteral("Kein Datensatz"));
    TranslationStore store(fx.sdm().services());
    QCOMPARE(store.confirmMessageTranslation(QStringLiteral("Kayıt yok")), QStringLiteral("Kein Datensatz"));
    QCOMPARE(fx.ui.questions, QStringList{QStringLiteral("Please Enter DE Translation :|Kayıt yok")});
    QCOMPARE(fx.sdm().ConfigRead(QStringLiteral("LANG"), QStringLiteral("Textlerin Tercumesini Onaylat"), QStringLiteral("?")),
             QStringLiteral("0"));
    // no prompt on the next display
    QCOMPARE(store.translateMessage(QStringLiteral("Kayıt yok")), QStringLiteral("Kein Datensatz"));
    QCOMPARE(fx.ui.questions.size(), 1);
}

// With the switch at "1" and a host set, a missing translation is requested once and stored. With
// the switch at "0" or no host, nothing is requested, an empty translation is stored and the
// source text is shown.
void tst_TranslationStore::message_onlineProposal_data()
{
    QTest::addColumn<QString>("switchValue");
    QTest::addColumn<bool>("withHost");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("requests");
    QTest::newRow("service on") << QStringLiteral("1") << true << QStringLiteral("Record not found") << 1;
    QTest::newRow("service off") << QStringLiteral("0") << true << QString() << 0;
    QTest::newRow("no host") << QStringLiteral("1") << false << QString() << 0;
}

void tst_TranslationStore::message_onlineProposal()
{
    QFETCH(QString, switchValue);
    QFETCH(bool, withHost);
    QFETCH(QString, stored);
    QFETCH(int, requests);
    LocalHttpServer server;
    QVERIFY(server.isListening());
    LocalHttpServer::Reply reply;
    reply.body = serviceBody("Record not found");
    server.setDefaultReply(reply);
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    useOnlineService(fx, switchValue, withHost ? server.baseUrl() : QString());
    TranslationStore store(fx.sdm().services());
    // With '&' and '%' removed, this becomes "Kayıt bulunamadı 50  bitti", with two spaces where
    // the '&' stood, which is why the query below expects %20%20.
    const QString source = QStringLiteral("Kayıt bulunamadı %50 & bitti");
    QCOMPARE(store.translateMessage(source), stored.isEmpty() ? source : stored);
    QCOMPARE(text(fx, QStringLiteral("SELECT TRANSLATION FROM LANGSENTD")), stored);
    QCOMPARE(server.requests().size(), requests);
    if (requests > 0) {
        // the source text, without "&" and "%", from Turkish to the session language
        const QByteArray query = server.requests().first().query;
        // The '|' in the language pair may arrive percent-encoded or raw, so both forms are
        // accepted.
        QVERIFY2(query.contains("langpair=tr%7Cen") || query.contains("langpair=tr|en"), query.constData());
        QVERIFY2(query.contains("q=Kay%C4%B1t%20bulunamad%C4%B1%2050%20%20bitti"), query.constData());
    }
}

void tst_TranslationStore::message_storeUnreachable_textUnchanged()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    TranslationStore::install(fx.sdm().services());
    fx.setSessionLanguage(QStringLiteral("EN"));
    // Points the setup connection at a file in a folder that does not exist, so the store cannot
    // read or write its rows.
    fx.sdm().DBSetup.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + fx.folder()
                                         + QStringLiteral("/missing/folder/ZERAZAZORA.db"));
    QCOMPARE(core().tr(QStringLiteral("Kayıt yok")), QStringLiteral("Kayıt yok"));
    // the failure is reported (its own text is not sent to the store again)
    QVERIFY(!fx.ui.messages.isEmpty());
    QCOMPARE(fx.ui.messages.first().kind, UiSeam::Kind::Error);
}

// Sentences 1 and 5 belong to FUYELIST, 2 and 3 to FSTDDEV and 4 to another form; sentence 3 also
// has a DE row. Only EN rows of FSTDDEV and of the window, matched regardless of case, should come
// back, with the item list (CTYPE 1) included under an empty caption.
void tst_TranslationStore::windowRows_standardAndOwn()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    addSentence(fx, 1, QStringLiteral("FUYELIST"), QStringLiteral("btnYeni"), QStringLiteral("Yeni Üye"));
    addTranslation(fx, 1, QStringLiteral("EN"), QStringLiteral("New member"));
    addSentence(fx, 2, QStringLiteral("FSTDDEV"), QStringLiteral("btnYeni"), QStringLiteral("Yeni"));
    addTranslation(fx, 2, QStringLiteral("EN"), QStringLiteral("New"));
    addSentence(fx, 3, QStringLiteral("FSTDDEV"), QStringLiteral("btnSil"), QStringLiteral("Sil"));
    addTranslation(fx, 3, QStringLiteral("EN"), QStringLiteral("Delete"));
    addTranslation(fx, 3, QStringLiteral("DE"), QStringLiteral("Löschen"));
    addSentence(fx, 4, QStringLiteral("FBASKA"), QStringLiteral("btnSil"), QStringLiteral("Sil"));
    addTranslation(fx, 4, QStringLiteral("EN"), QStringLiteral("Remove"));
    addSentence(fx, 5, QStringLiteral("FUYELIST"), QStringLiteral("cbTip"), QStringLiteral(""));
    addTranslation(fx, 5, QStringLiteral("EN"), QStringLiteral("A,B"), 1);

    TranslationStore store(fx.sdm().services());
    // Joins component, caption, translation and CTYPE with '|' so that whole row lists compare as
    // strings.
    auto flatten = [](const QVector<TranslationStore::Row> &rows) {
        QStringList out;
        for (const auto &r : rows)
            out << r.component + QLatin1Char('|') + r.caption + QLatin1Char('|') + r.translation
                       + QLatin1Char('|') + QString::number(r.ctype);
        return out;
    };
    // inherited rows first, so the window's own ones win
    QCOMPARE(flatten(store.windowRows(QStringLiteral("FUyeList"), true)),
             QStringList({QStringLiteral("btnYeni|Yeni|New|0"), QStringLiteral("btnSil|Sil|Delete|0"),
                          QStringLiteral("btnYeni|Yeni Üye|New member|0"), QStringLiteral("cbTip||A,B|1")}));
    // Without inherited rows, only the window's own two rows remain.
    QCOMPARE(flatten(store.windowRows(QStringLiteral("FUyeList"), false)),
             QStringList({QStringLiteral("btnYeni|Yeni Üye|New member|0"), QStringLiteral("cbTip||A,B|1")}));
}

// Registering returns a positive id, and a second call returns the same id without adding rows.
// FORMNAME is stored upper-cased, while COMPNAME and the text keep their case; 'Adı' is not folded
// the way message texts are.
void tst_TranslationStore::register_newComponent()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    TranslationStore store(fx.sdm().services());
    TranslationStore::Component c;
    c.name = QStringLiteral("lblAd");
    c.text = QStringLiteral("Adı");
    const qint64 id = store.registerComponent(QStringLiteral("FUyeKart"), false, c);
    QVERIFY(id > 0);
    QCOMPARE(store.registerComponent(QStringLiteral("FUyeKart"), false, c), id);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT")), 1);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE FORMNAME='FUYEKART' AND COMPNAME='lblAd' "
                                      "AND LANGSENT='Adı' AND LANGSENTID=%1").arg(id)),
             1);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD")), 1);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD WHERE LANGSENTID=%1 AND LANGCODE='EN' "
                                      "AND TRANSLATION='' AND CTYPE=0").arg(id)),
             1);
}

void tst_TranslationStore::register_copiesExistingTranslation()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    // the same text elsewhere: an empty translation, an item list and a caption translation
    addSentence(fx, 50, QStringLiteral("FA"), QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"));
    addTranslation(fx, 50, QStringLiteral("EN"), QString());
    addSentence(fx, 51, QStringLiteral("FB"), QStringLiteral("rgKaydet"), QStringLiteral("Kaydet"));
    addTranslation(fx, 51, QStringLiteral("EN"), QStringLiteral("x,y"), 1);
    addSentence(fx, 52, QStringLiteral("FC"), QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"));
    addTranslation(fx, 52, QStringLiteral("DE"), QStringLiteral("Speichern"));
    addTranslation(fx, 52, QStringLiteral("EN"), QStringLiteral("Save"));
    TranslationStore store(fx.sdm().services());
    TranslationStore::Component c;
    c.name = QStringLiteral("btnPost");
    c.text = QStringLiteral("Kaydet");
    // Sentence 52's EN "Save" is the one copied: sentence 50's translation is empty, 51 is an item
    // list, and "Speichern" is German.
    const qint64 id = store.registerComponent(QStringLiteral("FUyeKart"), false, c);
    QCOMPARE(text(fx, QStringLiteral("SELECT TRANSLATION FROM LANGSENTD WHERE LANGSENTID=%1").arg(id)),
             QStringLiteral("Save"));
}

// FUYEKART/lblAd already exists as sentence 10, so its id comes back instead of a new one. Its
// empty EN row takes "Name" from sentence 11, which has the same text under another form and
// component.
void tst_TranslationStore::register_replacesEmptyTranslations()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    addSentence(fx, 10, QStringLiteral("FUYEKART"), QStringLiteral("lblAd"), QStringLiteral("Adı"));
    addTranslation(fx, 10, QStringLiteral("EN"), QString());
    addTranslation(fx, 10, QStringLiteral("DE"), QString());
    addSentence(fx, 11, QStringLiteral("FX"), QStringLiteral("lblAdi"), QStringLiteral("Adı"));
    addTranslation(fx, 11, QStringLiteral("EN"), QStringLiteral("Name"));
    addSentence(fx, 12, QStringLiteral("FUYEKART"), QStringLiteral("lblSoyad"), QStringLiteral("Soyadı"));
    addTranslation(fx, 12, QStringLiteral("EN"), QStringLiteral("Surname"));
    TranslationStore store(fx.sdm().services());
    TranslationStore::Component ad;
    ad.name = QStringLiteral("lblAd");
    ad.text = QStringLiteral("Adı");
    QCOMPARE(store.registerComponent(QStringLiteral("FUyeKart"), false, ad), qint64(10));
    // the empty English row gave way to the translation found elsewhere; German untouched
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD WHERE LANGSENTID=10 AND LANGCODE='EN'")), 1);
    QCOMPARE(text(fx, QStringLiteral("SELECT TRANSLATION FROM LANGSENTD WHERE LANGSENTID=10 AND LANGCODE='EN'")),
             QStringLiteral("Name"));
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD WHERE LANGSENTID=10 AND LANGCODE='DE'")), 1);
    // a filled translation stays as it is
    TranslationStore::Component soyad;
    soyad.name = QStringLiteral("lblSoyad");
    soyad.text = QStringLiteral("Soyadı");
    QCOMPARE(store.registerComponent(QStringLiteral("FUyeKart"), false, soyad), qint64(12));
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD WHERE LANGSENTID=12")), 1);
    QCOMPARE(text(fx, QStringLiteral("SELECT TRANSLATION FROM LANGSENTD WHERE LANGSENTID=12")), QStringLiteral("Surname"));
}

// captionRow false with hasItems true yields exactly one row, an empty item list (CTYPE 1), and no
// caption row.
void tst_TranslationStore::register_itemList()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    TranslationStore store(fx.sdm().services());
    TranslationStore::Component c;
    c.name = QStringLiteral("cbDurum");
    c.captionRow = false;
    c.hasItems = true;
    c.items = QStringList{QStringLiteral("Aktif"), QStringLiteral("Pasif")};
    const qint64 id = store.registerComponent(QStringLiteral("FUyeKart"), false, c);
    QVERIFY(id > 0);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD WHERE LANGSENTID=%1").arg(id)), 1);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD WHERE LANGSENTID=%1 AND CTYPE=1 "
                                      "AND TRANSLATION=''").arg(id)),
             1);
    // a filled item list stays; registering again adds nothing
    setupExec(fx, QStringLiteral("UPDATE LANGSENTD SET TRANSLATION='Active,Passive'"));
    store.registerComponent(QStringLiteral("FUyeKart"), false, c);
    QCOMPARE(text(fx, QStringLiteral("SELECT TRANSLATION FROM LANGSENTD WHERE LANGSENTID=%1").arg(id)),
             QStringLiteral("Active,Passive"));
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD")), 1);
}

// Registering mnuRecInfo on a standard list form returns 0 and writes nothing to either table.
void tst_TranslationStore::register_skipsRecInfo()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    TranslationStore store(fx.sdm().services());
    TranslationStore::Component c;
    c.name = QStringLiteral("mnuRecInfo");
    c.text = QStringLiteral("Kayıt Bilgisi");
    QCOMPARE(store.registerComponent(QStringLiteral("FUyeList"), true, c), qint64(0));
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT")), 0);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD")), 0);
}

// For a standard list form, the FSTDDEV row with the same component and text is reused; its id 20
// comes back and no LANGSENT row is added.
void tst_TranslationStore::register_standardFormUsesInheritedRow()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    addSentence(fx, 20, QStringLiteral("FSTDDEV"), QStringLiteral("btnYeni"), QStringLiteral("Yeni"));
    addTranslation(fx, 20, QStringLiteral("EN"), QStringLiteral("New"));
    TranslationStore store(fx.sdm().services());
    TranslationStore::Component c;
    c.name = QStringLiteral("btnYeni");
    c.text = QStringLiteral("Yeni");
    QCOMPARE(store.registerComponent(QStringLiteral("FUyeList"), true, c), qint64(20));
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT")), 1);
    // a window that is not a standard list form gets a row of its own
    const qint64 own = store.registerComponent(QStringLiteral("FUyeKart"), false, c);
    QVERIFY(own > 0 && own != 20);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE FORMNAME='FUYEKART'")), 1);
}

// A single reply is queued; the new component's empty translation is filled from it, with exactly
// one request made.
void tst_TranslationStore::register_onlineProposal()
{
    LocalHttpServer server;
    QVERIFY(server.isListening());
    LocalHttpServer::Reply reply;
    reply.body = serviceBody("Name");
    server.enqueue(reply);
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    useOnlineService(fx, QStringLiteral("1"), server.baseUrl());
    TranslationStore store(fx.sdm().services());
    TranslationStore::Component c;
    c.name = QStringLiteral("lblAd");
    c.text = QStringLiteral("Adı");
    const qint64 id = store.registerComponent(QStringLiteral("FUyeKart"), false, c);
    QCOMPARE(text(fx, QStringLiteral("SELECT TRANSLATION FROM LANGSENTD WHERE LANGSENTID=%1").arg(id)),
             QStringLiteral("Name"));
    QCOMPARE(server.requests().size(), 1);
}

// Pairs are written as name=text; and a replaced pair is removed and appended at the end. Only a
// whole name matches, so Label10 and xLabel1 survive when Label1 is set. A last pair without its
// ';' is still replaced, and a ';' inside the text becomes ',' so that pair boundaries stay
// intact.
void tst_TranslationStore::labelPairs_replace_data()
{
    QTest::addColumn<QString>("pairs");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("first pair") << QString() << QStringLiteral("lblAd") << QStringLiteral("Ad Soyad")
                                << QStringLiteral("lblAd=Ad Soyad;");
    QTest::newRow("replaced, not duplicated")
        << QStringLiteral("lblA=x;lblAd=Eski;lblB=y;") << QStringLiteral("lblAd") << QStringLiteral("Yeni")
        << QStringLiteral("lblA=x;lblB=y;lblAd=Yeni;");
    QTest::newRow("longer name with the same start kept")
        << QStringLiteral("Label10=on;xLabel1=z;") << QStringLiteral("Label1") << QStringLiteral("bir")
        << QStringLiteral("Label10=on;xLabel1=z;Label1=bir;");
    QTest::newRow("last pair without its semicolon")
        << QStringLiteral("lblA=x;lblAd=Eski") << QStringLiteral("lblAd") << QStringLiteral("Yeni")
        << QStringLiteral("lblA=x;lblAd=Yeni;");
    QTest::newRow("semicolon in the text") << QStringLiteral("lblA=x;") << QStringLiteral("lblAd")
                                           << QStringLiteral("Ad;Soyad") << QStringLiteral("lblA=x;lblAd=Ad,Soyad;");
}

// labelPairs must read the result back with exactly one pair for the label, carrying the text with
// its semicolons turned into commas.
void tst_TranslationStore::labelPairs_replace()
{
    QFETCH(QString, pairs);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(TranslationStore::replaceLabelPair(pairs, label, text), result);
    // read back, the label has one pair with its new text
    int found = 0;
    for (const auto &p : TranslationStore::labelPairs(result)) {
        if (p.first == label) {
            ++found;
            QCOMPARE(p.second, QString(text).replace(QLatin1Char(';'), QLatin1Char(',')));
        }
    }
    QCOMPARE(found, 1);
}

// The pairs are written into FORMLAR.ETIKETLER of the main database. With no form row, the result
// is NoFormRow and no row is created. In the last case, "lblX=" plus 240 x plus ";" is 246
// characters, and "lblAd=Ad Soyad Ünvan;" adds 21, making 267; that is refused as TooLong and the
// column is left unchanged.
void tst_TranslationStore::saveLabelText_data()
{
    QTest::addColumn<bool>("formRow");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("after");
    QTest::newRow("pair replaced") << true << QStringLiteral("lblX=Foo;lblAd=Adı;") << QStringLiteral("Ad Soyad")
                                   << int(TranslationStore::LabelSave::Saved)
                                   << QStringLiteral("lblX=Foo;lblAd=Ad Soyad;");
    QTest::newRow("empty column") << true << QString() << QStringLiteral("Ad")
                                  << int(TranslationStore::LabelSave::Saved) << QStringLiteral("lblAd=Ad;");
    QTest::newRow("no form row") << false << QString() << QStringLiteral("Ad")
                                 << int(TranslationStore::LabelSave::NoFormRow) << QString();
    QTest::newRow("too long for the column")
        << true << QStringLiteral("lblX=%1;").arg(QString(240, QLatin1Char('x'))) << QStringLiteral("Ad Soyad Ünvan")
        << int(TranslationStore::LabelSave::TooLong) << QStringLiteral("lblX=%1;").arg(QString(240, QLatin1Char('x')));
}

void tst_TranslationStore::saveLabelText()
{
    QFETCH(bool, formRow);
    QFETCH(QString, before);
    QFETCH(QString, newText);
    QFETCH(int, result);
    QFETCH(QString, after);
    TestFixture fx;
    if (formRow)
        fx.exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI,ETIKETLER) VALUES ('FUyeKart',%1)").arg(SqlDialect::quote(before)));
    TranslationStore store(fx.sdm().services());
    QCOMPARE(int(store.saveLabelText(QStringLiteral("FUyeKart"), QStringLiteral("lblAd"), newText)), result);
    if (formRow)
        QCOMPARE(fx.scalar(QStringLiteral("SELECT ETIKETLER FROM FORMLAR WHERE FORMADI='FUyeKart'")).toString(), after);
    else
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM FORMLAR")).toInt(), 0);
    // No case shows a message; the result value alone reports the outcome.
    QVERIFY(fx.ui.messages.isEmpty());
}

// The first call inserts the LANGSENT row, with FORMNAME upper-cased, and a TR caption row; the
// second call updates that same translation. This happens even in a Turkish session, where
// messages are left untranslated.
void tst_TranslationStore::storeLabelTranslation_insertsThenUpdates()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("TR"));
    TranslationStore store(fx.sdm().services());
    QVERIFY(store.storeLabelTranslation(QStringLiteral("FUyeKart"), QStringLiteral("lblAd"), QStringLiteral("Adı"),
                                        QStringLiteral("Name")));
    QVERIFY(store.storeLabelTranslation(QStringLiteral("FUyeKart"), QStringLiteral("lblAd"), QStringLiteral("Adı"),
                                        QStringLiteral("First name")));
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE FORMNAME='FUYEKART' AND COMPNAME='lblAd' "
                                      "AND LANGSENT='Adı'")),
             1);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD")), 1);
    QCOMPARE(text(fx, QStringLiteral("SELECT TRANSLATION FROM LANGSENTD WHERE LANGCODE='TR' AND CTYPE=0")),
             QStringLiteral("First name"));
}

// The rows in LANGSENTDID order are: sentence 1 EN "Save"; sentence 2 EN empty, DE "Speichern" and
// EN item list "K,L"; sentence 3 EN empty. Confirming changes only the EN caption rows of
// sentences whose text is "Kaydet", so sentence 3 ("Kaydet ve Çık"), the German row and the item
// list keep their values.
void tst_TranslationStore::translateInAllForms_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("after"); // translations by LANGSENTDID
    const QStringList before{QStringLiteral("Save"), QString(), QStringLiteral("Speichern"), QStringLiteral("K,L"),
                             QString()};
    QTest::newRow("confirmed") << QStringLiteral("Store") << true << QStringList()
                               << QStringList({QStringLiteral("Store"), QStringLiteral("Store"),
                                               QStringLiteral("Speichern"), QStringLiteral("K,L"), QString()});
    QTest::newRow("declined") << QStringLiteral("Store") << false << QStringList() << before;
    QTest::newRow("no translation yet")
        << QString() << true << QStringList{QStringLiteral("Çevirisi yapılmamış. Önce çevirisini giriniz.")} << before;
}

void tst_TranslationStore::translateInAllForms()
{
    QFETCH(QString, translation);
    QFETCH(bool, confirmed);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, after);
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    addSentence(fx, 1, QStringLiteral("FA"), QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"));
    addTranslation(fx, 1, QStringLiteral("EN"), QStringLiteral("Save"));
    addSentence(fx, 2, QStringLiteral("FB"), QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"));
    addTranslation(fx, 2, QStringLiteral("EN"), QString());
    addTranslation(fx, 2, QStringLiteral("DE"), QStringLiteral("Speichern"));
    addTranslation(fx, 2, QStringLiteral("EN"), QStringLiteral("K,L"), 1);
    addSentence(fx, 3, QStringLiteral("FB"), QStringLiteral("btnKaydet2"), QStringLiteral("Kaydet ve Çık"));
    addTranslation(fx, 3, QStringLiteral("EN"), QString());
    fx.ui.confirmAnswers.enqueue(confirmed);
    TranslationStore store(fx.sdm().services());
    // translateInAllForms is true only when the user confirms and a translation was given; with an
    // empty translation it shows a message instead of asking.
    QCOMPARE(store.translateInAllForms(QStringLiteral("Kaydet"), translation), confirmed && !translation.isEmpty());
    QCOMPARE(fx.ui.texts(), shown);
    if (!translation.isEmpty())
        QCOMPARE(fx.ui.questions, QStringList{QStringLiteral("Tüm Formlarda Kaydet  Çevrilecektir. Onaylayınız")});
    QSqlQuery q = fx.sdm().DBSetup.query();
    // the question's own words become message rows of their own; only the captions count here
    QVERIFY(fx.sdm().DBSetup.exec(q, QStringLiteral("SELECT COALESCE(TRANSLATION,'') FROM LANGSENTD "
                                                    "WHERE LANGSENTID IN (1,2,3) ORDER BY LANGSENTDID")));
    QStringList got;
    while (q.next())
        got << q.value(0).toString();
    QCOMPARE(got, after);
}

// editorFilter yields a WHERE condition for LANGSENTD that keeps only the session-language rows of
// the given window, matched regardless of case. Here that is sentence 1's EN row: the DE row and
// the other form's row are excluded.
void tst_TranslationStore::editorFilter_selectsWindowRows()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    addSentence(fx, 1, QStringLiteral("FUYEKART"), QStringLiteral("lblAd"), QStringLiteral("Adı"));
    addTranslation(fx, 1, QStringLiteral("EN"), QStringLiteral("Name"));
    addTranslation(fx, 1, QStringLiteral("DE"), QStringLiteral("Vorname"));
    addSentence(fx, 2, QStringLiteral("FBASKA"), QStringLiteral("lblAd"), QStringLiteral("Adı"));
    addTranslation(fx, 2, QStringLiteral("EN"), QStringLiteral("Name"));
    TranslationStore store(fx.sdm().services());
    QCOMPARE(text(fx, QStringLiteral("SELECT TRANSLATION FROM LANGSENTD WHERE ") + store.editorFilter(QStringLiteral("FUyeKart"))),
             QStringLiteral("Name"));
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD WHERE ") + store.editorFilter(QStringLiteral("FUyeKart"))),
             1);
}

// The store is built before any row exists, and the answer still follows the rows: a DE
// translation alone gives false, and adding the session language's EN row gives true.
void tst_TranslationStore::standardFormTranslated()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    TranslationStore store(fx.sdm().services());
    addSentence(fx, 1, QStringLiteral("FSTDDEV"), QStringLiteral("btnYeni"), QStringLiteral("Yeni"));
    addTranslation(fx, 1, QStringLiteral("DE"), QStringLiteral("Neu"));
    QVERIFY(!store.standardFormTranslated());
    addTranslation(fx, 1, QStringLiteral("EN"), QStringLiteral("New"));
    QVERIFY(store.standardFormTranslated());
}

QTEST_MAIN(tst_TranslationStore)
#include "tst_translationstore.moc"
