/*
 * Works out where the target stands in the program and translates between code addresses and
 * source lines. A walk takes the innermost frame, unwinds its callers, and records the stack and
 * the line at the PC in one shared state, which the accessors hand out until it changes. A move
 * replaces the line alone and leaves the stack as it was. Both directions of the translation rest
 * on the function's line table, whose entries count lines from the function's first.
 */
#include "debugger/program/symbols/scope.h"

#include "debugger/program/symbols/lookup.h"
#include "debugger/program/symbols/modules.h"
#include "debugger/shell_calls/shell_calls.h"
#include "debugger/target/control/frames.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

struct ScopeState {
    std::vector<CallFrame> stack;
    LineSpan line;
    // Stamps the function at the PC on a walk, so a higher stamp means a later visit. Clearing the
    // scope does not reset it.
    std::uint32_t visit_counter = 0;
};

ScopeState scope;

// Nothing is known of how these were called.
bool is_outermost(const FunctionSym& function)
{
    return function.is_assembly() || function.name == "main";
}

std::vector<CallFrame> unwind(const CallFrame& innermost)
{
    std::vector<CallFrame> stack;
    // A frame is added once its caller is found or it proves to be outermost. A pass that adds
    // none ends the loop, so a stack that leads back into itself stops at 50 frames.
    for (CallFrame frame = innermost; stack.size() < kMaxCallFrames;) {
        frame.function = sym_function_at(frame.pc, FunctionKinds::All);
        if (!frame.function)
            break;
        if (is_outermost(*frame.function)) {
            stack.push_back(frame);
            break;
        }
        const std::optional<CallFrame> caller = reg_frame_caller(frame, *frame.function);
        if (!caller) {
            cmd_print(ERROR_MSG, "\rCorrupt call stack");
            dbg_report_target_errors(ErrorReport::UpToFatal);
            break;
        }
        stack.push_back(frame);
        frame = *caller;
    }
    // Keeps the stack from being empty after a walk, by falling back on the frame that was passed
    // in.
    if (stack.empty())
        stack.push_back(innermost);
    return stack;
}

void follow_code_with_display_mode(const FunctionSym* function)
{
    // This is the mode on display, not the user's choice, so a switch made for a function without
    // source can be taken back at the next one that has it.
    const DisplayMode shown = dbg_shell().mode;
    if (!function) {
        if (shown == DISPLAY_C)
            dbg_request_mode(DISPLAY_ASM);
    } else if (function->is_assembly() || !function->has_source()) {
        if (shown != DISPLAY_MIXED)
            dbg_request_mode(DISPLAY_MIXED);
    } else if (shown == DISPLAY_MIXED || shown == DISPLAY_ASM) {
        dbg_request_mode(DISPLAY_C);
    }
}

LineSpan make_span(FunctionSym& function, WordAddress start, WordAddress end, int line, int line_count)
{
    // An empty stretch is widened to one word so that holds() accepts its start: 0x100 to 0x100
    // becomes 0x100 to 0x101.
    return {&function, start, end == start ? end + 1 : end, line, line_count};
}

// The code of entry `index` reaches up to the next entry's.
LineSpan entry_span(FunctionSym& function, std::span<const LineEntry> lines, std::size_t index, int line_count)
{
    const WordAddress end = index + 1 < lines.size() ? lines[index + 1].address : function.end;
    return make_span(function, lines[index].address, end, function.first_line + lines[index].line - 1, line_count);
}

FunctionSym* function_with_line(const SourceFile& file, int line)
{
    const auto covers = [&](const FunctionSym& function) {
        return function.file == &file && function.first_line <= line && line <= function.last_line;
    };
    // More than one function can cover a line of the same file, so the one at the PC is preferred.
    if (scope_function() && covers(*scope_function()))
        return scope_function();
    for (ObjectModule& module : sym_modules())
        if (const auto found = std::ranges::find_if(module.functions, covers); found != module.functions.end())
            return &*found;
    return nullptr;
}

} // namespace

