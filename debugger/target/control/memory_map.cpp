/*
 * Keeps an ordered list of mapped ranges on the host and sends the target a request for each
 * change. An add reaches the target first and is recorded only if accepted, while a delete or
 * reset changes the list first and then returns the outcome of the request. Whether an address is
 * mapped is answered from the list and the switch alone, without a request. Attribute bits and
 * their names are converted through three tables, whose order and values decide what is printed.
 */
#include "debugger/target/control/memory_map.h"

#include "debugger/shell_calls/shell_calls.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/interface/paged_address.h"
#include "platform/text.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

// A request gives its length in bits.
constexpr std::uint32_t kMaxMapLength = UINT32_MAX / kWordBits;

struct AttributeName {
    std::string_view name;
    std::uint16_t value;
};

using AttributeNames = std::span<const AttributeName>;

// Each row is one bit, so these names can be combined freely. The row order is also the print
// order of map_attribute_text, which puts TX before SH.
constexpr AttributeName kLetters[] = {
    {"R", 0x0001},  {"W", 0x0002},  {"P", 0x0004},  {"EX", 0x0008}, {"EM", 0x0010},
    {"PR", 0x0020}, {"ER", 0x0040}, {"DA", 0x0080}, {"TX", 0x0200}, {"SH", 0x0100},
};

// Whole attribute values. A printed attribute must equal one exactly, so 0003h prints as RAM and
// not as R | W.
constexpr AttributeName kNamedTypes[] = {
    {"PROTECT", 0x0000}, {"RAM", 0x0003},    {"ROM", 0x0001},     {"EPROM", 0x0021},
    {"EEPROM", 0x0063},  {"INPORT", 0x0005}, {"OUTPORT", 0x0006}, {"IOPORT", 0x0007},
};

// Accepted as input but never printed: READONLY parses to 0001h, which prints as ROM.
constexpr AttributeName kAccessWords[] = {
    {"READONLY", 0x0001},  {"READ", 0x0001},  {"RW", 0x0003},    {"WOM", 0x0002},
    {"WRITEONLY", 0x0002}, {"WRITE", 0x0002}, {"IPORT", 0x0005}, {"OPORT", 0x0006},
};

struct MemoryMap {
    std::vector<MapEntry> entries;
    bool enabled = true;
};

MemoryMap map;

// The length in bits must fit in 32 bits. map_add checks this before an entry enters the list, so
// map_send_to_target need not check again.
bool cmd_map_add_request(const MapEntry& entry)
{
    return tgt_request(tgt_target(), TGT_MAP_ADD,
                       {.address = entry.start,
                        .length = bits_of_words(entry.length),
                        .page = entry.page,
                        .attribute = entry.attribute,
                        .attribute_high = entry.attribute_high});
}

std::optional<std::uint16_t> attribute_value(std::string_view word)
{
    for (const AttributeNames names : {AttributeNames(kLetters), {kNamedTypes}, {kAccessWords}})
        for (const AttributeName& row : names)
            if (equal_ignoring_case(row.name, word))
                return row.value;
    return std::nullopt;
}

} // namespace

// The span looks into the vector itself, so do not keep it across an add, a delete or a reset.
std::span<const MapEntry> map_table()
{
    return map.entries;
}

bool map_add(const MapEntry& entry)
{
    if (entry.length > kMaxMapLength) {
        cmd_print(ERROR_MSG, "\rMap length too long");
        return false;
    }
    // Asking the target first means that a refused entry leaves the list unchanged and raises no
    // update.
    if (!cmd_map_add_request(entry))
        return false;
    map.entries.push_back(entry);
    dbg_trace("\rSet memory map %08lx", entry.start);
    dbg_raise_updates(WIN_F_MEMORY);
    return true;
}

bool map_delete(WordAddress start, std::uint16_t page)
{
    const std::optional<std::size_t> index = map_find(start, page);
    if (!index) {
        cmd_print(ERROR_MSG, "\rSpecified map not found");
        return false;
    }
    // The entry leaves the host's list before the target is asked, so it is gone even when the
    // request fails.
    map.entries.erase(map.entries.begin() + static_cast<std::ptrdiff_t>(*index));
    dbg_trace("\rClear memory map %08lx", start);
    dbg_raise_updates(WIN_F_MEMORY);
    return tgt_request(tgt_target(), TGT_MAP_DELETE, {.address = start, .page = page});
}

bool map_reset()
{
    map.entries.clear();
    dbg_raise_updates(WIN_F_MEMORY);
    return tgt_request(tgt_target(), TGT_MAP_RESET);
}

std::optional<std::size_t> map_find(WordAddress start, std::uint16_t page)
{
    // The start must match exactly; an address inside a range does not find it. The earliest
    // matching entry wins.
    for (std::size_t index = 0; index < map.entries.size(); ++index)
        if (map.entries[index].start == start && map.entries[index].page == page)
            return index;
    return std::nullopt;
}

void map_enable(bool on)
{
    tgt_set_options(tgt_target(), TGT_OPT_MAP_CHECK, on);
    map.enabled = on;
}

bool map_enabled()
{
    return map.enabled;
}

bool map_is_mapped(WordAddress address, std::uint16_t page)
{
    // The page goes into the completed address, so an entry's own page field is not compared
    // below.
    const WordAddress complete = addr_with_page(tgt_target(), address, page == kCurrentPage ? 0 : page).address;
    return !map.enabled || std::ranges::any_of(map.entries, [complete](const MapEntry& entry) {
        // The first test keeps the difference from going below zero. With start 100h and length
        // 10h, 10Fh gives 0Fh and is inside, 110h gives 10h and is outside.
        return entry.start <= complete && complete - entry.start < entry.length;
    });
}

void map_send_to_target()
{
    map_enable(map.enabled);
    // One failed request does not stop the remaining entries from being sent.
    for (const MapEntry& entry : map.entries)
        cmd_map_add_request(entry);
}

std::optional<std::uint16_t> map_parse_attribute(std::string_view text)
{
    std::uint16_t attribute = 0;
    for (const std::string_view word : split(text, "| ")) {
        const std::optional<std::uint16_t> value = attribute_value(word);
        if (!value)
            return std::nullopt;
        // The values are or-ed, so "R | W | EX" gives 000Bh and "ROM | W" gives 0003h, the same as
        // RAM.
        attribute |= *value;
    }
    return attribute;
}

std::string map_attribute_text(std::uint16_t attribute)
{
    for (const AttributeName& type : kNamedTypes)
        if (type.value == attribute)
            return std::string(type.name);

    std::string text;
    // Bits without a row in the table are left out of the text, so a value made only of such bits
    // gives an empty string.
    for (const AttributeName& letter : kLetters)
        if (attribute & letter.value)
            text.append(text.empty() ? "" : " | ").append(letter.name);
    return text;
}

} // namespace kaldran::debugger
