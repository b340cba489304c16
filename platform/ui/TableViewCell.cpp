#include "platform/ui/TableViewCell.h"

#include <algorithm>
#include <optional>

#include "platform/gfx/Context.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Chrome.h"
#include "platform/ui/TableView.h"
#include "platform/ui/detail/FollowAppearance.h"

namespace ui {

namespace {

    constexpr double kCellMargin = 15; // left edge to the first content, and around the accessory
    constexpr double kImageGap = 15; // between the image and the text
    constexpr double kTextPadding = 10; // above and below the built-in labels of a self-sized row
    constexpr double kValueGap = 8; // between a Value1 cell's text and its detail
    constexpr Size kChevronSize = { 8, 13 };
    constexpr Size kCheckmarkSize = { 14, 11 };
    constexpr double kGripWidth = 44;
    constexpr double kSelectionFadeDuration = 0.25;
    constexpr Color kSelectedGray = Color::fromRGBA8(209, 209, 214);
    constexpr Color kDetailGray = Color::fromRGBA8(142, 142, 147);
    constexpr Color kChevronGray = Color::fromRGBA8(196, 196, 199);

    // The view behind an accessory type: draws the chevron or the tick.
    class AccessoryMark : public View {
    public:
        explicit AccessoryMark(TableViewCellAccessoryType type)
            : View(Rect({ 0, 0 }, type == TableViewCellAccessoryType::Checkmark ? kCheckmarkSize : kChevronSize))
            , type_(type)
        {
            setUserInteractionEnabled(false);
        }
        void draw(gfx::Context& context, const Rect&) override
        {
            if (type_ == TableViewCellAccessoryType::Checkmark)
                chrome::drawCheckmark(context, bounds(), tintColor());
            else
                chrome::drawChevron(context, bounds(), kChevronGray, ChevronDirection::Right);
        }

    private:
        TableViewCellAccessoryType type_;
    };

    // How much `view` would have to grow in height for its content, when it stretches with its
    // superview's height and that superview grows `widthChange` wider: a label of several lines by
    // its wrapped text, a container by what its stretching subviews need. Nothing when the view
    // does not stretch or holds nothing that asks.
    std::optional<double> neededGrowth(const View& view, double widthChange)
    {
        if (!contains(view.autoresizingMask(), AutoresizingMask::FlexibleHeight) || view.isHidden())
            return std::nullopt;
        double ownChange = contains(view.autoresizingMask(), AutoresizingMask::FlexibleWidth) ? widthChange : 0;
        // Text that wraps asks for its height; a one-line label or any other view keeps the room
        // the layout gives it.
        if (auto* label = dynamic_cast<const Label*>(&view); label && label->numberOfLines() != 1) {
            double width = std::max(0.0, view.bounds().width() + ownChange);
            return label->sizeThatFits({ width, 0 }).height - view.bounds().height();
        }
        std::optional<double> growth;
        for (const auto& subview : view.subviews()) {
            if (auto needed = neededGrowth(*subview, ownChange); needed && (!growth || *needed > *growth))
                growth = needed;
        }
        return growth;
    }

} // namespace

// Three short bars: the handle a row is dragged by while the table edits.
class TableViewCell::Grip : public View {
public:
    Grip() { setUserInteractionEnabled(false); }
    void draw(gfx::Context& context, const Rect&) override
    {
        Rect b = bounds();
        for (int i = -1; i <= 1; ++i)
            context.fillRect(
                Rect(b.midX() - 9, b.midY() + i * 5 - 0.75, 18, 1.5), kChevronGray.adjustedBrightness(0.8));
    }
};

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, kDefaultHeight))
    , style_(style)
    , reuseIdentifier_(std::move(reuseIdentifier))
    , contentView_(std::make_shared<View>())
    , imageView_(std::make_shared<ImageView>())
    , textLabel_(std::make_shared<Label>())
    , detailTextLabel_(std::make_shared<Label>())
    , separator_(std::make_shared<View>())
    , grip_(std::make_shared<Grip>())
{
    // Content slid sideways (a swiped row) must not show outside the row.
    setClipsToBounds(true);
    const auto& appearance = Appearance::tableViewCell();
    takenAppearance_ = appearance;
    setBackgroundColor(appearance.backgroundColor.value_or(Color::white()));
    textLabel_->setFont(appearance.textLabelFont.value_or(Font::systemFontOfSize(17)));
    textLabel_->setHighlightedTextColor(appearance.textLabelHighlightedTextColor);
    detailTextLabel_->setFont(appearance.detailTextLabelFont.value_or(defaultDetailFont()));
    detailTextLabel_->setTextColor(style == TableViewCellStyle::Subtitle ? Color::black() : kDetailGray);
    detailTextLabel_->setHighlightedTextColor(appearance.detailTextLabelHighlightedTextColor);
    if (style == TableViewCellStyle::Value1)
        detailTextLabel_->setTextAlignment(TextAlignment::Right);
    imageView_->setContentMode(ContentMode::Center);

    if (appearance.selectedBackgroundColor) {
        selectedBackgroundView_ = std::make_shared<View>();
        selectedBackgroundView_->setBackgroundColor(*appearance.selectedBackgroundColor);
    }
    // The content view covers the cell from the start and follows its size, so that content added
    // before the first layout (an interface file's) stretches with the cell.
    contentView_->setFrame(bounds());
    contentView_->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    addSubview(contentView_);
    contentView_->addSubview(imageView_);
    contentView_->addSubview(textLabel_);
    contentView_->addSubview(detailTextLabel_);
    grip_->setHidden(true);
    addSubview(grip_);
    separator_->setHidden(true);
    separator_->setUserInteractionEnabled(false);
    addSubview(separator_);
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    if (type == accessoryType_)
        return;
    accessoryType_ = type;
    if (accessoryMark_)
        accessoryMark_->removeFromSuperview();
    accessoryMark_ = type == TableViewCellAccessoryType::None ? nullptr : std::make_shared<AccessoryMark>(type);
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view)
{
    if (view == accessoryView_)
        return;
    if (accessoryView_ && accessoryView_->superview() == this)
        accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    selectionStyle_ = style;
    showSelection(false);
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view)
{
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_)
        insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    if (selectedBackgroundView_)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    showSelection(false);
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    showSelection(animated);
}

