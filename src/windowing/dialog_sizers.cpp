// The bridge from dialogs up to the controls of their standard layouts.
#include <qz/windowing/dialog.h>

#include <qz/controls/button.h>
#include <qz/controls/static_text.h>
#include <qz/core/translate.h>
#include <qz/graphics/stock.h>
#include <qz/windowing/sizer.h>
#include <qz/windowing/system_settings.h>

#include <string>
#include <string_view>

namespace {

constexpr int kSmallScreenMargin = 25;
constexpr int kBlankLineWidth = 5;
constexpr int kButtonMargin = 6;
constexpr int kRowGap = 10;

bool IsScreenSmall() {
    return qzSystemSettings::GetScreenType() < qzSCREEN_COMPACT;
}

/// A label that shows the text as it is, without a mnemonic.
qzString ToLabel(std::string_view text) {
    qzString label(text.data(), text.size());
    label.Replace("&", "&&");
    return label;
}

/// Turns lines of text into a column of static texts.
class TextColumn {
public:
    explicit TextColumn(qzWindow* parent)
        : m_parent(parent), m_font(parent->GetFont().Ok() ? parent->GetFont() : *qzSWISS_FONT) {}

    qzSizer* GetSizer() const { return m_sizer; }

    void AddLine(std::string_view line) {
        if (line.empty())
            m_sizer->Add(kBlankLineWidth, Measure("H").height);
        else
            m_sizer->Add(new qzStaticText(m_parent, qzID_ANY, ToLabel(line)));
    }

    /// Breaks after the last space before the text passes `width`, or else right there.
    void AddWrappedLine(std::string_view line, int width) {
        for (size_t length = 1; length <= line.size(); ++length) {
            if (Measure(line.substr(0, length)).width <= width)
                continue;

            const size_t space = line.rfind(' ', length - 1);
            const size_t taken = space == line.npos ? length : space + 1;
            AddLine(line.substr(0, taken));
            line.remove_prefix(taken);
            length = 0;
        }
        AddLine(line);
    }

private:
    qzSize Measure(std::string_view text) const {
        qzSize size;
        m_parent->GetTextExtent(ToLabel(text), &size.width, &size.height, nullptr, nullptr,
                                &m_font);
        return size;
    }

    qzWindow* m_parent;
    qzFont m_font;
    qzSizer* m_sizer = new qzBoxSizer(qzVERTICAL);
};

struct StandardButton {
    long flag;
    int id;
    const char* label;
};

constexpr StandardButton kStandardButtons[] = {
    {qzYES, qzID_YES, "Yes"},
    {qzNO, qzID_NO, "No"},
    {qzOK, qzID_OK, "OK"},
    {qzFORWARD, qzID_FORWARD, "Forward"},
    {qzBACKWARD, qzID_BACKWARD, "Backward"},
    {qzSETUP, qzID_SETUP, "Setup"},
    {qzMORE, qzID_MORE, "More..."},
    {qzHELP, qzID_HELP, "Help"},
    {qzCANCEL, qzID_CANCEL, "Cancel"},
};

long ChooseDefaultButton(long flags) {
    if (flags & qzNO_DEFAULT)
        return qzNO;
    return (flags & qzOK) ? qzOK : qzYES;
}

} // namespace

qzSizer* qzDialogBase::CreateTextSizer(const qzString& message) {
    const bool wrap = IsScreenSmall();
    const int width = qzSystemSettings::GetMetric(qzSYS_METRIC_SCREEN_WIDTH) - kSmallScreenMargin;
    std::string text(message.c_str(), message.Len());
    if (wrap)
        text += '\n';

    TextColumn column(this);
    for (std::string_view rest = text; !rest.empty();) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        if (wrap)
            column.AddWrappedLine(line, width);
        else
            column.AddLine(line);
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    }
    return column.GetSizer();
}

qzSizer* qzDialogBase::CreateButtonSizer(long flags) {
    auto* rows = new qzBoxSizer(IsScreenSmall() ? qzVERTICAL : qzHORIZONTAL);
    auto* answers = (flags & qzYES_NO) ? new qzBoxSizer(qzHORIZONTAL) : nullptr;
    if (answers)
        rows->Add(answers, 0, qzSF_BOTTOM_BORDER, kRowGap);
    auto* others = new qzBoxSizer(qzHORIZONTAL);
    rows->Add(others);

    if ((flags & qzYES_NO) != qzYES_NO)
        flags |= qzOK;

    qzButton* defaultButton = nullptr;
    for (const StandardButton& standard : kStandardButtons) {
        if (!(flags & standard.flag))
            continue;

        auto* button = new qzButton(this, standard.id, qzTranslate(standard.label),
                                    qzDefaultPosition, qzDefaultSize, qzCLIP_SIBLINGS);
        qzSizer* row = (standard.flag & qzYES_NO) ? answers : others;
        row->Add(button, 0, qzSF_LEFT_BORDER | qzSF_RIGHT_BORDER, kButtonMargin);
        if (standard.flag == ChooseDefaultButton(flags))
            defaultButton = button;
    }

    if (defaultButton) {
        defaultButton->SetDefault();
        defaultButton->SetFocus();
    }
    return rows;
}
