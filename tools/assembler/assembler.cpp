/*
 * Turns source text into a COFF program by assembling the same lines again and again until the
 * addresses stop moving. assemble() reads the lines once, then gives each run_pass() a new Pass
 * with the symbols and section starts that the one before found; when a pass finds just what it
 * was given, its output is final. Within a pass, a Cursor per line goes through the conditions and
 * then the labels, directive or instruction. Sections are placed and checked after the last line.
 */
#include "tools/assembler/assembler.h"

#include "platform/format.h"
#include "platform/search.h"
#include "tools/assembler/source.h"
#include "tools/assembler/statements.h"

#include <algorithm>

namespace kaldran::tools {
namespace {

using namespace debugger;

// Three are usual; each constant that is used before the line that defines it can take one more.
constexpr int kMostPasses = 16;

bool is_skipping(const Pass& pass)
{
    // One false at any depth skips, so an inner .if 1 cannot switch lines back on.
    return contains(pass.conditions, false);
}

// True when the line was .if, .else or .endif, or is left out by one of them.
bool follow_conditions(Pass& pass, Cursor& cursor)
{
    if (cursor.accept_word(".if")) {
        // Inside skipped lines the expression is not evaluated, so it may use undefined names. The
        // entry is pushed all the same, to pair with its .endif.
        pass.conditions.push_back(!is_skipping(pass) && cursor.expression() != 0);
    } else if (const bool is_else = cursor.accept_word(".else"); is_else || cursor.accept_word(".endif")) {
        if (pass.conditions.empty())
            cursor.fail("no .if is open");
        else if (is_else)
            pass.conditions.back().flip();
        else
            pass.conditions.pop_back();
    } else if (!is_skipping(pass)) {
        return false;
    }
    // run_pass() still calls expect_end() for this line, and text that is left out must not count
    // as an error.
    if (is_skipping(pass))
        cursor.rest = {};
    return true;
}

void run_directive(Pass& pass, std::string_view name, Cursor& cursor)
{
    for (const std::span<const Directive> directives : {data_directives(), debug_directives()}) {
        if (const auto found = std::ranges::find(directives, name, &Directive::name); found != directives.end()) {
            found->run(pass, cursor);
            return;
        }
    }
    cursor.fail(pc_format("%s is not a directive", name));
}

void run_statement(Pass& pass, Cursor& cursor)
{
    // A line may have several labels; each gets the current address before the loop goes on to
    // what follows it.
    while (!cursor.at_end()) {
        const std::string_view statement = cursor.rest;
        const std::string first = cursor.name();
        if (cursor.accept(":")) {
            pass.define(first, pass.here().value, cursor);
            continue;
        }
        if (cursor.accept_word(".set")) {
            pass.define(first, cursor.expression(), cursor);
            pass.constants.insert(first);
        } else if (first.starts_with('.')) {
            run_directive(pass, first, cursor);
        } else {
            // The name read ahead was the mnemonic, so the cursor goes back for
            // assemble_instruction() to see it.
            cursor.rest = statement;
            assemble_instruction(pass, cursor);
        }
        return;
    }
}

// A section without an address of its own starts where the last one that takes memory ended: after
// two words at 40h, the next begins at 42h. The starts go into pass.found, for the next pass to
// work with.
void place_sections(Pass& pass)
{
    WordAddress next = pass.options.origin;
    for (const Section& section : pass.sections) {
        const WordAddress unplaced = section.takes_memory() ? next : WordAddress();
        const WordAddress start = section.has_own_address ? section.header.load_address : unplaced;
        pass.found.section_starts.push_back(start);
        if (section.takes_memory())
            next = start + section.header.size;
    }
}

void check_overlaps(const Pass& pass, Cursor& cursor)
{
    for (const Section& one : pass.sections)
        for (const Section& other : pass.sections)
            if (&one < &other && one.takes_memory() && other.takes_memory() &&
                std::max(one.header.load_address, other.header.load_address) < std::min(one.end(), other.end()))
                cursor.fail(pc_format("sections %s and %s overlap", one.header.name, other.header.name));
}

// The DSP's addresses have 24 bits, so a section that ran past the last word would go on at word 0.
void check_address_space(const Pass& pass, Cursor& cursor)
{
    for (const Section& section : pass.sections)
        if (section.takes_memory() &&
            std::uint64_t{section.header.load_address.value} + section.header.size > kAddressMask + 1)
            cursor.fail(section.header.name + " does not fit into memory");
}

// Returns the errors.
std::vector<std::string> run_pass(Pass& pass, std::span<const SourceLine> lines)
{
    std::vector<std::string> errors;
    pass.found.symbols = pass.options.defines;
    for (const SourceLine& line : lines) {
        Cursor cursor{line.text, [&pass](std::string_view name) { return pass.value_of(name); }};
        if (!follow_conditions(pass, cursor))
            run_statement(pass, cursor);
        cursor.expect_end();
        if (!cursor.error.empty())
            errors.push_back(line.place + ": " + cursor.error);
    }

    // The checks after the last line share this cursor, so together they add at most one entry to
    // the errors, at the place of that line.
    Cursor end;
    if (!pass.conditions.empty())
        end.fail("an .if has no .endif");
    finish_cinit(pass, end);
    finish_debug_info(pass, end);
    place_sections(pass);
    check_address_space(pass, end);
    check_overlaps(pass, end);
    if (!end.error.empty())
        errors.push_back(lines.back().place + ": " + end.error);
    return errors;
}

CoffOptHeader describe_program(const Pass& pass)
{
    CoffOptHeader header;
    for (const Section& section : pass.sections) {
        const CoffSectionHeader& placed = section.header;
        if (placed.flags == kCoffSectionText) {
            // While the size is 0 the start is still open, so an empty section in front does not
            // settle it. Gaps between sections are not part of the sum.
            if (header.text_size == 0)
                header.text_start = placed.load_address;
            header.text_size += placed.size;
        } else if (placed.flags == kCoffSectionData) {
            if (header.data_size == 0)
                header.data_start = placed.load_address;
            header.data_size += placed.size;
        } else if (placed.flags == kCoffSectionBss) {
            header.bss_size += placed.size;
        }
    }
    header.entry_point = pass.entry.value_or(header.text_start);
    return header;
}

// Moves symbols and globals out of the pass, so this has to be the last use of it.
void take_results(Pass& pass, AssembledProgram& program)
{
    const CoffOptHeader description = describe_program(pass);
    program.entry = description.entry_point;
    program.coff.header.flags = kCoffFileNoRelocation | kCoffFileExecutable | kCoffFileLittleEndian;
    program.coff.opt_header = description;
    program.coff.sections.assign(pass.sections.begin(), pass.sections.end());
    program.coff.symbols = std::move(pass.debug.symbols);
    program.symbols = std::move(pass.found.symbols);
    program.globals = std::move(pass.globals);
}

} // namespace

AssembledProgram assemble(std::span<const SourceText> sources, const AssemblyOptions& options)
{
    AssembledProgram program;
    const std::vector<SourceLine> lines = read_source_lines(sources, program);
    if (!program.errors.empty())
        return program;

    Addresses previous;
    for (int count = 0; count < kMostPasses; ++count) {
        Pass pass{options, previous};
        // Replaces the errors of the pass before, which may have lacked names that are defined
        // further down.
        program.errors = run_pass(pass, lines);
        // The values that the pass used are now those it found. It can still have errors, and the
        // results are taken even then.
        if (pass.found == previous) {
            take_results(pass, program);
            return program;
        }
        previous = std::move(pass.found);
    }
    // With "a .set a+1" each pass finds a value that differs from the last, so the loop runs out
    // after 16.
    program.errors.push_back(lines.back().place + ": the symbols do not settle; is one defined by itself?");
    return program;
}

} // namespace kaldran::tools
