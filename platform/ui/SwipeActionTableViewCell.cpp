#include "platform/ui/SwipeActionTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/SidewaysPan.h"

namespace ui {

namespace {

    constexpr double kTitlePadding = 15; // on each side of a button's title

} // namespace

// Sits on the window while a row is open and closes the row when a touch comes down outside it.
// It never recognizes anything, so the touch goes on to whatever it landed on.
class SwipeActionTableViewCell::OutsideTouch : public GestureRecognizer {
public:
    explicit OutsideTouch(std::weak_ptr<View> cell)
        : cell_(std::move(cell))
    {
        setCancelsTouchesInView(false);
    }

protected:
    void touchesBegan(const TouchSet& touches) override
    {
        (void)touches;
        auto cell = std::static_pointer_cast<SwipeActionTableViewCell>(cell_.lock());
        if (cell && cell->open_ && !cell->bounds().contains(locationInView(cell.get())))
            cell->hideSwipe(true);
        setState(GestureRecognizerState::Failed);
    }

private:
    std::weak_ptr<View> cell_;
};

SwipeActionTableViewCell::SwipeActionTableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier))
{
    for (Side* each : { &left_, &right_ }) {
        each->strip = std::make_shared<View>();
        each->strip->setClipsToBounds(true);
        each->strip->setHidden(true);
        insertSubviewBelow(each->strip, &contentView());
    }
    // The row swipes only when it has buttons.
    pan_ = std::make_shared<detail::SidewaysPan>(
        *this, [this] { return !left_.buttons.empty() || !right_.buttons.empty(); });
    pan_->addTarget([this](GestureRecognizer&) { handlePan(); });
    addGestureRecognizer(pan_);
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->addTarget([this](GestureRecognizer& recognizer) {
        if (recognizer.state() == GestureRecognizerState::Recognized)
            handleContentTap();
    });
    tap->setEnabled(false);
    contentTap_ = tap;
    contentView().addGestureRecognizer(tap);
}

SwipeActionTableViewCell::~SwipeActionTableViewCell()
{
    if (outsideTouch_ && outsideTouch_->view())
        outsideTouch_->view()->removeGestureRecognizer(outsideTouch_.get());
}

void SwipeActionTableViewCell::setLeftButtons(std::vector<SwipeActionButton> buttons)
{
    setButtons(SwipeActionSide::Left, std::move(buttons));
}

void SwipeActionTableViewCell::setRightButtons(std::vector<SwipeActionButton> buttons)
{
    setButtons(SwipeActionSide::Right, std::move(buttons));
}

void SwipeActionTableViewCell::setButtons(SwipeActionSide which, std::vector<SwipeActionButton> buttons)
{
    if (open_ == which)
        hideSwipe(false);
    Side& s = side(which);
    for (auto& view : s.views)
        view->removeFromSuperview();
    s.views.clear();
    s.widths.clear();
    s.buttons = std::move(buttons);
    s.width = 0;
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        auto button = std::make_shared<Button>(ButtonType::Custom);
        button->setTitle(s.buttons[i].title);
        button->setTitleColor(Color::white());
        button->setBackgroundColor(s.buttons[i].color);
        double width = std::max(
            kMinimumButtonWidth, std::ceil(button->titleLabel().sizeThatFits({ 1e6, 1e6 }).width) + 2 * kTitlePadding);
        button->setFrame(Rect(0, 0, width, bounds().height()));
        button->addAction([this, which, i](Control&) { buttonTapped(which, i); }, ControlEvents::TouchUpInside);
        s.strip->addSubview(button);
        s.views.push_back(button);
        s.widths.push_back(width);
        s.width += width;
    }
    setNeedsLayout();
}

const std::vector<std::shared_ptr<Button>>& SwipeActionTableViewCell::buttonViews(SwipeActionSide which) const
{
    return side(which).views;
}

// ---- Opening and closing ----

void SwipeActionTableViewCell::showSwipe(SwipeActionSide which, bool animated)
{
    const Side& s = side(which);
    if (s.buttons.empty())
        return;
    open_ = which;
    contentTap_->setEnabled(true);
    watchOutsideTouches(true);
    slideTo(which == SwipeActionSide::Left ? s.width : -s.width, animated);
}

void SwipeActionTableViewCell::hideSwipe(bool animated)
{
    open_.reset();
    contentTap_->setEnabled(false);
    slideTo(0, animated);
}

