#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "history/HistoryRow.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/Color.h"

namespace ui {
class View;
}
class HistorySwipeTableViewCell;
class HistoryViewControllerObserver;

// What History and the recent list share about their transaction rows: the icon tiles' colours,
// the row set-up with its left swipe, the view behind a swiped row and the delete question.
// Main thread.
namespace transactionrows {

inline constexpr double kEstimatedRowHeight = 140;

// Red, yellow, violet and blue at 0.15, for row r at r mod 4.
std::array<ui::Color, 4> iconColors();

// The view shown behind a row being swiped: the image over the text, white.
std::shared_ptr<ui::View> getSwipeView(const std::string& text, const char* image);

// Fills the cell for `row` at `index`: formatter, colours, tags, observer, values, and the left
// swipe past the first trigger, which calls `swiped`.
void configure(HistorySwipeTableViewCell& cell, const HistoryRow& row, int index,
    const std::array<ui::Color, 4>& colors, const std::shared_ptr<base::NumberFormatter>& formatter,
    std::weak_ptr<HistoryViewControllerObserver> observer, std::function<void()> swiped);

// Asks "Do you want to delete the transaction"; Ok runs `confirmed`, Cancel `cancelled`.
void askToDelete(std::function<void()> confirmed, std::function<void()> cancelled);

} // namespace transactionrows
