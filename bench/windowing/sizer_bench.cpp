#include <qz/windowing/frame.h>
#include <qz/windowing/sizer.h>

#include "support/bench.h"

#include <memory>

namespace {

using namespace qz::bench;

using SizerMaker = qzSizer* (*)(int level);

qzSizer* MakeBox(int level) {
    return new qzBoxSizer(level % 2 ? qzHORIZONTAL : qzVERTICAL);
}

qzSizer* MakeFlexibleGrid(int) {
    auto* grid = new qzFlexGridSizer(2);
    grid->AddGrowableCol(1);
    return grid;
}

/// Each level holds a window, or a spacer if there is no parent, and stretches the next level.
std::unique_ptr<qzSizer> Nest(SizerMaker make, qzWindow* parent, int depth) {
    std::unique_ptr<qzSizer> sizer(make(depth));
    if (parent)
        sizer->Add(new qzWindow(parent, qzID_ANY, qzPoint(0, 0), qzSize(5, 5)), 0, qzSF_EXPAND);
    else
        sizer->Add(5, 5);
    if (depth > 1)
        sizer->Add(Nest(make, parent, depth - 1).release(), 1, qzSF_EXPAND);
    return sizer;
}

void CompareDepths(const char* name, SizerMaker make, qzWindow* parent, int layouts) {
    const auto layOut = [=](qzSizer& sizer) {
        for (int i = 0; i < layouts; ++i)
            sizer.SetDimension(0, 0, 800 + i % 2, 600 + i % 2);
    };
    const auto deep = Nest(make, parent, 20);
    const auto shallow = Nest(make, parent, 10);
    Compare(
        name, 5, [&] { layOut(*deep); }, [&] { layOut(*shallow); });
}

} // namespace

QZ_BENCHMARK(NestedSizers) {
    qzFrame frame(nullptr, qzID_ANY, "Sizers");
    CompareDepths("Box sizers with windows: 20 deep against 10 deep", MakeBox, &frame, 10);

    // Without the cost of moving windows, which hides that of the sizers. A round is shorter than
    // a time slice, or on a busy machine only the deep case would wait for the processor.
    CompareDepths("Box sizers alone: 20 deep against 10 deep", MakeBox, nullptr, 100);
    CompareDepths("Flexible grids alone: 20 deep against 10 deep", MakeFlexibleGrid, nullptr, 100);
}
