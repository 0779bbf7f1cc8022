/*
 * Checks fonts, the mapping between encodings and Windows character sets, and the listing of
 * faces, mostly against what GDI itself reports. The font tests build a font through the library
 * and read its handle back with NativeOf, so that a getter repeating what it was told is not
 * enough to pass. Some tests replace state that the whole process shares, such as the default
 * encoding, the font mapper, the configuration or an imported function, and put it back before
 * they end. Lists of names go through Distinct, which itself fails on a repeated name.
 */
#include <qz/core/code_page.h>
#include <qz/graphics/font_enumerator.h>
#include <qz/graphics/font_mapper.h>
#include <qz/graphics/native_encoding.h>
#include <qz/graphics/stock.h>
#include <qz/system/file_config.h>
#include <qz/win32.h>

#include "core/handles.h"
#include "support/import_hook.h"
#include "support/log_capture.h"
#include "support/pump.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Reads the LOGFONT behind the font's handle. It starts zeroed, so after a failed GetObject the
// caller compares zeros and not stack garbage.
LOGFONTA NativeOf(const qzFont& font) {
    LOGFONTA native = {};
    EXPECT_TRUE(::GetObjectA(font.GetHFONT(), sizeof native, &native));
    return native;
}

TEST(Font, FamiliesHaveTheirUsualFaces) {
    const struct {
        int family;
        const char* name;
        const char* face;
        BYTE native;
    } families[] = {{qzDECORATIVE, "qzDECORATIVE", "Old English Text MT", FF_DECORATIVE},
                    {qzROMAN, "qzROMAN", "Times New Roman", FF_ROMAN},
                    {qzSCRIPT, "qzSCRIPT", "Script", FF_SCRIPT},
                    {qzSWISS, "qzSWISS", "Arial", FF_SWISS},
                    {qzMODERN, "qzMODERN", "Courier New", FF_MODERN},
                    {qzTELETYPE, "qzTELETYPE", "Courier New", FF_MODERN},
                    {qzDEFAULT, "qzDEFAULT", "MS Sans Serif", FF_SWISS}};
    for (const auto& [family, name, face, native] : families) {
        qzFont font(12, family, qzNORMAL, qzNORMAL);
        font.SetPointSize(14);
        EXPECT_EQ(font.GetFamilyString(), name);
        EXPECT_STREQ(NativeOf(font).lfFaceName, face);
        // The whole byte is compared, so the pitch bits must be zero even for qzTELETYPE.
        EXPECT_EQ(NativeOf(font).lfPitchAndFamily, native);
        // qzMODERN and qzTELETYPE share the face and the native family, so the answer has to come
        // from the family that the font was given, not from the native byte.
        EXPECT_EQ(font.IsFixedWidth(), family == qzTELETYPE);
    }
}

TEST(Font, AttributesReachWindows) {
    const qzFont font(10, qzROMAN, qzSLANT, qzLIGHT, true, "Tahoma", qzFONTENCODING_CP1251);
    // The text is a leading 0, then the LOGFONT fields in their order, then the face. At 96 dots
    // per inch 10 points are 10 * 96 / 72 = 13 pixels, negative because Windows takes a negative
    // height as the character height. The 204 is RUSSIAN_CHARSET, and 16 is FF_ROMAN, which stays
    // although Tahoma is no roman face.
    EXPECT_EQ(font.GetNativeFontInfoDesc(), "0;-13;0;0;0;300;1;1;0;204;0;0;0;16;Tahoma");
    EXPECT_EQ(NativeOf(font).lfHeight, -13);
    EXPECT_EQ(font.GetPointSize(), 10);
    // LOGFONT has only one flag for italics, so a slanted font reads back as italic.
    EXPECT_EQ(font.GetStyleString(), "qzITALIC");
    EXPECT_EQ(font.GetWeightString(), "qzLIGHT");
    EXPECT_EQ(font.GetEncoding(), qzFONTENCODING_CP1251);

    // Both ways of leaving the size open, and a weight given as a bare number, must end in a font
    // equal to the stock one.
    for (const int size : {qzDEFAULT, -1})
        EXPECT_EQ(qzFont(size, qzSWISS, qzNORMAL, 95), *qzSWISS_FONT);
}

