/*
 * Finds the encoding that a charset name means, and a font for an encoding that can't be shown
 * directly. Both searches first look up stored answers, then apply rules, and ask the user last
 * and only if `interactive` is set. Answers are stored under groups of the configuration path, so
 * that later calls find them at the first step. The store is the application's own or, while there
 * is none, one in memory. Each access moves the store's current path and puts it back afterwards.
 */
#include <qz/graphics/font_mapper.h>

#include <qz/core/encoding_converter.h>
#include <qz/core/log.h>
#include <qz/core/module.h>
#include <qz/core/translate.h>
#include <qz/graphics/font.h>
#include <qz/system/file_config.h>

#include "core/scoped_value.h"
#include "graphics/encoding_names.h"
#include "graphics/font_questions.h"

#include <utility>

namespace {

// The groups are relative to GetConfigPath(); with the default path this one is
// "/Quazelkit/FontMapper/Charsets".
constexpr char kCharsetsGroup[] = "Charsets";
constexpr char kAliasesGroup[] = "Charsets/Aliases";
constexpr char kEncodingsGroup[] = "Encodings";

// What is stored when the user does not want to be asked again.
constexpr long kCharsetDeclined = -2;
constexpr char kFontDeclined[] = "none";

/// Keeps the store in one of the mapper's groups for a scope. The keys come from documents, so one
/// that would lead into another group is neither read nor written.
class qzFontMapperPathChanger {
public:
    qzFontMapperPathChanger(qzFontMapper& mapper, const char* group)
        : m_mapper(mapper), m_changed(mapper.ChangePath(group, &m_oldPath)) {}
    // A copy would put the old path back a second time, possibly in the middle of another access.
    qzFontMapperPathChanger(const qzFontMapperPathChanger&) = delete;
    qzFontMapperPathChanger& operator=(const qzFontMapperPathChanger&) = delete;
    ~qzFontMapperPathChanger() {
        if (m_changed)
            m_mapper.RestorePath(m_oldPath);
    }

    // `value` is also the default: it comes back unchanged when the key can't be reached.
    template <typename T>
    T Read(const qzString& key, T value) const {
        if (CanReach(key))
            m_mapper.GetConfig()->Read(key, &value);
        return value;
    }

    template <typename T>
    bool Write(const qzString& key, const T& value) const {
        return CanReach(key) && m_mapper.GetConfig()->Write(key, value);
    }

    bool CanReach(const qzString& key) const {
        // Without a changed path the store still stands in a group of the application, where
        // nothing may be read or written.
        return m_changed && !key.IsEmpty() && key.Find('/') == qzNOT_FOUND;
    }

private:
    qzFontMapper& m_mapper;
    // Must stay declared before m_changed, whose initialiser lets ChangePath() write to this
    // string. Members are initialised in the order of declaration.
    qzString m_oldPath;
    bool m_changed;
};

void RememberCharset(qzFontMapper& mapper, const qzString& charset, qzFontEncoding encoding) {
    const qzFontMapperPathChanger group(mapper, kCharsetsGroup);
    // CharsetToEncoding() takes qzFONTENCODING_SYSTEM to mean that nothing is stored, so a refusal
    // needs a value of its own.
    const long value = encoding == qzFONTENCODING_SYSTEM ? kCharsetDeclined : long{encoding};
    // Write() also returns false for a key that can't be used. Checking the key first limits the
    // message to real failures of the store.
    if (group.CanReach(charset) && !group.Write(charset, value))
        qzLogError(qzTranslate("Failed to remember the encoding for the charset '%s'."),
                   charset.c_str());
}

void RememberAlternative(qzFontMapper& mapper, const qzString& key, const qzString& value) {
    // The temporary lives to the end of the statement, so the path is put back only after the
    // write. A failed write is ignored, and the search just runs again next time.
    qzFontMapperPathChanger(mapper, kEncodingsGroup).Write(key, value);
}

// The entry for the face wins over the one for the encoding alone: "Arial_koi8-r" is tried before
// "koi8-r". An empty entry counts as absent.
qzString ReadAlternative(qzFontMapper& mapper, const qzString& key, const qzString& fallbackKey) {
    const qzFontMapperPathChanger group(mapper, kEncodingsGroup);
    const qzString stored = group.Read(key, qzString());
    return stored.IsEmpty() ? group.Read(fallbackKey, qzString()) : stored;
}

// The stored font may have been removed since, so it is checked again. `info` is written only on
// success.
bool UseStoredAlternative(const qzString& stored, qzNativeEncodingInfo* info) {
    qzNativeEncodingInfo parsed;
    if (stored == kFontDeclined || !parsed.FromString(stored) || !qzCheckNativeEncoding(parsed))
        return false;
    *info = parsed;
    return true;
}

// The first usable equivalent wins, and TestAltEncoding() stores it under `key`. The encoding
// itself is skipped, since this search is for a substitute.
bool FindEquivalent(qzFontMapper& mapper, qzFontEncoding encoding, const qzString& key,
                    qzNativeEncodingInfo* info) {
    for (const qzFontEncoding equivalent : qzEncodingConverter::GetAllEquivalents(encoding)) {
        if (equivalent != encoding && mapper.TestAltEncoding(key, equivalent, info))
            return true;
    }
    return false;
}

/// `found` tells whether `info` describes an alternative, and so does the result.
bool ConsultUser(qzFontMapper& mapper, const qz::QuestionSetting& setting, qzFontEncoding encoding,
                 const qzString& key, qzNativeEncodingInfo* info, bool found) {
    if (qz::AskWhetherToChooseFont(setting, encoding, found ? info : nullptr)) {
        // Cancelling the font dialog stores nothing here, so the user can be asked again.
        if (!qz::AskForFont(setting.parent, encoding, info))
            return found;
        found = true;
    }
    // Accepting the alternative, or doing without one, is stored like a choice, which keeps the
    // question from coming back.
    RememberAlternative(mapper, key, found ? info->ToString() : qzString(kFontDeclined));
    return found;
}

} // namespace

