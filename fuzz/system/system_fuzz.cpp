#include <qz/streams/memory_stream.h>
#include <qz/system/date_time.h>
#include <qz/system/file_config.h>
#include <qz/system/mime_types.h>

#include "support/fuzz.h"

using qz::fuzz::Seeds;

namespace {

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

/// What stands before and after the first bar.
std::pair<qzString, qzString> SplitAtBar(const std::string& input) {
    const qzString text = input.c_str();
    return {text.BeforeFirst('|'), text.AfterFirst('|')};
}

Seeds SettingsSeeds() {
    return {
        "; note\r\nk = v\r\n[a]\r\n!fixed=1\r\nq=\" x\\\"y\\n\"\r\n[a/b] ; c\r\nk\\ 2=$HOME\r\n",
        "[a/../b]\nk=1\nk=2\n[b]\n[]\nx\n[c\\]\n[a]\rk=C:\\dir\\"};
}

Seeds DateSeeds() {
    return {"Tue, 15 Nov 1994 08:12:31 -0500|%a, %d %b %Y %T",
            "Friday, March fifth 2004|%A, %B %3d %6Y", "13/1/04 07:30:15 PM|%x %r",
            "366 1801 noon|%j %Y %c %-5l %U %Z %%", "tomorrow|%c"};
}

Seeds CommandSeeds() {
    return {"view \"%s\" -t %t %{name} %n%F%%|c:\\a dir\\", "v d\\%s%t \\\"%{x|\"a b\""};
}

} // namespace

QZ_FUZZ_TARGET(SettingsFile, SettingsSeeds) {
    qzMemoryInputStream stream(input.data(), static_cast<unsigned>(input.size()));
    qzFileConfig store(stream);
    store.SetExpandEnvVars(false);

    qzString name;
    long index;
    if (store.GetFirstEntry(name, index))
        store.RenameEntry(name, "renamed");
    if (store.GetFirstGroup(name, index))
        store.RenameGroup(name, "moved");
    if (store.Write("a/b/new", input.c_str()))
        Require(store.Read("a/b/new") == input.c_str());
    store.DeleteEntry("a/k");

    while (store.GetFirstGroup(name, index))
        Require(store.DeleteGroup(name));
    store.Write("c/d", 1);
}

QZ_FUZZ_TARGET(DateParsers, DateSeeds) {
    const auto [text, format] = SplitAtBar(input);
    const auto check = [&text = text, &format = format](auto parse) {
        qzDateTime date;
        const char* const end = parse(date, text.c_str());
        Require(date.IsValid() == (end != nullptr));
        Require(!end || (end >= text.begin() && end <= text.end()));
        date.Format(format);
    };
    check([&format = format](qzDateTime& it, const char* s) { return it.ParseFormat(s, format); });
    check([](qzDateTime& it, const char* s) { return it.ParseDate(s); });
    check([](qzDateTime& it, const char* s) { return it.ParseTime(s); });
    check([](qzDateTime& it, const char* s) { return it.ParseRfc822Date(s); });
}

QZ_FUZZ_TARGET(MimeCommand, CommandSeeds) {
    const auto [command, value] = SplitAtBar(input);
    qzFileType::ExpandCommand(command, qzFileType::MessageParameters(value, value));
}
