#include "debugger/views/assembler/patch_assembler.h"

#include "debugger/views/assembler/encoders.h"
#include "debugger/views/assembler/parallel.h"
#include "platform/format.h"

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
        const bool is_label = scanner.token == PasmToken::Identifier && scanner.next_char() == ':';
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

std::uint32_t assemble_single(PasmStatement statement)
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

std::uint32_t assemble_pair(const PasmStatement& first, const PasmOpcode& second)
{
    auto pair = pasm_par_pair(first.opcode, second);
    if (!pair) {
        first.error(PasmMessage::InvalidParallelPair);
        return 0;
    }
    assemble_half(first, *pair);
    pasm_accept(first.scanner, PasmToken::Parallel);
    assemble_half({first.scanner, first.lookup, first.address, second, true}, *pair);
    return pair->word;
}

std::uint32_t pasm_stmt_pass2(PasmScanner& scanner, WordAddress address, const PasmLookup& lookup)
{
    const PasmOpcode* opcode = expect_opcode(scanner);
    if (!opcode)
        return 0;
    const PasmStatement statement{scanner, lookup, address, *opcode};
    const PasmOpcode* second = pasm_stmt_pass1(scanner);
    return second ? assemble_pair(statement, *second) : assemble_single(statement);
}

} // namespace

std::variant<std::uint32_t, PasmError> pasm_assemble(std::string_view line, WordAddress address,
                                                     const PasmLookup& lookup)
{
    PasmScanner scanner{line};
    pasm_next_token(scanner);
    const std::uint32_t word = scanner.token == PasmToken::Parallel ? 0 : pasm_stmt_pass2(scanner, address, lookup);
    if (pasm_accept(scanner, PasmToken::Parallel) && expect_opcode(scanner))
        pasm_error(scanner, PasmMessage::MissingFirstHalf);

    if (scanner.error)
        return *scanner.error;
    return word;
}

std::optional<std::uint32_t> pasm_patch(std::string_view line, WordAddress address, const PasmLookup& lookup,
                                        const std::function<void(std::string_view)>& print_error)
{
    const auto result = pasm_assemble(line, address, lookup);
    const PasmError* error = std::get_if<PasmError>(&result);
    if (!error)
        return std::get<std::uint32_t>(result);

    print_error(pc_format("\r%s", line));
    print_error(pc_format("\r%*s", error->column + 1, "^"));
    print_error(pc_format("\rError : %s", error->text));
    return std::nullopt;
}

} // namespace kaldran::debugger