TEST(Font, SettersLeaveCopiesAlone) {
    qzFont font(10, qzSWISS, qzNORMAL, qzNORMAL);
    const qzFont copy = font;
    font.SetWeight(qzBOLD);
    font.SetStyle(qzITALIC);
    font.SetUnderlined(true);
    font.SetEncoding(qzFONTENCODING_CP1250);
    font.SetFamily(qzMODERN);
    // The face is still Arial: a new family does not choose a new face for a font that already has
    // one. WithoutData shows the other case.
    EXPECT_EQ(font, qzFont(10, qzMODERN, qzITALIC, qzBOLD, true, "Arial", qzFONTENCODING_CP1250));
    EXPECT_EQ(NativeOf(font).lfWeight, FW_BOLD);
    // The copy was taken before the setters ran, so its handle must still be of normal weight.
    EXPECT_EQ(NativeOf(copy).lfWeight, FW_NORMAL);

    font = copy;
    font.SetFaceName("arial");
    // Equality compares the letter case of the face name as well.
    EXPECT_NE(font, copy);
    font.SetFaceName(std::string(40, 'x').c_str());
    // LOGFONT holds 32 characters with the terminating zero, so 40 are cut to 31.
    EXPECT_EQ(NativeOf(font).lfFaceName, std::string(31, 'x'));
}

TEST(Font, WithoutData) {
    qzFont font;
    EXPECT_EQ(font, qzNullFont);
    EXPECT_NE(font, *qzNORMAL_FONT);
    EXPECT_EQ(font.GetNativeFontInfoDesc(), "");
    EXPECT_FALSE(font.RealizeResource());
    // A setter on a font without data first has to give it some: the face then follows the family,
    // and the size is that of the normal font.
    font.SetFamily(qzROMAN);
    EXPECT_EQ(font.GetFaceName(), "Times New Roman");
    EXPECT_EQ(font.GetPointSize(), qzNORMAL_FONT->GetPointSize());
}

// Takes the place of CreateFontIndirectA, so it needs the same parameters and calling convention.
// Null is how GDI reports a failure.
HFONT WINAPI NoFont(const LOGFONTA*) {
    return nullptr;
}

TEST(Font, AFontThatWindowsCouldNotMakeIsReported) {
    const qz::test::LogCapture log;
    qzFont font, described;
    {
        const qz::test::ImportHook none("qz24core.dll", "CreateFontIndirectA", NoFont);
        ASSERT_TRUE(none.IsInstalled());
        EXPECT_FALSE(font.Create(12, qzSWISS, qzNORMAL, qzBOLD, false, "Tahoma"));
        qzNativeFontInfo info;
        // A font that got no handle still keeps its description, which here feeds the other
        // overload of Create.
        ASSERT_TRUE(info.FromString(font.GetNativeFontInfoDesc()));
        EXPECT_FALSE(described.Create(info));
        EXPECT_EQ(font.GetHFONT(), nullptr);
    }
    // One record for each failed Create; asking for the null handle must not add a third.
    EXPECT_EQ(log.Records().size(), 2u) << log.Text();
    EXPECT_TRUE(log.Contains("Can't create the font 'Tahoma' of 12 points.")) << log.Text();
    // The hook went with its block, so the same font object can now get its handle from the
    // description it kept.
    EXPECT_TRUE(font.RealizeResource() && font.GetHFONT());
    EXPECT_EQ(NativeOf(font).lfWeight, FW_BOLD);
    EXPECT_TRUE(font.Create(12, qzSWISS, qzNORMAL, qzBOLD, false, "Tahoma"));
    EXPECT_EQ(log.Records().size(), 2u);
}

TEST(Font, ExactTextFormKeepsEveryField) {
    // Neighbouring numbers mostly differ, so that two swapped fields show: 450 is the escapement,
    // 451 the orientation. The 49 is FF_MODERN + FIXED_PITCH, 48 + 1, which makes the font fixed
    // in width.
    const char* text = "0;-21;7;450;451;600;1;1;1;238;3;2;4;49;Some Face";
    const qzFont font(text);
    EXPECT_EQ(font.GetNativeFontInfoDesc(), text);
    EXPECT_TRUE(font.IsFixedWidth());
    const LOGFONTA native = NativeOf(font);
    EXPECT_EQ(native.lfEscapement, 450);
    EXPECT_EQ(native.lfQuality, 4);
    // Left uninitialised, so a field that qzFillLogFont skipped could spoil the text below.
    LOGFONTA filled;
    qzFillLogFont(&filled, &font);
    EXPECT_EQ(qzCreateFontFromLogFont(&filled).GetNativeFontInfoDesc(), text);
}

