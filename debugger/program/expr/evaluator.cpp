/*
 * Walks an expression tree and returns a number, or the place of an object that has not been read
 * yet. eval_expression calls evaluate, which checks the whole tree before eval_node descends into
 * it and eval_by_op picks the routine for an operator. Operators that need a number pass their
 * operands through value_of, which reads places with eval_fetch; those that need the object itself
 * call eval_node and keep the place. A failure travels upwards as the status of an EvalResult, and
 * each routine stops at the first one it meets.
 */
#include "debugger/program/expr/evaluator.h"

#include "debugger/program/expr/eval_access.h"
#include "debugger/program/expr/eval_arithmetic.h"
#include "debugger/program/expr/expr_text.h"
#include "debugger/program/expr/operators.h"
#include "debugger/program/symbols/modules.h"
#include "debugger/program/symbols/scope.h"
#include "debugger/target/control/host_target.h"

namespace kaldran::debugger {
namespace {

using enum TokenCode;

// Beyond anything that can be typed, or be reached by following a linked list through DISP windows.
constexpr int kMaxDepth = 600;

// The node's value, or the object that it names, not yet read.
EvalResult eval_node(const ExprNode& node);

// Checked first, so that nothing is stored by a tree that cannot be finished.
bool can_evaluate(const ExprNode& node, int depth)
{
    // These pointers are good until the next load. A node made under an older generation is
    // refused before one of them is followed, while a plain constant passes whatever its
    // generation.
    const bool names_symbols = node.symbol || node.tag || node.function || node.file;
    if (depth > kMaxDepth || (names_symbols && node.generation != sym_generation()))
        return false;
    // The root has depth 0, so depth 600 still passes and 601 fails. The depth is tested before
    // the descent, which bounds this recursion as well as the evaluation that follows.
    return (!node.left || can_evaluate(*node.left, depth + 1)) && (!node.right || can_evaluate(*node.right, depth + 1));
}

// A string constant and a source file live in the debugger: they have no address on the target, and no value.
bool lives_on_host(const EvalValue& value)
{
    return value.op == STRING || value.op == SourceFileName;
}

EvalResult value_of(const ExprNode& node)
{
    // A failed result holds a default value with the op ICON. It therefore slips past the host
    // test, and its own status is returned below.
    const EvalResult named = eval_node(node);
    if (lives_on_host(named.value))
        return EvalStatus::InvalidArgument;
    return named ? eval_fetch(named.value) : named;
}

// Prints the message and hands back the status in one step, so that a caller can return the call
// itself.
EvalResult cannot_handle(std::string_view operation, const EvalValue& operand)
{
    expr_error("Cannot handle %s->%s\n", operation, expr_token_name(operand.op));
    return EvalStatus::InvalidArgument;
}

// ---- Objects ----

bool is_in_prologue(const FunctionSym* function)
{
    // Holds only for the function that is in scope, while the pc is still short of its first line.
    // For a null function the answer is false, and eval_name then takes the stack copy.
    return function && function == scope_function() && tgt_host().pc < function->first_line_address;
}

// A parameter that arrives in a register and has a place on the stack too is moved there by the prologue.
EvalValue eval_name(const ExprNode& node)
{
    EvalValue value = node;
    value.op = node.type.is_function() ? VARADDR : VARDATA;
    const VariableSym* copy = node.symbol ? node.symbol->stack_copy : nullptr;
    if (copy && !is_in_prologue(node.function)) {
        // expr_convert may have given the node another integer type in place. Such a type is kept;
        // a node that still has the symbol's own type takes the type of the copy, whose size is
        // used in either case.
        value.type = node.type == node.symbol->type ? copy->type : node.type;
        value.bits = copy->size_bits;
        value.symbol = copy;
    }
    return value;
}

// Reads nothing from the target: the place already holds the address, so only the op changes.
// MEMDATA with the value 0x100 becomes ICON 0x100. ICON and VARADDR are addresses already, and a
// register is refused.
EvalResult eval_address(const ExprNode& node)
{
    EvalResult operand = eval_node(*node.left);
    TokenCode& kind = operand.value.op;
    if (kind == VARDATA)
        kind = VARADDR;
    else if (kind == MEMDATA)
        kind = ICON;
    else if (kind != ICON && kind != VARADDR)
        return cannot_handle("UAND", operand.value);
    // A failed operand also gets here, since its op is ICON, but its status is untouched and still
    // reports the failure.
    operand.value.bits = node.bits;
    return operand;
}

// The object that the node's left operand points to.
EvalResult eval_indirection(const ExprNode& node)
{
    const EvalResult operand = eval_node(*node.left);
    if (operand.value.op == FCON || operand.value.op == STRING)
        return cannot_handle("UMULT", operand.value);
    const EvalResult pointer = operand ? eval_fetch(operand.value) : operand;
    if (!pointer)
        return pointer;
    // The type, size, page and tag of the object come from the node, and its address from the
    // pointer's value.
    EvalValue object = node;
    object.op = MEMDATA;
    object.value = pointer.value.value;
    // A constant pointer brings bits 16-31 of its own address. For a pointer that had to be read
    // the target's current page is used.
    object.page_word = operand.value.op == ICON ? pointer.value.page_word : kNoPage;
    return object;
}

EvalResult eval_member(const ExprNode& node)
{
    // The left operand of ARROW is the pointer, so the same node can serve as an indirection. That
    // puts the member's type on the structure, but expr_member_place takes just the address, page
    // and page word from it.
    EvalResult structure = node.op == ARROW ? eval_indirection(node) : eval_node(*node.left);
    if (structure)
        structure = eval_address_of(structure.value);
    if (!structure)
        return structure;
    // A member is found by adding to an address, so a structure that did not come out as a MEMDATA
    // cannot be used.
    if (structure.value.op != MEMDATA)
        return cannot_handle("PERIOD", structure.value);
    return expr_member_place(structure.value, *node.right->symbol);
}

// ---- Operators ----

EvalResult eval_operation(const ExprNode& node)
{
    const EvalResult left = value_of(*node.left);
    if (!left)
        return left;
    // A unary operator has no right operand. The left one stands in for it, because eval_operator
    // wants two and ignores the second.
    const EvalResult right = node.right ? value_of(*node.right) : left;
    return right ? eval_operator(node.op, left.value, right.value) : right;
}

EvalResult eval_logical(const ExprNode& node)
{
    EvalResult decisive = value_of(*node.left);
    // The right operand is evaluated only when the left one leaves the answer open: a true left
    // for ANDAND, a false one for OROR. In 0 && i++ the comparison is false == true, so i keeps
    // its value; in 0 || i++ it is false == false, and i moves.
    if (decisive && eval_is_true(decisive.value) == (node.op == ANDAND))
        decisive = value_of(*node.right);
    return decisive ? eval_truth(eval_is_true(decisive.value)) : decisive;
}

EvalResult eval_conditional(const ExprNode& node)
{
    const EvalResult condition = value_of(*node.left);
    if (!condition)
        return condition;
    // The right operand is a node that holds both choices. Just the chosen one is evaluated, so
    // side effects in the other do not happen.
    const ExprNode& choices = *node.right;
    return value_of(eval_is_true(condition.value) ? *choices.left : *choices.right);
}

EvalResult eval_cast(const ExprNode& node)
{
    const EvalResult operand = value_of(*node.left);
    if (!operand)
        return operand;
    EvalValue value = eval_convert(operand.value, node.type);
    // From here on the value describes the cast and no longer the operand, so the symbol it was
    // read from is dropped.
    value.bits = node.bits;
    value.page = node.page;
    value.symbol = nullptr;
    value.tag = node.tag;
    return value;
}

// Fails either way. The function is evaluated first so that its own failure is reported in place
// of the message about calls.
EvalResult eval_call(const ExprNode& node)
{
    const EvalResult function = eval_node(*node.left);
    if (function)
        expr_error("Can't execute calls yet");
    return function ? EvalStatus::InvalidArgument : function.status;
}

// ---- Side effects ----

EvalResult eval_increment(const ExprNode& node)
{
    // The place is worked out once and serves both the read and the store. In (*p++)++ the pointer
    // thus moves by one element, not two.
    const EvalResult object = eval_node(*node.left);
    const EvalResult before = object ? eval_fetch(object.value) : object;
    if (!before)
        return before;
    const int step = node.op == PLUSPLUS || node.op == POSTINC ? 1 : -1;
    const EvalResult after = eval_assign(object.value, eval_step(before.value, step));
    // The postfix forms give the old value, but not when the store failed: then the status in
    // `after` has to go up.
    return after && (node.op == POSTINC || node.op == POSTDEC) ? before : after;
}

EvalResult eval_assignment(const ExprNode& node)
{
    // The place on the left is settled before the right side runs, so a side effect there cannot
    // change where the value goes.
    const EvalResult object = eval_node(*node.left);
    const EvalResult value = object ? value_of(*node.right) : object;
    return value ? eval_assign(object.value, value.value) : value;
}

EvalResult eval_compound_assignment(const ExprNode& node)
{
    const EvalResult object = eval_node(*node.left);
    // The old value is read before the right side is evaluated. With i at 3, i += i++ adds 3 and 3
    // and stores 6 over the 4 that the increment left.
    const EvalResult left = object ? eval_fetch(object.value) : object;
    const EvalResult right = left ? value_of(*node.right) : left;
    if (!right)
        return right;
    // The token code of a compound assignment lies a fixed distance above that of its plain
    // operator, so the order of both groups in TokenCode has to stay in step.
    const auto op = static_cast<TokenCode>(static_cast<int>(node.op) - kCompoundAssignmentOffset);
    const EvalResult result = eval_operator(op, left.value, right.value);
    // The operator may have worked in another type than the object's, for instance in floating
    // point, so its result is converted before the store.
    return result ? eval_assign(object.value, eval_convert(result.value, object.value.type)) : result;
}

EvalResult eval_by_op(const ExprNode& node)
{
    switch (node.op) {
    case UAND:
        return eval_address(node);
    case UMULT:
        return eval_indirection(node);
    case PERIOD:
    case ARROW:
        return eval_member(node);
    case ANDAND:
    case OROR:
        return eval_logical(node);
    case QUEST:
        return eval_conditional(node);
    case CAST:
        return eval_cast(node);
    case CALL:
        return eval_call(node);
    case PLUSPLUS:
    case MINMIN:
    case POSTINC:
    case POSTDEC:
        return eval_increment(node);
    case ASG:
        return eval_assignment(node);
    default:
        // ASG has its own case above, so an assignment token that arrives here is a compound one.
        // What remains is an ordinary operator on one or two numbers.
        return token_is(node.op, kAssignmentClass) ? eval_compound_assignment(node) : eval_operation(node);
    }
}

EvalResult eval_node(const ExprNode& node)
{
    // A node without a left operand is a leaf and is its own value. A NAME still has to be
    // resolved, because the pc decides between a register and its stack copy.
    if (!node.left)
        return node.op == NAME ? eval_name(node) : static_cast<const EvalValue&>(node);
    EvalResult result = eval_by_op(node);
    // Passing on the status alone drops whatever a routine had already filled in, so a failure
    // carries the default value.
    if (!result)
        return result.status;
    result.value.type = node.type; // a cast between integer types has only changed the node
    return result;
}

// The name of an aggregate type is no object, but it may stand alone, for its definition.
bool names_aggregate_type(const ExprNode& tree)
{
    const bool is_aggregate = tree.type.is_struct_or_union() || tree.type.is_array();
    return is_aggregate && tree.op == NAME && (!tree.symbol || expr_names_typedef(tree));
}

EvalResult evaluate(const ExprNode& tree, EvalMode mode)
{
    if (!can_evaluate(tree, 0))
        return EvalStatus::InvalidArgument;
    const EvalResult named = eval_node(tree);
    if (lives_on_host(named.value))
        return EvalStatus::InvalidArgument;
    // This has to come before the modes below, since a type name has no storage to read or to take
    // the address of.
    if (!named || names_aggregate_type(tree))
        return named;
    // VARADDR stands for a number that has not been worked out yet, not for an object, so it is
    // fetched whatever the mode.
    if (mode == EvalMode::Value || named.value.op == VARADDR)
        return eval_fetch(named.value);
    return mode == EvalMode::Address ? eval_address_of(named.value) : named;
}

} // namespace

EvalResult eval_expression(const ExprNode& tree, EvalMode mode)
{
    const EvalResult result = evaluate(tree, mode);
    if (result)
        return result;
    // Done once for the whole tree, so the early returns in the recursion need no clean-up of
    // their own.
    dbg_report_target_errors(ErrorReport::Discard);
    return result.status;
}

} // namespace kaldran::debugger
