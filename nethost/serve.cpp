/*
 * Serves the DSP program's requests, one look at the mailbox per call. serve_net passes a request
 * from RXDATA through answer and dispatch to a service that fills in TXDATA, and the reply is
 * posted before any rest. Both buffers keep the latest exchange, which the waiting test reads
 * afterwards. The silence and the run of waiting requests are kept in Server, so one Server must
 * last from call to call.
 */
#include "nethost/serve.h"

#include "nethost/doscalls.h"
#include "nethost/term.h"
#include "nethost/user.h"
#include "platform/clock.h"
#include "platform/command.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace kaldran::nethost {
namespace {

using namespace std::chrono_literals;

using Clock = std::chrono::steady_clock;

constexpr auto kQuietTime = 200ms;
constexpr auto kShortRest = 1ms;
constexpr auto kLongRest = 5ms;

// A look at the mailbox takes longer than this only on a board whose DSP is at work.
constexpr auto kIdleLookTime = 50us;

// One rest of 5 ms per 128 requests costs a waiting program about 0.04 ms a request on average.
constexpr unsigned kWaitingRequestsBetweenRests = 128;

void put_character(std::uint8_t character)
{
    print("%c", character);
    flush_output();
}

std::optional<std::string_view> argument(const Server& server, std::size_t index)
{
    // Index 0 is the network name. An index past the last word gives no string, which replystring
    // reports as 0.
    if (index >= server.Argc())
        return std::nullopt;
    return server.Argv[index];
}

int run_dsp_command(Server& server, std::string_view command)
{
    server.graphics.library.display.refresh();
    return run_command(command).value_or(kFailed);
}

void dispatch(Server& server)
{
    const HostRequest& request = server.RXDATA;
    HostReply& reply = server.TXDATA;
    switch (request.service()) {
    case SRV_ECHO:
        std::ranges::copy(request.data_from(0), reply.bytes.begin());
        return;
    case SRV_PUTC:
        return put_character(request.sub_code());
    case SRV_POLL_KEY:
        return reply.set_result(PollKey());
    case SRV_EXIT:
        // This only notes the exit: dispatch still returns to answer, so the exit request gets its
        // reply too.
        server.exitcode = request.sub_code();
        server.exitflag = true;
        return;
    case SRV_ESC_TEST:
        // A peek leaves the key waiting, so a later SRV_POLL_KEY can still take it.
        return reply.set_result(bios_peek_key() == kEscapeKeyWord ? 1 : 0);
    case SRV_ARGV:
        return replystring(reply, argument(server, request.sub_code()));
    case SRV_PUTS:
        return put_text(request.string_at(kPayload));
    case SRV_TIME:
        return reply.append_words(std::time(nullptr));
    case SRV_GETENV:
        return replystring(reply, environment_value(request.string_at(kPayload)));
    case SRV_SYSTEM:
        return reply.set_result(run_dsp_command(server, request.string_at(kPayload)));
    case SRV_GRAPHICS:
        return BgiGraphics(server.graphics, request, reply);
    case SRV_STDIO:
        return Stdio(server.files, request, reply);
    case SRV_DOSCALLS:
        return DosCalls();
    default:
        // A code outside this range that has no case above gets the preset reply as it stands.
        if (request.service() >= SRV_USER && request.service() < SRV_GRAPHICS)
            sp_user(request, reply);
    }
}

void answer(Server& server)
{
    server.TXDATA.preset();
    // A request that claims more words than the mailbox holds is not dispatched, but it still gets
    // a reply.
    if (server.RXDATA.word_count() <= kMailboxWords)
        dispatch(server);
    else
        server.TXDATA.set_result(kFailed);
    H_put(server.link, server.TXDATA);
}

// A DSP program waits for a key, or for time to pass, by asking again and again.
bool is_waiting_request(const Server& server)
{
    // This holds only after answer, because a key request counts as waiting by its result: 0 means
    // no key came.
    const std::uint8_t service = server.RXDATA.service();
    if (service == SRV_POLL_KEY || service == SRV_ESC_TEST)
        return server.TXDATA.result() == 0;
    return service == SRV_TIME || service == SRV_USER;
}

void rest_after_request(Server& server)
{
    server.quiet_since.reset();
    server.waiting_requests = is_waiting_request(server) ? server.waiting_requests + 1 : 0;
    if (server.waiting_requests == kWaitingRequestsBetweenRests) {
        server.waiting_requests = 0;
        rest(kLongRest);
    }
}

// The board cannot wake the PC, so a prompt answer takes polling. After a long silence milliseconds do not matter.
void rest_when_quiet(Server& server, Clock::time_point look_began)
{
    // The first empty look only starts the silence. At 250 ms into it, a look of 20 us brings a
    // rest of 5 ms, and one of 80 us a rest of 1 ms.
    if (!server.quiet_since)
        server.quiet_since = look_began;
    else if (look_began - *server.quiet_since > kQuietTime)
        rest(Clock::now() - look_began < kIdleLookTime ? kLongRest : kShortRest);
}

} // namespace

void replystring(HostReply& reply, std::optional<std::string_view> text)
{
    reply.preset();
    if (!text)
        return reply.set_result(0);
    if (text->size() > kLongestReplyText)
        return reply.set_result(kFailed);
    reply.set_text(*text);
    reply.set_result(static_cast<int>(text->size()));
}

void serve_net(Server& server)
{
    const Clock::time_point look_began = Clock::now();
    if (H_get(server.link, server.RXDATA) != 0) {
        answer(server);
        rest_after_request(server);
    } else {
        rest_when_quiet(server, look_began);
    }

    // Looking for a key also sends pending output and brings the graphics window up to date.
    bios_peek_key();
}

} // namespace kaldran::nethost
