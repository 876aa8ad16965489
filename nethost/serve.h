// The serve loop's poll: the dispatch on a request's service code, and the basic services.
#pragma once

#include "nethost/bgigraph.h"
#include "nethost/hstdio.h"
#include "nethost/kal31.h"
#include "platform/program.h"

#include <chrono>

namespace kaldran::nethost {

struct Server {
    BoardLink& link;
    Arguments Argv; // the network name and the words after it
    FileService files;
    GraphicsService graphics;

    HostRequest RXDATA;
    HostReply TXDATA;

    // Set by the DSP program's exit request.
    bool exitflag = false;
    int exitcode = 0;

    // For telling a program that waits from one that works.
    std::optional<std::chrono::steady_clock::time_point> quiet_since;
    unsigned waiting_requests = 0; // in a row

    std::size_t Argc() const { return Argv.size(); }
};

// Answers a request if one is posted. It sleeps a little when the DSP program has long asked for nothing, or does
// nothing but ask for a key or the time.
void serve_net(Server& server);

// The result is the length: 0 and no text for no string, -1 and no text for one that does not fit.
void replystring(HostReply& reply, std::optional<std::string_view> text);

} // namespace kaldran::nethost
