#include "interface/categories/NewCategoryNameViewCtrl.h"

#include <cmath>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"

#include "interface/AppThemeConfig.h"
#include "interface/FailureText.h"
#include "interface/MessageAlert.h"
#include "interface/ParentViewRefresher.h"
#include "interface/categories/CategoryNameCheck.h"
#include "interface/pickers/EntryBackButton.h"
#include "store/IncomeExpDBInterface.h"
#include "store/StringUtils.h"

NewCategoryNameViewCtrl::NewCategoryNameViewCtrl(bool isExpense)
    : isExpense_(isExpense)
{
}

void NewCategoryNameViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    navigationItem().setLeftBarButtonItem(EntryBackButton::make("Back", [this] { saveNewCategory(); }));
    setTitle(base::L("New Category"));
}

void NewCategoryNameViewCtrl::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    auto theme = AppThemeConfig::instance().getTheme();
    if (categoryTxt_)
        categoryTxt_->removeFromSuperview();
    double width = view()->bounds().size.width;
    categoryTxt_ = std::make_shared<ui::TextField>(ui::Rect { { std::floor((width - 300) * 0.5), 40 }, { 300, 119 } });
    categoryTxt_->setFont(ui::Font::named("HelveticaNeue-Light", 45));
    categoryTxt_->setTextAlignment(ui::TextAlignment::Center);
    categoryTxt_->setTextColor(theme->fg_color_set_.text_font_color_);
    categoryTxt_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    categoryTxt_->layer().setBorderWidth(1);
    categoryTxt_->layer().setBorderColor(theme->bg_color_set_.non_text_bg_color_);
    categoryTxt_->setReturnKeyType(ui::ReturnKeyType::Done);
    categoryTxt_->setAccessibilityIdentifier("NewCategoryName.field");
    categoryTxt_->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
    view()->addSubview(categoryTxt_);
    categoryTxt_->becomeFirstResponder();
}

void NewCategoryNameViewCtrl::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // A field can take the keyboard only once it is in the window.
    if (categoryTxt_ && !categoryTxt_->isFirstResponder())
        categoryTxt_->becomeFirstResponder();
}

bool NewCategoryNameViewCtrl::textFieldShouldReturn(ui::TextField&)
{
    saveNewCategory();
    return true;
}

void NewCategoryNameViewCtrl::saveNewCategory()
{
    if (!categoryTxt_ || save_.isSaving())
        return; // the save under way leaves the screen or keeps it
    categoryTxt_->resignFirstResponder();
    auto name = StringUtils::trimString(categoryTxt_->text());
    auto verdict = CategoryNameCheck::judge(name, isExpense_);
    if (verdict == CategoryNameCheck::Verdict::Empty) {
        leave();
        return;
    }
    if (verdict != CategoryNameCheck::Verdict::Accepted) {
        CategoryNameCheck::showAlert(verdict);
        return;
    }
    // The name reaches the store before anyone hears of it, so the list that ticks it finds it. It
    // is stored on a worker, so that the window never waits for the disk.
    std::weak_ptr<ui::ViewController> weak = sharedController();
    save_.start<base::Status>(
        [isExpense = isExpense_, name] {
            IncomeExpDBInterface store;
            return isExpense ? store.saveNewExpenseCategory(name, 0) : store.saveNewIncomeCategory(name, 0);
        },
        [weak, name](base::Status stored) {
            auto screen = std::static_pointer_cast<NewCategoryNameViewCtrl>(weak.lock());
            if (!screen)
                return;
            if (!stored) {
                base::log("New category " + name + " could not be stored: " + stored.message());
                MessageAlert::show("", FailureText::of(FailureText::Operation::SaveCategory, stored));
                return;
            }
            screen->report(name);
            ParentViewRefresher::refresh(screen->presentingViewController());
            screen->leave();
        });
}

void NewCategoryNameViewCtrl::cancelNewCategory()
{
    leave();
}

void NewCategoryNameViewCtrl::leave()
{
    auto* navigation = navigationController();
    if (navigation && navigation->presentingViewController()) {
        navigation->dismissViewController(true);
        return;
    }
    if (presentingViewController())
        dismissViewController(true);
}
