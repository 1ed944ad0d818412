// The Calculator and the clipboard with the real accessory: a pasted number typed as keys
// shows on the display as pasted, and what is copied from the display pastes back the same.
#include <gtest/gtest.h>

#include "frontends/script/driver.h"
#include "frontends/session/calculator_clipboard.h"

namespace {

class CalculatorClipboard : public ::testing::Test {
  protected:
    session::Session session;
    script::Driver driver{session};
    void SetUp() override {
        driver.start();
        ASSERT_TRUE(driver.menu("Calculator").ok);
    }
    std::string display() {
        const auto w = driver.window("Calculator");
        if (!w || !w->tree) return "(no Calculator)";
        return script::form_objects(session.desktop().memory(), *w->tree).at(1).text;
    }
    void paste(const std::vector<desktop::PcKey>& keys) {
        for (const auto& k : keys) ASSERT_TRUE(driver.keycode_with_state(k.code, k.shift).ok);
    }
};

TEST_F(CalculatorClipboard, ANumberPastedShowsAsPastedAndCopiesBackTheSame) {
    struct Case {
        const char* pasted;
        const char* copied;  // the display's number after the paste
    };
    const Case cases[] = {
        {"42", "42"},
        {"-12.5", "-12.5"},  // the minus as the sign change after the
                             // digits
        {"  3.25\r\n", "3.25"},
        {"0.004", ".004"},  // as the Calculator shows it {"-7", "-7"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(driver.key("c").ok);
        const auto keys = session::calculator_paste(c.pasted);
        ASSERT_TRUE(keys) << c.pasted;
        paste(*keys);
        const auto copied = session::calculator_copy(display());
        ASSERT_TRUE(copied) << c.pasted << " shows " << display();
        EXPECT_EQ(*copied, c.copied) << c.pasted;
        ASSERT_TRUE(driver.key("c").ok);
        paste(*session::calculator_paste(*copied));
        EXPECT_EQ(session::calculator_copy(display()), c.copied) << "pasted back: " << c.pasted;
    }
}

TEST_F(CalculatorClipboard, AResultIsCopiedAsShownAndAnErrorNotAtAll) {
    ASSERT_TRUE(driver.key("12.5+3=").ok);
    EXPECT_EQ(session::calculator_copy(display()), "15.5");
    ASSERT_TRUE(driver.key("1/0=").ok);
    EXPECT_EQ(session::calculator_copy(display()), std::nullopt) << display();
}

TEST(CalculatorPaste, TextThatIsNoPlainNumberTypesNothing) {
    for (const char* text : {"", " ", "-", ".", "+3", "1,000", "1e5", "1.2.3", "--3", "12a", "3-",
                             "1 2", "0x10", "\xd9\xa3"})
        EXPECT_EQ(session::calculator_paste(text), std::nullopt) << text;
}

}  // namespace
