#pragma once

#include "forms/ui/TFSimple.h"
#include "reservations/ResourceLinks.h"

#include <functional>

class QComboBox;
class QTableWidget;
class TFSDM;

// "Eşleme Tanımları": which resources go together. "1. Tablo" chooses the first kind (its rows
// on the left), "2. Tablo" only the kinds that form a link table with it; the right list holds
// the rows of the second kind not yet linked to the current left row, the bottom list its links.
// "Oluştur" (or a double-click on the right) links, "Geri Al" (or a double-click at the bottom)
// unlinks.
class TFEsleme : public TFSimple
{
    Q_OBJECT
public:
    explicit TFEsleme(TFSDM &sdm, QWidget *parent = nullptr);

    // Shows the dialog modally; its modal result.
    static int run(TFSDM &sdm);
    // Runs with every dialog run() makes, before it is shown (tests drive it).
    static std::function<void(TFEsleme &)> &onCreated();

    QComboBox *cbTablo1, *cbTablo2;
    QTableWidget *grdTablo1, *grdUygun, *grdEslesen;
    QPushButton *btnOlustur, *btnGeriAl;

    void chooseFirst(const QString &word);
    void chooseSecond(const QString &word);
    // Fills the right and bottom lists for the current left row (the message and the focus on
    // "2. Tablo" when no second kind is chosen).
    void fillLinks();
    void createLink();
    void removeLink();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString leftName() const;
    QVariant leftId() const;
    ResourceLinks m_links;
};
