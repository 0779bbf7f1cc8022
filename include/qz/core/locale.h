/// \file
/// The application's language: the C library's locale and the message catalogues.
#pragma once

#include <qz/core/array.h>
#include <qz/core/font_encoding.h>
#include <qz/core/languages.h>
#include <qz/core/string.h>
#include <qz/core/translate.h>

class qzMsgCatalog;

/// One row of the language database.
struct qzLanguageInfo {
    int id = qzLANGUAGE_UNKNOWN;
    /// Such as "de" or "de_CH"; it names the folders of the catalogues.
    qzString canonicalName;
    /// Both are 0 for a language that Windows does not know.
    int winLanguage = 0;
    int winSublanguage = 0;
    /// The English name.
    qzString description;
};

using qzLanguageInfoArray = qzObjectArray<qzLanguageInfo>;

/// Load the library's own catalogue, "qzstd".
constexpr int qzLOCALE_LOAD_DEFAULT = 0x1;
/// Convert translations from the catalogue's character set to the system's.
constexpr int qzLOCALE_CONVERT_ENCODING = 0x2;

/// Init() makes a locale the current one, through which qzTranslate() goes. Its destructor puts
/// back the C library's locale and the nearest earlier locale that still exists.
///
/// Nothing is locked: set locales up, and add their catalogues, on the main thread before other
/// threads translate; then any thread may translate, several at once.
class QZ_API qzLocale {
public:
    qzLocale();
    qzLocale(const qzLocale&) = delete;
    qzLocale& operator=(const qzLocale&) = delete;
    ~qzLocale();

    /// `shortName` selects the catalogues and `localeName` goes to setlocale(); either stands in
    /// for the other. A refused `localeName` is only logged. False if "qzstd" was asked for and
    /// not found, but the locale is current even then.
    bool Init(const char* name, const char* shortName = nullptr, const char* localeName = nullptr,
              bool loadDefault = true, bool convertEncoding = false);
    /// The same from the database. A language other than the default also becomes the calling
    /// thread's Windows locale.
    bool Init(int language = qzLANGUAGE_DEFAULT,
              int flags = qzLOCALE_LOAD_DEFAULT | qzLOCALE_CONVERT_ENCODING);

    const qzString& GetName() const { return m_description; }
    const qzString& GetCanonicalName() const { return m_shortName; }
    /// qzLANGUAGE_UNKNOWN for a locale initialised by names.
    int GetLanguage() const { return m_languageId; }
    /// What the C library calls its locale at present.
    qzString GetSysName() const;

    /// Loads the catalogue `domain` + ".mo". For each prefix P (those added, then LC_PATH, then
    /// ".") it is looked for in `P\de_CH\LC_MESSAGES`, `P\de_CH` and `P`, and after that likewise
    /// for plain "de".
    bool AddCatalog(const char* domain);
    static void AddCatalogLookupPathPrefix(const qzString& prefix);
    /// Domains are compared without regard to case.
    bool IsLoaded(const char* domain) const { return FindCatalog(domain) != nullptr; }

    /// The translation from the given domain, or from the newest catalogue that has one; else
    /// `text` itself. Never null.
    const char* GetString(const char* text, const char* domain = nullptr) const;

    /// The user's language, or qzLANGUAGE_UNKNOWN.
    static int GetSystemLanguage();
    /// The encoding of the ANSI code page, or qzFONTENCODING_SYSTEM.
    static qzFontEncoding GetSystemEncoding();
    /// Such as "windows-1252".
    static qzString GetSystemEncodingName();

    /// Null for an unknown id. Valid until the library stops.
    static const qzLanguageInfo* GetLanguageInfo(int language);
    /// Ids of one's own start at qzLANGUAGE_USER_DEFINED.
    static void AddLanguage(const qzLanguageInfo& info);
    /// The database is made on first use and destroyed when the library stops.
    static void CreateLanguagesDB();
    static void DestroyLanguagesDB();

    static qzLanguageInfoArray* ms_languagesDB;

private:
    static void InitLanguagesDB();

    bool IsInitialised() const { return !m_savedLocaleName.IsEmpty(); }
    void MakeCurrent(const qzString& runtimeLocaleBefore);
    const qzMsgCatalog* FindCatalog(const char* domain) const;
    void DeleteCatalogs();

    qzString m_description;
    qzString m_shortName;
    int m_languageId = qzLANGUAGE_UNKNOWN;
    qzString m_savedLocaleName;
    qzLocale* m_previousLocale = nullptr;
    /// Newest first.
    qzArray<qzMsgCatalog*> m_catalogs;
    bool m_convertEncoding = false;
    /// Chains all locales that exist.
    qzLocale* m_nextLiving;
};

/// The current locale, or null.
QZ_API qzLocale* qzGetLocale();
/// Returns the locale that was current. Neither is owned.
QZ_API qzLocale* qzSetLocale(qzLocale* locale);
