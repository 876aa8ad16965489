/*
 * Builds the nodes of expression trees and answers questions about them. Nodes made from fields go
 * through expr_leaf, which stamps them with the symbol generation that the evaluator compares
 * later. expr_convert and expr_decay take ownership of a tree and return either that tree or a new
 * node above it, so a caller has to go on with the result. Nothing here reads the target.
 */
#include "debugger/program/expr/expr.h"

#include "debugger/program/expr/type_size.h"
#include "debugger/program/symbols/modules.h"
#include "debugger/target/control/registers.h"

#include <utility>

namespace kaldran::debugger {
namespace {

using enum TokenCode;

bool is_plain_word(CTypeWord type)
{
    return type.is_integral() || type == BasicType::Void;
}

bool is_integral_or_pointer(CTypeWord type)
{
    return type.is_integral() || type.is_pointer();
}

// Between integer types of one size no bit changes, so no node is needed. A cast from a float is the exception: its
// type chooses between the signed and the unsigned conversion.
bool can_retype(const ExprNode& node, CTypeWord type, std::uint32_t bits)
{
    // In (int)(unsigned)f the inner cast chooses the unsigned conversion. Retyping it to int would
    // switch to the signed one, so it stays and gets a second cast above it.
    const bool from_float = node.op == CAST && node.left->type.is_floating();
    return is_plain_word(node.type) && is_plain_word(type) && type != BasicType::Enum && node.bits == bits &&
           !from_float;
}

} // namespace

EvalValue expr_member_place(const EvalValue& structure, const VariableSym& member)
{
    // The value of a member is its offset in bits from the start of the structure. With words of
    // 32 bits, a member at bit 40 lies in word 1 at bit offset 8. Page and page word are those of
    // the structure.
    return {.op = MEMDATA,
            .type = member.type,
            .bits = member.size_bits,
            .value = structure.value + member.value / kScalarBits,
            .bit_offset = static_cast<std::uint8_t>(member.value % kScalarBits),
            .page = structure.page,
            .page_word = structure.page_word,
            .symbol = &member,
            .tag = ctype_tag(member)};
}

ExprNode expr_leaf(const EvalValue& fields)
{
    ExprNode node;
    static_cast<EvalValue&>(node) = fields;
    node.generation = sym_generation();
    // The symbol of the node may be a local of this function. Sharing the pin keeps the locals in
    // memory for as long as the node exists.
    if (fields.function)
        node.pin = fields.function->pin;
    return node;
}

ExprTree expr_alloc_node(const EvalValue& fields)
{
    return std::make_unique<ExprNode>(expr_leaf(fields));
}

ExprTree expr_copy_tree(const ExprNode& tree)
{
    auto copy = std::make_unique<ExprNode>();
    static_cast<EvalValue&>(*copy) = tree;
    copy->left = tree.left ? expr_copy_tree(*tree.left) : nullptr;
    copy->right = tree.right ? expr_copy_tree(*tree.right) : nullptr;
    copy->text = tree.text;
    copy->file = tree.file;
    copy->pin = tree.pin;
    // Taken from the original and not from the current tables: a copy of a stale tree has to stay
    // stale, or the evaluator would follow its old pointers.
    copy->generation = tree.generation;
    return copy;
}

ExprTree expr_constant_node(std::uint32_t value, CTypeWord type)
{
    // The page word is cut from the constant itself, 0x0080 for 0x00809800, so that an indirection
    // through it reaches the page that the number names.
    return expr_alloc_node({.op = ICON,
                            .type = type,
                            .bits = kScalarBits,
                            .value = value,
                            .page = kNoPage,
                            .page_word = page_word_of(value)});
}

ExprTree expr_memory_node(WordAddress address, CTypeWord type, std::uint32_t bits, std::int16_t page)
{
    return std::make_unique<ExprNode>(expr_memory_leaf(address, type, bits, page));
}

ExprNode expr_memory_leaf(WordAddress address, CTypeWord type, std::uint32_t bits, std::int16_t page)
{
    return expr_leaf({.op = MEMDATA, .type = type, .bits = bits, .value = address.value, .page = page});
}

ExprTree expr_register_node(std::size_t row)
{
    const RegisterDef& definition = reg_table()[row];
    // The value is the row, not the content of the register, which is read at evaluation. The row
    // has to exist in the table.
    return expr_alloc_node({.op = REGVALUE,
                            .type = definition.type,
                            .bits = definition.width,
                            .value = static_cast<std::uint32_t>(row),
                            .page_word = kNoPage});
}

// Unlike expr_decay this needs a tree, not null. The size comes from the type alone, as no tag is
// passed.
ExprTree expr_convert(ExprTree node, CTypeWord type)
{
    const std::uint32_t bits = ctype_bits(nullptr, type);
    if (can_retype(*node, type, bits)) {
        // Enough on its own, because eval_node puts the node's type on the result of an operator.
        node->type = type;
        return node;
    }
    ExprTree cast = expr_alloc_node({.op = CAST, .type = type, .bits = bits, .page = node->page});
    cast->left = std::move(node);
    return cast;
}

// For int a[10] the new node has the type int *, where a plain "&a" would point to the array.
// base_text recognises a decayed array by that difference.
ExprTree expr_decay(ExprTree node)
{
    if (!node || !(node->type.is_array() || node->type.is_function()))
        return node;
    const CTypeWord first = node->type.is_array() ? node->type.target() : node->type;
    ExprTree address = expr_alloc_node({.op = UAND,
                                        .type = first.pointer_to(),
                                        .bits = kScalarBits,
                                        .page = node->page,
                                        .symbol = node->symbol,
                                        .tag = node->tag});
    // Moved last, since the fields above are still read through `node`.
    address->left = std::move(node);
    return address;
}

bool expr_is_lvalue(const ExprNode& node)
{
    // A NAME without a symbol stands for a tag or a function, so it is no object. Arrays and
    // functions cannot be assigned to, but an indirection passes whatever its type.
    const bool is_object = (node.op == NAME && node.symbol) || node.op == PERIOD || node.op == ARROW ||
                           node.op == VARDATA || node.op == MEMDATA || node.op == REGVALUE;
    return node.op == UMULT || (is_object && !node.type.is_array() && !node.type.is_function());
}

bool expr_is_editable(const ExprNode& node)
{
    if (node.op != CAST)
        return expr_is_lvalue(node);
    // Looks through one cast and no more, as expr_is_lvalue refuses a CAST. A 32-bit cast of a
    // 16-bit object may be edited; an 8-bit cast of a 32-bit one may not, since the upper bits
    // would have no source.
    const ExprNode& operand = *node.left;
    return expr_is_lvalue(operand) && is_integral_or_pointer(node.type) && is_integral_or_pointer(operand.type) &&
           node.bits >= operand.bits;
}

bool expr_names_typedef(const ExprNode& node)
{
    return node.op == NAME && node.symbol && node.symbol->storage_class == StorageClass::Typedef;
}

} // namespace kaldran::debugger
