#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"

// The account row of the transaction headers (the add screen's card, the editor's header): the
// account icon, "Account", and the account's name on the right in the accent colour, all in one
// button that the header wires to its account popup. The header shapes the row (corners, shadow)
// and places it. Main thread.
class AccountRowButton : public ui::Button {
public:
    static constexpr double kInset = 15;
    static constexpr double kIconSize = 24;

    // `identifier` names the row "<identifier>.account" and its name "<identifier>.accountName".
    explicit AccountRowButton(const std::string& identifier);

    // The parts of a header row: a template icon tinted later, a label in the rows' font. Neither
    // takes touches, so that the row under them does.
    static std::shared_ptr<ui::ImageView> makeIcon(const char* name);
    static std::shared_ptr<ui::Label> makeLabel();

    void setAccountName(const std::string& name);
    const ui::Label& accountDetailTextLabel() const { return *accountDetailTextLabel_; }
    // The icon, the labels and the background in the current theme.
    void setColors();

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> accountImageView_;
    std::shared_ptr<ui::Label> accountTextLabel_;
    std::shared_ptr<ui::Label> accountDetailTextLabel_;
};
