#include <qz/core/app_base.h>
#include <qz/windowing/clipboard.h>
#include <qz/windowing/metafile_data_object.h>

#include "support/child_program.h"
#include "support/gui.h"
#include "support/import_hook.h"
#include "support/log_capture.h"
#include "support/ole.h"
#include "support/pictures.h"

using namespace qz::test;

namespace {

/// The peer, run from another thread while this one goes on.
class RunningPeer {
public:
    explicit RunningPeer(const char* action)
        : m_action(action), m_thread(::CreateThread(nullptr, 0, Main, this, 0, nullptr)) {}

    /// The peer sends messages to the owner of the clipboard, so this thread keeps answering.
    std::string Finish() {
        EXPECT_TRUE(
            WaitUntil([&] { return ::WaitForSingleObject(m_thread, 0) == WAIT_OBJECT_0; }, 60000));
        EXPECT_EQ(m_result.exitCode, 0);
        return m_result.output;
    }

private:
    static DWORD WINAPI Main(void* argument) {
        RunningPeer& peer = *static_cast<RunningPeer*>(argument);
        peer.m_result = RunProgram("clipboard_peer.exe", peer.m_action);
        return 0;
    }

    const char* m_action;
    ProgramResult m_result;
    const qz::UniqueHandle m_thread;
};

std::string RunPeer(const char* action) {
    return RunningPeer(action).Finish();
}

class Clipboard : public FrameTest {
protected:
    Clipboard() { qzTheApp->SetTopWindow(frame); }
    ~Clipboard() override { qzTheClipboard->Clear(); }

    const qzDataFormat record{"Test record"};
};

} // namespace

TEST_F(Clipboard, AnotherProgramPastesWhatWasCopied) {
    auto* files = new qzFileDataObject;
    files->AddFile("c:\\one");
    files->AddFile("c:\\two words");
    auto* bytes = new qzCustomDataObject(record);
    bytes->SetData(4, "ours");
    auto* all = new qzDataObjectComposite;
    all->Add(new qzTextDataObject("hello"));
    all->Add(files);
    all->Add(new qzBitmapDataObject(Picture("GR")));
    all->Add(bytes);

    ASSERT_TRUE(qzTheClipboard->SetData(all));
    EXPECT_TRUE(qzTheClipboard->SetData(nullptr));
    EXPECT_FALSE(qzTheClipboard->AddData(nullptr));
    EXPECT_EQ(RunPeer("paste"),
              "text hello\nfile c:\\one\nfile c:\\two words\npixels 00FF00 0000FF\nrecord ours\n");
}

TEST_F(Clipboard, WhatAnotherProgramCopiedIsPasted) {
    RunPeer("copy");
    qzFileDataObject files;
    ASSERT_TRUE(qzTheClipboard->GetData(files));
    ASSERT_EQ(files.GetFilenames().GetCount(), 2u);
    EXPECT_EQ(files.GetFilenames()[1], "d:\\b");

    qzBitmapDataObject dib;
    qzBitmapDataObject2 handle;
    for (qzBitmapDataObjectBase* picture : std::vector<qzBitmapDataObjectBase*>{&dib, &handle}) {
        EXPECT_TRUE(qzTheClipboard->GetData(*picture)) << picture->GetFormat();
        EXPECT_EQ(Letters(picture->GetBitmap().ConvertToImage()), "RB");
    }

    qzCustomDataObject bytes(record);
    ASSERT_TRUE(qzTheClipboard->GetData(bytes));
    EXPECT_EQ(std::string(static_cast<char*>(bytes.GetData()), bytes.GetSize()), "peer");

    // Of two formats that suit, only the one that the clipboard lists first is taken.
    auto* picture = new qzBitmapDataObject2;
    auto* text = new qzTextDataObject;
    qzDataObjectComposite either;
    either.Add(picture);
    either.Add(text);
    ASSERT_TRUE(qzTheClipboard->GetData(either));
    EXPECT_EQ(text->GetText(), "from the peer");
    EXPECT_FALSE(picture->GetBitmap().Ok());

    qzEnhMetaFileDataObject absent;
    EXPECT_FALSE(qzTheClipboard->GetData(absent));
}

TEST_F(Clipboard, AtExitOnlyOwnUnflushedDataIsCleared) {
    struct Watched : qzTextDataObject {
        explicit Watched(bool& deleted) : qzTextDataObject("ours"), flag(deleted) {}
        ~Watched() override { flag = true; }
        bool& flag;
    };
    const auto textAfterExit = [](const std::function<void(qzClipboard&)>& meanwhile) {
        static bool deleted;
        deleted = false;
        {
            qzClipboard clipboard;
            clipboard.AddData(new Watched(deleted));
            EXPECT_FALSE(deleted);
            meanwhile(clipboard);
        }
        qzTextDataObject text;
        qzTheClipboard->GetData(text);
        qzTheClipboard->Clear();
        EXPECT_TRUE(deleted);
        return text.GetText();
    };
    EXPECT_EQ(textAfterExit([](qzClipboard&) {}), "");
    EXPECT_EQ(textAfterExit([](qzClipboard& clipboard) { clipboard.Flush(); }), "ours");
    EXPECT_EQ(textAfterExit([](qzClipboard&) { RunPeer("copy"); }), "from the peer");
}

