/*
 * Checks when the font mapper asks the user about a charset or encoding, and which answers it
 * keeps. A test prepares its answers first, because the mapper call blocks while a question is
 * open, and then repeats the call. No second answer is prepared for the repeated round, so that
 * round has to be settled from memory.
 */
#include <qz/controls/list_box.h>
#include <qz/graphics/font_mapper.h>
#include <qz/system/config.h>

#include "dialog_support.h"
#include "support/log_capture.h"

namespace {

using namespace qz::test;

// A question that a test does not expect stays unanswered, and the watchdog reports it.
class FontQuestions : public FrameTest {
protected:
    FontQuestions() { mapper.SetDialogCaption("Fonts"); }

    qzFontMapper mapper;
    qzNativeEncodingInfo info;
};

TEST_F(FontQuestions, AnUnknownCharsetIsAskedAboutOnce) {
    const TitledAnswer choice("Fonts", [](HWND dialog) {
        EXPECT_EQ(LabelsOf(dialog).at(0), "The charset 'klingon' is unknown. You may select");
        EXPECT_TRUE(FindChild<qzListBox>(dialog)->SetStringSelection("KOI8-R"));
        PostButtonPress(dialog, qzID_OK);
    });
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(mapper.CharsetToEncoding("klingon"), qzFONTENCODING_KOI8);

    // Cancelling counts as an answer too: it gives the system encoding, and the second round does
    // not ask again.
    const DialogAnswer cancel(qzID_CANCEL);
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(mapper.CharsetToEncoding("elvish"), qzFONTENCODING_SYSTEM);

    const LogCapture log;
    // OK is pressed without choosing anything, so the result is the entry selected when the list
    // opens. A name containing dots and a slash must not cause a log record either.
    const DialogAnswer unstorable(qzID_OK);
    EXPECT_EQ(mapper.CharsetToEncoding("../planted"), qzFONTENCODING_ISO8859_1);
    EXPECT_TRUE(log.IsEmpty());
}

TEST_F(FontQuestions, AnAcceptedAlternativeIsRemembered) {
    const TitledAnswer answer("Fonts", [&](HWND box) {
        EXPECT_NE(LabelsOf(box).at(0).find("alternative encoding 'Windows Cyrillic (CP 1251)'"),
                  std::string::npos);
        // A request made while a question is open fails at once and opens no question of its own.
        qzNativeEncodingInfo nested;
        EXPECT_FALSE(mapper.GetAltForEncoding(qzFONTENCODING_UTF7, &nested));
        PostButtonPress(box, IDYES);
    });
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(mapper.GetAltForEncoding(qzFONTENCODING_KOI8, &info));
        EXPECT_EQ(info.charset, RUSSIAN_CHARSET);
    }
}

TEST_F(FontQuestions, DecliningIsRememberedButCancellingTheFontDialogIsNot) {
    {
        // Yes leads on to the system font dialog, and cancelling that one makes the call fail
        // without storing anything. The same request therefore asks again below, where No is
        // stored and serves both rounds.
        const TitledAnswer question("Fonts", IDYES);
        const TitledAnswer font("Font", IDCANCEL);
        EXPECT_FALSE(mapper.GetAltForEncoding(qzFONTENCODING_UTF7, &info));
    }
    const TitledAnswer question("Fonts", IDNO);
    for (int round = 0; round < 2; ++round)
        EXPECT_FALSE(mapper.GetAltForEncoding(qzFONTENCODING_UTF7, &info));
}

TEST_F(FontQuestions, AChosenFontIsRemembered) {
    const TitledAnswer question("Fonts", IDYES);
    const TitledAnswer font("Font", IDOK);
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(mapper.GetAltForEncoding(qzFONTENCODING_UTF7, &info));
        EXPECT_EQ(info.encoding, qzFONTENCODING_UTF7);
        EXPECT_NE(info.facename, "");
    }
}

} // namespace
