#pragma once

#include "forms/ui/TFSimple.h"
#include "reservations/ResourcePicker.h"

#include <functional>
#include <optional>

class QLineEdit;
class QTableWidget;

// "Uygun Seçenekler": the names of a list of (id, name) as tiles, six columns, twenty rows in
// view (it scrolls when there are more). Every key typed in the search box moves to the first
// name that begins with the text, without regard to (Turkish) case; clicking a name chooses
// it, as does "&Seç" on the current one.
//
//   ResourcePicker picker(sdm);
//   if (auto id = TFItemSec::choose(this, picker.items(ResourceKind::Staff, reservation)))
//       row.setValue("GOREVLIID", *id);
class TFItemSec : public TFSimple
{
    Q_OBJECT
public:
    static constexpr int Columns = 6;
    static constexpr int VisibleRows = 20;

    explicit TFItemSec(QWidget *parent = nullptr);

    // Shows the dialog modally on the items; the chosen id, or none when it was cancelled or
    // nothing was current. `query` is the statement that gave the items: a click on the heading
    // shows it (a diagnostic for the desk's support).
    static std::optional<int> choose(QWidget *parent, const QList<ResourcePicker::Item> &items,
                                     const QString &query = {});
    // Runs with every dialog choose() makes, before it is shown (tests drive it through it).
    static std::function<void(TFItemSec &)> &onCreated();

    void setItems(const QList<ResourcePicker::Item> &items);
    void setQueryText(const QString &query) { m_query = query; }
    QString queryText() const { return m_query; }
    // Moves to the first name beginning with text; false when none does.
    bool search(const QString &text);
    // The id of the current name.
    std::optional<int> currentId() const;
    std::optional<int> chosenId() const { return m_chosen; }

    QLineEdit *edAra;
    QTableWidget *grdItems;

protected:
    void showEvent(QShowEvent *event) override;
    void accept() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<ResourcePicker::Item> m_items;
    std::optional<int> m_chosen;
    QString m_query;
};
