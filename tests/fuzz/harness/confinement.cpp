#include "tests/fuzz/harness/confinement.h"

#include "platform/command.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "tests/fuzz/harness/fuzz_target.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kaldran::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr rlim_t kLargestFile = 32 << 20;

// With its closing separator; empty until the program is confined.
std::string home;

// Nothing in the kit makes a link, so the name alone says where a file lies.
bool is_at_home(const std::string& path)
{
    std::error_code error;
    const fs::path whole = fs::absolute(path.c_str(), error);
    return !error && (whole / "").lexically_normal().string().starts_with(home);
}

void check_guards()
{
    fuzz_require(!run_command("true"), "no command starts");
    fuzz_require(!File::open("/dev/zero") && !file_stamp("/dev/zero") && !folder_exists(".."),
                 "nothing outside the scratch folder is in reach");
    fuzz_require(folder_exists("."), "the scratch folder is in reach");
}

} // namespace

void give_up_root()
{
    if (geteuid() != 0)
        return;
    fuzz_require(setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0, "root is given up");
    // The change of user has hidden the process from its own leak check.
    prctl(PR_SET_DUMPABLE, 1);
}

void confine_to(const std::string& folder)
{
    fs::current_path(folder);
    home = fs::current_path() / "";
    const rlimit size{kLargestFile, kLargestFile};
    setrlimit(RLIMIT_FSIZE, &size);
    std::signal(SIGXFSZ, SIG_IGN);
    check_guards();
}

// The names are the linker's; see CMakeLists.txt.
std::optional<std::string> real_host_path(std::string_view name) asm("__real_" KALDRAN_HOST_PATH_SYMBOL);
std::optional<std::string> guarded_host_path(std::string_view name) asm("__wrap_" KALDRAN_HOST_PATH_SYMBOL);
int guarded_posix_spawn() asm("__wrap_posix_spawn");

std::optional<std::string> guarded_host_path(std::string_view name)
{
    std::optional<std::string> path = real_host_path(name);
    if (!path || home.empty() || *path == "/dev/null" || is_at_home(*path))
        return path;
    errno = EACCES;
    return std::nullopt;
}

int guarded_posix_spawn()
{
    return EPERM;
}

} // namespace kaldran::test
