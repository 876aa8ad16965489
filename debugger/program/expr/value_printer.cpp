/*
 * Prints the result of an expression: a scalar in place, an array or a structure as a list of its
 * scalars, each after its path. ctype_print_value picks the branch by the node's type, and the
 * list itself comes from ctype_eval_print. That keeps a stack of the arrays and structures it has
 * entered, takes one leaf at a time from it and builds the path from the same stack, so the path
 * has to be read before the walk moves on. Leaves are evaluated one by one, so a failing one
 * prints an error and the list continues.
 */
#include "debugger/program/expr/value_printer.h"

#include "debugger/program/expr/declarations.h"
#include "debugger/program/expr/evaluator.h"
#include "debugger/program/expr/type_size.h"
#include "debugger/program/expr/type_walk.h"
#include "debugger/program/symbols/lookup.h"
#include "debugger/program/symbols/modules.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kaldran::debugger {
namespace {

// An array or a structure on the way from the value that is listed down to one of its scalars.
struct WalkLevel {
    EvalValue place;
    // Raised on entry, so it is one more than the index of the part being visited.
    std::uint32_t steps = 0; // the elements or members that have been entered
};

using ValueWalk = std::vector<WalkLevel>;

Dimensions dimensions_of(const EvalValue& array)
{
    return ctype_dimensions(array.symbol, array.type);
}

// Elements or members. A scalar has none, and neither has a structure that the program only declares.
std::size_t part_count(const EvalValue& place)
{
    if (place.type.is_array())
        return ctype_element_count(dimensions_of(place));
    return place.type.is_struct_or_union() && place.tag ? sym_members(*place.tag).size() : 0;
}

EvalValue part_of(const EvalValue& place, std::uint32_t index)
{
    return place.type.is_array() ? ctype_element_place(place, index)
                                 : expr_member_place(place, sym_members(*place.tag)[index]);
}

// One level too many ends the walk.
void ctype_walk_push(ValueWalk& walk, const EvalValue& place)
{
    // Arrays are free; only the structures already on the stack count towards the limit. Clearing
    // the whole stack, not just skipping the part, leaves the next call nothing to find, and so
    // the list ends.
    const auto is_structure = [](const WalkLevel& level) { return !level.place.type.is_array(); };
    if (ctype_walk_may_descend(static_cast<std::size_t>(std::ranges::count_if(walk, is_structure))))
        walk.push_back({place});
    else
        walk.clear();
}

std::optional<EvalValue> ctype_walk_next_scalar(ValueWalk& walk)
{
    while (!walk.empty()) {
        WalkLevel& level = walk.back();
        if (level.steps == part_count(level.place)) {
            walk.pop_back();
            continue;
        }
        // Taken by value, because the push below can move the levels in memory; `level` must not
        // be used after it.
        const EvalValue part = part_of(level.place, level.steps++);
        // Besides scalars this lets through structures without known members, which print_leaf has
        // to tell apart.
        if (part_count(part) == 0)
            return part;
        ctype_walk_push(walk, part);
    }
    return std::nullopt;
}

// The path to the scalar at which the walk stands: "box.corners[1].x".
std::string ctype_declarator(const ValueWalk& walk)
{
    const VariableSym* root = walk.front().place.symbol;
    std::string path = root ? root->name : "";
    for (const auto& [place, steps] : walk) {
        // Holds only right after the walk has yielded a leaf: the stack is then not empty and each
        // level has entered a part. In "box.corners[1].x" the array level stands at 2 steps, which
        // gives index 1.
        if (place.type.is_array())
            path += ctype_index_text(dimensions_of(place), steps - 1);
        else
            path += "." + sym_members(*place.tag)[steps - 1].name;
    }
    return path;
}

void print_scalar(const EvalValue& subject, const EvalValue& value, FormatLetter letter)
{
    // The name of an enumeration constant wins even over an explicit format letter. The subject
    // supplies type and bits, the value only the number.
    const std::string_view name = ctype_constant_name(subject, value.value);
    const FormatCode code = fmt_pick_code(subject.type, subject.bits, letter);
    cmd_print(FIELD_TEXT, name.empty() ? fmt_value_text(value, code) : name);
}

void print_undefined(const VariableSym& variable)
{
    cmd_printf(FIELD_TEXT, "UNDEFINED STRUCT %s", variable.name);
}

void print_leaf(const EvalValue& leaf, FormatLetter letter)
{
    if (leaf.type.is_struct_or_union() && leaf.symbol)
        print_undefined(*leaf.symbol);
    else if (const EvalResult result = eval_expression(*expr_alloc_node(leaf)))
        print_scalar(leaf, result.value, letter);
    else
        cmd_print(FIELD_ERROR, "Evaluation error");
}

void print_array(const ExprNode& node, const EvalValue& value, FormatLetter letter)
{
    if (node.symbol)
        cmd_printf(FIELD_TEXT, "ARRAY %s", node.symbol->name);
    else if (node.tag)
        cmd_printf(FIELD_TEXT, "ARRAY OF STRUCT %s", node.tag->name);
    else
        cmd_print(FIELD_TEXT, "ARRAY");
    ctype_eval_print(node, value, letter);
}

void print_structure(const ExprNode& node, const EvalValue& value, FormatLetter letter)
{
    // A tag named by itself has no variable behind it and so no contents to list; its definition
    // is printed instead.
    if (node.tag && node.op == TokenCode::NAME && !node.symbol) {
        cmd_printf(FIELD_TEXT, "STRUCTURE DEFINITION %s", node.tag->name);
        ctype_print_definition(node);
    } else if (part_count(node) != 0) {
        ctype_eval_print(node, value, letter);
    } else if (node.symbol) {
        print_undefined(*node.symbol);
    }
}

} // namespace

std::string_view ctype_constant_name(const EvalValue& subject, std::uint32_t value)
{
    const bool is_enum = subject.type == BasicType::Enum && subject.tag;
    // The result is a view of the symbol's own name, so it must not outlive the symbol.
    const VariableSym* constant = is_enum ? sym_member_by_value(*subject.tag, value) : nullptr;
    return constant ? std::string_view(constant->name) : "";
}

void ctype_print_value(const ExprNode& node, const EvalValue& value, FormatLetter letter)
{
    if (node.type.is_array())
        print_array(node, value, letter);
    else if (node.type.is_struct_or_union())
        print_structure(node, value, letter);
    else
        print_scalar(node, value, letter);
}

void ctype_eval_print(const ExprNode& node, const EvalValue& value, FormatLetter letter)
{
    // The copy keeps the node's type, tag and symbol, which the walk and the path need, but stands
    // for memory at the place the node evaluated to.
    EvalValue place = node;
    place.op = TokenCode::MEMDATA;
    place.value = value.value;
    cmd_print(FIELD_TEXT, "\r");

    ValueWalk walk;
    ctype_walk_push(walk, place);
    while (const std::optional<EvalValue> leaf = ctype_walk_next_scalar(walk)) {
        cmd_printf(FIELD_LABEL, "\r%s ", ctype_declarator(walk));
        print_leaf(*leaf, letter);
        // Asked after the leaf is out, so a list that has a leaf shows at least one line.
        if (!ctype_walk_may_go_on())
            break;
    }
}

} // namespace kaldran::debugger
