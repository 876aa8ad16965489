// Building up a text piece by piece. Both functions return the text that they have added to.
#pragma once

#include "platform/format.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace kaldran::debugger {

template <typename... Args>
std::string& str_appendf(std::string& text, std::string_view format, const Args&... args)
{
    return text += pc_format(format, args...);
}

// Each blank becomes a NUL, which ends a word in a list of words.
inline std::string& util_append_words(std::string& buffer, std::string_view text)
{
    std::ranges::replace_copy(text, std::back_inserter(buffer), ' ', '\0');
    return buffer;
}

} // namespace kaldran::debugger
