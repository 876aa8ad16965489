// The byte ports of a board's host interface: page mappers, CONTROL and the flag registers.
#pragma once

#include "simulator/machine.h"

#include <cstdint>

namespace kaldran::sim {

// Whether the board answers at this offset from its I/O base. A page mapper takes two.
inline bool is_host_port(const BoardModel& model, unsigned offset)
{
    const bool second_mapper = model.k30 && offset - PORT_SBPM1 < sizeof(std::uint16_t);
    return offset <= PORT_FLAG_DATA || offset == PORT_FLAG_SELECT || second_mapper;
}

// `offset` passes is_host_port.
std::uint8_t host_port_read(const Machine& machine, unsigned offset);
void host_port_write(Machine& machine, unsigned offset, std::uint8_t value);

} // namespace kaldran::sim
