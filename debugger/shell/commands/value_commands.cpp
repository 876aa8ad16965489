/*
 * Prints, describes, displays and watches expressions that have already been parsed and evaluated
 * as command arguments. The commands look at the top operator and type of the tree to choose
 * between a definition, a printed value, a source file and a window. DISP falls back to the plain
 * query when no window suits or opens.
 */
#include "debugger/shell/commands/value_commands.h"

#include "debugger/program/expr/declarations.h"
#include "debugger/program/expr/expr_text.h"
#include "debugger/program/expr/value_printer.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/views/disp_window.h"
#include "debugger/views/file_window.h"
#include "debugger/views/watch_window.h"

namespace kaldran::debugger {
namespace {

using enum TokenCode;

// True for structures, unions, enums, arrays and any dereference that does not yield a function. A
// type name is ruled out first, since it would pass the type test without having a value.
bool deserves_window(const ExprNode& tree)
{
    if (cmd_names_type(tree))
        return false;
    const CTypeWord type = tree.type;
    return type.is_struct_or_union() || type == BasicType::Enum || type.is_array() ||
           (tree.op == UMULT && !type.is_function());
}

} // namespace

// Parsing the argument has evaluated it.
void cmd_eval(CommandDef&) {}

void cmd_query(CommandDef& command)
{
    const ArgDesc& expression = command.args[0];
    if (expression.tree->op == SourceFileName)
        return cmd_print(ERROR_MSG, "\rInvalid argument");
    // A typedef name has no value to print, so its definition is shown instead.
    if (expr_names_typedef(*expression.tree))
        return ctype_print_definition(*expression.tree);
    // The format is checked against the element type: for an array of int the letter has to suit
    // int.
    const FormatLetter letter = fmt_check_format(expression.value.type.without_arrays(), command.args[1].letter());
    ctype_print_value(*expression.tree, expression.value, letter);
}

void cmd_whatis(CommandDef& command)
{
    const ExprNode& tree = *command.args[0].tree;
    // A tree has one top operator, so at most one pass prints. For others, such as a sum, nothing
    // is printed.
    for (const TokenCode described : {UMULT, PERIOD, ARROW, FCON, ICON, NAME}) {
        if (tree.op == described)
            ctype_print_definition(tree);
    }
}

void cmd_disp(CommandDef& command)
{
    const ExprNode& tree = *command.args[0].tree;
    if (tree.op == SourceFileName) {
        view_file_show(*tree.file, 1);
        return;
    }
    if (deserves_window(tree)) {
        // Only arrays take the format letter along; for other types it is ignored in the window.
        const FormatLetter letter =
            tree.type.is_array() ? fmt_check_format(tree.type.without_arrays(), command.args[1].letter()) : kNoFormat;
        // The window gets its own copy of the tree, apart from the command's argument.
        if (view_disp_open(nullptr, expr_copy_tree(tree), letter))
            return;
    }
    cmd_query(command);
}

void cmd_expr(CommandDef& command)
{
    const ExprNode& tree = *command.args[0].tree;
    cmd_print(FIELD_TEXT, "\r");
    expr_dump_tree(tree);
    cmd_printf(FIELD_TEXT, "\r%s", expr_to_text(tree));
}

void cmd_wa(CommandDef& command)
{
    const ArgDesc& expression = command.args[0];
    const ArgDesc& label = command.args[1];
    const CTypeWord type = expression.tree->type;
    // Functions, arrays, structures and unions are refused here, while a single element or member
    // of simple type passes.
    if (type.is_function() || type.is_array() || type.is_struct_or_union())
        return cmd_print(ERROR_MSG, "\rInvalid watch expression");
    // Without a label the watch is named by the expression's own text.
    view_watch_add(label.given ? label.text : expression.text, *expression.tree,
                   fmt_check_format(type, command.args[2].letter()), command.args[3].text);
}

void cmd_wd(CommandDef& command)
{
    // The number is passed on as signed, so 4294967295 arrives as -1.
    view_watch_delete(static_cast<std::int32_t>(command.args[0].number()), command.args[1].text);
}

void cmd_wr(CommandDef& command)
{
    const std::string& window_name = command.args[0].text;
    // The star closes all watch windows, whereas a name only clears the one it finds.
    if (window_name == "*")
        view_watch_close_all();
    else
        view_watch_clear(view_watch_find(window_name));
}

} // namespace kaldran::debugger
