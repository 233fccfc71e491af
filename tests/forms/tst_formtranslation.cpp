/*
 * Tests how windows are translated from the LANGSENT and LANGSENTD tables.
 * FormTranslation::translateWindow applies the session language's rows to a window's components,
 * and harvestWindow registers the window's texts as rows awaiting translation. labelDoubleClicked
 * asks through the fixture's ui for a new label text and stores it either as a translation or in
 * the window's FORMLAR row. MemberWindow holds the components, and probe reads back what one
 * shows. The TFCevir translator window is tested against a LocalHttpServer acting as the
 * translation service.
 */
#include "LocalHttpServer.h"
#include "TestFixture.h"
#include "core/DDSet.h"
#include "forms/TranslationStore.h"
#include "forms/ui/FormTranslation.h"
#include "forms/ui/TFCevir.h"
#include "forms/ui/TFormML.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

int count(TestFixture &fx, const QString &sql)
{
    // Runs the query on the setup database, where addRow writes the translation rows, and reads
    // the first value as a number.
    return fx.sdm().DBSetup.scalar(sql).toInt();
}

// The first column of every row, sorted here (the engines order names differently).
QStringList column(TMorvaniDB &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q = db.query();
    // A failed statement comes back as a single <error> item, so the failing comparison shows the
    // database's message.
    if (!db.exec(q, sql))
        return {QStringLiteral("<error> ") + db.lastError().text()};
    while (q.next())
        out << q.value(0).toString();
    out.sort();
    return out;
}

// Rows are numbered from 1000 so that they never meet the counter's numbers.
void addRow(TestFixture &fx, const QString &form, const QString &comp, const QString &source,
            const QString &lang, const QString &translation, int ctype = 0)
{
    // The counter is static, so numbers keep rising across all test functions of one run; the
    // first row gets 1001.
    static int id = 1000;
    ++id;
    // Each entry is split over two tables that share the number. LANGSENT holds the window,
    // component and source text; LANGSENTD holds the language, translation and CTYPE, where 0
    // marks a caption and 1 a comma-separated item list.
    fx.sdm().DBSetup.execOrThrow(
        QStringLiteral("INSERT INTO LANGSENT (LANGSENTID,FORMNAME,COMPNAME,LANGSENT) VALUES (%1,%2,%3,%4)")
            .arg(id)
            .arg(SqlDialect::quote(form), SqlDialect::quote(comp), SqlDialect::quote(source)));
    fx.sdm().DBSetup.execOrThrow(
        QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID,LANGCODE,TRANSLATION,CTYPE) VALUES (%1,%2,%3,%4)")
            .arg(id)
            .arg(SqlDialect::quote(lang), SqlDialect::quote(translation))
            .arg(ctype));
}

QByteArray serviceBody(const QByteArray &translated)
{
    // The text goes between the quotes as it is, so it must contain no quote or backslash.
    return "{\"responseData\": {\"translatedText\":\"" + translated
           + "\"}, \"responseDetails\": null, \"responseStatus\": 200}";
}