TEST(Font, BadTextFormsAreRefused) {
    // In turn: no text, a leading number other than 0, no face, an empty field and a field that is
    // no number.
    for (const char* text :
         {"", "1;-13;0;0;0;400;0;0;0;0;0;0;0;32;Arial", "0;-13;0;0;0;400;0;0;0;0;0;0;0;32;",
          "0;-13;;0;0;400;0;0;0;0;0;0;0;32;Arial", "0;-13;0;0;0;400;0;0;x;0;0;0;0;32;Arial"}) {
        SCOPED_TRACE(text);
        // The three ways in refuse differently: the constructor leaves an invalid font, New falls
        // back to the normal font, and the setter keeps what the font had.
        EXPECT_FALSE(qzFont(text).Ok());
        EXPECT_EQ(*std::unique_ptr<qzFont>(qzFont::New(text)), *qzNORMAL_FONT);
        qzFont font = *qzSMALL_FONT;
        font.SetNativeFontInfo(text);
        EXPECT_EQ(font, *qzSMALL_FONT);
    }
}

TEST(Font, DescribesItselfToPeople) {
    // The blanks count. An upright style leaves one more before the face: one here, two after
    // "light" below. The stock font's size is not written.
    EXPECT_EQ(qzSWISS_FONT->GetNativeFontInfoUserDesc(), " Arial");
    EXPECT_EQ(qzFont(12, qzSWISS, qzITALIC, qzBOLD).GetNativeFontInfoUserDesc(),
              "bold italic Arial 12");
    EXPECT_EQ(qzFont(20, qzSWISS, qzNORMAL, qzLIGHT, true, "", qzFONTENCODING_CP1251)
                  .GetNativeFontInfoUserDesc(),
              "underlined light  Arial 20 windows-1251");

    // Commas and semicolons only separate words, key words match in any case, and the face comes
    // out in lower case. Words after the size start the face anew, so "arial 10 courier" gives
    // courier. What is not named stays 0, as the height in the last line; 12 points give 12 * 96 /
    // 72 = 16.
    const std::pair<const char*, const char*> descriptions[] = {
        {"Times New Roman, bold; 12", "0;-16;0;0;0;700;0;0;0;0;0;0;0;0;times new roman"},
        {"arial 10 courier", "0;-13;0;0;0;0;0;0;0;0;0;0;0;0;courier"},
        {"Underlined light ITALIC a cp1251", "0;0;0;0;0;300;1;1;0;204;0;0;0;0;a"}};
    for (const auto& [description, exact] : descriptions) {
        qzFont font;
        font.SetNativeFontInfoUserDesc(description);
        EXPECT_EQ(font.GetNativeFontInfoDesc(), exact);
    }

    // Every encoding that a description names reads back, and so does the face before it.
    const qzFont oem(12, qzMODERN, qzNORMAL, qzNORMAL, false, "Terminal", qzFONTENCODING_CP437);
    qzFont readBack;
    readBack.SetNativeFontInfoUserDesc(oem.GetNativeFontInfoUserDesc());
    EXPECT_EQ(readBack.GetFaceName(), "terminal");
    EXPECT_EQ(readBack.GetEncoding(), qzFONTENCODING_CP437);

    // A description without a weight leaves it to Windows, which draws it normal.
    qzFont unweighted;
    unweighted.SetNativeFontInfoUserDesc("arial 10");
    TEXTMETRICA metrics = {};
    {
        const qz::ScreenDC screen;
        // The old font goes back before the context is released, so that the context does not hold
        // on to this one.
        const HGDIOBJ old = ::SelectObject(screen, unweighted.GetHFONT());
        ::GetTextMetricsA(screen, &metrics);
        ::SelectObject(screen, old);
    }
    EXPECT_EQ(metrics.tmWeight, FW_NORMAL);
    // The native weight is 0 here, below that of a light font, yet must not be read as light.
    EXPECT_EQ(unweighted.GetWeight(), qzNORMAL);
    EXPECT_FALSE(unweighted.GetNativeFontInfoUserDesc().Contains("light"));
}

