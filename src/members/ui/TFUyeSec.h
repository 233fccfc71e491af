#pragma once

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
    explicit TFUyeSec(QWidget *parent = nullptr);

    // Opens the picker (filter: a condition on UYEKART, "" for all members); the picked UYEID,
    // or none when the picker was closed or the list was empty. The answer is also kept in
    // pickedMemberId().
    static std::optional<qint64> pick(const QString &filter = {});
    // The member picked by the last opening (0: none), for callers that open the picker by
    // name ("UyeSec") and only get its result code.
    static qint64 pickedMemberId();

    // Registers the picker under "UyeSec": the request's filter (or, when that is empty, its
    // argument) narrows the list; the result is the picker's (FormOpener::Picked after a pick,
    // the member's id then in pickedMemberId(), which stays 0 when the list was empty).
    static void install(TFSDM &sdm);

private:
    static int openPicker(const QString &filter);
    static qint64 &lastPicked();
};
