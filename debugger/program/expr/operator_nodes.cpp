// Makes the node of an operator: checks the operands, converts them, and works out the type of the result.
#include "debugger/program/expr/expr.h"
#include "debugger/program/expr/operators.h"
#include "debugger/program/expr/type_size.h"
#include "debugger/program/symbols/symbols.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace kaldran::debugger {
namespace {

using enum TokenCode;
using Complaint = std::optional<std::string_view>;

// ---- Checks ----

struct OperandKind {
    // Asks whether a type is of this kind. The two rule bits beside it permit that kind on the
    // left and on the right.
    bool (CTypeWord::*matches)() const;
    OperatorRules left;
    OperatorRules right;
    std::string_view refusal;
};

constexpr OperandKind kOperandKinds[] = {
    {&CTypeWord::is_pointer, kLeftPointer, kRightPointer, "\rPointer not allowed"},
    {&CTypeWord::is_integral, kLeftInteger, kRightInteger, "\rInteger not allowed"},
    {&CTypeWord::is_floating, kLeftFloat, kRightFloat, "\rFloat not allowed"},
    {&CTypeWord::is_struct_or_union, kLeftStructure, kRightStructure, "\rStructure not allowed"},
};

// An operand is refused when its type matches a kind whose bit is missing from the rules. `side`
// chooses the bit, so one table serves both operands. A type that matches no row passes.
Complaint check_kind(const ExprNode& operand, OperatorRules rules, OperatorRules OperandKind::*side)
{
    if (operand.op == SourceFileName)
        return "\rIllegal use of void expression";
    for (const OperandKind& kind : kOperandKinds) {
        if ((operand.type.*kind.matches)() && (rules & kind.*side) == 0)
            return kind.refusal;
    }
    return std::nullopt;
}

Complaint check_left(const ExprNode& left, OperatorRules rules)
{
    // The kinds of node that have a place in the target: a dereference, a member, a name or a
    // register.
    const bool addressable =
        left.op == UMULT || left.op == PERIOD || left.op == ARROW || left.op == NAME || left.op == REGVALUE;
    if ((rules & kLeftLvalue) != 0 && !expr_is_lvalue(left))
        return "\rIllegal left hand side of expression";
    if ((rules & kLeftFunction) != 0 && !left.type.is_function())
        return "\rFunction required";
    if ((rules & kLeftAddressable) != 0 && !addressable)
        return "\rIllegal operand of &";

    // A number or a register may stand for an address.
    if ((rules & kLeftPointer) != 0 && (left.op == ICON || left.op == REGVALUE))
        rules |= kLeftInteger;
    // The specific demands come first, so that a wrong operand of & or of a call gets its own
    // message and not the general one about its kind.
    return check_kind(left, rules, &OperandKind::left);
}

Complaint check_operands(const ExprNode& node)
{
    const OperatorRules rules = expr_op_rules(node.op);
    // An operator with one operand is finished once its left side has passed.
    if (const Complaint complaint = check_left(*node.left, rules); complaint || !node.right)
        return complaint;

    // The right operand of "?" is the pair of choices, which has passed its own checks.
    if (node.op == QUEST)
        return std::nullopt;
    if (const Complaint complaint = check_kind(*node.right, rules, &OperandKind::right))
        return complaint;
    if ((rules & kRightMember) != 0 && node.right->op != NAME)
        return "\rStructure member required";
    // Both operands must be structures or neither may be.
    if ((rules & kStructuresAgree) != 0 &&
        node.left->type.is_struct_or_union() != node.right->type.is_struct_or_union())
        return "\rIllegal use of structures";
    return std::nullopt;
}

// ---- Conversions ----

void take_type(ExprNode& node, const ExprNode& source)
{
    node.type = source.type;
    node.bits = source.bits;
    node.symbol = source.symbol;
    node.tag = source.tag;
}

bool is_long(CTypeWord type)
{
    return type == BasicType::Long || type == BasicType::UnsignedLong;
}

// The order of the tests is the ranking: floating, then long, then void, then int. Two floats give
// a double, and a long with an unsigned int gives an unsigned long, because one unsigned operand
// is enough.
CTypeWord common_type(CTypeWord left, CTypeWord right)
{
    const bool is_unsigned = left.is_unsigned() || right.is_unsigned();
    if (left.is_floating() || right.is_floating())
        return BasicType::Double;
    if (is_long(left) || is_long(right))
        return is_unsigned ? BasicType::UnsignedLong : BasicType::Long;
    if (left == BasicType::Void || right == BasicType::Void)
        return BasicType::Void;
    return is_unsigned ? BasicType::UnsignedInt : BasicType::Int;
}

void convert_operand(ExprTree& operand, CTypeWord type)
{
    if (operand->type != type)
        operand = expr_convert(std::move(operand), type);
}

// C computes with an int in place of a char, a short, an enumeration, and a bit field narrower than a word. Every
// one of them is as wide as an int here, so the unsigned char and short become unsigned ints.
void promote(ExprTree& operand)
{
    // The right operand is null for an operator such as UMINUS.
    if (!operand || operand->type.is_derived())
        return;
    // An unsigned bit field of 3 bits fits in a signed int and becomes one. The switch below then
    // sees the new type and leaves it alone.
    if (operand->type.is_unsigned() && operand->bits < kScalarBits)
        operand = expr_convert(std::move(operand), BasicType::Int);
    switch (operand->type.basic()) {
    case BasicType::Char:
    case BasicType::Short:
    case BasicType::Enum:
        operand = expr_convert(std::move(operand), BasicType::Int);
        break;
    case BasicType::UnsignedChar:
    case BasicType::UnsignedShort:
        operand = expr_convert(std::move(operand), BasicType::UnsignedInt);
        break;
    default:
        break;
    }
}

bool computes_with_values(TokenCode op)
{
    // COLON is here so that the two choices of "?" are brought to one type. Assignments are not,
    // so their operands keep their own types up to this point.
    return op == UMINUS || op == NOTB || op == COLON ||
           token_is(op, kRelationalClass | kAdditiveClass | kMultiplicativeClass | kBitwiseClass | kShiftClass);
}

// Pointers are compared, or chosen between, as they are.
void balance_operands(ExprNode& node)
{
    const CTypeWord common = common_type(node.left->type, node.right->type);
    // The result takes the type of whichever operand is a pointer, the left one if both are, and
    // neither operand is converted.
    if (!common.is_floating() && (node.left->type.is_pointer() || node.right->type.is_pointer())) {
        take_type(node, node.left->type.is_pointer() ? *node.left : *node.right);
        return;
    }
    convert_operand(node.left, common);
    convert_operand(node.right, common);
    node.type = common;
}

void convert_assigned_value(ExprNode& node)
{
    if (node.left->type == CTypeWord(BasicType::Void).pointer_to()) {
        // A void pointer on the left takes on the type of the value, which is then stored without
        // conversion. This changes the left node itself, so that node must belong to this tree
        // alone.
        node.type = node.left->type = node.right->type;
        node.bits = node.left->bits = kScalarBits;
    }
    convert_operand(node.right, node.type);
}

// ---- Pointer arithmetic ----

std::uint32_t element_bits(const ExprNode& pointer)
{
    return ctype_bits(pointer, pointer.type.target());
}

ExprTree pointer_difference(ExprTree node)
{
    // The size has to be read before the node is moved away below. With 32-bit words an element of
    // 96 bits is 3 words, so addresses 12 words apart are 4 elements apart.
    ExprTree element_words = expr_constant_node(element_bits(*node->left) / kScalarBits);
    node->type = BasicType::UnsignedLong;
    node->bits = kScalarBits;
    return expr_make_node(PVCONV, std::move(node), std::move(element_words));
}

ExprTree pointer_arithmetic(ExprTree node)
{
    if (node->right->type.is_pointer()) {
        const bool both = node->left->type.is_pointer();
        // Only an operator that allows a difference may have a pointer on its right, and then the
        // left must be one too: "p - q" is accepted and "3 - p" is refused.
        if ((expr_op_rules(node->op) & kPointerDifference) != 0)
            return both ? pointer_difference(std::move(node)) : expr_error("\rIllegal pointer subtraction");
        if (both)
            return expr_error("\rIllegal pointer math");
        // Turns "3 + p" into "p + 3", so that the steps below find the pointer on the left.
        std::swap(node->left, node->right);
    }
    const ExprNode& pointer = *node->left;
    take_type(*node, pointer);
    node->bits = element_bits(pointer);
    // A pointer that is itself read from a place has no page known in advance. Otherwise the page
    // of the address carries over to the result.
    node->page = expr_is_lvalue(pointer) ? kNoPage : pointer.page;
    // Scales the index by the words in an element: with elements of 3 words, "p + 2" moves 6
    // words. The bits must already be those of the element, since the factor comes from them.
    node->right = expr_make_node(PMCONV, expr_convert(std::move(node->right), BasicType::UnsignedLong),
                                 expr_constant_node(node->bits / kScalarBits));
    return node;
}

// A compound assignment keeps its right operand's type: the evaluator converts the result instead.
ExprTree convert_operands(ExprTree node)
{
    const TokenCode op = node->op;
    const bool has_pointer = node->left->type.is_pointer() || node->right->type.is_pointer();
    // Assigning, choosing and comparing use a pointer's value unscaled. Compound assignments are
    // not excepted, so "p += 2" is scaled like "p + 2".
    if (has_pointer && op != ASG && op != COLON && !token_is(op, kRelationalClass))
        return pointer_arithmetic(std::move(node));

    // Structures are never converted. The result of a choice may be either of two structures, so
    // it cannot keep the symbol of one.
    if (node->type.is_struct_or_union())
        node->symbol = op == COLON ? nullptr : node->symbol;
    else if (op == ASG)
        convert_assigned_value(*node);
    else if (!token_is(op, kAssignmentClass))
        balance_operands(*node);
    return node;
}

// ---- The result ----

void set_dereferenced_type(ExprNode& node)
{
    const ExprNode& pointer = *node.left;
    // A number or a register that stands for an address has no target type, so what it points to
    // is void.
    node.type = pointer.type.is_pointer() ? pointer.type.target() : BasicType::Void;
    node.bits = ctype_bits(pointer, node.type);
    node.page = expr_is_lvalue(pointer) ? std::int16_t{0} : pointer.page;
}

// Runs after the operands are converted and replaces the provisional type copied from the left
// operand. An operator without a case here keeps the type it already has.
void set_result_type(ExprNode& node)
{
    const ExprNode& left = *node.left;
    switch (node.op) {
    case CALL:
        node.type = left.type.target();
        break;
    case UMULT:
        set_dereferenced_type(node);
        break;
    case UAND:
        node.type = left.type.pointer_to();
        node.bits = kScalarBits;
        node.page = left.page;
        break;
    case PERIOD:
    case ARROW:
        // The type, size and symbol are those of the member, but the page is that of the structure
        // that contains it.
        take_type(node, *node.right);
        node.page = left.page;
        break;
    case QUEST:
        // The right operand is the COLON node, whose type already suits both choices. Until now
        // the node had the type of the condition.
        take_type(node, *node.right);
        break;
    case PERCENT:
    case ANDB:
    case ORB:
    case XORB:
        // A signed left operand gives way to an unsigned right one: int & unsigned int is unsigned
        // int.
        if (left.type.is_signed() && node.right->type.is_unsigned())
            node.type = common_type(left.type, node.right->type);
        break;
    default:
        if (node.op == EXCLAIM || token_is(node.op, kRelationalClass | kLogicalClass)) {
            node.type = BasicType::Int;
            node.bits = kScalarBits;
        }
    }
}

// An operation on a bit field has a whole word for its result.
std::uint32_t result_bits(TokenCode op, const ExprNode& left, const ExprNode* right)
{
    const std::uint32_t widest = std::max(left.bits, right ? right->bits : 0);
    // An operator that needs an lvalue keeps the operands' own width. Adding a 5-bit and a 3-bit
    // field gives a whole word, but assigning one to the other gives 5 bits.
    return (expr_op_rules(op) & kLeftLvalue) != 0 ? widest : std::max(widest, kScalarBits);
}

} // namespace

