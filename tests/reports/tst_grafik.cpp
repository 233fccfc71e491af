#include <QTest>
class tst_Grafik : public QObject { Q_OBJECT };
QTEST_MAIN(tst_Grafik)
#include "tst_grafik.moc"
