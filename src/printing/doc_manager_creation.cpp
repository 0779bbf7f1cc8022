// The road from a command to an open document: choosing a file and a template.
#include <qz/printing/doc_manager.h>

#include <qz/dialogs/choice_dialog.h>
#include <qz/dialogs/file_dialog.h>
#include <qz/streams/file_functions.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/mdi.h>

#include "printing/doc_support.h"

#include <algorithm>
#include <iterator>

namespace {

using Templates = std::vector<qzDocTemplate*>;

int Count(const Templates& templates) {
    return static_cast<int>(templates.size());
}

Templates ToVector(qzDocTemplate** templates, int count) {
    return Templates(templates, templates + std::max(count, 0));
}

// Null entries are dropped along with hidden ones, so callers may dereference whatever this
// returns. The order of the templates is kept.
template <typename Range>
Templates GetVisible(const Range& templates) {
    Templates visible;
    std::copy_if(templates.begin(), templates.end(), std::back_inserter(visible),
                 [](const qzDocTemplate* entry) { return entry && entry->IsVisible(); });
    return visible;
}

/// The dialog or frame in which the user is working.
qzWindow* FindDialogParent() {
    // Climbing from the focused window finds the nearest dialog or frame, so a dialog wins over
    // the frame that owns it. Without a focused window the loop is skipped.
    for (qzWindow* window = qzWindow::FindFocus(); window; window = window->GetParent()) {
        if (qzDynamicCast<qzDialog>(window) || qzDynamicCast<qzFrame>(window))
            return window;
    }
    return qz::GetAppTopWindow();
}

// Each template adds two fields, a label and a filter, so the dialog's filter number is also the
// position in `templates`. Text with *.txt and Image with *.png give "Text (*.txt) |*.txt|Image
// (*.png) |*.png", numbered 0 and 1.
qzString MakeWildcard(const Templates& templates) {
    qzString wildcard;
    for (const qzDocTemplate* entry : templates) {
        if (!wildcard.IsEmpty())
            wildcard << "|";
        wildcard << entry->GetDescription() << " (" << entry->GetFileFilter() << ") |"
                 << entry->GetFileFilter();
    }
    return wildcard;
}

/// How the user is asked to choose among templates.
struct Question {
    const char* message;
    const char* caption;
    qzString (*getLabel)(const qzDocTemplate& entry);
};

/// In the order of the labels. Each label then stands for the last of all templates that has it.
Templates SortByLabel(Templates offered, const Templates& all, const Question& question) {
    const auto label = question.getLabel;
    std::sort(offered.begin(), offered.end(),
              [&](const auto* a, const auto* b) { return label(*a) < label(*b); });
    for (qzDocTemplate*& entry : offered) {
        // The search runs backwards: if templates 0 and 2 are both labelled "Text", an offered 0
        // becomes 2. Every offered entry must also be in `all`, or the search would end at rend()
        // and dereference it.
        entry = *std::find_if(all.rbegin(), all.rend(), [&](const auto* other) {
            return other && label(*other) == label(*entry);
        });
    }
    return offered;
}

qzDocTemplate* Choose(const Templates& offered, const Question& question) {
    // No question is asked when there is nothing to choose between: an empty list gives null, a
    // single template gives itself.
    if (offered.size() <= 1)
        return offered.empty() ? nullptr : offered.front();

    qzArrayString labels;
    for (const qzDocTemplate* entry : offered)
        labels.Add(question.getLabel(*entry));
    const std::vector<void*> data(offered.begin(), offered.end());
    return static_cast<qzDocTemplate*>(qzGetSingleChoiceData(
        question.message, question.caption, labels, data.data(), FindDialogParent()));
}

/// Brings the document's first frame to the front, as if the user had clicked on it.
void ShowDocument(qzDocument& document) {
    qzView* view = document.GetFirstView();
    qzFrame* frame = view ? view->GetFrame() : nullptr;
    if (!frame)
        return;
    if (frame->IsIconized())
        frame->Iconize(false);
    if (auto* child = qzDynamicCast<qzMDIChildFrame>(frame))
        child->Activate();
    else
        frame->Raise();
    view->Activate(true);
}

} // namespace

