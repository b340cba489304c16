#pragma once

#include <memory>
#include <string>

#include "platform/ui/BackgroundSave.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

// The shared body of the "New Category" screens of the list pickers (NewIncomeCategoryViewCtrl
// and NewExpenseCategoryViewCtrl): one large name field. "Back" and the return key save: the
// name is trimmed; an empty name just leaves; a refused name (CategoryNameCheck) keeps the screen
// with its alert; otherwise the category is stored in the group "Others" (with the "others" icon),
// on a worker, and once it is stored reported, and the screen leaves; a failure is told and keeps
// the screen. Main thread; presented inside a navigation controller.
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
    ui::BackgroundSave save_; // the name being stored, off the window's thread
};