// A window with one component of every kind the translation knows.
class MemberWindow : public TFormML
{
public:
    // standardForm only sets what isStandardForm reports; the tests pass the same value to
    // translateWindow and harvestWindow.
    explicit MemberWindow(bool standardForm = false)
        : m_standard(standardForm)
    {
        // Harvested rows come out under FTEST, and rows written under FTEST translate this window,
        // so window names are not matched case for case.
        setObjectName(QStringLiteral("FTest"));
        setWindowTitle(QStringLiteral("Üye Kartı"));
        auto *layout = new QVBoxLayout(this);
        lblAd = add<QLabel>(layout, QStringLiteral("lblAd"), QStringLiteral("Adı"));
        lblSoyad = add<QLabel>(layout, QStringLiteral("lblSoyad"), QStringLiteral("Soyadı"));
        lblGizli = add<QLabel>(layout, QStringLiteral("lblGizli"), QStringLiteral("Gizli"));
        // With this Tag the label is expected to be left out: no lblGizli row is ever registered.
        lblGizli->setProperty("Tag", 7);
        // Without an object name this label gets no row either.
        unnamed = add<QLabel>(layout, QString(), QStringLiteral("İsimsiz"));
        btnKaydet = add<QPushButton>(layout, QStringLiteral("btnKaydet"), QStringLiteral("&Kaydet"));
        gbTip = new QGroupBox(QStringLiteral("Üye Tipi"), this);
        gbTip->setObjectName(QStringLiteral("gbTip"));
        auto *radios = new QVBoxLayout(gbTip);
        for (const QString &t : {QStringLiteral("Üye"), QStringLiteral("Misafir"), QStringLiteral("Personel")}) {
            auto *rb = new QRadioButton(t, gbTip);
            // The buttons are named rb0, rb1 and rb2 but get no rows of their own; their texts are
            // the items of gbTip's CTYPE 1 row.
            rb->setObjectName(QStringLiteral("rb") + QString::number(rbTip.size()));
            radios->addWidget(rb);
            rbTip << rb;
        }
        layout->addWidget(gbTip);
        cbDurum = new QComboBox(this);
        cbDurum->setObjectName(QStringLiteral("cbDurum"));
        cbDurum->addItems({QStringLiteral("Aktif"), QStringLiteral("Pasif"), QStringLiteral("Dondurulmuş")});
        // The third item is current so that the combo test can check the index survives the texts
        // being replaced.
        cbDurum->setCurrentIndex(2);
        layout->addWidget(cbDurum);
        tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("tabs"));
        for (const QString &t : {QStringLiteral("Genel"), QStringLiteral("Notlar"), QStringLiteral("Ödemeler")})
            tabs->addTab(new QWidget, t);
        layout->addWidget(tabs);
        tabBar = new QTabBar(this);
        tabBar->setObjectName(QStringLiteral("tabBar"));
        tabBar->addTab(QStringLiteral("Bugün"));
        tabBar->addTab(QStringLiteral("Hafta"));
        layout->addWidget(tabBar);
        // The grid has no rows, only two header captions, and those captions are its item list.
        grid = new QTableWidget(0, 2, this);
        grid->setObjectName(QStringLiteral("grid"));
        grid->setHorizontalHeaderLabels({QStringLiteral("Kod"), QStringLiteral("Adı")});
        layout->addWidget(grid);
        actYazdir = new QAction(QStringLiteral("Yazdır"), this);
        actYazdir->setObjectName(QStringLiteral("actYazdir"));
        addAction(actYazdir);
        // The action is never added to the window. Harvesting still registers it with the caption,
        // and a standard form gets the translated caption on it.
        mnuFormCaption = new QAction(QStringLiteral("Üye Kartı"), this);
        mnuFormCaption->setObjectName(QStringLiteral("mnuFormCaption"));
        tUye = new TDDSet(this, QStringLiteral("tUye"));
        tUye->setObjectName(QStringLiteral("tUye"));
        // The field's display label is registered under the data set name joined to the field
        // name, tUyeADI.
        tUye->addField(QStringLiteral("ADI"), FieldKind::String, 30)->displayLabel = QStringLiteral("Adı");
        tUye->setCommandText(QStringLiteral("SELECT 'Ali' AS ADI"));
        tUye->open(); // fields exist while the data set is open
    }

    bool isStandardForm() const override { return m_standard; }

    // What the test reads back: the caption (ctype 0) or the items joined with "|" (ctype 1).
    QString probe(const QString &name, int ctype) const
    {
        // Names with no branch below, and components without items, give an empty string because
        // items stays empty.
        if (name == objectName())
            return windowTitle();
        if (name == QLatin1String("tUyeADI"))
            return tUye->fieldByName(QStringLiteral("ADI"))->displayLabel;
        QStringList items;
        if (name == QLatin1String("lblAd"))
            return lblAd->text();
        if (name == QLatin1String("btnKaydet"))
            return btnKaydet->text();
        if (name == QLatin1String("actYazdir"))
            return actYazdir->text();
        if (name == QLatin1String("gbTip")) {
            if (ctype == 0)
                return gbTip->title();
            // With ctype 1 the group box gives its radio buttons' texts instead of its title.
            for (auto *rb : rbTip)
                items << rb->text();
        } else if (name == QLatin1String("cbDurum")) {
            for (int i = 0; i < cbDurum->count(); ++i)
                items << cbDurum->itemText(i);
        } else if (name == QLatin1String("tabs")) {
            for (int i = 0; i < tabs->count(); ++i)
                items << tabs->tabText(i);
        } else if (name == QLatin1String("tabBar")) {
            for (int i = 0; i < tabBar->count(); ++i)
                items << tabBar->tabText(i);
        } else if (name == QLatin1String("grid")) {
            // Header captions are read from the model, where setHorizontalHeaderLabels put them.
            for (int i = 0; i < grid->columnCount(); ++i)
                items << grid->model()->headerData(i, Qt::Horizontal).toString();
        }
        return items.join(QLatin1Char('|'));
    }

    QLabel *lblAd, *lblSoyad, *lblGizli, *unnamed;
    QPushButton *btnKaydet;
    QGroupBox *gbTip;
    QList<QRadioButton *> rbTip;
    QComboBox *cbDurum;
    QTabWidget *tabs;
    QTabBar *tabBar;
    QTableWidget *grid;
    QAction *actYazdir, *mnuFormCaption;
    TDDSet *tUye;

private:
    // T must take a text and a parent in its constructor, as QLabel and QPushButton do.
    template<typename T>
    T *add(QVBoxLayout *layout, const QString &name, const QString &text)
    {
        auto *w = new T(text, this);
        w->setObjectName(name);
        layout->addWidget(w);
        return w;
    }
    bool m_standard;
};

} // namespace