qzDocument* qzDocManager::CreateDocument(const qzString& path, long flags) {
    Templates visible = GetVisible(m_templates);
    if (visible.empty())
        return nullptr;

    // Room is made only for a document that will be made, so that a cancelled choice, or a file
    // that is open already, costs no open document.
    if (flags & qzDOC_NEW) {
        qzDocTemplate* chosen = visible.size() == 1
                                    ? visible.front()
                                    : SelectDocumentType(visible.data(), Count(visible));
        qzDocument* document = chosen && MakeRoom() ? CreateFrom(chosen, path, flags) : nullptr;
        if (document)
            document->OnNewDocument();
        return document;
    }

    // A copy that SelectDocumentPath overwrites with the user's choice; here the path passed in is
    // used for the lookup only with qzDOC_SILENT.
    qzString file = path;
    qzDocTemplate* chosen = (flags & qzDOC_SILENT)
                                ? FindTemplateForPath(file)
                                : SelectDocumentPath(visible.data(), Count(visible), file, flags);
    // A second document of one file would save over the edits of the first.
    if (qzDocument* open = file.IsEmpty() ? nullptr : qz::FindDocumentOfFile(this, file)) {
        ShowDocument(*open);
        // The open document may know the file under another name than the one just chosen, so its
        // own name goes into the history.
        AddFileToHistory(open->GetFilename());
        return open;
    }
    return chosen && MakeRoom() ? OpenWith(chosen, file, flags) : nullptr;
}

bool qzDocManager::MakeRoom() {
    const bool atLimit = static_cast<int>(m_documents.GetCount()) >= m_maxDocsOpen;
    // Closes at most the document that was listed first, which may refuse and so block the new
    // one. With a limit of 2 and two open, the first is asked to close. An empty list passes even
    // at a limit of 0, as there is nothing to close.
    return !atLimit || m_documents.IsEmpty() || CloseDocument(m_documents.GetFirst()->GetData());
}

qzDocument* qzDocManager::CreateFrom(qzDocTemplate* docTemplate, const qzString& path, long flags) {
    qzDocument* document = docTemplate ? docTemplate->CreateDocument(path, flags) : nullptr;
    if (document) {
        // CreateView later compares this name with the templates' document names to find the views
        // that fit.
        document->SetDocumentName(docTemplate->GetDocumentName());
        document->SetDocumentTemplate(docTemplate);
    }
    return document;
}

qzDocument* qzDocManager::OpenWith(qzDocTemplate* docTemplate, const qzString& path, long flags) {
    qzDocument* document = CreateFrom(docTemplate, path, flags);
    if (!document)
        return nullptr;
    // The template has already put the document in the manager's list, so a failed read has to go
    // through Discard, which unlists it and deletes it with its views. The file enters the history
    // only after a successful read.
    if (!document->OnOpenDocument(path)) {
        Discard(document);
        return nullptr;
    }
    AddFileToHistory(path);
    return document;
}

qzView* qzDocManager::CreateView(qzDocument* document, long flags) {
    Templates fitting;
    for (qzDocTemplate* entry : GetVisible(m_templates)) {
        if (entry->GetDocumentName() == document->GetDocumentName())
            fitting.push_back(entry);
    }
    if (fitting.empty())
        return nullptr;

    qzDocTemplate* chosen =
        fitting.size() == 1 ? fitting.front() : SelectViewType(fitting.data(), Count(fitting));
    qzView* view = chosen ? chosen->CreateView(document, flags) : nullptr;
    if (view)
        view->SetViewName(chosen->GetViewName());
    return view;
}

