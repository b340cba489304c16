#include "platform/ui/SearchBar.h"

#include <algorithm>
#include <vector>

#include "platform/gfx/Context.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/Chrome.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

    constexpr double kMargin = 8;
    constexpr double kSearchFieldHeight = 36;
    constexpr double kIconSide = 16;
    constexpr double kFieldRadius = 10;
    constexpr Color kBarColor = Color::fromRGBA8(247, 247, 247);

} // namespace

// Passes the inner field's questions and news on to the bar's delegate.
class SearchBar::FieldDelegate : public TextFieldDelegate {
public:
    explicit FieldDelegate(SearchBar& bar)
        : bar_(bar)
    {
    }
    bool textFieldShouldBeginEditing(TextField&) override
    {
        auto delegate = bar_.delegate();
        return !delegate || delegate->searchBarShouldBeginEditing(bar_);
    }
    void textFieldDidBeginEditing(TextField&) override
    {
        // The bar rings its field while it is edited (see draw).
        bar_.setNeedsDisplay();
        if (auto delegate = bar_.delegate())
            delegate->searchBarTextDidBeginEditing(bar_);
        if (auto controller = bar_.controller_.lock())
            controller->barDidBeginEditing();
    }
    bool textFieldShouldEndEditing(TextField&) override
    {
        auto delegate = bar_.delegate();
        return !delegate || delegate->searchBarShouldEndEditing(bar_);
    }
    void textFieldDidEndEditing(TextField&) override
    {
        bar_.setNeedsDisplay();
        if (auto delegate = bar_.delegate())
            delegate->searchBarTextDidEndEditing(bar_);
    }
    bool textFieldShouldReturn(TextField&) override
    {
        // Enter with one result left picks it.
        if (bar_.chooseOnlyResult())
            return false;
        if (auto delegate = bar_.delegate())
            delegate->searchBarSearchButtonClicked(bar_);
        return false;
    }

private:
    SearchBar& bar_;
};

// The bar's field: Down from it hands the keys and the ring to the first result.
class SearchBar::Field : public TextField {
public:
    explicit Field(SearchBar& bar)
        : bar_(bar)
    {
    }
    bool keyDown(const KeyEvent& event) override
    {
        if (event.key == Key::Down && event.hasNoModifiers() && isFirstResponder() && bar_.ringFirstResult())
            return true;
        return TextField::keyDown(event);
    }

private:
    SearchBar& bar_;
};

namespace {

    // Every list in `view`'s shown tree.
    void collectLists(View& view, std::vector<View*>& lists)
    {
        if (view.isHidden() || view.alpha() < kInvisibleAlpha)
            return;
        if (view.entryCount() >= 0) {
            lists.push_back(&view);
            return;
        }
        for (const auto& subview : view.subviews())
            collectLists(*subview, lists);
    }

    // How much of `bar`'s width `list` shares, in window coordinates.
    double sharedWidth(const View& bar, const View& list)
    {
        Rect a = bar.convertRect(bar.bounds(), nullptr);
        Rect b = list.convertRect(list.bounds(), nullptr);
        return std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    }

} // namespace

View* SearchBar::resultsList() const
{
    // The list around the bar (it sits in its header), else the nearest one in the bar's column:
    // a menu beside the screen is not what the screen searches.
    for (View* holder = superview(); holder; holder = holder->superview()) {
        if (holder->entryCount() >= 0)
            return holder;
        std::vector<View*> lists;
        collectLists(*holder, lists);
        View* best = nullptr;
        for (View* list : lists) {
            if (sharedWidth(*this, *list) > 0 && (!best || sharedWidth(*this, *list) > sharedWidth(*this, *best)))
                best = list;
        }
        if (best)
            return best;
    }
    return nullptr;
}

bool SearchBar::performCancelAction()
{
    if (!field_->isFirstResponder())
        return false;
    auto keep = sharedView();
    if (showsCancelButton()) {
        cancelButton_->sendActionsForControlEvents(ControlEvents::TouchUpInside);
    } else if (!field_->text().empty()) {
        field_->setSelectedRange({ 0, field_->text().size() });
        field_->deleteBackward();
    }
    (void)field_->resignFirstResponder();
    return true;
}