void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    showSelection(animated);
}

void TableViewCell::showSelection(bool animated)
{
    bool shown = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    textLabel_->setHighlighted(shown);
    detailTextLabel_->setHighlighted(shown);
    imageView_->setHighlighted(shown);
    if (!shown && !selectedBackgroundView_)
        return;
    if (!selectedBackgroundView_) {
        selectedBackgroundView_ = std::make_shared<View>();
        selectedBackgroundView_->setBackgroundColor(kSelectedGray);
    }
    auto& view = *selectedBackgroundView_;
    if (view.superview() != this) {
        view.setAlpha(0);
        insertSubviewBelow(selectedBackgroundView_, contentView_.get());
        setNeedsLayout();
    }
    auto apply = [&view, shown] { view.setAlpha(shown ? 1 : 0); };
    // The fade moves nothing: input is not held for it.
    if (animated)
        Animator::animateWithDuration(kSelectionFadeDuration, 0, AnimationOptions::AllowUserInteraction, apply);
    else
        Animator::performWithoutAnimation(apply);
}

void TableViewCell::setSeparator(bool shown, Color color, EdgeInsets inset)
{
    separator_->setHidden(!shown);
    separator_->setBackgroundColor(color);
    if (inset != separatorInset_) {
        separatorInset_ = inset;
        setNeedsLayout();
    }
}

void TableViewCell::setShowsReorderControl(bool shows)
{
    if (shows == showsReorderControl_)
        return;
    showsReorderControl_ = shows;
    grip_->setHidden(!shows);
    setNeedsLayout();
}

Rect TableViewCell::reorderControlRect() const
{
    if (!showsReorderControl_)
        return {};
    return Rect(bounds().width() - kGripWidth, 0, kGripWidth, bounds().height());
}

void TableViewCell::setContentOffsetX(double offset)
{
    if (offset == contentOffsetX_)
        return;
    contentOffsetX_ = offset;
    setNeedsLayout();
    layoutIfNeeded();
}

void TableViewCell::prepareForReuse()
{
    Animator::removeAllAnimations(*this);
    selected_ = false;
    highlighted_ = false;
    showSelection(false);
    setContentOffsetX(0);
    setHidden(false);
    setAlpha(1);
    setTransform({});
}

std::string TableViewCell::accessibilityLabel() const
{
    if (!View::accessibilityLabel().empty())
        return View::accessibilityLabel();
    std::string label = textLabel_->text();
    if (!detailTextLabel_->text().empty())
        label += (label.empty() ? "" : ", ") + detailTextLabel_->text();
    return label;
}

void TableViewCell::draw(gfx::Context&, const Rect&) { }

namespace {

    // The table showing `cell` and the row it shows there, while it shows one.
    std::optional<std::pair<const TableView*, IndexPath>> shownRow(const TableViewCell& cell)
    {
        for (View* at = cell.superview(); at; at = at->superview()) {
            auto* table = dynamic_cast<const TableView*>(at);
            if (!table)
                continue;
            auto indexPath = table->indexPathForCell(cell);
            if (!indexPath)
                return std::nullopt;
            return std::pair { table, *indexPath };
        }
        return std::nullopt;
    }

} // namespace

