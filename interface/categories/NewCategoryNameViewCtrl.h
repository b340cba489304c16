#pragma once

#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

// The shared body of the "New Category" screens of the list pickers (NewIncomeCategoryViewCtrl
// and NewExpenseCategoryViewCtrl): one large name field. "Back" and the return key save: the
// name is trimmed; an empty name just leaves; a refused name (CategoryNameCheck) keeps the screen
// with its alert; otherwise the category is stored in the group "Others" (with the "others" icon)
// and then reported, and the screen leaves. Main thread; presented inside a navigation controller.
class NewCategoryNameViewCtrl : public ui::ViewController, public ui::TextFieldDelegate {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void saveNewCategory();
    void cancelNewCategory();

    bool textFieldShouldReturn(ui::TextField& field) override;

    ui::TextField* categoryTxt() const { return categoryTxt_.get(); }
    bool isExpense() const { return isExpense_; }

protected:
    explicit NewCategoryNameViewCtrl(bool isExpense);
    virtual void report(const std::string& name) = 0;

private:
    void leave();

    const bool isExpense_;
    std::shared_ptr<ui::TextField> categoryTxt_;
};
