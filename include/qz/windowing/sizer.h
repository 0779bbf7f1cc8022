/// \file
/// Sizers, which lay out the children of a window in rows, columns and grids.
#pragma once

#include <qz/core/array.h>
#include <qz/core/client_data.h>
#include <qz/core/geometry.h>
#include <qz/core/list.h>
#include <qz/core/object.h>

class qzSizer;
class qzStaticBox;
class qzWindow;

// How an item sits in the space it is given. Without an alignment it goes to the top left.
constexpr int qzSF_CENTRE = 0x0001; ///< Across a box sizer's direction; grids ignore it.
constexpr int qzSF_LEFT_BORDER = 0x0010;
constexpr int qzSF_RIGHT_BORDER = 0x0020;
constexpr int qzSF_TOP_BORDER = 0x0040;
constexpr int qzSF_BOTTOM_BORDER = 0x0080;
constexpr int qzSF_ALL_BORDERS = 0x00F0;
constexpr int qzSF_CENTRE_X = 0x0100;
constexpr int qzSF_RIGHT = 0x0200;
constexpr int qzSF_BOTTOM = 0x0400;
constexpr int qzSF_CENTRE_Y = 0x0800;
constexpr int qzSF_EXPAND = 0x2000;
constexpr int qzSF_SHAPED = 0x4000;         ///< Expands, but keeps the aspect ratio.
constexpr int qzSF_ADJUST_MINSIZE = 0x8000; ///< The minimum follows the window's best size.

/// A window, a nested sizer or a spacer, with the way its sizer treats it. The item owns a nested
/// sizer and its user data, but not a window.
class QZ_API qzSizerItem : public qzObject {
    QZ_CLASS(qzSizerItem)

public:
    qzSizerItem(int width, int height, int option, int flag, int border, qzObject* userData);

    /// The window's present size becomes the minimum.
    qzSizerItem(qzWindow* window, int option, int flag, int border, qzObject* userData);
    qzSizerItem(qzSizer* sizer, int option, int flag, int border, qzObject* userData);
    qzSizerItem(const qzSizerItem&) = delete;
    qzSizerItem& operator=(const qzSizerItem&) = delete;
    ~qzSizerItem() override;

    /// Destroys the window, which leaves a spacer, or the windows of the nested sizer.
    virtual void DeleteWindows();

    /// These three include the borders.
    virtual qzSize GetSize() const;
    virtual qzSize CalcMin();
    virtual void SetDimension(qzPoint position, qzSize size);

    bool IsWindow() const { return m_window != nullptr; }
    bool IsSizer() const { return m_sizer != nullptr; }
    bool IsSpacer() const { return !m_window && !m_sizer; }

    qzWindow* GetWindow() const { return m_window; }
    qzSizer* GetSizer() const { return m_sizer; }
    qzObject* GetUserData() const { return m_userData; }
    qzPoint GetPosition() const { return m_position; }

    qzSize GetMinSize() const { return m_minSize; }
    void SetMinSize(const qzSize& size) { m_minSize = size; }

    /// The item's share of a box sizer's free space; with 0 it keeps its minimum.
    int GetOption() const { return m_option; }
    void SetOption(int option) { m_option = option; }
    int GetFlag() const { return m_flag; }
    void SetFlag(int flag) { m_flag = flag; }
    int GetBorder() const { return m_border; }
    void SetBorder(int border) { m_border = border; }

    /// Width divided by height, for qzSF_SHAPED.
    float GetRatio() const { return m_ratio; }
    void SetRatio(float ratio) { m_ratio = ratio; }
    void SetRatio(const qzSize& shape);

    /// Whether a box sizer gives the item room. This does not show or hide any window.
    bool IsShown() const { return m_shown; }
    void Show(bool show) { m_shown = show; }

private:
    qzSize WithBorders(const qzSize& size) const;
    int BorderAt(int side) const { return (m_flag & side) ? m_border : 0; }
    void ShrinkToRatio(qzPoint& position, qzSize& size) const;

    qzWindow* m_window = nullptr;
    qzSizer* m_sizer = nullptr;
    qzSize m_size{0, 0};
    qzPoint m_position{0, 0};
    qzSize m_minSize{0, 0};
    int m_option;
    int m_border;
    int m_flag;
    bool m_shown = true;
    float m_ratio = 0;
    qzObject* m_userData;
};

using qzSizerItemList = qzTypedList<qzSizerItem>;

