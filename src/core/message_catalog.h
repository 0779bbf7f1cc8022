#pragma once

#include <qz/core/hash.h>

using qzMessagesHash = qzHashMap<qzString, qzString>;

/// The translations of one domain into one language, read from a GNU gettext .mo file.
class qzMsgCatalog {
public:
    /// Adds a folder below which catalogues are looked for, unless it is known already.
    static void AddLookupPrefix(const qzString& prefix);

    /// A file that is missing is logged only as verbose; one that is damaged, as a warning.
    bool Load(const qzString& language, const qzString& name, bool convertEncoding);

    const qzString& GetName() const { return m_name; }
    /// Null without an entry for `text`.
    const char* GetString(const qzString& text) const;

private:
    qzMessagesHash m_messages;
    qzString m_name;
};
