// printf formats with the PC's widths: "%d" and "%x" print 16 bits, "%ld" and "%lx" 32, and "%lld" 64.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace kaldran {

template <typename T>
concept IntegerLike = std::is_integral_v<T> || std::is_enum_v<T>;

template <typename T>
concept AddressLike = std::is_integral_v<decltype(T::value)>;

// One value for a format: an integer, an enumerator, an address (anything with an integer `value`), a floating-point
// number or a text. It refers to a text without owning it.
struct FormatArg {
    std::variant<std::int64_t, double, std::string_view> held;

    FormatArg(IntegerLike auto number) : held(static_cast<std::int64_t>(number)) {}

    FormatArg(AddressLike auto address) : FormatArg(address.value) {}

    FormatArg(double number) : held(number) {}
    FormatArg(std::string_view text) : held(text) {}
    FormatArg(const std::string& text) : held(std::string_view(text)) {}
    FormatArg(const char* text) : held(std::string_view(text)) {}
};

// Knows the flags "-+ #0", width and precision (also as "*"), and the conversions d i u o x X c s e E f g G %. The
// result has no length limit. A conversion whose value is missing or of the wrong kind prints nothing.
std::string pc_vformat(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string pc_format(std::string_view format, const Args&... args)
{
    return pc_vformat(format, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

} // namespace kaldran
