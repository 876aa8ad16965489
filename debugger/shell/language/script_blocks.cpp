/*
 * Decides for each script line whether it is a control line, and carries out those that are.
 * take_control_line loads the line into the lexer, looks up its first word in kControlKeywords and
 * calls the matching function, which reads the rest from the same lexer. What has to last from
 * line to line is in the TakeFrame: if_block.skipping and loop.done suppress lines, and end_loop
 * repeats a body by setting frame.position back.
 */
#include "debugger/shell/language/script_blocks.h"

#include "debugger/program/expr/evaluator.h"
#include "debugger/program/expr/parser.h"
#include "debugger/shell/language/lexer/lexer.h"
#include "debugger/shell/settings/options.h"
#include "debugger/shell_calls/shell_calls.h"
#include "platform/text.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

// Null unless the rest of the line is exactly one expression.
ExprTree parse_rest_of_line()
{
    // Steps over the keyword, which is still the current token.
    lex_next_token();
    ExprTree tree = expr_parse();
    return lex_token().code == TokenCode::EOL ? std::move(tree) : nullptr;
}

bool begin_if(TakeFrame& frame)
{
    // The exchange opens the block and tells whether one was open already. A second IF is refused
    // and leaves the first block's skipping as it was.
    if (std::exchange(frame.if_block.active, true))
        return false;
    const ExprTree condition = parse_rest_of_line();
    if (!condition)
        return false;
    const EvalResult result = eval_expression(*condition);
    // A condition that cannot be evaluated does not skip: the block stays open, and ENDIF can
    // still close it.
    frame.if_block.skipping = result && !eval_is_true(result.value);
    return static_cast<bool>(result);
}

bool begin_if_processor(TakeFrame& frame)
{
    if (std::exchange(frame.if_block.active, true))
        return false;
    const Token& name = lex_next_token(LexMode::PlainText);
    // Anything but a NAME, the end of the line included, counts as another processor and skips the
    // branch.
    frame.if_block.skipping =
        name.code != TokenCode::NAME || !equal_ignoring_case(name.text, dbg_options().processor_name);
    return true;
}

bool begin_else(TakeFrame& frame)
{
    if (frame.if_block.active)
        frame.if_block.skipping = !frame.if_block.skipping;
    return frame.if_block.active;
}

bool end_if(TakeFrame& frame)
{
    return std::exchange(frame.if_block, {}).active;
}

bool is_condition(const ExprNode& tree)
{
    // Only the topmost operator counts: "i < 5" is a condition, while "(i < 5) + 1" is a number of
    // passes.
    return token_is(tree.op, kRelationalClass | kLogicalClass) || tree.op == TokenCode::EXCLAIM;
}

bool begin_loop(TakeFrame& frame)
{
    LoopBlock& loop = frame.loop;
    if (loop.active)
        return false;
    // The loop starts out as done, so when the expression fails to parse or evaluate the body is
    // skipped up to ENDLOOP. The frame's position is already that of the line after LOOP.
    loop = {true, true, nullptr, 0, frame.position};
    ExprTree tree = parse_rest_of_line();
    if (!tree)
        return true;
    if (tree->type.is_floating())
        tree = expr_convert(std::move(tree), BasicType::Long);

    const EvalResult result = eval_expression(*tree);
    if (!result)
        return false;
    // Without this a count of -1 would be taken as 4294967295 passes.
    const bool negative = tree->type.is_signed() && static_cast<std::int32_t>(result.value.value) < 0;
    loop.remaining = negative ? 0 : result.value.value;
    loop.done = loop.remaining == 0;
    if (is_condition(*tree)) {
        loop.done = !eval_is_true(result.value);
        // The tree is kept because end_loop evaluates it again after each pass; a count is
        // evaluated just once, here.
        loop.condition = std::move(tree);
    }
    return true;
}

bool end_loop(TakeFrame& frame)
{
    LoopBlock& loop = frame.loop;
    if (!loop.active)
        return false;
    bool again = false;
    if (!loop.done && loop.condition) {
        const EvalResult result = eval_expression(*loop.condition);
        if (!result)
            return false;
        again = eval_is_true(result.value);
    } else if (!loop.done) {
        // The pass just finished is counted here. LOOP 3 starts with 3 remaining; ENDLOOP makes it
        // 2 and 1, going back each time, then 0, which ends the loop after three passes.
        again = --loop.remaining > 0;
    }

    if (again)
        frame.position = loop.body;
    else
        loop = {};
    return true;
}

// The text begins one separator after the keyword, and may hold anything: the lexer never sees it.
bool echo(TakeFrame&)
{
    // The open end is cut to the length of the line by lex_source, so a ';' and what follows it
    // are echoed too.
    const std::string_view rest = lex_source(lex_token().end, std::string_view::npos);
    cmd_printf(CMD_ECHO, "\r%s", rest.substr(rest.empty() ? 0 : 1));
    return true;
}

struct ControlKeyword {
    std::string_view keyword;
    bool (*act)(TakeFrame& frame); // false: the blocks are wrongly formed
    bool heeded_in_skipped_branch = false;
    bool heeded_in_skipped_loop = false;
};

// Inside a skipped branch ELSE and ENDIF still act, and inside a skipped loop only ENDLOOP does.
// An IF within a skipped branch is thus ignored, and the next ENDIF closes the outer block.
constexpr ControlKeyword kControlKeywords[] = {
    {"IF", begin_if},
    {"ELSE", begin_else, true, false},
    {"ENDIF", end_if, true, false},
    {"LOOP", begin_loop},
    {"ENDLOOP", end_loop, false, true},
    {"ECHO", echo},
    {"IFPROC", begin_if_processor},
};

} // namespace

bool take_control_line(std::string_view line, TakeFrame& frame)
{
    lex_set_line(line, LexMode::PlainText);
    const std::string word = lex_token().code == TokenCode::NAME ? lex_upper(lex_token().text) : "";
    const auto* control = std::ranges::find(kControlKeywords, word, &ControlKeyword::keyword);
    if (control == std::end(kControlKeywords))
        return !frame.if_block.skipping && !frame.loop.done;

    // With a skipped branch and a skipped loop both in force, a keyword would have to be heeded in
    // both, and none in the table is.
    const bool ignored = (frame.if_block.skipping && !control->heeded_in_skipped_branch) ||
                         (frame.loop.done && !control->heeded_in_skipped_loop);
    if (!ignored && !control->act(frame))
        cmd_print(ERROR_MSG, "\rInvalid conditional block");
    return false;
}

} // namespace kaldran::debugger
