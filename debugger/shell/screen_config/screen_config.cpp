/*
 * Saves the look of the screen to a binary file of fixed size and restores it. Saving first
 * gathers the open windows' layouts into the shared list of named layouts, then encodes that list
 * with the colours, borders and window kinds. Loading parses the file into a separate
 * ScreenConfig, checks it as a whole, and only then changes the live tables and lays out the open
 * windows again. The encoder and read_config go through the same fields in the same order, so a
 * change to one needs the same change in the other.
 */
#include "debugger/shell/screen_config/screen_config.h"

#include "debugger/shell/console/console.h"
#include "debugger/shell/language/lexer/paths.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

constexpr std::string_view kDefaultName = "init.clr";
constexpr std::string_view kMagic = "!<cnfg>\n";
constexpr std::uint16_t kVersion = 161;

// The magic has 8 characters, so two zeros pad its field. The reader compares only the 8.
constexpr std::size_t kMagicField = 10;
constexpr std::size_t kColorNameField = 16;
constexpr std::size_t kHandlerField = 4; // means nothing outside the program that wrote it
// Must equal kLayoutNameLength plus 20: three rectangles of 4 bytes, 4 bytes of flags and the
// handler field.
constexpr std::size_t kLayoutRecord = 40;
constexpr std::size_t kNamedLayoutSlots = 32;
// Made up of 28 bytes of header, 17 for each colour, 40 for each window kind, 2 for the count of
// named layouts and 32 slots of 40. It has to change with kScreenElementCount or kWindowKindCount,
// since the final resize would otherwise cut or pad the data.
constexpr std::size_t kFullFile = 2328;

// The rows of window kinds have the same form as the named layouts.
using LayoutRecord = NamedWindowLayout;

struct ScreenConfig {
    WindowRect desktop;
    ScreenSize size;
    BorderStyles borders;
    std::vector<std::pair<std::string, Attribute>> colors;
    std::vector<LayoutRecord> kinds;
    std::vector<LayoutRecord> named;
};

// ---- Writing ----

void append_name(Bytes& bytes, std::string_view name, std::size_t field)
{
    const std::size_t end = bytes.size() + field;
    bytes.insert(bytes.end(), name.begin(), name.end());
    // The resize both pads a short name with zeros and cuts a long one. A name that fills its
    // field has no zero after it.
    bytes.resize(end);
}

void append_bytes(Bytes& bytes, std::initializer_list<int> values)
{
    for (const int value : values)
        bytes.push_back(static_cast<std::uint8_t>(std::max(value, 0)));
}

void append_rect(Bytes& bytes, const WindowRect& rect)
{
    append_bytes(bytes, {rect.row, rect.column, rect.height, rect.width});
}

void append_layout(Bytes& bytes, std::string_view name, const WindowLayout& layout, WindowFlags flags)
{
    append_name(bytes, name, kLayoutNameLength);
    for (const WindowRect& rect : {layout.asm_rect, layout.mixed_rect, layout.c_rect})
        append_rect(bytes, rect);
    append_le32(bytes, flags);
    bytes.resize(bytes.size() + kHandlerField);
}

Bytes encode_present_screen()
{
    Bytes bytes;
    append_name(bytes, kMagic, kMagicField);
    append_le16(bytes, kVersion);
    append_rect(bytes, scr_desktop());
    append_le16(bytes, static_cast<std::uint16_t>(con_rows()));
    append_le16(bytes, static_cast<std::uint16_t>(con_cols()));
    append_le16(bytes, kScreenElementCount);
    append_le16(bytes, kWindowKindCount);
    const BorderStyles& borders = scr_border_styles();
    // The fourth byte is filler, which read_config skips.
    append_bytes(bytes, {borders.active, borders.inactive, borders.outline, 0});

    for (const ColorEntry& color : scr_colors()) {
        append_name(bytes, color.name, kColorNameField);
        bytes.push_back(color.attribute);
    }
    for (const WindowKind& kind : win_kinds())
        append_layout(bytes, kind.name, kind.layout, kind.style);
    append_le16(bytes, static_cast<std::uint16_t>(win_named_layouts().size()));
    for (const NamedWindowLayout& named : win_named_layouts())
        append_layout(bytes, named.name, named.layout, named.flags);
    // Fills the unused named slots with zeros, so the file has the same length however many
    // windows are open.
    bytes.resize(kFullFile);
    return bytes;
}

void collect_window_layouts()
{
    std::vector<NamedWindowLayout>& named = win_named_layouts();
    // The list is rebuilt from the open windows, so a named layout whose window is closed is not
    // saved.
    named.clear();
    for (const auto& window : win_list()) {
        // The message goes out before the layout is copied. It is also sent to windows that carry
        // a kind's own name, which are not listed here because the kinds have records of their
        // own.
        win_send(*window, WIN_MSG_SAVE_LAYOUT);
        if (win_kind_named(window->name) == nullptr && named.size() < kNamedLayoutSlots)
            named.push_back({window->name.substr(0, kLayoutNameLength), window->layout, window->flags});
    }
}

// ---- Reading ----

// Gives zeros once the file has run out.
class FieldReader {
public:
    explicit FieldReader(File& file) : file_(file) {}

    bool complete() const { return complete_; }

    Bytes bytes(std::size_t count)
    {
        Bytes field(count);
        // The read stands first so that it is still carried out after a failure, and complete_ can
        // never return to true. read_config can therefore test it once, at the end.
        complete_ = file_.read(field) && complete_;
        return field;
    }