TEST_F(Clipboard, CopyingAndPastingWaitForAnotherProgramThatHasItOpen) {
    const auto whileHeld = [](const std::function<bool()>& action) {
        RunningPeer peer("hold");
        EXPECT_TRUE(WaitUntil([] { return ::GetOpenClipboardWindow() != nullptr; }, 60000));
        const bool done = action();
        peer.Finish();
        return done;
    };
    LogCapture log;
    EXPECT_TRUE(whileHeld([] { return qzTheClipboard->SetData(new qzTextDataObject("held")); }));
    qzTextDataObject text;
    EXPECT_TRUE(whileHeld([&] { return qzTheClipboard->GetData(text); }));
    EXPECT_EQ(text.GetText(), "held");
    EXPECT_TRUE(whileHeld([] { return qzOpenClipboard(); }));
    EXPECT_TRUE(qzCloseClipboard());
    EXPECT_EQ(log.Text(), "");
}

TEST_F(Clipboard, WhatThisThreadHoldsOpenItselfIsNotWaitedFor) {
    static int tries;
    const auto countTries = +[](IDataObject* data) -> HRESULT {
        ++tries;
        return ::OleSetClipboard(data);
    };
    ASSERT_TRUE(qzOpenClipboard());
    const ImportHook hook("qz24core.dll", "OleSetClipboard", countTries);
    ASSERT_TRUE(hook.IsInstalled());
    const LogCapture log;
    auto* const text = new qzTextDataObject("refused");
    EXPECT_FALSE(qzTheClipboard->SetData(text));
    delete text;
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(log.Contains("Failed to put data on the clipboard"));
    EXPECT_TRUE(qzCloseClipboard());
}

TEST_F(Clipboard, TheFunctionsWorkBothWays) {
    const qzBitmap picture(Picture("GR"));
    for (const unsigned format : {CF_BITMAP, CF_DIB}) {
        ASSERT_TRUE(qzOpenClipboard() && qzOpenClipboard() && qzEmptyClipboard());
        EXPECT_TRUE(qzSetClipboardData(CF_OEMTEXT, "plain"));
        EXPECT_TRUE(qzSetClipboardData(format, &picture));
        EXPECT_TRUE(qzCloseClipboard());
        EXPECT_FALSE(qzCloseClipboard());
        EXPECT_EQ(RunPeer("paste"), "text plain\npixels 00FF00 0000FF\n");
    }

    RunPeer("copy");
    ASSERT_TRUE(qzOpenClipboard());
    long length = 0;
    const std::unique_ptr<char[]> text(static_cast<char*>(qzGetClipboardData(CF_TEXT, &length)));
    EXPECT_STREQ(text.get(), "from the peer");
    EXPECT_EQ(length, 14);
    EXPECT_EQ(text[length], '\0');
    const std::unique_ptr<qzBitmap> bitmap(static_cast<qzBitmap*>(qzGetClipboardData(CF_BITMAP)));
    EXPECT_EQ(Letters(bitmap->ConvertToImage()), "RB");
    EXPECT_EQ(bitmap->GetDepth(), 32);
    void* block = qzGetClipboardData(record, &length);
    EXPECT_EQ(std::string(static_cast<char*>(block), length), Longs({8}) + "peer");
    std::free(block);

    LogCapture log;
    EXPECT_EQ(qzGetClipboardData(CF_DIB), nullptr);
    EXPECT_FALSE(qzSetClipboardData(record, "x"));
    EXPECT_EQ(log.Text(), "Unsupported clipboard format.\nUnsupported clipboard format.");
    EXPECT_EQ(qzGetClipboardData(CF_WAVE), nullptr);
    EXPECT_TRUE(log.Contains("Failed to retrieve data from the clipboard."));
    qzCloseClipboard();
}

TEST_F(Clipboard, MetafilesTravelInTheNewFormatAndTheOld) {
    qzEnhMetaFileDC dc("", 100, 50);
    dc.DrawLine(0, 0, 100, 50);
    const std::unique_ptr<qzEnhMetaFile> drawing(dc.Close());
    EXPECT_FALSE(qzEnhMetaFile().SetClipboard());
    ASSERT_TRUE(drawing->SetClipboard());
    EXPECT_TRUE(qzTheClipboard->IsSupported(qzDF_METAFILE));

    qzEnhMetaFileSimpleDataObject simple;
    ASSERT_TRUE(qzTheClipboard->GetData(simple));
    EXPECT_EQ(simple.GetMetafile().GetSize(), drawing->GetSize());
    const HENHMETAFILE none = nullptr;
    EXPECT_FALSE(simple.SetData(0, &none));
    EXPECT_TRUE(simple.GetMetafile().Ok());

    FORMATETC request = Request(CF_METAFILEPICT, TYMED_MFPICT);
    STGMEDIUM medium = {};
    ASSERT_EQ(qzEnhMetaFileDataObject(*drawing).GetInterface()->GetData(&request, &medium), S_OK);
    const METAFILEPICT old = *qz::GlobalLocked<METAFILEPICT>(medium.hMetaFilePict).Get();
    EXPECT_EQ(old.mm, MM_ANISOTROPIC);
    qzEnhMetaFileDataObject converted;
    ASSERT_EQ(converted.GetInterface()->SetData(&request, &medium, TRUE), S_OK);
    EXPECT_NEAR(converted.GetMetafile().GetSize().width, 100, 3);
    EXPECT_EQ(::GetObjectType(old.hMF), 0u) << "released with the medium";
}
