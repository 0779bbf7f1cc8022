#include <qz/windowing/system_options.h>

#include <qz/core/module.h>

#include <cstdlib>
#include <vector>

namespace {

struct Option {
    qzString name;
    qzString value;
};

std::vector<Option> options;

Option* FindOption(const qzString& name) {
    for (Option& option : options)
        if (option.name.CmpNoCase(name) == 0)
            return &option;
    return nullptr;
}

} // namespace

class qzSystemOptionsModule : public qzModule {
    QZ_CLASS(qzSystemOptionsModule)

public:
    bool OnInit() override { return true; }
    void OnExit() override { options.clear(); }
};

QZ_DYNAMIC_CLASS(qzSystemOptionsModule, qzModule)

void qzSystemOptions::SetOption(const qzString& name, const qzString& value) {
    if (Option* option = FindOption(name))
        *option = {name, value};
    else
        options.push_back({name, value});
}

void qzSystemOptions::SetOption(const qzString& name, int value) {
    SetOption(name, qzString::Format("%d", value));
}

qzString qzSystemOptions::GetOption(const qzString& name) {
    const Option* option = FindOption(name);
    return option ? option->value : qzString();
}

int qzSystemOptions::GetOptionInt(const qzString& name) {
    return std::atol(GetOption(name).c_str());
}

bool qzSystemOptions::HasOption(const qzString& name) {
    return FindOption(name) != nullptr;
}
