/*
 * Builds a demo frame in a 5-by-3 grid-bag sizer. Themed border pieces from kPieces fill the outer
 * cells. Column 1 holds the title bar in row 1, a menu band in row 2 and the client panel in row
 * 3. Only the middle column and the client row grow, so the edges keep their thickness as the
 * frame resizes. Border finds a border piece by its kind.
 */
#include "chrome_demo_window.h"

#include <wx/custombgwin.h>
#include <wx/gbsizer.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include "app/base/face_options.h"
#include "common/image_util.h"
#include "window/base/chrome_geometry.h"
#include "window/base/sk_border.h"
#include "window/base/sk_menu_bar.h"
#include "window/base/sk_title_bar.h"

namespace {

using BandPanel = wxCustomBackgroundWindow<wxPanel>;

// One border cell: its grid position, the SKBorder kind, its size (-1 leaves that side to the
// sizer) and its background image.
struct PieceCell {
    int row;
    int column;
    int kind;
    wxSize size;
    const char* image;
};

// Rows 0 and 4 are the top and bottom edges; rows 1 to 3 have side pieces in columns 0 and 2. The
// row 2 side pieces are 42 high, the height of the menu band.
const PieceCell kPieces[] = {
    {0, 0, kBorderTopLeft, {5, 5}, "image/border/top_border_bg.png"},
    {0, 1, kBorderTop, {-1, 5}, "image/border/top_border_bg.png"},
    {0, 2, kBorderTopRight, {5, 5}, "image/border/top_border_bg.png"},
    {1, 0, kBorderLeft, {5, 20}, "image/border/title_border_bg.png"},
    {1, 2, kBorderRight, {5, 20}, "image/border/title_border_bg.png"},
    {2, 0, kBorderLeft, {5, 42}, "image/border/tool_border_bg.png"},
    {2, 2, kBorderRight, {5, 42}, "image/border/tool_border_bg.png"},
    {3, 0, kBorderLeft, wxDefaultSize, "image/border/border_bg.png"},
    {3, 2, kBorderRight, wxDefaultSize, "image/border/border_bg.png"},
    {4, 0, kBorderBottomLeft, {5, 5}, "image/border/border_bg.png"},
    {4, 1, kBorderBottom, {-1, 5}, "image/border/border_bg.png"},
    {4, 2, kBorderBottomRight, {5, 5}, "image/border/border_bg.png"},
};

wxMenu* TwoItemMenu(int firstId, const wxString& first, int secondId, const wxString& second)
{
    auto* menu = new wxMenu;
    menu->Append(firstId, first);
    menu->Append(secondId, second);
    return menu;
}

} // namespace

ChromeDemoWindow::ChromeDemoWindow(const wxString& title, const wxPoint& position)
    : SKResizableFrameBase(title, position, wxDefaultSize)
{
    auto* grid = new wxGridBagSizer(0, 0);
    SetSizer(grid);
    for (const PieceCell& cell : kPieces) {
        auto* piece = new SKBorder(cell.kind, this, wxDefaultPosition, cell.size);
        piece->SetBackgroundBitmap(GetThemeBitmap(cell.image));
        piece->Attach(this);
        borders_.push_back(piece);
        // wxEXPAND makes each piece fill its whole cell.
        grid->Add(piece, wxGBPosition(cell.row, cell.column), wxGBSpan(1, 1), wxEXPAND);
    }

    titleBar_ = SKTitleBar::CreateFromTheme(this, title);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    titleBar_->SetTitleFont(font.Bold());
    titleBar_->Attach(this);
    grid->Add(titleBar_, wxGBPosition(1, 1), wxGBSpan(1, 1), wxEXPAND);

    auto* band = new BandPanel;
    band->Create(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 42), wxBORDER_NONE);
    band->SetBackgroundBitmap(GetThemeBitmap("image/tool/tool_bg.png"));
    // The menu bar sits 20 pixels right and 13 pixels down inside the band.
    menuBar_ = new SKMenuBar(LoadThemeBitmap("image/tool/menu_bar_bg.png"), band, wxPoint(20, 13));
    const wxColour normal = FindFaceColour("/face/menu/text-normal-colour");
    const wxColour current = FindFaceColour("/face/menu/text-current-colour");
    menuBar_->AddMenu(kFileId, TwoItemMenu(kOpenId, "Open", kQuitId, "Quit"), "File", normal, current);
    menuBar_->AddMenu(kEditId, TwoItemMenu(kCopyId, "Copy", kPasteId, "Paste"), "Edit", normal, current);
    grid->Add(band, wxGBPosition(2, 1), wxGBSpan(1, 1), wxEXPAND);

    client_ = new BandPanel;
    client_->Create(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    static_cast<BandPanel*>(client_)->SetBackgroundBitmap(GetThemeBitmap("image/client/client_bg.png"));
    // This minimum sets the smallest client area that Fit and SetSizeHints will allow.
    client_->SetMinSize(wxSize(300, 160));
    grid->Add(client_, wxGBPosition(3, 1), wxGBSpan(1, 1), wxEXPAND);

    // With only column 1 and row 3 growable, widening stretches the top and bottom edges, title,
    // band and client. Growing taller stretches only the client and its side pieces, so the
    // corners stay 5 by 5.
    grid->AddGrowableCol(1);
    grid->AddGrowableRow(3);
    // Fit gives the frame its minimum size, and SetSizeHints stops it from shrinking below that.
    grid->Fit(this);
    grid->SetSizeHints(this);
}

// This is a linear search that returns the first match. kBorderLeft and kBorderRight each appear
// in three rows, so it returns the row-1 piece beside the title bar.
SKBorder* ChromeDemoWindow::Border(int kind) const
{
    for (SKBorder* piece : borders_)
        if (piece->GetKind() == kind)
            return piece;
    return nullptr;
}
