#include "platform/ui/TabBar.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/TabBarItem.h"

namespace ui {

namespace {

    const Color kDefaultBackground = Color::fromRGBA8(248, 248, 248);
    const Color kDefaultNormalItem = Color::withWhite(0.56);
    const Color kTopLineColor = Color::black().withAlpha(0.3);
    constexpr double kTopLineHeight = 0.5;
    constexpr double kIconSize = 25;
    constexpr double kIconTop = 5;
    constexpr double kTabTitleFontSize = 10;
    constexpr double kTitleBottom = 3; // room under the title's line

    Font tabTitleFont()
    {
        return Font::systemFontOfSize(kTabTitleFontSize, gfx::FontWeight::Medium);
    }

    // Where a tab's title goes in a button of `bounds`: the line at the bottom.
    Rect tabTitleRectIn(const Rect& bounds)
    {
        double lineHeight = tabTitleFont().lineHeight();
        return Rect(0, bounds.height() - lineHeight - kTitleBottom, bounds.width(), lineHeight);
    }

    // One tab: the item's icon (selected image while selected) centred above its title.
    class TabButton : public Control {
    public:
        TabButton(const TabBar& bar, const TabBarItem& item)
            : bar_(bar)
            , item_(item)
        {
        }

        std::string accessibilityLabel() const override { return item_.accessibilityLabel(); }

        void draw(gfx::Context& context, const Rect&) override
        {
            Color color = bar_.itemColor(isSelected());
            const auto& image = isSelected() ? item_.selectedImage() : item_.image();
            bool hasTitle = !item_.title().empty();
            if (image) {
                // An item without a title centres its icon in the whole button.
                double top = hasTitle ? kIconTop : (bounds().height() - kIconSize) / 2;
                Rect iconRect((bounds().width() - kIconSize) / 2, top, kIconSize, kIconSize);
                bool original = image->renderingMode() == ImageRenderingMode::AlwaysOriginal;
                image->draw(context, iconRect, original ? std::nullopt : std::optional<Color>(color));
            }
            if (!hasTitle)
                return;
            gfx::TextStyle style;
            style.font = tabTitleFont().description();
            style.color = color;
            style.alignment = gfx::TextAlignment::Center;
            style.truncation = gfx::Truncation::Tail;
            context.drawText(item_.title(), tabTitleRectIn(bounds()), style);
        }

    private:
        const TabBar& bar_;
        const TabBarItem& item_;
    };

} // namespace

TabBar::TabBar(const Rect& frame)
    : View(frame)
{
    // The fill is the view's background: a frame then knows the bar paints its area opaque and
    // keeps its pixels while a list scrolls under it (see DamageTracker::collectFrame).
    setBackgroundColor(kDefaultBackground);
}

TabBar::~TabBar() = default;

void TabBar::setItems(std::vector<TabBarItem*> items)
{
    items_ = std::move(items);
    if (selected_ && *selected_ >= items_.size())
        selected_.reset();
    rebuild();
}

void TabBar::rebuild()
{
    for (auto& button : buttons_)
        button->removeFromSuperview();
    buttons_.clear();
    for (std::size_t index = 0; index < items_.size(); ++index) {
        auto button = std::make_shared<TabButton>(*this, *items_[index]);
        button->setSelected(selected_ == index);
        button->addAction(
            [this, index](Control&) {
                if (onTap_)
                    onTap_(index);
            },
            ControlEvents::TouchUpInside);
        items_[index]->setChangeHandler([raw = button.get()] { raw->setNeedsDisplay(); });
        addSubview(button);
        buttons_.push_back(std::move(button));
    }
    setNeedsLayout();
}

void TabBar::setSelectedIndex(std::optional<std::size_t> index)
{
    if (index && *index >= items_.size())
        index.reset();
    selected_ = index;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        static_cast<Control&>(*buttons_[i]).setSelected(selected_ == i);
}

View* TabBar::itemView(std::size_t index) const
{
    return index < buttons_.size() ? buttons_[index].get() : nullptr;
}

void TabBar::setStandardAppearance(TabBarAppearance appearance)
{
    if (appearance == standard_)
        return;
    standard_ = std::move(appearance);
    setBackgroundColor(standard_.backgroundColor.value_or(kDefaultBackground));
    setNeedsDisplay();
    for (auto& button : buttons_)
        button->setNeedsDisplay();
}

Rect TabBar::titleRect(std::size_t index) const
{
    if (index >= buttons_.size())
        return {};
    const Rect button = buttons_[index]->frame();
    return tabTitleRectIn(buttons_[index]->bounds()).offsetBy(button.minX(), button.minY());
}

Font TabBar::titleFont()
{
    return tabTitleFont();
}

Color TabBar::itemColor(bool selected) const
{
    if (selected)
        return standard_.selectedItemColor.value_or(tintColor());
    return standard_.normalItemColor.value_or(kDefaultNormalItem);
}

void TabBar::layoutSubviews()
{
    if (buttons_.empty())
        return;
    double width = bounds().width() / double(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame(Rect(width * double(i), 0, width, kContentHeight));
}

void TabBar::draw(gfx::Context& context, const Rect&)
{
    context.fillRect(Rect(0, 0, bounds().width(), kTopLineHeight), kTopLineColor);
}

} // namespace ui
