#include "debugger/shell/ui/argument_dialog.h"

#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/ui/dialog.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace kaldran::debugger {
namespace {

constexpr int kFirstFieldId = 10;
constexpr int kDialogWidth = 70;
constexpr int kRowsBesideFields = 5;
constexpr int kFieldAndPromptWidth = 72;
constexpr DlgState kReachable = kDlgTabStop | kDlgFocusable;

struct Question {
    std::string_view prompt;
    std::string offered;
};

// Says whether it accepts the answer to the question with that index.
using AnswerCheck = std::function<bool(std::size_t index, const std::string& answer)>;

std::vector<DlgControlTemplate> lay_out(std::span<const Question> questions)
{
    int prompt_width = 0;
    for (const Question& question : questions)
        prompt_width = std::max(prompt_width, static_cast<int>(question.prompt.size()));

    std::vector<DlgControlTemplate> controls;
    int row = 1;
    for (const Question& question : questions) {
        controls.push_back({kFirstFieldId + row - 1,
                            DlgType::Edit,
                            kReachable,
                            pc_format(" %-*s ", prompt_width, question.prompt),
                            {row, 1, 1, kFieldAndPromptWidth - prompt_width}});
        ++row;
    }
    controls.push_back(
        {kDlgOk, DlgType::PushButton, kReachable | kDlgGroupStart | kDlgChecked, " &OK ", {row + 1, 47, 1, 8}});
    controls.push_back({kDlgCancel, DlgType::PushButton, kReachable, "C&ancel", {row + 1, 56, 1, 10}});
    return controls;
}

// The focus goes to the first answer that is refused.
bool accept_answers(TextWindow& dialog, int count, const AnswerCheck& check)
{
    for (int index = 0; index < count; ++index) {
        if (!check(index, dlg_get_text(dialog, kFirstFieldId + index))) {
            dlg_focus(dialog, kFirstFieldId + index);
            return false;
        }
    }
    return true;
}

int cmd_arg_dialog_cb(std::span<const Question> questions, const AnswerCheck& check, TextWindow& dialog, DlgEvent event,
                      int id)
{
    const int count = static_cast<int>(questions.size());
    if (event == DlgEvent::Init) {
        for (int index = 0; index < count; ++index)
            dlg_set_text(dialog, kFirstFieldId + index, questions[index].offered);
    }
    const bool accepted = id == kDlgOk && accept_answers(dialog, count, check);
    if (accepted || id == kDlgCancel)
        dlg_close(dialog);
    return int{accepted};
}

// False after Cancel.
bool ask(std::string_view title, std::span<const Question> questions, const AnswerCheck& check)
{
    const WindowRect centred = {-1, -1, static_cast<int>(questions.size()) + kRowsBesideFields, kDialogWidth};
    return dlg_run(title, centred, lay_out(questions), std::bind_front(cmd_arg_dialog_cb, questions, check)) != 0;
}

} // namespace

bool cmd_arg_dialog(CommandDef& command)
{
    const CommandInProgress in_progress(command);
    std::vector<Question> questions;
    questions.reserve(command.args.size());
    for (const ArgDesc& argument : command.args)
        questions.push_back({argument.label, argument.text});

    const auto parse = [&](std::size_t index, const std::string& answer) {
        return cmd_parse_arg_text(command.args[index], answer);
    };
    if (!questions.empty() && !ask(command.help, questions, parse))
        return false;
    cmd_run_parsed(command);
    return true;
}

void cmd_run_by_name(std::string_view keyword)
{
    if (CommandDef* command = cmd_lookup(keyword))
        cmd_arg_dialog(*command);
}

// The text is no command line, so a comma does not end it. Double quotes around it keep its outer blanks.
std::optional<std::string> dlg_ask_text(std::string_view title, std::string_view prompt)
{
    std::string text;
    const Question question = {prompt};
    const auto keep = [&](std::size_t, const std::string& answer) {
        const bool quoted = answer.size() >= 2 && answer.starts_with('"') && answer.ends_with('"');
        text = quoted ? answer.substr(1, answer.size() - 2) : answer;
        return !answer.empty();
    };
    return ask(title, {&question, 1}, keep) ? std::optional(text) : std::nullopt;
}

} // namespace kaldran::debugger
