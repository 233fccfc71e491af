/*
 * Checks that, once TextReportHooks is installed, a TFStdAdo window prints its current record and
 * its list through text templates. init creates a two-row TRH table and logs in, then installs the
 * hooks. It also swaps the screen output sink for a lambda that stores the printed lines and title
 * in members, which each test inspects after printing. cleanup puts back default sinks and nulls
 * both static template hooks, so the lambda, which captures this, never outlives the test object.
 */
#include "TestFixture.h"

#include "core/DDSet.h"
#include "forms/ui/TFStdAdo.h"
#include "output/OutputSinks.h"
#include "output/ui/TextReportHooks.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace {

// The window under test reads TRH keyed by ID and shows AD and TUTAR. It is ordered by ID, so the
// list prints Ayşe (ID 1) before Ali (ID 2).
class TFTestRapor : public TFStdAdo
{
public:
    explicit TFTestRapor(TFSDM &sdm)
        : TFStdAdo(sdm)
    {
        setObjectName(QStringLiteral("FTestRapor"));
        setWindowTitle(QStringLiteral("Test Rapor"));
        TableName = QStringLiteral("TRH");
        KeyFields = QStringLiteral("ID");
        Columns = {{QStringLiteral("AD"), QStringLiteral("Adı")}, {QStringLiteral("TUTAR"), QStringLiteral("Tutar")}};
        SearchField = QStringLiteral("AD");
        tDBG->eOrder = QStringLiteral("ID");
    }
};

} // namespace

// The list window prints its record and its list through the text templates.
class tst_TextReportHooks : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }
    // Lines and title of the most recent screen output; each print overwrites them.
    QStringList m_screen;
    QString m_title;

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().loginSupervisor();
        fx().context.rightsChecking = false;
        fx().context.listOutputKind = 0;
        fx().exec(QStringLiteral("CREATE TABLE TRH (ID INTEGER PRIMARY KEY, AD VARCHAR(12), TUTAR DOUBLE PRECISION)"));
        fx().exec(QStringLiteral("INSERT INTO TRH (ID,AD,TUTAR) VALUES (1,'Ayşe',1250.5)"));
        fx().exec(QStringLiteral("INSERT INTO TRH (ID,AD,TUTAR) VALUES (2,'Ali',10)"));
        // listTemplateFromTheWindow calls TFStdAdo::listTemplateDesigner() and textTemplate()
        // directly, so it relies on this install having set them.
        TextReportHooks::install(fx().sdm());
        m_screen.clear();
        // Every screen print ends here instead of in a window; only the last call's lines and
        // title are kept.
        OutputSinks::installed().screen = [this](TFSDM &, const QStringList &lines, const QString &title,
                                                 const QStringList &) {
            m_screen = lines;
            m_title = title;
        };
        fx().sdm().TerminalConfigWrite(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"),
                                       QStringLiteral("0"));
    }
    void cleanup()
    {
        // Resetting the sinks and both hooks here keeps one test's lambda and templates from
        // leaking into the next test.
        OutputSinks::installed() = OutputSinks();
        TFStdAdo::textTemplate() = nullptr;
        TFStdAdo::listTemplateDesigner() = nullptr;
        m_fx.reset();
    }

    // Without a designed record form, one is written with every field, then printed.
    void printRecordWritesTheDefaultForm()
    {
        TFTestRapor form(fx().sdm());
        form.ensureCreated();
        const QString path = form.templatePath(QStringLiteral(".Rpf"));
        // Removes any .Rpf left by an earlier run, so printRecord must write the default form
        // itself.
        QFile::remove(path);
        form.printRecord();
        QVERIFY(QFile::exists(path));
        // The title is the template's file name: the first eight characters of the object name
        // FTestRapor, then the extension.
        QCOMPARE(m_title, QStringLiteral("FTestRap.Rpf"));
        // On failure the whole screen is shown joined with |, so the actual field layout can be
        // compared.
        QVERIFY2(m_screen.contains(QStringLiteral("AD       :        Ayşe")), qPrintable(m_screen.join(QLatin1Char('|'))));
    }

    // The list template follows the window's columns and prints every row.
    void listTemplateFromTheWindow()
    {
        TFTestRapor form(fx().sdm());
        form.ensureCreated();
        const QString path = form.templatePath(QStringLiteral(".Lst"));
        // The designer writes the template from the window's columns. "[AD        ]" is 12
        // characters with its brackets and "[~2TUTAR     ]" is 14, the same widths the row lambda
        // below pads to.
        TFStdAdo::listTemplateDesigner()(form, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(QStringLiteral("{[AD        ] [~2TUTAR     ]}")), qPrintable(text));
        // Prints every row of the window's grid data through the template just written.
        TFStdAdo::textTemplate()(form, *form.tDBG, path);
        // " " + name (12) + " " + amount (14) + " "
        const auto row = [](const QString &name, const QString &amount) {
            return QStringLiteral(" ") + name.leftJustified(12) + QStringLiteral(" ") + amount.rightJustified(14)
                   + QStringLiteral(" ");
        };
        // Amounts use a dot for thousands and a comma for decimals, right-justified to 14: 1250.5
        // becomes "1.250,50".
        QVERIFY2(m_screen.contains(row(QStringLiteral("Ayşe"), QStringLiteral("1.250,50"))),
                 qPrintable(m_screen.join(QLatin1Char('|'))));
        QVERIFY(m_screen.contains(row(QStringLiteral("Ali"), QStringLiteral("10,00"))));
        // The closing line has an empty name and the TUTAR total: 1250,50 + 10,00 = 1.260,50.
        QVERIFY(m_screen.contains(row(QString(), QStringLiteral("1.260,50"))));
    }
};

QTEST_MAIN(tst_TextReportHooks)
#include "tst_textreporthooks.moc"
