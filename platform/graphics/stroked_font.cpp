/*
 * Finds .jhf font files and turns their text into glyphs made of strokes. find_stroked_font
 * settles which file to use, and read_stroked_font loads it, joins its lines and passes the text
 * to parse_glyphs. That cuts the text into records by their counts, and glyph_of decodes the pairs
 * of each one. One bad count rejects the whole font.
 */
#include "platform/graphics/stroked_font.h"

#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/text.h"

#include <charconv>

namespace kaldran::graphics {
namespace {

constexpr std::string_view kInstalledFonts = "/usr/share/hershey-fonts";
constexpr std::size_t kLargestFile = 0x40000;

// A glyph is its catalogue number, a count of pairs, and the pairs: first its left and right edge, then the points.
constexpr std::size_t kNumberWidth = 5;
constexpr std::size_t kCountWidth = 3;
constexpr std::size_t kPairWidth = 2;
constexpr std::string_view kPenUp = " R";

// Coordinates are letters counted from R: P is -2, R is 0 and T is 2.
int coordinate(char letter)
{
    return letter - 'R';
}

StrokedGlyph glyph_of(std::string_view pairs)
{
    // Needs at least one whole pair, which parse_glyphs makes sure of. For a glyph that begins
    // "MWRM", the edges are -5 and 5, so the width is 10, and the first point moves from (0, -5)
    // to (5, 11).
    const int left = coordinate(pairs[0]);
    StrokedGlyph glyph{coordinate(pairs[1]) - left, {{}}};
    while (!(pairs = pairs.substr(kPairWidth)).empty()) {
        if (pairs.starts_with(kPenUp))
            glyph.strokes.emplace_back();
        else
            glyph.strokes.back().push_back(
                {coordinate(pairs[0]) - left, coordinate(pairs[1]) + kStrokedFontHeight / 2});
    }
    return glyph;
}

std::optional<StrokedFont> parse_glyphs(std::string_view text)
{
    StrokedFont font;
    while (text.size() >= kNumberWidth + kCountWidth) {
        // from_chars does not skip blanks, so they are trimmed first. If it finds no number, the
        // count stays 0 and the font is refused below.
        const std::string_view digits = trimmed(text.substr(kNumberWidth, kCountWidth));
        std::size_t count = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), count);
        text.remove_prefix(kNumberWidth + kCountWidth);
        if (count == 0 || count * kPairWidth > text.size())
            return std::nullopt;
        font.push_back(glyph_of(text.substr(0, count * kPairWidth)));
        text.remove_prefix(count * kPairWidth);
    }
    return font.empty() ? std::nullopt : std::optional(std::move(font));
}

} // namespace

std::optional<std::string> find_stroked_font(std::string_view name, std::string_view path)
{
    const std::string file = with_default_extension(name, ".jhf");
    std::vector<std::string_view> folders = split(path, ";");
    // A name with a folder of its own is tried as it stands before the folders of the path.
    if (folders.empty() || !folder_part(name).empty())
        folders.insert(folders.begin(), "");
    folders.push_back(kInstalledFonts);
    for (const std::string_view folder : folders) {
        // The first file that exists wins; whether it holds a font shows only when it is read.
        if (std::string candidate = join_path(folder, file); file_exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<StrokedFont> read_stroked_font(std::string_view file)
{
    std::optional<File> opened = File::open(file);
    if (!opened)
        return std::nullopt;
    // Sets the limit for the read, after which the buffer shrinks to what actually arrived.
    Bytes contents(kLargestFile);
    contents.resize(opened->read_some(contents));

    // A long glyph may be broken over several lines.
    std::erase_if(contents, [](std::uint8_t byte) { return byte == '\r' || byte == '\n'; });
    return parse_glyphs(text_of(contents));
}

} // namespace kaldran::graphics
