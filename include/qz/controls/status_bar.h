#pragma once

#include <qz/core/string_array.h>
#include <qz/windowing/bar_styles.h>
#include <qz/windowing/window.h>

/// A strip of text fields, native or self-drawn. A field that does not exist is ignored.
class QZ_API qzStatusBarBase : public qzWindow {
public:
    ~qzStatusBarBase() override;

    /// A new count without widths makes the fields equally wide.
    virtual void SetFieldsCount(int count = 1, const int* widths = nullptr);
    int GetFieldsCount() const { return m_fieldCount; }

    virtual void SetStatusText(const qzString& text, int field = 0) = 0;
    virtual qzString GetStatusText(int field = 0) const = 0;
    /// Shows a text until PopStatusText() brings the previous one back. Calls nest.
    void PushStatusText(const qzString& text, int field = 0);
    void PopStatusText(int field = 0);

    /// One width for each field: pixels, or if negative a share of the room that is left.
    virtual void SetStatusWidths(int count, const int widths[]);
    /// The widths of the fields, in pixels, if they have `total` pixels between them.
    qzArrayInt CalculateAbsWidths(qzCoord total) const;
    virtual bool GetFieldRect(int field, qzRect& rect) const = 0;

    /// Makes the fields at least this high.
    virtual void SetMinHeight(int height) = 0;
    virtual int GetBorderX() const = 0;
    virtual int GetBorderY() const = 0;

    bool AcceptsFocus() const override;

protected:
    qzStatusBarBase();

    bool IsValidField(int field) const { return field >= 0 && field < m_fieldCount; }
    /// Changes the count and drops the widths, and the saved texts of the fields that go.
    void ResizeFields(int count);
    void FreeWidths() { m_widths.Clear(); }

    bool CountsForParentBestSize() const override;

private:
    int m_fieldCount = 0;
    /// Empty for equal widths.
    qzArrayInt m_widths;
    /// For each field, the texts that PushStatusText() has covered, the latest last.
    qzObjectArray<qzArrayString> m_stacks;
};

/// The status bar of Windows. Frames make theirs with CreateStatusBar().
class QZ_API qzStatusBar : public qzStatusBarBase {
    QZ_CLASS(qzStatusBar)

public:
    qzStatusBar();
    explicit qzStatusBar(qzWindow* parent, qzWindowID id = qzID_ANY,
                         long style = qzSTATUS_SIZE_GRIP,
                         const qzString& name = qzStatusLineNameStr);

    /// The new bar has one field.
    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, long style = qzSTATUS_SIZE_GRIP,
                const qzString& name = qzStatusLineNameStr);

    void SetFieldsCount(int count = 1, const int* widths = nullptr) override;
    /// The native bar holds the texts and places of the first 256 fields only: later fields have
    /// neither.
    void SetStatusText(const qzString& text, int field = 0) override;
    qzString GetStatusText(int field = 0) const override;
    void SetStatusWidths(int count, const int widths[]) override;
    bool GetFieldRect(int field, qzRect& rect) const override;
    void SetMinHeight(int height) override;
    int GetBorderX() const override;
    int GetBorderY() const override;

protected:
    void SetFieldsWidth();
    void DoMoveWindow(int x, int y, int width, int height) override;
    /// Keeps a copy of each text that the native bar is given, by this class or by other code.
    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;

private:
    bool IsNativeField(int field) const;
    void KeepText(QZWPARAM wParam, const qzString& text);

    /// What each field was given: the native bar counts a text's length in 16 bits, so that it
    /// cannot tell a longer one back.
    qzArrayString m_texts;
};