/// An ordered list of items and a way to place them. A sizer belongs to the window it is set on
/// or to the sizer it is added to. Deleting it never deletes a window.
class QZ_API qzSizer : public qzObject, public qzClientDataContainer {
    QZ_CLASS(qzSizer)

public:
    qzSizer();
    qzSizer(const qzSizer&) = delete;
    qzSizer& operator=(const qzSizer&) = delete;
    ~qzSizer() override;

    virtual void Add(qzWindow* window, int option = 0, int flag = 0, int border = 0,
                     qzObject* userData = nullptr);
    virtual void Add(qzSizer* sizer, int option = 0, int flag = 0, int border = 0,
                     qzObject* userData = nullptr);
    virtual void Add(int width, int height, int option = 0, int flag = 0, int border = 0,
                     qzObject* userData = nullptr);

    /// A position equal to the item count appends; one beyond that prepends.
    virtual void Insert(int before, qzWindow* window, int option = 0, int flag = 0, int border = 0,
                        qzObject* userData = nullptr);
    virtual void Insert(int before, qzSizer* sizer, int option = 0, int flag = 0, int border = 0,
                        qzObject* userData = nullptr);
    virtual void Insert(int before, int width, int height, int option = 0, int flag = 0,
                        int border = 0, qzObject* userData = nullptr);

    virtual void Prepend(qzWindow* window, int option = 0, int flag = 0, int border = 0,
                         qzObject* userData = nullptr);
    virtual void Prepend(qzSizer* sizer, int option = 0, int flag = 0, int border = 0,
                         qzObject* userData = nullptr);
    virtual void Prepend(int width, int height, int option = 0, int flag = 0, int border = 0,
                         qzObject* userData = nullptr);

    /// Removes a direct item. A window lives on; a nested sizer is deleted.
    virtual bool Remove(qzWindow* window);
    virtual bool Remove(qzSizer* sizer);
    virtual bool Remove(int position);
    virtual void Clear(bool deleteWindows = false);

    /// Destroys the windows of this sizer and of those nested in it; their items go with them.
    virtual void DeleteWindows();

    /// Places the items in the sizer's rectangle. May rely on a preceding CalcMin().
    virtual void RecalcSizes() = 0;
    virtual qzSize CalcMin() = 0;
    virtual void Layout();

    /// Gives the sizer its rectangle and lays the items out in it.
    void SetDimension(int x, int y, int width, int height);
    qzSize GetSize() const { return m_size; }
    qzPoint GetPosition() const { return m_position; }

    /// What the items need, but at least what SetMinSize() asked for.
    qzSize GetMinSize() {
        const qzSize needed = CalcMin();
        return {needed.width < m_minSize.width ? m_minSize.width : needed.width,
                needed.height < m_minSize.height ? m_minSize.height : needed.height};
    }
    void SetMinSize(int width, int height) { DoSetMinSize(width, height); }
    void SetMinSize(const qzSize& size) { DoSetMinSize(size.width, size.height); }

    /// Windows and sizers are looked for in nested sizers too. False when there is no such item.
    bool SetItemMinSize(qzWindow* window, int width, int height) {
        return DoSetItemMinSize(window, width, height);
    }
    bool SetItemMinSize(qzSizer* sizer, int width, int height) {
        return DoSetItemMinSize(sizer, width, height);
    }
    bool SetItemMinSize(int position, int width, int height) {
        return DoSetItemMinSize(position, width, height);
    }

    /// Resizes the window so that its client area holds the items, and returns the new size.
    qzSize Fit(qzWindow* window);

    /// Fits the window and makes the result its minimum size.
    void SetSizeHints(qzWindow* window);

    /// The same two for the virtual size of a scrolled window.
    void FitInside(qzWindow* window);
    void SetVirtualSizeHints(qzWindow* window);

    qzSize GetMinWindowSize(qzWindow* window);
    qzSize GetMaxWindowSize(qzWindow* window) const;
    qzSize FitSize(qzWindow* window);
    qzSize GetMinClientSize(qzWindow* window);
    qzSize GetMaxClientSize(qzWindow* window) const;
    qzSize VirtualFitSize(qzWindow* window);

    /// Shows or hides a direct item with its windows. The room is given or taken back by the next
    /// Layout().
    void Show(qzWindow* window, bool show = true);
    void Show(qzSizer* sizer, bool show = true);
    bool IsShown(const qzWindow* window) const;
    bool IsShown(const qzSizer* sizer) const;

