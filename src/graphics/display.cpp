#include <qz/graphics/display.h>

#include "core/handles.h"
#include "graphics/gdi_support.h"

namespace {

constexpr int kHimetricPerMM = 100;

int Rescale(int value, int numerator, int denominator) {
    return denominator ? static_cast<int>(qzInt64{value} * numerator / denominator) : 0;
}

} // namespace

bool qzColourDisplay() {
    // Screens without a colour table report -1.
    static const int colours = ::GetDeviceCaps(qz::ScreenDC(), NUMCOLORS);
    return colours == -1 || colours > 2;
}

int qzDisplayDepth() {
    return qz::DepthOf(qz::ScreenDC());
}

qzSize qzGetDisplaySize() {
    return qz::GetCaps(qz::ScreenDC(), HORZRES, VERTRES);
}

void qzDisplaySize(int* width, int* height) {
    qz::Store(width, height, qzGetDisplaySize());
}

qzSize qzGetDisplaySizeMM() {
    return qz::GetCaps(qz::ScreenDC(), HORZSIZE, VERTSIZE);
}

void qzDisplaySizeMM(int* width, int* height) {
    qz::Store(width, height, qzGetDisplaySizeMM());
}

qzRect qzGetClientDisplayRect() {
    RECT area = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return qz::FromRECT(area);
}

void qzClientDisplayRect(int* x, int* y, int* width, int* height) {
    const qzRect area = qzGetClientDisplayRect();
    qz::Store(x, y, area.GetPosition());
    qz::Store(width, height, area.GetSize());
}

void qzPixelToHimetric(int* x, int* y) {
    const qzSize pixels = qzGetDisplaySize();
    const qzSize mm = qzGetDisplaySizeMM();
    if (x)
        *x = Rescale(*x, mm.width * kHimetricPerMM, pixels.width);
    if (y)
        *y = Rescale(*y, mm.height * kHimetricPerMM, pixels.height);
}

void qzHimetricToPixel(int* x, int* y) {
    const qzSize pixels = qzGetDisplaySize();
    const qzSize mm = qzGetDisplaySizeMM();
    if (x)
        *x = Rescale(*x, pixels.width, mm.width * kHimetricPerMM);
    if (y)
        *y = Rescale(*y, pixels.height, mm.height * kHimetricPerMM);
}
