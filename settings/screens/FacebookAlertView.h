#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/ui/View.h"

#include "settings/screens/FacebookAlertViewDelegate.h"

namespace ui {
class Font;
class Label;
class ScrollView;
} // namespace ui

// Nothing in the app opens this popup; it is built and tested for a host that wants it.
// The share popup: a dimmed backdrop and a white panel (at most 384 points wide, 350 high) with a
// "Share on Facebook" title bar and its "X", a picture, a line of text and a "Share" button. The
// panel grows from the centre with a spring; "X" removes the popup, "Share" tells the delegate.
// Built in code. Main thread; made with std::make_shared.
class FacebookAlertView : public ui::View {
public:
    static constexpr double kPanelHeight = 350;
    static constexpr double kTitleHeight = 40;

    explicit FacebookAlertView(const ui::Rect& frame);

    void setDelegate(std::weak_ptr<FacebookAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void openViewWithAnimation(bool animated);
    // Fades out over a second, then removes the popup.
    void close();
    void createPopUpView();
    double findHeightForText(std::optional<std::string_view> text, double width, const ui::Font& font) const;
    void closeButtonTapped();
    void shareBtnTapped();

    const std::shared_ptr<ui::View>& panel() const { return popupView; }

private:
    std::shared_ptr<ui::View> popupView;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Label> navView;
    std::shared_ptr<ui::View> containerView_;
    std::weak_ptr<FacebookAlertViewDelegate> delegate_;
};
