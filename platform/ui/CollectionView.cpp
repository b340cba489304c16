#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <cassert>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/ScreenTitle.h"

namespace ui {

namespace {

    std::string poolKey(std::optional<CollectionElementKind> kind, const std::string& identifier)
    {
        std::string prefix = !kind ? "cell:" : *kind == CollectionElementKind::SectionHeader ? "header:" : "footer:";
        return prefix + identifier;
    }

} // namespace

// ---- Cells ----

CollectionViewCell::CollectionViewCell(const Rect& frame)
    : CollectionReusableView(frame)
    , contentView_(std::make_shared<View>())
{
    addSubview(contentView_);
}

void CollectionViewCell::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    if (selectedBackgroundView_)
        selectedBackgroundView_->setHidden(!selected);
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    if (selectedBackgroundView_)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setHidden(!selected_);
        insertSubview(selectedBackgroundView_, 0);
    }
    setNeedsLayout();
}

void CollectionViewCell::prepareForReuse()
{
    setSelected(false);
}

void CollectionViewCell::layoutSubviews()
{
    contentView_->setFrame(bounds());
    if (selectedBackgroundView_)
        selectedBackgroundView_->setFrame(bounds());
}

// ---- Defaults ----

int CollectionViewDataSource::numberOfSectionsInCollectionView(CollectionView&)
{
    return 1;
}
std::shared_ptr<CollectionReusableView> CollectionViewDataSource::viewForSupplementaryElementOfKind(
    CollectionView&, CollectionElementKind, const IndexPath&)
{
    return nullptr;
}
std::optional<IndexPath> CollectionViewDataSource::indexPathForChosenItem(CollectionView&)
{
    return std::nullopt;
}
bool CollectionViewDelegate::shouldSelectItemAtIndexPath(CollectionView&, const IndexPath&)
{
    return true;
}
void CollectionViewDelegate::didSelectItemAtIndexPath(CollectionView&, const IndexPath&) { }
void CollectionViewDelegate::didDeselectItemAtIndexPath(CollectionView&, const IndexPath&) { }

// ---- Collection view ----

CollectionView::CollectionView(const Rect& frame, CollectionViewFlowLayout layout)
    : ScrollView(frame)
    , layout_(layout)
{
    setAlwaysBounceVertical(true);
    setShowsHorizontalScrollIndicator(false);
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->setCancelsTouchesInView(false);
    tap->addTarget([this](GestureRecognizer&) { handleTap(); });
    tap_ = tap;
    addGestureRecognizer(tap);
}

void CollectionView::setCollectionViewLayout(CollectionViewFlowLayout layout)
{
    layout_ = layout;
    needsPrepare_ = true;
    setNeedsLayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    reloadData();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate)
{
    delegate_ = delegate;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    needsPrepare_ = true;
    setNeedsLayout();
}

void CollectionView::registerCellClass(CellMaker make, const std::string& identifier)
{
    cellMakers_[identifier] = std::move(make);
}

