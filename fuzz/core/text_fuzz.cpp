/*
 * Feeds arbitrary bytes to the parsers of message catalogues, UTF-8, command lines and variant
 * text. Each target has a function of seeds, valid or nearly so, from which the inputs are varied.
 * Most targets ignore the results and look only for crashes, while Utf8 also checks that a
 * conversion there and back loses nothing.
 */
#include <qz/core/command_line.h>
#include <qz/core/conversion.h>
#include <qz/core/locale.h>
#include <qz/core/message_output.h>
#include <qz/core/variant.h>
#include <qz/system/date_time.h>

#include <cstdlib>
#include <memory>

#include "support/files.h"
#include "support/fuzz.h"
#include "support/host.h"
#include "support/silent_font_mapper.h"

using qz::fuzz::Seeds;

namespace {

class SilentOutput : public qzMessageOutput {
public:
    ~SilentOutput() override { Set(m_previous); }
    void Printf(const char*, ...) override {}

private:
    // Set() returns the output it replaces, so this line both installs the object and remembers
    // what the destructor must restore. Objects that overlap have to end in reverse order.
    qzMessageOutput* const m_previous = Set(this);
};

// Compiles one catalogue in both byte orders, so that the reader's swapping code is reached too.
// Needs msgfmt on the host.
Seeds CatalogueSeeds() {
    const qz::test::TempFolder folder;
    folder.Write("de.po", R"(msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"
msgid "Open"
msgstr "Öffnen"
msgid "Close"
msgstr "Schließen"
)");
    qz::test::RunOnHost("msgfmt -o little de.po && msgfmt --endianness=big -o big de.po",
                        folder.Path());
    return {folder.Read("little"), folder.Read("big")};
}

Seeds Utf8Seeds() {
    return {"plain", "é€\U0001F600", "\xED\xA0\x80\xF4\x8F\xBF\xBF"};
}

Seeds CommandLineSeeds() {
    return {R"(-vv -ofile "a b\"c" \\host\x\)", "/n:12 --since=2003-04-25 -- -v", "--help"};
}

// The last seed is one more than the greatest signed 32-bit integer.
Seeds VariantSeeds() {
    return {"-12.5e3", "yes", "a;b;;c", "25 April 2003", "2147483648"};
}

} // namespace

QZ_FUZZ_TARGET(Catalogue, CatalogueSeeds) {
    // Kept between runs; each run overwrites the one file in it.
    static const qz::test::TempFolder folder;
    const qz::test::SilentFontMapper mapper;
    folder.Write("qzstd.mo", input);
    qzLocale::AddCatalogLookupPathPrefix(folder.Path().c_str());
    // A new locale each time, so that Init() reads the file just written.
    qzLocale locale;
    locale.Init("German", "de", "C", true, true);
    locale.GetString("Open");
}

QZ_FUZZ_TARGET(Utf8, Utf8Seeds) {
    const qzWCharBuffer wide = qzConvUTF8.cMB2WC(input.c_str());
    // Text that decodes must come out the same after encoding and decoding again. Input that does
    // not decode is no failure.
    if (wide && std::wstring(qzConvUTF8.cMB2WC(qzConvUTF8.cWC2MB(wide))) != wide.data())
        std::abort();
    // Often too little on purpose, to test that the converters stop at the limit: "é€" and the
    // emoji take 2 + 3 + 4 = 9 bytes, which gives room for 3, but they need 4 units where wchar_t
    // has 16 bits.
    const unsigned room = input.size() / 3;
    qzConvUTF8.MB2WC(std::make_unique<wchar_t[]>(room).get(), input.c_str(), room);
    if (wide)
        qzConvUTF8.WC2MB(std::make_unique<char[]>(room).get(), wide, room);
}

QZ_FUZZ_TARGET(CommandLine, CommandLineSeeds) {
    // Must be in place before Parse(), which prints usage and errors through the current output.
    const SilentOutput output;
    qzCmdLineParser parser(input.c_str());
    parser.AddSwitch("h", "help", "", qzCMDLINE_HELP);
    parser.AddSwitch("v");
    parser.AddOption("o", "output");
    parser.AddOption("n", "", "", qzCMDLINE_TYPE_NUMBER, qzCMDLINE_NEEDS_SEPARATOR);
    parser.AddOption("", "since", "", qzCMDLINE_TYPE_DATE);
    parser.AddParam("file", qzCMDLINE_TYPE_STRING, qzCMDLINE_REPEATED);
    parser.Parse();
}

QZ_FUZZ_TARGET(VariantText, VariantSeeds) {
    qzString text = input.c_str();
    for (qzVariant variant : {qzVariant(0), qzVariant(0.0), qzVariant(false), qzVariant('a'),
                              qzVariant(""), qzVariant(qzArrayString())}) {
        // The variant keeps its type and reads the text as that type; every conversion is then
        // tried, whether or not the reading worked.
        variant.GetData()->Read(text);
        variant.GetInteger();
        variant.GetReal();
        variant.GetBool();
        variant.GetChar();
        variant.GetDateTime();
    }
}
