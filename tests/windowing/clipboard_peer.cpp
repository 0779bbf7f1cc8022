// Another program on the same clipboard, written against Windows alone.
// "copy" puts one sample of each kind there; "paste" prints what it finds; "hold" keeps the
// clipboard open for a moment, as viewers do after every change.
#include <windows.h>

#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Put(UINT format, const std::string& bytes) {
    const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    ::SetClipboardData(format, block);
}

template <typename T>
std::string BytesOf(const T& value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

void Copy(UINT record) {
    const DWORD pixels[] = {0xFF0000, 0x0000FF};
    ::EmptyClipboard();
    Put(CF_TEXT, BytesOf("from the peer"));
    Put(CF_HDROP,
        BytesOf(DROPFILES{sizeof(DROPFILES), {}, FALSE, TRUE}) + BytesOf(L"c:\\a\0d:\\b\0"));
    ::SetClipboardData(CF_BITMAP, ::CreateBitmap(2, 1, 1, 32, pixels));
    Put(record, BytesOf(DWORD{8}) + "peer");
}

const char* Contents(UINT format) {
    return static_cast<const char*>(::GlobalLock(::GetClipboardData(format)));
}

void Paste(UINT record) {
    if (const char* text = Contents(CF_TEXT))
        std::printf("text %s\n", text);

    const auto files = static_cast<HDROP>(::GetClipboardData(CF_HDROP));
    char name[MAX_PATH];
    for (UINT i = 0; files && ::DragQueryFileA(files, i, name, sizeof name); ++i)
        std::printf("file %s\n", name);

    if (const HANDLE bitmap = ::GetClipboardData(CF_BITMAP)) {
        const HDC dc = ::CreateCompatibleDC(nullptr);
        ::SelectObject(dc, bitmap);
        std::printf("pixels %06lX %06lX\n", ::GetPixel(dc, 0, 0), ::GetPixel(dc, 1, 0));
        ::DeleteDC(dc);
    }
    if (const char* block = Contents(record))
        std::printf("record %.*s\n", *reinterpret_cast<const int*>(block) - 4, block + 4);
}

constexpr DWORD kHoldMs = 300;

void Hold(UINT) {
    ::Sleep(kHoldMs);
}

void (*ActionNamed(const char* name))(UINT) {
    if (std::strcmp(name, "copy") == 0)
        return Copy;
    return std::strcmp(name, "hold") == 0 ? Hold : Paste;
}

} // namespace

int main(int argc, char** argv) {
    const HWND owner =
        ::CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (argc != 2 || !::OpenClipboard(owner))
        return 1;
    ActionNamed(argv[1])(::RegisterClipboardFormatA("Test record"));
    return ::CloseClipboard() ? 0 : 1;
}