qzDocTemplate* qzDocManager::FindTemplateForPath(const qzString& path) {
    // Of the templates that take the file, one whose own extension the name has comes before one
    // whose filter merely lists it, and the longest such extension first: "tar.gz" before "gz".
    qzDocTemplate* best = nullptr;
    // Starts below 0 so that a template matching only by its filter, with length 0, can still win
    // when nothing better turns up.
    int bestLength = -1;
    // Hidden templates take part here, unlike in the lists that the dialogs offer.
    for (qzDocTemplate* entry : Templates(m_templates.begin(), m_templates.end())) {
        if (!entry || !entry->FileMatchesTemplate(path))
            continue;
        // For "logs.tar.gz", "gz" scores 3 and "tar.gz" scores 7, so the latter wins in either
        // order. The strict comparison keeps the earlier template on a tie.
        if (const int length = qz::GetOwnExtensionLength(*entry, path); length > bestLength) {
            best = entry;
            bestLength = length;
        }
    }
    return best;
}

qzDocTemplate* qzDocManager::SelectDocumentPath(qzDocTemplate** templates, int count,
                                                qzString& path, long, bool) {
    // The filters are numbered among the templates that the wildcard lists.
    const Templates listed = GetVisible(ToVector(templates, count));
    const qzString wildcard = MakeWildcard(listed);
    int index = qzNOT_FOUND;
    path = qzFileSelectorEx(qzTranslate("Select a file"), m_lastDirectory.c_str(), "", &index,
                            wildcard.c_str(), 0, FindDialogParent());
    if (path.IsEmpty())
        return nullptr;
    if (!qzFileExists(path)) {
        qz::ShowFileError(qzTranslate("Sorry, could not open this file."), FindDialogParent());
        // Emptied so that CreateDocument does not go on to look for an open document of a missing
        // file.
        path = qzString();
        return nullptr;
    }

    m_lastDirectory = qzPathOnly(path);
    // The filter picked in the dialog decides, even against the extension: a .png chosen under the
    // first filter goes to listed[0]. An index outside the list falls back on the file's name.
    qzDocTemplate* chosen = index >= 0 && index < Count(listed) ? listed[index] : nullptr;
    return chosen ? chosen : FindTemplateForPath(path);
}

qzDocTemplate* qzDocManager::SelectDocumentType(qzDocTemplate** templates, int count, bool sort) {
    const Question question = {qzTranslate("Select a document template"), qzTranslate("Templates"),
                               [](const qzDocTemplate& entry) { return entry.GetDescription(); }};
    const Templates all = ToVector(templates, count);
    Templates offered;
    for (qzDocTemplate* entry : GetVisible(all)) {
        // Templates that agree in both document and view name count as one choice; the first of
        // them is kept, before any sorting.
        const auto isAlike = [entry](const qzDocTemplate* other) {
            return other->GetDocumentName() == entry->GetDocumentName() &&
                   other->GetViewName() == entry->GetViewName();
        };
        if (std::none_of(offered.begin(), offered.end(), isAlike))
            offered.push_back(entry);
    }
    return Choose(sort ? SortByLabel(offered, all, question) : offered, question);
}

qzDocTemplate* qzDocManager::SelectViewType(qzDocTemplate** templates, int count, bool sort) {
    const Question question = {qzTranslate("Select a document view"), qzTranslate("Views"),
                               [](const qzDocTemplate& entry) { return entry.GetViewName(); }};
    const Templates all = ToVector(templates, count);
    Templates offered;
    for (qzDocTemplate* entry : GetVisible(all)) {
        const qzString name = entry->GetViewName();
        const auto isAlike = [&name](const auto* other) { return other->GetViewName() == name; };
        // Templates without a view name are not offered. Of those sharing a name the first is
        // kept, so two fitting templates may shrink to one, which Choose returns without asking.
        if (!name.IsEmpty() && std::none_of(offered.begin(), offered.end(), isAlike))
            offered.push_back(entry);
    }
    return Choose(sort ? SortByLabel(offered, all, question) : offered, question);
}
