#pragma once

#include <memory>

namespace ui {
class TextView;
}

// Frames the text view of the comment screen by device type. Stateless; main thread.
class CommentsViewFactory {
public:
    std::shared_ptr<ui::TextView> createTextView() const;
};
