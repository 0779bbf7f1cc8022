/*
 * Demonstrates how a program exchanges data with the desktop and which other kinds of window it
 * can open. Words live in Card windows, which are both source and target of a text drag, so they
 * travel between cards as plain text without the cards knowing of each other. DesktopPage ties
 * buttons to handlers that pass the first card's word through the clipboard, show a popup, or open
 * an MDI frame with more cards.
 */
#include "page.h"

namespace {

using namespace showcase;

/// A card with a word on it, which can be dragged to another card or into another program.
class Card : public qzWindow {
public:
    Card(qzWindow* parent, const qzString& word)
        : qzWindow(parent, qzID_ANY, qzDefaultPosition, qzSize(150, 70), qzSUNKEN_BORDER),
          m_word(word) {
        SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_WINDOW));
        // The target keeps a reference to this card and reads its drag flag, so it must not be
        // used after the card is gone.
        SetDropTarget(new Target(*this));
        Connect(qzID_ANY, qzEVT_PAINT, &Card::OnPaint);
        Connect(qzID_ANY, qzEVT_LEFT_DOWN, &Card::OnLeftDown);
    }

    const qzString& GetWord() const { return m_word; }
    void SetWord(const qzString& word) {
        m_word = word;
        Refresh();
    }

private:
    struct Target : qzTextDropTarget {
        explicit Target(Card& owner) : card(owner) {}

        bool OnTextDropped(qzCoord, qzCoord, const qzString& text) override {
            // A word dropped on the card it came from is refused. If it were accepted, the drag
            // could end as a move and OnLeftDown would then clear the word that had just been set.
            if (!card.m_isDragging)
                card.SetWord(text);
            return !card.m_isDragging;
        }

        Card& card;
    };

    void OnPaint(qzPaintEvent&) {
        qzPaintDC dc(this);
        dc.SetFont(GetFont());
        dc.DrawLabel(m_word, GetClientRect(), qzALIGN_CENTRE);
    }

    // DoDragDrop returns only when the drag is over, so the flag is set for the whole of it.
    // Dragging "Quince" to the empty card sets the word there first; the result is then
    // qzDRAG_MOVE and this card is emptied. A copy or a cancelled drag leaves it alone, and an
    // empty card starts no drag.
    void OnLeftDown(qzMouseEvent&) {
        if (m_word.IsEmpty())
            return;
        qzTextDataObject text(m_word);
        m_isDragging = true;
        if (qzDropSource(text).DoDragDrop(qzDRAG_ALLOW_MOVE) == qzDRAG_MOVE)
            SetWord("");
        m_isDragging = false;
    }

    qzString m_word;
    bool m_isDragging = false;
};

class DesktopPage : public qzPanel {
public:
    explicit DesktopPage(qzWindow* parent) : qzPanel(parent) {
        auto* column = new qzBoxSizer(qzVERTICAL);
        qzSizer* cards = MakeGroup(this, "Drag a word to move it; hold Ctrl to copy", qzHORIZONTAL);
        m_first = new Card(this, "Quince");
        // The list is evaluated from left to right, so the cards are created in the order in which
        // they are shown.
        for (Card* card : {m_first, new Card(this, "Hazel"), new Card(this, "")})
            cards->Add(card, 1, qzSF_ALL_BORDERS, kGap);
        column->Add(cards, 0, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kMargin);

        qzSizer* clipboard = MakeGroup(this, "The first card and the clipboard", qzHORIZONTAL);
        AddButton(clipboard, "&Copy", &DesktopPage::OnCopy);
        AddButton(clipboard, "&Paste", &DesktopPage::OnPaste);
        column->Add(clipboard, 0, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kMargin);

        qzSizer* windows = MakeGroup(this, "Other kinds of window", qzHORIZONTAL);
        AddButton(windows, "&Transient popup", &DesktopPage::OnPopup);
        AddButton(windows, "&MDI frame", &DesktopPage::OnMdi);
        column->Add(windows, 0, qzSF_EXPAND);
        SetContents(this, column);

        // m_popup already exists here, because its initializer at the declaration runs before the
        // body of the constructor.
        auto* note = new qzStaticText(m_popup, qzID_ANY, "Click elsewhere or press a key.",
                                      qzPoint(kMargin, kMargin));
        m_popup->SetClientSize(note->GetSize().width + 2 * kMargin,
                               note->GetSize().height + 2 * kMargin);
    }

private:
    void AddButton(qzSizer* group, const char* label, qzEventFunction handler) {
        auto* button = new qzButton(this, qzID_ANY, label);
        // The button was made with qzID_ANY, so the identifier to connect must be read back from
        // it.
        Connect(button->GetId(), qzEVT_COMMAND_BUTTON_CLICKED, handler);
        group->Add(button, 0, qzSF_ALL_BORDERS, kGap);
    }

    void OnCopy(qzCommandEvent&) {
        auto* text = new qzTextDataObject(m_first->GetWord());
        // The text still belongs to this method when the clipboard refuses it, and is deleted only
        // then.
        if (!qzTheClipboard->SetData(text))
            delete text;
    }

    void OnPaste(qzCommandEvent&) {
        // When the clipboard yields no text, the card keeps its word.
        if (qzTextDataObject text; qzTheClipboard->GetData(text))
            m_first->SetWord(text.GetText());
    }

    void OnPopup(qzCommandEvent& event) {
        const qzWindow* button = FindWindow(event.GetId());
        // Takes the button's top left corner on the screen and its height, so that the popup can
        // open clear of the button that was pressed.
        m_popup->Position(button->ClientToScreen(qzPoint()), qzSize(0, button->GetSize().height));
        m_popup->Popup();
    }

    void OnMdi(qzCommandEvent&) {
        auto* frame = new qzMDIParentFrame(qzGetTopLevelParent(this), qzID_ANY, "Three documents",
                                           qzDefaultPosition, qzSize(560, 400));
        frame->SetMenuBar(new qzMenuBar);
        frame->Centre();
        frame->Show();
        for (const char* word : {"Medlar", "Damson", "Sloe"})
            new Card(new qzMDIChildFrame(frame, qzID_ANY, word), word);
    }

    Card* m_first;
    qzPopupTransientWindow* m_popup = new qzPopupTransientWindow(this, qzSIMPLE_BORDER);
};

qzWindow* Build(qzWindow* parent) {
    return new DesktopPage(parent);
}

const Page kPage("Desktop", "Drag and drop, the clipboard, popups and MDI frames.", Build);

} // namespace