class tst_FormTranslation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Cleared so that the translator's requests to the local server are not routed through a
        // proxy named in the environment.
        for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void turkishSession_windowUntranslated();
    void translate_component_data();
    void translate_component();
    void translate_comboKeepsCurrentIndex();
    void translate_onShow_translatedAgainAfterChange();
    void translate_standardForm();
    void translate_emptyGridTranslation_setsHints();
    void translate_georgianFont_data();
    void translate_georgianFont();
    void harvest_registersTextsAndItems();
    void harvest_twice_addsNothing();
    void harvest_thenFill_translatesWindow();
    void harvest_turkishSession_refused_data();
    void harvest_turkishSession_refused();
    void harvest_standardForm_usesInheritedRows();
    void labelDoubleClick_translationRows();
    void labelDoubleClick_translationUnchanged_data();
    void labelDoubleClick_translationUnchanged();
    void labelDoubleClick_formLabels_data();
    void labelDoubleClick_formLabels();
    void labelDoubleClick_noFormRow();
    void translator_window();
    void translator_missingInput_data();
    void translator_missingInput();
    void translator_translate_data();
    void translator_translate();
};

// In a tr session the TR rows are left unused and showing the window registers nothing, so the
// count stays at the two rows added here.
void tst_FormTranslation::turkishSession_windowUntranslated()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    addRow(fx, QStringLiteral("FTEST"), QStringLiteral("FTest"), QStringLiteral("Üye Kartı"), QStringLiteral("TR"),
           QStringLiteral("Kart"));
    addRow(fx, QStringLiteral("FTEST"), QStringLiteral("lblAd"), QStringLiteral("Adı"), QStringLiteral("TR"),
           QStringLiteral("İsim"));
    fx.setSessionLanguage(QStringLiteral("tr"));
    MemberWindow w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Üye Kartı"));
    QCOMPARE(w.lblAd->text(), QStringLiteral("Adı"));
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT")), 2);
}

void tst_FormTranslation::translate_component_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<int>("ctype");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const QString &comp, const QString &probe, int ctype, const QString &tr,
                  const QString &expected) { QTest::newRow(name) << comp << probe << ctype << tr << expected; };
    // Each case gives the component as stored, the component probed, the CTYPE, the stored
    // translation and what the probe must show.
    row("window caption", QStringLiteral("FTest"), QStringLiteral("FTest"), 0, QStringLiteral("Member Card"),
        QStringLiteral("Member Card"));
    row("label", QStringLiteral("lblAd"), QStringLiteral("lblAd"), 0, QStringLiteral("Name"), QStringLiteral("Name"));
    row("button", QStringLiteral("btnKaydet"), QStringLiteral("btnKaydet"), 0, QStringLiteral("&Save"),
        QStringLiteral("&Save"));
    row("group box title", QStringLiteral("gbTip"), QStringLiteral("gbTip"), 0, QStringLiteral("Member Type"),
        QStringLiteral("Member Type"));
    row("action", QStringLiteral("actYazdir"), QStringLiteral("actYazdir"), 0, QStringLiteral("Print"),
        QStringLiteral("Print"));
    row("field display label", QStringLiteral("tUyeADI"), QStringLiteral("tUyeADI"), 0, QStringLiteral("Name"),
        QStringLiteral("Name"));
    // Items are replaced one by one from the comma-separated pieces. Two pieces for three radio
    // buttons change the first two; four pieces for three change all three and D is dropped.
    row("radio group, fewer pieces", QStringLiteral("gbTip"), QStringLiteral("gbTip"), 1,
        QStringLiteral("Member,Guest"), QStringLiteral("Member|Guest|Personel"));
    row("radio group, extra pieces", QStringLiteral("gbTip"), QStringLiteral("gbTip"), 1, QStringLiteral("A,B,C,D"),
        QStringLiteral("A|B|C"));
    row("combo, fewer pieces", QStringLiteral("cbDurum"), QStringLiteral("cbDurum"), 1, QStringLiteral("Active"),
        QStringLiteral("Active|Pasif|Dondurulmuş"));
    row("tab widget", QStringLiteral("tabs"), QStringLiteral("tabs"), 1, QStringLiteral("General,Notes,Payments"),
        QStringLiteral("General|Notes|Payments"));
    row("tab bar", QStringLiteral("tabBar"), QStringLiteral("tabBar"), 1, QStringLiteral("Today,Week"),
        QStringLiteral("Today|Week"));
    // One piece for two header captions changes only the first, giving Code|Adı.
    row("grid band captions", QStringLiteral("grid"), QStringLiteral("grid"), 1, QStringLiteral("Code"),
        QStringLiteral("Code|Adı"));
    // An empty translation leaves the designed text in place.
    row("empty translation keeps the text", QStringLiteral("lblAd"), QStringLiteral("lblAd"), 0, QString(),
        QStringLiteral("Adı"));
    // Component names are matched without regard to case, so LBLAD reaches lblAd.
    row("component name in another case", QStringLiteral("LBLAD"), QStringLiteral("lblAd"), 0, QStringLiteral("Name"),
        QStringLiteral("Name"));
    // A row for a component the window lacks changes nothing.
    row("unknown component skipped", QStringLiteral("lblYok"), QStringLiteral("lblAd"), 0, QStringLiteral("Name"),
        QStringLiteral("Adı"));
    // A CTYPE 1 row on a label is not applied.
    row("item list on a label ignored", QStringLiteral("lblAd"), QStringLiteral("lblAd"), 1, QStringLiteral("x,y"),
        QStringLiteral("Adı"));
}

