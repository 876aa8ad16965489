/*
 * Builds the profiler's menu bar and turns a walk through its submenus into one operation word.
 * Picking an action on the bar restarts the shared path, each further pick cuts the path to its
 * own position and adds its letter, and the items of the next submenu are enabled or disabled to
 * match. A pick without a submenu asks for the word's arguments and runs the finished word as a
 * command line. The pick callbacks rely on the bar entry having run first, because it puts the
 * leading letters in place.
 */
#include "debugger/shell/commands/profiler/profiler_menus.h"

#include "debugger/shell/commands/debug_menus.h"
#include "debugger/shell/commands/profiler/operation_word.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/ui/argument_dialog.h"
#include "platform/text.h"

namespace kaldran::debugger {
namespace {

// The letters chosen so far.
std::string path;

// The dialog has taken the quotes off, and the command line needs them again.
std::string as_one_argument(const std::string& text)
{
    // With a comma or semicolon in it, a,b goes back as "a,b" in quotes, while main passes
    // unchanged.
    return text.find_first_of(",;") == std::string::npos ? text : '"' + text + '"';
}

// Nothing after Cancel, or when a field has been left empty.
std::optional<std::vector<std::string>> ask_arguments(const WordArguments& wanted)
{
    // A throwaway command that only describes the dialog. Its handler does nothing, as the answers
    // are read back from its arguments.
    CommandDef prompt = {.help = wanted.title, .handler = [](CommandDef&) {}};
    for (const std::string_view field : wanted.fields)
        prompt.args.push_back({field, ARG_STRING | ARG_OPTIONAL});
    if (!cmd_arg_dialog(prompt))
        return std::nullopt;

    std::vector<std::string> answers;
    for (const ArgDesc& answer : prompt.args) {
        // The fields are optional to the dialog, so this is where one empty answer drops the whole
        // operation.
        if (answer.text.empty())
            return std::nullopt;
        answers.push_back(as_one_argument(answer.text));
    }
    return answers;
}

void prof_menu_run()
{
    if (const auto arguments = ask_arguments(prof_word_arguments(path)))
        cmd_execute(pc_format("%s %s", kOperationKeyword, prof_word_with_arguments(path, *arguments)));
}

// Leaves those items enabled that can continue the path.
void offer(Menu& items)
{
    // Data and Sort share the column menu. Only behind those two does the next letter name a
    // column that the profile may lack.
    const bool columns = path.size() == kChoiceLetter && (path.back() == kViewData || path.back() == kViewSort);
    for (MenuItem& item : items) {
        // Hot letters follow the case in the label, but words are in capitals: n for Inclusive Max
        // after VD gives VDN.
        const std::string word = path + to_upper(item.hot_letter);
        const std::optional<ProfDataKind> column = prof_word_meaning(word, kChoiceLetter, kColumnLetters);
        item.disabled = !prof_word_is_offered(word) || (columns && column && !prof_has_column(*column));
    }
}

template <WordPosition kPosition>
void prof_menu_pick(MenuItem& item)
{
    // A user can step back and pick again in the same menu, so letters left by an earlier, deeper
    // pick have to go first.
    path.resize(kPosition);
    path += to_upper(item.hot_letter);
    // Submenus are shared between parents, so their disabled flags hold for one path only and are
    // worked out again at each pick.
    if (item.submenu != nullptr)
        offer(*item.submenu);
    else
        prof_menu_run();
}

constexpr auto prof_menu_pick_view = prof_menu_pick<kSubCommandLetter>;
constexpr auto prof_menu_pick_level = prof_menu_pick<kLevelLetter>;
constexpr auto prof_menu_pick_kind = prof_menu_pick<kKindLetter>;
constexpr auto prof_menu_pick_scope = prof_menu_pick<kScopeLetter>;

void prof_menu_pick_action(MenuBarEntry& entry)
{
    path = {static_cast<char>(entry.hot_key)};
    // The second letter of a View word comes from its own menu. The other actions get a fixed one
    // here and go straight on to the level.
    if (prof_word_meaning(path, kActionLetter, kActionLetters) == PROF_OP_VIEW)
        return;
    path += kSelectAreas;
    offer(*entry.pulldown);
}

struct Choice {
    std::string_view label;
    char hot_letter;
    Menu* submenu = nullptr;
};

// All items of a menu get the same callback, since the letter's position in the word belongs to
// the menu and not to the item.
Menu path_menu(void (*pick)(MenuItem& item), std::initializer_list<Choice> choices)
{
    Menu items;
    for (const Choice& choice : choices)
        items.push_back(
            {.label = choice.label, .hot_letter = choice.hot_letter, .callback = pick, .submenu = choice.submenu});
    return items;
}

// clang-format off
struct ProfilerMenus {
    // The menus below hold the addresses of their sibling members, so a copied or moved object
    // would still point into the old one.
    Menu scope = path_menu(prof_menu_pick_scope, {
        {"Explicitly", 'E'},
        {"in one Function", 'F'},
        {"in one Module", 'M'},
        {"Globally", 'G'},
    });
    Menu kind = path_menu(prof_menu_pick_kind, {
        {"Line areas    >", 'L', &scope},
        {"Range areas   >", 'R', &scope},
        {"Function areas>", 'F', &scope},
        {"All areas     >", 'A', &scope},
    });
    Menu level = path_menu(prof_menu_pick_level, {
        {"C level    >", 'C', &kind},
        {"Asm level  >", 'A', &kind},
        {"Both levels>", 'B', &kind},
    });
    // A column takes the same position in the word as a level, hence the level callback here and
    // in the save menu.
    Menu column = path_menu(prof_menu_pick_level, {
        {"Count", 'C'},
        {"Inclusive", 'I'},
        {"Inclusive Max", 'n'},
        {"Exclusive", 'E'},
        {"Exclusive Max", 'x'},
        {"Address", 'A'},
        {"All", 'l'},
        {"Data", 'D'},
    });
    Menu save = path_menu(prof_menu_pick_level, {
        {"Current view", 'C'},
        {"All views", 'A'},
    });
    Menu view = path_menu(prof_menu_pick_view, {
        {"Filter>", 'F', &level},
        {"Data  >", 'D', &column},
        {"Sort  >", 'S', &column},
        {"Save  >", 'a', &save},
        {"Reset", 'R'},
    });
    // These items carry a finished command in place of a callback, so the path plays no part in
    // them.
    Menu stop_points = {
        {"Add", 'A', "SA"},
        {"Delete", 'D', "SD"},
        {"Reset", 'R', "SR"},
        {"List", 'L', "SL"},
    };
    Menu profile = {
        {"Quick", 'Q', "PQ"},
        {"Full", 'F', "PF"},
        {"Resume", 'R', "PR"},
    };
    std::vector<MenuBarEntry> bar = {
        {"Load", 'L', &menu_load_items()},
        {"mAp", 'A', &menu_memory_items()},
        {"Mark", 'M', &level, prof_menu_pick_action},
        {"Enable", 'E', &level, prof_menu_pick_action},
        {"Disable", 'D', &level, prof_menu_pick_action},
        {"Unmark", 'U', &level, prof_menu_pick_action},
        {"View", 'V', &view, prof_menu_pick_action},
        {"Stop-points", 'S', &stop_points},
        {"Profile", 'P', &profile},
    };
};
// clang-format on

} // namespace

MenuBar prof_menu_bar()
{
    // Built at the first call and kept until the program ends, because the bar's entries point at
    // the menus.
    static ProfilerMenus menus;
    return menus.bar;
}

} // namespace kaldran::debugger
