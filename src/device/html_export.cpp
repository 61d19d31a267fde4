/*
 * Writes one HTML page of exported rows on a worker thread. LaunchHtmlExport shows starting
 * progress, calls BeginExport and hands the request to a TaskThread, whose entry DoExportHtml
 * takes ownership back and runs ExportHtmlPage. ExportHtmlPage picks the page's file and title
 * words from the request's kind, fills the installed template with the rows, and reports completed
 * or failed through FinishExport.
 */
#include "device/html_export.h"

#include <wx/intl.h>

#include "app/product_paths.h"
#include "app/text_format.h"
#include "device/export_handshake.h"
#include "device/export_progress_sink.h"
#include "device/html_export_request.h"
#include "device/html_table_rows.h"
#include "device/html_template_merge.h"
#include "device/task_thread.h"
#include "device/worker_threads.h"

namespace {

// Two words because they can differ: a notes page is saved as "Notes.html" but titled "Note".
struct KindWords {
    wxString fileWord;   // names the page
    wxString titleWord;  // the page's title and the progress text
};

// False for a kind with no page, which ExportHtmlPage reports as a failed export.
bool WordsOfKind(int kind, KindWords& words)
{
    switch (kind) {
    case kHtmlContacts:
        words = {_("Contacts"), _("Contacts")};
        return true;
    case kHtmlMessages:
        words = {_("Messages"), _("Messages")};
        return true;
    case kHtmlNotes:
        words = {_("Notes"), _("Note")};
        return true;
    case kHtmlBookmarks:
        words = {_("Safari"), _("Safari")};
        return true;
    default:
        return false;
    }
}

bool WritePage(const HtmlExportRequest& request, const KindWords& words)
{
    // An empty row list writes no file yet still counts as success.
    if (request.rowIndexes.empty())
        return true;
    wxString fileName = words.fileWord + ".html";
    MakeValidFileName(fileName);
    return MergeHtmlTemplate(EscapeHtml(words.titleWord), GetInstallDir() + "/template.html",
                             request.destination + "/" + fileName, BuildHtmlRows(request));
}

} // namespace

bool ExportHtmlPage(std::unique_ptr<HtmlExportRequest> request)
{
    // The sink is taken out first so that it can still be told the outcome after the request is
    // freed.
    ExportProgressSink* sink = request ? request->progressDialog : nullptr;
    KindWords words;
    bool written = false;
    if (request && WordsOfKind(request->kind, words)) {
        if (sink != nullptr) {
            sink->SetPercent(50);
            sink->SetText(words.titleWord);
        }
        written = WritePage(*request, words);
    }
    request.reset();
    FinishExport(sink, written ? kExportCompleted : kExportFailed);
    return written;
}

void DoExportHtml(void* argument)
{
    // Takes back ownership of the request that LaunchHtmlExport released, so it is freed when
    // ExportHtmlPage returns.
    ExportHtmlPage(std::unique_ptr<HtmlExportRequest>(static_cast<HtmlExportRequest*>(argument)));
}

bool LaunchHtmlExport(std::unique_ptr<HtmlExportRequest> request)
{
    if (!request)
        return false;
    ExportProgressSink* sink = request->progressDialog;
    if (sink != nullptr) {
        sink->SetPercent(50);
        sink->SetText(_("Exporting..."));
    }
    BeginExport();
    // No cleanup function is given, because once the thread has started its entry owns the
    // request.
    if (WorkerThreads::Get().Start(std::make_unique<TaskThread>(request.get(), &DoExportHtml, nullptr),
                                   &StopRunningExport)) {
        request.release();  // DoExportHtml frees it
        return true;
    }
    // The thread did not start, so the request is freed here and the export begun by BeginExport
    // ends as failed.
    request.reset();
    FinishExport(sink, kExportFailed);
    return false;
}
