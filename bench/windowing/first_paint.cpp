// Shows a frame and ends as soon as that has been painted.
#include <qz/graphics/window_dc.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>

namespace {

class Frame : public qzFrame {
public:
    Frame() : qzFrame(nullptr, qzID_ANY, "First paint", qzPoint(0, 0), qzSize(400, 300)) {
        Connect(qzEVT_PAINT, &Frame::PaintAndQuit);
    }

private:
    void PaintAndQuit(qzPaintEvent&) {
        const qzPaintDC dc(this);
        qzTheApp->ExitMainLoop();
    }
};

class App : public qzApp {
    bool OnInit() override { return (new Frame)->Show(); }
};

} // namespace

QZ_APPLICATION(App)
