#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/host/tests/TestText.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace {

// Refuses digits (and, when asked, line breaks), and writes down every change it is asked about.
class NoDigits : public ui::TextViewDelegate {
public:
    bool allowBeginning = true;
    bool refuseLineBreaks = false;
    std::vector<std::string> log;
    int changes = 0;

    bool textViewShouldBeginEditing(ui::TextView&) override { return allowBeginning; }
    void textViewDidBeginEditing(ui::TextView&) override { log.push_back("begin"); }
    void textViewDidEndEditing(ui::TextView&) override { log.push_back("end"); }
    bool textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange range, const std::string& text) override
    {
        if (text.empty()) {
            log.push_back("delete " + std::to_string(range.length) + " at " + std::to_string(range.location));
            return true;
        }
        bool ok = text.find_first_of("0123456789") == std::string::npos && !(refuseLineBreaks && text == "\n");
        if (!ok)
            log.push_back("refuse " + (text == "\n" ? std::string("line break") : text));
        return ok;
    }
    void textViewDidChange(ui::TextView&) override { ++changes; }
};

struct Shown {
    host::Driver driver;
    std::shared_ptr<ui::TextView> view;
    std::shared_ptr<NoDigits> delegate = std::make_shared<NoDigits>();

    explicit Shown(ui::Rect frame = ui::Rect(20, 80, 280, 120))
        : view(std::make_shared<ui::TextView>(frame))
    {
        auto root = std::make_shared<ui::View>();
        root->setBackgroundColor(ui::Color::fromRGBA8(240, 240, 240));
        view->setFont(ui::Font::systemFontOfSize(17));
        view->setDelegate(delegate);
        view->setAccessibilityIdentifier("note");
        root->addSubview(view);
        driver.showInWindow(root);
    }
    void type(const std::string& text)
    {
        for (char c : text) {
            if (c == '\n')
                driver.pressKey(ui::Key::Return);
            else
                ASSERT_TRUE(driver.typeText(std::string(1, c)).ok());
        }
    }
};

using hosttest::joined;

} // namespace

TEST(TextView, TypingSeveralLinesHonoursTheDelegatesVeto)
{
    Shown s;
    ASSERT_TRUE(s.driver.tapId("note").ok());
    ASSERT_TRUE(s.view->isFirstResponder());
    EXPECT_TRUE(ui::Keyboard::isVisible());
    s.type("Lunch 12 with Sam\nSplit 2 ways");
    EXPECT_EQ(s.view->text(), "Lunch  with Sam\nSplit  ways");
    ASSERT_EQ(s.view->lines().size(), 2u);
    s.driver.pressKey(ui::Key::Backspace);
    s.driver.pressKey(ui::Key::Backspace);
    EXPECT_EQ(s.view->text(), "Lunch  with Sam\nSplit  wa");
    EXPECT_EQ(joined(s.delegate->log), "begin; refuse 1; refuse 2; refuse 2; delete 1 at 26; delete 1 at 25");
    // Every accepted character, the line break among them, and each deletion told the delegate.
    EXPECT_EQ(s.delegate->changes, 29);

    // A delegate that takes Return to mean "done" keeps the text on one line.
    s.delegate->refuseLineBreaks = true;
    s.driver.pressKey(ui::Key::Return);
    EXPECT_EQ(s.view->text(), "Lunch  with Sam\nSplit  wa");
    EXPECT_TRUE(s.view->endEditing(true));
    s.driver.pumpUntilIdle();
    EXPECT_EQ(s.delegate->log.back(), "end");
    EXPECT_FALSE(ui::Keyboard::isVisible());
    ASSERT_TRUE(s.driver.snapshot("textview_typing.png").ok());
}

TEST(TextView, WrapsWordsAndItsContentGrowsAndScrollsWithTheText)
{
    Shown s(ui::Rect(20, 80, 160, 100));
    ASSERT_TRUE(s.driver.tapId("note").ok());
    s.type("a rather long comment about the weekly groceries");
    const auto& lines = s.view->lines();
    ASSERT_GT(lines.size(), 2u);
    // Lines follow each other without gaps, break after a space and never start with one.
    std::size_t next = 0;
    for (const auto& line : lines) {
        EXPECT_EQ(line.start, next);
        EXPECT_NE(s.view->text()[line.start], ' ');
        next = line.end;
    }
    EXPECT_EQ(next, s.view->text().size());
    double lineHeight = s.view->font().lineHeight();
    EXPECT_NEAR(s.view->contentSize().height, double(lines.size()) * lineHeight + 16, 1);
    EXPECT_EQ(s.view->sizeThatFits({ 160, 0 }).height, s.view->contentSize().height);

    // More lines than fit: the content scrolls to keep the caret in view.
    s.type("\n\n\n\nend");
    EXPECT_GT(s.view->contentSize().height, s.view->bounds().height());
    ui::Rect caret = s.view->caretRect();
    EXPECT_GE(caret.minY(), s.view->contentOffset().y);
    EXPECT_LE(caret.maxY(), s.view->contentOffset().y + s.view->bounds().height());
    EXPECT_GT(s.view->contentOffset().y, 0);

    // Up goes to the line above at about the same place, and Down back to the end.
    std::size_t end = s.view->selectedRange().location;
    s.driver.pressKey(ui::Key::Up);
    EXPECT_EQ(s.view->selectedRange().location, end - 4) << "the empty line before \"end\"";
    s.driver.pressKey(ui::Key::Down);
    s.driver.pressKey(ui::Key::End);
    EXPECT_EQ(s.view->selectedRange().location, end);
    // Deleting the text shrinks the content back.
    s.view->setText("one line");
    s.driver.pumpUntilIdle();
    EXPECT_NEAR(s.view->contentSize().height, lineHeight + 16, 1);
    EXPECT_DOUBLE_EQ(s.view->contentOffset().y, 0);
}

TEST(TextView, ReadOnlyAndRefusedViewsTakeNoTyping)
{
    struct Case {
        const char* name;
        bool editable;
        bool allowBeginning;
        bool firstResponder;
    };
    const Case cases[] = {
        { "read-only but selectable", false, true, true },
        { "delegate refuses to begin", true, false, false },
    };
    for (const auto& c : cases) {
        Shown s;
        s.view->setText("Rent for March");
        s.view->setEditable(c.editable);
        s.delegate->allowBeginning = c.allowBeginning;
        ASSERT_TRUE(s.driver.tapId("note").ok()) << c.name;
        EXPECT_EQ(s.view->isFirstResponder(), c.firstResponder) << c.name;
        EXPECT_FALSE(ui::Keyboard::isVisible()) << c.name;
        (void)s.driver.typeText("x");
        s.driver.pressKey(ui::Key::Backspace);
        s.driver.pressKey(ui::Key::Return);
        EXPECT_EQ(s.view->text(), "Rent for March") << c.name;
        EXPECT_EQ(s.delegate->changes, 0) << c.name;
        EXPECT_EQ(joined(s.delegate->log), "") << c.name;
    }
}
