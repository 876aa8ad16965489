// The statuses of the board layers and of the tools that stand on them, and a value that comes with one.
#pragma once

#include <cstdint>
#include <utility>

namespace kaldran::boards {

// The numbers are shown to the user where a code has no text.
enum BoardStatus : std::int16_t {
    BRD_OK = 0,
    BRD_E_PARAM = -1,
    BRD_E_NO_CONFIG = -2,
    BRD_E_SMP_OFF = -3,
    BRD_E_DPRAM_OFF = -4,
    BRD_E_HARDWARE = -5,
    BRD_E_INCOMPATIBLE = -6,

    K3X_OK = BRD_OK,
    K3X_E_PARAM = BRD_E_PARAM,
    K3X_E_SMP_OFF = BRD_E_SMP_OFF,
    K3X_E_HARDWARE = BRD_E_HARDWARE,
    K3X_E_NOT_OPEN = -10,
    K3X_E_NOT_FOUND = -11,
    K3X_E_NOT_ALLOWED = -12,
    K3X_E_SB_AREA = -13,

    // The KALDRAN-30's configuration download.
    ICFG_E_RESET_STATE = -104,
    ICFG_E_NOT_DONE = -105,
    ICFG_E_RESET_ERROR = -106,
    ICFG_E_ECHO = -107,
    ICFG_E_OTHER = -108,
    ICFG_E_ABORTED = -109,

    // The control centres and the KALDRAN-30's state files.
    CC_E_OPTION_VALUE = -1006,
    CC_E_OPTION_DUPLICATE = -1007,
    CC_E_OPTION = -1008,
    CC_E_FILE_LENGTH = -1010,
    CC_E_FILE_READ = -1012,
    CC_E_FILE_NOT_FOUND = -1013,
    CC_E_FILE_WRITE = -1014,
    CC_E_MEMORY = -1015,
    CC_E_USER_TERMINATED = -1016,
    CC_E_ADDRESS = -1018,
    CC_E_ADDRESS_RANGE = -1019,
    CC_E_SB_AREA = -1020,
    CC_E_SB_ACCESS = -1023,
    CC_E_IC_FILE_MISSING = -1026,
    CC_E_IC_FILE_INVALID = -1027,
    CC_E_NOT_FOUND = -1040,
    CC_E_CONTROL = -1050,
    CC_E_FLAG_INVALID = -1060,
    CC_E_FLAG_READ_ONLY = -1061,
    CC_E_FLAG_INCOMPATIBLE = -1062,
};

constexpr bool ok(BoardStatus status)
{
    return status == BRD_OK;
}

// A value, or the failure that kept it from being read; the value is then zero.
template <typename Value>
struct [[nodiscard]] BoardResult {
    BoardStatus status = BRD_OK;
    Value value{};

    constexpr BoardResult(Value result) : value(std::move(result)) {}
    constexpr BoardResult(BoardStatus failure) : status(failure) {}
};

template <typename Value>
constexpr bool ok(const BoardResult<Value>& result)
{
    return ok(result.status);
}

// For an error flag: one that cannot be read counts as set.
constexpr bool set_or_unreadable(const BoardResult<bool>& flag)
{
    return !ok(flag) || flag.value;
}

} // namespace kaldran::boards
