// What an xterm shows after it has been sent some output.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kaldran::test {

// From 0.
struct CellPosition {
    // One less than in the terminal's own sequences: what a mouse sequence calls column 5, row 1
    // is {0, 4} here.
    int row = 0;
    int column = 0;

    bool operator==(const CellPosition&) const = default;
};

class TerminalModel {
public:
    TerminalModel(int rows, int columns);

    // TerminalSession passes on whatever one read returned, so a sequence or a UTF-8 character can
    // be cut in two between calls.
    void feed(std::string_view output);
    void resize(int rows, int columns);

    // As UTF-8, without the blanks at the end of a row.
    std::string row(int number) const;
    std::string text() const;

    std::optional<CellPosition> find(std::string_view text) const;
    bool shows(std::string_view text) const { return find(text).has_value(); }

    // A cell's colours as a PC attribute byte.
    std::uint8_t attribute(CellPosition cell) const;

    CellPosition cursor() const { return cursor_; }
    bool cursor_visible() const { return cursor_visible_; }
    bool on_alternate_screen() const { return main_screen_.has_value(); }
    bool reports_mouse() const { return reports_mouse_; }
    bool wraps_lines() const { return wraps_lines_; }

private:
    struct Glyph {
        // A string, because one character can take several bytes.
        std::string utf8 = " ";
        std::uint8_t attribute = 0x07;
    };
    using Grid = std::vector<std::vector<Glyph>>;

    std::size_t consume(std::string_view output);
    void put(std::string_view utf8);
    void control(char code);
    void line_feed();
    void sequence(std::string_view parameters, char final);
    void set_mode(int mode, bool on);
    void set_colour(int code);
    Grid blank_grid() const;

    int rows_;
    int columns_;
    Grid grid_;
    // Has a value just while the alternate screen is in use, since on_alternate_screen() asks
    // nothing else.
    std::optional<Grid> main_screen_;
    CellPosition cursor_;
    CellPosition main_cursor_;
    std::string unfinished_;
    std::uint8_t attribute_ = 0x07;
    // These three start out as TerminalSession::terminal_restored() wants to find them again:
    // cursor shown, no mouse reports, lines wrapped.
    bool cursor_visible_ = true;
    bool reports_mouse_ = false;
    bool wraps_lines_ = true;
};

} // namespace kaldran::test
