// A plug-in, built twice: PLUGIN is its letter. It reports to the environment variable
// PLUGIN_TRACE, and its second module fails if PLUGIN_FAILS is set.
#include <qz/core/module.h>
#include <qz/win32.h>

namespace {

void Trace(char action, int module) {
    char trace[512] = "";
    ::GetEnvironmentVariableA("PLUGIN_TRACE", trace, sizeof trace);
    ::SetEnvironmentVariableA("PLUGIN_TRACE", qzString(trace) << action << PLUGIN << module << ' ');
}

template <int number>
class TracedModule : public qzModule {
public:
    ~TracedModule() override { Trace('~', number); }
    bool OnInit() override {
        Trace('+', number);
        return number != 2 || !::GetEnvironmentVariableA("PLUGIN_FAILS", nullptr, 0);
    }
    void OnExit() override { Trace('-', number); }
};

class First : public TracedModule<1> {
    QZ_CLASS(First)
};

class Second : public TracedModule<2> {
    QZ_CLASS(Second)
};

class Third : public TracedModule<3> {
    QZ_CLASS(Third)
};

class Contested : public qzObject {
    QZ_CLASS(Contested)
};

class Own : public Contested {
    QZ_CLASS(Own)
};

class Impostor : public qzObject {
    QZ_CLASS(Impostor)
};

// Modules start with the record that was built last.
QZ_NAMED_CLASS(Third, PLUGIN "Third", "qzModule")
QZ_NAMED_CLASS(Second, PLUGIN "Second", "qzModule")
QZ_NAMED_CLASS(First, PLUGIN "First", "qzModule")
QZ_DYNAMIC_CLASS(Contested, qzObject)
QZ_NAMED_CLASS(Own, PLUGIN "Own", "Contested")
QZ_NAMED_CLASS(Impostor, "qzList", "qzObject")

} // namespace

extern "C" __declspec(dllexport) char PluginLetter() {
    return PLUGIN[0];
}
