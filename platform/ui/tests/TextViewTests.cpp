// Text views: the line layout after edits, and what an edit costs in a long text.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/DrawCounts.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"

namespace textviewtests {

using namespace ui;
using namespace ui::testing;

namespace {

    std::string describe(const std::vector<TextView::Line>& lines)
    {
        std::string text;
        for (const auto& line : lines)
            text += std::to_string(line.start) + "-" + std::to_string(line.end) + " ";
        return text;
    }

    // The lines a fresh view of the same width and font makes of `text`: the slow, obvious layout.
    std::string freshLayout(const std::string& text, double width)
    {
        auto fresh = std::make_shared<TextView>(Rect(0, 0, width, 200));
        fresh->setText(text);
        return describe(fresh->lines());
    }

    struct Editing {
        std::shared_ptr<Window> window = showWindow();
        std::shared_ptr<TextView> view = std::make_shared<TextView>(Rect(0, 0, 200, 200));

        Editing()
        {
            window->addSubview(view);
            EXPECT_TRUE(view->becomeFirstResponder());
        }
    };

    // Median seconds a key takes, typed at the end of the text.
    double medianKeySeconds(TextView& view, int keys)
    {
        std::vector<double> seconds;
        for (int i = 0; i < keys; ++i) {
            auto start = std::chrono::steady_clock::now();
            view.insertText(i % 6 == 5 ? " " : "e");
            view.layoutIfNeeded();
            (void)view.lines();
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(seconds.begin(), seconds.end());
        return seconds[seconds.size() / 2];
    }

} // namespace

// An edit lays out again only the lines it can change; the result must be the layout a fresh view
// makes of the same text, whatever the edit: typing, spaces and line breaks, deleting, replacing a
// selection that spans lines, at the start, the middle and the end.
TEST(TextView, LinesAfterEachEditMatchAFreshLayout)
{
    Editing editing;
    auto& view = *editing.view;
    std::mt19937 random(7);
    const std::vector<std::string> pieces { "a", "word", " ", "  ", "\n", "\n\n",
        "longerwordthatwillnotfitonalineofitsown", "é", "two words" };
    for (int step = 0; step < 400; ++step) {
        const std::size_t size = view.text().size();
        std::size_t at = size == 0 ? 0 : random() % (size + 1);
        int action = int(random() % 4);
        if (action == 3 && size > 0) {
            std::size_t length = std::min<std::size_t>(size - at, random() % 40);
            view.setSelectedRange({ at, length });
            view.insertText(pieces[random() % pieces.size()]); // replaces the selection
        } else if (action == 2 && size > 0) {
            view.setSelectedRange({ at, 0 });
            view.deleteBackward();
        } else {
            view.setSelectedRange({ at, 0 });
            view.insertText(pieces[random() % pieces.size()]);
        }
        ASSERT_EQ(describe(view.lines()), freshLayout(view.text(), 200))
            << "after step " << step << " on \"" << view.text() << "\"";
    }
}

// Each key in a 2,000-character comment used to lay the whole text out again (a key took a seventh
// of a second and a fast burst kept the app busy for a minute and a half).
TEST(TextView, AKeyInALongTextCostsAboutWhatItCostsInAShortOne)
{
    Editing shortText;
    shortText.view->insertText("A short comment ");
    shortText.view->layoutIfNeeded();

    Editing longText;
    std::string words;
    while (words.size() < 2000)
        words += "another word of the long comment ";
    longText.view->insertText(words);
    longText.view->layoutIfNeeded();
    ASSERT_GT(longText.view->lines().size(), 50u);

    // Timed in turns, the best turn of each: a busy machine slows a turn, not the cost of a key.
    double shortKey = 1e9;
    double longKey = 1e9;
    for (int turn = 0; turn < 5; ++turn) {
        shortKey = std::min(shortKey, medianKeySeconds(*shortText.view, 15));
        longKey = std::min(longKey, medianKeySeconds(*longText.view, 15));
    }

    std::cout << "median per key: short text " << shortKey * 1000 << " ms, 2,000 characters " << longKey * 1000
              << " ms\n";
    EXPECT_LT(longKey, 4 * shortKey + 0.0005) << "short " << shortKey * 1000 << " ms, long " << longKey * 1000 << " ms";
}

// A pasted note of 64 KiB without a space: the word is broken between characters, each line as
// full as the line before it (the same few letters over and over), no character cut in two, and a
// line costs what it costs in a short word: wrapping laid out the whole rest of the word again for
// each line, which took many seconds. The text laid out is counted, so that the cost shows on a
// word of 8 KiB before the long one is set.
TEST(TextView, AWordLongerThanALineBreaksBetweenCharacters)
{
    auto wordOf = [](std::size_t bytes) {
        std::string word;
        while (word.size() + 9 <= bytes)
            word += "Receipt\xC3\xA9";
        return word + std::string("Receipt").substr(0, bytes - word.size());
    };
    // Bytes laid out to set `text` in a fresh view, and its lines.
    auto bytesToSet = [](const std::string& text, std::vector<TextView::Line>* lines) {
        Editing editing;
        const auto before = DrawCounts::current().textBytesLaidOut;
        editing.view->insertText(text);
        editing.view->layoutIfNeeded();
        if (lines)
            *lines = editing.view->lines();
        return DrawCounts::current().textBytesLaidOut - before;
    };
    // Each line is laid out a few times over (the parts of the word that reach past it, then the
    // line itself); laying out the rest of the word for each line costs hundreds of times the text.
    constexpr std::uint64_t kMostPerByte = 16;
    const std::string shorter = wordOf(8192);
    const auto shorterCost = bytesToSet(shorter, nullptr);
    ASSERT_LE(shorterCost, kMostPerByte * shorter.size())
        << "laid out " << shorterCost << " bytes to set a word of " << shorter.size()
        << ": each line should cost about what the line holds";

    const std::string word = wordOf(65536);
    std::vector<TextView::Line> lines;
    const auto cost = bytesToSet(word, &lines);
    EXPECT_LE(cost, kMostPerByte * word.size()) << "laid out " << cost << " bytes to set a word of " << word.size();

    ASSERT_GT(lines.size(), 500u);
    std::size_t at = 0;
    std::vector<std::size_t> lengths;
    for (const auto& line : lines) {
        ASSERT_EQ(line.start, at);
        ASSERT_GT(line.end, line.start);
        ASSERT_NE(static_cast<unsigned char>(word[line.start]) & 0xC0, 0x80) << "a character cut at " << line.start;
        lengths.push_back(line.end - line.start);
        at = line.end;
    }
    EXPECT_EQ(at, word.size());
    lengths.pop_back(); // the last line holds what is left
    auto [shortest, longest] = std::minmax_element(lengths.begin(), lengths.end());
    EXPECT_LE(*longest - *shortest, 4u) << "lines of " << *shortest << " to " << *longest << " bytes";
}

} // namespace textviewtests
