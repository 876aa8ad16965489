// Why a load fails. Nothing is retried: the first failure ends the program.
#pragma once

#include "boards/access/status.h"

#include <cstdint>

namespace kaldran::loaders {

enum LoadStatus : std::int16_t {
    // The results of the DSP-side loader.
    DSPLD_E_COMMAND = 1,
    DSPLD_E_WRITE = 10,
    DSPLD_E_LENGTH = 11,
    DSPLD_E_START = 12,
    DSPLD_E_END = 13,
    DSPLD_E_AREA = 14,

    // The host's own, kept clear of the board layers' statuses.
    LD_E_UNEXPECTED_END = -2004,
    LD_E_OPTION_VALUE = -2006,
    LD_E_OPTION_DUPLICATE = -2007,
    LD_E_OPTION = -2008,
    LD_E_FILE_LENGTH = -2010,
    LD_E_FILE_READ = -2012,
    LD_E_FILE_NOT_FOUND = -2013,
    LD_E_MEMORY = -2015,
    LD_E_USER_TERMINATED = -2016,
    LD_E_ADDRESS = -2018,
    LD_E_ADDRESS_RANGE = -2019,
    LD_E_SB_AREA = -2020,
    LD_E_FILE_FORMAT = -2021,
    LD_E_SECTION_FORMAT = -2022,
    LD_E_SB_ACCESS = -2023,
    LD_E_CINIT = -2024,
    LD_E_HANDSHAKE = -2025,
    LD_E_LOADER_INIT = -2026,
    LD_E_BOARD_NOT_FOUND = -2040,
    LD_E_SB_RAM = -2041,
    LD_E_CROSS_AREAS = -2060,
};

// What the small codes of the shared option and BSF routines are counted from.
constexpr int kLoadStatusBase = -2000;

// Thrown by every function of the loaders that can fail, and caught by ld_run.
struct LoadFailure {
    int status; // a LoadStatus, a BoardStatus, or whatever the DSP has answered
};

inline void require(bool condition, LoadStatus otherwise)
{
    if (!condition)
        throw LoadFailure{otherwise};
}

inline void require(boards::BoardStatus status)
{
    if (!ok(status))
        throw LoadFailure{status};
}

template <typename Value>
Value require(const boards::BoardResult<Value>& result)
{
    require(result.status);
    return result.value;
}

} // namespace kaldran::loaders