void SwipeActionTableViewCell::slideTo(double offset, bool animated)
{
    if (!animated) {
        setContentOffsetX(offset);
        if (!open_)
            watchOutsideTouches(false);
        return;
    }
    std::weak_ptr<View> weak = sharedView();
    Animator::animateWithDuration(
        kAnimationDuration,
        [&] {
            setContentOffsetX(offset);
            layoutIfNeeded();
        },
        [weak](bool) {
            // Taken off the window here, outside the touch handling that may have closed the row.
            auto self = std::static_pointer_cast<SwipeActionTableViewCell>(weak.lock());
            if (self && !self->open_)
                self->watchOutsideTouches(false);
        });
}

void SwipeActionTableViewCell::watchOutsideTouches(bool watch)
{
    Window* current = window();
    View* attached = outsideTouch_ ? outsideTouch_->view() : nullptr;
    if (attached && (!watch || attached != current)) {
        attached->removeGestureRecognizer(outsideTouch_.get());
        outsideTouch_.reset();
    }
    if (!watch || !current || outsideTouch_)
        return;
    outsideTouch_ = std::make_shared<OutsideTouch>(sharedView());
    current->addGestureRecognizer(outsideTouch_);
}

void SwipeActionTableViewCell::didMoveToWindow()
{
    TableViewCell::didMoveToWindow();
    if (!window() && open_)
        hideSwipe(false);
    watchOutsideTouches(open_.has_value());
}

void SwipeActionTableViewCell::handleContentTap()
{
    hideSwipe(true);
}

void SwipeActionTableViewCell::buttonTapped(SwipeActionSide which, std::size_t index)
{
    auto keep = sharedView();
    auto callback = side(which).buttons[index].callback;
    hideSwipe(true);
    if (callback)
        callback(*this);
}

// ---- Dragging ----

void SwipeActionTableViewCell::handlePan()
{
    switch (pan_->state()) {
    case GestureRecognizerState::Began:
        panStartOffset_ = contentOffsetX();
        [[fallthrough]];
    case GestureRecognizerState::Changed: {
        double offset = panStartOffset_ + pan_->translationInView(this).x;
        if ((offset > 0 && left_.buttons.empty()) || (offset < 0 && right_.buttons.empty()))
            offset = 0;
        // Past the buttons the row follows at a third of the finger's speed.
        double limit = offset > 0 ? left_.width : right_.width;
        if (std::abs(offset) > limit)
            offset = std::copysign(limit + (std::abs(offset) - limit) / 3, offset);
        setContentOffsetX(std::clamp(offset, -bounds().width(), bounds().width()));
        break;
    }
    case GestureRecognizerState::Ended: {
        double offset = contentOffsetX();
        if (offset > 0 && offset >= left_.width / 2)
            showSwipe(SwipeActionSide::Left);
        else if (offset < 0 && -offset >= right_.width / 2)
            showSwipe(SwipeActionSide::Right);
        else
            hideSwipe();
        break;
    }
    case GestureRecognizerState::Cancelled:
        hideSwipe();
        break;
    default:
        break;
    }
}

void SwipeActionTableViewCell::prepareForReuse()
{
    hideSwipe(false);
    setLeftButtons({});
    setRightButtons({});
    TableViewCell::prepareForReuse();
}

// ---- Layout ----

void SwipeActionTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    Rect b = bounds();
    double offset = contentOffsetX();
    double shown = std::abs(offset);
    left_.strip->setHidden(offset <= 0);
    right_.strip->setHidden(offset >= 0);
    left_.strip->setFrame(Rect(0, 0, offset > 0 ? shown : 0, b.height()));
    right_.strip->setFrame(Rect(b.width() - (offset < 0 ? shown : 0), 0, offset < 0 ? shown : 0, b.height()));
    // From the row's edge inwards; pulled further than the buttons, the innermost one widens.
    double x = 0;
    for (std::size_t i = 0; i < left_.views.size(); ++i) {
        double width = left_.widths[i];
        if (i + 1 == left_.views.size())
            width = std::max(width, shown - x);
        left_.views[i]->setFrame(Rect(x, 0, width, b.height()));
        x += width;
    }
    double right = offset < 0 ? shown : 0;
    for (std::size_t i = 0; i < right_.views.size(); ++i) {
        double width = right_.widths[i];
        if (i + 1 == right_.views.size())
            width = std::max(width, right);
        right_.views[i]->setFrame(Rect(right - width, 0, width, b.height()));
        right -= width;
    }
}

} // namespace ui
