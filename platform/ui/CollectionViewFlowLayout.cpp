#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>

#include "platform/ui/CollectionView.h"

namespace ui {

std::optional<Size> CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(CollectionView&, const IndexPath&)
{
    return std::nullopt;
}
std::optional<EdgeInsets> CollectionViewDelegateFlowLayout::insetForSectionAtIndex(CollectionView&, int)
{
    return std::nullopt;
}
std::optional<double> CollectionViewDelegateFlowLayout::minimumLineSpacingForSectionAtIndex(CollectionView&, int)
{
    return std::nullopt;
}
std::optional<double> CollectionViewDelegateFlowLayout::minimumInteritemSpacingForSectionAtIndex(CollectionView&, int)
{
    return std::nullopt;
}
std::optional<Size> CollectionViewDelegateFlowLayout::referenceSizeForHeaderInSection(CollectionView&, int)
{
    return std::nullopt;
}
std::optional<Size> CollectionViewDelegateFlowLayout::referenceSizeForFooterInSection(CollectionView&, int)
{
    return std::nullopt;
}

void CollectionViewFlowLayout::prepare(CollectionView& view, double width)
{
    sections_.clear();
    CollectionViewDelegateFlowLayout* answers = view.delegate();
    double y = 0;
    for (int s = 0; s < view.numberOfSections(); ++s) {
        Section section;
        auto ask = [&](auto value, auto fallback) { return value.value_or(fallback); };
        EdgeInsets inset = answers ? ask(answers->insetForSectionAtIndex(view, s), sectionInset) : sectionInset;
        double lineSpacing = answers ? ask(answers->minimumLineSpacingForSectionAtIndex(view, s), minimumLineSpacing)
                                     : minimumLineSpacing;
        double itemSpacing = answers
            ? ask(answers->minimumInteritemSpacingForSectionAtIndex(view, s), minimumInteritemSpacing)
            : minimumInteritemSpacing;
        Size header = answers ? ask(answers->referenceSizeForHeaderInSection(view, s), headerReferenceSize)
                              : headerReferenceSize;
        Size footer = answers ? ask(answers->referenceSizeForFooterInSection(view, s), footerReferenceSize)
                              : footerReferenceSize;

        // 1. The header spans the width.
        section.header = Rect(0, y, width, header.height);
        y += header.height + inset.top;

        // 2. Items into lines.
        int count = view.numberOfItemsInSection(s);
        std::vector<Size> sizes;
        for (int i = 0; i < count; ++i)
            sizes.push_back(answers ? ask(answers->sizeForItemAtIndexPath(view, { s, i }), itemSize) : itemSize);
        double left = inset.left;
        double available = std::max(0.0, width - inset.left - inset.right);
        double previousSpacing = itemSpacing;
        section.items.resize(std::size_t(count));
        for (int first = 0; first < count;) {
            // The items that fit on this line (always at least one).
            int end = first;
            double used = 0;
            while (end < count) {
                double next = used + (end > first ? itemSpacing : 0) + sizes[std::size_t(end)].width;
                if (end > first && next > available + 1e-9)
                    break;
                used = next;
                ++end;
            }
            int inLine = end - first;
            bool lastLine = end == count;
            double spacing = itemSpacing;
            if (inLine > 1 && !lastLine)
                spacing = itemSpacing + (available - used) / (inLine - 1);
            else if (lastLine && first > 0)
                spacing = previousSpacing;
            previousSpacing = spacing;
            double lineHeight = 0;
            for (int i = first; i < end; ++i)
                lineHeight = std::max(lineHeight, sizes[std::size_t(i)].height);
            double x = left;
            for (int i = first; i < end; ++i) {
                Size size = sizes[std::size_t(i)];
                section.items[std::size_t(i)] = Rect(x, y + (lineHeight - size.height) / 2, size.width, size.height);
                x += size.width + spacing;
            }
            y += lineHeight;
            if (!lastLine)
                y += lineSpacing;
            first = end;
        }

        // 3. The inset's bottom and the footer.
        y += inset.bottom;
        section.footer = Rect(0, y, width, footer.height);
        y += footer.height;
        sections_.push_back(std::move(section));
    }
    contentSize_ = { width, y };
}

} // namespace ui
