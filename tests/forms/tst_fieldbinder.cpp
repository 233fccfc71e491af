/*
 * Types numbers key by key into a line edit that FieldBinder ties to the FIYAT field of an open
 * data set. It then checks three things: the editor shows the keys, the field holds the number
 * before post, and the table holds it after post.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "forms/ui/FieldBinder.h"

#include <QLineEdit>

// Editors bound to data set fields.
class tst_FieldBinder : public QObject
{
    Q_OBJECT
private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void numberTypedKeyByKey_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::newRow("decimal comma") << "45,5" << 45.5;
        QTest::newRow("decimal point") << "12.25" << 12.25;
        QTest::newRow("whole") << "900" << 900.0;
    }
    void numberTypedKeyByKey()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HIZMETADI,FIYAT) VALUES (1,'Masaj',0)"));
        TDDSet ds(nullptr, QStringLiteral("tHizmet"));
        ds.eTableName = QStringLiteral("KRHIZMET");
        ds.open();
        QLineEdit edit;
        FieldBinder binder;
        binder.bind(&edit, &ds, QStringLiteral("FIYAT"));
        edit.show();
        edit.setFocus();
        // Events are processed so that the show and focus requests take effect before any key is
        // sent.
        QApplication::processEvents();
        edit.selectAll();
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), typed);
        // The field already holds the number even though the editor never loses focus, so the
        // binder writes while typing.
        QCOMPARE(ds.fieldByName(QStringLiteral("FIYAT"))->asFloat(), stored);
        ds.post();
        QCOMPARE(fx.scalar(QStringLiteral("SELECT FIYAT FROM KRHIZMET WHERE HIZMETID=1")).toDouble(), stored);
    }
};

QTEST_MAIN(tst_FieldBinder)
#include "tst_fieldbinder.moc"
