// Intel HEX-32: records of big-endian 32-bit words, whose addresses count words. Failures end the run with HEXCONV's
// codes.
#pragma once

#include "platform/bytes.h"

#include <cstdint>
#include <string_view>

namespace kaldran::sectfile {

enum class HexRecordType : std::uint8_t { Data = 0, End = 1, StartAddress = 3, UpperAddress = 4 };

struct HexRecord {
    HexRecordType type = HexRecordType::End;
    std::uint16_t address = 0;
    Bytes data; // a data record's words are little-endian here, as in a BSF file
};

// Takes the next line off `text` and returns its digits, without the colon and the CR LF.
std::string_view hex_read_line(std::string_view& text);

// Fills `record`, whose buffer serves line after line.
void hex_parse_record(std::string_view digits, HexRecord& record);

} // namespace kaldran::sectfile