void CollectionView::registerSupplementaryClass(
    ViewMaker make, CollectionElementKind kind, const std::string& identifier)
{
    viewMakers_[{ kind, identifier }] = std::move(make);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, const IndexPath&)
{
    auto& waiting = pool_[poolKey(std::nullopt, identifier)];
    if (!waiting.empty()) {
        auto cell = std::static_pointer_cast<CollectionViewCell>(waiting.back());
        waiting.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto maker = cellMakers_.find(identifier);
    assert(maker != cellMakers_.end());
    if (maker == cellMakers_.end())
        return nullptr;
    auto cell = maker->second();
    cell->reuseIdentifier_ = identifier;
    return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(
    CollectionElementKind kind, const std::string& identifier, const IndexPath&)
{
    auto& waiting = pool_[poolKey(kind, identifier)];
    if (!waiting.empty()) {
        auto view = waiting.back();
        waiting.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto maker = viewMakers_.find({ kind, identifier });
    assert(maker != viewMakers_.end());
    if (maker == viewMakers_.end())
        return nullptr;
    auto view = maker->second();
    view->reuseIdentifier_ = identifier;
    return view;
}

void CollectionView::reloadData()
{
    for (auto& [indexPath, cell] : visible_) {
        cell->removeFromSuperview();
        pool_[poolKey(std::nullopt, cell->reuseIdentifier())].push_back(cell);
    }
    visible_.clear();
    for (auto& [key, view] : visibleSupplementary_) {
        view->removeFromSuperview();
        pool_[poolKey(key.first, view->reuseIdentifier())].push_back(view);
    }
    visibleSupplementary_.clear();
    counts_.clear();
    if (auto dataSource = dataSource_.lock()) {
        int sections = std::max(0, dataSource->numberOfSectionsInCollectionView(*this));
        for (int s = 0; s < sections; ++s)
            counts_.push_back(std::max(0, dataSource->numberOfItemsInSection(*this, s)));
    }
    std::erase_if(selected_,
        [this](const IndexPath& indexPath) { return indexPath.item() >= numberOfItemsInSection(indexPath.section); });
    needsPrepare_ = true;
    setNeedsLayout();
    // The keyboard's focus follows what it stood for in the new items.
    if (Window* shownIn = window())
        shownIn->keyboardFocus().listReloaded(*this);
}

int CollectionView::numberOfSections() const
{
    return int(counts_.size());
}

int CollectionView::numberOfItemsInSection(int section) const
{
    return section >= 0 && section < int(counts_.size()) ? counts_[std::size_t(section)] : 0;
}

void CollectionView::prepareLayout()
{
    if (!needsPrepare_ && preparedWidth_ == bounds().width())
        return;
    needsPrepare_ = false;
    preparedWidth_ = bounds().width();
    layout_.prepare(*this, bounds().width());
    setContentSize(layout_.contentSize());
    keepContentOffsetWithinLimits();
}

Rect CollectionView::frameForItemAtIndexPath(const IndexPath& indexPath) const
{
    const auto& sections = layout_.sections();
    if (indexPath.section < 0 || indexPath.section >= int(sections.size()))
        return {};
    const auto& items = sections[std::size_t(indexPath.section)].items;
    if (indexPath.item() < 0 || indexPath.item() >= int(items.size()))
        return {};
    return items[std::size_t(indexPath.item())];
}

Rect CollectionView::frameForSupplementaryElement(CollectionElementKind kind, int section) const
{
    const auto& sections = layout_.sections();
    if (section < 0 || section >= int(sections.size()))
        return {};
    const auto& layout = sections[std::size_t(section)];
    return kind == CollectionElementKind::SectionHeader ? layout.header : layout.footer;
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    prepareLayout();
    for (auto& [indexPath, cell] : visible_)
        cell->setFrame(frameForItemAtIndexPath(indexPath));
    updateVisibleViews();
}

void CollectionView::contentOffsetDidChange()
{
    prepareLayout();
    updateVisibleViews();
}

void CollectionView::updateVisibleViews()
{
    Rect visible = bounds();
    // 1. What left the screen goes to the pools.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (frameForItemAtIndexPath(it->first).intersects(visible)) {
            ++it;
            continue;
        }
        it->second->removeFromSuperview();
        pool_[poolKey(std::nullopt, it->second->reuseIdentifier())].push_back(it->second);
        it = visible_.erase(it);
    }
    for (auto it = visibleSupplementary_.begin(); it != visibleSupplementary_.end();) {
        if (frameForSupplementaryElement(it->first.first, it->first.second).intersects(visible)) {
            ++it;
            continue;
        }
        it->second->removeFromSuperview();
        pool_[poolKey(it->first.first, it->second->reuseIdentifier())].push_back(it->second);
        it = visibleSupplementary_.erase(it);
    }

    // 2. What came on screen is asked for.
    auto dataSource = dataSource_.lock();
    if (!dataSource)
        return;
    const auto& sections = layout_.sections();
    for (int s = 0; s < int(sections.size()); ++s) {
        for (auto kind : { CollectionElementKind::SectionHeader, CollectionElementKind::SectionFooter }) {
            Rect frame = frameForSupplementaryElement(kind, s);
            if (!frame.intersects(visible) || visibleSupplementary_.contains({ kind, s }))
                continue;
            auto view = dataSource->viewForSupplementaryElementOfKind(*this, kind, { s, 0 });
            if (!view)
                continue;
            view->setFrame(frame);
            visibleSupplementary_[{ kind, s }] = view;
            insertSubview(view, 0);
        }
        const auto& items = sections[std::size_t(s)].items;
        for (int i = 0; i < int(items.size()); ++i) {
            IndexPath indexPath { s, i };
            if (!items[std::size_t(i)].intersects(visible) || visible_.contains(indexPath))
                continue;
            auto cell = dataSource->cellForItemAtIndexPath(*this, indexPath);
            if (!cell)
                continue;
            cell->setFrame(items[std::size_t(i)]);
            cell->setSelected(selected_.contains(indexPath));
            visible_[indexPath] = cell;
            insertSubview(cell, 0);
        }
    }
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const
{
    auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const
{
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    for (const auto& [indexPath, cell] : visible_)
        cells.push_back(cell);
    return cells;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) const
{
    const auto& sections = layout_.sections();
    for (int s = 0; s < int(sections.size()); ++s) {
        const auto& items = sections[std::size_t(s)].items;
        for (int i = 0; i < int(items.size()); ++i) {
            if (items[std::size_t(i)].contains(point))
                return IndexPath { s, i };
        }
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const
{
    for (const auto& [indexPath, shown] : visible_) {
        if (shown.get() == &cell)
            return indexPath;
    }
    return std::nullopt;
}

void CollectionView::scrollToItemAtIndexPath(
    const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated)
{
    layoutIfNeeded();
    Rect frame = frameForItemAtIndexPath(indexPath);
    if (frame.isEmpty())
        return;
    // The item goes to the top, middle or bottom of the part that no bar lies over.
    Rect clear = unobscuredBounds();
    double above = clear.minY() - bounds().minY();
    Point offset = contentOffset();
    switch (position) {
    case CollectionViewScrollPosition::None:
        scrollRectToVisible(frame, animated);
        return;
    case CollectionViewScrollPosition::Top:
        offset.y = frame.minY() - above;
        break;
    case CollectionViewScrollPosition::CenteredVertically:
        offset.y = frame.midY() - clear.height() / 2 - above;
        break;
    case CollectionViewScrollPosition::Bottom:
        offset.y = frame.maxY() - clear.height() - above;
        break;
    }
    offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset(offset, animated);
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    return { selected_.begin(), selected_.end() };
}

void CollectionView::selectItemAtIndexPath(
    const IndexPath& indexPath, bool animated, CollectionViewScrollPosition position)
{
    if (indexPath.item() < 0 || indexPath.item() >= numberOfItemsInSection(indexPath.section))
        return;
    for (const auto& previous : selected_) {
        if (auto cell = cellForItemAtIndexPath(previous))
            cell->setSelected(false);
    }
    selected_ = { indexPath };
    if (auto cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(true);
    if (position != CollectionViewScrollPosition::None)
        scrollToItemAtIndexPath(indexPath, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath, bool)
{
    if (!selected_.erase(indexPath))
        return;
    if (auto cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(false);
}

void CollectionView::handleTap()
{
    if (tap_->state() != GestureRecognizerState::Recognized)
        return;
    auto item = indexPathForItemAtPoint(tap_->locationInView(this));
    if (item)
        chooseItem(*item);
}

void CollectionView::chooseItem(const IndexPath& item)
{
    auto keep = sharedView();
    auto delegate = delegate_.lock();
    if (delegate && !delegate->shouldSelectItemAtIndexPath(*this, item))
        return;
    auto previous = selected_;
    selectItemAtIndexPath(item, false, CollectionViewScrollPosition::None);
    if (!delegate)
        return;
    for (const auto& old : previous) {
        if (old != item)
            delegate->didDeselectItemAtIndexPath(*this, old);
    }
    delegate->didSelectItemAtIndexPath(*this, item);
}

std::string CollectionView::accessibilityLabel() const
{
    std::string own = View::accessibilityLabel();
    return own.empty() ? detail::screenTitle(*this) : own;
}

} // namespace ui
