#include "boards/centres/sb_actions.h"

#include "boards/centres/flag_actions.h"
#include "boards/centres/memory_access.h"

namespace kaldran::boards {
namespace {

constexpr std::array<std::string_view, 3> kDumpHeaders = {
    " addr     %s------------ SB HEX BYTE data %s-----------    ----- ASCII ----\n",
    " addr     %s-------- SB HEX 16-bit word data %s--------    ----- ASCII ----\n",
    " addr     %s-------- SB HEX 32-bit word data %s--------    ----- ASCII ----\n",
};

bool has_sb_error(CentreBoard& board)
{
    return (board.sys_status() & SYS_SB_ERROR) != 0;
}

void cc30_default_smp(Centre& centre, CentreBoard& board)
{
    board.prepare();
    if (board.smp_segment() != 0)
        return;
    board.set_smp_segment(kDefaultSmpSegment);
    centre.default_smp = true;
    centre.say("ISA SMP segment is set to %X:0000 default (%s)\n\n", kDefaultSmpSegment,
               centre.profile.default_window_note);
}

// `error_name` is what the note calls an SB error that was there before.
WindowedMemory open_window(Centre& centre, CentreBoard& board, unsigned window, std::string_view error_name)
{
    if (window >= board.smp_windows())
        cc_fail(BRD_E_INCOMPATIBLE);
    if (board.smp_segment() == 0)
        cc_fail(BRD_E_SMP_OFF);
    if (centre.profile.clears_old_sb_error && has_sb_error(board)) {
        board.signal(HostSignal::ClearSbError);
        centre.say("note: %s has been detected on entry ... cleared\n\n", error_name);
    }
    return {board.host().bus, "SB", [&board, window](ByteAddress address) { return board.map_sb(address, window); },
            [&board] { return has_sb_error(board); }};
}

void cc30_sb_write(Centre& centre, CentreBoard& board, unsigned window)
{
    const WindowedMemory memory = open_window(centre, board, window, "SB-Error");
    const std::string suffix = board.smp_windows() > 1 ? pc_format(" (SMP#%i)", window) : "";
    cc_write_memory(centre, memory, centre.requests.sb_write, suffix);
    centre.say("\n");
}

void cc30_sb_dump(Centre& centre, CentreBoard& board, unsigned window)
{
    const WindowedMemory memory = open_window(centre, board, window, "SB Error");
    const MemoryRange& range = centre.requests.sb_dump;
    if (board.smp_windows() > 1)
        centre.say(for_unit(range.unit, kDumpHeaders), "", pc_format("(SMP#%i) ", window));
    else
        centre.say(for_unit(range.unit, kDumpHeaders), "----", "----");
    cc_dump_memory(centre, memory, range, "%.6lX    ");
    centre.say("\n");
}

} // namespace

void cc_add_sb_options(Rules& rules, Requests& requests, const ValueSyntax& smp_segment, const WordFilter& is_sb_word)
{
    const std::vector<Ask> any_page = {Ask::Mapper0, Ask::Mapper1, Ask::SbDump, Ask::SbWrite};
    const std::vector<Ask> mapper0 = {Ask::Mappers, Ask::Mapper0};
    rules += Rules{
        {"-IM", Ask::Smp},
        {"-IM", Ask::Smp, smp_segment},
        {"-IM0", Ask::SmpOff},
        {"-BA", Ask::Mappers, {}, any_page},
        {"-BAD", Ask::Mappers, {}, any_page},
        {"-BAL", Ask::Mapper0, cc_address_value(is_sb_word), {Ask::Mappers, Ask::SbDump, Ask::SbWrite}},
        {"-BD", Ask::SbDump, cc_range_value(is_sb_word, requests.sb_dump), mapper0},
        {"-BW", Ask::SbWrite, cc_write_value(is_sb_word, requests.sb_write), mapper0},
    };
}

void cc_show_smp(Centre& centre, CentreBoard& board)
{
    if (centre.requests.shown(Ask::Smp)) {
        const std::uint16_t segment = board.smp_segment();
        centre.say("ISA SMP segment         : %s\n", segment != 0 ? pc_format("%X:0000", segment) : "OFF");
    }
}

void cc30_set_smp(Centre& centre, CentreBoard& board)
{
    if (const auto segment = centre.requests.value(Ask::Smp)) {
        board.prepare();
        board.set_smp_segment(static_cast<std::uint16_t>(*segment));
        centre.say("ISA SMP segment is set to %X:0000\n", *segment);
    }
}

void cc_window_actions(Centre& centre, CentreBoard& board)
{
    cc_show_smp(centre, board);
    cc30_set_smp(centre, board);
    cc_show_device_id(centre, board);
    cc_end_group(centre,
                 centre.profile.device_id_with_flags ? std::vector{Ask::Smp} : std::vector{Ask::Smp, Ask::DeviceId});
}

void cc_sb_actions(Centre& centre, CentreBoard& board)
{
    if (centre.requests.any_given({Ask::SbWrite, Ask::SbDump}))
        cc30_default_smp(centre, board);
    if (const auto window = centre.requests.value(Ask::SbWrite))
        cc30_sb_write(centre, board, *window);
    if (const auto window = centre.requests.value(Ask::SbDump))
        cc30_sb_dump(centre, board, *window);
}

void cc_sb_actions_to_end(Centre& centre, CentreBoard& board)
{
    cc_sb_actions(centre, board);
    if (cc_smp_off(centre, board))
        centre.say("\n");
}

bool cc_smp_off(Centre& centre, CentreBoard& board)
{
    if (!centre.requests.given(Ask::SmpOff) && !centre.default_smp)
        return false;
    board.set_smp_segment(0);
    centre.say("ISA SMP segment is set to OFF\n");
    return true;
}

void cc_mapper_line(Centre& centre, std::string_view number, std::uint16_t page, std::uint32_t window_size)
{
    const std::uint32_t words = window_size / kBytesPerWord;
    centre.say("SBPM%s register : %.4Xh   (SB address page: %.6lXh...%.6lXh)\n", number, page, page * words,
               page * words + words - 1);
}

void cc_load_mapper(Centre& centre, const HostInterface& host, const PageMapper& mapper, WordAddress address,
                    SbLocation place)
{
    const std::string segment = place.pointer.segment != 0 ? pc_format("%.4Xh", place.pointer.segment) : "<SMP_SEGM>";
    centre.say("SB/W32-address %.6lXh  <==>  %s%s rg: %.4Xh   SMP%s byte-ptr: %s:%.4Xh\n", address, mapper.name,
               mapper.number, place.page, mapper.number, segment, place.pointer.offset);
    cc_verify(ok(mapper_load(host, mapper.port, place.page, mapper.decoded)));
}

} // namespace kaldran::boards
