// Takes the place of freetype_fonts.cpp in a build without FreeType.
#include "platform/window/bitmap_font.h"

namespace kaldran {

std::vector<BitmapFont> read_font_file(const std::string& /*host_path*/)
{
    return {};
}

} // namespace kaldran
