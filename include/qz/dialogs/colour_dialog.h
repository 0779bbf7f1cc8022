/// \file
/// The system's colour dialog.
#pragma once

#include <qz/graphics/colour.h>
#include <qz/windowing/dialog.h>

/// What the colour dialog shows first and what the user chose. It starts with black, and with white
/// for every custom colour.
class QZ_API qzColourData : public qzObject {
    QZ_CLASS(qzColourData)

public:
    static constexpr int CustomColourCount = 16;

    qzColourData();

    const qzColour& GetColour() const { return m_dataColour; }
    void SetColour(const qzColour& colour) { m_dataColour = colour; }

    /// An index out of range reads black and writes nothing.
    qzColour GetCustomColour(int index) const;
    void SetCustomColour(int index, const qzColour& colour);

    /// Whether the dialog opens with the part for mixing colours.
    bool GetChooseFull() const { return m_chooseFull; }
    void SetChooseFull(bool full) { m_chooseFull = full; }

private:
    qzColour m_dataColour;
    qzColour m_custColours[CustomColourCount];
    bool m_chooseFull = false;
};

/// It has a native window only during ShowModal(). Its title and position can be set beforehand.
class QZ_API qzColourDialog : public qzDialog {
    QZ_CLASS(qzColourDialog)

public:
    qzColourDialog() = default;
    explicit qzColourDialog(qzWindow* parent, const qzColourData* data = nullptr);

    /// Copies the data. The parent must outlive the dialog.
    bool Create(qzWindow* parent, const qzColourData* data = nullptr);

    qzColourData& GetColourData() { return m_colourData; }
    const qzColourData& GetColourData() const { return m_colourData; }

    /// An empty title leaves the system's.
    void SetTitle(const qzString& title) override { m_title = title; }
    qzString GetTitle() const override { return m_title; }

    /// qzID_OK or qzID_CANCEL. Changes to the custom colours are kept either way.
    int ShowModal() override;

protected:
    void DoGetPosition(int* x, int* y) const override;
    void DoGetSize(int* width, int* height) const override;
    void DoGetClientSize(int* width, int* height) const override;
    void DoSetSize(int x, int y, int width, int height, int flags) override;

private:
    qzColourData m_colourData;
    qzString m_title;
    qzPoint m_pos = qzDefaultPosition;
};

/// An unset colour if the user cancels.
QZ_API qzColour qzGetColourFromUser(qzWindow* parent = nullptr,
                                    const qzColour& initial = qzNullColour);
