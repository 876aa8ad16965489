// The reader's last step: sections and initial values go into DSP memory.
#include "debugger/program/coff/coff_reader.h"
#include "platform/format.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

using Words = std::span<const std::uint32_t>;

// An autoinitialisation table is a run of records {count, address, count words} that ends at a count of 0. It arrives
// in chunks, which may end anywhere in a record.
struct CinitState {
    enum class Expecting : std::uint8_t { Count, Address, Data, Nothing };

    Expecting expecting = Expecting::Count;
    std::uint32_t remaining = 0;
    WordAddress address;

    bool is_inside_record() const { return expecting == Expecting::Address || expecting == Expecting::Data; }
};

bool coff_apply_cinit(CinitState& state, const CoffSectionHeader& section, Words chunk, const CoffHooks& hooks)
{
    using enum CinitState::Expecting;
    while (!chunk.empty() && state.expecting != Nothing) {
        std::uint32_t used = 1;
        if (state.expecting == Count) {
            state.remaining = chunk.front();
            state.expecting = state.remaining == 0 ? Nothing : Address;
        } else if (state.expecting == Address) {
            state.address = WordAddress(chunk.front());
            state.expecting = Data;
        } else {
            used = std::min(state.remaining, static_cast<std::uint32_t>(chunk.size()));
            if (!hooks.write(section, state.address, chunk.first(used)))
                return false;
            state.address += used;
            state.remaining -= used;
            state.expecting = state.remaining == 0 ? Count : Data;
        }
        chunk = chunk.subspan(used);
    }
    return true;
}

bool is_bss(const CoffSectionHeader& section)
{
    return section.flags & kCoffSectionBss && section.name == ".bss";
}

bool is_cinit(const CoffSectionHeader& section)
{
    return section.flags & kCoffSectionCopy && section.name == ".cinit";
}

bool has_raw_data(const CoffSectionHeader& section)
{
    return section.data_offset != CoffOffset();
}

bool is_loadable(const CoffSectionHeader& section, const CoffHooks& hooks)
{
    return (has_raw_data(section) || (hooks.clear_bss && is_bss(section))) && section.size != 0 &&
           !(section.flags & (kCoffSectionDummy | kCoffSectionCopy | kCoffSectionNoLoad));
}

void report(const CoffHooks& hooks, std::string_view text)
{
    if (hooks.message)
        hooks.message(text);
}

CoffError load_raw_data(const CoffObject& object, const CoffSectionHeader& section, const CoffHooks& hooks)
{
    if (section.data_offset.value + std::uint64_t{section.size} * kBytesPerWord > object.file.size())
        return CoffError::Read;

    const ByteView data = ByteView(object.file).subspan(section.data_offset.value);
    CinitState cinit;
    std::vector<std::uint32_t> chunk;
    for (std::uint32_t done = 0; done < section.size; done += kCoffChunkWords) {
        chunk.resize(std::min(kCoffChunkWords, section.size - done));
        for (std::size_t index = 0; index < chunk.size(); ++index)
            chunk[index] = load_le32(data, (done + index) * kBytesPerWord);

        const bool written = is_cinit(section) ? coff_apply_cinit(cinit, section, chunk, hooks)
                                               : hooks.write(section, section.load_address + done, chunk);
        if (!written)
            return CoffError::Write;
        report(hooks, ".");
    }
    return cinit.is_inside_record() ? CoffError::Read : CoffError::None;
}

CoffError coff_load_section(const CoffObject& object, const CoffSectionHeader& section, const CoffHooks& hooks)
{
    if (section.size > kAddressMask + 1)
        return CoffError::Read;
    if (is_bss(section))
        return hooks.clear(section) ? CoffError::None : CoffError::Write;
    return load_raw_data(object, section, hooks);
}

} // namespace

CoffError coff_load_sections(const CoffObject& object, const CoffHooks& hooks)
{
    if (!hooks.write)
        return CoffError::None;

    for (const CoffSectionHeader& section : object.sections) {
        if (!is_loadable(section, hooks))
            continue;
        const std::string name = section.name.substr(0, hooks.dialect.shown_name_length);
        report(hooks, pc_format("   Loading <%s>, addr=0x%lx, size=0x%lx", name, section.load_address, section.size));
        const CoffError error = coff_load_section(object, section, hooks);
        report(hooks, "\n");
        if (error != CoffError::None)
            return error;
    }

    // Last, so that clearing .bss cannot undo it.
    for (const CoffSectionHeader& section : object.sections) {
        if (!is_cinit(section) || !has_raw_data(section))
            continue;
        report(hooks, pc_format("   Autoinitialization from <%s>\n", section.name));
        if (const CoffError error = coff_load_section(object, section, hooks); error != CoffError::None)
            return error;
    }
    return CoffError::None;
}

} // namespace kaldran::debugger
