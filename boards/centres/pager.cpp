#include "boards/centres/pager.h"

#include "boards/tool/messages.h"
#include "platform/screen.h"

#include <algorithm>

namespace kaldran::boards {
namespace {

constexpr int kLinesPerPage = 22;

} // namespace

void cc_put_text(Pager& pager, std::string_view text)
{
    put_text(text);
    pager.lines += static_cast<int>(std::ranges::count(text, '\n'));
}

bool cc_page_pause(const Pager& pager, int blank_lines)
{
    return pager.paging && ld_page_pause(blank_lines);
}

void cc_blank_lines(const Pager& pager, int count)
{
    if (pager.paging && count > 0)
        put_text(std::string(static_cast<std::size_t>(count), '\n'));
}

bool cc_pause_when_full(Pager& pager)
{
    if (pager.lines % kLinesPerPage != 0)
        return false;
    pager.lines = 1; // the last line of this page stays on the screen
    return cc_page_pause(pager, 0);
}

void cc_usage(Pager& pager, std::span<const UsagePage> pages)
{
    for (const UsagePage& page : pages) {
        cc_put_text(pager, page.text);
        if (&page == &pages.back())
            cc_blank_lines(pager, page.blank_lines);
        else if (cc_page_pause(pager, page.blank_lines))
            return;
    }
}

} // namespace kaldran::boards
