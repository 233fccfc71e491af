/*
 * Checks IniFile on three behaviours. First, lookups treat sections and keys without regard to
 * case, and the first matching key wins. Second, a save into a folder that does not exist yet
 * applies owner-only permissions, and non-ASCII text reads back intact. Third, a file written in
 * Windows-1254 loads correctly. Each test works in its own QTemporaryDir, which is removed when
 * the test returns.
 */
#include "core/IniFile.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

class tst_IniFile : public QObject
{
    Q_OBJECT
private slots:
    void windowsSemantics()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The two sections differ only in case, and the key appears twice with different spacing
        // and case. The expected 1 comes from the first line. Extra, which sits in the second
        // same-named section, must still be found, so keys from both sections are reachable.
        f.write("[Database]\nSQL Server 2000 = 1\nsql server 2000=0\n[database]\nExtra=x\n");
        f.close();
        IniFile ini(path);
        QVERIFY(ini.load());
        // sections and keys ignore case; the first match wins; blanks around keys do not count
        QCOMPARE(ini.value(QStringLiteral("DATABASE"), QStringLiteral("sql server 2000")), QStringLiteral("1"));
        QCOMPARE(ini.value(QStringLiteral("database"), QStringLiteral("EXTRA")), QStringLiteral("x"));
        // An unknown section gives back the third argument as the default.
        QCOMPARE(ini.value(QStringLiteral("Nope"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    }

    void roundTripTurkishAndAtomicWrite()
    {
        QTemporaryDir dir;
        // The file goes into sub/, which does not exist yet, so save has to create the folder.
        const QString path = dir.filePath(QStringLiteral("sub/b.ini"));
        IniFile ini(path);
        ini.setValue(QStringLiteral("Rovidud"), QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB/ŞİRKET.db"));
        ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(ini.save());
        const auto perms = QFile::permissions(path);
        QVERIFY(perms.testFlag(QFileDevice::ReadOwner) && perms.testFlag(QFileDevice::WriteOwner));
        // Every group and other read or write bit must be clear, so no one but the owner can read
        // the file.
        QVERIFY(!(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)));
        IniFile again(path);
        QVERIFY(again.load());
        // The section is spelled in upper case and the key in lower case, and both must still
        // match after a save and a fresh load.
        QCOMPARE(again.value(QStringLiteral("ROVIDUD"), QStringLiteral("veri tabanı dosyası")), QStringLiteral("DB/ŞİRKET.db"));
    }

    void readsWindows1254()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("c.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The bytes are written as Windows-1254, not UTF-8, so load has to read that encoding to
        // get the Turkish letters back.
        QStringEncoder enc("windows-1254");
        f.write(enc.encode(QStringLiteral("[Şube]\nAdı=Çiğdem Işık\n")));
        f.close();
        IniFile ini(path);
        QVERIFY(ini.load());
        QCOMPARE(ini.value(QStringLiteral("Şube"), QStringLiteral("Adı")), QStringLiteral("Çiğdem Işık"));
    }
};

QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_inifile.moc"
