#include "TestFixture.h"

// Being written.
class Placeholder : public QObject
{
    Q_OBJECT
private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }
};

QTEST_GUILESS_MAIN(Placeholder)
#include "tst_sqlhelpers.moc"
