// The cost of the stored password hash on this machine: PBKDF2-HMAC-SHA256 at a few iteration
// counts, then whole logins through the login service on SQLite and (when ROVIDUD_TEST_PG names
// a server) PostgreSQL: a user whose row holds the hash, and a user whose clear row is rewritten
// as the hash by that login. Prints medians and the slowest run, in milliseconds.
#include "BenchDatabase.h"
#include "core/SqlDialect.h"
#include "security/LoginService.h"
#include "security/PasswordHash.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int Runs = 9;

void line(const char *name, double medianUs, double maxUs)
{
    std::printf("  %-52s %10.1f %10.1f\n", name, medianUs / 1000.0, maxUs / 1000.0);
}

// Median and slowest of n runs, in microseconds.
void timed(const char *name, int n, const std::function<void(int)> &op)
{
    double slowest = 0;
    const double median = Bench::timeIt(n, op, &slowest);
    line(name, median, slowest);
}

void hashing()
{
    std::printf("\nPBKDF2-HMAC-SHA256, one password (ms)\n");
    std::printf("  %-52s %10s %10s\n", "iterations", "median", "max");
    for (int count : {100000, 310000, PasswordHash::DefaultIterations, 1000000}) {
        const QByteArray name = QByteArray::number(count)
                                + (count == PasswordHash::DefaultIterations ? " (the default)" : "");
        timed(name.constData(), Runs, [count](int) { PasswordHash::hash(QStringLiteral("GIZLI123"), count); });
    }
}

void logins(bool server)
{
    BenchDatabase bench(server);
    bench.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,YETKISI,YGRUBU) VALUES ('KASA','KASA',3,1)"));
    bench.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,GRUBU,SIFRESI,SIFRESIFRELI,YGRUBU) VALUES "
                              "('AYSE','Ayşe','KASA',")
               + SqlDialect::quote(PasswordHash::hash(QStringLiteral("GIZLI123")))
               + QStringLiteral(",1,0)"));
    for (int i = 0; i < Runs; ++i)
        bench.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,GRUBU,SIFRESI,SIFRESIFRELI,YGRUBU) VALUES "
                                  "('ESKI%1','Eski','KASA','ESKIPAROLA',0,0)")
                       .arg(i));
    LoginService login(bench.sdm());
    login.prepareCreate();
    auto attempt = [](const QString &code, const QString &password) {
        LoginService::Attempt a;
        a.userCode = code;
        a.password = password;
        return a;
    };
    auto check = [](const LoginService::Result &r) {
        if (r.outcome != LoginService::Outcome::LoggedIn)
            throw EException(QStringLiteral("the login was refused"));
    };

    std::printf("\n%s: whole login (ms)\n", server ? "PostgreSQL" : "SQLite");
    std::printf("  %-52s %10s %10s\n", "login", "median", "max");
    timed("row holds the hash", Runs, [&](int) {
        login.beginShow();
        check(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("GIZLI123"))));
    });
    timed("clear row, rewritten as the hash by this login", Runs, [&](int i) {
        login.beginShow();
        check(login.ok(attempt(QStringLiteral("ESKI%1").arg(i), QStringLiteral("ESKIPAROLA"))));
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    try {
        hashing();
        logins(false);
        if (!qEnvironmentVariableIsEmpty("ROVIDUD_TEST_PG"))
            logins(true);
        else
            std::printf("\nPostgreSQL: skipped (set ROVIDUD_TEST_PG)\n");
    } catch (const EException &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
