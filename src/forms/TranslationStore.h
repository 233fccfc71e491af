#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

struct CoreServices;
class HttpClient;
class QSqlQuery;
class TMorvaniDB;

// The translation store of the setup database: LANGSENT holds one row per translatable text
// (a component's caption keyed by window and component name, or a program message keyed by
// its folded text), LANGSENTD one row per text, language and kind (CTYPE 0 caption, 1 item
// list joined with commas). Widget-free: the window side (FormTranslation) reads the rows of a
// window and hands the texts of its components in for registration.
//
// Language codes are kept in upper case, as LANGCODE lists them; window names (FORMNAME) are
// kept in upper case. A store object is cheap: make one where it is needed.
class TranslationStore
{
public:
    explicit TranslationStore(CoreServices &services);
    ~TranslationStore();
    TranslationStore(const TranslationStore &) = delete;
    TranslationStore &operator=(const TranslationStore &) = delete;

    // FORMNAME of the rows that belong to the standard list form's own components.
    static QString standardFormName() { return QStringLiteral("FSTDDEV"); }
    // Column sizes of the store.
    static constexpr int MaxNameLength = 50;
    static constexpr int MaxSourceLength = 255;
    static constexpr int MaxTranslationLength = 500;

    // --- session
    // The session language in upper case ("" when none).
    QString language() const;
    // Messages are translated when the session language is set and is not Turkish.
    bool translatesMessages() const;
    // Windows are translated when the session is flagged foreign-language.
    bool translatesWindows() const;

    // --- messages
    // The key of a message: the twelve Turkish letters folded, upper case, at most 255 characters.
    static QString foldKey(const QString &text);
    // The text in the session language. Its row (and its translation row, proposed by the
    // online service when that is on) is created the first time the text is met; with
    // "LANG"/"Textlerin Tercumesini Onaylat" on, the translator confirms or corrects it.
    // Returns the text unchanged in a Turkish session, for an empty text, or when the store
    // cannot be read.
    QString translateMessage(const QString &text, const QString &formName = {},
                             const QString &componentName = {});
    // Translates a message with the confirmation switched on for this one call (the message
    // window's label double-click): the switch is "1" while it runs and "0" afterwards.
    QString confirmMessageTranslation(const QString &text);
    // Makes services.translate (core().tr) the message translation of this store.
    static void install(CoreServices &services);

    // --- windows
    struct Row
    {
        QString component; // COMPNAME
        QString caption; // the source text
        QString translation;
        int ctype = 0; // 0 caption, 1 item list
    };
    // The translations of a window in the session language. A standard list form also gets
    // the rows of "FSTDDEV"; those come first, so the window's own rows win.
    QVector<Row> windowRows(const QString &windowName, bool standardForm);

    // --- harvest
    struct Component
    {
        QString name; // COMPNAME (the window's own name for its caption)
        QString text; // caption, display label or window caption as designed
        bool captionRow = true; // register a caption translation (CTYPE 0)
        bool hasItems = false; // an item list component (radio group, combo, tabs, grid)
        QStringList items; // its items (band captions for grids)
    };
    // Registers a component's text (and item list) for the window. Returns the LANGSENTID,
    // 0 when nothing was registered (mnuRecInfo, an unusable name, a store failure).
    // A text without a non-empty translation in the session language gets one: a translation
    // of the same text found anywhere in the store, else the online proposal, else empty.
    qint64 registerComponent(const QString &windowName, bool standardForm, const Component &c);

    // --- label editing
    // Stores a label's translation in the session language under the window (upper case) and
    // the label's name; the row is created with the label's text when missing.
    bool storeLabelTranslation(const QString &windowName, const QString &labelName,
                               const QString &labelText, const QString &translation);
    // The ETIKETLER pairs "name=text;": the label's pair removed wherever it stands, and the
    // new pair appended. A ";" in the text would end the pair early and becomes ",".
    static QString replaceLabelPair(const QString &pairs, const QString &labelName,
                                    const QString &text);
    // The pairs of an ETIKETLER value, in order.
    static QList<QPair<QString, QString>> labelPairs(const QString &pairs);
    enum class LabelSave { Saved, NoFormRow, TooLong, Failed };
    // Saves a label's text into the window's FORMLAR row (company database).
    LabelSave saveLabelText(const QString &windowName, const QString &labelName,
                            const QString &text);

    // --- translation editor
    // The editor's filter for a window's rows in the session language.
    QString editorFilter(const QString &windowName) const;
    // True when some FSTDDEV row has a translation row in the session language.
    bool standardFormTranslated();
    // The statement that gives every caption with that source text the translation.
    static QString translateEverywhereSql(const QString &caption, const QString &translation,
                                          const QString &language);
    // "&Tüm Formlarda Çevir": refuses an empty translation, asks for confirmation, then gives
    // every caption with that source text the translation. True when the statement ran.
    bool translateInAllForms(const QString &caption, const QString &translation);

    // --- online proposal
    // True when "Sistem"/"Use Google Translation" is "1" and a service host is set.
    bool onlineEnabled();
    // "Sistem"/"Ceviri Sunucusu": the service host ("" → no online translation).
    QString onlineHost();
    // The service's proposal for a Turkish text in the session language; nullopt when the
    // service is off. A failing request proposes the text itself.
    std::optional<QString> onlineProposal(const QString &text);

private:
    TMorvaniDB *setupDb() const;
    bool run(QSqlQuery &q, const QString &sql, bool reportUniqueViolation = true);
    void report(const QString &error, const QString &sql);
    bool setting(const QString &section, const QString &key, const QString &defaultValue);
    qint64 findSentence(const QString &where);
    qint64 insertSentence(const QString &formName, const QString &componentName,
                          const QString &text, const QString &where);
    // The translation row for (id, language, ctype): its id and text; nullopt when missing.
    std::optional<QPair<qint64, QString>> findTranslation(qint64 id, int ctype);
    bool insertTranslation(qint64 id, int ctype, const QString &translation);
    bool updateTranslation(qint64 id, int ctype, const QString &translation);
    QString existingTranslation(const QString &source);
    void ensureHarvestTranslation(qint64 id, int ctype, const QString &source);

    CoreServices &m_services;
    std::unique_ptr<HttpClient> m_http;
};
