#include "dialogs/HtmlTagColouring.h"

namespace htmlcolouring
{
namespace
{
constexpr std::size_t none = std::wstring_view::npos;

// The first of `what` in text[from, limit), or none.
std::size_t findBefore(std::wstring_view text, wchar_t what, std::size_t from, std::size_t limit)
{
    if (from >= limit)
        return none;
    const std::size_t found = text.substr(0, limit).find(what, from);
    return found;
}

// The attribute names of one tag, between its name and its ">": each name
// runs up to its "=", and the next one starts after the blank that follows
// the value's opening quote.
void addAttributeNames(std::wstring_view text, std::size_t position, std::size_t close, std::vector<SSpan>& spans)
{
    while (position < close)
    {
        const std::size_t equals = findBefore(text, L'=', position, close);
        if (equals == none)
            return;
        const std::size_t quote = findBefore(text, L'"', equals + 2, close);
        if (quote == none)
            return;
        spans.push_back({position, equals, ERole::AttributeName});
        const std::size_t blank = findBefore(text, L' ', quote, close);
        if (blank == none)
            return;
        position = blank + 1;
    }
}
} // namespace

std::vector<SSpan> findSpans(std::wstring_view text, std::chrono::steady_clock::time_point deadline)
{
    std::vector<SSpan> spans;
    std::size_t position = 0;
    while (position < text.size())
    {
        const std::size_t open = text.find(L'<', position);
        if (open == none)
            break;
        const std::size_t close = text.find(L'>', open + 1);
        if (close == none)
            break;
        const std::size_t blank = findBefore(text, L' ', open, close);
        if (blank != none)
        {
            spans.push_back({open, blank, ERole::Tag});
            const std::size_t closingStart = text[close - 1] == L'/' && close - 1 > blank ? close - 1 : close;
            spans.push_back({closingStart, close + 1, ERole::Tag});
            addAttributeNames(text, blank + 1, close, spans);
        }
        else
            spans.push_back({open, close + 1, ERole::Tag});
        position = close + 1;
        if (std::chrono::steady_clock::now() > deadline)
            break;
    }
    return spans;
}
} // namespace htmlcolouring
