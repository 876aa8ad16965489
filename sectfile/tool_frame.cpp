#include "sectfile/tool_frame.h"

#include "boards/console/keyboard_helpers.h"
#include "boards/tool/messages.h"
#include "platform/screen.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace kaldran::sectfile {
namespace {

constexpr std::uint64_t kCopyChunk = 0x100000;

struct Failure {
    ToolError error;
};

int report(const Tool& tool, ToolError error)
{
    const auto found = std::ranges::find(tool.errors, error, &ErrorText::error);
    const ErrorText message = found == tool.errors.end() ? ErrorText{error, ""} : *found;
    boards::tool_clear_line();
    print("%s%s\n\n", message.stands_alone ? "" : "error: ", message.text);
    return EXIT_FAILURE;
}

} // namespace

void fail(ToolError error)
{
    throw Failure{error};
}

int run_tool(const Tool& tool, const Arguments& arguments)
{
    put_text(boards::tool_banner(tool.title, tool.version));
    try {
        tool.work(arguments);
        return EXIT_SUCCESS;
    } catch (const Failure& failure) {
        return report(tool, failure.error);
    } catch (const std::bad_alloc&) {
        return report(tool, tool.out_of_memory);
    }
}

std::string option_value(std::string_view option, std::string_view keyword, std::size_t longest)
{
    require(starts_with_ignoring_case(option, keyword), ToolError::CommandLine);
    const std::string_view value = option.substr(keyword.size());
    require(!value.empty() && value.size() <= longest, ToolError::CommandLine);
    return std::string(value);
}

void copy_bytes(File& from, File& to, std::uint64_t count, ToolError read_error, ToolError write_error)
{
    Bytes buffer;
    while (count > 0) {
        require(!boards::kbd_escape_pressed(), ToolError::UserTerminated);
        const std::uint64_t step = std::min(count, kCopyChunk);
        // What the system does not copy goes through the program.
        buffer.resize(step - to.copy_from(from, step));
        require(from.read(buffer), read_error);
        require(to.write(buffer), write_error);
        count -= step;
    }
}

} // namespace kaldran::sectfile
