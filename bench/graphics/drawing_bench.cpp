/*
 * Times drawing calls made through the library's device context against the GDI calls that do the
 * same. CompareCalls sets up one memory context and runs both sides on it, so bitmap and font are
 * the same for the two. The benchmarks supply a pair of small drawing functions and the number of
 * calls.
 */
#include <qz/graphics/memory_dc.h>
#include <qz/win32.h>

#include "support/bench.h"

namespace {

using qz::bench::Compare;

constexpr int kSide = 512;
constexpr double kTarget = 1.2;

/// Times `count` calls through the library against as many made directly, on the same context.
template <typename Ours, typename Direct>
void CompareCalls(const char* name, int count, Ours ours, Direct direct) {
    qzMemoryDC dc;
    dc.SelectObject(qzBitmap(kSide, kSide));
    dc.SetFont(*qzSWISS_FONT);
    // Both sides get the same positions, spread over 0 to 399: call 60 draws at (20, 380). With
    // the 40 by 25 shapes used here the drawing ends at 439 and 424, inside the bitmap's 512
    // pixels.
    const auto repeat = [count](auto draw, auto& target) {
        for (int i = 0; i < count; ++i)
            draw(target, i * 7 % 400, i * 13 % 400);
    };
    // The handle behind the same context, taken after bitmap and font are set, so that the direct
    // calls draw with them too.
    const HDC native = dc.GetHDC();
    Compare(
        name, kTarget, [&] { repeat(ours, dc); }, [&] { repeat(direct, native); });
}

} // namespace

QZ_BENCHMARK(Lines) {
    CompareCalls(
        "DrawLine against MoveToEx and LineTo", 100000,
        [](qzDC& dc, int x, int y) { dc.DrawLine(x, y, x + 40, y + 25); },
        [](HDC dc, int x, int y) {
            ::MoveToEx(dc, x, y, nullptr);
            ::LineTo(dc, x + 40, y + 25);
        });
}

QZ_BENCHMARK(Rectangles) {
    CompareCalls(
        "DrawRectangle against Rectangle", 50000,
        [](qzDC& dc, int x, int y) { dc.DrawRectangle(x, y, 40, 25); },
        [](HDC dc, int x, int y) { ::Rectangle(dc, x, y, x + 40, y + 25); });
}

QZ_BENCHMARK(Text) {
    const qzString text = "The quick brown fox";
    // Text and length are prepared once, outside the timing, and used by both sides.
    const int length = static_cast<int>(text.Length());
    CompareCalls(
        "DrawText against TextOut and GetTextExtentPoint", 10000,
        [&](qzDC& dc, int x, int y) { dc.DrawText(text, x, y); },
        [&](HDC dc, int x, int y) {
            // The direct side measures the text as well as drawing it, as the title says, though
            // the result is not used.
            SIZE extent;
            ::TextOutA(dc, x, y, text.c_str(), length);
            ::GetTextExtentPointA(dc, text.c_str(), length, &extent);
        });
}
