// Turns the C++ compiler's encoded symbol names back into C++ text. A name that is not encoded passes unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kaldran::debugger {

// The room for a display name, counted like a C buffer: one place goes to the terminator.
constexpr std::size_t kDemangleCapacity = 3000;

struct DemangledName {
    std::string text;            // at most capacity - 1 characters; after an error, what was produced up to it
    bool error = false;          // the name does not decode
    bool overflow = false;       // the text was cut
    std::size_t needed_size = 1; // the capacity that would hold the whole text
};

// The qualified name with its argument list: "__f__3FooFi" gives "Foo::f(int)". Also knows the compiler's own
// symbols (virtual tables, type records, instantiation flags).
DemangledName dem_demangle_full(std::string_view name, std::size_t capacity = kDemangleCapacity);

// The entity's own name: "__f__3FooFi" gives "f".
DemangledName dem_demangle_short(std::string_view name, std::size_t capacity = kDemangleCapacity);

} // namespace kaldran::debugger
