/*
 * Runs the assembler as a command: it reads the options and sources, assembles them, and writes a
 * COFF file or an image header, with a dependency file on request. A bad command line, or a file
 * that cannot be read or written, ends in a FatalError. Mistakes in the assembled sources are
 * printed instead and give the result 1 before anything is written.
 */
#include "tools/assembler/command_line.h"

#include "platform/files.h"
#include "platform/screen.h"
#include "tools/assembler/cursor.h"
#include "tools/assembler/image.h"

namespace kaldran::tools {
namespace {

using debugger::CoffVersion;

constexpr const char* kUsage = "usage: dspasm --output=FILE [--image=NAME | --coff=0|1|2 [--swapped]] [--depfile=FILE] "
                               "[--define=NAME=VALUE]... SOURCE...";

struct Request {
    std::vector<SourceText> sources;
    AssemblyOptions options;
    std::string output;
    std::string depfile;
    std::string image_name; // empty for a COFF file
    debugger::CoffLayout layout;
};

SourceText read_source(const std::string& name)
{
    const std::optional<Bytes> bytes = read_file(name);
    if (!bytes)
        throw FatalError("cannot read " + name);
    return {name, std::string(text_of(*bytes))};
}

void write_output(const std::string& name, ByteView contents)
{
    if (!replace_file(name, contents))
        throw FatalError("cannot write " + name);
}

// Takes the cursor by value because reading uses it up. Its text is a view into the argument, so
// whatever is kept must be copied into the request's strings.
void read_option(Request& request, Cursor cursor)
{
    if (cursor.accept("--output=")) {
        request.output = cursor.rest;
    } else if (cursor.accept("--depfile=")) {
        request.depfile = cursor.rest;
    } else if (cursor.accept("--image=")) {
        request.image_name = cursor.rest;
    } else if (cursor.rest == "--swapped") {
        request.layout.swapped = true;
    } else if (cursor.rest == "--coff=0" || cursor.rest == "--coff=1" || cursor.rest == "--coff=2") {
        // The comparison above lets through just these three digits, so the cast gives 0, 1 or 2.
        request.layout.version = static_cast<CoffVersion>(cursor.rest.back() - '0');
    } else {
        // An unknown option ends up here too, and fails because it does not begin with
        // "--define=".
        cursor.expect("--define=");
        const std::string name = cursor.name();
        cursor.expect("=");
        // The cursor has no symbol_value, so the value may use numbers and operators but no names:
        // "--define=SIZE=0x100/4" sets SIZE to 64. A later definition of the same name replaces
        // the earlier one.
        request.options.defines[name] = cursor.expression();
        cursor.expect_end();
    }
    if (!cursor.error.empty())
        throw FatalError(kUsage);
}

Request read_request(const Arguments& arguments)
{
    Request request;
    for (const std::string& argument : arguments) {
        if (argument.starts_with('-'))
            read_option(request, {argument});
        else
            request.sources.push_back(read_source(argument));
    }
    // An empty name, as in "--output=", counts as missing.
    if (request.output.empty() || request.sources.empty())
        throw FatalError(kUsage);
    return request;
}

// A rule in make's syntax, from which the build learns of included files.
std::string dependency_rule(const std::string& output, const std::vector<std::string>& inputs)
{
    const auto escaped = [](const std::string& name) {
        std::string text;
        for (const char character : name)
            text += character == ' ' ? "\\ " : std::string(1, character);
        return text;
    };
    std::string rule = escaped(output) + ":";
    for (const std::string& name : inputs)
        rule += " " + escaped(name);
    return rule + "\n";
}

} // namespace

int dspasm_main(const Arguments& arguments)
{
    const Request request = read_request(arguments);
    AssembledProgram program = assemble(request.sources, request.options);
    for (const std::string& error : program.errors)
        print_error("%s\n", error);
    if (!program.errors.empty())
        return 1;

    program.coff.layout = request.layout;
    if (request.image_name.empty())
        write_output(request.output, debugger::coff_write(program.coff));
    else
        write_output(request.output, bytes_of(image_header(program, request.image_name)));
    // This comes after the output, so if writing the output fails, the dependency file stays as it
    // was.
    if (!request.depfile.empty()) {
        // With the sources, because Ninja never finds a file up to date whose rule names nothing.
        std::vector<std::string> inputs(program.includes.begin(), program.includes.end());
        for (const SourceText& source : request.sources)
            inputs.push_back(source.name);
        write_output(request.depfile, bytes_of(dependency_rule(request.output, inputs)));
    }
    return 0;
}

} // namespace kaldran::tools
