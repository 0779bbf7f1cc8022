/// \file
/// The tip of the day.
#pragma once

#include <qz/streams/text_file.h>
#include <qz/windowing/dialog.h>

class qzCheckBox;
class qzTextCtrl;

/// Hands out one tip after another.
class QZ_API qzTipProvider {
public:
    explicit qzTipProvider(unsigned tipIndex = 0) : m_tipIndex(tipIndex) {}

    virtual qzString GetTip() = 0;
    /// Sees each line before it is judged, so it can turn one into a comment or a blank to skip it.
    virtual qzString PreprocessTip(const qzString& tip) { return tip; }
    virtual ~qzTipProvider() = default;

    /// The index to store and to start from in the next run.
    unsigned GetTipIndex() const { return m_tipIndex; }

protected:
    unsigned m_tipIndex;
};

/// Takes the lines of a text file in turn, starting over after the last. Blank lines and those that
/// begin with "#" are passed over, and _("...") around a tip is removed.
class QZ_API qzFileTipProvider : public qzTipProvider {
public:
    /// Reads the whole file now.
    qzFileTipProvider(const qzString& fileName, unsigned tipIndex);

    qzString GetTip() override;

private:
    qzString NextLine();

    qzTextFile m_tipFile;
};

/// Has no tips.
class QZ_API qzRegTipProvider : public qzTipProvider {
public:
    using qzTipProvider::qzTipProvider;

    qzString GetTip() override { return {}; }
};

class QZ_API qzTipDialog : public qzDialog {
    QZ_HAS_EVENT_TABLE

public:
    /// The provider stays the caller's and must outlive the dialog.
    qzTipDialog(qzWindow* parent, qzTipProvider* provider, bool showAtStartup = true);

    /// The state of the check box.
    bool ShowsTipsAtStartup() const;

    void OnNextTip(qzCommandEvent& event);

private:
    qzSizer* CreateBottomRow(bool showAtStartup);
    qzSizer* CreateHeading();
    void CreateTipText();

    qzTipProvider* m_provider;
    qzTextCtrl* m_tipText = nullptr;
    qzCheckBox* m_startupCheck = nullptr;
};

/// A qzFileTipProvider, which the caller owns.
QZ_API qzTipProvider* qzCreateFileTipProvider(const qzString& fileName, unsigned tipIndex);

/// Runs a qzTipDialog and tells whether the user wants tips at the next start.
QZ_API bool qzShowTip(qzWindow* parent, qzTipProvider* provider, bool showAtStartup = true);
