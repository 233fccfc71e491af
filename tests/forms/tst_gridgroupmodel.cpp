/*
 * Checks GridGroupModel as a proxy over a four-row QStandardItemModel. It covers rows passing
 * straight through without grouping, grouping by a column with header rows, per-column summaries
 * for the whole list and per group footer, decimals taken from the source header, and edits
 * forwarded to the source. init builds a fresh source, model and QAbstractItemModelTester for each
 * test. The tester is attached before setSourceModel so it also checks the model while it takes on
 * its source, and cleanup destroys the three in reverse order of creation.
 */
#include "core/DDSetModel.h"
#include "forms/GridGroupModel.h"

#include <QAbstractItemModelTester>
#include <QStandardItemModel>
#include <QTest>
#include <memory>

// Rows of a small list: name, type, amount.
class tst_GridGroupModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<QStandardItemModel> m_source;
    std::unique_ptr<GridGroupModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    // Creates one item per column and stores the value under EditRole, so an invalid QVariant
    // leaves an empty cell; appendRow hands ownership of the items to the source model.
    void addRow(const QString &name, const QVariant &type, const QVariant &amount)
    {
        QList<QStandardItem *> items;
        for (const QVariant &v : {QVariant(name), type, amount}) {
            auto *item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            items << item;
        }
        m_source->appendRow(items);
    }

    // Reads the display text of one column for every proxy row, so header and footer rows appear
    // in the list alongside data rows.
    QStringList names(int column = 0) const
    {
        QStringList out;
        for (int r = 0; r < m_model->rowCount(); ++r)
            out << m_model->data(m_model->index(r, column)).toString();
        return out;
    }