TEST(NativeEncoding, CharacterSetsAgreeWithWindows) {
    const std::pair<qzFontEncoding, long> codePages[] = {
        {qzFONTENCODING_CP874, 874},   {qzFONTENCODING_CP932, 932},   {qzFONTENCODING_CP936, 936},
        {qzFONTENCODING_CP949, 949},   {qzFONTENCODING_CP950, 950},   {qzFONTENCODING_CP1250, 1250},
        {qzFONTENCODING_CP1251, 1251}, {qzFONTENCODING_CP1252, 1252}, {qzFONTENCODING_CP1253, 1253},
        {qzFONTENCODING_CP1254, 1254}, {qzFONTENCODING_CP1255, 1255}, {qzFONTENCODING_CP1256, 1256},
        {qzFONTENCODING_CP1257, 1257}};
    // Each encoding must survive the way to a character set and back.
    for (const auto& [encoding, codePage] : codePages) {
        qzNativeEncodingInfo info;
        ASSERT_TRUE(qzGetNativeFontEncoding(encoding, &info));
        EXPECT_EQ(qzEncodingToCodepage(encoding), codePage);
        EXPECT_EQ(qzGetFontEncFromCharSet(info.charset), encoding);
    }
    qzNativeEncodingInfo info;
    // KOI8 has no Windows character set, so its name gives -1 below, as an unknown name does.
    EXPECT_FALSE(qzGetNativeFontEncoding(qzFONTENCODING_KOI8, &info));
    EXPECT_EQ(qzGetFontEncFromCharSet(SYMBOL_CHARSET), qzFONTENCODING_SYSTEM);
    EXPECT_EQ(qzCharsetToCodepage("ISO-8859-1"), 1252);
    EXPECT_EQ(qzCharsetToCodepage("koi8-r"), -1);
    EXPECT_EQ(qzCharsetToCodepage("klingon"), -1);
}

TEST(NativeEncoding, DefaultEncodingStandsIn) {
    qzFont::SetDefaultEncoding(qzFONTENCODING_CP1253);
    // Setting the default to "default" must change nothing; Greek stays in force.
    qzFont::SetDefaultEncoding(qzFONTENCODING_DEFAULT);
    const qzFont greek(10, qzSWISS, qzNORMAL, qzNORMAL);
    // Restored before the handle is looked at: the font must have taken in the default when it was
    // made.
    qzFont::SetDefaultEncoding(qzFONTENCODING_SYSTEM);
    EXPECT_EQ(NativeOf(greek).lfCharSet, GREEK_CHARSET);
}

int CALLBACK NoteFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration, since one face is enough.
    return 0;
}

