#include <qz/core/module.h>

#include <qz/core/hash.h>

#include <utility>

QZ_ABSTRACT_CLASS(qzModule, qzObject)

qzModuleList qzModule::m_modules;

void qzModule::RegisterModule(qzModule* module) {
    if (module)
        m_modules.Append(module);
}

void qzModule::UnregisterModule(qzModule* module) {
    delete m_modules.DetachNode(m_modules.Find(module));
}

void qzModule::RegisterModules() {
    qzHashTable* const index = qzClassInfo::sm_classTable;
    if (!index)
        return;
    index->BeginFind();
    while (const qzNode* const node = index->Next())
        RegisterInstanceOf(*reinterpret_cast<const qzClassInfo*>(node->GetData()));
}

// Null for a class that is no module or has no factory.
qzModule* qzModule::RegisterInstanceOf(const qzClassInfo& info) {
    if (!info.IsKindOf(qzClassOf<qzModule>()))
        return nullptr;
    auto* const module = static_cast<qzModule*>(info.CreateObject());
    RegisterModule(module);
    return module;
}

bool qzModule::InitializeModules() {
    return StartAll(m_modules);
}

bool qzModule::StartAll(const qzModuleList& modules) {
    for (const auto* node = modules.GetFirst(); node; node = node->GetNext()) {
        if (node->GetData()->Start())
            continue;
        while ((node = node->GetPrevious()))
            node->GetData()->Stop();
        return false;
    }
    return true;
}

// A plug-in starts and stops its own modules, perhaps while the library is at the others.
bool qzModule::Start() {
    if (m_state != State::Running)
        m_state = OnInit() ? State::Running : State::Stopped;
    return m_state == State::Running;
}

void qzModule::Stop() {
    if (std::exchange(m_state, State::Stopped) != State::Stopped)
        OnExit();
}

void qzModule::CleanUpModules() {
    for (qzModule* module : m_modules)
        module->Stop();
    m_modules.DeleteContents(true);
    m_modules.Clear();
}
