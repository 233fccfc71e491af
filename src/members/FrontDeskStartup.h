#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TFSDM;

// The main window's start-up chores that need no window: the online translation switched off,
// the seed rows of the day and transaction type tables, the start picture beside the program
// and the membership expiry update (also a command of the main window).
class FrontDeskStartup
{
public:
    static const QString StartPictureFile;     // "AnaResim.JPG" in the program folder
    static const QString BuiltInStartPicture;  // the picture the program carries

    explicit FrontDeskStartup(TFSDM &sdm);

    // "Sistem" / "Use Google Translation" = "0", written at every start.
    void disableOnlineTranslation();

    // The statements that fill the empty tables, in their order.
    static QStringList daySeedStatements();
    static QStringList transactionTypeSeedStatements();
    // Fill KRGUN (8 rows) and ISLEMTIP (16 rows) when they have no row. Each table is filled in
    // one transaction: a failing row leaves the table empty, so the next start tries again.
    // true when the table was filled.
    bool seedDays();
    bool seedTransactionTypes();

    // "Üyeliği Bitenleri Pasife Al": members whose membership ends today or later become active
    // ("A"), those whose membership ended before today passive ("P"); members without an end
    // date keep their state. Today is the program clock's.
    void expireMemberships();
    static QStringList expiryStatements(const QString &todayLiteral);

    // The start picture's path: the file in the program folder (found without regard to case);
    // when it is missing, the built-in picture is written there first. Empty when there is no
    // file and it cannot be written.
    QString startPicturePath();
    // The start picture's bytes (the built-in picture when the file cannot be read).
    QByteArray startPicture();

private:
    bool seed(const QString &table, const QStringList &statements);

    TFSDM &m_sdm;
};
