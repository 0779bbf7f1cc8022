/// \file
/// Turns charset names into encodings, and finds fonts for encodings that have none.
#pragma once

#include <qz/graphics/native_encoding.h>

class qzConfigBase;
class qzWindow;

/// What the mapper finds out, and what the user answers, is kept in the global configuration
/// store, or in memory while there is none.
class QZ_API qzFontMapper {
public:
    qzFontMapper() = default;
    qzFontMapper(const qzFontMapper&) = delete;
    qzFontMapper& operator=(const qzFontMapper&) = delete;
    virtual ~qzFontMapper();

    /// The process's mapper, made on first use.
    static qzFontMapper* Get();
    /// Installs another mapper, or none. The caller owns the one returned.
    static qzFontMapper* Set(qzFontMapper* mapper);

    /// Looks for a character set, and perhaps a face, that shows text of `encoding`. Asking for
    /// qzFONTENCODING_SYSTEM is a fatal error: without a font for that nothing can be shown.
    virtual bool GetAltForEncoding(qzFontEncoding encoding, qzNativeEncodingInfo* info,
                                   const qzString& face = qzString(), bool interactive = true);
    bool GetAltForEncoding(qzFontEncoding encoding, qzFontEncoding* alternative,
                           const qzString& face = qzString(), bool interactive = true);
    virtual bool IsEncodingAvailable(qzFontEncoding encoding, const qzString& face = qzString());
    /// qzFONTENCODING_SYSTEM for a name that stays unknown.
    virtual qzFontEncoding CharsetToEncoding(const qzString& charset, bool interactive = true);

    /// The canonical name, such as "iso-8859-2".
    static qzString GetEncodingName(qzFontEncoding encoding);
    /// A translated name for people.
    static qzString GetEncodingDescription(qzFontEncoding encoding);

    void SetDialogCaption(const qzString& title) { m_dialogTitle = title; }
    void SetDialogParentWindow(qzWindow* parent) { m_dialogParent = parent; }

    static const char* GetDefaultConfigPath();
    /// A path that does not begin with "/" is ignored.
    void SetConfigPath(const qzString& path);
    const qzString& GetConfigPath();
    qzConfigBase* GetConfig();

    /// Moves the store into one of the mapper's groups.
    bool ChangePath(const qzString& group, qzString* oldPath);
    void RestorePath(const qzString& oldPath);

    /// When there is a font for `encoding`, describes it in `info` and remembers it under `key`.
    bool TestAltEncoding(const qzString& key, qzFontEncoding encoding, qzNativeEncodingInfo* info);

private:
    static qzFontMapper* sm_instance;

    qzConfigBase* m_ownConfig = nullptr;
    qzString m_configPath;
    qzString m_dialogTitle;
    qzWindow* m_dialogParent = nullptr;
};
