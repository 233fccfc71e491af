#pragma once

#include <QString>
#include <QTranslator>

class ProgramContext;

// Qt's own texts (dialog buttons, context menus, file dialogs) in the session's language: the
// catalogue "qtbase_<language>.qm" of Qt's translations folder while the session runs in a
// language Qt has one for ("tr" gives the Turkish one), Qt's built-in English otherwise.
class QtTexts
{
public:
    explicit QtTexts(const QString &folder = defaultFolder());
    ~QtTexts();
    QtTexts(const QtTexts &) = delete;
    QtTexts &operator=(const QtTexts &) = delete;

    static QString defaultFolder();

    // Installs the catalogue of the language into the application, replacing the one before;
    // a language without a catalogue leaves none installed. True when one is installed.
    bool apply(const QString &language);
    // Applies the context's session language now and at every change of it.
    void follow(ProgramContext &context);
    // The language whose catalogue is installed ("" for none).
    QString installedLanguage() const { return m_language; }

private:
    void drop();

    QString m_folder;
    QTranslator m_translator;
    QString m_language;
};
