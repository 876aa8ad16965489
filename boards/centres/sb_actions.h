// The options for the SMP window and for the system bus behind it.
#pragma once

#include "boards/centres/centre.h"
#include "boards/centres/memory_syntax.h"

namespace kaldran::boards {

// -im, -ba, -bal, -bd and -bw. The rules refer to `requests`.
void cc_add_sb_options(Rules& rules, Requests& requests, const ValueSyntax& smp_segment, const WordFilter& is_sb_word);

// -im and -imXXXXX.
void cc_show_smp(Centre& centre, CentreBoard& board);
void cc30_set_smp(Centre& centre, CentreBoard& board);

// -im, -imXXXXX and -frdi, on a board that has no other window, and the empty line after them.
void cc_window_actions(Centre& centre, CentreBoard& board);

// The write and then the dump, through a window that is switched on for them if need be. Each ends its own group.
void cc_sb_actions(Centre& centre, CentreBoard& board);

// The same, and then the window off with its empty line: the end of a run on a board that has no DPRAM.
void cc_sb_actions_to_end(Centre& centre, CentreBoard& board);

// For -im0, or after that window. True if it has switched the window off.
bool cc_smp_off(Centre& centre, CentreBoard& board);

// The line of a page mapper whose window shows `window_size` bytes; `number` follows "SBPM".
void cc_mapper_line(Centre& centre, std::string_view number, std::uint16_t page, std::uint32_t window_size);

// Says where the word appears, and loads its page into a mapper that keeps the `decoded` bits.
struct PageMapper {
    BoardPorts port = PORT_SBPM0;
    std::string_view name = "SBPM";
    std::string_view number = {};
    std::uint16_t decoded = 0xFFFF;
};
void cc_load_mapper(Centre& centre, const HostInterface& host, const PageMapper& mapper, WordAddress address,
                    SbLocation place);

} // namespace kaldran::boards
