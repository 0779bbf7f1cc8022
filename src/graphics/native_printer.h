// The Windows records that describe a printer.
#pragma once

#include <qz/core/string.h>

#include "core/handles.h"

#include <commdlg.h>

namespace qz {

/// What the print dialog hands out; all null if it failed or was cancelled.
struct ChosenPrinter {
    UniqueGlobal devMode;
    UniqueGlobal devNames;
    UniqueDC dc;
};

/// Runs the print dialog without an owner and without settings to start from.
ChosenPrinter RunPrintDialog(DWORD flags);

/// A DEVNAMES block; null if all three names are empty.
UniqueGlobal MakeDevNames(const qzString& driver, const qzString& device, const qzString& port);

/// Empty for a block that is null or malformed.
qzString GetDeviceName(HGLOBAL devNames);

} // namespace qz
