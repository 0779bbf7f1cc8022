#include "graphics/native_printer.h"

#include <cstring>
#include <string>

namespace qz {

ChosenPrinter RunPrintDialog(DWORD flags) {
    PRINTDLGA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.Flags = flags;
    dialog.nCopies = 1;
    const bool ok = ::PrintDlgA(&dialog);

    // Even a dialog that fails may have allocated the blocks.
    ChosenPrinter chosen{UniqueGlobal(dialog.hDevMode), UniqueGlobal(dialog.hDevNames),
                         UniqueDC(dialog.hDC)};
    return ok ? std::move(chosen) : ChosenPrinter();
}

UniqueGlobal MakeDevNames(const qzString& driver, const qzString& device, const qzString& port) {
    if (driver.IsEmpty() && device.IsEmpty() && port.IsEmpty())
        return {};

    std::string bytes(sizeof(DEVNAMES), '\0');
    const auto append = [&bytes](const qzString& name) {
        const auto offset = static_cast<WORD>(bytes.size());
        bytes.append(name.c_str()).push_back('\0');
        return offset;
    };
    const DEVNAMES header = {append(driver), append(device), append(port), 0};
    std::memcpy(bytes.data(), &header, sizeof header);

    UniqueGlobal block(::GlobalAlloc(GMEM_ZEROINIT, bytes.size()));
    if (const GlobalLocked<> contents{block})
        std::memcpy(contents.Get(), bytes.data(), bytes.size());
    return block;
}

qzString GetDeviceName(HGLOBAL devNames) {
    const GlobalLocked<const DEVNAMES> names(devNames);
    if (names.GetSize() < sizeof(DEVNAMES) || names->wDeviceOffset >= names.GetSize())
        return {};
    const char* name = reinterpret_cast<const char*>(names.Get()) + names->wDeviceOffset;
    return qzString(name, ::strnlen(name, names.GetSize() - names->wDeviceOffset));
}

} // namespace qz
