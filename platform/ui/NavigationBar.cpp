#include "platform/ui/NavigationBar.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/gfx/Context.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/detail/FollowAppearance.h"
#include "platform/ui/detail/TitleButton.h"

namespace ui {

namespace {

    constexpr double kEdgeMargin = 8;
    constexpr double kItemSpacing = 8;
    constexpr double kNavigationTitleFontSize = 17;
    constexpr double kButtonFontSize = 17;
    const Color kDefaultBarColor = Color::fromRGBA8(248, 248, 248);
    const Color kTranslucentBarColor = Color::fromRGBA8(248, 248, 248, 235);
    const Color kShadowColor = Color::black().withAlpha(0.3);
    constexpr double kShadowHeight = 0.5;

} // namespace

NavigationBar::NavigationBar(const Rect& frame)
    : View(frame)
{
    const auto& defaults = Appearance::navigationBar();
    takenAppearance_ = defaults;
    barTintColor_ = defaults.barTintColor;
    titleAttributes_ = defaults.titleTextAttributes;
    translucent_ = defaults.translucent.value_or(true);
    showsShadow_ = defaults.showsShadow.value_or(true);
    if (defaults.backgroundColor)
        setBackgroundColor(*defaults.backgroundColor);
    if (defaults.tintColor)
        setTintColor(defaults.tintColor);
    if (defaults.borderColor)
        layer().setBorderColor(*defaults.borderColor);
    // Its items may fill its height (a back button as tall as the bar): their rings are kept
    // inside the bar, not across its lower edge over the screen below.
    setClipsToBounds(true);

    titleLabel_ = std::make_shared<detail::TitleButton>("", titleFont());
    titleLabel_->setUserInteractionEnabled(false);
    backButton_ = std::make_shared<detail::TitleButton>("", Font::systemFontOfSize(kButtonFontSize));
    backButton_->setShowsBackChevron(true);
    backButton_->setAlignment(gfx::TextAlignment::Left);
    backButton_->addAction(
        [this](Control&) {
            if (backAction_)
                backAction_();
        },
        ControlEvents::TouchUpInside);
    setTitleTextAttributes(titleAttributes_);
}

NavigationBar::~NavigationBar() = default;

Font NavigationBar::titleFont() const
{
    return titleAttributes_.font.value_or(Font::systemFontOfSize(kNavigationTitleFontSize, gfx::FontWeight::Semibold));
}

void NavigationBar::setItems(NavigationItem* top, NavigationItem* previous)
{
    top_ = top;
    previous_ = previous;
    rebuild();
}

View* NavigationBar::backButton() const
{
    return backButton_->superview() ? backButton_.get() : nullptr;
}

void NavigationBar::setBarTintColor(std::optional<Color> color)
{
    if (color == barTintColor_)
        return;
    barTintColor_ = color;
    setNeedsDisplay();
}

void NavigationBar::setTitleTextAttributes(TitleTextAttributes attributes)
{
    if (attributes == titleAttributes_)
        return;
    titleAttributes_ = std::move(attributes);
    titleLabel_->setFont(titleFont());
    titleLabel_->setTitleColor(titleAttributes_.color.value_or(Color::black()));
    setNeedsLayout();
}

void NavigationBar::setTranslucent(bool translucent)
{
    if (translucent == translucent_)
        return;
    translucent_ = translucent;
    setNeedsDisplay();
}

void NavigationBar::setShowsShadow(bool shows)
{
    if (shows == showsShadow_)
        return;
    showsShadow_ = shows;
    setNeedsDisplay();
}

// Puts the views of the current items into the bar; layoutSubviews places them.
void NavigationBar::rebuild()
{
    for (auto& view : shownItems_) {
        if (view->superview() == this)
            view->removeFromSuperview();
    }
    shownItems_.clear();
    auto show = [this](const std::shared_ptr<View>& view) {
        if (!view)
            return;
        addSubview(view);
        shownItems_.push_back(view);
    };
    if (!top_) {
        setNeedsLayout();
        return;
    }
    if (top_->titleView()) {
        show(top_->titleView());
    } else {
        titleLabel_->setTitle(top_->title());
        show(titleLabel_);
    }
    bool hasLeftItems = !top_->leftBarButtonItems().empty();
    bool showsBack = previous_ && !top_->hidesBackButton() && (!hasLeftItems || top_->leftItemsSupplementBackButton());
    if (showsBack) {
        // A back item that is only a title lends the title to the bar's own back button, which
        // keeps its chevron and goes back when tapped; any other back item shows as it is.
        auto* titledBack = dynamic_cast<BarButtonItem*>(previous_->backBarButtonItem().get());
        if (titledBack && (titledBack->customView() || titledBack->image() || titledBack->title().empty()))
            titledBack = nullptr;
        if (previous_->backBarButtonItem() && !titledBack) {
            show(previous_->backBarButtonItem());
        } else {
            std::string title = titledBack              ? titledBack->title()
                : !previous_->backButtonTitle().empty() ? previous_->backButtonTitle()
                : !previous_->title().empty()           ? previous_->title()
                                                        : base::L("Back");
            backButton_->setTitle(title);
            show(backButton_);
        }
    }
    for (auto& item : top_->leftBarButtonItems())
        show(item);
    for (auto& item : top_->rightBarButtonItems())
        show(item);
    setNeedsLayout();
}

void NavigationBar::followAppearance()
{
    if (settledGeneration_ == Appearance::generation() || !window())
        return;
    settledGeneration_ = Appearance::generation();
    const auto& taken = takenAppearance_;
    const auto& now = Appearance::navigationBar();
    detail::followDefault(barTintColor_, taken.barTintColor, now.barTintColor);
    detail::followDefault(translucent_, taken.translucent, now.translucent, true);
    detail::followDefault(showsShadow_, taken.showsShadow, now.showsShadow, true);
    Color background = backgroundColor();
    if (detail::followDefault(background, taken.backgroundColor, now.backgroundColor, Color::clear()))
        setBackgroundColor(background);
    auto tint = ownTintColor();
    if (detail::followDefault(tint, taken.tintColor, now.tintColor))
        setTintColor(tint);
    Color border = layer().borderColor();
    if (detail::followDefault(border, taken.borderColor, now.borderColor, Color::black()))
        layer().setBorderColor(border);
    if (taken.titleTextAttributes.color != now.titleTextAttributes.color
        || taken.titleTextAttributes.font != now.titleTextAttributes.font) {
        if (detail::operator==(titleAttributes_, taken.titleTextAttributes))
            setTitleTextAttributes(now.titleTextAttributes);
    }
    takenAppearance_ = now;
    setNeedsDisplay();
}

// An item that states no size of its own (a custom button whose look is all subviews) keeps the
// size it was made with, so that it can be seen and tapped where it is drawn.
Size NavigationBar::itemSize(const View& item) const
{
    Size size = item.sizeThatFits({ bounds().width(), kContentHeight });
    if (size.width <= 0 || size.height <= 0)
        size = item.bounds().size;
    size.height = std::min(size.height, kContentHeight);
    return size;
}

void NavigationBar::layoutSubviews()
{
    followAppearance();
    if (!top_)
        return;
    double top = bounds().height() - kContentHeight;
    auto place = [&](View& view, double x) {
        Size size = itemSize(view);
        view.setFrame(Rect(x, top + (kContentHeight - size.height) / 2, size.width, size.height));
        return size.width;
    };

    double left = kEdgeMargin;
    auto placeLeft = [&](View& view) { left += place(view, left) + kItemSpacing; };
    for (auto& view : shownItems_) {
        if (view.get() == backButton_.get() || (previous_ && view == previous_->backBarButtonItem()))
            placeLeft(*view);
    }
    for (auto& item : top_->leftBarButtonItems())
        placeLeft(*item);

    double right = bounds().width() - kEdgeMargin;
    for (auto& item : top_->rightBarButtonItems()) {
        right -= place(*item, right - itemSize(*item).width) + kItemSpacing;
    }

    // The title is centred on the bar when it fits between the items, else in the room left.
    View& title = top_->titleView() ? *top_->titleView() : static_cast<View&>(*titleLabel_);
    Size size = title.sizeThatFits({ bounds().width(), kContentHeight });
    double room = std::max(0.0, right - left);
    double width = std::min(size.width, room);
    double x = std::clamp((bounds().width() - width) / 2, left, std::max(left, right - width));
    double height = std::min(size.height, kContentHeight);
    title.setFrame(Rect(x, top + (kContentHeight - height) / 2, width, height));
}

void NavigationBar::draw(gfx::Context& context, const Rect&)
{
    Color fill = barTintColor_.value_or(translucent_ ? kTranslucentBarColor : kDefaultBarColor);
    context.fillRect(bounds(), fill);
    if (showsShadow_)
        context.fillRect(Rect(0, bounds().height() - kShadowHeight, bounds().width(), kShadowHeight), kShadowColor);
}

void NavigationBar::didMoveToWindow()
{
    if (settledGeneration_ != Appearance::generation() && window())
        setNeedsLayout();
}

} // namespace ui
