#pragma once

#include "forms/ui/TFStdDev.h"

#include <functional>

class QAction;
class QDateEdit;
class TFSDM;
class TFTCMBKur;

// "Gunluk Kur Girisi": the daily rates (DOVIZISL), newest day first, edited in the list; a
// day chooser in the tool bar and the copies of a day's rates (F2 to today, F4 to the next day)
// and the central bank reader (F3).
class TFKurGir2 : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFKurGir2(TFSDM &sdm, QWidget *parent = nullptr);

    QDateEdit *DTTarih;  // the day the copies start from
    QAction *ABugune, *AMerkezBankasi, *AYarina;

    void copyToToday();
    void copyToNextDay();
    void readCentralBank();
    // The list read again (the copies and the reader wrote rows).
    void reload();

    // Runs with the reader before it is shown (tests drive the modal window through it).
    static std::function<void(TFTCMBKur &)> &onReaderCreated();

    static void install(TFSDM &sdm);

protected:
    void onNewRecord(TDDSet &ds) override;
    void formShow() override;

private:
    QString dayText(const QDate &day) const;
};