std::string TableViewCell::rowIdentity() const
{
    auto row = shownRow(*this);
    return row ? row->first->identityForRow(row->second) : std::string();
}

std::string TableViewCell::rowName() const
{
    if (!shownRow(*this))
        return {};
    // A row that sets no words of its own in its built-in labels shows them in labels it added.
    auto name = accessibilityLabel();
    return name.empty() ? shownTexts() : name;
}

int TableViewCell::rowIndex() const
{
    auto row = shownRow(*this);
    return row ? row->first->rowIndexOf(row->second) : -1;
}

// ---- Layout ----

Rect TableViewCell::accessoryRect() const
{
    Size size;
    if (accessoryView_)
        size = accessoryView_->bounds().size;
    else if (accessoryType_ == TableViewCellAccessoryType::Checkmark)
        size = kCheckmarkSize;
    else if (accessoryType_ == TableViewCellAccessoryType::DisclosureIndicator)
        size = kChevronSize;
    else
        return {};
    double right = bounds().width() - kCellMargin - (showsReorderControl_ ? kGripWidth : 0);
    return Rect(right - size.width + contentOffsetX_, (bounds().height() - size.height) / 2, size.width, size.height);
}

Font TableViewCell::defaultDetailFont() const
{
    return Font::systemFontOfSize(style_ == TableViewCellStyle::Subtitle ? 12 : 17);
}

void TableViewCell::followAppearance()
{
    if (settledGeneration_ == Appearance::generation() || !window())
        return;
    settledGeneration_ = Appearance::generation();
    const auto& taken = takenAppearance_;
    const auto& now = Appearance::tableViewCell();
    Color background = backgroundColor();
    if (detail::followDefault(background, taken.backgroundColor, now.backgroundColor, Color::white()))
        setBackgroundColor(background);
    Font font = textLabel_->font();
    if (detail::followDefault(font, taken.textLabelFont, now.textLabelFont, Font::systemFontOfSize(17)))
        textLabel_->setFont(font);
    font = detailTextLabel_->font();
    if (detail::followDefault(font, taken.detailTextLabelFont, now.detailTextLabelFont, defaultDetailFont()))
        detailTextLabel_->setFont(font);
    auto highlighted = textLabel_->highlightedTextColor();
    if (detail::followDefault(highlighted, taken.textLabelHighlightedTextColor, now.textLabelHighlightedTextColor))
        textLabel_->setHighlightedTextColor(highlighted);
    highlighted = detailTextLabel_->highlightedTextColor();
    if (detail::followDefault(
            highlighted, taken.detailTextLabelHighlightedTextColor, now.detailTextLabelHighlightedTextColor))
        detailTextLabel_->setHighlightedTextColor(highlighted);
    // The selected background: the one made from the defaults follows them; one the app gave stays.
    bool madeFromDefaults = taken.selectedBackgroundColor
        ? selectedBackgroundView_ && selectedBackgroundView_->backgroundColor() == *taken.selectedBackgroundColor
        : !selectedBackgroundView_ || selectedBackgroundView_->backgroundColor() == kSelectedGray;
    if (madeFromDefaults && taken.selectedBackgroundColor != now.selectedBackgroundColor) {
        if (now.selectedBackgroundColor) {
            if (!selectedBackgroundView_)
                selectedBackgroundView_ = std::make_shared<View>();
            selectedBackgroundView_->setBackgroundColor(*now.selectedBackgroundColor);
        } else if (selectedBackgroundView_) {
            selectedBackgroundView_->setBackgroundColor(kSelectedGray);
        }
        showSelection(false);
    }
    takenAppearance_ = now;
}

void TableViewCell::layoutSubviews()
{
    followAppearance();
    Rect b = bounds();
    if (backgroundView_)
        backgroundView_->setFrame(b);
    if (selectedBackgroundView_)
        selectedBackgroundView_->setFrame(b);

    // The accessory: the app's view, else the mark of the accessory type.
    Rect accessory = accessoryRect();
    std::shared_ptr<View> shown = accessoryView_ ? accessoryView_ : accessoryMark_;
    if (accessoryView_ && accessoryMark_ && accessoryMark_->superview() == this)
        accessoryMark_->removeFromSuperview();
    if (shown) {
        if (shown->superview() != this)
            insertSubviewAbove(shown, contentView_.get());
        shown->setFrame(accessory);
    }

    double contentRight = accessory.isEmpty() ? b.width() - (showsReorderControl_ ? kGripWidth : 0) + contentOffsetX_
                                              : accessory.minX() - (kCellMargin - 5);
    contentView_->setFrame(Rect(contentOffsetX_, 0, std::max(0.0, contentRight - contentOffsetX_), b.height()));
    grip_->setFrame(reorderControlRect());
    separator_->setFrame(Rect(separatorInset_.left, b.height() - chrome::kHairline,
        std::max(0.0, b.width() - separatorInset_.left - separatorInset_.right), chrome::kHairline));
    layoutContent();
}

