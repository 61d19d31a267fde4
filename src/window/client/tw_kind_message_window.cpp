/*
 * Draws one conversation as chat bubbles in a scrolled window whose scroll unit is one pixel.
 * Create loads the six bubble bitmaps and fixes the virtual width. ShowConversation hands the
 * bitmaps and two text-measuring functions to LayOutConversation, keeps the bubbles and member
 * lines it returns, resizes the virtual area and restores the scroll position. OnPaint then draws
 * the member lines and, through DrawBubble, only the bubbles that reach into the updated band,
 * each as top cap, tiled center, text lines and bottom cap; painting itself measures nothing.
 */
#include "window/client/tw_kind_message_window.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "common/image_util.h"
#include "common/runtime_check.h"

namespace {

// The member, sender and reaction lines: grey on the window's white.
const wxColour kMutedText(0x61, 0x6e, 0x7c);

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(TwKindMessageWindow, wxWindow);

wxBEGIN_EVENT_TABLE(TwKindMessageWindow, wxScrolled<wxWindow>)
    EVT_PAINT(TwKindMessageWindow::OnPaint)
wxEND_EVENT_TABLE()

TwKindMessageWindow::TwKindMessageWindow(wxWindow* parent, const wxPoint& position, const wxSize& size)
{
    Create(parent, position, size);
}

TwKindMessageWindow::~TwKindMessageWindow() = default;

bool TwKindMessageWindow::Create(wxWindow* parent, const wxPoint& position, const wxSize& size)
{
    // Both scroll styles are requested here; ShowScrollbars below then suppresses the horizontal
    // bar.
    if (!wxScrolled<wxWindow>::Create(parent, kWindowId, position, size, wxHSCROLL | wxVSCROLL))
        return false;
    // A rate of 1 makes scroll units pixels, which ShowConversation relies on when it reads the
    // view start and scrolls back to it.
    SetScrollRate(1, 1);
    SetVirtualSize(kVirtualWidth, kInitialVirtualHeight);
    SetBackgroundColour(*wxWHITE);
    // The bubbles are laid out for the virtual width; a narrower window cuts
    // them rather than scrolling sideways.
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
    // Every window created through Create has its bubble bitmaps before ShowConversation or
    // DrawBubble dereferences them.
    LoadImages();
    return true;
}

void TwKindMessageWindow::LoadImages()
{
    const wxString folder = "image/content/message/";
    incoming_bottom_.reset(LoadThemeBitmap(folder + "incoming_bottom.png"));
    incoming_center_.reset(LoadThemeBitmap(folder + "incoming_center.png"));
    incoming_top_.reset(LoadThemeBitmap(folder + "incoming_top.png"));
    outgoing_bottom_.reset(LoadThemeBitmap(folder + "outgoing_bottom.png"));
    outgoing_center_.reset(LoadThemeBitmap(folder + "outgoing_center.png"));
    outgoing_top_.reset(LoadThemeBitmap(folder + "outgoing_top.png"));
    // Each bitmap is checked both for having been loaded and for being valid, each with its own
    // text so a failure names the one that is missing.
    RUNTIME_CHECK_TEXT(incoming_bottom_ && incoming_bottom_->IsOk(), "incoming_bottom_->IsOk()");
    RUNTIME_CHECK_TEXT(incoming_center_ && incoming_center_->IsOk(), "incoming_center_->IsOk()");
    RUNTIME_CHECK_TEXT(incoming_top_ && incoming_top_->IsOk(), "incoming_top_->IsOk()");
    RUNTIME_CHECK_TEXT(outgoing_bottom_ && outgoing_bottom_->IsOk(), "outgoing_bottom_->IsOk()");
    RUNTIME_CHECK_TEXT(outgoing_center_ && outgoing_center_->IsOk(), "outgoing_center_->IsOk()");
    RUNTIME_CHECK_TEXT(outgoing_top_ && outgoing_top_->IsOk(), "outgoing_top_->IsOk()");
}

// The cap heights come from the top and bottom bitmaps, and the bitmaps go in by pointer; the
// bubbles draw through those pointers, which point at this window's own members.
BubbleParts TwKindMessageWindow::Parts(const wxBitmap& top, const wxBitmap& center, const wxBitmap& bottom) const
{
    return {top.GetHeight(), bottom.GetHeight(), &top, &center, &bottom};
}

void TwKindMessageWindow::ShowConversation(const HandoverConversation* conversation)
{
    // Read before the virtual size changes, since a new size can move the view start.
    const int position = GetViewStart().y; // pixels: the scroll rate is 1
    // Body lines are measured in the window's font, the same font OnPaint draws them in.
    const auto measure = [this](const wxString& line) { return GetTextExtent(line); };
    const wxFont small = SmallFont();
    // Measures the member, sender and reaction lines in the small font that OnPaint and DrawBubble
    // use for them.
    const auto measureSmall = [this, &small](const wxString& line) {
        wxCoord width = 0;
        wxCoord height = 0;
        GetTextExtent(line, &width, &height, nullptr, nullptr, &small);
        return wxSize(width, height);
    };
    ConversationLayout layout = LayOutConversation(
        conversation, Parts(*incoming_top_, *incoming_center_, *incoming_bottom_),
        Parts(*outgoing_top_, *outgoing_center_, *outgoing_bottom_), measure, measureSmall);
    bubbles_ = std::move(layout.bubbles);
    memberLines_ = std::move(layout.memberLines);
    memberLinesY_ = layout.memberLinesY;
    smallLineHeight_ = layout.smallLineHeight;
    SetVirtualSize(kVirtualWidth, layout.virtualHeight);
    // The old position is kept as far as the new virtual height allows for the current client
    // height.
    Scroll(0, KeptScrollPosition(position, layout.virtualHeight, GetClientSize().y));
    Refresh();
}

void TwKindMessageWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // DoPrepareDC shifts the DC by the scroll offset, so everything below is drawn at virtual
    // coordinates.
    DoPrepareDC(dc);
    // Measured and drawn in the same font; black reads on both bubble colours
    // whatever the desktop's colour scheme.
    dc.SetFont(GetFont());
    dc.SetTextForeground(*wxBLACK);
    // The update box is in client coordinates; converting its top to a virtual y gives the band of
    // the virtual area that needs painting.
    const wxRect update = GetUpdateRegion().GetBox();
    const int visibleTop = CalcUnscrolledPosition(update.GetTopLeft()).y;
    const int visibleBottom = visibleTop + update.height;
    if (!memberLines_.empty()) {
        dc.SetFont(SmallFont());
        dc.SetTextForeground(kMutedText);
        for (size_t k = 0; k < memberLines_.size(); ++k)
            dc.DrawText(memberLines_[k], kIncomingBubbleX + kOutgoingTextInset,
                        memberLinesY_ + static_cast<int>(k) * smallLineHeight_);
    }
    // Bubbles come top to bottom, so the loop stops at the first whose sender line starts below
    // the band and skips those whose extent ends above it.
    for (const auto& bubble : bubbles_) {
        if (bubble->senderY >= visibleBottom)
            break; // the bubbles go downwards
        if (bubble->extentBottom > visibleTop)
            DrawBubble(dc, *bubble, visibleTop, visibleBottom);
    }
}

