// The base of fixtures that watch a program on a terminal. A wait that fails shows the screen.
#pragma once

#include "tests/support/terminal_session.h"

#include <gtest/gtest.h>

namespace kaldran::test {

class ScreenFixture : public testing::Test {
protected:
    const TerminalModel& screen() const { return terminal->screen(); }
    CellPosition place_of(std::string_view text) const { return screen().find(text).value(); }

    // What shows() and lacks() wait for.
    virtual bool has(std::string_view text) const { return screen().shows(text); }

    testing::AssertionResult until(const std::function<bool()>& condition)
    {
        return testing::AssertionResult(terminal->wait_until(condition)) << "the screen is:\n" << screen().text();
    }

    testing::AssertionResult shows(std::string_view text)
    {
        return until([&] { return has(text); });
    }

    testing::AssertionResult lacks(std::string_view text)
    {
        return until([&] { return !has(text); });
    }

    testing::AssertionResult shows_in(std::string_view text, std::uint8_t attribute)
    {
        return until([&] { return screen().shows(text) && screen().attribute(place_of(text)) == attribute; });
    }

    Workbench bench;
    std::optional<TerminalSession> terminal;
};

} // namespace kaldran::test
