// The parts of the screen that have a colour of their own, in the order of the colour table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kaldran::debugger {

enum ScreenElement : std::uint8_t {
    MENU_BAR,
    MENU_BORDER,
    MENU_ENTRY,
    MENU_CMD,
    MENU_HILITE,
    MENU_HICMD,
    WIN_BORDER,
    WIN_HIBORDER,
    WIN_TEXT,
    WIN_RESIZE,
    FIELD_TEXT, // also the colour of plain messages
    FIELD_HILITE,
    FIELD_EDIT,
    FIELD_LABEL,
    FIELD_ERROR,
    CMD_PROMPT,
    CMD_INPUT,
    CMD_CURSOR,
    CMD_ECHO,
    ASM_TEXT,
    ASM_DATA,
    ASM_CDATA,
    ASM_LABEL,
    ASM_CLABEL,
    BACKGROUND,
    BLANKS,
    DEBUG_MSG,
    ERROR_MSG,
    FILE_LINE,
    FILE_EOF,
    FILE_TEXT,
    FILE_BRK,
    FILE_PC,
    FILE_PC_BRK,

    // The profiler's colours are fixed, and have no entry in the table.
    PROF_MARK_ENABLED,
    PROF_MARK_PENDING,
    PROF_DISABLED,
    PROF_DISABLED_CURRENT,
    PROF_ROW,
    PROF_ROW_CURRENT,
};

constexpr std::size_t kScreenElementCount = FILE_PC_BRK + 1;

} // namespace kaldran::debugger
