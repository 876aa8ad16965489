// Looking through a table or a list. A search gives the first match, or null.
#pragma once

#include <algorithm>
#include <functional>

namespace kaldran {

template <typename Range, typename Value>
constexpr bool contains(const Range& values, const Value& value)
{
    return std::ranges::find(values, value) != std::ranges::end(values);
}

template <typename Range, typename Test>
constexpr auto* find_where(Range& records, Test test)
{
    const auto found = std::ranges::find_if(records, test);
    return found == std::ranges::end(records) ? nullptr : &*found;
}

template <typename Range, typename Field, typename Value>
constexpr auto* find_by(Range& records, Field field, const Value& value)
{
    return find_where(records, [&](const auto& record) { return std::invoke(field, record) == value; });
}

} // namespace kaldran
