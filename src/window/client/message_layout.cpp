#include "window/client/message_layout.h"

#include <algorithm>
#include <unordered_map>

#include <wx/intl.h>

#include "common/shown_text.h"

namespace {

// A device can hand over a message of any size. A bubble shows at most this
// many lines, and no bubble starts below kMaxLayoutTop, so every coordinate
// stays far inside an int and a huge text cannot stall the window.
constexpr size_t kMaxBubbleLines = 10000;
constexpr int kMaxLayoutTop = 1 << 30;
// No run of this many characters fits a bubble's width; longer ones are not
// measured at all.
constexpr size_t kMaxMeasuredLength = 4096;
// The small lines: the members across the window, reactions as wide as a bubble's text.
constexpr int kMemberLineWidth = 380;
constexpr int kReactionLineWidth = 220;

bool IsBreakSpace(wxUniChar c)
{
    return c == ' ' || c == '\t';
}

// Widths of the pieces of text a layout meets (words and runs of spaces),
// each measured once. Breaking a line by measuring the line so far again for
// every word cost one text measurement per word of every message, and a
// conversation of 20,000 messages took seconds. A line's width is the sum of
// its pieces (nothing is kerned across a space), and words repeat. It also
// notes the tallest piece, so a bubble knows its line height without
// measuring its lines again.
class PieceWidths {
public:
    explicit PieceWidths(const MeasureText& measure) : measure_(measure) {}

    wxSize Measure(const wxString& piece)
    {
        auto found = sizes_.find(piece);
        if (found == sizes_.end())
            found = sizes_.emplace(piece, measure_(piece)).first;
        tallest_ = std::max(tallest_, found->second.y);
        return found->second;
    }

    // A text measured whole and not kept (a prefix of a word too wide for a
    // line).
    wxSize MeasureOnce(const wxString& text)
    {
        const wxSize size = measure_(text);
        tallest_ = std::max(tallest_, size.y);
        return size;
    }

    // The tallest piece since the last call; the next call starts afresh.
    int TakeTallest()
    {
        const int tallest = tallest_;
        tallest_ = 0;
        return tallest;
    }

    // Forgets the pieces once there are very many, so memory stays bounded.
    void Trim()
    {
        if (sizes_.size() > kMaxKept)
            sizes_.clear();
    }

private:
    static constexpr size_t kMaxKept = 200000;

    const MeasureText& measure_;
    std::unordered_map<wxString, wxSize> sizes_;
    int tallest_ = 0;
};

class ParagraphBreaker {
public:
    ParagraphBreaker(const wxString& paragraph, int width, PieceWidths& pieces, std::vector<wxString>& lines,
                     size_t maxLines)
        : paragraph_(paragraph), width_(width), pieces_(pieces), lines_(lines), maxLines_(maxLines)
    {
    }

    void Run()
    {
        const size_t length = paragraph_.length();
        if (length == 0) {
            lines_.push_back(wxString());
            pieces_.Measure(" "); // an empty line is as tall as a space
            return;
        }
        for (size_t start = 0; start < length && lines_.size() < maxLines_;) {
            const size_t end = LineEnd(start);
            lines_.push_back(paragraph_.substr(start, end - start));
            start = end;
        }
    }

private:
    bool Fits(size_t from, size_t count) const
    {
        return count <= kMaxMeasuredLength && pieces_.MeasureOnce(paragraph_.substr(from, count)).x <= width_;
    }

    int PieceWidth(size_t from, size_t to) const
    {
        return to > from ? pieces_.Measure(paragraph_.substr(from, to - from)).x : 0;
    }

    // Both scans stop at `limit`, so that a huge word costs no more than a
    // line's worth of characters per line.
    size_t SkipSpaces(size_t at, size_t limit) const
    {
        while (at < limit && IsBreakSpace(paragraph_[at]))
            ++at;
        return at;
    }

    size_t SkipWord(size_t at, size_t limit) const
    {
        while (at < limit && !IsBreakSpace(paragraph_[at]))
            ++at;
        return at;
    }

