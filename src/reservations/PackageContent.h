#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TFSDM;

// The content of a package service (KRHIZMET.PAKETICERIK): the ids of the services it holds,
// each followed by a blank and a comma ("12 ,15 ,"). The editor ticks the items whose key is in
// the content and writes the ticked ones back; the spa window reads the ids.
//
//   const QString c = PackageContent::prepare(stored);            // ",12,15,"
//   PackageContent::isTicked(c, "12 Masaj");                      // true
//   PackageContent::build({"12 Masaj", "15 Kese"});              // "12 ,15 ,"
//   PackageContent::ids(stored);                                  // {12, 15}
namespace PackageContent {

// "Sadece paket olan ürünler için çalışır !"
extern const QString NotAPackage;
// The most ids a content yields.
constexpr int MaxIds = 50;

// The content without blanks, with a leading "," when it is not empty and has none.
QString prepare(const QString &stored);
// An item's key: its text up to the first blank (all of it without one), blanks removed.
QString itemKey(const QString &itemText);
// Is the item in the prepared content ("," + key + "," occurs in it)?
bool isTicked(const QString &prepared, const QString &itemText);
// The new content of the ticked items in list order: each item's text up to and including its
// first blank (all of it without one), joined by ",", with a final ",". Nothing ticked: ",".
QString build(const QStringList &tickedItems);
// The ids of a content: blanks removed, cut at the commas into at most MaxIds pieces, each
// piece that is a whole number.
QList<int> ids(const QString &stored);

// The items of the choice list: "id name" of every service that is not a package itself, in
// the order the database returns them.
QStringList choiceItems(TFSDM &sdm);

} // namespace PackageContent
