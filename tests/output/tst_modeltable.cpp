/*
 * Checks ModelTable, which presents a Qt item model as an output table, and XmlDump, which writes
 * any table as XML that describes its own fields. ModelTable takes an optional column order and a
 * set of hidden model columns. It reads values from the edit role and texts from the display role,
 * takes each column's kind from its values, and can be limited to chosen rows. ValueModel makes
 * the two roles differ, so every read can be traced to its role.
 */
#include "output/ModelTable.h"
#include "output/XmlDump.h"

#include "MemoryTable.h"

#include <QStandardItemModel>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Three rows of a number, a text and a date; the shown text differs from the value.
class ValueModel : public QAbstractTableModel
{
public:
    // A fixed 3 by 3 model. Column 0 gives the row + 1, column 1 gives "AD" followed by the row,
    // and column 2 gives a date-time that moves on a day for each row.
    int rowCount(const QModelIndex & = {}) const override { return 3; }
    int columnCount(const QModelIndex & = {}) const override { return 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int r = index.row();
        const QVariant value = index.column() == 0   ? QVariant(r + 1)
                               : index.column() == 1 ? QVariant(QStringLiteral("AD%1").arg(r))
                                                     : QVariant(QDateTime(QDate(2026, 1, r + 1), QTime(0, 0)));
        // Only the edit and display roles answer, and the display role wraps the value in angle
        // brackets.
        if (role == Qt::EditRole)
            return value;
        if (role == Qt::DisplayRole)
            return QStringLiteral("<%1>").arg(value.toString());
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return QStringList{QStringLiteral("No"), QStringLiteral("Adı"), QStringLiteral("Tarih")}.value(section);
    }
};

} // namespace

// A table over an item model, and the XML dump of a table.
class TestModelTable : public QObject
{
    Q_OBJECT

private slots:
    void columnsInTheGridsOrder()
    {
        ValueModel model;
        // The second argument orders the model columns as 2, 0, 1. The third hides model column 1,
        // which lands at table position 2.
        ModelTable table(model, {2, 0, 1}, {1});
        const auto cols = table.columns();
        QCOMPARE(cols.size(), 3);
        QCOMPARE(cols.at(0).title, QStringLiteral("Tarih"));
        QCOMPARE(cols.at(0).kind, FieldKind::DateTime);
        QCOMPARE(cols.at(1).title, QStringLiteral("No"));
        QCOMPARE(cols.at(1).kind, FieldKind::Integer);
        QVERIFY(cols.at(0).visible && cols.at(1).visible);
        QVERIFY(!cols.at(2).visible);
        QCOMPARE(table.rowCount(), 3);
        // values from the edit role, texts from the display role
        QCOMPARE(table.value(1, 1).toInt(), 2);
        QCOMPARE(table.displayText(1, 2), QStringLiteral("<AD1>"));
    }

    void kindsFromTheValues()
    {
        QStandardItemModel model(2, 4);
        // Column 0 is empty in row 0, so its kind must come from the 42 in row 1; each of the
        // other columns has a value only in row 0.
        model.setData(model.index(1, 0), 42);                                   // first row empty
        model.setData(model.index(0, 1), 2.5);
        model.setData(model.index(0, 2), QDateTime(QDate(2026, 5, 1), QTime(8, 0)));
        model.setData(model.index(0, 3), QStringLiteral("metin"));
        const auto cols = ModelTable(model).columns();
        QCOMPARE(cols.at(0).kind, FieldKind::Integer);
        QCOMPARE(cols.at(1).kind, FieldKind::Float);
        QCOMPARE(cols.at(2).kind, FieldKind::DateTime);
        QCOMPARE(cols.at(3).kind, FieldKind::String);
    }

    void describedColumnsKeepTheGridsVisibility()
    {
        ValueModel model;
        ModelTable table(model, {}, {1});
        OutputTable::Column described;
        described.name = QStringLiteral("ADI");
        described.title = QStringLiteral("Adı");
        described.visible = true;
        // setColumn replaces the description of column 1, but the column stays hidden as the grid
        // set it, even though the description says visible.
        table.setColumn(1, described);
        QCOMPARE(table.columns().at(1).name, QStringLiteral("ADI"));
        QVERIFY(!table.columns().at(1).visible);
    }

