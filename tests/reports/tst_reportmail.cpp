#include "ReportRecorder.h"
#include "SmtpFixture.h"
#include "TestFixture.h"

#include "comms/MailSettings.h"
#include "comms/ui/MailComposeDialog.h"
#include "core/DDSet.h"
#include "reports/DesignedReports.h"
#include "reports/ReportCatalogue.h"
#include "reports/design/ReportDesign.h"
#include "reports/ui/DesignedReportHooks.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// A designed report sent by mail the whole way: the run's PDF goes through the program's mail
// hook into the compose window, which sends it to a loopback SMTP server; a refused send is
// shown and never taken for sent.
class tst_ReportMail : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    std::unique_ptr<SmtpFixture> m_server;
    std::unique_ptr<TDDSet> m_members;
    DesignedReportSinks m_savedSinks;

    TFSDM &sdm() { return m_fx->sdm(); }

    // Acts on the compose window once the run has opened it (it is modal: the run waits);
    // gives up after ten seconds, and the test then fails on what did not happen.
    static void whenComposeOpens(const std::function<void(MailComposeDialog *)> &act)
    {
        auto *poll = new QTimer;
        poll->setInterval(20);
        auto ticks = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act, ticks] {
            if (++*ticks > 500) {
                poll->stop();
                poll->deleteLater();
                return;
            }
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<MailComposeDialog *>(w);
                if (dialog && dialog->isVisible()) {
                    poll->stop();
                    poll->deleteLater();
                    act(dialog);
                    return;
                }
            }
        });
        poll->start();
    }

    bool runMailed()
    {
        DesignedReports::Request r;
        r.name = QStringLiteral("Kart.FR3");
        r.sources = {m_members.get()};
        r.mail = true;
        return DesignedReports::run(sdm(), r);
    }