Size TableViewCell::sizeThatFits(Size size) const
{
    const double width = size.width > 0 ? size.width : bounds().width();
    const double widthChange = width - bounds().width();
    const double contentWidth = std::max(0.0, contentView_->bounds().width() + widthChange);

    // 1. The built-in labels, laid out as layoutContent does.
    double builtIn = 0;
    bool hasText = !textLabel_->text().empty();
    bool hasDetail = !detailTextLabel_->text().empty() && style_ != TableViewCellStyle::Default;
    if (hasText || hasDetail) {
        double x = kCellMargin;
        if (imageView_->image())
            x += imageView_->sizeThatFits(contentView_->bounds().size).width + kImageGap;
        double textWidth = std::max(1.0, contentWidth - x - kCellMargin);
        auto heightOf = [&](const Label& label, double labelWidth) {
            return label.text().empty() ? 0.0 : label.sizeThatFits({ labelWidth, 0 }).height;
        };
        double text = 0;
        if (style_ == TableViewCellStyle::Subtitle)
            text = heightOf(*textLabel_, textWidth) + (hasDetail ? heightOf(*detailTextLabel_, textWidth) : 0);
        else if (style_ == TableViewCellStyle::Value1 && hasDetail) {
            const auto [title, detail] = value1Widths(textWidth);
            text = std::max(heightOf(*textLabel_, title), heightOf(*detailTextLabel_, detail));
        } else
            text = heightOf(*textLabel_, textWidth);
        builtIn = std::max(kDefaultHeight, text + 2 * kTextPadding);
    }

    // 2. The app's subviews: the growth that gives each view stretching with the cell's height
    //    the height its content needs.
    std::optional<double> growth;
    bool hasOwnContent = false;
    for (const auto& subview : contentView_->subviews()) {
        if (subview == imageView_ || subview == textLabel_ || subview == detailTextLabel_ || subview->isHidden())
            continue;
        hasOwnContent = true;
        if (auto needed = neededGrowth(*subview, widthChange); needed && (!growth || *needed > *growth))
            growth = needed;
    }
    double own = hasOwnContent ? std::max(0.0, bounds().height() + growth.value_or(0)) : 0;
    if (!hasOwnContent && builtIn == 0)
        return { width, bounds().height() };
    return { width, std::max(builtIn, own) };
}

void TableViewCell::layoutContent()
{
    Rect area = contentView_->bounds();
    double x = kCellMargin;
    bool hasImage = imageView_->image() != nullptr;
    imageView_->setHidden(!hasImage);
    if (hasImage) {
        Size image = imageView_->sizeThatFits(area.size);
        imageView_->setFrame(Rect(x, (area.height() - image.height) / 2, image.width, image.height));
        x += image.width + kImageGap;
    }
    double width = std::max(0.0, area.width() - x - kCellMargin);
    bool hasDetail = !detailTextLabel_->text().empty() && style_ != TableViewCellStyle::Default;
    detailTextLabel_->setHidden(!hasDetail);
    textLabel_->setHidden(textLabel_->text().empty());
    if (!hasDetail) {
        textLabel_->setFrame(Rect(x, 0, width, area.height()));
        return;
    }
    if (style_ == TableViewCellStyle::Value1) {
        const auto [titleWidth, detailWidth] = value1Widths(width);
        detailTextLabel_->setFrame(Rect(x + width - detailWidth, 0, detailWidth, area.height()));
        textLabel_->setFrame(Rect(x, 0, titleWidth, area.height()));
        return;
    }
    double titleHeight = textLabel_->font().lineHeight();
    double detailHeight = detailTextLabel_->font().lineHeight();
    double top = (area.height() - titleHeight - detailHeight) / 2;
    textLabel_->setFrame(Rect(x, top, width, titleHeight));
    detailTextLabel_->setFrame(Rect(x, top + titleHeight, width, detailHeight));
}

std::pair<double, double> TableViewCell::value1Widths(double width) const
{
    // The detail takes the room its text needs, as far as the text leaves it; where both need more
    // than there is, each keeps at least half.
    const double title = textLabel_->text().empty() ? 0 : textLabel_->sizeThatFits({ 0, 0 }).width + kValueGap;
    const double needed = detailTextLabel_->sizeThatFits({ 0, 0 }).width;
    const double detail = std::min({ needed, std::max(width / 2, width - title), width });
    return { std::max(0.0, width - detail - kValueGap), std::max(0.0, detail) };
}

void TableViewCell::didMoveToWindow()
{
    if (settledGeneration_ != Appearance::generation() && window())
        setNeedsLayout();
}

} // namespace ui
