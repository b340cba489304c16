#include "backup/screens/ExportChooserView.h"

#include <algorithm>
#include <optional>

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/ChoiceList.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"
#include "interface/PopupLayout.h"
#include "interface/ThemedTableViewCell.h"

namespace {
constexpr int kChoiceTextTag = 1;
constexpr int kTickTag = 2;
constexpr int kChoiceLineTag = 3;

} // namespace

ExportChooserView::ExportChooserView(
    const ui::Rect& frame, const ui::Rect& rectFrame, std::string name, std::string title)
    : ui::View(frame)
    , rectFrame_(rectFrame)
    , name_(std::move(name))
{
    auto card = ExportCard::add(*this, title, name_, [this] { cancelButtonTapped(); });
    bgView_ = card.cover;
    popupView_ = card.card;
    navView_ = card.titleBar;
    navLbl_ = card.title;
    cancelBtn_ = card.cancel;
    doneBtn_ = ExportCard::makeBarButton(base::L("Done"), name_ + ".done");
    doneBtn_->addAction([this](ui::Control&) { doneButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    navView_->addSubview(doneBtn_);

    choices_ = ExportCard::makeChoiceArea();
    choices_->setAccessibilityLabel(navLbl_->text());
    tableView_ = choices_;
    popupView_->addSubview(tableView_);
}

void ExportChooserView::setColors()
{
    card().setColors();
    doneBtn_->setTitleColor(AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_);
    reloadData();
}

void ExportChooserView::reloadData()
{
    for (auto& row : rows_)
        row->removeFromSuperview();
    rows_.clear();
    auto theme = AppThemeConfig::instance().getTheme();
    for (int index = 0; index < rowCount(); ++index) {
        bool chosen = isRowChosen(index);
        auto row = ExportCard::makeRow(name_, index);
        auto text = std::make_shared<ui::Label>();
        text->setTag(kChoiceTextTag);
        text->setText(rowText(index));
        text->setFont(ui::Font::named("Avenir-Medium", 16));
        text->setTextColor(chosen ? theme->fg_color_set_.theme_font_color_ : theme->fg_color_set_.text_font_color_);
        text->setUserInteractionEnabled(false);
        row->addSubview(text);
        if (chosen) {
            auto tick = ThemedTableViewCell::makeTick(theme->fg_color_set_.theme_font_color_);
            tick->setTag(kTickTag);
            tick->setUserInteractionEnabled(false);
            row->addSubview(tick);
        }
        // A hairline between rows.
        auto line = ExportCard::makeHairline();
        line->setTag(kChoiceLineTag);
        row->addSubview(line);
        row->addAction(
            [this, index](ui::Control&) {
                if (!closing_)
                    didTapRow(index);
            },
            ui::ControlEvents::TouchUpInside);
        tableView_->addSubview(row);
        rows_.push_back(row);
    }
    choices_->setRows({ rows_.begin(), rows_.end() });
    const int ticked = tickedRow();
    choices_->setChosenRow(ticked >= 0 ? std::optional(std::size_t(ticked)) : std::nullopt);
    setNeedsLayout();
}

std::vector<std::string> ExportChooserView::rowTexts() const
{
    std::vector<std::string> texts;
    for (int index = 0; index < rowCount(); ++index)
        texts.push_back(rowText(index));
    return texts;
}

int ExportChooserView::tickedRow() const
{
    for (int index = 0; index < rowCount(); ++index)
        if (isRowChosen(index))
            return index;
    return -1;
}

void ExportChooserView::layoutSubviews()
{
    const double height
        = std::min(PopupLayout::kTitleBarHeight + contentHeight(), bounds().size.height - 2 * ExportCard::kCardMargin);
    const double width = card().layout(bounds(), height);
    doneBtn_->setFrame(
        { { width - ExportCard::kBarButtonWidth, 0 }, { ExportCard::kBarButtonWidth, PopupLayout::kTitleBarHeight } });
    tableView_->setFrame({ { 0, PopupLayout::kTitleBarHeight }, { width, kRowHeight * double(rows_.size()) } });
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        auto& row = rows_[index];
        row->setFrame({ { 0, kRowHeight * double(index) }, { width, kRowHeight } });
        for (auto& child : row->subviews()) {
            if (child->tag() == kChoiceTextTag)
                child->setFrame({ { ExportCard::kTextInset, 0 },
                    { width - 3 * ExportCard::kTextInset - ThemedTableViewCell::kTickWidth, kRowHeight } });
            else if (child->tag() == kTickTag)
                child->setFrame({ { width - ExportCard::kTextInset - ThemedTableViewCell::kTickWidth,
                                      (kRowHeight - ThemedTableViewCell::kTickHeight) / 2 },
                    { ThemedTableViewCell::kTickWidth, ThemedTableViewCell::kTickHeight } });
            else
                child->setFrame(ExportCard::hairlineFrame(width));
        }
    }
    layoutContent(width);
}

void ExportChooserView::openInAnimation()
{
    ExportCard::growIn(bgView_, popupView_, ExportCard::Dimming::AsItOpens);
}

void ExportChooserView::closeInAnimation()
{
    if (closing_)
        return;
    closing_ = true;
    ExportCard::shrinkOut(sharedView(), bgView_, popupView_);
}

void ExportChooserView::closeSoon()
{
    std::weak_ptr<ui::View> weak = sharedView();
    base::Dispatch::after(kCloseDelay, [weak] {
        if (auto view = std::static_pointer_cast<ExportChooserView>(weak.lock()))
            view->closeInAnimation();
    });
}

void ExportChooserView::cancelButtonTapped()
{
    closeInAnimation();
}
