/*
 * Runs the program's command line: it reads the options, then the network description, and then
 * resets, loads and serves the board as far as the options ask for it. nethost_main turns the
 * words into Options, and run_steps passes one BoardLink through the steps, so that what the reset
 * stores in it holds for the serving. The first step with a non-zero exit code ends the run and
 * supplies the exit status. While the board is served, handle_break deals with a Ctrl-C, either
 * between two calls of serve_net or from within the file service.
 */
#include "nethost/host.h"

#include "nethost/kal31.h"
#include "nethost/kal31nli.h"
#include "nethost/serve.h"
#include "nethost/term.h"
#include "nethost/verbosity.h"
#include "platform/command.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/text.h"

#include <cstdio>

namespace kaldran::nethost {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kTitle = "KALDRAN-31 HOST";
constexpr std::string_view kVersion = "Vsn 1.01";

constexpr int kBadUsageStatus = 1;
constexpr int kBreaksThatAbort = 5;
constexpr int kAbortStatus = 9999;

struct Options {
    bool Rflag = false; // reset
    bool Lflag = false; // load
    bool Sflag = false; // serve
    bool Zflag = false; // accepted, to no effect
    // Goes up by one for each v and down by one for each q, so "-vvq" gives 1.
    int Mflag = 0;      // verbosity
    Arguments Argv;     // the network name and the words for the DSP program
};

void print_usage()
{
    print("\nusage : %s [-rlsvqzc] < network file >\n", kTitle);
    put_text("options are : \n"
             "   r    reset the network\n"
             "   l    load the network\n"
             "   s    enable server function\n"
             "   q,v  make program more quiet or verbose (-qq .. -vvv)\n"
             "\n");
}

void take_option(Options& options, char letter)
{
    switch (letter) {
    case 'r':
        options.Rflag = true;
        break;
    case 'l':
        options.Lflag = true;
        break;
    case 's':
        options.Sflag = true;
        break;
    case 'z':
        options.Zflag = true;
        break;
    case 'v':
        ++options.Mflag;
        break;
    case 'q':
        --options.Mflag;
        break;
    // An unknown letter does not stop the run: "-rxs" prints one message and still sets Rflag and
    // Sflag.
    default:
        print_error("-- Unkown option '%c', ignored\n", letter);
    }
}

// The options end at the first word without a leading '-', and everything from there on goes to
// Argv, dashes included: "-rv net -x" gives Rflag, a level of 1 and the words "net" and "-x". Only
// a bare "-" makes the result empty.
std::optional<Options> parse_options(const Arguments& arguments)
{
    Options options;
    auto word = arguments.begin();
    for (; word != arguments.end() && word->starts_with('-'); ++word) {
        if (*word == "-") {
            print_error("-- Bad option\n");
            return std::nullopt;
        }
        for (const char letter : word->substr(1))
            take_option(options, letter);
    }
    options.Argv.assign(word, arguments.end());
    return options;
}

// Nothing when the input has ended, so that nobody can answer.
std::optional<char> read_answer()
{
    constexpr auto kLongestWait = 250ms;
    while (true) {
        const std::int16_t key = PollKey();
        if (key >= ' ')
            return static_cast<char>(key);
        // Asked after the poll, so that a key which the poll delivers still counts as the answer
        // when the input has ended.
        if (input_ended())
            return std::nullopt;
        // Other keys below the space are dropped and the next one is polled at once. Only an empty
        // poll waits, which keeps the loop from spinning.
        if (key == 0)
            wait_for_input(kLongestWait);
    }
}

// The Ctrl-C prompt.
bool user_wants_to_continue()
{
    constexpr std::string_view kEndAnswers = "eqx";
    ResetTerm();
    print_error("\n");
    while (true) {
        print_error("-- Exit, Shell or Continue? ");
        const std::optional<char> typed = read_answer();
        if (typed)
            print("%c\n", *typed);

        // The end of the input counts as 'e'. Without this the question would be repeated for
        // ever.
        const char answer = to_lower(typed.value_or(kEndAnswers.front()));
        if (answer == 'c' || kEndAnswers.find(answer) != std::string_view::npos) {
            print_error("\n");
            return answer == 'c';
        }
        if (answer == 's') {
            ResetTerm();
            std::ignore = run_command(shell_word(interactive_shell()));
            print_error("\n");
        }
    }
}

void handle_break()
{
    // More presses may end the program on the spot, and must not cost the DSP program what it has written.
    std::fflush(nullptr);
    if (!user_wants_to_continue()) {
        ResetTerm();
        exit_program(0);
    }
    // Presses made at the prompt are forgotten too. With the count left standing, serve would ask
    // again as soon as this returns.
    clear_interrupt_count();
}

int serve(BoardLink& link, const Arguments& words)
{
    Server server{.link = link, .Argv = words, .files = {.on_break = handle_break}};
    count_interrupts(kBreaksThatAbort, kAbortStatus);
    while (!server.exitflag) {
        serve_net(server);
        if (interrupt_count() != 0)
            handle_break();
    }
    return server.exitcode;
}

int run_steps(Bus& bus, const Options& options)
{
    if (options.Mflag >= kShowProgress)
        print(".. reading network file\n");
    Network network;
    BoardLink link{.bus = bus, .Mflag = options.Mflag};

    // nethost_main has made sure that there is a first word. For "net" the description is read
    // from "net.nli", whatever steps are asked for.
    int exitcode = parse_nli(network, options.Argv.front() + ".nli");
    if (exitcode == 0 && options.Rflag)
        exitcode = reset_net(link, network);
    if (exitcode == 0 && options.Lflag)
        exitcode = load_net(link, network);
    if (exitcode == 0 && options.Sflag)
        exitcode = serve(link, options.Argv);
    return exitcode;
}

} // namespace

int nethost_main(Bus& bus, const Arguments& arguments)
{
    if (arguments.empty()) {
        print_usage();
        return 0;
    }
    InitTerm();
    const std::optional<Options> options = parse_options(arguments);
    if (!options)
        return kBadUsageStatus;
    if (options->Mflag >= kShowBanner)
        print("%s %s\n\n", kTitle, kVersion);
    if (options->Argv.empty()) {
        print_error("-- no network description file\n");
        print_usage();
        return kBadUsageStatus;
    }
    return run_steps(bus, *options);
}

} // namespace kaldran::nethost