ExprTree expr_make_node(TokenCode op, ExprTree left, ExprTree right)
{
    // An operator that accepts an integer on its right takes two operands. CALL is excepted, as a
    // call may have no arguments.
    const bool needs_right = op != CALL && (expr_op_rules(op) & kRightInteger) != 0;
    // A null operand is one whose own construction failed, so the failure passes up through nested
    // operators without another message.
    if (!left || (needs_right && !right))
        return nullptr;
    // These three need the operand as it stands: the object itself, the structure or the function.
    // For ARROW the left is a pointer, but the member on the right must remain a NAME to pass
    // check_operands.
    if (op != UAND && op != PERIOD && op != CALL) {
        left = expr_decay(std::move(left));
        if (op != ARROW)
            right = expr_decay(std::move(right));
    }
    if (computes_with_values(op)) {
        promote(left);
        promote(right);
    }

    ExprTree node = expr_alloc_node({.op = op});
    // The type and the size are taken while `left` and `right` still own the operands, before both
    // are moved into the node.
    take_type(*node, *left);
    node->bits = result_bits(op, *left, right.get());
    node->left = std::move(left);
    node->right = std::move(right);
    // The checks see promoted operands that are not yet balanced, so a refusal concerns the kinds
    // that the user wrote.
    if (const Complaint complaint = check_operands(*node))
        return expr_error("%s", *complaint);

    if ((expr_op_rules(op) & kArithmetic) != 0)
        node = convert_operands(std::move(node));
    // Pointer arithmetic may have refused the operands and left no node.
    if (node)
        set_result_type(*node);
    return node;
}

ExprTree expr_make_member(TokenCode op, ExprTree aggregate, const VariableSym& member)
{
    // The name carries no page of its own, because set_result_type takes it from the aggregate.
    ExprTree name = expr_alloc_node(
        {.op = NAME, .type = member.type, .bits = member.size_bits, .symbol = &member, .tag = ctype_tag(member)});
    return expr_make_node(op, std::move(aggregate), std::move(name));
}

ExprTree expr_make_index(ExprTree base, ExprTree index)
{
    // "a[i]" is built as "*(a + i)", so scaling and refusals come from the addition. If that
    // fails, its null passes through the dereference.
    return expr_make_node(UMULT, expr_make_node(PLUS, std::move(base), std::move(index)));
}

ExprTree expr_make_edit(const ExprNode& subject, ExprTree value)
{
    // The value behind an & or an editable cast is what gets assigned, so the wrapper is taken
    // off. The copy keeps the subject unchanged, even where the assignment alters the type of its
    // left node.
    const bool wrapped = subject.op == UAND || (subject.op == CAST && expr_is_editable(subject));
    return expr_make_node(ASG, expr_copy_tree(wrapped ? *subject.left : subject), std::move(value));
}

} // namespace kaldran::debugger
