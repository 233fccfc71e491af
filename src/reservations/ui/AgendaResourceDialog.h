#pragma once

#include "forms/ui/TFSimple.h"
#include "reservations/AgendaResourceOrder.h"

#include <functional>
#include <optional>

class QListWidget;
class QPushButton;

// "Kaynak Düzeni": the agenda's resource columns in their order, each ticked while shown;
// "Yukarı" and "Aşağı" move the current one.
//
//   if (const auto order = AgendaResourceDialog::ask(this, loaded, m_order))
//       m_order = *order;
class AgendaResourceDialog : public TFSimple
{
    Q_OBJECT
public:
    explicit AgendaResourceDialog(QWidget *parent = nullptr);

    // Shows the dialog modally on the loaded resources as `order` arranges them; the new
    // arrangement, or none when it was cancelled.
    static std::optional<AgendaResourceOrder> ask(QWidget *parent,
                                                  const QVector<AgendaResource> &loaded,
                                                  const AgendaResourceOrder &order);
    // Runs with every dialog ask() makes, before it is shown (tests answer it through this).
    static std::function<void(AgendaResourceDialog &)> &onCreated();

    void setResources(const QVector<AgendaResource> &loaded, const AgendaResourceOrder &order);
    AgendaResourceOrder order() const;
    // Moves the current row by `step` (-1 up, 1 down).
    void moveCurrent(int step);

    QListWidget *LBKaynak;
    QPushButton *BYukari, *BAsagi;
};
