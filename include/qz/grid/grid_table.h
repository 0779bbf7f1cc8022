/// \file
/// The data behind a grid.
#pragma once

#include <qz/core/object.h>
#include <qz/core/string_array.h>
#include <qz/grid/cell_attr.h>

#include <memory>

class qzGridCellAttrProvider;
class qzGridTableBase;

namespace qz {
class WindowWatch;
}

// The standard data types. A name may carry parameters: "long:1,10", "choice:red,green".
constexpr char qzGRID_TYPE_STRING[] = "string";
constexpr char qzGRID_TYPE_BOOL[] = "bool";
constexpr char qzGRID_TYPE_LONG[] = "long";
constexpr char qzGRID_TYPE_DOUBLE[] = "double";
constexpr char qzGRID_TYPE_CHOICE[] = "choice";
/// What qzGridCellDateTimeRenderer asks a table for. The application registers it.
constexpr char qzGRID_TYPE_DATE_TIME[] = "datetime";

enum qzGridTableMessageId {
    qzGRID_MSG_GET_VALUES = 2000, ///< Show the values again.
    qzGRID_MSG_SEND_VALUES,       ///< Write every value back to the table.
    qzGRID_MSG_ROWS_INSERTED,     ///< Position, count.
    qzGRID_MSG_ROWS_APPENDED,     ///< Count.
    qzGRID_MSG_ROWS_DELETED,      ///< Position, count.
    qzGRID_MSG_COLS_INSERTED,
    qzGRID_MSG_COLS_APPENDED,
    qzGRID_MSG_COLS_DELETED
};

/// What a table hands to qzGrid::ProcessTableMessage() after it has changed.
class qzGridTableMessage {
public:
    qzGridTableMessage() = default;
    qzGridTableMessage(qzGridTableBase* table, int id, int first = -1, int second = -1)
        : m_table(table), m_id(id), m_first(first), m_second(second) {}

    qzGridTableBase* GetTable() const { return m_table; }
    void SetTable(qzGridTableBase* table) { m_table = table; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetFirstArgument() const { return m_first; }
    void SetFirstArgument(int value) { m_first = value; }
    int GetSecondArgument() const { return m_second; }
    void SetSecondArgument(int value) { m_second = value; }

private:
    qzGridTableBase* m_table = nullptr;
    int m_id = -1;
    int m_first = -1;
    int m_second = -1;
};

/// The grid stores no values: it asks its table for the cells that it is about to show.
class QZ_API qzGridTableBase : public qzObject, public qzClientDataContainer {
    QZ_CLASS(qzGridTableBase)

public:
    qzGridTableBase();
    ~qzGridTableBase() override;

    virtual int GetNumberRows() = 0;
    virtual int GetNumberCols() = 0;
    virtual bool IsEmptyCell(int row, int col) = 0;
    virtual qzString GetValue(int row, int col) = 0;
    virtual void SetValue(int row, int col, const qzString& value) = 0;

    /// Chooses the cell's renderer and editor, unless an attribute names them.
    virtual qzString GetTypeName(int row, int col);
    /// The typed accessors are only called for the types that these two allow.
    virtual bool CanGetValueAs(int row, int col, const qzString& typeName);
    virtual bool CanSetValueAs(int row, int col, const qzString& typeName);
    virtual long GetValueAsLong(int row, int col);
    virtual double GetValueAsDouble(int row, int col);
    virtual bool GetValueAsBool(int row, int col);
    virtual void SetValueAsLong(int row, int col, long value);
    virtual void SetValueAsDouble(int row, int col, double value);
    virtual void SetValueAsBool(int row, int col, bool value);
    /// For qzGRID_TYPE_DATE_TIME, a new qzDateTime that the caller deletes.
    virtual void* GetValueAsCustom(int row, int col, const qzString& typeName);
    virtual void SetValueAsCustom(int row, int col, const qzString& typeName, void* value);

    virtual void SetView(qzGrid* grid);
    /// Null again once the grid is destroyed.
    virtual qzGrid* GetView() const;

    virtual void Clear();
    /// These refuse. A table that can change its shape must send its view a message afterwards.
    virtual bool InsertRows(unsigned pos = 0, unsigned numRows = 1);
    virtual bool AppendRows(unsigned numRows = 1);
    virtual bool DeleteRows(unsigned pos = 0, unsigned numRows = 1);
    virtual bool InsertCols(unsigned pos = 0, unsigned numCols = 1);
    virtual bool AppendCols(unsigned numCols = 1);
    virtual bool DeleteCols(unsigned pos = 0, unsigned numCols = 1);

    /// "1", "2", ...
    virtual qzString GetRowLabelValue(int row);
    /// "A" to "Z", "AA", ...
    virtual qzString GetColLabelValue(int col);
    virtual void SetRowLabelValue(int row, const qzString& label);
    virtual void SetColLabelValue(int col, const qzString& label);

    /// Installs a provider if there is none.
    virtual bool CanHaveAttributes();
    /// Null, or a reference for the caller.
    virtual qzGridCellAttr* GetAttr(int row, int col, qzGridCellAttr::qzAttrKind kind);
    /// These take over the caller's reference, even when there is no provider to keep it.
    virtual void SetAttr(qzGridCellAttr* attr, int row, int col);
    virtual void SetRowAttr(qzGridCellAttr* attr, int row);
    virtual void SetColAttr(qzGridCellAttr* attr, int col);

    /// Takes ownership, and deletes the previous provider.
    void SetAttrProvider(qzGridCellAttrProvider* provider);
    qzGridCellAttrProvider* GetAttrProvider() const { return m_attrProvider.get(); }

private:
    bool AcceptAttr(qzGridCellAttr* attr, qzGridCellAttr::qzAttrKind kind) const;

    const std::unique_ptr<qz::WindowWatch> m_view;
    std::unique_ptr<qzGridCellAttrProvider> m_attrProvider;
};

using qzGridStringArray = qzObjectArray<qzArrayString>;

/// Keeps every value as a string. A cell outside the table is empty and cannot be set. Labels stay
/// at their index when lines are inserted or deleted.
class QZ_API qzGridStringTable : public qzGridTableBase {
    QZ_CLASS(qzGridStringTable)

public:
    qzGridStringTable() = default;
    qzGridStringTable(int numRows, int numCols);

    int GetNumberRows() override;
    /// 0 while there are no rows.
    int GetNumberCols() override;
    bool IsEmptyCell(int row, int col) override;
    qzString GetValue(int row, int col) override;
    void SetValue(int row, int col, const qzString& value) override;

    void Clear() override;
    /// Inserting at or past the end appends; a deletion is cut at the end.
    bool InsertRows(unsigned pos = 0, unsigned numRows = 1) override;
    bool AppendRows(unsigned numRows = 1) override;
    bool DeleteRows(unsigned pos = 0, unsigned numRows = 1) override;
    bool InsertCols(unsigned pos = 0, unsigned numCols = 1) override;
    bool AppendCols(unsigned numCols = 1) override;
    bool DeleteCols(unsigned pos = 0, unsigned numCols = 1) override;

    qzString GetRowLabelValue(int row) override;
    qzString GetColLabelValue(int col) override;
    void SetRowLabelValue(int row, const qzString& label) override;
    void SetColLabelValue(int col, const qzString& label) override;

private:
    qzString* FindCell(int row, int col);
    unsigned GetRowLength() const;
    bool TellView(qzGridTableMessageId id, int first, int second = -1);

    qzGridStringArray m_data;
    qzArrayString m_rowLabels;
    qzArrayString m_colLabels;
};
