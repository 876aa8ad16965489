// The buffered streams of the DOS runtime's C library, the three standard ones among them. After a failure
// last_dos_error() tells why.
#pragma once

#include "platform/file_status.h"
#include "platform/files.h"

#include <functional>

namespace kaldran {

// The values are the streams' descriptors.
enum class StandardStream { Input = 0, Output = 1, Error = 2 };

enum class Buffering { Full, Line, None };

class Stream {
public:
    // `mode` must be one of C's, and may have a "t". Without a "b", CR LF is read as LF, and a Ctrl-Z ends the input:
    // it sets the end-of-file indicator, and a file stays in front of it.
    static std::optional<Stream> open(std::string_view name, std::string_view mode);

    // Standard input is the keyboard's stream of lines. A counted Ctrl-C does not end a read from it: `on_break` is
    // called, which clears the count, and the read goes on.
    explicit Stream(StandardStream which, std::function<void()> on_break = {});

    // Standard output and error take all the program's own output along: into the new file, or after a close to
    // nowhere. The keys stay with the program. A stream that is closed or has failed to reopen can only be destroyed.
    [[nodiscard]] bool reopen(std::string_view name, std::string_view mode);
    [[nodiscard]] bool close();

    std::optional<std::uint8_t> get();
    [[nodiscard]] bool unget(std::uint8_t byte);

    // At most `limit` characters, up to and with the next LF. Nothing when the stream gives none.
    std::optional<std::string> read_line(std::size_t limit = std::string::npos);

    // The number of bytes moved.
    std::size_t read(std::span<std::uint8_t> bytes);
    std::size_t write(ByteView bytes);

    [[nodiscard]] bool flush();
    [[nodiscard]] bool set_buffering(Buffering buffering, std::size_t size);

    [[nodiscard]] bool seek(std::int32_t offset, SeekOrigin origin);
    std::optional<std::int32_t> position();

    // The two indicators.
    bool at_end() const;
    bool has_error() const;
    void clear_indicators();

    int descriptor() const;
    std::optional<DosFileStatus> status() const;

private:
    struct KeyboardInput {
        std::function<void()> on_break;
        std::string pushed_back;
        bool ended = false;
    };

    // What the host stream last did. C's streams must not turn from writing to reading, or back, without a seek
    // between, or their buffers come apart; the program that drives them may not know, so each turn seeks.
    enum class Motion { None, Reading, Writing };

    Stream(File file, bool text) : file_(std::move(file)), text_(text) {}

    bool is_standard_output() const { return standard_ && standard_ != StandardStream::Input; }
    bool is_keyboard() const { return standard_ == StandardStream::Input && !file_; }
    std::FILE* host_stream() const;
    std::optional<std::uint8_t> get_untranslated();
    std::optional<std::uint8_t> get_typed();
    bool redirect_standard_output(const File& file);
    void turn_to(Motion motion);

    std::optional<File> file_;
    std::optional<StandardStream> standard_;
    KeyboardInput keyboard_;
    bool text_ = true;
    bool at_text_end_ = false; // a Ctrl-Z has set the end-of-file indicator, and reads give nothing until it is cleared
    Motion motion_ = Motion::None;
};

} // namespace kaldran
