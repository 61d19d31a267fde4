/*
 * Writes the one HTML page of an export request and closes the export, either on the calling
 * thread or in a TaskThread that LaunchHtmlExport starts. Both paths end the same way: the request
 * is freed, then FinishExport gets the progress sink and a tally holding one page written, one
 * page failed, or nothing when no rows were picked. The kind's category row supplies two
 * translated words, one that names the page file and one for its title. BeginExport is called
 * before ExportHtmlPage on both paths; ExportHtmlPage itself never calls it.
 */
#include "device/export/html_export.h"

#include <wx/intl.h>

#include "app/base/product_paths.h"
#include "app/base/text_format.h"
#include "device/export/export_progress_sink.h"
#include "device/export/export_run.h"
#include "device/export/export_tally.h"
#include "device/export/html_export_request.h"
#include "device/export/html_table_rows.h"
#include "device/export/html_template_merge.h"
#include "device/task_thread.h"
#include "device/worker_threads.h"

namespace {

struct KindWords {
    wxString fileWord;  // names the page
    wxString titleWord; // the page's title and the progress text
};

// False, with words left untouched, for a kind that has no category row or whose row has no HTML
// file word; both words are translated.
bool WordsOfKind(Category kind, KindWords& words)
{
    const CategoryRow* row = FindCategoryRow(kind);
    if (row == nullptr || row->htmlFileWord == nullptr)
        return false;
    words = {wxGetTranslation(row->htmlFileWord), wxGetTranslation(row->htmlTitleWord)};
    return true;
}

wxString PageFileName(const KindWords& words)
{
    wxString fileName = words.fileWord + ".html";
    // The translated word may hold characters a file name cannot, so the whole name is cleaned
    // after ".html" is added.
    MakeValidFileName(fileName);
    return fileName;
}

// Counts the page into the tally: written, failed with its reason, or
// nothing at all when there are no rows to export.
void WritePage(const HtmlExportRequest& request, const KindWords& words, ExportTally& tally)
{
    if (request.rowIndexes.empty())
        return;
    const wxString fileName = PageFileName(words);
    // Starts as kOther, so the tally still gets a reason if the merge fails without setting one.
    ExportFailure failure = ExportFailure::kOther;
    // The title is HTML-escaped before merging. The template is read from the install folder, and
    // the page path is joined with "/" because destination uses forward slashes.
    if (MergeHtmlTemplate(EscapeHtml(words.titleWord), GetInstallDir() + "/template.html",
                          request.destination + "/" + fileName, BuildHtmlRows(request), &failure))
        tally.CountWritten();
    else
        tally.CountFailed(failure, fileName);
}

// The name the page of a request would have had, for a failure before any
// page was tried.
wxString PageFileNameOf(const HtmlExportRequest* request)
{
    KindWords words;
    return request != nullptr && WordsOfKind(request->kind, words) ? PageFileName(words) : wxString();
}

} // namespace

bool ExportHtmlPage(std::unique_ptr<HtmlExportRequest> request)
{
    ExportProgressSink* sink = request ? request->progressDialog : nullptr;
    KindWords words;
    ExportTally tally;
    if (request && WordsOfKind(request->kind, words)) {
        if (sink != nullptr) {
            sink->SetPercent(50);
            sink->SetText(words.titleWord);
        }
        WritePage(*request, words, tally);
    } else {
        // A missing request or an unknown kind counts as one failure with an empty name, so false
        // is returned.
        tally.CountFailed(ExportFailure::kOther, wxString());
    }
    // The request is freed before FinishExport, so nothing of it remains once the completion event
    // is queued.
    request.reset();
    FinishExport(sink, tally);
    return !tally.HasFailures();
}

void DoExportHtml(void* argument)
{
    ExportHtmlPage(std::unique_ptr<HtmlExportRequest>(static_cast<HtmlExportRequest*>(argument)));
}

bool ExportHtmlPageOnThisThread(std::unique_ptr<HtmlExportRequest> request)
{
    BeginExport();
    return ExportHtmlPage(std::move(request));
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
    // The thread only borrows the raw pointer, and the unique_ptr keeps ownership until Start
    // succeeds. StopRunningExport is passed as the stop hook.
    if (WorkerThreads::Get().Start(std::make_unique<TaskThread>(request.get(), &DoExportHtml, nullptr),
                                   &StopRunningExport)) {
        // Ownership passes to DoExportHtml, which wraps the pointer in a unique_ptr again.
        request.release(); // DoExportHtml frees it
        return true;
    }
    ExportTally tally;
    // The thread never ran, so the failure is counted here under the name the page would have had.
    // That name is empty for an unknown kind.
    tally.CountFailed(ExportFailure::kOther, PageFileNameOf(request.get()));
    request.reset();
    FinishExport(sink, tally);
    return false;
}
