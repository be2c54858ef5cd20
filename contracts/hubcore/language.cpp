/*
 * Keeps the process's interface language. The code is read from and written to the shared user
 * state. Each switch removes the installed translators and installs new ones for that code, from
 * Qt's translation folder and from the program's own translations folder. init applies the
 * remembered code without a signal. setLanguage stores and applies a user's choice, and
 * updateLanguageFromCache picks up a code that another process stored. Both emit languageChange,
 * and only when the code differs from the current one.
 */
#include "language.h"

#include "guithread.h"
#include "hubcorelogging_p.h"
#include "userstate_p.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>

namespace {

const QString kLanguageKey = QStringLiteral("language/current");
const QString kDefaultLanguage = QStringLiteral("en");

bool isLanguageCode(const QString& code)
{
    // Two or three lowercase letters, optionally followed by a hyphen or underscore and 2 to 8
    // letters or digits: "de" and "pt_BR" match, while "DE" and "english" do not.
    static const QRegularExpression pattern(QStringLiteral("^[a-z]{2,3}([_-][A-Za-z0-9]{2,8})?$"));
    return pattern.match(code).hasMatch();
}

QString rememberedLanguage()
{
    const QString code = UserState::value(kLanguageKey).toString();
    if (code.isEmpty())
        return kDefaultLanguage;
    // An unusable stored value is logged and the default is used, but the stored value itself is
    // left as it is.
    if (!isLanguageCode(code)) {
        qCWarning(lcHubcore) << "[hubcore] remembered language ignored:" << code;
        return kDefaultLanguage;
    }
    return code;
}

// "farplay_de.qm" and "farplay_ja.qm" -> "farplay".
QStringList translationNames(const QDir& folder)
{
    QSet<QString> names;
    const QStringList files = folder.entryList({QStringLiteral("*_*.qm")}, QDir::Files);
    for (const QString& file : files)
        names.insert(file.section(QLatin1Char('_'), 0, 0));
    QStringList sorted = names.values();
    sorted.sort();
    return sorted;
}

} // namespace

Language::Language() = default;

Language::~Language() = default;

Language* Language::instance()
{
    static Language* language = new Language;  // lives as long as the process
    return language;
}

void Language::init()
{
    VD_ASSERT_GUI_THREAD();
    apply(rememberedLanguage());
}

void Language::updateLanguageFromCache()
{
    VD_ASSERT_GUI_THREAD();
    const QString code = rememberedLanguage();
    // If the code is unchanged, nothing is reinstalled and no signal is sent.
    if (code == m_code)
        return;
    apply(code);
    emit languageChange(code);
}

bool Language::setLanguage(const QString& code)
{
    VD_ASSERT_GUI_THREAD();
    if (!isLanguageCode(code)) {
        qCWarning(lcHubcore) << "[hubcore] not a language code:" << code;
        return false;
    }
    // The code is stored even when it equals the current one, so the choice is remembered for the
    // user's other processes.
    UserState::setValue(kLanguageKey, code);
    if (code != m_code) {
        apply(code);
        emit languageChange(code);
    }
    return true;
}

LanguageDetail Language::getCurrentLD() const
{
    VD_ASSERT_GUI_THREAD();
    // QLocale expands a bare language, so "de" gives locale name "de_DE", while "pt_BR" stays
    // "pt_BR".
    const QLocale locale(m_code);
    return {QLocale::languageToString(locale.language()), locale.nativeLanguageName(), m_code, locale.name(),
            locale.textDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr")};
}

void Language::apply(const QString& code)
{
    // Old translators are removed from the application before the vector frees them, so it is
    // never left holding a deleted translator.
    for (const auto& translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
    m_code = code;

    const QLocale locale(code);
    const QDir own(QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
    QList<QPair<QString, QString>> sources;  // (folder, name)
    // Qt searches the most recently installed translator first, so qtbase goes in first and the
    // program's own files take precedence over it.
    sources.append({QLibraryInfo::location(QLibraryInfo::TranslationsPath), QStringLiteral("qtbase")});
    const QStringList names = translationNames(own);
    for (const QString& name : names)
        sources.append({own.path(), name});
    for (const auto& source : qAsConst(sources)) {
        auto translator = std::make_unique<QTranslator>();
        // A source that has no file for this locale fails to load and its translator is discarded,
        // so only loaded files stay installed.
        if (translator->load(locale, source.second, QStringLiteral("_"), source.first)) {
            QCoreApplication::installTranslator(translator.get());
            m_translators.push_back(std::move(translator));
        }
    }
    qCInfo(lcHubcore) << "[hubcore] language" << code << "with" << int(m_translators.size()) << "translation files";
}
