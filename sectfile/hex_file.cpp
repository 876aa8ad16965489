#include "sectfile/hex_file.h"

#include "hardware/address.h"
#include "sectfile/tool_frame.h"

#include <algorithm>
#include <array>

namespace kaldran::sectfile {
namespace {

constexpr std::size_t kLongestLine = 299;
constexpr std::string_view kEndRecord = "00000001FF";

// The places of a record's bytes; the checksum follows the data.
constexpr std::size_t kCountByte = 0;
constexpr std::size_t kAddressBytes = 1;
constexpr std::size_t kTypeByte = 3;
constexpr std::size_t kDataBytes = 4;
constexpr std::size_t kFrameDigits = 2 * (kDataBytes + 1);

constexpr std::uint8_t kNoDigit = 0xFF;

// The format knows upper-case digits only.
constexpr auto kDigitValues = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(kNoDigit);
    std::uint8_t next = 0;
    for (const char digit : std::string_view("0123456789ABCDEF"))
        values[static_cast<std::uint8_t>(digit)] = next++;
    return values;
}();

std::uint8_t digit_value(char digit)
{
    return kDigitValues[static_cast<std::uint8_t>(digit)];
}

std::uint8_t byte_at(std::string_view digits, std::size_t place)
{
    return static_cast<std::uint8_t>(digit_value(digits[2 * place]) << 4 | digit_value(digits[2 * place + 1]));
}

void take_character(std::string_view& text, char expected, ToolError otherwise)
{
    require(!text.empty(), ToolError::UnexpectedEnd);
    require(text.front() == expected, otherwise);
    text.remove_prefix(1);
}

void check_count(HexRecordType type, std::size_t count)
{
    if (type == HexRecordType::Data)
        require(count % kBytesPerWord == 0, ToolError::RecordFormat);
    else if (type == HexRecordType::UpperAddress)
        require(count == 2, ToolError::RecordFormat);
    else
        fail(ToolError::RecordType);
}

} // namespace

std::string_view hex_read_line(std::string_view& text)
{
    take_character(text, ':', ToolError::LineFormat);
    const auto* end = std::ranges::find(text, kNoDigit, digit_value);
    const std::string_view digits(text.begin(), end);
    require(digits.size() <= kLongestLine, ToolError::LineTooLong);

    text.remove_prefix(digits.size());
    take_character(text, '\r', ToolError::LineCharacter);
    take_character(text, '\n', ToolError::LineCharacter);
    require(digits.size() >= kFrameDigits && digits.size() % 2 == 0, ToolError::LineFormat);
    return digits;
}

void hex_parse_record(std::string_view digits, HexRecord& record)
{
    const std::size_t count = byte_at(digits, kCountByte);
    require(digits.size() == 2 * count + kFrameDigits, ToolError::LineFormat);
    record.type = static_cast<HexRecordType>(byte_at(digits, kTypeByte));
    record.address =
        static_cast<std::uint16_t>(byte_at(digits, kAddressBytes) << 8 | byte_at(digits, kAddressBytes + 1));
    record.data.resize(count);
    if (digits == kEndRecord || record.type == HexRecordType::StartAddress)
        return;
    check_count(record.type, count);

    unsigned sum = byte_at(digits, kDataBytes + count);
    for (std::size_t place = 0; place < kDataBytes; ++place)
        sum += byte_at(digits, place);
    const std::size_t reversal = record.type == HexRecordType::Data ? kBytesPerWord - 1 : 0;
    for (std::size_t index = 0; index < count; ++index)
        sum += record.data[index ^ reversal] = byte_at(digits, kDataBytes + index);
    require(static_cast<std::uint8_t>(sum) == 0, ToolError::RecordChecksum);
}

} // namespace kaldran::sectfile
