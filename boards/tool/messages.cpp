#include "boards/tool/messages.h"

#include "boards/console/keyboard_helpers.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/screen.h"

#include <algorithm>

namespace kaldran::boards {

std::string tool_banner(std::string_view title, std::string_view version)
{
    return pc_format("\n%s. %s\n%s\n\n", title, version, kMakerLine);
}

BoardResult<std::string> tool_open_k3x(K3xApiState& api, Port io_base)
{
    if (const BoardStatus opened = k3x_open(api, io_base); !ok(opened))
        return opened;
    const BoardResult<DeviceId> id = k3x_read_device_id(api);
    if (!ok(id))
        return id.status;
    return pc_format("%s DSP System, s/n: #%x\n\n", k3x_board_name(api).value, id.value.serial);
}

void tool_clear_line()
{
    print("\r%79s\r", " ");
}

bool ld_page_pause(int blank_lines)
{
    if (input_is_terminal() && !output_is_terminal())
        return false;
    for (int line = 0; line < blank_lines; ++line)
        put_text("\n");
    put_text("\npress any key to continue (ESC to abort) ...");
    const bool escape = kbd_read_key() == kKeyEscape;
    tool_clear_line();
    kbd_set_cursor(0, kbd_cursor_row() - 1);
    return escape;
}

std::optional<std::string> tool_error_text(std::span<const ErrorText> table, int code, std::string_view board_name)
{
    const auto found = std::ranges::find(table, code, &ErrorText::code);
    if (found == table.end())
        return std::nullopt;
    return pc_format(found->text, board_name);
}

} // namespace kaldran::boards
