// The service codes from 80h to BFh, which are kept for services of the user's own.
#pragma once

#include "nethost/mailbox.h"

namespace kaldran::nethost {

// Only 80h exists, and tells the time. Every reply carries the request's tag.
void sp_user(const HostRequest& request, HostReply& reply);

} // namespace kaldran::nethost