/// Whether Windows lists any face of the character set: it lists only those of the set asked for.
bool HasFaceOf(BYTE charset) {
    LOGFONTA wanted = {};
    wanted.lfCharSet = charset;
    // The enumeration finishes before the call returns, so the callback may write to this local.
    bool found = false;
    ::EnumFontFamiliesExA(qz::ScreenDC(), &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

TEST(NativeEncoding, ACheckSaysYesOnlyWhereWindowsHasAFontOfTheSet) {
    for (const qzFontEncoding encoding :
         {qzFONTENCODING_CP932, qzFONTENCODING_CP950, qzFONTENCODING_CP874, qzFONTENCODING_CP1251,
          qzFONTENCODING_CP1252, qzFONTENCODING_CP1250}) {
        qzNativeEncodingInfo info;
        ASSERT_TRUE(qzGetNativeFontEncoding(encoding, &info));
        // Which fonts are installed depends on the machine, so Windows supplies the expected
        // answer.
        EXPECT_EQ(qzCheckNativeEncoding(info), HasFaceOf(static_cast<BYTE>(info.charset)))
            << info.charset;
    }
}

TEST(NativeEncoding, TextForm) {
    // Shared by all the texts: a character set left from "31;Arial;204" would show as soon as "1;"
    // is written out.
    qzNativeEncodingInfo info;
    for (const char* text : {"31;Arial;204", "1;", "1;Arial", "30;;238"}) {
        EXPECT_TRUE(info.FromString(text));
        EXPECT_EQ(info.ToString(), text);
    }
    for (const char* text : {"", "x;Arial", "31;Arial;abc"})
        EXPECT_FALSE(info.FromString(text)) << text;
}

// Collects the names and fails on a duplicate. A null list, which an enumerator has before it
// lists anything, gives an empty set.
std::set<std::string> Distinct(const qzArrayString* names) {
    std::set<std::string> distinct;
    for (unsigned i = 0; names && i < names->GetCount(); ++i)
        EXPECT_TRUE(distinct.insert((*names)[i].c_str()).second) << (*names)[i].c_str();
    return distinct;
}

TEST(FontEnumerator, ListsEachFaceAndEncodingOnce) {
    qzFontEnumerator all, fixed, cyrillic;
    all.EnumerateFacenames();
    fixed.EnumerateFacenames(qzFONTENCODING_SYSTEM, true);
    cyrillic.EnumerateFacenames(qzFONTENCODING_CP1251);
    EXPECT_TRUE(Distinct(all.GetFacenames()).count("Tahoma"));
    // Tahoma is proportional, so it must drop out of the fixed-width list.
    EXPECT_FALSE(Distinct(fixed.GetFacenames()).count("Tahoma"));
    EXPECT_TRUE(Distinct(fixed.GetFacenames()).count("Liberation Mono"));
    EXPECT_NE(all.GetFacenames()->Index("Symbol"), qzNOT_FOUND);
    EXPECT_EQ(cyrillic.GetFacenames()->Index("Symbol"), qzNOT_FOUND);

    EXPECT_EQ(all.GetEncodings(), nullptr);
    all.EnumerateEncodings("Liberation Serif");
    EXPECT_TRUE(Distinct(all.GetEncodings()).count("windows-1251"));
}

TEST(FontEnumerator, AnEncodingThatNoFontShowsIsRefused) {
    struct Declining : qzFontMapper {
        bool GetAltForEncoding(qzFontEncoding, qzNativeEncodingInfo*, const qzString&,
                               bool) override {
            return false;
        }
    } declining;
    // The mapper is a local object, so the previous one must return before the test ends.
    // Declining each substitute leaves the enumerator only the fonts that Windows has.
    qzFontMapper* const previous = qzFontMapper::Set(&declining);
    const qz::test::LogCapture log;
    qzFontEnumerator unicode, latin;
    EXPECT_FALSE(unicode.EnumerateFacenames(qzFONTENCODING_UNICODE));
    EXPECT_EQ(unicode.GetFacenames(), nullptr);
    EXPECT_TRUE(latin.EnumerateFacenames(qzFONTENCODING_CP1252));
    qzFontMapper::Set(previous);
    EXPECT_EQ(log.Records().size(), 1u) << log.Text();
    EXPECT_TRUE(log.Contains("no font can show the encoding")) << log.Text();
}

// A global, because a timer procedure gets no pointer of the caller's.
int dialogsOpened = 0;

// Runs from whatever message loop is active, a modal dialog's included. Closing the dialog turns a
// hang into a count that the test can check.
void CALLBACK CloseDialogs(HWND, UINT, UINT_PTR, DWORD) {
    if (const HWND dialog = qz::test::FindOpenDialog()) {
        ++dialogsOpened;
        ::PostMessageA(dialog, WM_CLOSE, 0, 0);
    }
}

TEST(FontEnumerator, ListingAsksNothingAndNamesEachEncodingOnce) {
    // No answers stored before: the mapper would ask for each encoding that no font has.
    qzFileConfig empty("", "", "", "", 0);
    qzConfigBase* const previous = qzConfigBase::Set(&empty);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, CloseDialogs);
    for (const qzFontEncoding encoding : {qzFONTENCODING_ISO8859_2, qzFONTENCODING_UTF8}) {
        qzFontEnumerator faces;
        faces.EnumerateFacenames(encoding);
        // Called for its check on duplicates; the set is not needed.
        Distinct(faces.GetFacenames());
    }
    qzFontEnumerator every;
    every.EnumerateEncodings();
    ::KillTimer(nullptr, timer);
    // Must come before the end of the test destroys the local configuration.
    qzConfigBase::Set(previous);
    EXPECT_EQ(dialogsOpened, 0);
    const std::set<std::string> encodings = Distinct(every.GetEncodings());
    EXPECT_TRUE(encodings.count("windows-1252"));
    for (const std::string& name : encodings)
        EXPECT_EQ(name.find("unknown"), std::string::npos) << name;
}

TEST(FontEnumerator, StopsWhenTold) {
    struct FirstOnly : qzFontEnumerator {
        bool OnFacename(const qzString& face) override {
            // The inherited method stores the face and answers true to go on. Negated, that keeps
            // one face and stops.
            return !qzFontEnumerator::OnFacename(face);
        }
    } first;
    first.EnumerateFacenames();
    EXPECT_EQ(first.GetFacenames()->GetCount(), 1u);
}

} // namespace
