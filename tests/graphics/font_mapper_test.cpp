/*
 * Checks how charset names turn into encodings and how encodings find a font that can show them,
 * with a configuration store in memory in place of the global one. Tests write entries under the
 * mapper's group, ask the mapper, and read back what it answers or remembers. The fixture sets a
 * current path in the store and checks at the end that the mapper has left it alone.
 */
#include <qz/graphics/font.h>
#include <qz/graphics/font_mapper.h>
#include <qz/system/file_config.h>

#include <gtest/gtest.h>

namespace {

class FontMapper : public testing::Test {
protected:
    // The store is declared before m_previous, so it is already built when its address is handed
    // to Set. The destructor puts the earlier store back before this one is destroyed.
    FontMapper() : m_previous(qzConfigBase::Set(&config)) { config.SetPath("/Elsewhere"); }
    ~FontMapper() override {
        EXPECT_EQ(config.GetPath(), "/Elsewhere");
        qzConfigBase::Set(m_previous);
    }

    static qzString Key(const char* key) { return qzString("/Quazelkit/FontMapper/") + key; }
    int Map(const char* charset) { return mapper.CharsetToEncoding(charset, false); }

    qzMemoryConfig config;
    qzFontMapper mapper;

private:
    qzConfigBase* m_previous;
};

TEST_F(FontMapper, UnderstandsTheUsualSpellings) {
    // Quotes, outer spaces and letter case are forgiven, but an underscore after ISO is not.
    // Unknown names give -1, while an empty name and us-ascii give 0.
    const std::pair<const char*, int> names[] = {
        {"\"utf-8\"", 40}, {" Iso-8859-2 ", 2}, {"iso8859-15", 15},
        {"8859-5", 5},     {"ISO_8859-2", -1},  {"8859-16", -1},
        {"cp1251", 31},    {"CP-932", 26},      {"windows-2182", -1},
        {"", 0},           {"us-ascii", 0},     {"Shift_JIS", 26},
        {"koi8-u", 17},    {"big5", 29},        {"gb2312", 27},
        {"\"", -1},        {"cp", -1},          {"klingon", -1}};
    for (const auto& [name, encoding] : names)
        EXPECT_EQ(Map(name), encoding) << name;
}

TEST_F(FontMapper, NamesLeadBackToTheirEncodings) {
    int named = 0;
    for (int value = 1; value <= qzFONTENCODING_MAX; ++value) {
        const qzString name = qzFontMapper::GetEncodingName(static_cast<qzFontEncoding>(value));
        if (name == qzString::Format("unknown-%d", value))
            continue;
        ++named;
        EXPECT_EQ(Map(name.c_str()), value);
    }
    // The loop skips values without a name, so this count notices when a name gets lost.
    EXPECT_EQ(named, 32);
    EXPECT_EQ(qzFontMapper::GetEncodingName(qzFONTENCODING_DEFAULT), "default");
    EXPECT_EQ(qzFontMapper::GetEncodingDescription(qzFONTENCODING_KOI8), "KOI8-R");
    EXPECT_EQ(qzFontMapper::GetEncodingDescription(qzFONTENCODING_CP874), "Unknown encoding (25)");
}

TEST_F(FontMapper, RememberedCharsetsComeFirst) {
    config.Write(Key("Charsets/latin2"), 2);
    // An alias holds another charset name, which is looked up in turn: cyrillic leads to
    // iso-8859-5 and so to 5.
    config.Write(Key("Charsets/Aliases/cyrillic"), "iso-8859-5");
    // A stored -2 gives the system encoding even though the built-in table knows utf-8. The 44
    // below is not accepted, and the built-in 39 answers.
    config.Write(Key("Charsets/utf-8"), -2);
    config.Write(Key("Charsets/utf-7"), 44);
    EXPECT_EQ(Map("latin2"), 2);
    EXPECT_EQ(Map("cyrillic"), 5);
    EXPECT_EQ(mapper.CharsetToEncoding("utf-8", true), qzFONTENCODING_SYSTEM);
    EXPECT_EQ(Map("utf-7"), 39);

    // A relative path is not taken, so the old group still answers; an absolute one may end in a
    // slash.
    mapper.SetConfigPath("Fonts");
    EXPECT_EQ(Map("latin2"), 2);
    mapper.SetConfigPath("/MyApp/Fonts/");
    config.Write("/MyApp/Fonts/Charsets/latin2", 3);
    EXPECT_EQ(Map("latin2"), 3);
}

TEST_F(FontMapper, NamesFromDocumentsStayInsideItsGroups) {
    config.Write("/Secret", 7);
    EXPECT_EQ(Map("/Secret"), -1);
    // Three steps up from /Quazelkit/FontMapper/Charsets is the root, so a name used as a path
    // would find the 7.
    EXPECT_EQ(Map("../../../Secret"), -1);
    qzNativeEncodingInfo info;
    EXPECT_TRUE(mapper.GetAltForEncoding(qzFONTENCODING_KOI8, &info, "/Planted", false));
    EXPECT_FALSE(config.HasEntry("/Planted_koi8-r"));
}

TEST_F(FontMapper, FindsAndRemembersAnEquivalent) {
    EXPECT_FALSE(mapper.IsEncodingAvailable(qzFONTENCODING_ISO8859_2));
    EXPECT_TRUE(mapper.IsEncodingAvailable(qzFONTENCODING_CP1250));
    qzFontEncoding alternative = qzFONTENCODING_DEFAULT;
    EXPECT_TRUE(mapper.GetAltForEncoding(qzFONTENCODING_ISO8859_2, &alternative, "Arial", false));
    EXPECT_EQ(alternative, qzFONTENCODING_CP1250);
    // What was found is stored under face and encoding, as the encoding, face and charset
    // separated by semicolons.
    EXPECT_EQ(config.Read(Key("Encodings/Arial_iso-8859-2")), "30;Arial;238");
    EXPECT_FALSE(mapper.GetAltForEncoding(qzFONTENCODING_UTF7, &alternative, "", false));
}

TEST_F(FontMapper, RememberedFontsComeFirst) {
    // An entry without a face serves any face, so the request for Arial finds Tahoma. The entry
    // below has no number at its end and is passed over, and the mapper works out a new answer.
    config.Write(Key("Encodings/utf-7"), "39;Tahoma;161");
    config.Write(Key("Encodings/Arial_koi8-r"), "31;Broken;abc");
    config.Write(Key("Encodings/utf-8"), "none");
    qzNativeEncodingInfo info;
    EXPECT_TRUE(mapper.GetAltForEncoding(qzFONTENCODING_UTF7, &info, "Arial", false));
    EXPECT_EQ(info.ToString(), "39;Tahoma;161");
    EXPECT_TRUE(mapper.GetAltForEncoding(qzFONTENCODING_KOI8, &info, "Arial", false));
    EXPECT_EQ(info.ToString(), "31;Arial;204");

    const auto fontFor = [](qzFontEncoding encoding) {
        return qzFont(10, qzSWISS, qzNORMAL, qzNORMAL, false, "", encoding);
    };
    EXPECT_EQ(fontFor(qzFONTENCODING_UTF7).GetFaceName(), "Tahoma");
    // The font reports the code page that goes with charset 161, not the utf-7 it was asked for.
    EXPECT_EQ(fontFor(qzFONTENCODING_UTF7).GetEncoding(), qzFONTENCODING_CP1253);
    // The entry "none" says that there is no equivalent, and the font falls back to the system
    // encoding.
    EXPECT_EQ(fontFor(qzFONTENCODING_UTF8).GetEncoding(), qzFONTENCODING_SYSTEM);
}

TEST_F(FontMapper, FollowsTheGlobalStore) {
    auto* replacement = new qzMemoryConfig;
    qzConfigBase::Set(replacement);
    EXPECT_EQ(mapper.GetConfig(), replacement);
    // Set returns the store it replaces, here the replacement made above, so this deletes it and
    // leaves no global store.
    delete qzConfigBase::Set(nullptr);

    // With no global store the mapper uses one of its own, and does not install it globally. Once
    // a global store is back, the mapper turns to that.
    mapper.GetConfig()->Write(Key("Charsets/own"), 9);
    EXPECT_EQ(Map("own"), 9);
    EXPECT_EQ(qzConfigBase::Get(false), nullptr);
    qzConfigBase::Set(&config);
    EXPECT_EQ(mapper.GetConfig(), &config);
}

} // namespace