wxFont TwKindMessageWindow::SmallFont() const
{
    wxFont font = GetFont();
    // 85 percent of the window's font size: a 10-point font gives 8.5 points for the small lines.
    font.SetFractionalPointSize(font.GetFractionalPointSize() * 0.85);
    return font;
}

void TwKindMessageWindow::DrawBubble(wxDC& dc, const MessageBubble& bubble, int visibleTop,
                                     int visibleBottom) const
{
    // A span meets the band when it starts above visibleBottom and ends below visibleTop; a tile
    // at 100 with 20 rows is drawn for a band from 110 but not for one from 120.
    const auto visible = [&](int top, int height) { return top < visibleBottom && top + height > visibleTop; };
    const wxFont normal = GetFont();
    const wxFont small = SmallFont();
    // An empty sender draws nothing; after a sender line the font and colour return to normal for
    // the header and the body.
    if (!bubble.sender.empty()) {
        dc.SetFont(small);
        dc.SetTextForeground(kMutedText);
        dc.DrawText(bubble.sender, bubble.x + bubble.textInset, bubble.senderY);
        dc.SetFont(normal);
        dc.SetTextForeground(*wxBLACK);
    }
    // The top cap and the header are drawn without the band test; the header starts 2 pixels below
    // the top of the cap.
    dc.DrawBitmap(*bubble.top, bubble.x, bubble.y, true);
    dc.DrawText(bubble.header, bubble.x + bubble.textInset, bubble.y + 2);

    const wxBitmap& center = *bubble.center;
    // Each tile is either the whole center bitmap or its top tile.rows rows, cut out with
    // GetSubBitmap.
    for (const CenterTile& tile : CenterTiles(bubble.centerHeight, center.GetHeight())) {
        const int tileY = bubble.centerY + tile.offset;
        if (!visible(tileY, tile.rows))
            continue;
        if (tile.rows == center.GetHeight())
            dc.DrawBitmap(center, bubble.x, tileY, true);
        else
            dc.DrawBitmap(center.GetSubBitmap(wxRect(0, 0, center.GetWidth(), tile.rows)), bubble.x, tileY, true);
    }
    // Body lines and attachment lines share one run of line positions, so the first attachment
    // line sits at LineY(lines.size()).
    for (size_t k = 0; k < bubble.lines.size(); ++k) {
        const int lineY = bubble.LineY(static_cast<int>(k));
        if (visible(lineY, bubble.lineHeight))
            dc.DrawText(bubble.lines[k], bubble.x + bubble.textInset, lineY);
    }
    if (!bubble.attachmentLines.empty()) {
        dc.SetFont(normal.Italic());
        for (size_t k = 0; k < bubble.attachmentLines.size(); ++k) {
            const int lineY = bubble.LineY(static_cast<int>(bubble.lines.size() + k));
            if (visible(lineY, bubble.lineHeight))
                dc.DrawText(bubble.attachmentLines[k], bubble.x + bubble.textInset, lineY);
        }
        dc.SetFont(normal);
    }
    dc.DrawBitmap(*bubble.bottom, bubble.x, bubble.bottomY, false);
    // Reactions go below the bottom cap in the small muted font; the normal font and black are set
    // again afterwards.
    if (!bubble.reactionLines.empty()) {
        dc.SetFont(small);
        dc.SetTextForeground(kMutedText);
        for (size_t k = 0; k < bubble.reactionLines.size(); ++k)
            dc.DrawText(bubble.reactionLines[k], bubble.x + bubble.textInset,
                        bubble.ReactionY(static_cast<int>(k)));
        dc.SetFont(normal);
        dc.SetTextForeground(*wxBLACK);
    }
}
