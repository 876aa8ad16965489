/*
 * Turns a name into an expression node by asking one symbol table after another and building the
 * node for the first kind that matches. Functions, variables and tags become NAME nodes that point
 * back to their symbols, while constants, registers and source files get nodes of their own kinds.
 * The order of the searches decides which meaning a name has when several share it. When none
 * matches, a message is given and the result is null.
 */
#include "debugger/program/expr/names.h"

#include "debugger/program/expr/operators.h"
#include "debugger/program/expr/type_size.h"
#include "debugger/program/symbols/lookup.h"
#include "debugger/program/symbols/modules.h"
#include "debugger/target/control/registers.h"

#include <string>

namespace kaldran::debugger {
namespace {

// Tried in this order, so with both "main.cpp" and "main.c" loaded the name "main" means
// "main.cpp".
constexpr std::string_view kSourceExtensions[] = {".cpp", ".cxx", ".C", ".c", ".asm"};

ExprTree not_found(std::string_view name)
{
    return expr_error("\rName \"%s\" not found", name);
}

std::int16_t section_page(const ObjectModule* module, int section)
{
    // Page 0 stands in when there is no module to look the section up in.
    return module ? static_cast<std::int16_t>(sym_section_page(*module, section)) : std::int16_t{0};
}

// The user may close the list of namesakes without choosing, and so end the command.
ExprTree function_node(FunctionSym& first)
{
    FunctionSym* function = first.has_namesakes() ? sym_disambiguate(first) : &first;
    if (!function)
        return expr_error("\rAborted by user");
    return expr_alloc_node({.op = TokenCode::NAME,
                            .type = function->type,
                            .value = function->start.value,
                            .page = section_page(function->module, function->section),
                            .page_word = page_word_of(function->start.value),
                            .function = function});
}

// A symbol without a size is a label of assembly code, or a constant: it stands for its own value.
ExprTree variable_node(const FoundVariable& found)
{
    const VariableSym& variable = *found.variable;
    // A variable on the stack is given no module, which makes its page 0: its place does not
    // depend on a section of the program.
    EvalValue fields{.op = TokenCode::NAME,
                     .type = variable.type,
                     .bits = variable.size_bits,
                     .value = variable.value,
                     .page = section_page(variable.is_on_stack() ? nullptr : found.module, variable.section),
                     .page_word = page_word_of(variable.value),
                     .symbol = &variable,
                     .tag = ctype_tag(variable),
                     .function = found.function};
    if (variable.size_bits == 0) {
        // As an ICON it may still be used as an address, because check_left lets a number stand
        // where a pointer is required.
        fields.op = TokenCode::ICON;
        fields.type = BasicType::Long;
        fields.bits = kScalarBits;
    }
    return expr_alloc_node(fields);
}

ExprTree tag_node(const FoundTag& found)
{
    // A tag names a type and not an object, so the node has a size but no address, and kNoPage
    // marks that.
    return expr_alloc_node({.op = TokenCode::NAME,
                            .type = BasicType::Struct,
                            .bits = found.tag->size_bits,
                            .page_word = kNoPage,
                            .tag = found.tag,
                            .function = found.function});
}

ExprTree source_file_node(std::string_view name)
{
    for (const std::string_view extension : kSourceExtensions) {
        if (SourceFile* file = sym_find_source_file(std::string(name).append(extension))) {
            ExprTree node = expr_alloc_node({.op = TokenCode::SourceFileName, .page_word = kNoPage});
            node->file = file;
            return node;
        }
    }
    return not_found(name);
}

} // namespace

ExprTree expr_resolve_name(std::string_view name, const SourceFile* file, ObjectModule* module)
{
    if (FunctionSym* function = sym_find_function(name, file, module))
        return function_node(*function);
    // The condition tests the member, since the search returns a record even when it finds
    // nothing.
    if (const FoundVariable found = sym_find_variable(name, file, module); found.variable)
        return variable_node(found);
    if (const FoundTag found = sym_find_tag(name, file); found.tag)
        return tag_node(found);
    if (const auto value = sym_find_enum_value(name, file))
        return expr_constant_node(*value, BasicType::Long);
    // A register belongs to no source file, so a name qualified by a file never means one.
    if (const auto row = reg_lookup(name); row && !file)
        return expr_register_node(*row);
    if (const auto value = sym_builtin_constant(name))
        return expr_constant_node(static_cast<std::uint32_t>(*value), BasicType::Long);
    // A file name is the last resort, and only for a name that is not already qualified by a file.
    return file ? not_found(name) : source_file_node(name);
}

ExprTree expr_resolve_local(FunctionSym& function, std::string_view name)
{
    // Only the function's own variables count here: a global of the same name is not tried as a
    // fallback.
    const VariableSym* local = sym_find_local(function, name);
    return local ? variable_node({local, &function, function.module}) : not_found(name);
}

} // namespace kaldran::debugger
