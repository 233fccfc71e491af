#pragma once

#include "core/MorvaniDB.h"

#include <QRegularExpression>
#include <QStringList>

#include <functional>

// Records the statements a connection sends while it lives (through the statement hook, which
// it hands on to the hook already there).
class StatementRecorder
{
public:
    explicit StatementRecorder(TMorvaniDB &db)
        : m_db(db)
        , m_previous(db.onStatementBegin)
    {
        db.onStatementBegin = [this](TMorvaniDB &d, const QString &sql) {
            statements << sql;
            if (m_previous)
                m_previous(d, sql);
        };
    }
    ~StatementRecorder() { m_db.onStatementBegin = m_previous; }
    StatementRecorder(const StatementRecorder &) = delete;
    StatementRecorder &operator=(const StatementRecorder &) = delete;

    // The statements that name a table ("FROM UYEKART", "INTO LOG", "UPDATE UYEGELIS").
    QStringList naming(const QString &table) const
    {
        QStringList out;
        const QRegularExpression re(QStringLiteral("\\b(FROM|INTO|UPDATE|JOIN)\\s+\"?%1\"?\\b").arg(table),
                                    QRegularExpression::CaseInsensitiveOption);
        for (const QString &sql : statements) {
            if (re.match(sql).hasMatch())
                out << sql;
        }
        return out;
    }

    QStringList statements;

private:
    TMorvaniDB &m_db;
    std::function<void(TMorvaniDB &, const QString &)> m_previous;
};
