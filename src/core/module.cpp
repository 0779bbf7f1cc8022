#include <qz/core/module.h>

#include <qz/core/hash.h>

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
    while (const qzNode* const node = index->Next()) {
        const auto* const info = reinterpret_cast<const qzClassInfo*>(node->GetData());
        if (info->IsKindOf(qzClassOf<qzModule>()))
            RegisterModule(static_cast<qzModule*>(info->CreateObject()));
    }
}

bool qzModule::InitializeModules() {
    for (const auto* node = m_modules.GetFirst(); node; node = node->GetNext()) {
        if (node->GetData()->OnInit())
            continue;
        while ((node = node->GetPrevious()))
            node->GetData()->OnExit();
        return false;
    }
    return true;
}

void qzModule::CleanUpModules() {
    for (qzModule* module : m_modules)
        module->OnExit();
    m_modules.DeleteContents(true);
    m_modules.Clear();
}