class qzFontMapperModule : public qzModule {
    QZ_CLASS(qzFontMapperModule)

public:
    bool OnInit() override { return true; }
    // Set() hands back the old mapper, which is deleted here. Nothing needs doing in OnInit(),
    // because Get() creates the mapper on first use.
    void OnExit() override { delete qzFontMapper::Set(nullptr); }
};

QZ_DYNAMIC_CLASS(qzFontMapperModule, qzModule)

qzFontMapper* qzFontMapper::sm_instance = nullptr;

qzFontMapper::~qzFontMapper() {
    delete m_ownConfig;
}

qzFontMapper* qzFontMapper::Get() {
    if (!sm_instance)
        sm_instance = new qzFontMapper;
    return sm_instance;
}

// The caller receives the previous mapper and must delete it. The new one belongs to the mapper
// module, which deletes whatever is installed at exit.
qzFontMapper* qzFontMapper::Set(qzFontMapper* mapper) {
    return std::exchange(sm_instance, mapper);
}

const char* qzFontMapper::GetDefaultConfigPath() {
    return "/Quazelkit/FontMapper";
}

// A path that does not start at the root is ignored, since it would depend on where the store
// happens to stand.
void qzFontMapper::SetConfigPath(const qzString& path) {
    if (path.StartsWith("/"))
        m_configPath = path;
}

const qzString& qzFontMapper::GetConfigPath() {
    if (m_configPath.IsEmpty())
        m_configPath = GetDefaultConfigPath();
    return m_configPath;
}

qzConfigBase* qzFontMapper::GetConfig() {
    // Never kept: the application may replace or delete its store at any time.
    if (qzConfigBase* global = qzConfigBase::Get(false)) {
        // Once the application has a store, the one in memory goes, and the answers it held are
        // not carried over.
        delete std::exchange(m_ownConfig, nullptr);
        return global;
    }
    if (!m_ownConfig)
        m_ownConfig = new qzMemoryConfig;
    return m_ownConfig;
}

bool qzFontMapper::ChangePath(const qzString& group, qzString* oldPath) {
    qzConfigBase* config = GetConfig();
    if (!config)
        return false;
    if (oldPath)
        *oldPath = config->GetPath();
    const qzString& root = GetConfigPath();
    // Avoids a double slash: "/" and "Charsets" give "/Charsets". Last() needs a string that is
    // not empty, which GetConfigPath() provides by filling in the default.
    config->SetPath(root.Last() == '/' ? root + group : root + "/" + group);
    return true;
}

