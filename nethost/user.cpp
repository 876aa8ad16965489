/*
 * Answers the one user service with the time, and reports other codes as errors while still
 * tagging their replies.
 */
#include "nethost/user.h"

#include "platform/screen.h"

#include <ctime>

namespace kaldran::nethost {

void sp_user(const HostRequest& request, HostReply& reply)
{
    reply.set_tag(request.tag());
    if (request.service() == SRV_USER)
        reply.append_words(std::time(nullptr));
    else
        print_error("ILLEGAL USER SERVICE : %d\n", request.service());
}

} // namespace kaldran::nethost
