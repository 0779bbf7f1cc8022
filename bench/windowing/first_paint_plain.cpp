// What first_paint.cpp does, without the library.
#include <windows.h>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The message still goes on to DefWindowProcA, which validates the window; without that,
    // WM_PAINT would keep coming.
    if (message == WM_PAINT)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, char*, int) {
    WNDCLASSA description{};
    description.lpfnWndProc = WindowProc;
    description.hInstance = instance;
    description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    description.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
    description.lpszClassName = "Plain";
    RegisterClassA(&description);

    // WS_VISIBLE shows the window as it is made, so no ShowWindow is needed. Place, size and title
    // are those of the frame in first_paint.cpp.
    const HWND window = CreateWindowA("Plain", "First paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                      0, 400, 300, nullptr, nullptr, instance, nullptr);
    // GetMessageA returns 0 for WM_QUIT and -1 for an error, and both end the loop.
    for (MSG message; GetMessageA(&message, nullptr, 0, 0) > 0;)
        DispatchMessageA(&message);
    DestroyWindow(window);
    return 0;
}
