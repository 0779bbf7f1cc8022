#include <qz/grid/type_registry.h>

#include <qz/grid/cell_editor.h>
#include <qz/grid/cell_renderer.h>
#include <qz/grid/grid_table.h>

#include "grid/counted.h"

struct qzGridDataTypeInfo {
    qzString typeName;
    qz::Counted<qzGridCellRenderer> renderer;
    qz::Counted<qzGridCellEditor> editor;
};

namespace {

template <typename Worker>
Worker* CloneWithParameters(const qz::Counted<Worker>& prototype, const qzString& params) {
    Worker* clone = prototype ? prototype->Clone() : nullptr;
    if (clone)
        clone->SetParameters(params);
    return clone;
}

} // namespace

qzGridTypeRegistry::qzGridTypeRegistry() = default;

qzGridTypeRegistry::~qzGridTypeRegistry() = default;

void qzGridTypeRegistry::RegisterDataType(const qzString& typeName, qzGridCellRenderer* renderer,
                                          qzGridCellEditor* editor) {
    auto type = std::make_unique<qzGridDataTypeInfo>(
        qzGridDataTypeInfo{typeName, qz::Adopt(renderer), qz::Adopt(editor)});
    const int index = FindRegisteredDataType(typeName);
    if (index == qzNOT_FOUND)
        m_types.push_back(std::move(type));
    else
        m_types[index] = std::move(type);
}

int qzGridTypeRegistry::FindRegisteredDataType(const qzString& typeName) const {
    for (size_t index = 0; index < m_types.size(); ++index) {
        if (m_types[index]->typeName == typeName)
            return static_cast<int>(index);
    }
    return qzNOT_FOUND;
}

void qzGridTypeRegistry::RegisterIfStandard(const qzString& typeName) {
    if (typeName == qzGRID_TYPE_STRING)
        RegisterDataType(typeName, new qzGridCellStringRenderer, new qzGridCellTextEditor);
    else if (typeName == qzGRID_TYPE_BOOL)
        RegisterDataType(typeName, new qzGridCellBoolRenderer, new qzGridCellBoolEditor);
    else if (typeName == qzGRID_TYPE_LONG)
        RegisterDataType(typeName, new qzGridCellNumberRenderer, new qzGridCellNumberEditor);
    else if (typeName == qzGRID_TYPE_DOUBLE)
        RegisterDataType(typeName, new qzGridCellFloatRenderer, new qzGridCellFloatEditor);
    else if (typeName == qzGRID_TYPE_CHOICE)
        RegisterDataType(typeName, new qzGridCellStringRenderer, new qzGridCellChoiceEditor);
}

int qzGridTypeRegistry::FindDataType(const qzString& typeName) {
    const int index = FindRegisteredDataType(typeName);
    if (index != qzNOT_FOUND)
        return index;
    RegisterIfStandard(typeName);
    return FindRegisteredDataType(typeName);
}

int qzGridTypeRegistry::FindOrCloneDataType(const qzString& typeName) {
    const int index = FindDataType(typeName);
    if (index != qzNOT_FOUND)
        return index;
    const int baseIndex = FindDataType(typeName.BeforeFirst(':'));
    if (baseIndex == qzNOT_FOUND)
        return qzNOT_FOUND;

    const qzGridDataTypeInfo& base = *m_types[baseIndex];
    const qzString params = typeName.AfterFirst(':');
    RegisterDataType(typeName, CloneWithParameters(base.renderer, params),
                     CloneWithParameters(base.editor, params));
    return FindRegisteredDataType(typeName);
}

qzGridCellRenderer* qzGridTypeRegistry::GetRenderer(int index) const {
    return index != qzNOT_FOUND ? qz::Share(m_types[index]->renderer.get()) : nullptr;
}

qzGridCellEditor* qzGridTypeRegistry::GetEditor(int index) const {
    return index != qzNOT_FOUND ? qz::Share(m_types[index]->editor.get()) : nullptr;
}
