/*
 * Opens menus from a bar by keys and mouse, and checks the boxes drawn, the item chosen and that
 * the screen comes back as it was. The callbacks append to one shared string, so a missing call, a
 * second call and a wrong order all show. That string outlives the fixture, so a test must clear
 * it before it plays its input.
 */
#include "debugger/shell/ui/menus.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/window_manager.h"
#include "tests/debugger/shell/ui/scripted_screen.h"

namespace kaldran::debugger {
namespace {

std::string chosen;

void note_item(MenuItem& item)
{
    chosen += item.label;
}

// " File  Edit  Go=F5"
struct Menus : ScreenTest {
    Menu deeper = {{.label = "Inner", .hot_letter = 'I', .callback = note_item}};
    Menu file = {
        {.label = "Open", .hot_letter = 'O', .separator_follows = true, .callback = note_item},
        {.label = "reseT", .hot_letter = 'T', .separator_follows = true, .callback = note_item},
        {.label = "Disabled item", .hot_letter = 'D', .disabled = true, .callback = note_item},
        {.label = "More>", .hot_letter = 'M', .submenu = &deeper},
    };
    Menu edit = {{.label = "Cut", .hot_letter = 'C', .callback = note_item}};
    // The third entry has a callback in place of a menu, and a function key where the others have
    // a hot letter.
    std::vector<MenuBarEntry> bar = {
        {"File", 'F', &file},
        {"Edit", 'E', &edit},
        {"Go=F5", function_key(5), nullptr, [](MenuBarEntry&) { chosen += "Go"; }},
    };

    Menus() { menu_bar_draw(bar); }
};

TEST_F(Menus, ABoxShowsWhatIsEnabledAndPutsTheScreenBack)
{
    const std::string before = whole_screen();
    // An entry has a blank on both sides, so File starts at column 1, Edit at 7 and Go=F5 at 13.
    // The mouse steps below rely on these places.
    EXPECT_EQ(text_at(0, 0, 19), "▒File▒▒Edit▒▒Go=F5▒");
    play({alt('F'), "m",
          [] {
              EXPECT_EQ(text_at(1, 0, 8), "│Open │▒");
              EXPECT_EQ(text_at(2, 0, 8), "├─────┤▒");
              // The disabled item gets no row, and neither does the separator set after reseT, so
              // More> follows at once. The box is also no wider than its five-letter labels need.
              EXPECT_EQ(text_at(3, 0, 8), "│reseT│▒");
              EXPECT_EQ(text_at(4, 0, 13), "│More>┌─────┐");
              EXPECT_EQ(text_at(5, 0, 13), "└─────│Inner│");
              // Column 5 holds the T, the hot letter of reseT; the next check looks at More>,
              // whose submenu is open.
              EXPECT_EQ(attribute_at(3, 5), 0x34);
              EXPECT_EQ(attribute_at(4, 2), 0x1F);
          },
          kKeyEscape, kKeyEscape});
    EXPECT_EQ(whole_screen(), before);
}

TEST_F(Menus, KeysAndTheMouseChoose)
{
    // The cases share one fixture, so the mouse stays where the case before left it; their order
    // matters. After Right from Edit or Left from File, Enter chooses nothing. A press on Go=F5
    // that is released below it does not count, and a click on the separator in row 2 leaves the
    // menu open.
    const struct {
        std::vector<Step> input;
        std::string_view expected;
    } cases[] = {
        {{alt('F'), kKeyUp, kKeyEnter}, "Open"},
        {{alt('F'), "d", "t"}, "reseT"},
        {{alt('F'), alt('T')}, "reseT"},
        {{alt('F'), kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEnter}, "Inner"},
        {{alt('F'), kKeyRight, kKeyEnter}, "Cut"},
        {{alt('E'), kKeyRight, kKeyEnter, alt('F'), kKeyLeft, kKeyEnter}, ""},
        {{function_key(5)}, "Go"},
        {{left_down(0, 14), buttons_up(0, 14)}, "Go"},
        {{left_down(0, 14), left_down(1, 14), buttons_up(1, 14)}, ""},
        {{left_down(0, 2), left_down(0, 8), left_down(1, 8), buttons_up(1, 8)}, "Cut"},
        {{left_down(0, 2), buttons_up(0, 2), left_down(2, 2), buttons_up(2, 2), left_down(3, 2), buttons_up(3, 2)},
         "reseT"},
        {{alt('F'), kKeyEnter}, "reseT"}, // where the mouse last pointed
        {{left_down(0, 2), left_down(4, 5), left_down(5, 9), buttons_up(5, 9)}, "Inner"},
    };
    int number = 0;
    for (const auto& [input, expected] : cases) {
        chosen.clear();
        play(input);
        EXPECT_EQ(chosen, expected) << "case " << number;
        ++number;
    }
}

TEST_F(Menus, APressOutsideClosesTheMenuAndActsOnWhatLiesThere)
{
    open_grid("OTHER", {5, 40, 5, 20});
    // The press falls on the COMMAND window, which must become active in place of OTHER: it is not
    // used up by closing the menu.
    play({alt('E'), left_down(20, 5), buttons_up(20, 5)});
    EXPECT_EQ(win_active().name, "COMMAND");
    EXPECT_EQ(text_at(1, 6, 5), "▒▒▒▒▒");
}

TEST_F(Menus, ABoxIsClippedToASmallScreen)
{
    resize_screen({.rows = 4, .columns = 9});
    const std::string before = whole_screen();
    chosen.clear();
    // Edit's box starts at column 6, which leaves three of its columns. More> would stand in row
    // 4, below the last row, but its hot letter still works.
    play({alt('E'), [] { EXPECT_EQ(text_at(1, 6, 3), "│Cu"); }, kKeyLeft, "m", "i"});
    EXPECT_EQ(chosen, "Inner");
    EXPECT_EQ(whole_screen(), before);
}

TEST_F(Menus, AResizeOfTheScreenKeepsTheMenusOpen)
{
    const std::string before = whole_screen();
    chosen.clear();
    const auto resize = [] {
        resize_screen({.rows = 30, .columns = 100});
        EXPECT_EQ(text_at(0, 0, 8), "▒File▒▒E");
        EXPECT_EQ(attribute_at(0, 1), scr_color(MENU_HICMD)) << "the bar shows the entry open";
        EXPECT_EQ(text_at(5, 0, 13) + text_at(29, 95, 5), "└─────│Inner│▒▒▒▒▒") << "both boxes on the new desktop";
    };
    play({alt('F'), "m", resize, "i"});
    EXPECT_EQ(chosen, "Inner");
    // Back to the first size, as the snapshot was taken with 25 rows of 80 columns.
    resize_screen({.rows = 25, .columns = 80});
    EXPECT_EQ(whole_screen(), before);
}

} // namespace
} // namespace kaldran::debugger