void tst_FormTranslation::translate_component()
{
    QFETCH(QString, component);
    QFETCH(QString, probe);
    QFETCH(int, ctype);
    QFETCH(QString, translation);
    QFETCH(QString, expected);
    TestFixture fx;
    fx.useOwnSetupDatabase();
    // The source text x differs from the label's Adı, so rows are found by window and component,
    // not by source text.
    addRow(fx, QStringLiteral("FTEST"), component, QStringLiteral("x"), QStringLiteral("EN"), translation, ctype);
    // the same component in another language and another window
    addRow(fx, QStringLiteral("FTEST"), component, QStringLiteral("y"), QStringLiteral("DE"), QStringLiteral("Falsch"),
           ctype);
    // This row belongs to another window and must not be applied.
    addRow(fx, QStringLiteral("FANDERE"), component, QStringLiteral("z"), QStringLiteral("EN"), QStringLiteral("Wrong"),
           ctype);
    fx.setSessionLanguage(QStringLiteral("EN"));
    MemberWindow w;
    // false matches what MemberWindow() reports from isStandardForm.
    FormTranslation::translateWindow(&w, false);
    QCOMPARE(w.probe(probe, ctype), expected);
}

void tst_FormTranslation::translate_comboKeepsCurrentIndex()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    // The source text is empty, as harvesting leaves it for item lists.
    addRow(fx, QStringLiteral("FTEST"), QStringLiteral("cbDurum"), QString(), QStringLiteral("EN"),
           QStringLiteral("Active,Passive,Frozen"), 1);
    fx.setSessionLanguage(QStringLiteral("EN"));
    MemberWindow w;
    FormTranslation::translateWindow(&w, false);
    // The items are replaced, but the third stays current and now reads Frozen.
    QCOMPARE(w.cbDurum->currentIndex(), 2);
    QCOMPARE(w.cbDurum->currentText(), QStringLiteral("Frozen"));
}

void tst_FormTranslation::translate_onShow_translatedAgainAfterChange()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    addRow(fx, QStringLiteral("FTEST"), QStringLiteral("FTest"), QStringLiteral("Üye Kartı"), QStringLiteral("EN"),
           QStringLiteral("Member Card"));
    fx.setSessionLanguage(QStringLiteral("EN"));
    MemberWindow w;
    // isTranslating is false before show and again after it, so the translation that show starts
    // has ended by the time show returns.
    QVERIFY(!FormTranslation::isTranslating());
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Member Card"));
    // nothing is kept in memory: a changed translation shows the next time
    fx.sdm().DBSetup.execOrThrow(QStringLiteral("UPDATE LANGSENTD SET TRANSLATION='Membership Card'"));
    // Hiding and showing again runs the translation a second time, which reads the updated row.
    w.hide();
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Membership Card"));
    QVERIFY(!FormTranslation::isTranslating());
}

void tst_FormTranslation::translate_standardForm()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    // FSTDDEV rows serve standard forms: the standard window takes btnKaydet from them, while its
    // own FTEST row for lblAd wins over the FSTDDEV one.
    addRow(fx, QStringLiteral("FSTDDEV"), QStringLiteral("btnKaydet"), QStringLiteral("&Kaydet"), QStringLiteral("EN"),
           QStringLiteral("&Save"));
    addRow(fx, QStringLiteral("FSTDDEV"), QStringLiteral("lblAd"), QStringLiteral("Adı"), QStringLiteral("EN"),
           QStringLiteral("Inherited name"));
    addRow(fx, QStringLiteral("FTEST"), QStringLiteral("lblAd"), QStringLiteral("Adı"), QStringLiteral("EN"),
           QStringLiteral("Member name"));
    addRow(fx, QStringLiteral("FTEST"), QStringLiteral("FTest"), QStringLiteral("Üye Kartı"), QStringLiteral("EN"),
           QStringLiteral("Members"));
    fx.setSessionLanguage(QStringLiteral("EN"));

    MemberWindow standard(true);
    FormTranslation::translateWindow(&standard, true);
    QCOMPARE(standard.btnKaydet->text(), QStringLiteral("&Save"));
    QCOMPARE(standard.lblAd->text(), QStringLiteral("Member name"));
    QCOMPARE(standard.windowTitle(), QStringLiteral("Members"));
    // A standard form also puts its translated caption on mnuFormCaption; the plain window below
    // keeps the designed text there.
    QCOMPARE(standard.mnuFormCaption->text(), QStringLiteral("Members"));

    MemberWindow plain(false);
    FormTranslation::translateWindow(&plain, false);
    // The plain window ignores FSTDDEV: the button keeps &Kaydet, while the window's own lblAd row
    // still applies.
    QCOMPARE(plain.btnKaydet->text(), QStringLiteral("&Kaydet"));
    QCOMPARE(plain.lblAd->text(), QStringLiteral("Member name"));
    QCOMPARE(plain.mnuFormCaption->text(), QStringLiteral("Üye Kartı"));
}

