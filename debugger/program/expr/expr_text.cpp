/*
 * Writes expression trees back as C text, and lists their nodes for inspection. expr_to_text
 * chooses a routine by operator, and these call back into it for their operands, mostly through
 * operand_text, which adds parentheses where an operand binds more loosely than its place allows.
 * Scaling nodes are left out, an indirection through a scaled sum is shown as an index, and a
 * member of an indirection is shown with an arrow.
 */
#include "debugger/program/expr/expr_text.h"

#include "debugger/program/expr/eval_arithmetic.h"
#include "debugger/program/expr/operators.h"
#include "debugger/program/symbols/symbols.h"
#include "debugger/target/control/registers.h"

namespace kaldran::debugger {
namespace {

using enum TokenCode;

// Indexed by the number of the basic type, so the order must follow that enumeration. An empty
// entry is a type that has no name to show here.
constexpr std::string_view kCastTypeNames[] = {
    "void", "", "char", "short", "int",           "long",           "float",        "double",
    "",     "", "",     "",      "unsigned char", "unsigned short", "unsigned int", "unsigned long",
};

std::string_view cast_type_name(CTypeWord type)
{
    return kCastTypeNames[static_cast<std::size_t>(type.basic())];
}

// A cast to a tag names the tag, as the parser accepts it.
std::string_view cast_text(const ExprNode& cast)
{
    return cast.tag ? std::string_view(cast.tag->name) : cast_type_name(cast.type);
}

std::string symbol_of(TokenCode op)
{
    const std::string_view name = expr_token_name(op);
    // Token names look like "+ PLUS", and what stands before the first blank is the C text. The
    // comma is given directly.
    return op == COMMA ? "," : std::string(name.substr(0, name.find(' ')));
}

// The scaling of pointer arithmetic was never written, so it is not shown.
const ExprNode& as_written(const ExprNode& node)
{
    return node.op == PMCONV || node.op == PVCONV ? *node.left : node;
}

// A *(p + i) with a scaled i counts as p[i], whichever way it was built. The tests run from the
// outside in, because each one makes the next pointer worth following.
bool is_index(const ExprNode& node)
{
    return node.op == UMULT && node.left->op == PLUS && node.left->right->op == PMCONV;
}

std::string operand_text(const ExprNode& operand, int level)
{
    const std::string text = expr_to_text(operand);
    // A higher level binds tighter. For a sum under a product the level of PLUS is too low, which
    // gives (a+b)*c. A scaled operand is judged by the operator that was written, not by its
    // scaling node.
    return expr_op_level(as_written(operand).op) < level ? "(" + text + ")" : text;
}

// An operator followed by an operand that begins with the same character would read back as another token:
// i - -1 is not i--1, nor - -i --i.
std::string after_symbol(const std::string& symbol, const ExprNode& operand, int level)
{
    const std::string text = operand_text(operand, level);
    // Text that operand_text has already wrapped begins with "(", which is not among these
    // characters, so it never gets a second pair.
    const bool fuses = !text.empty() && symbol.back() == text.front() &&
                       std::string_view("+-&").find(text.front()) != std::string_view::npos;
    return symbol + (fuses ? "(" + text + ")" : text);
}

// What stands before "[" or "->".
std::string base_text(const ExprNode& pointer)
{
    // An address whose type is not that of a pointer to its operand comes from the decay of an
    // array, and the "&" was not written. So a[2] does not turn into (&a)[2], while the "&" of an
    // int, whose type does match, stays.
    const bool decayed = pointer.op == UAND && pointer.type != pointer.left->type.pointer_to();
    const ExprNode& base = decayed ? *pointer.left : pointer;
    // An indexed element is an UMULT inside, with too low a level for a postfix operand. Without
    // this exception a[1][2] would come out as (a[1])[2].
    return is_index(base) ? expr_to_text(base) : operand_text(base, kPostfixLevel);
}

std::string memory_text(const ExprNode& node)
{
    const std::string_view type = node.tag ? node.tag->name : cast_type_name(node.type);
    // An object that does not begin at bit 0 shows its bit offset in brackets: *(int
    // *)00809800[8].
    return pc_format("*(%s *)%08lx", type, node.value) + (node.bit_offset ? pc_format("[%d]", node.bit_offset) : "");
}

std::string leaf_text(const ExprNode& node)
{
    switch (node.op) {
    case FCON:
        return dspf_format("%14.8f", eval_float_of(node));
    case ICON:
        // Addresses and unsigned numbers are shown without a sign, so a pointer of 0xFFFFFFFF
        // reads 4294967295.
        return pc_format(node.type.is_unsigned() || node.type.is_derived() ? "%lu" : "%ld", node.value);
    case STRING:
        return pc_format("\"%s\"", node.text);
    case MEMDATA:
        return memory_text(node);
    case REGVALUE:
        return std::string(reg_table()[node.value].name);
    default:
        // With a tag, `function` is the one that the tag belongs to and not the thing named, so
        // its name is not shown.
        return node.symbol ? node.symbol->name : node.function && !node.tag ? node.function->name : "";
    }
}

std::string indirection_text(const ExprNode& node)
{
    const ExprNode& pointer = *node.left;
    if (pointer.op == UAND)
        return expr_to_text(*pointer.left);
    // The right operand is the scaling node, which expr_to_text skips, so the index appears as it
    // was written. Between brackets it needs no parentheses.
    if (is_index(node))
        return base_text(*pointer.left) + "[" + expr_to_text(*pointer.right) + "]";
    return "*" + operand_text(pointer, kUnaryLevel);
}

// Whether "a op (b inner c)" means the same without its parentheses.
bool regroups_freely(TokenCode op, TokenCode inner)
{
    // a+(b-c) equals a+b-c, but a*(b/c) has to keep its parentheses because integer division
    // truncates: 4*(3/2) is 4, while 4*3/2 is 6. Operands of a lower level are still wrapped by
    // operand_text, so this matters just for those of the same level.
    return op == PLUS || (op == inner && (op == TIMES || token_is(op, kBitwiseClass | kLogicalClass)));
}

std::string binary_text(const ExprNode& node)
{
    const int level = expr_op_level(node.op);
    const bool groups_right = level == kAssignmentLevel || level == kConditionalLevel;
    // Most operators group to the left, so a right operand of the same level needs parentheses, as
    // in a-(b-c). Asking for level + 1 brings them about. Assignments and conditionals group to
    // the right, and a=b=c stays bare.
    const bool open_right = groups_right || regroups_freely(node.op, as_written(*node.right).op);
    // A conditional as the condition of another one must be wrapped, or a?b:c?d:e would be read
    // with the second one nested in the last choice.
    return operand_text(*node.left, node.op == QUEST ? level + 1 : level) +
           after_symbol(symbol_of(node.op), *node.right, open_right ? level : level + 1);
}

std::string member_text(const ExprNode& node)
{
    const ExprNode& left = *node.left;
    if (node.op == ARROW)
        return base_text(left) + "->" + expr_to_text(*node.right);
    // (*p).x is shown as p->x. An indexed element is an indirection too, but a[i].x is kept, as
    // the brackets already say what is meant.
    if (left.op == UMULT && !is_index(left))
        return base_text(*left.left) + "->" + expr_to_text(*node.right);
    return binary_text(node);
}

std::string names_text(const ExprNode& node)
{
    std::string text;
    if (node.symbol)
        text += node.symbol->name + " ";
    if (node.function)
        text += node.function->name + " ";
    if (node.tag)
        text += "tag:" + node.tag->name;
    // Only a NAME is expected to name something. A MEMDATA made from a bare address has no symbol,
    // and that is no failure.
    return text.empty() && node.op == NAME ? "NOT FOUND" : text;
}

std::string dump_details(const ExprNode& node)
{
    switch (node.op) {
    case ICON:
        return pc_format(" %ld", node.value);
    case NAME:
    case VARDATA:
    case VARADDR:
    case MEMDATA:
        return names_text(node);
    case STRING:
        return node.text;
    case REGVALUE:
        return leaf_text(node);
    default:
        return "";
    }
}

} // namespace

std::string expr_to_text(const ExprNode& tree)
{
    if (!tree.left)
        return leaf_text(tree);
    const ExprNode& left = *tree.left;
    switch (tree.op) {
    case PMCONV:
    case PVCONV:
        return expr_to_text(left);
    case UMULT:
        return indirection_text(tree);
    case CAST:
        return pc_format(tree.type.is_pointer() ? "(%s *)" : "(%s)", cast_text(tree)) + operand_text(left, kUnaryLevel);
    case POSTINC:
    case POSTDEC:
        // The same exception as in base_text: a[i]++ needs no parentheses, although the element is
        // an UMULT.
        return (is_index(left) ? expr_to_text(left) : operand_text(left, kPostfixLevel)) + symbol_of(tree.op);
    case PERIOD:
    case ARROW:
        return member_text(tree);
    case CALL:
        // The arguments form a single tree, or none for an empty list.
        return operand_text(left, kPostfixLevel) + "(" + (tree.right ? expr_to_text(*tree.right) : "") + ")";
    default:
        // Without a right operand the operator is a prefix one, and after_symbol keeps it apart
        // from an operand that starts with the same character.
        return tree.right ? binary_text(tree) : after_symbol(symbol_of(tree.op), left, kUnaryLevel);
    }
}

void expr_dump_tree(const ExprNode& tree)
{
    // Every node starts with its operator, type word, size in bits and page, so a retyped node or
    // an inserted cast can be told from what was typed.
    cmd_printf(FIELD_TEXT, "\r%10s 0x%04x %ld [%d] ", expr_token_name(tree.op), tree.type, tree.bits, tree.page);
    if (const std::string details = dump_details(tree); !details.empty())
        cmd_print(FIELD_TEXT, details);
    if (tree.left)
        expr_dump_tree(*tree.left);
    if (tree.right)
        expr_dump_tree(*tree.right);
}

} // namespace kaldran::debugger
