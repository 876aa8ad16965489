/*
 * Holds the table of boards and turns a text such as "30a@340,240" into a choice from it. The name
 * is cut off first, then each base is taken from the front of what remains, so that anything left
 * at the end marks the text as malformed.
 */
#include "simulator/models.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace kaldran::sim {
namespace {

using enum DspFamily;
using enum SiliconId;
using enum EmulationController;

// clang-format off
constexpr BoardModel kModels[] = {
    {.name = "30",  .device_id = kDeviceId30,  .family = Qdsp30, .silicon = Qdsp30Pg5, .sb_areas = kK30SbAreas,
     .k30 = &kK30Revision},
    {.name = "30a", .device_id = kDeviceId30,  .family = Qdsp30, .silicon = Qdsp30Pg5, .sb_areas = kK30SbAreas,
     .k30 = &kK30ARevision},
    {.name = "30z", .device_id = kDeviceId30Z, .family = Qdsp30, .silicon = Qdsp30Pg4, .sb_areas = kK3ZSbAreas},
    {.name = "31",  .device_id = kDeviceId31,  .family = Qdsp31, .silicon = Qdsp31Pg4, .sb_areas = kK31SbAreas,
     .has_dsp_status = true},
    {.name = "31z", .device_id = kDeviceId31Z, .family = Qdsp31, .silicon = Qdsp31Pg1, .sb_areas = kK3ZSbAreas,
     .has_dsp_status = true},
    {.name = "31m", .device_id = kDeviceId31M, .family = Qdsp31, .silicon = Qdsp31Pg4, .sb_areas = kK3ZSbAreas,
     .controller = Ecc, .has_dsp_status = true},
    {.name = "33",  .device_id = kDeviceId33,  .family = Qdsp31, .silicon = Qdsp31Pg6, .sb_areas = kK33SbAreas,
     .has_dsp_status = true, .has_compatibility = true},
    {.name = "32l", .device_id = kDeviceId32L, .family = Qdsp32, .silicon = Qdsp32Pg2, .sb_areas = kK32SbAreas,
     .controller = Ecc, .page_mask = kK32PageMask},
};
// clang-format on

// An ISA card decodes ten address lines for its base.
constexpr Port kHighestBase = 0x3FF;

const BoardModel* find_model(std::string_view name)
{
    // The parameter is unsigned because std::tolower is undefined for a negative char other than
    // EOF.
    const auto lower = [](unsigned char letter) { return std::tolower(letter); };
    for (const BoardModel& model : kModels) {
        if (std::ranges::equal(model.name, name, {}, lower, lower))
            return &model;
    }
    return nullptr;
}

// Takes the separator and the base after it off the front of the text. Without the separator there is no base to read.
[[nodiscard]] bool take_base(std::string_view& text, char separator, Port& base)
{
    if (!text.starts_with(separator))
        return true;
    // No digits, or a number too large for a Port, is an error. A "0x" prefix is not understood:
    // of "0x340" only the 0 is read, and the rest makes parse_board_choice fail.
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), base, 16);
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return error == std::errc() && base <= kHighestBase;
}

} // namespace

std::span<const BoardModel> board_models()
{
    return kModels;
}

std::optional<BoardChoice> parse_board_choice(std::string_view text)
{
    // Without an '@' the whole text is the name, so "30,240" finds no model: the second base
    // cannot be given without the first. In "30a@340,240" the name is "30a", and the bases become
    // 340h and 240h. A base that is left out keeps its default.
    const std::string_view name = text.substr(0, text.find('@'));
    text.remove_prefix(name.size());
    BoardChoice choice{find_model(name)};
    if (choice.model && take_base(text, '@', choice.io_base) && take_base(text, ',', choice.emuctl_base) &&
        text.empty())
        return choice;
    return std::nullopt;
}

} // namespace kaldran::sim
