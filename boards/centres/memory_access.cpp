#include "boards/centres/memory_access.h"

#include "platform/bytes.h"
#include "platform/screen.h"

namespace kaldran::boards {
namespace {

constexpr std::uint32_t kRowBytes = 16;
constexpr std::uint32_t kSeparatorAt = 8;
constexpr std::size_t kCharactersColumn = 63;
constexpr std::string_view kSkippedByte = "   ";
constexpr unsigned kBitsPerHalfWord = 16;

struct UnitLayout {
    std::string_view separator;
    std::string_view item;
    std::string_view written; // value, memory, place, suffix
};

constexpr std::array<UnitLayout, 3> kLayouts = {{
    {"- ", "%.2X ", "%.2lXh is written to the %s *%s%s data byte\n"},
    {"-  ", "%.4X  ", "%.4lXh is written to the %s *%s%s 16-bit data word\n"},
    {"-    ", "%.8lX    ", "%.8lXh is written to the %s *%s%s 32-bit data word\n"},
}};

std::uint32_t read_unit(Bus& bus, AdapterAddress address, Unit unit)
{
    if (unit == Unit::Byte)
        return bus.read8(address);
    return unit == Unit::HalfWord ? bus.read16(address) : bus.read32(address);
}

void store(const CentreProfile& profile, Bus& bus, AdapterAddress address, const MemoryWrite& write)
{
    if (write.unit == Unit::Byte) {
        bus.write8(address, static_cast<std::uint8_t>(write.value));
    } else if (write.unit == Unit::Word && profile.writes_whole_words) {
        bus.write32(address, write.value);
    } else {
        bus.write16(address, static_cast<std::uint16_t>(write.value));
        if (write.unit == Unit::Word)
            bus.write16(address + size_of(Unit::HalfWord), static_cast<std::uint16_t>(write.value >> kBitsPerHalfWord));
    }
}

void append_characters(std::string& characters, std::uint32_t item, Unit unit)
{
    for (std::uint32_t index = 0; index < size_of(unit); ++index) {
        const auto byte = static_cast<std::uint8_t>(item >> index * kBitsPerByte);
        characters += byte < ' ' ? '.' : static_cast<char>(byte);
    }
}

// The range lies in one 16-byte block.
void dump_row(Centre& centre, const WindowedMemory& memory, const MemoryRange& range, std::string_view address_format)
{
    const UnitLayout& layout = for_unit(range.unit, kLayouts);
    const AdapterAddress window = memory.reach(range.first).address();
    const std::uint32_t skipped = range.first.value % kRowBytes;

    std::string row = pc_format(address_format, to_word_address(range.first));
    for (std::uint32_t position = 0; position < skipped; ++position) {
        if (position == kSeparatorAt)
            row += layout.separator;
        row += kSkippedByte;
    }

    std::string characters(skipped, ' ');
    for (std::uint32_t offset = 0; offset <= range.last - range.first; offset += size_of(range.unit)) {
        const std::uint32_t item = read_unit(memory.bus, window + offset, range.unit);
        if (skipped + offset == kSeparatorAt)
            row += layout.separator;
        row += pc_format(layout.item, item);
        append_characters(characters, item, range.unit);
        if (memory.access_failed()) {
            cc_put_text(centre.pager, row + "\n");
            cc_fail(CC_E_SB_ACCESS);
        }
    }
    row.resize(kCharactersColumn, ' ');
    cc_put_text(centre.pager, row + displayable(characters) + "\n");
}

} // namespace

void cc_write_memory(Centre& centre, const WindowedMemory& memory, const MemoryWrite& write, std::string_view suffix)
{
    std::string place = pc_format("%.6lXh", to_word_address(write.address));
    if (write.unit != Unit::Word)
        place += pc_format(":%i", write.address.value % kBytesPerWord / size_of(write.unit));
    centre.say(for_unit(write.unit, kLayouts).written, write.value, memory.name, place, suffix);
    store(centre.profile, memory.bus, memory.reach(write.address).address(), write);
    if (memory.access_failed())
        cc_fail(CC_E_SB_ACCESS);
}

void cc_dump_memory(Centre& centre, const WindowedMemory& memory, const MemoryRange& range,
                    std::string_view address_format)
{
    for (ByteAddress first = range.first; first <= range.last;) {
        const ByteAddress next_block = first - first.value % kRowBytes + kRowBytes;
        dump_row(centre, memory, {range.unit, first, std::min(next_block - size_of(range.unit), range.last)},
                 address_format);
        if (cc_pause_when_full(centre.pager))
            return;
        first = next_block;
    }
    if (memory.access_failed())
        cc_fail(CC_E_SB_ACCESS);
}

} // namespace kaldran::boards
