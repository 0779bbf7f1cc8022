#include <qz/dialogs/print_data.h>

#include "dialogs/paper_bridge.h"
#include "graphics/native_printer.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr qzInt64 kTenthsPerMM = 10;
constexpr DWORD kCustomPaperFields = DM_PAPERWIDTH | DM_PAPERLENGTH;
constexpr DWORD kPaperFields = DM_PAPERSIZE | kCustomPaperFields;
constexpr DWORD kFieldsAlwaysWritten =
    DM_ORIENTATION | DM_COLLATE | DM_COPIES | DM_COLOR | DM_DUPLEX | DM_PRINTQUALITY;

short ToShort(qzInt64 value) {
    return static_cast<short>(std::clamp<qzInt64>(value, SHRT_MIN, SHRT_MAX));
}

/// Windows has the same four named qualities in the opposite order, so this converts both ways.
int ConvertQuality(int quality) {
    static_assert(qzQUALITY_HIGH == DMRES_DRAFT && qzQUALITY_DRAFT == DMRES_HIGH);
    const bool isNamed = quality >= qzQUALITY_DRAFT && quality <= qzQUALITY_HIGH;
    return isNamed ? qzQUALITY_DRAFT + qzQUALITY_HIGH - quality : quality;
}

short ToNativeDuplex(qzDuplexMode duplex) {
    switch (duplex) {
    case qzDUPLEX_HORIZONTAL: return DMDUP_HORIZONTAL;
    case qzDUPLEX_VERTICAL: return DMDUP_VERTICAL;
    default: return DMDUP_SIMPLEX;
    }
}

qzDuplexMode FromNativeDuplex(short duplex) {
    switch (duplex) {
    case DMDUP_HORIZONTAL: return qzDUPLEX_HORIZONTAL;
    case DMDUP_VERTICAL: return qzDUPLEX_VERTICAL;
    default: return qzDUPLEX_SIMPLEX;
    }
}

/// Returns the flags of the paper members that count.
DWORD WritePaper(const qzPrintData& data, DEVMODEA& mode) {
    if (data.GetPaperId() != qzPAPER_NONE) {
        const auto paper = qz::FindPaper(data.GetPaperId());
        if (!paper)
            return 0;
        mode.dmPaperSize = ToShort(paper->platformId);
        return DM_PAPERSIZE;
    }

    // This is how a paper that only the driver knows was read.
    const qzSize size = data.GetPaperSize();
    if (size == qzSize(0, 0))
        return mode.dmFields & kPaperFields;

    mode.dmPaperSize = DMPAPER_USER;
    mode.dmPaperWidth = ToShort(size.width * kTenthsPerMM);
    mode.dmPaperLength = ToShort(size.height * kTenthsPerMM);
    return kCustomPaperFields;
}

void WriteDevMode(const qzPrintData& data, DEVMODEA& mode) {
    if (!data.GetPrinterName().IsEmpty()) {
        std::memset(mode.dmDeviceName, 0, CCHDEVICENAME);
        data.GetPrinterName().View().copy(reinterpret_cast<char*>(mode.dmDeviceName),
                                          CCHDEVICENAME - 1);
    }
    mode.dmOrientation = ToShort(data.GetOrientation());
    mode.dmCollate = data.GetCollate() ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    mode.dmCopies = ToShort(data.GetCopies());
    mode.dmColor = data.GetColour() ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    mode.dmDuplex = ToNativeDuplex(data.GetDuplex());
    mode.dmPrintQuality = ToShort(ConvertQuality(data.GetQuality()));
    mode.dmFields = kFieldsAlwaysWritten | WritePaper(data, mode);
}

void ReadPaper(const DEVMODEA& mode, qzPrintData& data) {
    data.SetPaperId(qzPAPER_NONE);
    data.SetPaperSize(qzSize(0, 0));
    if ((mode.dmFields & DM_PAPERSIZE) && mode.dmPaperSize < DMPAPER_USER) {
        if (const auto paper = qz::FindPlatformPaper(mode.dmPaperSize)) {
            data.SetPaperId(paper->id);
            data.SetPaperSize(paper->millimetres);
        }
    } else if ((mode.dmFields & kCustomPaperFields) == kCustomPaperFields) {
        data.SetPaperSize(
            qzSize(mode.dmPaperWidth / kTenthsPerMM, mode.dmPaperLength / kTenthsPerMM));
    }
}

void ReadDevMode(const DEVMODEA& mode, qzPrintData& data) {
    const auto has = [&mode](DWORD field) { return (mode.dmFields & field) != 0; };
    if (has(DM_ORIENTATION))
        data.SetOrientation(mode.dmOrientation);
    if (has(DM_COLLATE))
        data.SetCollate(mode.dmCollate == DMCOLLATE_TRUE);
    if (has(DM_COPIES))
        data.SetCopies(mode.dmCopies);
    if (const auto* name = reinterpret_cast<const char*>(mode.dmDeviceName); *name)
        data.SetPrinterName(qzString(name, ::strnlen(name, CCHDEVICENAME)));

    data.SetColour(!has(DM_COLOR) || mode.dmColor == DMCOLOR_COLOR);
    data.SetDuplex(has(DM_DUPLEX) ? FromNativeDuplex(mode.dmDuplex) : qzDUPLEX_SIMPLEX);
    data.SetQuality(has(DM_PRINTQUALITY) ? ConvertQuality(mode.dmPrintQuality) : qzQUALITY_HIGH);
    ReadPaper(mode, data);
}

} // namespace

QZ_DYNAMIC_CLASS(qzPrintData, qzObject)

qzPrintData& qzPrintData::operator=(const qzPrintData& other) {
    m_settings = other.m_settings;
    return *this;
}

qzPrintData::~qzPrintData() {
    const qz::UniqueGlobal devMode(m_devMode);
    const qz::UniqueGlobal devNames(m_devNames);
}

bool qzPrintData::Ok() const {
    // The conversion changes only the blocks, which are mutable.
    const_cast<qzPrintData*>(this)->ConvertToNative();
    return m_devMode != nullptr;
}

QZHANDLE qzPrintData::ExchangeDevMode(QZHANDLE block) {
    return std::exchange(m_devMode, block);
}

QZHANDLE qzPrintData::ExchangeDevNames(QZHANDLE block) {
    return std::exchange(m_devNames, block);
}

void qzPrintData::ConvertToNative() {
    if (!m_devMode)
        m_devMode = qz::RunPrintDialog(PD_RETURNDEFAULT).devMode.Release();
    if (const qz::GlobalLocked<DEVMODEA> mode{m_devMode})
        WriteDevMode(*this, *mode.Get());

    const qz::UniqueGlobal oldNames(m_devNames);
    m_devNames = qz::MakeDevNames({}, GetPrinterName(), {}).Release();
}

void qzPrintData::ConvertFromNative() {
    const qz::GlobalLocked<const DEVMODEA> mode(m_devMode);
    if (!mode)
        return;
    ReadDevMode(*mode.Get(), *this);

    // The DEVMODE has room for only the start of a long name.
    if (const qzString name = qz::GetDeviceName(m_devNames); !name.IsEmpty())
        SetPrinterName(name);
}
