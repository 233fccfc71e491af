#include "QtTexts.h"

#include "core/ProgramContext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

QtTexts::QtTexts(const QString &folder)
    : m_folder(folder)
{
}

QtTexts::~QtTexts()
{
    drop();
}

QString QtTexts::defaultFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void QtTexts::drop()
{
    if (!m_language.isEmpty())
        QCoreApplication::removeTranslator(&m_translator);
    m_language.clear();
}

bool QtTexts::apply(const QString &language)
{
    // session codes come as "tr", "TR", "EN", "de"...; the catalogues are named in lower case
    const QString code = language.trimmed().toLower();
    if (code == m_language)
        return !m_language.isEmpty();
    drop();
    // the language's own file only: Qt's loader would fall back to shorter names
    const QString file = m_folder + QStringLiteral("/qtbase_") + code + QStringLiteral(".qm");
    if (code.isEmpty() || code.contains(QLatin1Char('/')) || !QFileInfo::exists(file)
        || !m_translator.load(file))
        return false;
    if (!QCoreApplication::installTranslator(&m_translator))
        return false;
    m_language = code;
    return true;
}

void QtTexts::follow(ProgramContext &context)
{
    context.sessionLanguageChanged = [this](const QString &language) { apply(language); };
    apply(context.sessionLanguage);
}
