#include "simulator/state_file.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kaldran::sim {
namespace {

using namespace std::chrono_literals;

struct FileHeader {
    std::array<char, 12> marker;
    std::uint32_t version;

    bool operator==(const FileHeader&) const = default;
};

constexpr FileHeader kHeader = {{"KALDRAN SIM"}, kMachineStateVersion};

constexpr mode_t kFolderMode = 0700;

// A waiting program yields this often, which outlasts any ordinary access, before it begins to sleep.
constexpr unsigned kYields = 400;
constexpr std::chrono::microseconds kNap = 1ms;

// A holder that shows no progress for this long has been suspended, and must not hang every other program.
constexpr unsigned kNapsForSuspended = 2s / kNap;

std::string system_error_text(int error = errno)
{
    return std::strerror(error);
}

// Returns why the first folder that is not there could not be made, or 0. Another program may make it meanwhile, so
// only a file that cannot be made in it shows whether that matters.
int make_folders_of(const std::string& path)
{
    int error = 0;
    for (std::size_t end = path.find('/', 1); end != std::string::npos; end = path.find('/', end + 1)) {
        if (::mkdir(path.substr(0, end).c_str(), kFolderMode) != 0 && errno != EEXIST && error == 0)
            error = errno;
    }
    return error;
}

// The locks belong to the open file, so two of them in one program keep each other out as two programs do.
[[nodiscard]] bool set_byte_lock(int descriptor, off_t offset, short type)
{
    struct flock record {};
    record.l_type = type;
    record.l_whence = SEEK_SET;
    record.l_start = offset;
    record.l_len = 1;
    return ::fcntl(descriptor, F_OFD_SETLK, &record) == 0;
}

[[nodiscard]] bool set_seat_lock(int descriptor, std::uint32_t seat, short type)
{
    return set_byte_lock(descriptor, seat, type);
}

} // namespace

struct StateFile::Contents {
    FileHeader header;
    MachineLock lock;
    MachineState state;
};

StateFile::StateFile(std::string path) : path_(std::move(path))
{
    try {
        open();
        take_seat();
    } catch (const FatalError&) {
        close();
        throw;
    }
}

StateFile::~StateFile()
{
    close();
}

MachineState& StateFile::state() const
{
    return contents_->state;
}

bool StateFile::write(const std::uint8_t* to, std::span<const std::uint8_t> bytes) const
{
    const off_t offset = to - reinterpret_cast<const std::uint8_t*>(contents_);
    return ::pwrite(descriptor_, bytes.data(), bytes.size(), offset) == std::ssize(bytes);
}

void StateFile::open()
{
    if (::access(path_.c_str(), F_OK) != 0)
        create();
    descriptor_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    struct stat status {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0)
        fail(system_error_text());

    FileHeader header{};
    if (status.st_size != sizeof(Contents) || ::pread(descriptor_, &header, sizeof header, 0) != sizeof header ||
        header != kHeader)
        fail("it is damaged or of another version; delete it to power the board on afresh");

    void* mapping = ::mmap(nullptr, sizeof(Contents), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor_, 0);
    if (mapping == MAP_FAILED)
        fail(system_error_text());
    contents_ = static_cast<Contents*>(mapping);
    lock_ = &contents_->lock;
    guard_.emplace(std::as_bytes(std::span(contents_, 1)), complaint("its disk is full, or it has been cut short"));

    // Most of the file is a hole, and reading ahead in it would take longer than a short program does.
    ::madvise(mapping, sizeof(Contents), MADV_RANDOM);
}

// The file gets its name only once it is whole, and never replaces one that another program has just made.
void StateFile::create() const
{
    const int folder_error = make_folders_of(path_);
    std::string draft = path_ + ".XXXXXX";
    const int descriptor = ::mkostemp(draft.data(), O_CLOEXEC);
    if (descriptor < 0)
        fail(system_error_text(errno == ENOENT && folder_error != 0 ? folder_error : errno));
    const bool made = ::write(descriptor, &kHeader, sizeof kHeader) == sizeof kHeader &&
                      ::ftruncate(descriptor, sizeof(Contents)) == 0 &&
                      (::link(draft.c_str(), path_.c_str()) == 0 || errno == EEXIST ||
                       ::renameat2(AT_FDCWD, draft.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) == 0);
    const std::string reason = system_error_text();
    ::unlink(draft.c_str());
    ::close(descriptor);
    if (!made)
        fail(reason);
}

// A seat that still holds the lock belonged to a killed program. It is left for lock_slowly to find empty.
void StateFile::take_seat()
{
    for (seat_ = 1;; ++seat_) {
        if (!set_seat_lock(descriptor_, seat_, F_WRLCK)) {
            if (errno != EAGAIN && errno != EACCES)
                fail(system_error_text());
        } else if (lock_->holder.load() != seat_ || !set_seat_lock(descriptor_, seat_, F_UNLCK)) {
            return;
        }
    }
}

// The claims lie past the end of the file, one byte for each port, clear of the seats.
bool StateFile::claim(std::uint16_t base) const
{
    return set_byte_lock(descriptor_, off_t{sizeof(Contents)} + base, F_WRLCK);
}

void StateFile::release(std::uint16_t base) const
{
    static_cast<void>(set_byte_lock(descriptor_, off_t{sizeof(Contents)} + base, F_UNLCK));
}

void StateFile::close()
{
    if (contents_)
        ::munmap(contents_, sizeof(Contents));
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::string StateFile::complaint(const std::string& reason) const
{
    return "cannot use the machine file " + path_ + ": " + reason;
}

void StateFile::fail(const std::string& reason) const
{
    throw FatalError(complaint(reason));
}

// Sitting in the holder's seat proves that the holder is gone, and keeps a new program out of it meanwhile.
bool StateFile::take_lock_from_dead(std::uint32_t holder)
{
    if (holder == seat_)
        return true;
    if (!set_seat_lock(descriptor_, holder, F_WRLCK))
        return false;
    const bool taken = take_lock_from(holder);
    static_cast<void>(set_seat_lock(descriptor_, holder, F_UNLCK));
    return taken;
}

std::uint32_t StateFile::progress() const
{
    return lock_->turns.load() + std::atomic_ref(contents_->state.journal.checkpoint_count).load();
}

bool StateFile::lock_slowly()
{
    // A program that polls would take the lock back before a waiting one saw it free.
    for (unsigned yields = 0; yields < kYields && lock_->wanted.load() != 0 && lock_->holder.load() == 0; ++yields)
        std::this_thread::yield();

    bool abandoned = false;
    std::uint32_t last_progress = progress();
    for (unsigned tries = 0; !abandoned && !take_lock_from(0); ++tries) {
        lock_->wanted.store(1);
        const std::uint32_t holder = lock_->holder.load();
        if (const std::uint32_t now = progress(); std::exchange(last_progress, now) != now)
            tries = 0;
        if (tries < kYields || holder == 0)
            std::this_thread::yield();
        else if (take_lock_from_dead(holder) || (tries > kYields + kNapsForSuspended && take_lock_from(holder)))
            abandoned = true;
        else
            std::this_thread::sleep_for(kNap);
    }
    lock_->wanted.store(0);
    return abandoned;
}

} // namespace kaldran::sim
