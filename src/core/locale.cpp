/*
 * Sets the C runtime locale and looks up translated texts. Init() by language number finds the row
 * in the language table, switches the runtime and hands over to Init() by name, which loads the
 * library's own catalog on request. Living locales form a chain through m_nextLiving, and an
 * initialised one remembers its predecessor and the earlier runtime locale for its destructor to
 * put back. qzTranslate() asks the current locale, whose GetString() goes through the catalogs
 * from newest to oldest and falls back to the text itself.
 */
#include <qz/core/locale.h>

#include <qz/core/log.h>
#include <qz/win32.h>

#include "core/code_page_encoding.h"
#include "core/message_catalog.h"

#include <clocale>
#include <memory>
#include <utility>

namespace {

constexpr char kLibraryDomain[] = "qzstd";
// Cuts a name such as "de_CH" down to "de" when Init() is given no short name.
constexpr unsigned kLanguageCodeLength = 2;

qzLocale* currentLocale = nullptr;
// Head of the chain that lets a dying locale find those that still name it as their predecessor.
qzLocale* newestLiving = nullptr;

qzString LocaleInfo(LCID locale, LCTYPE item) {
    char text[256];
    return ::GetLocaleInfoA(locale, item, text, sizeof text) ? text : "";
}

/// Such as "German_Switzerland.1252"; empty if Windows does not know the locale.
qzString RuntimeLocaleName(LCID locale) {
    qzString name = LocaleInfo(locale, LOCALE_SENGLANGUAGE);
    if (name.IsEmpty())
        return name;
    if (const qzString country = LocaleInfo(locale, LOCALE_SENGCOUNTRY); !country.IsEmpty())
        name << '_' << country;
    const qzString codePage = LocaleInfo(locale, LOCALE_IDEFAULTANSICODEPAGE);
    // Windows reports "0" for a locale that has no ANSI code page, and the name then ends with the
    // country.
    if (!codePage.IsEmpty() && codePage != "0")
        name << '.' << codePage;
    return name;
}

bool SwitchToLanguage(const qzLanguageInfo& info) {
    if (info.winLanguage == 0) {
        qzLogWarning("Locale '%s' not supported by OS.", info.description.c_str());
        // Counts as success, so that Init() goes on and can still load translations for a language
        // such as Welsh.
        return std::setlocale(LC_ALL, "C");
    }
    const LCID locale = MAKELCID(MAKELANGID(info.winLanguage, info.winSublanguage), SORT_DEFAULT);
    const qzString name = RuntimeLocaleName(locale);
    if (name.IsEmpty() || !std::setlocale(LC_ALL, name))
        return false;
    ::SetThreadLocale(locale);
    return true;
}

} // namespace

qzLocale* qzGetLocale() {
    return currentLocale;
}

qzLocale* qzSetLocale(qzLocale* locale) {
    return std::exchange(currentLocale, locale);
}

const char* qzTranslate(const char* text) {
    if (!currentLocale)
        return text;
    // The text is often the format of a qzLogSysError() that has yet to read the error.
    const DWORD lastError = ::GetLastError();
    const char* const translation = currentLocale->GetString(text);
    ::SetLastError(lastError);
    return translation;
}

qzLocale::qzLocale() : m_nextLiving(std::exchange(newestLiving, this)) {}

qzLocale::~qzLocale() {
    DeleteCatalogs();

    qzLocale** link = &newestLiving;
    while (*link != this)
        link = &(*link)->m_nextLiving;
    *link = m_nextLiving;
    // Locales that would have gone back to this one now go back to its predecessor: with three set
    // in turn, destroying the second makes the first the predecessor of the third. None may become
    // its own predecessor.
    for (qzLocale* other = newestLiving; other; other = other->m_nextLiving) {
        if (other->m_previousLocale == this)
            other->m_previousLocale = m_previousLocale == other ? nullptr : m_previousLocale;
    }

    if (IsInitialised() || currentLocale == this)
        qzSetLocale(m_previousLocale);
    if (IsInitialised())
        std::setlocale(LC_ALL, m_savedLocaleName);
}