void tst_FormTranslation::translate_emptyGridTranslation_setsHints()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    // Installed so that the grid's messages are looked up, and a row is made for any message with
    // no translation.
    TranslationStore::install(fx.sdm().services());
    // An empty translation for the grid sets its hints instead of changing its header captions.
    addRow(fx, QStringLiteral("FTEST"), QStringLiteral("grid"), QString(), QStringLiteral("EN"), QString());
    // Messages are rows with no window or component, found by their source text.
    addRow(fx, QString(), QString(), QStringLiteral("LISTELENECEK KAYIT YOK"), QStringLiteral("EN"),
           QStringLiteral("No records"));
    fx.setSessionLanguage(QStringLiteral("EN"));
    MemberWindow w;
    FormTranslation::translateWindow(&w, false);
    // The message is shown in angle brackets.
    QCOMPARE(w.grid->property("placeholderText").toString(), QStringLiteral("<No records>"));
    // no translation yet: the Turkish text, and its row is made for the translator
    QCOMPARE(w.grid->property("filterRowHint").toString(), QStringLiteral("<Filtrelemek için burayi kullaniniz>"));
    // The message is registered in upper case, as the query spells it.
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE LANGSENT='FILTRELEMEK ICIN BURAYI KULLANINIZ'")),
             1);
    // The header captions stay as designed.
    QCOMPARE(w.probe(QStringLiteral("grid"), 1), QStringLiteral("Kod|Adı"));
}

void tst_FormTranslation::translate_georgianFont_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("setting"); // empty: not set
    QTest::addColumn<QString>("family");
    // The last row's empty family means the fonts must stay as they were.
    QTest::newRow("default font") << QStringLiteral("ka") << QString() << QStringLiteral("AcadNusx");
    QTest::newRow("font from the setting") << QStringLiteral("ka") << QStringLiteral("Sylfaen")
                                           << QStringLiteral("Sylfaen");
    QTest::newRow("other language keeps the font") << QStringLiteral("EN") << QStringLiteral("Sylfaen") << QString();
}

void tst_FormTranslation::translate_georgianFont()
{
    QFETCH(QString, language);
    QFETCH(QString, setting);
    QFETCH(QString, family);
    TestFixture fx;
    fx.useOwnSetupDatabase();
    // An empty setting column means the key is not written at all.
    if (!setting.isEmpty())
        fx.sdm().ConfigWrite(QStringLiteral("Font"), QStringLiteral("ka language Font Name"), setting);
    fx.setSessionLanguage(language);
    MemberWindow w;
    // The families are taken before translating so that the last row can compare against them; the
    // window, a label and the grid header are all checked.
    const QString windowFont = w.font().family();
    const QString labelFont = w.lblAd->font().family();
    const QString headerFont = w.grid->horizontalHeader()->font().family();
    FormTranslation::translateWindow(&w, false);
    QCOMPARE(w.font().family(), family.isEmpty() ? windowFont : family);
    QCOMPARE(w.lblAd->font().family(), family.isEmpty() ? labelFont : family);
    QCOMPARE(w.grid->horizontalHeader()->font().family(), family.isEmpty() ? headerFont : family);
}

void tst_FormTranslation::harvest_registersTextsAndItems()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    MemberWindow w;
    // The status text names the window while it is harvested.
    FormTranslation::harvestWindow(&w, false);
    QCOMPARE(fx.ui.statuses, QStringList{QStringLiteral("FTest Cevriliyor...")});
    // Components with an item list are registered with an empty source text. lblGizli, the unnamed
    // label and the radio buttons are absent.
    QCOMPARE(column(fx.sdm().DBSetup, QStringLiteral("SELECT COMPNAME || '=' || LANGSENT FROM LANGSENT "
                                                     "WHERE FORMNAME='FTEST'")),
             QStringList({QStringLiteral("FTest=Üye Kartı"), QStringLiteral("actYazdir=Yazdır"),
                          QStringLiteral("btnKaydet=&Kaydet"), QStringLiteral("cbDurum="), QStringLiteral("gbTip=Üye Tipi"),
                          QStringLiteral("grid="), QStringLiteral("lblAd=Adı"), QStringLiteral("lblSoyad=Soyadı"),
                          QStringLiteral("mnuFormCaption=Üye Kartı"), QStringLiteral("tUyeADI=Adı"),
                          QStringLiteral("tabBar="), QStringLiteral("tabs=")}));
    // Twelve components get one row each. Their EN CTYPE 0 translations are the eight captions
    // plus the grid's row, which makes the nine counted below.
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT")), 12);
    // item lists joined with commas, waiting for their translation
    QCOMPARE(column(fx.sdm().DBSetup,
                    QStringLiteral("SELECT COMPNAME FROM LANGSENT INNER JOIN LANGSENTD ON LANGSENT.LANGSENTID=LANGSENTD.LANGSENTID "
                                   "WHERE CTYPE=1 AND LANGCODE='EN' AND TRANSLATION=''")),
             QStringList({QStringLiteral("cbDurum"), QStringLiteral("gbTip"), QStringLiteral("grid"),
                          QStringLiteral("tabBar"), QStringLiteral("tabs")}));
    // captions: every text, and the grid's row that marks it untranslated
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD WHERE CTYPE=0 AND LANGCODE='EN'")), 9);
}

