#pragma once

#include "forms/ui/FormRegistry.h"
#include "forms/ui/TFStdDev.h"

#include <optional>

class TFSDM;

// The member picker ("Üye Seç"): the members, newest first, with their names, card numbers,
// membership period and contact columns (id, identity number, birth place and date available
// as hidden columns). Picking hands back the member's UYEID. The list is read-only: members are
// written through the member card, whose rules (card numbers, defaults) a picker would bypass.
class TFUyeSec : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFUyeSec(TFSDM &sdm, QWidget *parent = nullptr);

    // Opens the picker (filter: a condition on UYEKART, "" for all members); the picked UYEID,
    // or none when the picker was closed or the list was empty.
    static std::optional<qint64> pick(TFSDM &sdm, const QString &filter = {});

    // Registers the picker under "UyeSec": the request's filter (or, when that is empty, its
    // argument) narrows the list. The result's code is the picker's (FormOpener::Picked after a
    // pick) and its value the picked UYEID, invalid when none was picked (the list was empty).
    static void install(TFSDM &sdm);

private:
    static FormRegistry::Result openPicker(TFSDM &sdm, const QString &filter);
};