    /// Shows or hides every window, also in nested sizers, without touching the items' own flags.
    void ShowItems(bool show);

    const qzSizerItemList& GetChildren() const { return m_children; }

protected:
    virtual void DoSetMinSize(int width, int height);
    virtual bool DoSetItemMinSize(qzWindow* window, int width, int height);
    virtual bool DoSetItemMinSize(qzSizer* sizer, int width, int height);
    virtual bool DoSetItemMinSize(int position, int width, int height);

    qzSize m_size{0, 0};
    qzPoint m_position{0, 0};
    qzSize m_minSize{0, 0};
    qzSizerItemList m_children;

private:
    int GetItemCount() const;
    qzSizerItem* FindItem(int position) const;
    qzSizerItem* FindItem(const qzWindow* window) const;
    qzSizerItem* FindItem(const qzSizer* sizer) const;
    void InsertItem(int before, qzSizerItem* item);
    bool RemoveItem(qzSizerItem* item);
};

/// A row or a column. Free space goes to the items in proportion to their options.
class QZ_API qzBoxSizer : public qzSizer {
    QZ_CLASS(qzBoxSizer)

public:
    /// `orientation` is qzHORIZONTAL or qzVERTICAL.
    explicit qzBoxSizer(int orientation) : m_orientation(orientation) {}

    void RecalcSizes() override;
    qzSize CalcMin() override;

    int GetOrientation() const { return m_orientation; }

protected:
    /// RecalcSizes() for any rectangle. A size handler may have deleted the sizer when it returns.
    void PlaceItems(qzPoint origin, qzSize size);

private:
    int m_orientation;
    int m_stretchable = 0;
    int m_fixedLength = 0;
};

/// A box sizer inside a group box. The box is a sibling of the items' windows and is not owned.
class QZ_API qzStaticBoxSizer : public qzBoxSizer {
    QZ_CLASS(qzStaticBoxSizer)

public:
    qzStaticBoxSizer(qzStaticBox* box, int orientation)
        : qzBoxSizer(orientation), m_staticBox(box) {}

    void RecalcSizes() override;
    qzSize CalcMin() override;

    qzStaticBox* GetStaticBox() const { return m_staticBox; }

private:
    qzStaticBox* m_staticBox;
};

/// Equal cells, filled row by row. Hidden items keep their cells.
class QZ_API qzGridSizer : public qzSizer {
    QZ_CLASS(qzGridSizer)

public:
    /// A count of 0 follows from the number of items. When both are given, the columns decide.
    qzGridSizer(int rows, int cols, int vgap, int hgap);
    explicit qzGridSizer(int cols, int vgap = 0, int hgap = 0);

    void RecalcSizes() override;
    qzSize CalcMin() override;

    /// The rows and columns in use. Returns the item count; when that is 0, nothing is stored.
    int CalcRowsCols(int& rows, int& cols) const;

    int GetRows() const { return m_rows; }
    void SetRows(int rows) { SetCounts(rows, m_cols); }
    int GetCols() const { return m_cols; }
    void SetCols(int cols) { SetCounts(m_rows, cols); }
    int GetVGap() const { return m_vgap; }
    void SetVGap(int gap) { m_vgap = gap; }
    int GetHGap() const { return m_hgap; }
    void SetHGap(int gap) { m_hgap = gap; }

protected:
    /// Places an item in a cell as its flags ask.
    void SetItemBounds(qzSizerItem* item, int x, int y, int width, int height);

private:
    void SetCounts(int rows, int cols);

    int m_rows = 0;
    int m_cols = 0;
    int m_vgap;
    int m_hgap;
};

/// A grid in which each row is as high, and each column as wide, as its largest item.
class QZ_API qzFlexGridSizer : public qzGridSizer {
    QZ_CLASS(qzFlexGridSizer)

public:
    using qzGridSizer::qzGridSizer;

    void RecalcSizes() override;
    qzSize CalcMin() override;

    /// Gives a row or column one share of the free space, and one more each time it is added.
    void AddGrowableRow(size_t index);
    void AddGrowableCol(size_t index);

    /// Takes one share back.
    void RemoveGrowableRow(size_t index);
    void RemoveGrowableCol(size_t index);

private:
    qzArrayInt m_rowHeights;
    qzArrayInt m_colWidths;
    qzArrayInt m_growableRows;
    qzArrayInt m_growableCols;
};