void SearchBar::keysDidLeaveParts()
{
    auto keep = sharedView();
    if (auto delegate = this->delegate())
        delegate->searchBarKeysDidLeave(*this);
}

bool SearchBar::ringFirstResult()
{
    View* list = resultsList();
    Window* shownIn = window();
    if (!list || !shownIn || list->entryCount() <= 0)
        return false;
    auto keep = list->sharedView();
    auto self = sharedView();
    // The field lets the keys go; what it found stays listed, and typing comes back to it.
    if (!shownIn->keyboardFocus().focus(*list, KeyboardFocus::Cause::Keyboard))
        return false;
    return list->keysToFirstEntry();
}

bool SearchBar::chooseOnlyResult()
{
    View* list = resultsList();
    if (!list)
        return false;
    auto keep = list->sharedView();
    return list->chooseOnlyEntry();
}

SearchBar::SearchBar(const Rect& frame)
    : View(frame.isEmpty() ? Rect(frame.origin, { 320, kBarHeight }) : frame)
    , field_(std::make_shared<Field>(*this))
    , cancelButton_(Button::buttonWithType(ButtonType::System))
    , scopeBar_(std::make_shared<SegmentedControl>())
{
    fieldDelegate_ = std::make_shared<FieldDelegate>(*this);
    field_->setDelegate(fieldDelegate_);
    field_->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setTakesStrayTyping(true);
    field_->setPlaceholder("Search");
    field_->addAction(
        [this](Control&) {
            auto self = sharedView();
            if (auto delegate = this->delegate())
                delegate->searchBarTextDidChange(*this, text());
            if (auto controller = controller_.lock())
                controller->barDidChange();
        },
        ControlEvents::EditingChanged);
    cancelButton_->setTitle("Cancel");
    cancelButton_->titleLabel().setFont(Font::systemFontOfSize(17));
    cancelButton_->setHidden(true);
    cancelButton_->addAction(
        [this](Control&) {
            auto self = sharedView();
            if (auto delegate = this->delegate())
                delegate->searchBarCancelButtonClicked(*this);
            if (auto controller = controller_.lock())
                controller->barDidCancel();
        },
        ControlEvents::TouchUpInside);
    scopeBar_->setHidden(true);
    scopeBar_->addAction(
        [this](Control&) {
            auto self = sharedView();
            if (auto delegate = this->delegate())
                delegate->searchBarSelectedScopeButtonIndexDidChange(*this, selectedScopeButtonIndex());
            if (auto controller = controller_.lock())
                controller->barDidChange();
        },
        ControlEvents::ValueChanged);
    addSubview(field_);
    addSubview(cancelButton_);
    addSubview(scopeBar_);
}

const std::string& SearchBar::text() const
{
    return field_->text();
}
void SearchBar::setText(std::string text)
{
    field_->setText(std::move(text));
}
const std::string& SearchBar::placeholder() const
{
    return field_->placeholder();
}
void SearchBar::setPlaceholder(std::string placeholder)
{
    field_->setPlaceholder(std::move(placeholder));
}

void SearchBar::setShowsCancelButton(bool shows, bool)
{
    if (shows == showsCancelButton_)
        return;
    showsCancelButton_ = shows;
    cancelButton_->setHidden(!shows);
    setNeedsLayout();
    setNeedsDisplay(); // the field drawn by the bar makes room for the button, or takes it back
}

void SearchBar::setScopeButtonTitles(std::vector<std::string> titles)
{
    if (titles == scopeTitles_)
        return;
    scopeTitles_ = std::move(titles);
    scopeBar_->removeAllSegments();
    for (std::size_t i = 0; i < scopeTitles_.size(); ++i)
        scopeBar_->insertSegmentWithTitle(scopeTitles_[i], int(i));
    scopeBar_->setSelectedSegmentIndex(scopeTitles_.empty() ? SegmentedControl::kNoSegment : 0);
    setNeedsLayout();
}

