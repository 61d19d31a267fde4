/*
 * Shows the outcome of an update check in a message box captioned with the product's display name.
 * When no newer version is offered, the box has only OK. When one is offered, the box asks Yes or
 * No, and Yes opens the download link from the product's link file in the default browser, if that
 * link is not empty.
 */
#include "window/update_result.h"

#include <wx/defs.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "app/base/domain_option.h"
#include "app/base/product_paths.h"
#include "app/update/update_check.h"
#include "window/base/message_box.h"

void ShowUpdateResult(wxWindow* parent, const wxString& offeredVersion)
{
    const wxString caption = GetProductDisplayName();
    const UpdateMessage message = BuildUpdateMessage(offeredVersion);
    if (message.outcome != UpdateOutcome::kNewerOffered) {
        ShowMessageBox(message.text, caption, wxOK | wxCENTRE, parent);
        return;
    }
    if (ShowMessageBox(message.text, caption, wxYES_NO | wxCENTRE, parent) != wxYES)
        return;
    const wxString downloadUrl = DomainOption(GetProductLinksPath()).GetDownloadUrl();
    if (!downloadUrl.empty())
        wxLaunchDefaultBrowser(downloadUrl);
}
