#pragma once

#include <qz/core/string.h>

#include <memory>
#include <vector>

class qzGridCellEditor;
class qzGridCellRenderer;
struct qzGridDataTypeInfo;

using qzGridDataTypeInfoArray = std::vector<std::unique_ptr<qzGridDataTypeInfo>>;

/// Maps the type names that a table reports to renderers and editors. An index stays valid for the
/// life of the registry; the searches return qzNOT_FOUND for an unknown name.
class QZ_API qzGridTypeRegistry {
public:
    qzGridTypeRegistry();
    qzGridTypeRegistry(const qzGridTypeRegistry&) = delete;
    qzGridTypeRegistry& operator=(const qzGridTypeRegistry&) = delete;
    ~qzGridTypeRegistry();

    /// Takes over the references, either of which may be null. Replaces a type of that name.
    void RegisterDataType(const qzString& typeName, qzGridCellRenderer* renderer,
                          qzGridCellEditor* editor);

    int FindRegisteredDataType(const qzString& typeName) const;
    /// Also registers a standard type when it is first asked for.
    int FindDataType(const qzString& typeName);
    /// Also makes "type:parameters" from clones of the renderer and editor of "type".
    int FindOrCloneDataType(const qzString& typeName);

    /// Null, as for qzNOT_FOUND, or a reference for the caller.
    qzGridCellRenderer* GetRenderer(int index) const;
    qzGridCellEditor* GetEditor(int index) const;

private:
    void RegisterIfStandard(const qzString& typeName);

    qzGridDataTypeInfoArray m_types;
};