int SearchBar::selectedScopeButtonIndex() const
{
    return std::max(0, scopeBar_->selectedSegmentIndex());
}

void SearchBar::setSelectedScopeButtonIndex(int index)
{
    scopeBar_->setSelectedSegmentIndex(index);
}

void SearchBar::setShowsScopeBar(bool shows)
{
    if (shows == showsScopeBar_)
        return;
    showsScopeBar_ = shows;
    scopeBar_->setHidden(!shows);
    if (auto* parent = superview())
        parent->setNeedsLayout();
    setNeedsLayout();
}

void SearchBar::setBarTintColor(std::optional<Color> color)
{
    if (color == barTintColor_)
        return;
    barTintColor_ = color;
    setNeedsDisplay();
}

Rect SearchBar::fieldRect() const
{
    Rect b = bounds();
    double right = b.maxX() - kMargin;
    if (showsCancelButton_)
        right -= cancelButton_->sizeThatFits({}).width + kMargin;
    return Rect(
        b.x() + kMargin, b.y() + (kBarHeight - kSearchFieldHeight) / 2, right - b.x() - kMargin, kSearchFieldHeight);
}

void SearchBar::layoutSubviews()
{
    // The field's colours follow the app's defaults, taken again after every Appearance change.
    const auto& appearance = Appearance::searchBar();
    if (appearance.textColor)
        field_->setTextColor(*appearance.textColor);
    if (appearance.placeholderColor)
        field_->setPlaceholderColor(appearance.placeholderColor);
    Rect field = fieldRect();
    double iconSpace = kMargin + kIconSide + 6;
    field_->setFrame(Rect(field.x() + iconSpace, field.y(), field.width() - iconSpace - 4, field.height()));
    Size cancel = cancelButton_->sizeThatFits({});
    cancelButton_->setFrame(Rect(field.maxX() + kMargin, field.y(), cancel.width, field.height()));
    scopeBar_->setFrame(Rect(kMargin, kBarHeight, bounds().width() - 2 * kMargin, kScopeBarHeight - kMargin));
}

Size SearchBar::sizeThatFits(Size size) const
{
    return { size.width > 0 ? size.width : bounds().width(), kBarHeight + (showsScopeBar_ ? kScopeBarHeight : 0) };
}

void SearchBar::draw(gfx::Context& context, const Rect&)
{
    Rect b = bounds();
    context.fillRect(b, barTintColor_.value_or(Appearance::searchBar().barTintColor.value_or(kBarColor)));
    Rect field = fieldRect();
    if (auto fill = Appearance::searchBar().searchFieldBackgroundColor) {
        chrome::drawButtonBackground(context, field, *fill, kFieldRadius);
    } else {
        chrome::drawButtonBackground(context, field, Color::white(), kFieldRadius);
        chrome::drawButtonBackground(context, field, chrome::kFieldFillColor, kFieldRadius);
    }
    chrome::drawMagnifier(
        context, Rect(field.x() + kMargin, field.midY() - kIconSide / 2, kIconSide, kIconSide), Color::gray());
    if (field_->isEditing())
        chrome::drawFocusRing(context, field, kFieldRadius, tintColor());
}

SearchController::SearchController()
    : searchBar_(std::make_shared<SearchBar>())
{
}

std::shared_ptr<SearchController> SearchController::make()
{
    auto controller = std::make_shared<SearchController>();
    controller->searchBar_->controller_ = controller;
    return controller;
}

void SearchController::setActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    if (!active)
        searchBar_->endEditing(true);
    if (auto updater = updater_.lock())
        updater->updateSearchResultsForSearchController(*this);
}

void SearchController::barDidBeginEditing()
{
    setActive(true);
}

void SearchController::barDidChange()
{
    if (auto updater = updater_.lock())
        updater->updateSearchResultsForSearchController(*this);
}

void SearchController::barDidCancel()
{
    searchBar_->setText("");
    setActive(false);
}

} // namespace ui
