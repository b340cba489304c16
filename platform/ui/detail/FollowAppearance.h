#pragma once

#include <optional>

#include "platform/ui/TitleTextAttributes.h"

namespace ui::detail {

// A control takes the appearance defaults twice: when it is made, and when it first lays out in
// a window, so that defaults set between the two (a theme applied after the first screens were
// built) reach it as they reach views that join a window later. At the second time a property
// follows the defaults only where they changed and the control still shows what it took at first:
// what code set on the control itself stays.

// `field` shows `taken` (the default it was made with, or its own default `fallback`); takes the
// default `now` when that differs.
template <typename T>
bool followDefault(T& field, const std::optional<T>& taken, const std::optional<T>& now, const T& fallback)
{
    if (taken == now || field != taken.value_or(fallback))
        return false;
    field = now.value_or(fallback);
    return true;
}

template <typename T>
bool followDefault(std::optional<T>& field, const std::optional<T>& taken, const std::optional<T>& now)
{
    if (taken == now || field != taken)
        return false;
    field = now;
    return true;
}

inline bool operator==(const TitleTextAttributes& a, const TitleTextAttributes& b)
{
    return a.color == b.color && a.font == b.font;
}

} // namespace ui::detail