private Q_SLOTS:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        m_server = std::make_unique<SmtpFixture>();
        QVERIFY(m_server->isListening());
        MailAccount a = m_server->plainAccount();
        a.user = QStringLiteral("kasa");
        a.password = QStringLiteral("gizli");
        MailSettings(sdm()).write(a);
        m_server->requireLogin("kasa", "gizli");

        m_fx->exec(QStringLiteral("INSERT INTO UYEKART (UYEID,KARTNO,ADI,SOYADI,EMAIL) VALUES "
                                  "(1,'K001','Ayşe','Yılmaz','ayse@ornek.test'),"
                                  "(2,'K002','Mehmet','Demir','mehmet@ornek.test')"));
        m_members = std::make_unique<TDDSet>(nullptr, QStringLiteral("qUyeler"));
        QVERIFY(sdm().OpenSQL(m_members.get(),
                              QStringLiteral("SELECT UYEID,KARTNO,ADI,SOYADI,EMAIL FROM UYEKART "
                                             "ORDER BY UYEID")));
        ReportRecorder::writeDesign(
            sdm(), QStringLiteral("Kart.FR3"),
            {{QStringLiteral("frDB"), {QStringLiteral("ADI"), QStringLiteral("SOYADI")}}});
        sdm().ConfigWrite(QStringLiteral("ftp"),
                          QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"),
                          QStringLiteral("0"));
        m_fx->context.sessionLevel = 5; // no run-mode question

        m_savedSinks = DesignedReportSinks::installed();
        DesignedReportHooks::install(sdm());
        QVERIFY(DesignedReportSinks::installed().mail);
    }

    void cleanup()
    {
        DesignedReportSinks::installed() = m_savedSinks;
        DesignedReports::runModeDialog() = nullptr;
        DesignedReports::queryDialogOpen() = nullptr;
        m_members.reset();
        m_server.reset();
        m_fx.reset();
    }

    // The recipient from the member's EMAIL while the design gives "."; the subject the
    // design's own or "Morvani " + the report's name + " Çıktısı".
    void reportArrivesWithItsPdf_data()
    {
        QTest::addColumn<QString>("call"); // a SetMailExportInfo memo in the design, or none
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::newRow("defaults") << QString() << QStringLiteral("Morvani Kart.FR3 Çıktısı")
                                  << QString();
        QTest::newRow("the design's subject")
            << QStringLiteral("[SetMailExportInfo('.', 'Üyelik kartınız', '.', 'İyi günler')]")
            << QStringLiteral("Üyelik kartınız") << QStringLiteral("İyi günler");
    }
    void reportArrivesWithItsPdf()
    {
        QFETCH(QString, call);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        if (!call.isEmpty()) {
            const QString path = DesignedReports::designPath(sdm(), QStringLiteral("Kart.FR3"));
            ReportDesign d;
            QString error;
            QVERIFY2(d.load(path, &error), qPrintable(error));
            ReportObject memo;
            memo.name = QStringLiteral("MailBilgi");
            memo.text = call;
            memo.rect = QRectF(0, 0, 10, 10);
            d.bands.first().objects << memo;
            QVERIFY2(d.save(path, &error), qPrintable(error));
        }
        QString shownTo, shownSubject;
        whenComposeOpens([&](MailComposeDialog *dialog) {
            shownTo = dialog->message().to;
            shownSubject = dialog->message().subject;
            dialog->startSending();
        });
        QVERIFY(runMailed());
        QCOMPARE(shownTo, QStringLiteral("ayse@ornek.test"));
        QCOMPARE(shownSubject, subject);
        QVERIFY(m_fx->ui.messages.isEmpty());

        const QList<SmtpFixture::Session> sent = m_server->delivered();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().mailFrom, QByteArray("kasa@rovidud.test"));
        QCOMPARE(sent.first().rcptTo, QList<QByteArray> {"ayse@ornek.test"});
        const SmtpFixture::Mail mail = SmtpFixture::parse(sent.first().message);
        QCOMPARE(mail.header("Subject"), subject);
        QCOMPARE(mail.parts.size(), 2);
        QCOMPARE(QString::fromUtf8(mail.parts.at(0).body).trimmed(), body);
        QCOMPARE(mail.parts.at(1).fileName, QStringLiteral("Kart.pdf"));
        QVERIFY(mail.parts.at(1).body.startsWith("%PDF"));
        // the run's own PDF, as written into the export folder
        QFile written(ReportCatalogue(sdm()).exportFolder() + QStringLiteral("Kart.pdf"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(mail.parts.at(1).body, written.readAll());
    }

    // The server refuses the recipient: the window says so, the user gives up, and the run
    // reports the failure instead of a sent mail.
    void refusedSendIsNeverSent()
    {
        m_server->setRefuse(SmtpFixture::Refuse::Rcpt);
        QString boxText;
        bool finished = false;
        whenComposeOpens([&](MailComposeDialog *dialog) {
            QObject::connect(
                dialog, &MailComposeDialog::sendFinished, dialog, [&, dialog](bool ok) {
                    finished = true;
                    QVERIFY(!ok);
                    // the failure box opens; the user reads it and cancels
                    QTimer::singleShot(0, dialog, [&, dialog] {
                        if (auto *box
                            = dialog->findChild<QMessageBox *>(QStringLiteral("MailHata"))) {
                            boxText = box->text();
                            box->close();
                        }
                        dialog->reject();
                    });
                });
            dialog->startSending();
        });
        QVERIFY(!runMailed());
        QVERIFY(finished);
        QCOMPARE(boxText, QStringLiteral("Mail atmayı denerken hata oluştu."));
        QVERIFY(m_server->delivered().isEmpty());
        QCOMPARE(m_fx->ui.messages.size(), 1);
        QCOMPARE(m_fx->ui.messages.first().kind, UiSeam::Kind::Error);
        QCOMPARE(m_fx->ui.messages.first().text,
                 QStringLiteral("Mail atmayı denerken hata oluştu."));
    }
};

QTEST_MAIN(tst_ReportMail)
#include "tst_reportmail.moc"