void tst_FormTranslation::harvest_twice_addsNothing()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    MemberWindow w;
    FormTranslation::harvestWindow(&w, false);
    const int sentences = count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT"));
    const int translations = count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD"));
    // A second harvest finds every row already there and adds none.
    FormTranslation::harvestWindow(&w, false);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT")), sentences);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD")), translations);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE COMPNAME='lblGizli'")), 0);
}

void tst_FormTranslation::harvest_thenFill_translatesWindow()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("EN"));
    {
        // The harvesting window is destroyed before the rows are filled, so the window shown below
        // reads them fresh.
        MemberWindow w;
        FormTranslation::harvestWindow(&w, false);
    }
    // Writes the translation into the LANGSENTD row of the given CTYPE for one FTEST component.
    auto fill = [&](const QString &comp, int ctype, const QString &translation) {
        fx.sdm().DBSetup.execOrThrow(
            QStringLiteral("UPDATE LANGSENTD SET TRANSLATION=%1 WHERE CTYPE=%2 AND LANGSENTID="
                           "(SELECT LANGSENTID FROM LANGSENT WHERE FORMNAME='FTEST' AND COMPNAME=%3)")
                .arg(SqlDialect::quote(translation))
                .arg(ctype)
                .arg(SqlDialect::quote(comp)));
    };
    fill(QStringLiteral("FTest"), 0, QStringLiteral("Member Card"));
    // Two pieces for three radio buttons, so Personel keeps its text.
    fill(QStringLiteral("gbTip"), 1, QStringLiteral("Member,Guest"));
    fill(QStringLiteral("tUyeADI"), 0, QStringLiteral("Name"));
    MemberWindow w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Member Card"));
    QCOMPARE(w.probe(QStringLiteral("gbTip"), 1), QStringLiteral("Member|Guest|Personel"));
    QCOMPARE(w.probe(QStringLiteral("tUyeADI"), 0), QStringLiteral("Name"));
    // lblAd's row has an empty translation, so the label keeps Adı.
    QCOMPARE(w.lblAd->text(), QStringLiteral("Adı"));
    // harvesting the translated window registers nothing new and keeps the designed texts
    FormTranslation::harvestWindow(&w, false);
    // the grid hints shown are messages with rows of their own (no form name)
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE FORMNAME<>''")), 12);
    // The caption row still holds the designed Üye Kartı, not the Member Card that is shown.
    QCOMPARE(column(fx.sdm().DBSetup, QStringLiteral("SELECT LANGSENT FROM LANGSENT WHERE COMPNAME='FTest'")),
             QStringList{QStringLiteral("Üye Kartı")});
}

void tst_FormTranslation::harvest_turkishSession_refused_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Turkish") << QStringLiteral("TR");
    // No session language is refused the same way as Turkish.
    QTest::newRow("no language") << QString();
}

void tst_FormTranslation::harvest_turkishSession_refused()
{
    QFETCH(QString, language);
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(language);
    MemberWindow w;
    FormTranslation::harvestWindow(&w, false);
    // The message is shown and nothing is registered.
    QCOMPARE(fx.ui.texts(), QStringList{QStringLiteral("Lütfen Önce Bir Dil Seçiniz.")});
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT")), 0);
}

void tst_FormTranslation::harvest_standardForm_usesInheritedRows()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    // For a standard form, the btnKaydet row under FSTDDEV counts as registered: no FTEST row is
    // added for it and its translation is not copied.
    addRow(fx, QStringLiteral("FSTDDEV"), QStringLiteral("btnKaydet"), QStringLiteral("&Kaydet"), QStringLiteral("EN"),
           QStringLiteral("&Save"));
    fx.setSessionLanguage(QStringLiteral("EN"));
    MemberWindow w(true);
    FormTranslation::harvestWindow(&w, true);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE COMPNAME='btnKaydet'")), 1);
    // lblAd has no FSTDDEV row, so it is registered under FTEST.
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE FORMNAME='FTEST' AND COMPNAME='lblAd'")), 1);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD WHERE TRANSLATION='&Save'")), 1);
}

void tst_FormTranslation::labelDoubleClick_translationRows()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("TR"));
    // The two prompts below take these answers in order.
    fx.ui.inputAnswers.enqueue(QStringLiteral("Name"));
    fx.ui.inputAnswers.enqueue(QStringLiteral("First name"));
    MemberWindow w;
    w.show();
    QTest::mouseDClick(w.lblAd, Qt::LeftButton);
    QCOMPARE(w.lblAd->text(), QStringLiteral("Name"));
    QTest::mouseDClick(w.lblAd, Qt::LeftButton);
    QCOMPARE(w.lblAd->text(), QStringLiteral("First name"));
    // Each question holds the language and the label's current text, so the second one shows Name.
    QCOMPARE(fx.ui.questions, QStringList({QStringLiteral("TR Translation|Adı"), QStringLiteral("TR Translation|Name")}));
    // There is only one row: the second answer replaced the first translation, and the source text
    // stays Adı.
    QCOMPARE(column(fx.sdm().DBSetup, QStringLiteral("SELECT FORMNAME || '/' || COMPNAME || '/' || LANGSENT FROM LANGSENT")),
             QStringList{QStringLiteral("FTEST/lblAd/Adı")});
    QCOMPARE(column(fx.sdm().DBSetup, QStringLiteral("SELECT LANGCODE || '/' || TRANSLATION || '/' || CTYPE FROM LANGSENTD")),
             QStringList{QStringLiteral("TR/First name/0")});
    // In a TR session the answer goes to the translation tables, not to FORMLAR.
    QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM FORMLAR")).toInt(), 0);
}

