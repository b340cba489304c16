#include "backup/screens/ExportChooserView.h"

#include <algorithm>

#include "interface/AppThemeConfig.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kTitleBarHeight = 50;
constexpr double kCardMargin = 20;
constexpr double kMaximumCardWidth = 420;
constexpr double kButtonWidth = 80;
constexpr double kTickWidth = 14;
constexpr double kTickHeight = 11;
constexpr double kTextInset = 16;
constexpr double kClosedScale = 0.4;
constexpr double kDimmingAlpha = 0.5;
constexpr int kTextTag = 1;
constexpr int kTickTag = 2;

std::shared_ptr<ui::Button> makeBarButton(const std::string& title, const std::string& identifier)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setTitle(title);
    button->setAccessibilityIdentifier(identifier);
    button->titleLabel().setFont(ui::Font::named("Avenir-Medium", 17));
    return button;
}

} // namespace

ExportChooserView::ExportChooserView(
    const ui::Rect& frame, const ui::Rect& rectFrame, std::string name, std::string title)
    : ui::View(frame)
    , rectFrame_(rectFrame)
    , name_(std::move(name))
{
    setClipsToBounds(true);
    bgView_ = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, frame.size });
    addSubview(bgView_);

    popupView_ = std::make_shared<ui::View>();
    popupView_->layer().setCornerRadius(8);
    popupView_->setClipsToBounds(true);
    bgView_->addSubview(popupView_);

    navView_ = std::make_shared<ui::View>();
    popupView_->addSubview(navView_);
    navLbl_ = std::make_shared<ui::Label>();
    navLbl_->setText(title);
    navLbl_->setFont(ui::Font::named("Avenir-Heavy", 18));
    navLbl_->setTextAlignment(ui::TextAlignment::Center);
    navView_->addSubview(navLbl_);
    cancelBtn_ = makeBarButton(base::L("Cancel"), name_ + ".cancel");
    cancelBtn_->addAction([this](ui::Control&) { cancelButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    navView_->addSubview(cancelBtn_);
    doneBtn_ = makeBarButton(base::L("Done"), name_ + ".done");
    doneBtn_->addAction([this](ui::Control&) { doneButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    navView_->addSubview(doneBtn_);

    tableView_ = std::make_shared<ui::View>();
    tableView_->layer().setShadowColor(ui::Color::black());
    tableView_->layer().setShadowOffset({ 0, 3 });
    tableView_->layer().setShadowRadius(3);
    tableView_->layer().setShadowOpacity(0.1);
    popupView_->addSubview(tableView_);
}

void ExportChooserView::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    popupView_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    navView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    navLbl_->setTextColor(theme->fg_color_set_.text_font_color_);
    cancelBtn_->setTitleColor(theme->fg_color_set_.theme_font_color_);
    doneBtn_->setTitleColor(theme->fg_color_set_.theme_font_color_);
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
        auto row = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        row->setAccessibilityIdentifier(name_ + ".row" + std::to_string(index));
        row->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
        auto text = std::make_shared<ui::Label>();
        text->setTag(kTextTag);
        text->setText(rowText(index));
        text->setFont(ui::Font::named("Avenir-Medium", 16));
        text->setTextColor(chosen ? theme->fg_color_set_.theme_font_color_ : theme->fg_color_set_.text_font_color_);
        text->setUserInteractionEnabled(false);
        row->addSubview(text);
        if (chosen) {
            auto image = ui::Image::named("tick_icon.png");
            auto tick = std::make_shared<ui::ImageView>(
                image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
            tick->setContentMode(ui::ContentMode::ScaleAspectFit);
            tick->setTag(kTickTag);
            tick->setTintColor(theme->fg_color_set_.theme_font_color_);
            tick->setUserInteractionEnabled(false);
            row->addSubview(tick);
        }
        // A hairline between rows.
        auto line = std::make_shared<ui::View>();
        line->setTag(3);
        line->setBackgroundColor(theme->fg_color_set_.detail_text_font_color_.withAlpha(0.2));
        line->setUserInteractionEnabled(false);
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
    auto size = bounds().size;
    bgView_->setFrame(bounds());
    double width = std::min(size.width - 2 * kCardMargin, kMaximumCardWidth);
    double height = std::min(kTitleBarHeight + contentHeight(), size.height - 2 * kCardMargin);
    // Placed by bounds and centre, so that a running scale animation keeps its transform.
    popupView_->setBounds({ { 0, 0 }, { width, height } });
    popupView_->setCenter({ size.width / 2, size.height / 2 });
    navView_->setFrame({ { 0, 0 }, { width, kTitleBarHeight } });
    cancelBtn_->setFrame({ { 0, 0 }, { kButtonWidth, kTitleBarHeight } });
    doneBtn_->setFrame({ { width - kButtonWidth, 0 }, { kButtonWidth, kTitleBarHeight } });
    navLbl_->setFrame({ { kButtonWidth, 0 }, { width - 2 * kButtonWidth, kTitleBarHeight } });
    tableView_->setFrame({ { 0, kTitleBarHeight }, { width, kRowHeight * double(rows_.size()) } });
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        auto& row = rows_[index];
        row->setFrame({ { 0, kRowHeight * double(index) }, { width, kRowHeight } });
        for (auto& child : row->subviews()) {
            if (child->tag() == kTextTag)
                child->setFrame({ { kTextInset, 0 }, { width - 3 * kTextInset - kTickWidth, kRowHeight } });
            else if (child->tag() == kTickTag)
                child->setFrame({ { width - kTextInset - kTickWidth, (kRowHeight - kTickHeight) / 2 },
                    { kTickWidth, kTickHeight } });
            else
                child->setFrame({ { kTextInset, kRowHeight - 0.5 }, { width - kTextInset, 0.5 } });
        }
    }
    layoutContent(width);
}

void ExportChooserView::openInAnimation()
{
    popupView_->setTransform(popupView_->transform().scaled(kClosedScale, kClosedScale));
    popupView_->setAlpha(0);
    bgView_->setBackgroundColor(ui::Color::clear());
    ui::Animator::animateWithDurationUsingSpring(
        kSpringSeconds, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear, [this] {
            popupView_->setAlpha(1);
            popupView_->setTransform(ui::AffineTransform::identity());
            bgView_->setBackgroundColor(ui::Color::black().withAlpha(kDimmingAlpha));
        });
}

void ExportChooserView::closeInAnimation()
{
    if (closing_)
        return;
    closing_ = true;
    auto self = sharedView();
    ui::Animator::animateWithDurationUsingSpring(
        kSpringSeconds, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear,
        [this] {
            popupView_->setTransform(popupView_->transform().scaled(kClosedScale, kClosedScale));
            popupView_->setAlpha(0);
            bgView_->setBackgroundColor(ui::Color::clear());
        },
        [self](bool) { self->removeFromSuperview(); });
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
