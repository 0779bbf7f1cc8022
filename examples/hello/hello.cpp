// The smallest useful program: a frame with a label and a button that answers.
#include <qz/qz.h>

class HelloFrame : public qzFrame {
public:
    HelloFrame() : qzFrame(nullptr, qzID_ANY, "Hello") {
        auto* panel = new qzPanel(this);
        auto* column = new qzBoxSizer(qzVERTICAL);
        // Proportion 1 gives the label the spare height, while the button, with 0, keeps its own.
        column->Add(new qzStaticText(panel, qzID_ANY, "This window is made with Quazelkit."), 1,
                    qzSF_CENTRE | qzSF_ALL_BORDERS, 30);
        column->Add(new qzButton(panel, qzID_OK, "&Say hello"), 0, qzSF_CENTRE | qzSF_BOTTOM_BORDER,
                    20);
        panel->SetSizer(column);
        // The frame's size is worked out from the items, so both must be in the column by now.
        column->SetSizeHints(this);

        Connect(qzID_OK, qzEVT_COMMAND_BUTTON_CLICKED, &HelloFrame::OnSayHello);
    }

private:
    void OnSayHello(qzCommandEvent&) {
        qzMessageBox("Hello, world!", "Hello", qzOK | qzICON_INFORMATION, this);
    }
};

class HelloApp : public qzApp {
    // The result of Show decides whether the program goes on. No pointer is kept, as a frame
    // deletes itself after it is closed.
    bool OnInit() override { return (new HelloFrame)->Show(); }
};

QZ_APPLICATION(HelloApp)