// A second Init() keeps what the first one has to put back.
void qzLocale::MakeCurrent(const qzString& runtimeLocaleBefore) {
    qzLocale* const previous = qzSetLocale(this);
    if (!IsInitialised()) {
        // A locale made current by qzSetLocale() before its Init() would otherwise be its own
        // predecessor.
        m_previousLocale = previous == this ? nullptr : previous;
        m_savedLocaleName = runtimeLocaleBefore;
    }
}

bool qzLocale::Init(const char* name, const char* shortName, const char* localeName,
                    bool loadDefault, bool convertEncoding) {
    const qzString runtimeName = localeName ? localeName : shortName;
    m_description = name;
    m_shortName = shortName;
    if (m_shortName.IsEmpty())
        m_shortName = runtimeName.Left(kLanguageCodeLength).Lower();
    m_convertEncoding = convertEncoding;
    m_languageId = qzLANGUAGE_UNKNOWN;

    const qzString before = GetSysName();
    // Failure is only logged, since the catalogs depend on the short name and work without the
    // runtime locale.
    if (!std::setlocale(LC_ALL, runtimeName))
        qzLogError(qzTranslate("locale '%s' can not be set."), runtimeName.c_str());
    MakeCurrent(before);

    DeleteCatalogs();
    return !loadDefault || AddCatalog(kLibraryDomain);
}

bool qzLocale::Init(int language, int flags) {
    const bool useDefault = language == qzLANGUAGE_DEFAULT;
    if (useDefault)
        language = GetSystemLanguage();
    if (language == qzLANGUAGE_UNKNOWN)
        return false;
    const qzLanguageInfo* const info = GetLanguageInfo(language);
    if (!info) {
        qzLogError("Unknown language %i.", language);
        return false;
    }

    const qzString before = GetSysName();
    if (useDefault ? !std::setlocale(LC_ALL, "") : !SwitchToLanguage(*info)) {
        qzLogError("Cannot set locale to language %s.", info->description.c_str());
        return false;
    }
    // The old name has to be recorded before the other Init() runs, which reads GetSysName()
    // itself and would by then get the new one. Its own MakeCurrent() call leaves this record
    // alone.
    MakeCurrent(before);

    if (!Init(info->description, info->canonicalName, GetSysName(), flags & qzLOCALE_LOAD_DEFAULT,
              flags & qzLOCALE_CONVERT_ENCODING))
        return false;
    // Set last, because the other Init() resets it to qzLANGUAGE_UNKNOWN.
    m_languageId = language;
    return true;
}

qzString qzLocale::GetSysName() const {
    // The returned qzString is a copy, as a later setlocale() may overwrite the runtime's buffer.
    return std::setlocale(LC_ALL, nullptr);
}

bool qzLocale::AddCatalog(const char* domain) {
    auto catalog = std::make_unique<qzMsgCatalog>();
    if (!catalog->Load(m_shortName, domain, m_convertEncoding))
        return false;
    // Placed in front, so that a newer catalog overrides older ones.
    m_catalogs.Insert(catalog.release(), 0);
    return true;
}

void qzLocale::AddCatalogLookupPathPrefix(const qzString& prefix) {
    qzMsgCatalog::AddLookupPrefix(prefix);
}

void qzLocale::DeleteCatalogs() {
    for (const qzMsgCatalog* catalog : m_catalogs)
        delete catalog;
    m_catalogs.Clear();
}

const qzMsgCatalog* qzLocale::FindCatalog(const char* domain) const {
    for (const qzMsgCatalog* catalog : m_catalogs) {
        if (catalog->GetName().IsSameAs(domain, false))
            return catalog;
    }
    return nullptr;
}

const char* qzLocale::GetString(const char* text, const char* domain) const {
    if (!text || !*text)
        return qzEmptyString;
    const qzString key = text;
    // Stays null for a domain that is not loaded; the loop then skips every catalog and the text
    // comes back untranslated.
    const qzMsgCatalog* const only = domain ? FindCatalog(domain) : nullptr;
    for (const qzMsgCatalog* catalog : m_catalogs) {
        if (domain && catalog != only)
            continue;
        if (const char* const translation = catalog->GetString(key))
            return translation;
    }
    return text;
}

qzFontEncoding qzLocale::GetSystemEncoding() {
    return qz::EncodingOfCodePage(::GetACP());
}

qzString qzLocale::GetSystemEncodingName() {
    return qzString::Format("windows-%u", ::GetACP());
}
