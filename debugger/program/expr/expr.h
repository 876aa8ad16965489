// Expression trees, and how they are built with C's rules for operands and conversions.
#pragma once

#include "debugger/program/coff/ctype_word.h"
#include "debugger/shell/language/lexer/token.h"
#include "hardware/address.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kaldran::debugger {

struct FunctionSym;
struct SourceFile;
struct TagSym;
struct VariableSym;

// As a page: none was given. As a page word: the target's current page.
constexpr std::int16_t kNoPage = -1;

constexpr std::int16_t page_word_of(std::uint32_t address)
{
    return static_cast<std::int16_t>(address >> 16);
}

// A value, or the place where one is kept. The op tells which:
//   ICON, FCON   a number: an integer in `value`, or the two words of a DspFloat in `value` and `extension`
//   VARDATA      the variable `symbol`, not yet read
//   VARADDR      the address of that variable, or of `function`
//   MEMDATA      the object at the address `value`
//   REGVALUE     the register in row `value` of the register table
// Its pointers are good until the next load.
struct EvalValue {
    TokenCode op = TokenCode::ICON;
    CTypeWord type;
    std::uint32_t bits = 0;
    std::uint32_t value = 0;
    std::uint32_t extension = 0;
    std::uint8_t bit_offset = 0; // of the lowest bit within the word
    std::int16_t page = 0;
    std::int16_t page_word = 0; // bits 16-31 of an address, for paged targets
    const VariableSym* symbol = nullptr;
    TagSym* tag = nullptr;
    FunctionSym* function = nullptr; // the one named, or the one whose local or tag is meant

    WordAddress address() const { return WordAddress(value); }
};

// The place of a member in the structure at an address.
EvalValue expr_member_place(const EvalValue& structure, const VariableSym& member);

struct ExprNode;

// Owns its nodes; null is "no tree". A tree may outlive the program whose symbols it names: it can then still be
// destroyed, and its evaluation fails.
using ExprTree = std::unique_ptr<ExprNode>;

struct ExprNode : EvalValue {
    ExprTree left;
    ExprTree right;
    std::string text;                // STRING
    SourceFile* file = nullptr;      // SourceFileName
    std::shared_ptr<const void> pin; // keeps the locals of `function` in memory
    std::uint32_t generation = 0;    // of the symbol tables when the node was made
};

// A node without operands.
ExprTree expr_alloc_node(const EvalValue& fields);
ExprNode expr_leaf(const EvalValue& fields);
ExprTree expr_copy_tree(const ExprNode& tree);

ExprTree expr_constant_node(std::uint32_t value, CTypeWord type = BasicType::Int);
ExprTree expr_memory_node(WordAddress address, CTypeWord type, std::uint32_t bits = kScalarBits, std::int16_t page = 0);
// The same node, for one evaluation on the spot.
ExprNode expr_memory_leaf(WordAddress address, CTypeWord type, std::uint32_t bits = kScalarBits, std::int16_t page = 0);
ExprTree expr_register_node(std::size_t row);

// The operator applied to its operands, which are converted as C demands; null, after a message, when they do not
// suit it. A missing operand, which a failed parse leaves, gives null without one.
ExprTree expr_make_node(TokenCode op, ExprTree left, ExprTree right = nullptr);

// `op` is PERIOD or ARROW.
ExprTree expr_make_member(TokenCode op, ExprTree aggregate, const VariableSym& member);
ExprTree expr_make_index(ExprTree base, ExprTree index);

// What editing the subject in place does: assigns to it, or to what lies under its cast or its "&".
ExprTree expr_make_edit(const ExprNode& subject, ExprTree value);

ExprTree expr_convert(ExprTree node, CTypeWord type);

// An array becomes the address of its first element and a function its address; anything else stays.
ExprTree expr_decay(ExprTree node);

bool expr_is_lvalue(const ExprNode& node);

// An lvalue, or one under a cast that loses none of its bits.
bool expr_is_editable(const ExprNode& node);

bool expr_names_typedef(const ExprNode& node);

} // namespace kaldran::debugger
