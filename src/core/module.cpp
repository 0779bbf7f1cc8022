#include <qz/core/module.h>

#include <qz/core/hash.h>

#include "core/list_walk.h"

#include <algorithm>
#include <utility>
#include <vector>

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

// An OnInit() may register modules, which are then started in their turn, or unregister them,
// itself too: the walk takes the list as it stands after each call, and stops only modules that
// are still registered.
bool qzModule::StartAll(const qzModuleList& modules) {
    std::vector<qzModule*> tried;
    const auto untried = [&]() -> qzModule* {
        for (qzModule* module : modules) {
            if (std::find(tried.begin(), tried.end(), module) == tried.end())
                return module;
        }
        return nullptr;
    };
    while (qzModule* const module = untried()) {
        tried.push_back(module);
        if (module->Start())
            continue;
        tried.pop_back();
        std::for_each(tried.rbegin(), tried.rend(), [](qzModule* earlier) {
            if (IsRegistered(earlier))
                earlier->Stop();
        });
        return false;
    }
    return true;
}

bool qzModule::IsRegistered(const qzModule* module) {
    return m_modules.Find(module) != nullptr;
}

// A plug-in starts and stops its own modules, perhaps while the library is at the others.
bool qzModule::Start() {
    if (m_state != State::Running)
        m_state = OnInit() ? State::Running : State::Stopped;
    return m_state == State::Running;
}

// A module registered once the others had started was never started, so it is not stopped.
void qzModule::Stop() {
    if (std::exchange(m_state, State::Stopped) == State::Running)
        OnExit();
}

// An OnExit() may unregister modules, itself among them, and so hand them back to whoever did.
void qzModule::CleanUpModules() {
    qz::ForEachRemaining(m_modules, [](qzModule* module) { module->Stop(); });
    m_modules.DeleteContents(true);
    m_modules.Clear();
}
