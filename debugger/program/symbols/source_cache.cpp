/*
 * Gives line-by-line access to source files through a small cache of open files and text blocks.
 * Opening a file reads it through once to note the line in which each block begins; a seek then
 * picks a block from that index and passes over lines until it reaches the wanted one. Sequential
 * reading continues from the position kept in the slot. The wanted line is kept in the caller's
 * file record, so reading can resume after the slot has been given to another file.
 */
#include "debugger/program/symbols/source_cache.h"

#include "debugger/shell/language/lexer/paths.h"
#include "debugger/shell_calls/shell_calls.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/text.h"

#include <algorithm>
#include <array>

namespace kaldran::debugger {
namespace {

constexpr std::size_t kSlotCount = 5;
constexpr std::size_t kBlockCount = 4;
constexpr std::size_t kBlockSize = 2048;
constexpr std::uint64_t kLimitedFileSize = 200 * kBlockSize;
constexpr char kEndOfTextMark = 26; // Ctrl-Z

// The position and its line must change together. The index has one entry more than the file has
// blocks: 5000 bytes make three blocks and four entries, and an empty file has the single entry 1.
struct SrcFileSlot {
    const SourceFile* owner;
    File file;
    FileStamp stamp;
    std::uint64_t size = 0;
    // The line to which the first byte of each block belongs, and after them the line that follows the last newline.
    std::vector<long> index;
    // Where `line_at_position` begins. Reading on from there needs no search.
    std::uint64_t position = 0;
    long line_at_position = 1;
};

struct SrcBlock {
    const SourceFile* owner = nullptr;
    std::size_t number = 0;
    std::size_t size = 0;
    std::array<std::uint8_t, kBlockSize> bytes;

