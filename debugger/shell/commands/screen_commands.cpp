/*
 * Arranges the windows and sets frame styles, colours, sound and the saved screen set-up. MOVE and
 * SIZE act on the active window: they build a candidate rectangle, check it, and only then store
 * it, send the messages and redraw. Without numbers they leave the change to the keys. Refusals
 * are printed by one helper whose result tells the command whether to go on. The colour validators
 * leave table indexes in their arguments, and COLOR relies on them having run.
 */
#include "debugger/shell/commands/screen_commands.h"

#include "debugger/shell/language/command.h"
#include "debugger/shell/screen_config/screen_config.h"
#include "debugger/shell/ui/command_window.h"
#include "debugger/shell/ui/menus.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_drag.h"
#include "debugger/shell/ui/window_manager.h"
#include "platform/text.h"

#include <algorithm>
#include <iterator>

namespace kaldran::debugger {
namespace {

// The eight colours in the order of their numbers, then the two flags.
constexpr std::string_view kColorWords[] = {"BLACK",   "BLUE",   "GREEN", "CYAN",   "RED",
                                            "MAGENTA", "YELLOW", "WHITE", "BRIGHT", "BLINK"};
// Positions in kColorWords. A choice below 8 is itself the colour's number, so the order of the
// words matters.
constexpr std::uint32_t kBrightWord = 8;
constexpr std::uint32_t kBlinkWord = 9;

// A signed count. Anything beyond the largest screen, or below zero, is as wrong as these, and cannot overflow.
int cells(const ArgDesc& argument)
{
    // 4294967295 reads as -1 and stays -1, 2147483648 turns negative and is raised to -1, and a
    // value past the limit becomes one more than the widest screen. The later checks refuse them
    // all.
    return std::clamp(static_cast<int>(static_cast<std::int32_t>(argument.number())), -1, kMaxScreenColumns + 1);
}

bool large_enough(const WindowRect& rect)
{
    return rect.width >= kMinWindowWidth && rect.height >= kMinWindowHeight;
}

bool on_desktop(const WindowRect& rect)
{
    // Clipping to the desktop changes a rectangle unless it lies wholly inside.
    return intersection(rect, scr_desktop()) == rect;
}

// Prints the refusal unless the condition holds.
bool require(bool condition, std::string_view refusal)
{
    if (!condition)
        cmd_printf(ERROR_MSG, "\r%s", refusal);
    return condition;
}

bool require_resizable(const TextWindow& window)
{
    return require(!window.has(WIN_F_NO_RESIZE), "Window cannot be resized");
}

// Leaves the index of the first name that begins with the argument as its choice.
template <typename Table, typename Name>
bool choose_by_prefix(ArgDesc& argument, const Table& table, Name name_of, std::string_view refusal)
{
    const auto abbreviated = [&](std::string_view name) { return starts_with_ignoring_case(name, argument.text); };
    // The first match in table order wins: BL gives BLACK, BLU gives BLUE and BLI gives BLINK.
    const auto found = std::ranges::find_if(table, abbreviated, name_of);
    // Without a match this is the table's size, which is no valid index, so the choice may be used
    // only after a true result.
    argument.choice = static_cast<std::uint32_t>(found - std::begin(table));
    return require(found != std::end(table), refusal);
}

Attribute attribute_of(std::span<const ArgDesc> words)
{
    std::uint32_t attribute = 0;
    int colors_seen = 0;
    for (const ArgDesc& word : words) {
        if (!word.given)
            continue;
        if (word.choice == kBrightWord)
            attribute |= kBrightBit;
        else if (word.choice == kBlinkWord)
            attribute |= kBlinkBit;
        else if (colors_seen < 2)
            attribute |= word.choice << (kBackgroundShift * colors_seen++);
    }
    return static_cast<Attribute>(attribute);
}

} // namespace

void cmd_move(CommandDef& command)
{
    TextWindow& window = win_active();
    if (!require(!window.has(WIN_F_NO_MOVE), "Window cannot be relocated"))
        return;
    const auto& args = command.args;
    const bool placed = args[0].given && args[1].given;
    const bool sized = placed && args[2].given && args[3].given;
    if (placed) {
        // The arguments come as column, row, width, height, but the rectangle wants row, column,
        // height, width. So 10, 5, 40, 12 means row 5, column 10, 12 high and 40 wide.
        const WindowRect rect = {cells(args[1]), cells(args[0]), sized ? cells(args[3]) : window.rect.height,
                                 sized ? cells(args[2]) : window.rect.width};
        // Tested only when a size is given, so a window of fixed size can still be moved.
        if (sized && !(require_resizable(window) && require(large_enough(rect), "Invalid window size")))
            return;
        if (!require(on_desktop(rect), "Invalid window position"))
            return;
        window.rect = rect;
    } else {
        cmd_move_keys(window);
    }
    win_send(window, WIN_MSG_MOVED);
    if (sized)
        win_send(window, WIN_MSG_RESIZE);
    win_redraw_all();
}

void cmd_size(CommandDef& command)
{
    TextWindow& window = win_active();
    if (!require_resizable(window))
        return;
    const auto& args = command.args;
    if (args[0].given && args[1].given) {
        // The top left corner stays, so a size that reaches past the desktop's edge is refused
        // rather than shifted.
        const WindowRect rect = {window.rect.row, window.rect.column, cells(args[1]), cells(args[0])};
        if (!require(large_enough(rect) && on_desktop(rect), "Invalid window size"))
            return;
        window.rect = rect;
    } else {
        cmd_size_keys(window);
    }
    win_send(window, WIN_MSG_RESIZE);
    win_redraw_all();
}

void cmd_win(CommandDef& command)
{
    const auto windows = win_list();
    const auto found = std::ranges::find_if(
        windows, [&](const auto& window) { return window->name.starts_with(command.args[0].text); });
    // Names are compared with regard to case here, and a match at the head of the list is left
    // where it is.
    if (require(found != windows.end(), "Window not found") && found != windows.begin())
        win_activate((*found)->z_index);
}

void cmd_zoom(CommandDef& /*command*/)
{
    win_toggle_zoom(win_active());
}

void cmd_border(CommandDef& command)
{
    BorderStyles& styles = scr_border_styles();
    auto argument = command.args.begin();
    for (int* style : {&styles.active, &styles.inactive, &styles.outline}) {
        // The remainder keeps any number within the border sets. An omitted argument leaves its
        // style as it was, while the iterator still moves on to stay in step.
        if (argument->given)
            *style = static_cast<int>(argument->number() % kBorderSetCount);
        ++argument;
    }
    for (const auto& window : win_list())
        win_draw_frame(*window, window->z_index == 1);
}

void cmd_color(CommandDef& command)
{
    const std::uint32_t element = command.args[0].choice;
    scr_colors()[element].attribute = attribute_of(std::span(command.args).subspan(1));
    // COLOR only changes the table entry, whereas SCOLOR also repaints what is on the screen.
    if (command.keyword != "SCOLOR")
        return;
    // The background belongs to no window, so the desktop is painted directly.
    if (element == BACKGROUND) {
        scr_paint_background(scr_desktop());
        return;
    }
    win_send_shown(WIN_MSG_RESIZE);
    win_send_shown(WIN_MSG_DRAW);
    menu_bar_draw(menu_current_bar());
}

void cmd_ssave(CommandDef& command)
{
    require(scr_save_config(command.args[0].text), "Cannot open save file");
}

void cmd_sconfig(CommandDef& command)
{
    // The screen is set up anew only after the file was loaded.
    if (require(scr_load_config(command.args[0].text), "Cannot open config file"))
        con_screen_init();
}

void cmd_sound(CommandDef& command)
{
    const std::string status = to_upper(command.args[0].text);
    // Any other word is ignored without a message.
    if (status != "ON" && status != "OFF")
        return;
    cmd_set_sound(status == "ON");
    cmd_printf(FIELD_TEXT, status == "ON" ? "\rSound enabled" : "\rSound disabled");
}

bool cmd_check_color_target(ArgDesc& argument)
{
    return choose_by_prefix(argument, scr_colors(), &ColorEntry::name, "Invalid attribute name");
}

bool cmd_check_color(ArgDesc& argument)
{
    return choose_by_prefix(argument, kColorWords, std::identity(), "Invalid color name");
}

} // namespace kaldran::debugger
