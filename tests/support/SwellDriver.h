#pragma once

// Drives the window layer's headless backend: a clean backend per test, the
// scripted actions of modal dialogs, and what the controls show.

#include "SwellHeadless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace SwellDriver {

using SwellHeadless::click;
using SwellHeadless::close;
using SwellHeadless::pick;
using SwellHeadless::run;
using SwellHeadless::toggle;

// The texts of a dialog's combo, as the layer keeps them.
inline std::vector<std::string> comboTexts(HWND dialog, int id)
{
    HWND combo = GetDlgItem(dialog, id);
    std::vector<std::string> texts;
    for (int i = 0; i < ComboCount(combo); ++i)
        texts.push_back(ComboText(combo, i));
    return texts;
}

inline int selection(HWND dialog, int id) { return ComboSelection(GetDlgItem(dialog, id)); }

inline std::string selectedText(HWND dialog, int id)
{
    HWND combo = GetDlgItem(dialog, id);
    return ComboText(combo, ComboSelection(combo));
}

// Picks the item of that text in the combo, as a user does.
inline SwellHeadless::Step pickNamed(int id, std::string text)
{
    return run([id, text](HWND dialog) {
        const std::vector<std::string> items = comboTexts(dialog, id);
        const auto found = std::find(items.begin(), items.end(), text);
        ASSERT_NE(found, items.end()) << text;
        ComboSelect(GetDlgItem(dialog, id), static_cast<int>(found - items.begin()));
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
    });
}

// The headless backend, fresh for each test; a test fails when a dialog
// ran without a script or its script did not end it.
class Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        SwellHeadless::install();
        SwellHeadless::reset();
    }
    void TearDown() override
    {
        EXPECT_EQ(backend().failures, std::vector<std::string>{});
        EXPECT_TRUE(backend().scripts.empty()) << "scripts left unused";
        SwellHeadless::reset();
    }

    static SwellHeadless::Backend& backend() { return SwellHeadless::backend(); }
    static std::vector<std::string>& log() { return SwellHeadless::log(); }
};

} // namespace SwellDriver
