#include "debugger/views/assembler/expression.h"

#include "debugger/program/expr/float/dsp_float.h"
#include "hardware/instruction_word.h"
#include "platform/text.h"

#include <map>

namespace kaldran::debugger {
namespace {

using RegisterList = std::map<std::string, PasmRegister, std::less<>>;

struct NamedRegister {
    std::string_view name;
    PasmRegister entry;
};

constexpr NamedRegister kLaterRegisters[] = {
    {"DIE", {22, PasmRegisterClass::InterruptControl}}, {"IIE", {23, PasmRegisterClass::InterruptControl}},
    {"IIF", {24, PasmRegisterClass::InterruptControl}}, {"IVTP", {0, PasmRegisterClass::Expansion}},
    {"TVTP", {1, PasmRegisterClass::Expansion}},        {"R8", {28, PasmRegisterClass::UpperExtended}},
    {"R9", {29, PasmRegisterClass::UpperExtended}},     {"R10", {30, PasmRegisterClass::UpperExtended}},
    {"R11", {31, PasmRegisterClass::UpperExtended}},
};

void pasm_sym_add_reg(RegisterList& list, std::string_view name, PasmRegister entry)
{
    list.emplace(name, entry);
    list.emplace(to_lower(name), entry);
}

RegisterList pasm_add_registers()
{
    RegisterList list;
    for (unsigned number = kRegR0; number <= kRegRc; ++number) {
        const PasmRegisterClass kind = number <= kRegR7    ? PasmRegisterClass::Extended
                                       : number <= kRegAr7 ? PasmRegisterClass::Auxiliary
                                                           : PasmRegisterClass::Control;
        pasm_sym_add_reg(list, DasmRegNames[number], {number, kind});
    }
    for (const NamedRegister& later : kLaterRegisters)
        pasm_sym_add_reg(list, later.name, later.entry);
    return list;
}

const RegisterList& register_list()
{
    static const RegisterList list = pasm_add_registers();
    return list;
}

PasmValue pasm_float_value(DspFloat number)
{
    return {.value = number.word0, .is_float = true};
}

// A register or an address in the program.
struct PasmSymbol {
    std::uint32_t value;
    std::optional<PasmRegisterClass> register_class;
};

std::optional<PasmSymbol> pasm_sym_lookup(std::string_view name, const PasmLookup& lookup)
{
    if (const auto entry = pasm_find_register(name))
        return PasmSymbol{entry->number, entry->kind};
    const auto address = lookup ? lookup(name) : std::nullopt;
    return address ? std::optional(PasmSymbol{address->value}) : std::nullopt;
}

PasmValue pasm_term_symbol(const PasmStatement& statement)
{
    if (const auto symbol = pasm_sym_lookup(statement.scanner.text, statement.lookup))
        return {.value = symbol->value, .is_symbol = !symbol->register_class, .register_class = symbol->register_class};
    statement.error(PasmMessage::InvalidIdentifier);
    return {};
}

PasmValue pasm_term(const PasmStatement& statement)
{
    const PasmScanner& scanner = statement.scanner;
    switch (scanner.token) {
    case PasmToken::Identifier:
        return pasm_term_symbol(statement);
    case PasmToken::Number:
        return statement.float_mode ? pasm_float_value(dspf_from_ulong(scanner.number)) : PasmValue{scanner.number};
    case PasmToken::Float:
        if (!statement.float_mode)
            statement.error(PasmMessage::FloatNotValid);
        if (const auto number = dspf_from_text(scanner.text))
            return pasm_float_value(*number);
        statement.error(PasmMessage::InvalidFloat);
        return {};
    default:
        statement.error(PasmMessage::InvalidTerm);
        return {};
    }
}

void pasm_apply_unary(const PasmStatement& statement, PasmToken unary, PasmValue& term)
{
    if (unary == PasmToken::Plus)
        return;
    if (term.register_class) {
        statement.error(PasmMessage::InvalidExpression);
    } else if (unary == PasmToken::Minus) {
        DspFloat number{term.value};
        dspf_negate(number);
        term.value = term.is_float ? number.word0 : 0U - term.value;
        term.negative = true;
    } else if (term.is_float) {
        statement.error(PasmMessage::FloatNotValid);
    } else {
        term.value = static_cast<std::uint8_t>(unary == PasmToken::High ? term.value >> 8 : term.value);
    }
}

bool is_unary(PasmToken token)
{
    return token == PasmToken::Plus || token == PasmToken::Minus || token == PasmToken::High || token == PasmToken::Low;
}

PasmValue pasm_expr(const PasmStatement& statement)
{
    PasmScanner& scanner = statement.scanner;
    const PasmToken unary = is_unary(scanner.token) ? scanner.token : PasmToken::Plus;
    pasm_accept(scanner, unary);

    PasmValue value = pasm_term(statement);
    pasm_next_token(scanner);
    pasm_apply_unary(statement, unary, value);
    return value;
}

bool may_follow_expression(const PasmScanner& scanner)
{
    return scanner.at_statement_end() || scanner.token == PasmToken::Comma || scanner.token == PasmToken::Open ||
           scanner.token == PasmToken::Close;
}

} // namespace

void pasm_load_registers()
{
    register_list();
}

std::optional<PasmRegister> pasm_find_register(std::string_view name)
{
    const RegisterList& list = register_list();
    const auto found = list.find(name);
    return found == list.end() ? std::nullopt : std::optional(found->second);
}

PasmValue pasm_eval_operand(PasmStatement& statement)
{
    const PasmValue value = pasm_expr(statement);
    if (!may_follow_expression(statement.scanner))
        statement.error(PasmMessage::InvalidExpression);
    return value;
}

unsigned pasm_value_width(const PasmValue& value)
{
    struct Field {
        unsigned width;
        std::uint32_t largest;
        std::uint32_t largest_negated;
    };
    constexpr Field kFields[] = {{5, 31, 32}, {8, 0xFF, 0x100}, {16, 0xFFFF, 0x10000}, {24, 0xFFFFFF, 0x800000}};

    for (const Field& field : kFields)
        if (value.negative ? 0U - value.value <= field.largest_negated : value.value <= field.largest)
            return field.width;
    return 32;
}

} // namespace kaldran::debugger
