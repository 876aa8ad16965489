#include "debugger/views/assembler/patch_assembler.h"

#include "debugger/views/assembler/encoders.h"
#include "debugger/views/assembler/parallel.h"
#include "platform/allocation.h"
#include "platform/format.h"

#include <string>
#include <utility>
#include <vector>

namespace kaldran::debugger {
namespace {

const PasmOpcode* current_opcode(const PasmScanner& scanner)
{
    return scanner.token == PasmToken::Identifier ? pasm_op_lookup(scanner.text) : nullptr;
}

const PasmOpcode* expect_opcode(PasmScanner& scanner)
{
    const PasmOpcode* opcode = current_opcode(scanner);
    if (!opcode) {
        const bool is_label = scanner.token == PasmToken::Identifier && pasm_next_char(scanner) == ':';
        pasm_error(scanner, is_label ? PasmMessage::IllegalLabel : PasmMessage::InvalidOpcode);
    }
    return opcode;
}

// How the first half of a pair is encoded depends on the second, so a first pass over a copy of the scanner finds it.
const PasmOpcode* pasm_stmt_pass1(PasmScanner scanner)
{
    while (!scanner.at_statement_end())
        pasm_next_token(scanner);
    return pasm_accept(scanner, PasmToken::Parallel) ? current_opcode(scanner) : nullptr;
}

void expect_statement_end(PasmScanner& scanner)
{
    if (!scanner.at_statement_end())
        pasm_error(scanner, PasmMessage::TrailingOperands);
}

std::uint32_t pasm_statement(PasmStatement statement)
{
    pasm_next_token(statement.scanner);
    const std::uint32_t word = pasm_encode(statement);
    if (statement.operands_read > 0)
        pasm_accept(statement.scanner, PasmToken::Comma);
    expect_statement_end(statement.scanner);
    return word;
}

void assemble_half(PasmStatement statement, PasmPair& pair)
{
    pasm_next_token(statement.scanner);
    pasm_par_half(statement, pair);
    expect_statement_end(statement.scanner);
}

// Adds the half that follows "||", which completes the word.
std::uint32_t pasm_par_emit(const PasmStatement& first, const PasmOpcode& second, PasmPair pair)
{
    pasm_accept(first.scanner, PasmToken::Parallel);
    assemble_half({first.scanner, first.lookup, first.address, second, true}, pair);
    return pair.word;
}

std::uint32_t assemble_pair(const PasmStatement& first, const PasmOpcode& second)
{
    auto pair = pasm_par_pair(first.opcode, second);
    if (!pair) {
        first.error(PasmMessage::InvalidParallelPair);
        return 0;
    }
    assemble_half(first, *pair);
    return pasm_par_emit(first, second, *pair);
}

std::uint32_t pasm_stmt_pass2(PasmScanner& scanner, WordAddress address, const PasmLookup& lookup)
{
    const PasmOpcode* opcode = expect_opcode(scanner);
    if (!opcode)
        return 0;
    const PasmStatement statement{scanner, lookup, address, *opcode};
    const PasmOpcode* second = pasm_stmt_pass1(scanner);
    return second ? assemble_pair(statement, *second) : pasm_statement(statement);
}

std::uint32_t pasm_pass(PasmScanner& scanner, WordAddress address, const PasmLookup& lookup)
{
    pasm_next_token(scanner);
    const std::uint32_t word = scanner.token == PasmToken::Parallel ? 0 : pasm_stmt_pass2(scanner, address, lookup);
    if (pasm_accept(scanner, PasmToken::Parallel) && expect_opcode(scanner))
        pasm_error(scanner, PasmMessage::MissingFirstHalf);
    return word;
}

// A line with an error makes no word.
PasmResult pasm_emit(const PasmScanner& scanner, std::uint32_t word)
{
    return scanner.error ? PasmResult(*scanner.error) : PasmResult(word);
}

// The program's symbol tables are not the assembler's to give up half-built, so their lookups allocate as ever.
PasmLookup with_ordinary_allocation(const PasmLookup& lookup)
{
    if (!lookup)
        return lookup;
    return [&lookup](std::string_view name) {
        struct Ordinary {
            bool before = std::exchange(allocation_may_fail, false);
            ~Ordinary() { allocation_may_fail = before; }
        } const ordinary;
        return lookup(name);
    };
}

// The line, a caret under the place, and the message.
std::vector<std::string> complaint_about(std::string_view line, const PasmError& error)
{
    return {pc_format("\r%s", line), pc_format("\r%*s", error.column + 1, "^"), pc_format("\rError : %s", error.text)};
}

} // namespace

PasmResult pasm_assemble(std::string_view line, WordAddress address, const PasmLookup& lookup)
{
    PasmScanner scanner{line};
    const std::uint32_t word = pasm_pass(scanner, address, lookup);
    return pasm_emit(scanner, word);
}

// The two lists are made by the first line that finds the memory for them. Whatever a line takes besides is given
// back when it ends, also when memory runs out half-way; the next line starts afresh.
std::optional<std::uint32_t> pasm_patch(std::string_view line, WordAddress address, const PasmLookup& lookup,
                                        const std::function<void(std::string_view)>& print_error)
{
    const PasmLookup symbols = with_ordinary_allocation(lookup);
    std::optional<std::uint32_t> word;
    std::vector<std::string> complaint;
    const bool had_memory = try_allocating([&] {
        pasm_load_opcodes();
        pasm_load_registers();
        const PasmResult result = pasm_assemble(line, address, symbols);
        if (const PasmError* error = std::get_if<PasmError>(&result))
            complaint = complaint_about(line, *error);
        else
            word = std::get<std::uint32_t>(result);
    });
    if (!had_memory) {
        print_error("\r>> Out of memory, Aborting");
        return std::nullopt;
    }
    for (const std::string& text : complaint)
        print_error(text);
    return word;
}

} // namespace kaldran::debugger