void tst_FormTranslation::labelDoubleClick_translationUnchanged_data()
{
    QTest::addColumn<QVariant>("answer"); // invalid: cancelled
    QTest::newRow("cancelled") << QVariant();
    QTest::newRow("same text") << QVariant(QStringLiteral("Adı"));
}

void tst_FormTranslation::labelDoubleClick_translationUnchanged()
{
    QFETCH(QVariant, answer);
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("TR"));
    fx.ui.inputAnswers.enqueue(answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt);
    MemberWindow w;
    FormTranslation::labelDoubleClicked(&w, w.lblAd);
    // One question is asked; a cancel or an unchanged text writes no row and leaves the label as
    // it was.
    QCOMPARE(fx.ui.questions.size(), 1);
    QCOMPARE(w.lblAd->text(), QStringLiteral("Adı"));
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT")), 0);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD")), 0);
}

void tst_FormTranslation::labelDoubleClick_formLabels_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("setting");
    // In all three cases the answer goes into the window's FORMLAR labels and no translation row
    // is written: lower-case tr, TR with the setting at 0, and EN.
    QTest::newRow("session language not exactly TR") << QStringLiteral("tr") << QStringLiteral("1");
    QTest::newRow("switch off") << QStringLiteral("TR") << QStringLiteral("0");
    QTest::newRow("foreign session") << QStringLiteral("EN") << QStringLiteral("1");
}

void tst_FormTranslation::labelDoubleClick_formLabels()
{
    QFETCH(QString, language);
    QFETCH(QString, setting);
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(language);
    fx.sdm().ConfigWrite(QStringLiteral("Language"), QStringLiteral("Etikete DblClick Ile Translation Gir"), setting);
    // The row already holds a label for lblX, which must stay ahead of the added one.
    fx.exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI,ETIKETLER) VALUES ('FTest','lblX=Foo;')"));
    fx.ui.inputAnswers.enqueue(QStringLiteral("Ad Soyad"));
    fx.ui.inputAnswers.enqueue(QStringLiteral("Adı Soyadı"));
    fx.ui.inputAnswers.enqueue(QString()); // an empty answer changes nothing
    MemberWindow w;
    FormTranslation::labelDoubleClicked(&w, w.lblAd);
    QCOMPARE(w.lblAd->text(), QStringLiteral("Ad Soyad"));
    QCOMPARE(fx.scalar(QStringLiteral("SELECT ETIKETLER FROM FORMLAR WHERE FORMADI='FTest'")).toString(),
             QStringLiteral("lblX=Foo;lblAd=Ad Soyad;"));
    FormTranslation::labelDoubleClicked(&w, w.lblAd);
    // The second answer replaces lblAd's entry in place; the third, being empty, changes neither
    // the label nor the row.
    FormTranslation::labelDoubleClicked(&w, w.lblAd);
    QCOMPARE(w.lblAd->text(), QStringLiteral("Adı Soyadı"));
    QCOMPARE(fx.scalar(QStringLiteral("SELECT ETIKETLER FROM FORMLAR WHERE FORMADI='FTest'")).toString(),
             QStringLiteral("lblX=Foo;lblAd=Adı Soyadı;"));
    QCOMPARE(fx.ui.questions.size(), 3);
    // The first question is the new-label prompt.
    QCOMPARE(fx.ui.questions.first(), QStringLiteral("Yeni Etiket|Yeni Etiket"));
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD WHERE LANGCODE='TR'")), 0);
    QCOMPARE(count(fx, QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE COMPNAME='lblAd'")), 0);
}

void tst_FormTranslation::labelDoubleClick_noFormRow()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    fx.setSessionLanguage(QStringLiteral("tr"));
    fx.ui.inputAnswers.enqueue(QStringLiteral("Ad Soyad"));
    MemberWindow w;
    w.show();
    // A double click in a tr session, with no FORMLAR row for the window, still changes the label
    // but creates no row and shows no message.
    QTest::mouseDClick(w.lblSoyad, Qt::LeftButton);
    QCOMPARE(w.lblSoyad->text(), QStringLiteral("Ad Soyad"));
    QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM FORMLAR")).toInt(), 0);
    QVERIFY(fx.ui.messages.isEmpty());
}