    void skip(std::size_t count) { bytes(count); }
    std::uint8_t byte() { return bytes(1).front(); }
    std::uint16_t word() { return load_le16(bytes(2), 0); }
    // Braces evaluate their elements from left to right, so the bytes are read in file order.
    // Arguments in a function call would have no such guarantee.
    WindowRect rect() { return {byte(), byte(), byte(), byte()}; }

    std::string name(std::size_t field)
    {
        const Bytes text = bytes(field);
        // Without a zero in the field, find returns its end and the whole field is the name.
        return {text.begin(), std::ranges::find(text, 0)};
    }

    LayoutRecord layout()
    {
        LayoutRecord record{name(kLayoutNameLength), {rect(), rect(), rect()}, load_le32(bytes(4), 0)};
        skip(kHandlerField);
        return record;
    }

private:
    File& file_;
    bool complete_ = true;
};

std::optional<ScreenConfig> read_config(File& file)
{
    FieldReader reader(file);
    if (!text_of(reader.bytes(kMagicField)).starts_with(kMagic) || reader.word() != kVersion)
        return std::nullopt;

    ScreenConfig config;
    config.desktop = reader.rect();
    config.size = {reader.word(), reader.word()};
    const std::size_t color_count = reader.word();
    const std::size_t kind_count = reader.word();
    // Checked before the loops, which would otherwise run as often as a damaged count says.
    // Smaller counts are accepted, and what the file does not list stays as it is.
    if (color_count > kScreenElementCount || kind_count > kWindowKindCount)
        return std::nullopt;
    config.borders = {reader.byte(), reader.byte(), reader.byte()};
    reader.skip(1);

    while (config.colors.size() < color_count)
        config.colors.push_back({reader.name(kColorNameField), reader.byte()});
    while (config.kinds.size() < kind_count)
        config.kinds.push_back(reader.layout());
    const std::size_t named_count = reader.word();
    if (named_count > kNamedLayoutSlots)
        return std::nullopt;
    while (config.named.size() < named_count)
        config.named.push_back(reader.layout());
    // The check above keeps this subtraction from wrapping around. With 3 named layouts, 29 * 40 =
    // 1160 bytes are skipped, and a file cut short within them is refused too.
    reader.skip((kNamedLayoutSlots - named_count) * kLayoutRecord);
    return reader.complete() ? std::optional(std::move(config)) : std::nullopt;
}

bool holds_window(const WindowRect& rect, ScreenSize screen)
{
    return rect.height >= kMinWindowHeight && rect.width >= kMinWindowWidth && rect.bottom() <= screen.rows &&
           rect.right() <= screen.columns;
}

// A window's place need not fit the file's own screen: it is moved in when the window is laid out.
bool is_valid_layout(const LayoutRecord& record)
{
    // Only the part before the first space names the kind, so "MEMORY 2" is looked up as "MEMORY".
    // Without a space, find gives npos and the whole name is used.
    const WindowKind* kind = win_kind_by_name(record.name.substr(0, record.name.find(' ')));
    const auto is_valid = [kind](const WindowRect& rect, DisplayMode mode) {
        // An empty rectangle is accepted only for a mode in which the kind is not shown, or when
        // the kind is unknown.
        const bool shown = kind != nullptr && (kind->style & mode) != 0;
        return holds_window(rect, {kMaxScreenRows, kMaxScreenColumns}) || (!shown && same_size(rect, {}));
    };
    return is_valid(record.layout.asm_rect, DISPLAY_ASM) && is_valid(record.layout.mixed_rect, DISPLAY_MIXED) &&
           is_valid(record.layout.c_rect, DISPLAY_C);
}

bool is_valid(const ScreenConfig& config)
{
    const BorderStyles& borders = config.borders;
    // The size needs no lower limit of its own, because a desktop of at least the minimum window
    // size has to fit into it.
    return config.size.rows <= kMaxScreenRows && config.size.columns <= kMaxScreenColumns &&
           holds_window(config.desktop, config.size) &&
           std::max({borders.active, borders.inactive, borders.outline}) < kBorderSetCount &&
           std::ranges::all_of(config.kinds, is_valid_layout) && std::ranges::all_of(config.named, is_valid_layout);
}

void place_open_windows()
{
    // A window with neither a kind's name nor a named layout keeps its place, but the mode is
    // applied to it as well.
    for (const auto& window : win_list()) {
        if (const WindowKind* kind = win_kind_named(window->name))
            window->layout = kind->layout;
        else if (const NamedWindowLayout* named = win_find_named_layout(window->name))
            window->layout = named->layout;
        win_apply_mode(*window);
    }
}

void apply(const ScreenConfig& config)
{
    for (const auto& [name, attribute] : config.colors) {
        if (ColorEntry* color = scr_find_color(name))
            color->attribute = attribute;
    }
    for (const LayoutRecord& record : config.kinds) {
        if (WindowKind* kind = win_kind_named(record.name))
            kind->layout = record.layout;
    }
    win_named_layouts() = config.named;
    // Reads the layouts of the kinds and the named list, so both must have been replaced by now.
    place_open_windows();
    scr_border_styles() = config.borders;
    con_request_size(config.size);
}

} // namespace

bool scr_save_config(std::string_view name)
{
    // Must come before the encoding, which reads the list that this call rebuilds.
    collect_window_layouts();
    return replace_file(name.empty() ? kDefaultName : name, encode_present_screen());
}

bool scr_load_config(std::string_view name)
{
    std::optional<File> file = path_fopen(name.empty() ? kDefaultName : name, "rb", SearchList::ConfigDirList);
    const std::optional<ScreenConfig> config = file ? read_config(*file) : std::nullopt;
    if (!config || !is_valid(*config))
        return false;
    apply(*config);
    return true;
}

} // namespace kaldran::debugger