void qzFontMapper::RestorePath(const qzString& oldPath) {
    GetConfig()->SetPath(oldPath);
}

qzFontEncoding qzFontMapper::CharsetToEncoding(const qzString& charset, bool interactive) {
    // The temporary puts the path back at the end of the statement, so the store is not left in
    // this group while the user is asked below.
    const long stored =
        qzFontMapperPathChanger(*this, kCharsetsGroup).Read<long>(charset, qzFONTENCODING_SYSTEM);
    if (stored == kCharsetDeclined)
        return qzFONTENCODING_SYSTEM;
    // The number comes from a store that others can edit, so it is cast only when it lies in the
    // range of the encodings.
    if (stored >= qzFONTENCODING_DEFAULT && stored <= qzFONTENCODING_MAX)
        return static_cast<qzFontEncoding>(stored);

    // An alias replaces the charset name for the parser. It is followed for one step only and is
    // not looked up again.
    const qzString alias = qzFontMapperPathChanger(*this, kAliasesGroup).Read(charset, qzString());
    const qzFontEncoding parsed = qz::ParseCharsetName(alias.IsEmpty() ? charset : alias);
    if (parsed != qzFONTENCODING_SYSTEM || !interactive)
        return parsed;

    // The question shows the charset as the document gave it, not its alias. Cancelling is
    // remembered too.
    const qzFontEncoding chosen = qz::AskForEncoding({m_dialogTitle, m_dialogParent}, charset);
    RememberCharset(*this, charset, chosen);
    return chosen;
}

bool qzFontMapper::GetAltForEncoding(qzFontEncoding encoding, qzNativeEncodingInfo* info,
                                     const qzString& face, bool interactive) {
    // A question to the user makes windows paint, and they may need the very font in question.
    static bool searching = false;
    // Only interactive calls are turned away during a search; others may nest, since they open no
    // dialog.
    if (!info || (interactive && searching))
        return false;
    const qz::ScopedValue<bool> search(searching, true);

    info->facename = face;
    if (encoding == qzFONTENCODING_DEFAULT)
        encoding = qzFontBase::GetDefaultEncoding();
    // Reached when qzFONTENCODING_DEFAULT was asked for and no default encoding has been set, or
    // when the caller passed this value itself.
    if (encoding == qzFONTENCODING_SYSTEM) {
        qzLogFatalError("%s", qzTranslate("can't load any font, aborting"));
        return false;
    }

    const qzString name = GetEncodingName(encoding);
    // For the face "Arial" and KOI8 this gives "Arial_koi8-r"; without a face it is just "koi8-r".
    const qzString key = face.IsEmpty() ? name : face + "_" + name;
    const qzString stored = ReadAlternative(*this, key, name);
    if (UseStoredAlternative(stored, info))
        return true;

    const bool found = FindEquivalent(*this, encoding, key, info);
    // A stored refusal only silences the question. Equivalents were still tried above, so a font
    // installed since then is found.
    if (!interactive || stored == kFontDeclined)
        return found;
    return ConsultUser(*this, {m_dialogTitle, m_dialogParent}, encoding, key, info, found);
}

// `alternative` may be null if only the answer matters. It is written even when nothing was found,
// so it counts only when the result is true.
bool qzFontMapper::GetAltForEncoding(qzFontEncoding encoding, qzFontEncoding* alternative,
                                     const qzString& face, bool interactive) {
    qzNativeEncodingInfo info;
    const bool found = GetAltForEncoding(encoding, &info, face, interactive);
    if (alternative)
        *alternative = info.encoding;
    return found;
}

// A successful test is also stored under `key`, unlike in IsEncodingAvailable(), which leaves the
// store alone.
bool qzFontMapper::TestAltEncoding(const qzString& key, qzFontEncoding encoding,
                                   qzNativeEncodingInfo* info) {
    if (!qzGetNativeFontEncoding(encoding, info) || !qzCheckNativeEncoding(*info))
        return false;
    RememberAlternative(*this, key, info->ToString());
    return true;
}

bool qzFontMapper::IsEncodingAvailable(qzFontEncoding encoding, const qzString& face) {
    qzNativeEncodingInfo info;
    info.facename = face;
    return qzGetNativeFontEncoding(encoding, &info) && qzCheckNativeEncoding(info);
}