const LineSpan& scope_current()
{
    return scope.line;
}

FunctionSym* scope_function()
{
    return scope.line.function;
}

SourceFile* scope_source_file()
{
    return scope_function() ? scope_function()->file : nullptr;
}

std::span<const CallFrame> scope_call_stack()
{
    return scope.stack;
}

void scope_walk_call_stack()
{
    const CallFrame innermost = reg_frame_start();
    scope.stack = unwind(innermost);

    FunctionSym* function = sym_function_at(innermost.pc, FunctionKinds::WithAssembly);
    scope.line = function ? scope_line_at(*function, innermost.pc) : LineSpan{};
    if (function) {
        sym_module_to_front(*function->module);
        function->visit_stamp = scope.visit_counter++;
    }
    if (dbg_shell().user_mode == DISPLAY_C)
        follow_code_with_display_mode(function);
}

void scope_move_to(WordAddress address)
{
    if (FunctionSym* function = scope_function())
        scope.line = scope_line_at(*function, address);
}

void scope_clear()
{
    scope.stack.clear();
    scope.line = {};
}

std::optional<std::size_t> scope_frame_of_function(const FunctionSym& function, std::size_t first_index)
{
    // A recursive function has several frames; passing the last result plus one finds the next one
    // outwards.
    for (std::size_t index = first_index; index < scope.stack.size(); ++index)
        if (scope.stack[index].function == &function)
            return index;
    return std::nullopt;
}

std::optional<WordAddress> scope_frame_address(const FunctionSym& function)
{
    const std::optional<std::size_t> index = scope_frame_of_function(function);
    return index ? std::optional(scope.stack[*index].frame_pointer) : std::nullopt;
}

LineSpan scope_line_at(FunctionSym& function, WordAddress address)
{
    const std::vector<LineEntry>& lines = sym_lines(function);
    if (!lines.empty() && address < lines.front().address)
        return make_span(function, function.start, lines.front().address, function.first_line, lines.front().line - 1);

    for (std::size_t index = 0; index < lines.size(); ++index) {
        const WordAddress next = index + 1 < lines.size() ? lines[index + 1].address : function.end;
        // Where two neighbouring entries share an address, the earlier one is empty and the later
        // one is chosen.
        if (lines[index].address <= address && address < next)
            return entry_span(function, lines, index, 1);
    }
    return make_span(function, function.end, function.end, function.last_line, 1);
}

std::optional<LineSpan> scope_line_address(const SourceFile& file, int line, int occurrence)
{
    FunctionSym* function = function_with_line(file, line);
    if (!function)
        return std::nullopt;

    // The table's line numbers count from the function's first line, and need not be in order.
    const std::vector<LineEntry>& lines = sym_lines(*function);
    const int wanted = line - function->first_line + 1;
    std::optional<int> nearest;
    int following = function->last_line - function->first_line + 1;
    for (const LineEntry& entry : lines) {
        if (entry.line > wanted)
            following = std::min<int>(following, entry.line);
        else
            nearest = std::max<int>(nearest.value_or(0), entry.line);
    }

    // No entry lies at or before the line, so it belongs to the prologue, which is a single
    // stretch and has no second occurrence. Without a table it reaches to the function's end.
    if (!nearest) {
        const WordAddress body = lines.empty() ? function->end : lines.front().address;
        const LineSpan prologue = make_span(*function, function->start, body, function->first_line, 1);
        return occurrence == 1 ? std::optional(prologue) : std::nullopt;
    }
    // A line can own several entries, and the count falls at matching ones only.
    for (std::size_t index = 0; index < lines.size(); ++index)
        if (lines[index].line == *nearest && --occurrence == 0)
            return entry_span(*function, lines, index, following - *nearest);
    return std::nullopt;
}

} // namespace kaldran::debugger
