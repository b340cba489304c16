#include "interface/pickers/PushedPickerViewCtrl.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include "interface/AppThemeConfig.h"
#include "interface/pickers/EntryBackButton.h"

namespace {

const ui::Rect kIndicatorFrame { { 150, 110 }, { 20, 20 } };

} // namespace

void PushedPickerViewCtrl::setUpScreen(const std::string& title, std::function<void()> answer)
{
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    navigationItem().setLeftBarButtonItem(EntryBackButton::make("Back", std::move(answer)));
    setTitle(title);
}

void PushedPickerViewCtrl::styleValueBox(ui::View& box)
{
    auto theme = AppThemeConfig::instance().getTheme();
    box.setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    box.layer().setBorderColor(theme->bg_color_set_.non_text_bg_color_);
    box.layer().setCornerRadius(5);
    box.layer().setBorderWidth(0.33);
}

void PushedPickerViewCtrl::styleValueLabel(ui::Label& label)
{
    auto theme = AppThemeConfig::instance().getTheme();
    label.setAdjustsFontSizeToFitWidth(true);
    label.setTextColor(theme->fg_color_set_.theme_font_color_);
    label.setTextAlignment(ui::TextAlignment::Center);
    label.setFont(ui::Font::named("HelveticaNeue-Light", 45));
}

void PushedPickerViewCtrl::addActivityIndicator()
{
    activityIndicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Medium);
    activityIndicator_->setFrame(kIndicatorFrame);
    view()->addSubview(activityIndicator_);
}

void PushedPickerViewCtrl::handOver(const std::function<void()>& tell)
{
    activityIndicator_->startAnimating();
    tell();
    activityIndicator_->stopAnimating();
}

void PushedPickerViewCtrl::popScreen()
{
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
