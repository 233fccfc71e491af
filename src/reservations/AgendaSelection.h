#pragma once

#include "reservations/ResourceKind.h"

#include <QDateTime>

#include <optional>

// What a new reservation takes from the open agenda: the start of its time selection, the
// resource under the selection with the agenda's grouping, and its four selectors. The agenda
// window implements it and puts itself in the registry while it is open; without an open
// agenda a new reservation takes nothing from it.
class AgendaSelection
{
public:
    virtual ~AgendaSelection() = default;

    // The start of the current time selection (invalid when nothing is selected).
    virtual QDateTime selectionStart() const = 0;
    // How the agenda groups its columns: by place, staff or device; none when ungrouped.
    virtual std::optional<ResourceKind> grouping() const = 0;
    // The id of the resource (of the grouping's kind) under the selection; 0 for none.
    virtual qint64 resourceUnderSelection() const = 0;
    // The value of a selector ("Hizmet", "Yer", "Görevli", "Alet"); 0 when it is empty.
    virtual qint64 selector(ResourceKind kind) const = 0;

    // The open agenda, or null.
    static AgendaSelection *current();

    // Held by the agenda while it is open: registers it, and unregisters it when destroyed.
    class Registration
    {
    public:
        explicit Registration(AgendaSelection *agenda);
        ~Registration();
        Registration(const Registration &) = delete;
        Registration &operator=(const Registration &) = delete;

    private:
        AgendaSelection *m_agenda;
    };
};