private slots:
    void init()
    {
        m_source = std::make_unique<QStandardItemModel>(0, 3);
        m_source->setHorizontalHeaderLabels({QStringLiteral("Adı"), QStringLiteral("Tip"), QStringLiteral("Tutar")});
        addRow(QStringLiteral("AHMET"), QStringLiteral("GOLD"), 150.5);
        addRow(QStringLiteral("BURAK"), QStringLiteral("SILVER"), 80);
        addRow(QStringLiteral("CEM"), QStringLiteral("GOLD"), 300);
        // DENIZ has no type and no amount. Grouped by type, it forms its own group whose header
        // has nothing between the colon and the count. It still counts as a row for Count but adds
        // no value to Average or Min.
        addRow(QStringLiteral("DENIZ"), QVariant(), QVariant());
        m_model = std::make_unique<GridGroupModel>();
        // The tester must be attached before setSourceModel so that it also checks the model while
        // it takes on its source.
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_model->setSourceModel(m_source.get());
    }

    void cleanup()
    {
        // Tester first, then proxy, then source, so nothing is left watching a model that has
        // already been destroyed.
        m_tester.reset();
        m_model.reset();
        m_source.reset();
    }

    void withoutGroupingRowsPassThrough()
    {
        QCOMPARE(m_model->rowCount(), 4);
        QCOMPARE(names(), (QStringList{QStringLiteral("AHMET"), QStringLiteral("BURAK"), QStringLiteral("CEM"),
                                       QStringLiteral("DENIZ")}));
        // After the append and the removal, the source order is BURAK, CEM, DENIZ, ELIF. Renaming
        // source row 0 must show at proxy row 0, and with no grouping proxy row 2 maps to source
        // row 2.
        addRow(QStringLiteral("ELIF"), QStringLiteral("GOLD"), 1);
        m_source->removeRow(0);
        m_source->setData(m_source->index(0, 0), QStringLiteral("BORA"));
        QCOMPARE(names().first(), QStringLiteral("BORA"));
        QCOMPARE(m_model->mapToSource(2), 2);
        QCOMPARE(m_model->rowKind(0), GridGroupModel::RowKind::Data);
    }

    void groupsInValueOrderWithHeaders()
    {
        m_model->setGroupColumn(1);
        QCOMPARE(m_model->groupCount(), 3);
        // Each header reads as the column's header label, " : ", the value and the row count in
        // brackets. Groups follow value order, with the empty value first, giving three headers
        // and four data rows.
        QCOMPARE(names(), (QStringList{QStringLiteral("Tip :  (1)"), QStringLiteral("DENIZ"), QStringLiteral("Tip : GOLD (2)"),
                                       QStringLiteral("AHMET"), QStringLiteral("CEM"), QStringLiteral("Tip : SILVER (1)"),
                                       QStringLiteral("BURAK")}));
        QCOMPARE(m_model->rowKind(0), GridGroupModel::RowKind::GroupHeader);
        QCOMPARE(m_model->mapToSource(0), -1);
        // Proxy row 4 is CEM, the second row under the GOLD header, which is source row 2;
        // mapFromSource gives back the same pair.
        QCOMPARE(m_model->mapToSource(4), 2);
        QCOMPARE(m_model->mapFromSource(2), 4);
        // Header rows cannot be selected.
        QVERIFY(!(m_model->flags(m_model->index(0, 0)) & Qt::ItemIsSelectable));
        // a row that changes its group moves
        m_source->setData(m_source->index(1, 1), QStringLiteral("GOLD"));
        // BURAK joining GOLD empties the SILVER group, so that group disappears and two groups
        // remain.
        QCOMPARE(m_model->groupCount(), 2);
        // new and removed rows regroup
        addRow(QStringLiteral("ELIF"), QStringLiteral("BRONZE"), 5);
        QCOMPARE(m_model->groupCount(), 3);
        // Source row 3 is DENIZ at this point; removing it drops the empty-value group, leaving
        // GOLD and BRONZE.
        m_source->removeRow(3);
        QCOMPARE(m_model->groupCount(), 2);
    }

    void summariesForTheListAndPerGroup_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("gold");
        // The expected text uses a comma decimal separator, with two decimals for fractional
        // results and none for whole ones. Sum is 150.5+80+300=530.5 overall and 150.5+300=450.5
        // for GOLD. Count counts all four rows, including DENIZ's empty amount. Average divides by
        // the three present values: 530.5/3≈176.83 overall and 450.5/2=225.25 for GOLD.
        QTest::newRow("sum") << int(GridGroupModel::Summary::Sum) << "530,50" << "450,50";
        QTest::newRow("count") << int(GridGroupModel::Summary::Count) << "4" << "2";
        QTest::newRow("average of values") << int(GridGroupModel::Summary::Average) << "176,83" << "225,25";
        QTest::newRow("minimum") << int(GridGroupModel::Summary::Min) << "80" << "150,50";
        QTest::newRow("maximum") << int(GridGroupModel::Summary::Max) << "300" << "300";
    }

    void summariesForTheListAndPerGroup()
    {
        QFETCH(int, kind);
        QFETCH(QString, all);
        QFETCH(QString, gold);
        m_model->setSummary(2, GridGroupModel::Summary(kind));
        QCOMPARE(m_model->summaryText(2), all);
        m_model->setGroupColumn(1);
        // Turning footers on adds one footer row after each group's data rows.
        m_model->setGroupFooters(true);
        // the GOLD group: header, two rows, footer
        QCOMPARE(m_model->rowKind(6), GridGroupModel::RowKind::GroupFooter);
        QCOMPARE(m_model->data(m_model->index(6, 2)).toString(), gold);
        // A footer shows its summary only in the summarised column; its other cells are empty.
        QCOMPARE(m_model->data(m_model->index(6, 0)).toString(), QString());
    }

    // A column whose cells show fixed decimals is totalled the same way.
    void summaryFollowsTheColumnsDecimals()
    {
        // Two display decimals set on the source header make the sum 1530.5 appear as "1.530,50",
        // with a dot as the thousands separator.
        m_source->setHeaderData(2, Qt::Horizontal, 2, DDSetModel::DisplayDecimalsRole);
        addRow(QStringLiteral("EMRE"), QStringLiteral("GOLD"), 1000);
        m_model->setSummary(2, GridGroupModel::Summary::Sum);
        QCOMPARE(m_model->summaryText(2), QStringLiteral("1.530,50"));
        m_model->setSummary(2, GridGroupModel::Summary::Count);
        QCOMPARE(m_model->summaryText(2), QStringLiteral("5")); // a count stays a count
    }

    void editsReachTheSource()
    {
        m_model->setGroupColumn(1);
        // The source row is looked up through mapFromSource, because grouping moves CEM away from
        // proxy row 2.
        const int row = m_model->mapFromSource(2);
        QVERIFY(m_model->setData(m_model->index(row, 0), QStringLiteral("CAN")));
        QCOMPARE(m_source->data(m_source->index(2, 0)).toString(), QStringLiteral("CAN"));
        // Proxy row 0 is a group header, which maps to no source row, so setData refuses the edit.
        QVERIFY(!m_model->setData(m_model->index(0, 0), QStringLiteral("x"))); // a header row
    }
};

QTEST_MAIN(tst_GridGroupModel)
#include "tst_gridgroupmodel.moc"