void tst_FormTranslation::translator_window()
{
    TestFixture fx;
    fx.useOwnSetupDatabase();
    TFCevir w;
    // The window's texts are already set before it is shown.
    QCOMPARE(w.windowTitle(), QStringLiteral("Translate by Google"));
    QCOMPARE(w.lblFrom->text(), QStringLiteral("Word or Phrase"));
    QCOMPARE(w.lblTo->text(), QStringLiteral("Translation"));
    QCOMPARE(w.lblFromLang->text(), QStringLiteral("From"));
    QCOMPARE(w.lblToLang->text(), QStringLiteral("To"));
    QCOMPARE(w.btnTranslate->text(), QStringLiteral("Translate ->"));
    QCOMPARE(w.btnClose->text(), QStringLiteral("Close"));
    w.show();
    // Showing the window fills both pickers, with eight entries each here.
    QCOMPARE(w.cbFrom->count(), 8);
    QCOMPARE(w.cbTo->count(), 8);
    // Lower-case en picks the EN entry, as currentData shows below.
    QVERIFY(TFCevir::selectLanguage(w.cbTo, QStringLiteral("en")));
    // the pickers keep their choice when the list is read again
    fx.sdm().DBSetup.execOrThrow(QStringLiteral("INSERT INTO LANGCODE (LANGCODE,LANGNAME) VALUES ('KA','GEORGIAN')"));
    // The new language appears and the choices stay: EN in the target and nothing in the source.
    w.reloadLanguages();
    QCOMPARE(w.cbTo->count(), 9);
    QCOMPARE(w.cbTo->currentData().toString(), QStringLiteral("EN"));
    QCOMPARE(w.cbFrom->currentIndex(), -1);
    QTest::mouseClick(w.btnClose, Qt::LeftButton);
    // Close hides the window.
    QVERIFY(!w.isVisible());
}

void tst_FormTranslation::translator_missingInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("shown");
    // With no text, nothing is shown and nothing is sent; a missing language is reported before
    // any request.
    QTest::newRow("no text") << QString() << QString() << QString() << QStringList();
    QTest::newRow("no source language") << QStringLiteral("Merhaba") << QString() << QStringLiteral("EN")
                                        << QStringList{QStringLiteral("Hangi Dilden Çevirileceğini Seçiniz!")};
    QTest::newRow("no target language") << QStringLiteral("Merhaba") << QStringLiteral("TR") << QString()
                                        << QStringList{QStringLiteral("Hangi Dile Çevirileceğini Seçiniz!")};
}

void tst_FormTranslation::translator_missingInput()
{
    QFETCH(QString, text);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, shown);
    LocalHttpServer server;
    TestFixture fx;
    fx.useOwnSetupDatabase();
    // The service address is read from this setting, which points at the local server.
    fx.sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Ceviri Sunucusu"), server.baseUrl());
    TFCevir w;
    // Called directly because the window is never shown, and showing is what filled the pickers in
    // translator_window.
    w.reloadLanguages();
    w.edtFrom->setText(text);
    if (!from.isEmpty())
        QVERIFY(TFCevir::selectLanguage(w.cbFrom, from));
    if (!to.isEmpty())
        QVERIFY(TFCevir::selectLanguage(w.cbTo, to));
    QTest::mouseClick(w.btnTranslate, Qt::LeftButton);
    // Only the messages listed for the case are shown.
    QCOMPARE(fx.ui.texts(), shown);
    QCOMPARE(w.edtTo->text(), QString());
    // No request reaches the server in any of these cases.
    QCOMPARE(server.requests().size(), 0);
}

void tst_FormTranslation::translator_translate_data()
{
    QTest::addColumn<bool>("serviceUp");
    QTest::addColumn<QString>("result");
    QTest::newRow("answered") << true << QStringLiteral("Good morning");
    QTest::newRow("service away") << false << QStringLiteral("Günaydın");
}

void tst_FormTranslation::translator_translate()
{
    QFETCH(bool, serviceUp);
    QFETCH(QString, result);
    LocalHttpServer server;
    QVERIFY(server.isListening());
    LocalHttpServer::Reply reply;
    // The reply is queued in both cases; with the service away, the server is never asked.
    reply.body = serviceBody("Good morning");
    server.enqueue(reply);
    TestFixture fx;
    fx.useOwnSetupDatabase();
    // A port with nothing listening makes the request fail. The input is then copied to the
    // result, with no message shown and a full progress bar.
    const QString host = serviceUp ? server.baseUrl()
                                   : QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::unusedPort());
    fx.sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Ceviri Sunucusu"), host);
    TFCevir w;
    w.reloadLanguages();
    w.edtFrom->setText(QStringLiteral("Günaydın"));
    QVERIFY(TFCevir::selectLanguage(w.cbFrom, QStringLiteral("tr")));
    QVERIFY(TFCevir::selectLanguage(w.cbTo, QStringLiteral("EN")));
    QTest::mouseClick(w.btnTranslate, Qt::LeftButton);
    // When answered the result is the service's text; with the service away it is the input
    // Günaydın unchanged.
    QCOMPARE(w.edtTo->text(), result);
    // The progress bar ends full whether or not the service answered.
    QCOMPARE(w.ProgressBar1->value(), w.ProgressBar1->maximum());
    QVERIFY(fx.ui.messages.isEmpty());
    if (serviceUp) {
        QCOMPARE(server.requests().size(), 1);
        const QByteArray query = server.requests().first().query;
        // The pair is sent in lower case, tr then en, with the bar between them either
        // percent-encoded or plain.
        QVERIFY2(query.contains("langpair=tr%7Cen") || query.contains("langpair=tr|en"), query.constData());
    }
}

QTEST_MAIN(tst_FormTranslation)
#include "tst_formtranslation.moc"
