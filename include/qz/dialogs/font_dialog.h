/// \file
/// The system's font dialog.
#pragma once

#include <qz/graphics/colour.h>
#include <qz/graphics/font.h>
#include <qz/graphics/native_encoding.h>
#include <qz/windowing/dialog.h>

/// What the font dialog offers and what the user chose.
class QZ_API qzFontData : public qzObject {
    QZ_CLASS(qzFontData)

public:
    /// Not set at first. Setting one shows the effects whatever SetEnableEffects() says.
    const qzColour& GetColour() const { return m_fontColour; }
    void SetColour(const qzColour& colour) { m_fontColour = colour; }

    bool GetShowHelp() const { return m_showHelp; }
    void SetShowHelp(bool show) { m_showHelp = show; }
    /// False offers only fonts of the ANSI character set.
    bool GetAllowSymbols() const { return m_allowSymbols; }
    void SetAllowSymbols(bool allow) { m_allowSymbols = allow; }
    /// The controls for underlining, striking out and the colour.
    bool GetEnableEffects() const { return m_enableEffects; }
    void SetEnableEffects(bool enable) { m_enableEffects = enable; }

    /// The dialog opens at the initial font. A face that Windows maps to another, as it maps "MS
    /// Shell Dlg", the face of a control's font that the program never set, is shown, and chosen
    /// on OK, as the face that Windows draws it with. A face that is not installed at all opens,
    /// as a dialog without an initial font does, at the first face of the list in its smallest
    /// size.
    const qzFont& GetInitialFont() const { return m_initialFont; }
    void SetInitialFont(const qzFont& font) { m_initialFont = font; }
    const qzFont& GetChosenFont() const { return m_chosenFont; }
    void SetChosenFont(const qzFont& font) { m_chosenFont = font; }

    /// In points; 0 is no limit.
    int GetMinSize() const { return m_minSize; }
    int GetMaxSize() const { return m_maxSize; }
    void SetSizeRange(int minSize, int maxSize) {
        m_minSize = minSize;
        m_maxSize = maxSize;
    }

    /// Carried for the font mapper; the dialog does not read it.
    qzFontEncoding GetEncoding() const { return m_encoding; }
    void SetEncoding(qzFontEncoding encoding) { m_encoding = encoding; }
    /// Receives the face name and the character set of the chosen font.
    qzNativeEncodingInfo& GetEncodingInfo() { return m_encodingInfo; }
    const qzNativeEncodingInfo& GetEncodingInfo() const { return m_encodingInfo; }

private:
    qzColour m_fontColour;
    bool m_showHelp = false;
    bool m_allowSymbols = true;
    bool m_enableEffects = true;
    qzFont m_initialFont;
    qzFont m_chosenFont;
    int m_minSize = 0;
    int m_maxSize = 0;
    qzFontEncoding m_encoding = qzFONTENCODING_SYSTEM;
    qzNativeEncodingInfo m_encodingInfo;
};

class QZ_API qzFontDialogBase : public qzDialog {
public:
    qzFontDialogBase() = default;
    /// Copies the data. The parent must outlive the dialog.
    explicit qzFontDialogBase(qzWindow* parent, const qzFontData& data = {});

    qzFontData& GetFontData() { return m_fontData; }
    const qzFontData& GetFontData() const { return m_fontData; }

protected:
    virtual bool DoCreate(qzWindow* parent);

    qzFontData m_fontData;
};

/// It has a native window only during ShowModal().
class QZ_API qzFontDialog : public qzFontDialogBase {
    QZ_CLASS(qzFontDialog)

public:
    qzFontDialog() = default;
    explicit qzFontDialog(qzWindow* parent, const qzFontData& data = {})
        : qzFontDialogBase(parent, data) {}

    /// qzID_OK, or qzID_CANCEL with the data unchanged.
    int ShowModal() override;
};

/// An invalid font if the user cancels. See qzFontData::GetInitialFont() for where it opens.
QZ_API qzFont qzGetFontFromUser(qzWindow* parent = nullptr, const qzFont& initial = qzNullFont);
