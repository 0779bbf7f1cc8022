#include "support/fuzz.h"
#include "support/ole.h"
#include "support/pictures.h"

#include <cstdlib>

using namespace qz::test;
using namespace std::string_literals;
using qz::fuzz::Seeds;

namespace {

/// What an object has accepted, it must be able to pass on to another of its kind.
template <typename Object, typename... Arguments>
void Exchange(unsigned format, const std::string& input, const Arguments&... arguments) {
    Object first(arguments...);
    Object second(arguments...);
    if (FAILED(GiveBlock(first, format, input)))
        return;
    const std::string passed = TakeBlock(first, format);
    if (!passed.empty() &&
        (FAILED(GiveBlock(second, format, passed)) || TakeBlock(second, format) != passed))
        std::abort();
}

Seeds TextSeeds() {
    return {"some text\0"s, "http://example.com/\0more"s};
}

Seeds FileListSeeds() {
    return {Longs({20, 0, 0, 0, 0}) + "c:\\a\0bc\0\0"s,
            Longs({24, 1, 2, 1, 1, 0}) + Words({'a', 0x4E2D, 0, 'b', 0, 0})};
}

Seeds DibSeeds() {
    const std::string rows = Bytes({2, 3, 0, 0, 1, 0, 0, 0});
    return {Dib(2, -2, 8, BI_RGB, FourColours(), rows, 108),
            Dib(2, 2, 16, BI_BITFIELDS, Longs({0xF800, 0x7E0, 0x1F}), rows),
            Dib(1, 2, 24, BI_RGB, "", rows)};
}

Seeds RecordSeeds() {
    return {Longs({9}) + "bytes", Longs({4})};
}

} // namespace

QZ_FUZZ_TARGET(TextBlock, TextSeeds) {
    Exchange<qzTextDataObject>(CF_TEXT, input);
    Exchange<qzURLDataObject>(qzDataFormat("UniformResourceLocator"), input);
}

QZ_FUZZ_TARGET(FileListBlock, FileListSeeds) {
    Exchange<qzFileDataObject>(CF_HDROP, input);
}

QZ_FUZZ_TARGET(DibBlock, DibSeeds) {
    Exchange<qzBitmapDataObject>(CF_DIB, input);
}

QZ_FUZZ_TARGET(RegisteredBlock, RecordSeeds) {
    const qzDataFormat format("Fuzzed record");
    Exchange<qzCustomDataObject>(format, input, format);
}