    // Where the line that starts at `start` ends: after the last whole word
    // that fits and the spaces behind it, or inside a word too wide for a
    // line of its own. Each word adds the spaces before it and itself to the
    // line's width.
    size_t LineEnd(size_t start) const
    {
        const size_t length = paragraph_.length();
        const size_t limit = std::min(length, start + kMaxMeasuredLength + 1);
        size_t end = start;
        size_t lastWordEnd = start;
        int lineWidth = 0;
        while (end < length) {
            const size_t wordStart = SkipSpaces(end, limit);
            const size_t wordEnd = SkipWord(wordStart, limit);
            if (wordEnd > end) {
                if (wordEnd - start > kMaxMeasuredLength)
                    break;
                const int widened = lineWidth + PieceWidth(lastWordEnd, wordStart) +
                                    PieceWidth(wordStart, wordEnd);
                if (widened > width_)
                    break;
                lineWidth = widened;
                lastWordEnd = wordEnd;
            }
            end = SkipSpaces(wordEnd, length); // the spaces after a word hang
        }
        if (end == start)
            end = start + FittingPrefix(start, SkipWord(SkipSpaces(start, limit), limit) - start);
        return end;
    }

    // The most characters from `from` (at most `available`) that fit, and at
    // least one, so that every line makes progress. Doubling first keeps the
    // measured texts short when the word is very long.
    size_t FittingPrefix(size_t from, size_t available) const
    {
        size_t fits = 1;
        size_t tooLong = available + 1;
        for (size_t count = 2; fits < available; count *= 2) {
            count = std::min(count, available);
            if (!Fits(from, count)) {
                tooLong = count;
                break;
            }
            fits = count;
        }
        while (tooLong - fits > 1) {
            const size_t middle = fits + (tooLong - fits) / 2;
            if (Fits(from, middle))
                fits = middle;
            else
                tooLong = middle;
        }
        return fits;
    }

