// The values of the dump and write options. A is a word address; S picks a half word or a byte of that word.
#pragma once

#include "boards/centres/requests.h"

namespace kaldran::boards {

// Whether an option may name the word.
using WordFilter = std::function<bool(WordAddress)>;

// "A,A", "A@hS,A@hS" or "A@bS,A@bS", in rising order. It goes to `range`, and the option's number is `window`.
ValueSyntax cc_range_value(const WordFilter& allowed, MemoryRange& range, unsigned window = 0);

// "A,X", "A@hS,X" or "A@bS,X", where X fits the unit.
ValueSyntax cc_write_value(const WordFilter& allowed, MemoryWrite& write, unsigned window = 0);

// "A" alone.
ValueSyntax cc_address_value(const WordFilter& allowed);

} // namespace kaldran::boards
