#include <qz/windowing/accelerator.h>

#include <qz/windowing/app.h>
#include <qz/windowing/window.h>

#include <climits>
#include <vector>

#include "core/handles.h"

namespace {

void FreeTable(HACCEL table) {
    ::DestroyAcceleratorTable(table);
}

class qzAcceleratorRefData : public qzObjectRefData {
public:
    explicit qzAcceleratorRefData(HACCEL table = nullptr) : handle(table), ok(table != nullptr) {}

    qz::Unique<HACCEL, FreeTable> handle;
    bool ok;
};

qzAcceleratorRefData* DataOf(const qzAcceleratorTable& table) {
    return static_cast<qzAcceleratorRefData*>(table.GetRefData());
}

// The high byte of VkKeyScan()'s result.
constexpr BYTE kScanShift = 1;
constexpr BYTE kScanControl = 2;
constexpr BYTE kScanAlt = 4;

BYTE ModifierBits(bool shift, bool control, bool alt) {
    return (shift ? FSHIFT : 0) | (control ? FCONTROL : 0) | (alt ? FALT : 0);
}

/// Capitals, digits, the space and the control characters are their own virtual keys.
bool NeedsKeyboardLayout(int code) {
    return code > qzKEY_SPACE && code <= UCHAR_MAX && !(code >= 'A' && code <= 'Z') &&
           !(code >= '0' && code <= '9');
}

/// Replaces the record's character by the keys that type it; by no key if there are none.
void MapThroughKeyboardLayout(ACCEL& record) {
    const SHORT scan = ::VkKeyScanA(static_cast<char>(record.key));
    if (scan == -1) {
        record.key = 0;
        return;
    }
    const BYTE held = HIBYTE(scan);
    const bool isLetter = ::IsCharAlphaA(static_cast<char>(record.key));
    record.fVirt |=
        ModifierBits((held & kScanShift) && !isLetter, held & kScanControl, held & kScanAlt);
    record.key = LOBYTE(scan);
}

ACCEL ToNative(const qzAcceleratorEntry& entry) {
    const int flags = entry.GetFlags();
    const BYTE modifiers =
        ModifierBits(flags & qzACCEL_SHIFT, flags & qzACCEL_CTRL, flags & qzACCEL_ALT);
    bool isVirtual = false;
    const int key = qzCharCodeQZToMSW(entry.GetKeyCode(), &isVirtual);

    ACCEL record{modifiers, static_cast<WORD>(key), static_cast<WORD>(entry.GetCommand())};
    if (isVirtual || modifiers)
        record.fVirt |= FVIRTKEY;
    if (!isVirtual && modifiers && NeedsKeyboardLayout(key))
        MapThroughKeyboardLayout(record);
    return record;
}

/// The key of the numeric pad that types the character, or 0.
WORD NumericPadKey(int code) {
    switch (code) {
    case '+': return VK_ADD;
    case '-': return VK_SUBTRACT;
    case '*': return VK_MULTIPLY;
    case '/': return VK_DIVIDE;
    default: return 0;
    }
}

/// The records that a shortcut fires on: a character that the numeric pad has a key for also
/// fires on that key, with the modifiers written and no others.
void AddRecords(const qzAcceleratorEntry& entry, std::vector<ACCEL>& records) {
    const ACCEL record = ToNative(entry);
    records.push_back(record);
    bool isVirtual = false;
    const WORD padKey = NumericPadKey(qzCharCodeQZToMSW(entry.GetKeyCode(), &isVirtual));
    if (isVirtual || !padKey || !(record.fVirt & FVIRTKEY))
        return;
    const int flags = entry.GetFlags();
    records.push_back(
        {static_cast<BYTE>(FVIRTKEY | ModifierBits(flags & qzACCEL_SHIFT, flags & qzACCEL_CTRL,
                                                   flags & qzACCEL_ALT)),
         padKey, record.cmd});
}

} // namespace

QZ_DYNAMIC_CLASS(qzAcceleratorTable, qzObject)

qzAcceleratorTable qzNullAcceleratorTable;

qzAcceleratorTable::qzAcceleratorTable(const qzString& resource) {
    SetRefData(new qzAcceleratorRefData(::LoadAcceleratorsA(qzGetInstance(), resource.c_str())));
}

qzAcceleratorTable::qzAcceleratorTable(int count, const qzAcceleratorEntry* entries) {
    std::vector<ACCEL> records;
    for (int i = 0; i < count; ++i)
        AddRecords(entries[i], records);
    SetRefData(new qzAcceleratorRefData(
        records.empty()
            ? nullptr
            : ::CreateAcceleratorTableA(records.data(), static_cast<int>(records.size()))));
}

bool qzAcceleratorTable::Ok() const {
    return DataOf(*this) && DataOf(*this)->ok;
}

QZHACCEL qzAcceleratorTable::GetHACCEL() const {
    return DataOf(*this) ? DataOf(*this)->handle.Get() : nullptr;
}

void qzAcceleratorTable::SetHACCEL(QZHACCEL handle) {
    if (!DataOf(*this))
        SetRefData(new qzAcceleratorRefData);
    DataOf(*this)->handle.Reset(handle);
    DataOf(*this)->ok = handle != nullptr;
}

bool qzAcceleratorTable::Translate(qzWindow* window, QZMSG* message) const {
    // The command's handler may replace this table while Windows is still using it.
    const qzAcceleratorTable inUse = *this;
    return Ok() && ::TranslateAcceleratorA(window->GetHWND(), inUse.GetHACCEL(), message);
}