    const wxString& paragraph_;
    const int width_;
    PieceWidths& pieces_;
    std::vector<wxString>& lines_;
    const size_t maxLines_;
};

std::vector<wxString> BreakLines(const wxString& text, int width, PieceWidths& pieces, size_t maxLines)
{
    std::vector<wxString> lines;
    size_t start = 0;
    while (lines.size() < maxLines) {
        size_t end = start;
        while (end < text.length() && text[end] != '\n' && text[end] != '\r')
            ++end;
        ParagraphBreaker(text.substr(start, end - start), width, pieces, lines, maxLines).Run();
        if (end == text.length())
            break;
        start = end + (text[end] == '\r' && end + 1 < text.length() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// The lines of a list the library gives one entry a line (attachments,
// reactions), each broken to the width; empty entries are left out.
std::vector<wxString> NonEmptyLines(const char* utf8, int width, PieceWidths& pieces)
{
    std::vector<wxString> lines;
    for (const wxString& line :
         BreakLines(ShownTextFromUtf8(utf8, kMaxBubbleCharacters), width, pieces, kMaxBubbleLines)) {
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

} // namespace

std::vector<wxString> BreakMessageLines(const wxString& text, int width, const MeasureText& measure)
{
    PieceWidths pieces(measure);
    return BreakLines(text, width, pieces, kMaxBubbleLines);
}

ConversationLayout LayOutConversation(const HandoverConversation* conversation, const BubbleParts& incoming,
                                      const BubbleParts& outgoing, const MeasureText& measure,
                                      const MeasureText& measureSmall)
{
    const MeasureText& small = measureSmall ? measureSmall : measure;
    PieceWidths pieces(measure);
    PieceWidths smallPieces(small);
    ConversationLayout layout;
    const bool group = conversation != nullptr && conversation->members != nullptr;
    int nextY = kBubbleGap;
    int total = 0;
    if (group) {
        const wxString members = wxString::Format(_("Members: %s"),
                                                  ShownTextFromUtf8(conversation->members, kMaxBubbleCharacters));
        smallPieces.TakeTallest();
        layout.memberLines = BreakLines(members, kMemberLineWidth, smallPieces, kMaxBubbleLines);
        layout.smallLineHeight = smallPieces.TakeTallest();
        const int height = static_cast<int>(layout.memberLines.size()) * layout.smallLineHeight;
        nextY = layout.memberLinesY + height + kBubbleGap;
        total = nextY - kBubbleGap;
    }
    const int smallLineHeight = small(" ").y;
    const HandoverMessage* message = conversation != nullptr ? conversation->messages : nullptr;
    for (; message != nullptr && nextY < kMaxLayoutTop; message = message->next) {
        const BubbleParts& parts = message->sent != 0 ? outgoing : incoming;
        auto bubble = std::make_unique<MessageBubble>();
        bubble->sent = message->sent;
        bubble->x = message->sent != 0 ? kOutgoingBubbleX : kIncomingBubbleX;
        bubble->textInset = message->sent != 0 ? kOutgoingTextInset : kIncomingTextInset;
        bubble->top = parts.top;
        bubble->center = parts.center;
        bubble->bottom = parts.bottom;
        bubble->header = ShownTextFromUtf8(message->dateTime);
        bubble->smallLineHeight = smallLineHeight;
        bubble->senderY = nextY;
        if (group && message->sent == 0)
            bubble->sender = ShownTextFromUtf8(message->sender);
        const int senderHeight = bubble->sender.empty() ? 0 : smallLineHeight + kSmallLineGap;
        bubble->y = nextY + senderHeight;
        bubble->centerY = bubble->y + parts.topHeight;
        pieces.TakeTallest();
        bubble->lines = BreakLines(ShownTextFromUtf8(message->text, kMaxBubbleCharacters), kMessageWrapWidth,
                                   pieces, kMaxBubbleLines);
        if (message->attachments != nullptr)
            bubble->attachmentLines = NonEmptyLines(message->attachments, kMessageWrapWidth, pieces);
        // The tallest piece of its lines: a line in a fallback font (emoji,
        // CJK) can be taller than the rest.
        bubble->lineHeight = pieces.TakeTallest();
        const size_t lineCount = bubble->lines.size() + bubble->attachmentLines.size();
        bubble->centerHeight = bubble->textTop +
                               static_cast<int>(lineCount) * (bubble->lineHeight + bubble->lineGap);
        bubble->bottomY = bubble->centerY + bubble->centerHeight;
        bubble->reactionsY = bubble->bottomY + parts.bottomHeight + kSmallLineGap;
        if (message->reactions != nullptr)
            bubble->reactionLines = NonEmptyLines(message->reactions, kReactionLineWidth, smallPieces);
        const int reactionsHeight = bubble->reactionLines.empty()
                                        ? 0
                                        : kSmallLineGap +
                                              static_cast<int>(bubble->reactionLines.size()) * smallLineHeight;
        bubble->extentBottom = bubble->bottomY + parts.bottomHeight + reactionsHeight;
        nextY = bubble->extentBottom + kBubbleGap;
        total += kBubbleGap + senderHeight + parts.topHeight + bubble->centerHeight + parts.bottomHeight +
                 reactionsHeight;
        layout.bubbles.push_back(std::move(bubble));
        pieces.Trim();
        smallPieces.Trim();
    }
    layout.virtualHeight = total + kBubbleTrailingSpace;
    return layout;
}

int KeptScrollPosition(int position, int virtualHeight, int clientHeight)
{
    return std::max(0, std::min(position, virtualHeight - clientHeight));
}

std::vector<CenterTile> CenterTiles(int centerHeight, int imageHeight)
{
    std::vector<CenterTile> tiles;
    if (centerHeight <= 0 || imageHeight <= 0)
        return tiles;
    const int whole = centerHeight / imageHeight;
    tiles.reserve(static_cast<size_t>(whole) + 1);
    for (int k = 0; k < whole; ++k)
        tiles.push_back({k * imageHeight, imageHeight});
    if (centerHeight % imageHeight != 0)
        tiles.push_back({whole * imageHeight, centerHeight % imageHeight});
    return tiles;
}
