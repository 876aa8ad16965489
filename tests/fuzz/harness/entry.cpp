// The functions that libFuzzer calls.
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/format.h"
#include "tests/fuzz/harness/confinement.h"
#include "tests/fuzz/harness/fuzz_target.h"
#include "tests/fuzz/harness/isolation.h"
#include "tests/support/scratch_folder.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include <unistd.h>

namespace kaldran::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongestDictionaryWord = 60;
constexpr std::string_view kPrefixOption = "-artifact_prefix=";

// Coverage varies a little with the time of day and the scratch folder's name. With this option it has no say in what
// is tried: only the seeds are changed, and libFuzzer's -seed alone decides how.
constexpr std::string_view kRepeatableOption = "--repeatable";

// The limits of isolation.h stand in for libFuzzer's, which go by the wall clock and need a thread.
const Texts kOptions = {"-timeout=600",    "-rss_limit_mb=0",        "-handle_xfsz=0",
                        "-len_control=10", "-report_slow_units=600", "-print_final_stats=1"};

struct Session {
    FuzzSetup setup;
    ScratchFolder folder;
    std::string home = folder.path("home");
    Texts arguments;
    std::vector<char*> argument_pointers;
    std::optional<Worker> worker;
    bool repeatable = false;
};

std::optional<Session> session;

std::string dictionary_text(const Texts& words)
{
    std::string text;
    for (const std::string& word : words) {
        text += '"';
        for (const char character : word.substr(0, kLongestDictionaryWord))
            text += pc_format("\\x%02x", static_cast<std::uint8_t>(character));
        text += "\"\n";
    }
    return text;
}

std::string seeds_option()
{
    std::string list;
    for (std::size_t index = 0; const std::string& seed : session->setup.seeds)
        list += (list.empty() ? "" : ",") + session->folder.write(pc_format("seeds/%lu", index++), seed);
    return "-seed_inputs=" + list;
}

// The user's options come late, and so win. The paths must outlast the change of the current folder.
Texts whole_command_line(std::span<char* const> given, const fs::path& first_folder)
{
    Texts arguments = {given.front(), std::string(kPrefixOption) + (first_folder / "").string()};
    arguments.insert(arguments.end(), kOptions.begin(), kOptions.end());
    // Workers look for their own leaks. Elsewhere the reports move off descriptor 2, which NETHOST can be told to
    // close.
    arguments.emplace_back(session->worker ? "-detect_leaks=0" : "-close_fd_mask=2");
    if (!session->setup.dictionary.empty())
        arguments.push_back("-dict=" + session->folder.write("words", dictionary_text(session->setup.dictionary)));
    for (const std::string word : given.subspan(1))
        arguments.push_back(word.starts_with('-') ? word : (first_folder / word).string());

    const auto names_input = [&](const char* word) {
        return word[0] != '-' && fs::is_regular_file(first_folder / word);
    };
    if (std::ranges::none_of(given.subspan(1), names_input))
        arguments.push_back(seeds_option());
    if (session->repeatable)
        arguments.insert(arguments.end(), {"-use_cmp=0", "-entropic=0", "-reload=0"});
    return arguments;
}

void restore_home()
{
    const auto& files = session->setup.files;
    fs::current_path(session->home);
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
        const auto file = files.find(entry.path().filename());
        if (file == files.end() || !entry.is_regular_file() || contents_of(file->first) != file->second)
            fs::remove_all(entry);
    }
    for (const auto& [name, contents] : files) {
        if (!fs::exists(name))
            write_file(name, bytes_of(contents));
    }
}

// Delays and timeouts take no time, and the same number of steps in every run.
void restart_clock()
{
    set_tick_source([ticks = std::uint32_t{0}]() mutable { return ticks++ % kTicksPerDay; });
}

// Descriptor 2 is left to libFuzzer and the sanitizers.
void silence_streams()
{
    stderr = std::fopen("/dev/null", "w");
    fuzz_require(stderr && std::freopen("/dev/null", "r", stdin) && std::freopen("/dev/null", "w", stdout),
                 "the standard streams lead nowhere");
}

void run_one(ByteView input)
{
    restore_home();
    restart_clock();
    fuzz_one(input);
}

// Beside libFuzzer's own record of the last one.
void save_inputs(const std::vector<Bytes>& inputs)
{
    const auto is_prefix = [](const std::string& word) { return word.starts_with(kPrefixOption); };
    const std::string prefix =
        std::find_if(session->arguments.rbegin(), session->arguments.rend(), is_prefix)->substr(kPrefixOption.size());
    for (std::size_t index = 0; index < inputs.size(); ++index) {
        const std::string name = pc_format("%sworker%ld-input%03lu", prefix, getpid(), index);
        if (std::FILE* stream = std::fopen(name.c_str(), "wb"))
            std::ignore = File(stream).write(inputs[index]);
    }
}

void test_one(ByteView input)
{
    if (!session->worker) {
        run_limited(run_one, input);
    } else if (!session->worker->survives(input)) {
        save_inputs(session->worker->history());
        fuzz_require(false, "the worker survives");
    }
    if (session->repeatable) {
        const Texts& seeds = session->setup.seeds;
        const auto seed = std::ranges::find(seeds, text_of(input));
        replace_coverage(seed == seeds.end() ? std::nullopt : std::optional<std::size_t>(seed - seeds.begin()));
    }
}

void start_target()
{
    silence_streams();
    fs::create_directory(session->home);
    confine_to(session->home);
    restore_home();
    restart_clock();
    if (session->setup.start)
        session->setup.start();
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        std::signal(number, SIG_DFL);
    if (session->setup.runs_per_worker != 0)
        session->worker.emplace(run_one, session->setup.runs_per_worker);
}

void start_session(int& argc, char**& argv)
{
    const fs::path first_folder = fs::current_path();
    FuzzSetup setup = fuzz_setup();
    give_up_root();
    session.emplace().setup = std::move(setup);
    session->repeatable = std::count(argv, argv + argc, kRepeatableOption) != 0;
    start_target();

    session->arguments = whole_command_line({argv, argv + argc}, first_folder);
    for (std::string& argument : session->arguments)
        session->argument_pointers.push_back(argument.data());
    argc = static_cast<int>(session->arguments.size());
    session->argument_pointers.push_back(nullptr);
    argv = session->argument_pointers.data();
}

} // namespace

void add_seed(std::string_view contents)
{
    session->setup.seeds.emplace_back(contents);
}

} // namespace kaldran::test

// A large quarantine makes the process slow to copy.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=2:malloc_context_size=12:max_allocation_size_mb=256";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kaldran::test::start_session(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kaldran::test::test_one({data, size});
    return 0;
}
