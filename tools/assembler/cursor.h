// Reads the pieces of one statement. After a mistake it yields harmless values, and keeps the first complaint.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kaldran::tools {

struct Cursor {
    std::string_view rest;
    std::function<std::optional<std::uint32_t>(std::string_view)> symbol_value;
    std::string error;

    void fail(std::string_view message);

    // Every operation skips the blanks before what it reads.
    bool at_end();
    void expect_end();
    bool accept(std::string_view mark);
    void expect(std::string_view mark);

    // A word is a run of letters, digits, "_", "$" and ".". It is empty when none follows.
    std::string_view word();
    bool accept_word(std::string_view wanted);
    std::string name();

    // A text in double quotes, with the escapes \n, \r, \t and \0.
    std::string quoted();

    // Integers of 32 bits with C's operators and precedence; comparison and division are signed.
    std::uint32_t expression();
};

} // namespace kaldran::tools
