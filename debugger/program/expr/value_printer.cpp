#include "debugger/program/expr/value_printer.h"

#include "debugger/program/expr/declarations.h"
#include "debugger/program/expr/evaluator.h"
#include "debugger/program/expr/type_size.h"
#include "debugger/program/expr/type_walk.h"
#include "debugger/program/symbols/lookup.h"
#include "debugger/program/symbols/modules.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

// An object on the way from the value that is listed down to its scalars.
struct WalkLevel {
    EvalValue place;
    std::string path;
    std::size_t depth = 0;
};

void print_scalar(const EvalValue& subject, const EvalValue& value, FormatLetter letter)
{
    const std::string_view name = ctype_constant_name(subject, value.value);
    const FormatCode code = fmt_pick_code(subject.type, subject.bits, letter);
    cmd_print(FIELD_TEXT, name.empty() ? fmt_value_text(value, code) : name);
}

void print_undefined(const VariableSym& variable)
{
    cmd_printf(FIELD_TEXT, "UNDEFINED STRUCT %s", variable.name);
}

// Each of these gives false when the listing has to end.

bool walk_object(const WalkLevel& level, FormatLetter letter);

bool walk_leaf(const WalkLevel& leaf, FormatLetter letter)
{
    cmd_printf(FIELD_LABEL, "\r%s ", leaf.path);
    if (leaf.place.type.is_struct_or_union() && leaf.place.symbol)
        print_undefined(*leaf.place.symbol);
    else if (const EvalResult result = eval_expression(*expr_alloc_node(leaf.place)))
        print_scalar(leaf.place, result.value, letter);
    else
        cmd_print(FIELD_ERROR, "Evaluation error");
    return ctype_walk_may_go_on();
}

bool walk_elements(const WalkLevel& array, FormatLetter letter)
{
    const Dimensions dimensions = ctype_dimensions(array.place.symbol, array.place.type);
    for (std::uint32_t element = 0; element < ctype_element_count(dimensions); ++element) {
        const std::string path = array.path + ctype_index_text(dimensions, element);
        if (!walk_object({ctype_element_place(array.place, element), path, array.depth}, letter))
            return false;
    }
    return true;
}

bool walk_members(const WalkLevel& structure, FormatLetter letter)
{
    const std::size_t depth = structure.depth + 1;
    const auto walk_member = [&](const VariableSym& member) {
        return walk_object({expr_member_place(structure.place, member), structure.path + "." + member.name, depth},
                           letter);
    };
    return ctype_walk_may_descend(depth) && std::ranges::all_of(sym_members(*structure.place.tag), walk_member);
}

bool walk_object(const WalkLevel& level, FormatLetter letter)
{
    const EvalValue& place = level.place;
    if (place.type.is_array())
        return walk_elements(level, letter);
    if (place.type.is_struct_or_union() && place.tag && !sym_members(*place.tag).empty())
        return walk_members(level, letter);
    return walk_leaf(level, letter);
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
    if (!node.tag) {
        if (node.symbol)
            print_undefined(*node.symbol);
    } else if (node.op == TokenCode::NAME && !node.symbol) {
        cmd_printf(FIELD_TEXT, "STRUCTURE DEFINITION %s", node.tag->name);
        ctype_print_definition(node);
    } else {
        ctype_eval_print(node, value, letter);
    }
}

} // namespace

std::string_view ctype_constant_name(const EvalValue& subject, std::uint32_t value)
{
    const bool is_enum = subject.type == BasicType::Enum && subject.tag;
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
    EvalValue place = node;
    place.op = TokenCode::MEMDATA;
    place.value = value.value;
    cmd_print(FIELD_TEXT, "\r");
    walk_object({place, node.symbol ? node.symbol->name : ""}, letter);
}

} // namespace kaldran::debugger
