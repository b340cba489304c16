#pragma once

#include <optional>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace ui {

class CollectionView;

// Per-section answers a flow layout takes from its collection view's delegate instead of its own
// values; every method has a default that says "use the layout's value".
class CollectionViewDelegateFlowLayout {
public:
    virtual ~CollectionViewDelegateFlowLayout() = default;
    virtual std::optional<Size> sizeForItemAtIndexPath(CollectionView& view, const IndexPath& indexPath);
    virtual std::optional<EdgeInsets> insetForSectionAtIndex(CollectionView& view, int section);
    virtual std::optional<double> minimumLineSpacingForSectionAtIndex(CollectionView& view, int section);
    virtual std::optional<double> minimumInteritemSpacingForSectionAtIndex(CollectionView& view, int section);
    virtual std::optional<Size> referenceSizeForHeaderInSection(CollectionView& view, int section);
    virtual std::optional<Size> referenceSizeForFooterInSection(CollectionView& view, int section);
};

// Lays items out in lines from left to right, lines from top to bottom, section after section:
// a section is its header (the reference height, full width), its inset, its lines of items
// `minimumLineSpacing` apart, and its footer. Items of a line are centred on the line. A line
// that is full spreads its spare width evenly between its items (at least
// `minimumInteritemSpacing` apart); the last line of a section keeps the spacing of the line
// above it, so that columns line up. A small value object; main thread only.
class CollectionViewFlowLayout {
public:
    Size itemSize = { 50, 50 };
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    Size headerReferenceSize; // only the height counts
    Size footerReferenceSize;

    struct Section {
        Rect header; // empty height when there is none
        std::vector<Rect> items;
        Rect footer;
    };

    // Computes every frame for `width` with the counts and answers of `view`.
    void prepare(CollectionView& view, double width);
    const std::vector<Section>& sections() const { return sections_; }
    Size contentSize() const { return contentSize_; }

private:
    std::vector<Section> sections_;
    Size contentSize_;
};

} // namespace ui
