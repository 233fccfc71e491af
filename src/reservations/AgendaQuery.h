#pragma once

#include "ResourceKind.h"

#include <QDate>
#include <QString>

class SqlDialect;

// The statements of the agenda: which reservations it loads, the resource columns of each
// display mode and the service picker. Every value reaches the text through the dialect's
// literals or as a whole number, so the same statements run on both engines.
//
//   AgendaQuery::Load load;                 // all four states, optional rows included
//   load.onlyFuture = true;
//   const QString sql = AgendaQuery::loadSql(db.dialect(), load, QDate::currentDate());
namespace AgendaQuery {

// "Gösterim Şekli": the order of its three buttons.
enum class Mode { Place = 0, Staff = 1, Device = 2 };

// The resource kind of a mode, and the reservation column that puts an event in a column.
ResourceKind kindOf(Mode mode);
QString resourceColumn(Mode mode); // "MEKANID", "GOREVLIID", "ALETID"

struct Load
{
    bool onlyFuture = false; // "Sadece Gelecek"
    bool states[4] = {true, true, true, true}; // the progress state boxes 0 .. 3
    bool includeOptional = true; // "Opsiyonlular Dahil"
    bool twoStaffView = false; // read QAJANDA: a second staff member's own copy
};

// "AJANDA", or "QAJANDA" when the second staff member is shown in a column of its own.
QString source(const Load &load);
// The parts joined with " AND ": from yesterday on, the checked states (no part when all or
// none are checked), no optional rows, never a cancelled one.
QString loadCondition(const SqlDialect &d, const Load &load, const QDate &today);
QString loadSql(const SqlDialect &d, const Load &load, const QDate &today);

// The four selectors ("Hizmet", "Yer", "Görevli", "Alet") and "Eşlenime Göre Göster".
struct Selectors
{
    bool byLinks = false;
    int chosen[4] = {0, 0, 0, 0}; // indexed by ResourceKind; 0: empty
    int &operator[](ResourceKind k) { return chosen[int(k)]; }
    int operator[](ResourceKind k) const { return chosen[int(k)]; }
};

// The rows of kind linked to every filled selector of another kind while byLinks is on;
// " 1=1 " when nothing narrows (the pickers' link rule).
QString linkCondition(ResourceKind kind, const Selectors &selectors);
// The columns of one display mode: "RESID" and "RESOURCE", the active rows of no site or of
// the given site (0: none chosen), narrowed by the links.
QString resourceSql(Mode mode, int siteId, const Selectors &selectors);
// The choice list of the service picker: "ID" and "AD" of the active linked services.
QString servicePickerSql(const Selectors &selectors);

} // namespace AgendaQuery
