#include "MorvaniDB.h"

#include "ConnectionString.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

TMorvaniDB::TMorvaniDB(const QString &name, QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
    m_qtName = name + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TMorvaniDB::~TMorvaniDB()
{
    close();
    m_handle = QSqlDatabase(); // the registry refuses to forget a connection still held
    QSqlDatabase::removeDatabase(m_qtName);
}

void TMorvaniDB::setConnectionString(const QString &text)
{
    close();
    m_connectionString = text;
    m_dialect = nullptr;
}

void TMorvaniDB::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
}

bool TMorvaniDB::isOpen() const
{
    // the handle kept since opening answers without the registry's lock
    return m_handle.isValid() && m_handle.isOpen();
}

void TMorvaniDB::close()
{
    m_prepared.clear();
    if (!m_handle.isValid() || !m_handle.isOpen())
        return;
    m_handle.close();
    m_appliedTimeout = -1;
    m_inTransaction = false;
    emit closed();
}

void TMorvaniDB::open()
{
    ensureOpen();
}

void TMorvaniDB::ensureOpen()
{
    if (isOpen())
        return;
    if (beforeConnect)
        beforeConnect(*this);
    const ConnectionString cs(m_connectionString);
    const QString driver = cs.driverName();
    if (m_connectionString.isEmpty() || driver.isEmpty())
        throw EDatabaseError(QStringLiteral("Bağlantı bilgisi eksik: ") + cs.redacted(), SqlErrorClass::LostConnection);
    if (QSqlDatabase::contains(m_qtName) && QSqlDatabase::database(m_qtName, false).driverName() != driver) {
        m_handle = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_qtName);
    }
    QSqlDatabase db = QSqlDatabase::contains(m_qtName) ? QSqlDatabase::database(m_qtName, false)
                                                       : QSqlDatabase::addDatabase(driver, m_qtName);
    if (driver == QLatin1String("QSQLITE")) {
        db.setDatabaseName(cs.dataSource());
        // "Mode=Read" opens the file without writing to it, as the old providers did
        const bool readOnly
            = cs.item(QStringLiteral("Mode")).trimmed().compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0;
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000")
                             + (readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    } else if (driver == QLatin1String("QPSQL")) {
        db.setHostName(cs.host());
        if (cs.port() > 0)
            db.setPort(cs.port());
        db.setDatabaseName(SqlDialect::postgres().databaseName(cs.catalog()));
        db.setUserName(cs.userId());
        db.setPassword(cs.password());
        db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=Rovidud").arg(connectionTimeout));
    } else {
        db.setDatabaseName(cs.dataSource());
        db.setUserName(cs.userId());
        db.setPassword(cs.password());
    }
    if (!db.open()) {
        m_lastError = db.lastError();
        const QString text = db.lastError().text();
        db.setPassword(QString());
        throw EDatabaseError(text, SqlErrorClass::LostConnection);
    }
    QString error;
    if (!SqlDialect::forDriver(driver).prepareConnection(db, &error)) {
        db.close();
        throw EDatabaseError(error, SqlErrorClass::LostConnection);
    }
    m_handle = db;
    m_prepared.clear(); // statements prepared on an earlier opening are gone with it
    m_appliedTimeout = -1;
    m_inTransaction = false;
    ++m_openCount;
    emit opened();
}

QSqlDatabase TMorvaniDB::database()
{
    ensureOpen();
    return m_handle;
}

DbKind TMorvaniDB::kind() const
{
    return dialect().kind();
}

const SqlDialect &TMorvaniDB::dialect() const
{
    if (!m_dialect) // the connection text is read once, not for every statement
        m_dialect = &SqlDialect::forDriver(ConnectionString(m_connectionString).driverName());
    return *m_dialect;
}

QSqlQuery TMorvaniDB::query(bool forwardOnly)
{
    QSqlQuery q(database());
    // PostgreSQL reads forward-only results row by row, which blocks the connection until the
    // result is drained; a full fetch keeps every query independent of the others.
    q.setForwardOnly(forwardOnly && kind() != DbKind::PostgreSQL);
    return q;
}

bool TMorvaniDB::exec(QSqlQuery &q, const QString &sql)
{
    return run(sql, [&] { return q.exec(sql) ? QSqlError() : q.lastError(); });
}

bool TMorvaniDB::execPrepared(const QString &sql, const QVariantList &values)
{
    return run(sql, [&] {
        auto it = m_prepared.find(sql);
        if (it == m_prepared.end()) {
            QSqlQuery q(m_handle);
            q.setForwardOnly(true);
            if (!q.prepare(sql))
                return q.lastError();
            it = m_prepared.insert(sql, q);
        }
        QSqlQuery &q = it.value();
        // values stay bound from the last run; binding names every position anew, so only the
        // values that changed are bound again (the day, the user and the table seldom do)
        const QVariantList bound = q.boundValues();
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values.at(i);
            if (i >= bound.size() || bound.at(i).typeId() != v.typeId() || bound.at(i) != v)
                q.bindValue(i, v);
        }
        const QSqlError error = q.exec() ? QSqlError() : q.lastError();
        q.finish(); // the statement is reset at once, so that it holds no lock until its next use
        return error;
    });
}