    void chosenRows()
    {
        ValueModel model;
        ModelTable table(model);
        // setRows maps table rows to model rows: table row 0 reads model row 2 (value 3), and
        // table row 1 reads model row 0 (value 1).
        table.setRows({2, 0});
        QCOMPARE(table.rowCount(), 2);
        QCOMPARE(table.value(0, 0).toInt(), 3);
        QCOMPARE(table.value(1, 0).toInt(), 1);
    }

    void xmlDumpDescribesItself()
    {
        MemoryTable t;
        t.addColumn(QStringLiteral("UYEID"), QStringLiteral("No"), FieldKind::Integer);
        t.addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"), FieldKind::String, false);
        t.addColumn(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), FieldKind::Float);
        t.addColumn(QStringLiteral("TARIH"), QStringLiteral("Tarih"), FieldKind::DateTime);
        // Boyut is 0 for every column whose size is not set; only ADI gets 25.
        t.cols[1].size = 25;
        // The text holds "&", "<" and a control character. The dump must escape the first two so
        // the reader gets them back, and drop the control character, which gives "A&B <>".
        t.rows << QVector<QVariant>{1, QStringLiteral("A&B <\x01>"), 12.5, QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6))};
        // Apart from its number the second row is empty, and each empty value must come out as a D
        // element marked Bos="1".
        t.rows << QVector<QVariant>{2, QVariant(), QVariant(), QVariant()};
        QXmlStreamReader r(XmlDump::bytes(t));
        QStringList fields;
        QList<QStringList> rows;
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement())
                continue;
            const auto a = r.attributes();
            if (r.name() == QLatin1String("Tablo")) {
                // The Tablo element's Satir attribute carries the number of rows.
                QCOMPARE(a.value(QLatin1String("Satir")).toString(), QStringLiteral("2"));
            } else if (r.name() == QLatin1String("Alan")) {
                fields << QStringList{a.value(QLatin1String("Ad")).toString(), a.value(QLatin1String("Baslik")).toString(),
                                      a.value(QLatin1String("Tur")).toString(), a.value(QLatin1String("Boyut")).toString(),
                                      a.value(QLatin1String("Gorunur")).toString()}
                              .join(QLatin1Char('|'));
            } else if (r.name() == QLatin1String("Satir")) {
                rows << QStringList();
            } else if (r.name() == QLatin1String("D")) {
                const bool empty = a.value(QLatin1String("Bos")) == QLatin1String("1");
                rows.last() << (empty ? QStringLiteral("(boş)") : r.readElementText());
            }
        }
        QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
        QCOMPARE(fields, (QStringList{QStringLiteral("UYEID|No|") + FieldKinds::name(FieldKind::Integer) + QStringLiteral("|0|1"),
                                      QStringLiteral("ADI|Adı|") + FieldKinds::name(FieldKind::String) + QStringLiteral("|25|0"),
                                      QStringLiteral("TUTAR|Tutar|") + FieldKinds::name(FieldKind::Float) + QStringLiteral("|0|1"),
                                      QStringLiteral("TARIH|Tarih|") + FieldKinds::name(FieldKind::DateTime) + QStringLiteral("|0|1")}));
        QCOMPARE(rows.size(), 2);
        // Numbers are written plainly, and date-times in ISO form with a T between the date and
        // the time.
        QCOMPARE(rows.at(0), (QStringList{QStringLiteral("1"), QStringLiteral("A&B <>"), QStringLiteral("12.5"),
                                          QStringLiteral("2026-02-03T04:05:06")}));
        QCOMPARE(rows.at(1), (QStringList{QStringLiteral("2"), QStringLiteral("(boş)"), QStringLiteral("(boş)"),
                                          QStringLiteral("(boş)")}));
    }
};

QTEST_MAIN(TestModelTable)
#include "tst_modeltable.moc"
