#pragma once

#include "ResourceKind.h"

#include <QDateTime>
#include <QList>
#include <QString>

class SqlDialect;
class TFSDM;
class TMorvaniDB;

// Which resources of one kind fit a reservation: linked to the resources it has already chosen,
// not off at its time, not booked by another reservation overlapping it (cancelled ones too),
// and (when the working-time setting is on) active, not resting on its weekday and open at its
// start. Works the same on both engines: the date and time expressions come from the dialect,
// every value is a literal of the dialect or a whole number.
//
//   ResourcePicker picker(sdm);
//   ResourcePicker::Reservation r;
//   r.id = 15; r.start = ...; r.finish = ...; r.chosen[ResourceKind::Service] = 4;
//   const QList<ResourcePicker::Item> staff = picker.items(ResourceKind::Staff, r);
//
// The working-time setting is read when a picker opens (items(), selectSql()), so that the
// weekday and the time are those of the reservation as it stands then.
class ResourcePicker
{
public:
    // "Rezervasyon"/"Aktif Çalışma Günü ve Saat Aralığına Bak", default "1".
    static const QString WorkingTimeSection;
    static const QString WorkingTimeKey;

    struct Item
    {
        int id = 0;
        QString name;
        bool operator==(const Item &o) const { return id == o.id && name == o.name; }
    };

    struct Reservation
    {
        int id = 0;          // AJANDA.ID; 0 for a row not yet saved
        QDateTime start;     // START
        QDateTime finish;    // FINISH
        // the resources chosen so far by kind (0: none), indexed by ResourceKind
        int chosen[4] = {0, 0, 0, 0};
        int &operator[](ResourceKind k) { return chosen[int(k)]; }
        int operator[](ResourceKind k) const { return chosen[int(k)]; }
    };

    explicit ResourcePicker(TFSDM &sdm);

    // The setting, read now.
    bool workingTimeOn() const;

    // The statement of the picker: columns "ID" and "AD", ordered by name.
    QString selectSql(ResourceKind kind, const Reservation &r) const;
    // Runs it; throws EException with the database's text when it fails.
    QList<Item> items(ResourceKind kind, const Reservation &r) const;

    // --- the parts, without a database (tests and the benchmark build them directly)
    static QString selectSql(const SqlDialect &d, ResourceKind kind, const Reservation &r,
                             bool workingTime);
    // The conditions joined with " AND "; one that does not apply is " 1=1 ".
    static QString condition(const SqlDialect &d, ResourceKind kind, const Reservation &r,
                             bool workingTime);
    static QString linkCondition(ResourceKind kind, const Reservation &r);
    static QString offTimeCondition(const SqlDialect &d, ResourceKind kind, const Reservation &r);
    static QString busyCondition(const SqlDialect &d, ResourceKind kind, const Reservation &r);
    static QString workingTimeCondition(const SqlDialect &d, const QDateTime &start);
    // Day of rest numbering of a date: 1 = Sunday ... 7 = Saturday.
    static int restDayNumber(const QDate &date);
    static QList<Item> run(TMorvaniDB &db, const QString &sql);

private:
    TFSDM &m_sdm;
};