// Every statement's way: the connection opened, the command time-out applied, the hooks around
// it, the error kept, a lost connection closed.
bool TMorvaniDB::run(const QString &sql, const std::function<QSqlError()> &statement)
{
    try {
        ensureOpen();
    } catch (const EDatabaseError &e) {
        m_lastError = QSqlError(e.message(), QString(), QSqlError::ConnectionError);
        return false;
    }
    if (m_appliedTimeout != m_commandTimeout) {
        dialect().applyCommandTimeout(m_handle, m_commandTimeout);
        m_appliedTimeout = m_commandTimeout;
    }
    if (onStatementBegin)
        onStatementBegin(*this, sql);
    const QSqlError error = statement();
    const bool ok = !error.isValid();
    if (onStatementEnd)
        onStatementEnd(*this, sql);
    m_lastError = error; // the hook may have run statements of its own
    if (!ok && dialect().classify(m_lastError) == SqlErrorClass::LostConnection)
        close();
    return ok;
}

int TMorvaniDB::execOrThrow(const QString &sql)
{
    QSqlQuery q = query();
    if (!exec(q, sql))
        throw EDatabaseError(m_lastError.text(), dialect().classify(m_lastError));
    return q.numRowsAffected();
}

QVariant TMorvaniDB::scalar(const QString &sql)
{
    QSqlQuery q = query();
    if (!exec(q, sql))
        throw EDatabaseError(m_lastError.text(), dialect().classify(m_lastError));
    return q.next() ? q.value(0) : QVariant();
}

bool TMorvaniDB::transaction()
{
    // nested steps join the open transaction; only the outermost one commits
    if (m_inTransaction)
        return false;
    m_inTransaction = database().transaction();
    return m_inTransaction;
}

bool TMorvaniDB::commit()
{
    const bool ok = m_inTransaction && isOpen() && m_handle.commit();
    m_inTransaction = false;
    return ok;
}

bool TMorvaniDB::rollback()
{
    const bool ok = m_inTransaction && isOpen() && m_handle.rollback();
    m_inTransaction = false;
    return ok;
}

QString TMorvaniDB::savepoint()
{
    const QString name = QStringLiteral("RVSP%1").arg(++m_savepoints);
    QSqlQuery q = query();
    if (!exec(q, QStringLiteral("SAVEPOINT ") + name))
        throw EDatabaseError(m_lastError.text(), dialect().classify(m_lastError));
    return name;
}

bool TMorvaniDB::releaseSavepoint(const QString &name)
{
    if (!isOpen())
        return false;
    QSqlQuery q = query();
    return exec(q, QStringLiteral("RELEASE SAVEPOINT ") + name);
}

bool TMorvaniDB::rollbackToSavepoint(const QString &name)
{
    if (!isOpen())
        return false;
    QSqlQuery q = query();
    // rolling back keeps the savepoint; release it so that it does not pile up
    return exec(q, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name)
           && exec(q, QStringLiteral("RELEASE SAVEPOINT ") + name);
}

bool TMorvaniDB::isReadOnly()
{
    QSqlDatabase db = database();
    return dialect().isReadOnly(db);
}

const QVector<ColumnInfo> &TMorvaniDB::columns(const QString &table)
{
    const QString key = table.trimmed().toUpper();
    auto it = m_columns.find(key);
    if (it == m_columns.end()) {
        QVector<ColumnInfo> cols = dialect().columns(database(), table.trimmed());
        if (cols.isEmpty()) {
            // a missing table is not remembered: a schema step may create it next
            static const QVector<ColumnInfo> none;
            return none;
        }
        it = m_columns.insert(key, cols);
    }
    return it.value();
}

bool TMorvaniDB::tableExists(const QString &table)
{
    QSqlQuery q = query();
    return exec(q, dialect().tableExistsSql(table)) && q.next();
}

void TMorvaniDB::invalidateCatalog()
{
    m_columns.clear();
}

QString TMorvaniDB::databaseName() const
{
    const ConnectionString cs(m_connectionString);
    return cs.driverName() == QLatin1String("QSQLITE") ? cs.dataSource() : cs.catalog();
}

// ---------------------------------------------------------------- DbStep

DbStep::DbStep(TMorvaniDB &db)
    : m_db(db)
{
    if (m_db.inTransaction()) {
        m_savepoint = m_db.savepoint();
    } else if (!m_db.transaction()) {
        const QSqlError err = m_db.database().lastError();
        throw EDatabaseError(err.text(), m_db.dialect().classify(err));
    }
    m_openCount = m_db.openCount();
    m_open = true;
}

DbStep::~DbStep()
{
    rollback();
}

void DbStep::commit()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_db.openCount() != m_openCount || !m_db.isOpen())
        throw EDatabaseError(QStringLiteral("Bağlantı koptu; kayıt yazılamadı"), SqlErrorClass::LostConnection);
    if (nested()) {
        if (!m_db.releaseSavepoint(m_savepoint)) {
            const QSqlError err = m_db.lastError();
            m_db.rollbackToSavepoint(m_savepoint);
            throw EDatabaseError(err.text(), m_db.dialect().classify(err));
        }
        return;
    }
    if (!m_db.commit()) {
        const QSqlError err = m_db.isOpen() ? m_db.database().lastError() : m_db.lastError();
        // a failed COMMIT leaves nothing open on either engine; make sure of it
        if (m_db.isOpen())
            QSqlDatabase::database(m_db.connectionName(), false).rollback();
        throw EDatabaseError(err.text(), m_db.dialect().classify(err));
    }
}

void DbStep::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    // a connection that was lost (and maybe opened again) has nothing of this step left
    if (m_db.openCount() != m_openCount || !m_db.isOpen())
        return;
    try {
        if (nested())
            m_db.rollbackToSavepoint(m_savepoint);
        else
            m_db.rollback();
    } catch (...) {
        // undoing must not throw; the connection reports its own state on the next statement
    }
}