    std::string_view text() const { return text_of(ByteView(bytes).first(size)); }
};

struct SourceCache {
    SourceSizes sizes = SourceSizes::Any;
    std::array<std::optional<SrcFileSlot>, kSlotCount> slots;
    std::array<SrcBlock, kBlockCount> blocks;
    // Slots and blocks are replaced in rotation, without regard to how recently they were used.
    std::size_t next_slot = 0;
    std::size_t next_block = 0;
};

SourceCache cache;

void src_forget_file(std::optional<SrcFileSlot>& slot)
{
    if (!slot)
        return;
    // The blocks must go with the slot. Otherwise, text from before a change would be found again
    // when the same file is reopened.
    for (SrcBlock& block : cache.blocks)
        if (block.owner == slot->owner)
            block.owner = nullptr;
    slot.reset();
}

SrcFileSlot* src_slot_of(const SourceFile& file)
{
    for (std::optional<SrcFileSlot>& slot : cache.slots)
        if (slot && slot->owner == &file)
            return &*slot;
    return nullptr;
}

void build_index(SrcFileSlot& slot)
{
    std::array<std::uint8_t, kBlockSize> bytes;
    long line = 1;
    for (std::uint64_t offset = 0; offset < slot.size; offset += kBlockSize) {
        slot.index.push_back(line);
        const std::size_t count = slot.file.read_some(bytes);
        line += std::count(bytes.begin(), bytes.begin() + count, '\n');
    }
    slot.index.push_back(line);
}

SrcFileSlot* refuse(SourceFile& file, std::string_view message)
{
    cmd_printf(ERROR_MSG, message, path_folded(file.path));
    file.not_found = true;
    return nullptr;
}

SrcFileSlot* src_index_file(SourceFile& file)
{
    if (SrcFileSlot* slot = src_slot_of(file))
        return slot;

    // The stamp is taken before the text is read, so a change made in between shows up as a
    // difference at the next src_open.
    const std::optional<FileStamp> stamp = file_stamp(file.path);
    std::optional<File> opened = File::open(file.path);
    if (!stamp || !opened)
        return refuse(file, "\rCannot open \"%.80s\"");
    const auto size = static_cast<std::uint64_t>(stamp->size);
    if (cache.sizes == SourceSizes::Limited && size > kLimitedFileSize)
        return refuse(file, "\rFile too large \"%.80s\"");

    // A slot is claimed only after the checks, so a refused file pushes nothing out. Pointers to
    // this slot's earlier contents now mean the new file.
    std::optional<SrcFileSlot>& slot = cache.slots[cache.next_slot];
    cache.next_slot = (cache.next_slot + 1) % kSlotCount;
    src_forget_file(slot);
    slot = SrcFileSlot{&file, std::move(*opened), *stamp, size};
    build_index(*slot);
    return &*slot;
}

void src_load_block(SrcFileSlot& slot, std::size_t number, SrcBlock& block)
{
    block.owner = slot.owner;
    block.number = number;
    block.size = slot.file.seek({number * kBlockSize}) ? slot.file.read_some(block.bytes) : 0;
}

const SrcBlock& src_find_block(SrcFileSlot& slot, std::size_t number)
{
    for (const SrcBlock& block : cache.blocks)
        if (block.owner == slot.owner && block.number == number)
            return block;
    // The oldest block is overwritten, so text taken from it must be used before further blocks
    // are loaded.
    SrcBlock& block = cache.blocks[cache.next_block];
    cache.next_block = (cache.next_block + 1) % kBlockCount;
    src_load_block(slot, number, block);
    return block;
}

// From the slot's position to the end of its block; empty at the end of the file.
std::string_view text_ahead(SrcFileSlot& slot)
{
    if (slot.position >= slot.size)
        return {};
    const std::string_view text = src_find_block(slot, slot.position / kBlockSize).text();
    // A failed or short read leaves less text than the position expects; the limit turns that into
    // an empty view.
    return text.substr(std::min<std::size_t>(slot.position % kBlockSize, text.size()));
}

// Hands the rest of the line to `take`, a piece for each block that it lies in, and moves past its newline.
template <typename Consumer>
void pass_line(SrcFileSlot& slot, Consumer take)
{
    for (std::string_view text = text_ahead(slot); !text.empty(); text = text_ahead(slot)) {
        const std::string_view piece = text.substr(0, text.find('\n'));
        take(piece);
        slot.position += piece.size();
        // A piece shorter than the text ended at a newline. Otherwise, the line continues in the
        // next block, and the position already stands at its start.
        if (piece.size() < text.size()) {
            ++slot.position;
            break;
        }
    }
    // This counts even when no text was left, which guarantees that the loop in move_to_line ends
    // after a failed read.
    ++slot.line_at_position;
}

bool move_to_line(SrcFileSlot& slot, long line)
{
    if (line < 1 || line > slot.index.back())
        return false;
    if (line != slot.line_at_position) {
        // The newline before the line lies in the last block that begins in an earlier line.
        const auto beyond = std::lower_bound(slot.index.begin() + 1, slot.index.end(), line);
        const auto number = line == 1 ? 0 : static_cast<std::size_t>(beyond - slot.index.begin() - 1);
        slot.position = number * kBlockSize;
        slot.line_at_position = slot.index[number];
        while (slot.line_at_position < line)
            pass_line(slot, [](std::string_view) {});
    }
    // After a final newline the index still names one more line, but that line has no text and
    // counts as the end of the file.
    return !text_ahead(slot).empty();
}

} // namespace

void src_cache_init(SourceSizes sizes)
{
    cache = {.sizes = sizes};
}

bool src_open(SourceFile& file)
{
    // A file that has vanished has no stamp, which also counts as different, so the failure is
    // reported instead of old text being shown.
    if (const SrcFileSlot* slot = src_slot_of(file); slot && slot->stamp != file_stamp(file.path))
        src_close(&file);
    return src_index_file(file) != nullptr;
}

void src_close(const SourceFile* file)
{
    for (std::optional<SrcFileSlot>& slot : cache.slots)
        if (slot && (!file || slot->owner == file))
            src_forget_file(slot);
}

bool src_seek_line(SourceFile& file, long line)
{
    // Set even if the seek fails, so that a read after seeking to a missing line returns nothing.
    file.current_line = line;
    SrcFileSlot* slot = src_index_file(file);
    return slot && move_to_line(*slot, line);
}

std::optional<std::string> src_read_line(SourceFile& file, int start_column, int width)
{
    SrcFileSlot* slot = src_index_file(file);
    if (!slot || !move_to_line(*slot, file.current_line))
        return std::nullopt;

    std::string shown(static_cast<std::size_t>(std::max(width, 0)), ' ');
    // The column runs on across pieces, so tabs stay right in a line that spans two blocks. With
    // start_column 4 and width 10, columns 4 to 13 are kept; later ones are dropped, but the line
    // is still passed to its end.
    std::int64_t column = 0;
    pass_line(*slot, [&](std::string_view piece) {
        for (const char c : piece) {
            if (c == '\t') {
                column = next_tab_stop(column);
            } else if (c != '\r' && c != kEndOfTextMark) {
                if (const std::int64_t place = column - start_column; place >= 0 && place < width)
                    shown[static_cast<std::size_t>(place)] = c;
                ++column;
            }
        }
    });
    ++file.current_line;
    return shown;
}

long src_line_count(SourceFile& file)
{
    // The limit turns the -1 of an unreadable file into 0.
    return std::max(src_last_line(file) - 1, 0L);
}

long src_last_line(SourceFile& file)
{
    const SrcFileSlot* slot = src_index_file(file);
    return slot ? slot->index.back() : -1;
}

} // namespace kaldran::debugger
