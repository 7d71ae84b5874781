/*
 * Checks number texts in both directions: counts and floats become short strings, and typed text
 * becomes an int or no value.
 */
#include "game/ui/menu/MenuText.h"

#include <gtest/gtest.h>

namespace rs::menu {
namespace {

// 1250 is 1.25K and rounds to the even 1.2K, 1350 rounds to 1.4K, and 1049 becomes 1K with no
// trailing zero.
TEST(MenuText, ProgressTexts) {
    struct Row {
        int shown, goal;
        const char* text;
    } rows[] = {
        {7, 20, "7/20"},          {1200, 5000, "1.2K/5K"}, {50000, 50000, "50K/50K"}, {999, 1000, "999/1K"},
        {1250, 2000, "1.2K/2K"},  // halves to even
        {1350, 1500, "1.4K/1.5K"}, {1049, 1000, "1K/1K"},   {0, 3, "0/3"},
    };
    for (auto& r : rows) EXPECT_EQ(ProgressText(r.shown, r.goal), r.text) << r.shown << "/" << r.goal;
}

TEST(MenuText, FloatsInTheirShortestForm) {
    EXPECT_EQ(ValueText(1.5f), "1.5");
    EXPECT_EQ(ValueText(2.0f), "2");
    EXPECT_EQ(ValueText(1.8f), "1.8");
    EXPECT_EQ(ValueText(0.35f), "0.35");
}

TEST(MenuText, WholeNumbersAsTyped) {
    EXPECT_EQ(ParseInt("45"), 45);
    EXPECT_EQ(ParseInt(" -3 "), -3);
    EXPECT_EQ(ParseInt("+7"), 7);
    // Outer spaces pass, but a space after the sign or a number too big for int gives no value.
    for (const char* bad : {"", "abc", "4.5", "12a", "99999999999", "+", "++1", "- 1"})
        EXPECT_FALSE(ParseInt(bad).has_value()) << bad;
}

}  // namespace
}  // namespace rs::menu
