/// \file
/// The objects that draw the cells of a grid.
#pragma once

#include <qz/core/geometry.h>
#include <qz/core/string_array.h>
#include <qz/grid/cell_worker.h>
#include <qz/system/date_time.h>

class qzDC;
class qzGrid;
class qzGridCellAttr;

class QZ_API qzGridCellRenderer : public qzGridCellWorker {
public:
    /// Fills the background; an override calls this first.
    virtual void Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, const qzRect& rect, int row,
                      int col, bool isSelected);
    /// The room that the cell's contents need.
    virtual qzSize GetBestSize(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, int row, int col) = 0;
    /// Client data is not copied.
    virtual qzGridCellRenderer* Clone() const = 0;
};

/// Text that is too wide spills into the empty cells on its right, if the attribute allows. Draw()
/// asks the table for the value once; GetBestSize() called for the same cell meanwhile reuses it.
class QZ_API qzGridCellStringRenderer : public qzGridCellRenderer {
public:
    void Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, const qzRect& rect, int row, int col,
              bool isSelected) override;
    qzSize GetBestSize(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, int row, int col) override;
    qzGridCellRenderer* Clone() const override;

    void SetTextColoursAndFont(const qzGrid& grid, const qzGridCellAttr& attr, qzDC& dc,
                               bool isSelected) const;
    qzSize DoGetBestSize(const qzGridCellAttr& attr, qzDC& dc, const qzString& text) const;

protected:
    /// Draws the background and a text that stays inside the cell.
    void DrawConfined(const qzGrid& grid, const qzGridCellAttr& attr, qzDC& dc, const qzRect& rect,
                      const qzString& text, int horizontalAlign, bool isSelected) const;

private:
    struct DrawnCell {
        const qzGrid* grid;
        int row;
        int col;
        const qzString* value;
    };

    bool DrawOverflow(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, const qzRect& rect, int row,
                      int col, const qzString& text);

    /// The cell that Draw() is busy with.
    const DrawnCell* m_drawn = nullptr;
};

/// Always right-aligned.
class QZ_API qzGridCellNumberRenderer : public qzGridCellStringRenderer {
public:
    void Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, const qzRect& rect, int row, int col,
              bool isSelected) override;
    qzSize GetBestSize(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, int row, int col) override;
    qzGridCellRenderer* Clone() const override;

    qzString GetString(const qzGrid& grid, int row, int col) const;
};

/// Always right-aligned. A text that is not a number is shown as it is.
class QZ_API qzGridCellFloatRenderer : public qzGridCellStringRenderer {
public:
    /// As in printf(); -1 is none. A width without a precision shows no decimals.
    explicit qzGridCellFloatRenderer(int width = -1, int precision = -1)
        : m_width(width), m_precision(precision) {}

    /// "width,precision"; either may be left out.
    void SetParameters(const qzString& params) override;
    void Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, const qzRect& rect, int row, int col,
              bool isSelected) override;
    qzSize GetBestSize(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, int row, int col) override;
    qzGridCellRenderer* Clone() const override;

    int GetWidth() const { return m_width; }
    void SetWidth(int width);
    int GetPrecision() const { return m_precision; }
    void SetPrecision(int precision);
    qzString GetString(const qzGrid& grid, int row, int col) const;

private:
    int m_width;
    int m_precision;
    mutable qzString m_format;
};

/// A check mark. As text, everything but "" and "0" is true.
class QZ_API qzGridCellBoolRenderer : public qzGridCellRenderer {
public:
    void Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, const qzRect& rect, int row, int col,
              bool isSelected) override;
    qzSize GetBestSize(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, int row, int col) override;
    qzGridCellRenderer* Clone() const override;

private:
    static qzSize ms_sizeCheckMark;
};

/// Shows a qzGRID_TYPE_DATE_TIME value, or a text that the input format can read.
class QZ_API qzGridCellDateTimeRenderer : public qzGridCellStringRenderer {
public:
    explicit qzGridCellDateTimeRenderer(const qzString& outputFormat = "%c",
                                        const qzString& inputFormat = "%c")
        : m_inputFormat(inputFormat), m_outputFormat(outputFormat) {}

    /// The output format.
    void SetParameters(const qzString& params) override;
    void Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, const qzRect& rect, int row, int col,
              bool isSelected) override;
    qzSize GetBestSize(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, int row, int col) override;
    qzGridCellRenderer* Clone() const override;

    qzString GetString(const qzGrid& grid, int row, int col) const;

private:
    qzString m_inputFormat;
    qzString m_outputFormat;
    qzDateTime m_defaultDate = qzDefaultDateTime;
    qzDateTime::TimeZone m_zone = qzDateTime::ZoneLocal;
};

/// Shows the choice whose index the table gives as a long; without such a choice, the index.
class QZ_API qzGridCellEnumRenderer : public qzGridCellStringRenderer {
public:
    explicit qzGridCellEnumRenderer(const qzString& choices = qzString());

    /// The choices, separated by commas.
    void SetParameters(const qzString& params) override;
    void Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, const qzRect& rect, int row, int col,
              bool isSelected) override;
    qzSize GetBestSize(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, int row, int col) override;
    qzGridCellRenderer* Clone() const override;

    qzString GetString(const qzGrid& grid, int row, int col) const;

private:
    qzArrayString m_choices;
};

/// Breaks the text into lines between words. Its best size is a block that is wider than high.
class QZ_API qzGridCellAutoWrapStringRenderer : public qzGridCellStringRenderer {
public:
    void Draw(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, const qzRect& rect, int row, int col,
              bool isSelected) override;
    qzSize GetBestSize(qzGrid& grid, qzGridCellAttr& attr, qzDC& dc, int row, int col) override;
    qzGridCellRenderer* Clone() const override;

    /// Every word is followed by a blank.
    qzArrayString GetTextLines(const qzGrid& grid, qzDC& dc, const qzGridCellAttr& attr,
                               const qzRect& rect, int row, int col) const;
};
