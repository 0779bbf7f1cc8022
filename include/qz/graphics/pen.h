/// \file
/// Pens, which draw lines and outlines.
#pragma once

#include <qz/graphics/colour.h>
#include <qz/graphics/gdi_object.h>
#include <qz/graphics/tool_styles.h>

class qzBitmap;
class qzPenRefData;

constexpr int qzJOIN_BEVEL = 120;
constexpr int qzJOIN_MITER = 121;
constexpr int qzJOIN_ROUND = 122;

constexpr int qzCAP_ROUND = 130;
constexpr int qzCAP_PROJECTING = 131;
constexpr int qzCAP_BUTT = 132;

/// The length of a dash or a gap, in pen widths.
using qzDash = signed char;

/// The Windows pen is made at construction and again by every setter. The getters of a pen without
/// data answer 0, null or qzNullColour.
class QZ_API qzPen : public qzGDIObject {
    QZ_CLASS(qzPen)

public:
    qzPen() = default;
    /// Widths 0 and 1 both give the thinnest pen.
    qzPen(const qzColour& colour, int width = 1, int style = qzSOLID);
    qzPen(const qzBitmap& stipple, int width);

    bool RealizeResource() override;
    bool FreeResource(bool force = false) override;
    bool IsFree() const override;
    QZHANDLE GetResourceHandle() const override;
    virtual bool Ok() const { return GetRefData() != nullptr; }

    const qzColour& GetColour() const;
    int GetWidth() const;
    int GetStyle() const;
    int GetJoin() const;
    int GetCap() const;
    /// Returns the number of dashes.
    int GetDashes(const qzDash** dashes) const;
    qzBitmap* GetStipple() const;

    void SetColour(const qzColour& colour);
    void SetColour(unsigned char red, unsigned char green, unsigned char blue);
    void SetWidth(int width);
    void SetStyle(int style);
    /// Also sets the style qzSTIPPLE.
    void SetStipple(const qzBitmap& stipple);
    /// For qzUSER_DASH. The array is not copied: keep it as long as the pen or a copy of it lives.
    void SetDashes(int count, const qzDash* dashes);
    void SetJoin(int join);
    void SetCap(int cap);

    /// Whether both share one record.
    bool operator==(const qzPen& other) const { return GetRefData() == other.GetRefData(); }
    bool operator!=(const qzPen& other) const { return !(*this == other); }

protected:
    /// Gives the pen a fresh copy of its record, without a Windows pen.
    void Unshare();

private:
    qzPenRefData* GetPenData() const;
    template <typename Edit>
    void Change(Edit edit);
};

extern QZ_API qzPen qzNullPen;
