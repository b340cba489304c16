#include "entry/screens/category/FrequentCategoryView.h"

#include <cmath>

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Window.h"

#include "entry/screens/category/NewCategoryView.h"
#include "interface/AppThemeConfig.h"
#include "interface/categories/CategoryLists.h"
#include "store/FrequentExpenseCategoryControl.h"
#include "store/FrequentIncomeCategoryControl.h"

namespace {

constexpr double kTitleHeight = 30;
constexpr double kStripHeight = 110;
constexpr double kPageControlHeight = 24;
constexpr double kCategoryTileHeight = 50;
constexpr double kTileIconSide = 36;

std::string rectText(const ui::Rect& rect)
{
    auto number = [](double value) { return std::to_string(static_cast<long>(std::lround(value))); };
    return "{{" + number(rect.origin.x) + ", " + number(rect.origin.y) + "}, {" + number(rect.size.width) + ", "
        + number(rect.size.height) + "}}";
}

} // namespace

FrequentCategoryView::FrequentCategoryView(
    const ui::Rect& frame, const std::string& selectedCategory, bool isExpense, bool listsExpense)
    : PopupFrameView(frame, BottomBarOnClose::Fades)
    , selectionTitleLabel_(std::make_shared<ui::Label>())
    , scrollView_(std::make_shared<ui::ScrollView>())
    , contentView_(std::make_shared<ui::View>())
    , pageCtrl_(std::make_shared<ui::PageControl>())
    , selectedIconView_(std::make_shared<ui::View>())
    , cellView_(std::make_shared<ui::Button>(ui::ButtonType::Custom))
    , allCategoriesButton_(std::make_shared<ui::Button>(ui::ButtonType::Custom))
    , isExpense_(isExpense)
    , listsExpense_(listsExpense)
    , selectedCategory_(selectedCategory)
{
    navLabel_->setText(base::L("Frequent Categories"));
    selectionTitleLabel_->setFont(ui::Font::named("Avenir-Heavy", 15));
    selectionTitleLabel_->setText(base::L("Most Used"));
    popupView_->addSubview(selectionTitleLabel_);

    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->layer().setCornerRadius(10);
    scrollView_->setAccessibilityIdentifier("FrequentCategoryView.strip");
    scrollView_->addSubview(contentView_);
    popupView_->addSubview(scrollView_);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        int tag = slot + 1;
        auto container = std::make_shared<ui::View>();
        container->setTag(tag);
        auto image = std::make_shared<ui::ImageView>();
        image->setContentMode(ui::ContentMode::ScaleAspectFit);
        auto label = std::make_shared<ui::Label>();
        label->setFont(ui::Font::named("Avenir-Book", 12));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setNumberOfLines(2);
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        button->setTag(100 + tag);
        button->setAccessibilityIdentifier("FrequentSlot." + std::to_string(tag));
        button->addAction([this, tag](ui::Control&) { iconButtonTapped(tag); }, ui::ControlEvents::TouchUpInside);
        container->addSubview(image);
        container->addSubview(label);
        container->addSubview(button);
        contentView_->addSubview(container);
        iconViews_.push_back(container);
        iconImages_.push_back(image);
        iconLabels_.push_back(label);
        iconButtons_.push_back(button);
    }
    selectedIconView_->layer().setBorderWidth(0.33);
    selectedIconView_->layer().setCornerRadius(16);
    selectedIconView_->setUserInteractionEnabled(false);
    selectedIconView_->setHidden(true);
    contentView_->addSubview(selectedIconView_);

    pageCtrl_->setNumberOfPages(kSlotCount / kSlotsPerPage);
    pageCtrl_->addAction(
        [this](ui::Control&) { changePage(pageCtrl_->currentPage()); }, ui::ControlEvents::ValueChanged);
    popupView_->addSubview(pageCtrl_);

    for (const auto& tile : { cellView_, allCategoriesButton_ }) {
        tile->layer().setCornerRadius(10);
        tile->titleLabel().setFont(ui::Font::named("Avenir-Medium", 16));
        applyTileShadow(*tile);
        popupView_->addSubview(tile);
    }
    applyTileShadow(*scrollView_);
    cellView_->setTitle(base::L("Add Category"));
    cellView_->setAccessibilityIdentifier("FrequentCategoryView.add");
    cellView_->addAction([this](ui::Control&) { addCategoryButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    allCategoriesButton_->setTitle(base::L("All Categories"));
    allCategoriesButton_->setAccessibilityIdentifier("FrequentCategoryView.all");
    allCategoriesButton_->addAction(
        [this](ui::Control&) { showAllCategoryButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    enableSaveBtn();
}

void FrequentCategoryView::setupView()
{
    scrollView_->setDelegate(std::dynamic_pointer_cast<ui::ScrollViewDelegate>(shared_from_this()));
    loadData();
    setColors();
    openInAnimation();
}

void FrequentCategoryView::setColors()
{
    setFrameColors();
    auto theme = AppThemeConfig::instance().getTheme();
    selectionTitleLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    scrollView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    selectedIconView_->setAlpha(0.1);
    selectedIconView_->setBackgroundColor(theme->fg_color_set_.theme_font_color_);
    selectedIconView_->layer().setBorderColor(theme->fg_color_set_.theme_font_color_);
    for (auto* tile : { cellView_.get(), allCategoriesButton_.get() }) {
        tile->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
        tile->setTitleColor(theme->fg_color_set_.theme_font_color_);
    }
    for (std::size_t slot = 0; slot < iconLabels_.size(); ++slot) {
        iconLabels_[slot]->setTextColor(theme->fg_color_set_.text_font_color_);
        iconImages_[slot]->setTintColor(theme->fg_color_set_.theme_font_color_);
    }
    pageCtrl_->setPageIndicatorTintColor(theme->fg_color_set_.detail_text_font_color_.withAlpha(0.4));
    pageCtrl_->setCurrentPageIndicatorTintColor(theme->fg_color_set_.theme_font_color_);
}

void FrequentCategoryView::loadData()
{
    ++loadsInFlight_;
    std::weak_ptr<FrequentCategoryView> weak = std::static_pointer_cast<FrequentCategoryView>(shared_from_this());
    base::Dispatch::global().async([weak, isExpense = listsExpense_] {
        auto records = std::make_shared<std::vector<FrequentCategory>>(isExpense
                ? FrequentExpenseCategoryControl().getAll().value_or(std::vector<FrequentCategory> {})
                : FrequentIncomeCategoryControl().getAll().value_or(std::vector<FrequentCategory> {}));
        base::Dispatch::main().async([weak, records] {
            auto popup = weak.lock();
            if (!popup)
                return;
            --popup->loadsInFlight_;
            popup->fcList_ = std::move(*records);
            popup->setCategoryDetails();
        });
    });
}

void FrequentCategoryView::setCategoryDetails()
{
    int filled = static_cast<int>(std::min<std::size_t>(fcList_.size(), kSlotCount));
    for (int slot = 0; slot < kSlotCount; ++slot) {
        auto index = static_cast<std::size_t>(slot);
        if (slot >= filled) {
            iconLabels_[index]->setText("");
            iconImages_[index]->setImage(nullptr);
            continue;
        }
        const auto& record = fcList_[index];
        iconLabels_[index]->setText(record.name_);
        iconImages_[index]->setImage(CategoryLists::icon(listsExpense_, record.iconIdx_));
        iconButtons_[index]->setAccessibilityLabel(record.name_);
        if (record.name_ == selectedCategory_) {
            ringSlot_ = slot;
            selectedIconView_->setFrame(ringRectForSlot(slot));
        }
    }
}

std::vector<std::string> FrequentCategoryView::slotNames() const
{
    std::vector<std::string> names;
    for (const auto& label : iconLabels_)
        names.push_back(label->text());
    return names;
}

bool FrequentCategoryView::isRingShown() const
{
    return !selectedIconView_->isHidden();
}

ui::Rect FrequentCategoryView::ringFrame() const
{
    return selectedIconView_->frame();
}

ui::Rect FrequentCategoryView::slotFrameInContent(int slot) const
{
    return iconViews_[static_cast<std::size_t>(slot)]->frame();
}

ui::Rect FrequentCategoryView::ringRectForSlot(int slot) const
{
    auto frame = slotFrameInContent(slot);
    return { { frame.origin.x + (frame.size.width - kSelectedViewWH) / 2, frame.origin.y + 10 },
        { kSelectedViewWH, kSelectedViewWH } };
}

void FrequentCategoryView::iconButtonTapped(int tag)
{
    int index = tag - 1;
    if (tag == 0 || index < 0 || index >= static_cast<int>(std::min<std::size_t>(fcList_.size(), kSlotCount)))
        return;
    selectedIconView_->setHidden(false);
    enableSaveBtn();
    base::trace("Frequent Icon Idx " + std::to_string(index) + ", frame " + rectText(slotFrameInContent(index)));
    const auto& record = fcList_[static_cast<std::size_t>(index)];
    selectedCategory_ = record.name_;
    selectedIconIdx_ = record.iconIdx_;
    ringSlot_ = index;
    auto target = ringRectForSlot(index);
    std::weak_ptr<FrequentCategoryView> weak = std::static_pointer_cast<FrequentCategoryView>(shared_from_this());
    ui::Animator::animateWithDurationUsingSpring(
        0.3, 0, 0.8, 1.0, ui::AnimationOptions::None,
        [this, target] {
            selectedIconView_->setFrame(target);
            setNeedsLayout();
        },
        [weak, name = selectedCategory_, icon = selectedIconIdx_](bool) {
            if (auto popup = weak.lock())
                popup->tellSelection(name, icon);
        });
}

void FrequentCategoryView::doneButtonTapped()
{
    closeInAnimation();
}

void FrequentCategoryView::showAllCategoryButtonTapped()
{
    if (isClosing())
        return;
    auto keep = shared_from_this();
    tellAllCategories();
    closeInAnimation();
}

void FrequentCategoryView::addCategoryButtonTapped()
{
    if (isClosing())
        return;
    auto popup = NewCategoryView::create({ { 0, 0 }, bounds().size }, isExpense_);
    popup->setClipsToBounds(true);
    popup->setDelegate_(std::dynamic_pointer_cast<NewCategoryViewDelegate>(shared_from_this()));
    ui::presentOverlay(*this, popup);
}

void FrequentCategoryView::didEnterCategory(const std::string& name, std::int64_t iconIdx)
{
    selectedCategory_ = name;
    selectedIconIdx_ = iconIdx;
    loadData();
}

void FrequentCategoryView::changePage(int page)
{
    auto size = scrollView_->bounds().size;
    scrollView_->scrollRectToVisible({ { size.width * page, 0 }, size }, true);
}

void FrequentCategoryView::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    double width = scrollView.bounds().size.width;
    if (width <= 0)
        return;
    pageCtrl_->setCurrentPage(static_cast<int>(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1);
}

double FrequentCategoryView::contentHeight(double) const
{
    return kContentMargin + kTitleHeight + kStripHeight + kPageControlHeight + kContentMargin + kCategoryTileHeight
        + kContentMargin + kCategoryTileHeight + kContentMargin;
}

void FrequentCategoryView::layoutContent(const ui::Rect& content)
{
    double width = content.size.width - 2 * kContentMargin;
    double x = content.origin.x + kContentMargin;
    double y = content.origin.y + kContentMargin;
    selectionTitleLabel_->setFrame({ { x + 4, y }, { width - 8, kTitleHeight } });
    y += kTitleHeight;
    scrollView_->setFrame({ { x, y }, { width, kStripHeight } });
    int pages = kSlotCount / kSlotsPerPage;
    scrollView_->setContentSize({ width * pages, kStripHeight });
    contentView_->setFrame({ { 0, 0 }, { width * pages, kStripHeight } });
    double slotWidth = width / kSlotsPerPage;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        auto index = static_cast<std::size_t>(slot);
        ui::Rect frame { { slotWidth * slot, 0 }, { slotWidth, kStripHeight } };
        iconViews_[index]->setFrame(frame);
        iconImages_[index]->setFrame({ { (slotWidth - kTileIconSide) / 2, 22 }, { kTileIconSide, kTileIconSide } });
        iconLabels_[index]->setFrame({ { 2, 22 + kTileIconSide + 4 }, { slotWidth - 4, 36 } });
        iconButtons_[index]->setFrame({ { 0, 0 }, frame.size });
    }
    if (ringSlot_ >= 0)
        selectedIconView_->setFrame(ringRectForSlot(ringSlot_));
    y += kStripHeight;
    pageCtrl_->setFrame({ { x, y }, { width, kPageControlHeight } });
    y += kPageControlHeight + kContentMargin;
    cellView_->setFrame({ { x, y }, { width, kCategoryTileHeight } });
    y += kCategoryTileHeight + kContentMargin;
    allCategoriesButton_->setFrame({ { x, y }, { width, kCategoryTileHeight } });
}
