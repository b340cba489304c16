#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Appearance.h"
#include "platform/ui/Chrome.h"
#include "platform/ui/DrawCounts.h"
#include "platform/ui/Label.h"
#include "platform/ui/SectionIndexBar.h"
#include "platform/ui/detail/FollowAppearance.h"
#include "platform/ui/detail/ScreenTitle.h"
#include "platform/ui/detail/TableViewInteraction.h"

namespace ui {

namespace {

    constexpr double kPlainHeaderHeight = 28;
    constexpr double kGroupedHeaderHeight = 18; // between sections without a title
    constexpr double kGroupedTitleHeight = 38;
    constexpr double kInsetGroupedMargin = 16; // rows inset from the sides
    constexpr double kInsetGroupedRadius = 10;
    constexpr double kSeparatorLeft = 15;
    constexpr double kTitleMargin = 15;
    constexpr Color kGroupedBackground = Color::fromRGBA8(242, 242, 247);
    constexpr Color kPlainHeaderBackground = Color::fromRGBA8(247, 247, 247);
    constexpr Color kHeaderTitleColor = Color::fromRGBA8(109, 109, 114);
    constexpr Color kDefaultSectionIndexColor = Color::fromRGBA8(0, 122, 255);

    // Bridges the built-in index bar to the table's data source.
    class IndexBarSource : public SectionIndexBarDataSource {
    public:
        std::vector<std::string> sectionIndexTitles(SectionIndexBar&) override { return titles; }
        void sectionIndexBarDidSelectTitle(SectionIndexBar&, const std::string& title, int index) override
        {
            if (onSelect)
                onSelect(title, index);
        }
        std::vector<std::string> titles;
        std::function<void(const std::string&, int)> onSelect;
    };

} // namespace

// ---- Data source and delegate defaults ----

int TableViewDataSource::numberOfSectionsInTableView(TableView&)
{
    return 1;
}
std::optional<std::string> TableViewDataSource::titleForHeaderInSection(TableView&, int)
{
    return std::nullopt;
}
std::optional<std::string> TableViewDataSource::titleForFooterInSection(TableView&, int)
{
    return std::nullopt;
}
bool TableViewDataSource::canEditRowAtIndexPath(TableView&, const IndexPath&)
{
    return true;
}
void TableViewDataSource::commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) { }
bool TableViewDataSource::canMoveRowAtIndexPath(TableView&, const IndexPath&)
{
    return false;
}
void TableViewDataSource::moveRowAtIndexPath(TableView&, const IndexPath&, const IndexPath&) { }
std::vector<std::string> TableViewDataSource::sectionIndexTitlesForTableView(TableView&)
{
    return {};
}
int TableViewDataSource::sectionForSectionIndexTitle(TableView&, const std::string&, int index)
{
    return index;
}
std::string TableViewDataSource::identityForRowAtIndexPath(TableView&, const IndexPath&)
{
    return {};
}

std::optional<IndexPath> TableViewDataSource::indexPathForChosenRow(TableView&)
{
    return std::nullopt;
}

std::optional<double> TableViewDelegate::heightForRowAtIndexPath(TableView&, const IndexPath&)
{
    return std::nullopt;
}
std::optional<double> TableViewDelegate::heightForHeaderInSection(TableView&, int)
{
    return std::nullopt;
}
std::optional<double> TableViewDelegate::heightForFooterInSection(TableView&, int)
{
    return std::nullopt;
}
std::shared_ptr<View> TableViewDelegate::viewForHeaderInSection(TableView&, int)
{
    return nullptr;
}
std::shared_ptr<View> TableViewDelegate::viewForFooterInSection(TableView&, int)
{
    return nullptr;
}
void TableViewDelegate::willDisplayHeaderView(TableView&, View&, int) { }
void TableViewDelegate::willDisplayCell(TableView&, TableViewCell&, const IndexPath&) { }
std::optional<IndexPath> TableViewDelegate::willSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    return indexPath;
}
void TableViewDelegate::didSelectRowAtIndexPath(TableView&, const IndexPath&) { }
void TableViewDelegate::didDeselectRowAtIndexPath(TableView&, const IndexPath&) { }
std::optional<IndexPath> TableViewDelegate::indexPathForRowTypedInto(TableView&)
{
    return std::nullopt;
}
void TableViewDelegate::endTypingIntoRow(TableView&, const IndexPath&) { }
TableViewCellEditingStyle TableViewDelegate::editingStyleForRowAtIndexPath(TableView&, const IndexPath&)
{
    return TableViewCellEditingStyle::Delete;
}
std::string TableViewDelegate::titleForDeleteConfirmationButton(TableView&, const IndexPath&)
{
    return "Delete";
}

double TableView::SectionLayout::bottom() const
{
    double rowsBottom = rowTops.empty() ? rowsTop() : rowTops.back() + rowHeights.back();
    return rowsBottom + footerHeight;
}

// ---- Set-up ----

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame)
    , style_(style)
    , separatorColor_(Appearance::tableView().separatorColor.value_or(chrome::kSeparatorColor))
    , separatorInset_({ 0, kSeparatorLeft, 0, 0 })
    , sectionIndexColor_(kDefaultSectionIndexColor)
{
    setAlwaysBounceVertical(true);
    setShowsHorizontalScrollIndicator(false);
    Color background = style == TableViewStyle::Plain ? Color::white() : kGroupedBackground;
    setBackgroundColor(Appearance::tableView().backgroundColor.value_or(background));
    takenAppearance_ = Appearance::tableView();
    interaction_ = std::make_unique<Interaction>(*this);
}

TableView::~TableView() = default;

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    reloadData();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    delegate_ = delegate;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    reloadData();
}

void TableView::setRowHeight(double height)
{
    rowHeight_ = height;
    reloadData();
}

void TableView::setEstimatedRowHeight(double height)
{
    estimatedRowHeight_ = height;
    reloadData();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    if (tableHeaderView_)
        tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_)
        addSubview(tableHeaderView_);
    reloadData();
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    if (tableFooterView_)
        tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_)
        addSubview(tableFooterView_);
    reloadData();
}

void TableView::setBackgroundView(std::shared_ptr<View> view)
{
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setUserInteractionEnabled(false);
        insertSubview(backgroundView_, 0);
    }
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    if (style == separatorStyle_)
        return;
    separatorStyle_ = style;
    setNeedsLayout();
    for (auto& [indexPath, cell] : visible_)
        placeCell(*cell, indexPath);
}

void TableView::setSeparatorColor(Color color)
{
    if (color == separatorColor_)
        return;
    separatorColor_ = color;
    for (auto& [indexPath, cell] : visible_)
        placeCell(*cell, indexPath);
}

void TableView::setSeparatorInset(EdgeInsets inset)
{
    if (inset == separatorInset_)
        return;
    separatorInset_ = inset;
    for (auto& [indexPath, cell] : visible_)
        placeCell(*cell, indexPath);
}

void TableView::setSectionIndexColor(Color color)
{
    sectionIndexColor_ = color;
    if (indexBar_)
        indexBar_->setTitleColor(color);
}

void TableView::setSectionIndexBackgroundColor(Color color)
{
    sectionIndexBackgroundColor_ = color;
    if (indexBar_)
        indexBar_->setBackgroundColor(color);
}

// ---- Data ----

void TableView::reloadData()
{
    interaction_->reset();
    dropLeavingCells();
    recycleAll();
    measuredHeights_.clear();
    for (auto& [key, view] : sectionViews_)
        view->removeFromSuperview();
    sectionViews_.clear();
    computeLayout();
    // The rows are new: nothing is selected any more, and the keys follow their row's object.
    selected_.clear();
    findKeyRow();
    updateIndexBar();
    setNeedsLayout();
    updateVisibleCells();
    rowsDidChange();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation)
{
    // Row heights may change with the content, so everything below moves: a full reload, after
    // which the rows that were not reloaded keep their selection.
    auto selected = selected_;
    for (const auto& indexPath : indexPaths)
        selected.erase(indexPath);
    reloadData();
    keepSelection(selected);
}

void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation)
{
    auto selected = selected_;
    std::erase_if(selected, [&](const IndexPath& indexPath) {
        return std::find(sections.begin(), sections.end(), indexPath.section) != sections.end();
    });
    reloadData();
    keepSelection(selected);
}

void TableView::keepSelection(const std::set<IndexPath>& selected)
{
    for (const auto& indexPath : selected) {
        if (!isValid(indexPath))
            continue;
        selected_.insert(indexPath);
        if (auto cell = cellForRowAtIndexPath(indexPath))
            cell->setSelected(true);
    }
}

int TableView::numberOfRowsInSection(int section) const
{
    if (section < 0 || section >= int(sections_.size()))
        return 0;
    return int(sections_[std::size_t(section)].rowTops.size());
}

bool TableView::isValid(const IndexPath& indexPath) const
{
    return indexPath.row >= 0 && indexPath.row < numberOfRowsInSection(indexPath.section);
}

double TableView::defaultRowHeight() const
{
    if (rowHeight_ >= 0)
        return rowHeight_;
    return estimatedRowHeight_ > 0 ? estimatedRowHeight_ : TableViewCell::kDefaultHeight;
}

double TableView::headerHeight(int section, bool hasTitle) const
{
    if (style_ == TableViewStyle::Plain)
        return hasTitle ? kPlainHeaderHeight : 0;
    if (hasTitle)
        return kGroupedTitleHeight;
    return section == 0 ? kGroupedTitleHeight - 3 : kGroupedHeaderHeight;
}

double TableView::footerHeight(int, bool hasTitle) const
{
    if (style_ == TableViewStyle::Plain)
        return hasTitle ? kPlainHeaderHeight : 0;
    return hasTitle ? kGroupedTitleHeight : kGroupedHeaderHeight;
}

void TableView::computeLayout()
{
    sections_.clear();
    auto dataSource = dataSource_.lock();
    auto delegate = delegate_.lock();
    double y = tableHeaderView_ ? tableHeaderView_->bounds().height() : 0;
    int sectionCount = dataSource ? std::max(0, dataSource->numberOfSectionsInTableView(*this)) : 0;
    estimatedRows_.clear();
    for (int section = 0; section < sectionCount; ++section) {
        SectionLayout layout;
        layout.top = y;
        std::optional<double> header = delegate ? delegate->heightForHeaderInSection(*this, section) : std::nullopt;
        if (!header)
            header = headerHeight(section, dataSource->titleForHeaderInSection(*this, section).has_value());
        layout.headerHeight = std::max(0.0, *header);
        y += layout.headerHeight;
        int rows = std::max(0, dataSource->numberOfRowsInSection(*this, section));
        layout.rowTops.reserve(std::size_t(rows));
        layout.rowHeights.reserve(std::size_t(rows));
        for (int row = 0; row < rows; ++row) {
            double value = heightForRow({ section, row }, delegate.get());
            layout.rowTops.push_back(y);
            layout.rowHeights.push_back(value);
            y += value;
        }
        std::optional<double> footer = delegate ? delegate->heightForFooterInSection(*this, section) : std::nullopt;
        if (!footer)
            footer = footerHeight(section, dataSource->titleForFooterInSection(*this, section).has_value());
        layout.footerHeight = std::max(0.0, *footer);
        y += layout.footerHeight;
        sections_.push_back(std::move(layout));
    }
    if (tableFooterView_)
        y += tableFooterView_->bounds().height();
    contentHeight_ = y;
    setContentSize({ bounds().width(), contentHeight_ });
    keepContentOffsetWithinLimits();
}

double TableView::heightForRow(const IndexPath& indexPath, TableViewDelegate* delegate)
{
    std::optional<double> asked = delegate ? delegate->heightForRowAtIndexPath(*this, indexPath) : std::nullopt;
    if (asked && *asked >= 0)
        return *asked;
    bool automatic = asked ? *asked == kAutomaticDimension : rowHeight_ == kAutomaticDimension;
    if (!automatic)
        return defaultRowHeight();
    if (auto found = measuredHeights_.find(indexPath); found != measuredHeights_.end())
        return found->second;
    // Without a width yet, nothing can be measured; the first layout measures.
    if (estimatedRowHeight_ > 0 || bounds().width() <= 0) {
        estimatedRows_.insert(indexPath);
        return defaultRowHeight();
    }
    return measureRow(indexPath);
}

double TableView::measureRow(const IndexPath& indexPath)
{
    auto dataSource = dataSource_.lock();
    if (dataSource)
        ++DrawCounts::current().cellsAsked;
    auto cell = dataSource ? dataSource->cellForRowAtIndexPath(*this, indexPath) : nullptr;
    if (!cell)
        return defaultRowHeight();
    if (known_.insert(cell.get()).second)
        ++cellsCreated_;
    double width = std::max(0.0, bounds().width() - rowInsetX() - rowRightInsetX());
    Animator::performWithoutAnimation([&] {
        cell->setFrame(Rect(cell->frame().origin, { width, cell->bounds().height() }));
        cell->layoutIfNeeded();
    });
    double height = std::max(0.0, cell->sizeThatFits({ width, 0 }).height);
    measuredHeights_[indexPath] = height;
    measuredWidth_ = bounds().width();
    // A reusable cell that shows no row waits in the pool for the next one; a cell without a reuse
    // identifier belongs to the data source, which keeps it.
    bool showsRow
        = std::any_of(visible_.begin(), visible_.end(), [&](const auto& entry) { return entry.second == cell; });
    if (!showsRow && cell->superview() != this && !cell->reuseIdentifier().empty())
        reusePool_[cell->reuseIdentifier()].push_back(std::move(cell));
    return height;
}

void TableView::measureRowIfEstimated(const IndexPath& indexPath)
{
    if (!estimatedRows_.contains(indexPath) || measuredHeights_.contains(indexPath) || bounds().width() <= 0)
        return;
    (void)measureRow(indexPath);
    computeLayout();
    setNeedsLayout();
}

bool TableView::measureVisibleRows()
{
    Rect visible = bounds();
    if (estimatedRows_.empty() || visible.width() <= 0)
        return false;
    // The rows on screen are looked up by their tops, so that a long list still waiting to be
    // measured costs a frame only the rows it shows.
    std::vector<IndexPath> due;
    for (int s = 0; s < int(sections_.size()); ++s) {
        const auto& section = sections_[std::size_t(s)];
        if (section.bottom() <= visible.minY() || section.top >= visible.maxY())
            continue;
        auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), visible.minY());
        int row = first == section.rowTops.begin() ? 0 : int(first - section.rowTops.begin()) - 1;
        for (; row < int(section.rowTops.size()) && section.rowTops[std::size_t(row)] < visible.maxY(); ++row) {
            ++DrawCounts::current().rowsLookedAt;
            IndexPath indexPath { s, row };
            Rect rect = rectForRowAtIndexPath(indexPath);
            if (rect.maxY() > visible.minY() && rect.minY() < visible.maxY() && estimatedRows_.contains(indexPath))
                due.push_back(indexPath);
        }
    }
    if (due.empty())
        return false;
    // Rows above the rows already shown push them down as they take their real heights: the offset
    // follows, so that what was on screen stays where it is while the list scrolls up into rows not
    // measured yet.
    std::optional<IndexPath> firstShown;
    if (!visible_.empty())
        firstShown = visible_.begin()->first;
    double growthAbove = 0;
    for (const auto& indexPath : due) {
        double before = rectForRowAtIndexPath(indexPath).height();
        double height = measureRow(indexPath);
        if (firstShown && indexPath < *firstShown)
            growthAbove += height - before;
    }
    computeLayout();
    if (growthAbove != 0) {
        Point offset = contentOffset();
        offset.y = std::clamp(offset.y + growthAbove, minimumContentOffset().y, maximumContentOffset().y);
        setContentOffset(offset);
    }
    return true;
}

// ---- Geometry ----

double TableView::rowInsetX() const
{
    if (style_ != TableViewStyle::InsetGrouped)
        return 0;
    return kInsetGroupedMargin;
}

double TableView::rowRightInsetX() const
{
    return indexBar_ ? std::max(rowInsetX(), SectionIndexBar::kStripWidth) : rowInsetX();
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const
{
    if (!isValid(indexPath))
        return {};
    const auto& section = sections_[std::size_t(indexPath.section)];
    return Rect(0, section.rowTops[std::size_t(indexPath.row)], bounds().width(),
        section.rowHeights[std::size_t(indexPath.row)]);
}

Rect TableView::rectForSection(int section) const
{
    if (section < 0 || section >= int(sections_.size()))
        return {};
    const auto& layout = sections_[std::size_t(section)];
    return Rect(0, layout.top, bounds().width(), layout.bottom() - layout.top);
}

Rect TableView::rectForHeaderInSection(int section) const
{
    if (section < 0 || section >= int(sections_.size()))
        return {};
    const auto& layout = sections_[std::size_t(section)];
    return Rect(0, layout.top, bounds().width(), layout.headerHeight);
}

Rect TableView::rectForFooterInSection(int section) const
{
    if (section < 0 || section >= int(sections_.size()))
        return {};
    const auto& layout = sections_[std::size_t(section)];
    return Rect(0, layout.bottom() - layout.footerHeight, bounds().width(), layout.footerHeight);
}

Rect TableView::cellFrame(const IndexPath& indexPath) const
{
    Rect row = rectForRowAtIndexPath(indexPath);
    double inset = rowInsetX();
    return Rect(inset, row.minY(), std::max(0.0, row.width() - inset - rowRightInsetX()), row.height());
}

std::optional<IndexPath> TableView::rowAt(double y) const
{
    // The last section that starts at or above y, then the last row that starts at or above y.
    auto section = std::upper_bound(
        sections_.begin(), sections_.end(), y, [](double value, const SectionLayout& s) { return value < s.top; });
    if (section == sections_.begin())
        return std::nullopt;
    --section;
    auto row = std::upper_bound(section->rowTops.begin(), section->rowTops.end(), y);
    if (row == section->rowTops.begin())
        return std::nullopt;
    --row;
    std::size_t index = std::size_t(row - section->rowTops.begin());
    if (y >= *row + section->rowHeights[index])
        return std::nullopt;
    return IndexPath { int(section - sections_.begin()), int(index) };
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const
{
    if (point.x < 0 || point.x >= bounds().width())
        return std::nullopt;
    return rowAt(point.y);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated)
{
    if (!isValid(indexPath))
        return;
    layoutIfNeeded();
    Rect row = rectForRowAtIndexPath(indexPath);
    // The row goes to the top, middle or bottom of the part that no bar lies over.
    Rect clear = unobscuredBounds();
    double above = clear.minY() - bounds().minY();
    Point offset = contentOffset();
    switch (position) {
    case TableViewScrollPosition::None:
        scrollRectToVisible(row, animated);
        return;
    case TableViewScrollPosition::Top:
        offset.y = row.minY() - above;
        break;
    case TableViewScrollPosition::Middle:
        offset.y = row.midY() - clear.height() / 2 - above;
        break;
    case TableViewScrollPosition::Bottom:
        offset.y = row.maxY() - clear.height() - above;
        break;
    }
    offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset(offset, animated);
}

// ---- Cells ----

void TableView::registerCellClass(std::string identifier, std::function<std::shared_ptr<TableViewCell>()> make)
{
    registered_[std::move(identifier)] = std::move(make);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    auto found = reusePool_.find(identifier);
    if (found != reusePool_.end() && !found->second.empty()) {
        auto cell = std::move(found->second.back());
        found->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    if (auto maker = registered_.find(identifier); maker != registered_.end())
        return maker->second();
    return nullptr;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const
{
    for (const auto& [indexPath, shown] : visible_) {
        if (shown.get() == &cell)
            return indexPath;
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const
{
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [indexPath, cell] : visible_)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> rows;
    for (const auto& [indexPath, cell] : visible_)
        rows.push_back(indexPath);
    return rows;
}

void TableView::recycle(const IndexPath& indexPath)
{
    auto found = visible_.find(indexPath);
    if (found == visible_.end())
        return;
    auto cell = std::move(found->second);
    visible_.erase(found);
    cell->removeFromSuperview();
    reusePool_[cell->reuseIdentifier()].push_back(std::move(cell));
}

void TableView::recycleAll()
{
    while (!visible_.empty())
        recycle(visible_.begin()->first);
}

void TableView::placeCell(TableViewCell& cell, const IndexPath& indexPath)
{
    Rect frame = interaction_->displacedFrame(indexPath, cellFrame(indexPath));
    cell.setFrame(frame);
    const auto& section = sections_[std::size_t(indexPath.section)];
    bool last = indexPath.row + 1 == int(section.rowTops.size());
    bool grouped = style_ != TableViewStyle::Plain;
    // The last row of a grouped section has the block's edge instead of a separator.
    bool separator = separatorStyle_ == TableViewCellSeparatorStyle::SingleLine && !(grouped && last);
    cell.setSeparator(separator, separatorColor_, separatorInset_);
    if (style_ == TableViewStyle::InsetGrouped) {
        CornerMask corners = CornerMask::None;
        if (indexPath.row == 0)
            corners = corners | CornerMask::MinXMinY | CornerMask::MaxXMinY;
        if (last)
            corners = corners | CornerMask::MinXMaxY | CornerMask::MaxXMaxY;
        cell.layer().setCornerRadius(corners == CornerMask::None ? 0 : kInsetGroupedRadius);
        cell.layer().setMaskedCorners(corners);
    }
    bool movable = false;
    if (editing_) {
        if (auto dataSource = dataSource_.lock())
            movable = dataSource->canMoveRowAtIndexPath(*this, indexPath);
    }
    cell.setShowsReorderControl(movable);
    cell.setSelected(selected_.contains(indexPath));
}

void TableView::updateVisibleCells()
{
    if (applyingUpdates_ || measuring_)
        return;
    // Rows sized from their cells take their real height as they come on screen; that moves the
    // rows below, so look again until what shows is measured.
    measuring_ = true;
    for (int pass = 0; pass < 8 && measureVisibleRows(); ++pass) {
        for (auto& [indexPath, cell] : visible_)
            placeCell(*cell, indexPath);
    }
    measuring_ = false;
    auto dataSource = dataSource_.lock();
    Rect visible = bounds();
    double top = visible.minY();
    double bottom = visible.maxY();

    // 1. Rows that left the screen go to the pool.
    std::vector<IndexPath> gone;
    for (const auto& [indexPath, cell] : visible_) {
        Rect row = rectForRowAtIndexPath(indexPath);
        if (row.maxY() <= top || row.minY() >= bottom || !interaction_->keepsCell(indexPath))
            gone.push_back(indexPath);
    }
    for (const auto& indexPath : gone) {
        if (!interaction_->holds(indexPath))
            recycle(indexPath);
    }

    // 2. Rows that came on screen get cells, walking down from the first visible row.
    if (dataSource) {
        for (int s = 0; s < int(sections_.size()); ++s) {
            const auto& section = sections_[std::size_t(s)];
            if (section.bottom() <= top || section.top >= bottom)
                continue;
            auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), top);
            int row = first == section.rowTops.begin() ? 0 : int(first - section.rowTops.begin()) - 1;
            for (; row < int(section.rowTops.size()) && section.rowTops[std::size_t(row)] < bottom; ++row) {
                IndexPath indexPath { s, row };
                if (section.rowTops[std::size_t(row)] + section.rowHeights[std::size_t(row)] <= top)
                    continue;
                if (visible_.contains(indexPath))
                    continue;
                ++DrawCounts::current().cellsAsked;
                auto cell = dataSource->cellForRowAtIndexPath(*this, indexPath);
                if (!cell)
                    continue;
                if (known_.insert(cell.get()).second)
                    ++cellsCreated_;
                visible_[indexPath] = cell;
                placeCell(*cell, indexPath);
                insertSubview(cell, backgroundView_ ? 1 : 0);
                if (auto delegate = delegate_.lock())
                    delegate->willDisplayCell(*this, *cell, indexPath);
            }
        }
    }
    updateSectionViews(top, bottom);
    placeFixedViews();
}

void TableView::updateSectionViews(double top, double bottom)
{
    auto delegate = delegate_.lock();
    for (int s = 0; s < int(sections_.size()); ++s) {
        for (bool header : { true, false }) {
            Rect area = header ? rectForHeaderInSection(s) : rectForFooterInSection(s);
            std::pair key { s, header };
            auto found = sectionViews_.find(key);
            bool onScreen = area.height() > 0 && area.maxY() > top && area.minY() < bottom;
            if (!onScreen) {
                if (found != sectionViews_.end()) {
                    found->second->removeFromSuperview();
                    sectionViews_.erase(found);
                }
                continue;
            }
            if (found != sectionViews_.end())
                continue;
            auto view = makeSectionView(s, header);
            if (!view)
                continue;
            view->setFrame(area);
            sectionViews_[key] = view;
            insertSubview(view, backgroundView_ ? 1 : 0);
            if (header && delegate)
                delegate->willDisplayHeaderView(*this, *view, s);
        }
    }
}

std::shared_ptr<View> TableView::makeSectionView(int section, bool header)
{
    auto delegate = delegate_.lock();
    if (delegate) {
        auto view = header ? delegate->viewForHeaderInSection(*this, section)
                           : delegate->viewForFooterInSection(*this, section);
        if (view)
            return view;
    }
    auto dataSource = dataSource_.lock();
    if (!dataSource)
        return nullptr;
    auto title = header ? dataSource->titleForHeaderInSection(*this, section)
                        : dataSource->titleForFooterInSection(*this, section);
    if (!title)
        return nullptr;
    auto view = std::make_shared<View>();
    auto label = std::make_shared<Label>();
    bool plain = style_ == TableViewStyle::Plain;
    if (plain)
        view->setBackgroundColor(kPlainHeaderBackground);
    label->setText(plain || !header ? *title : [&] {
        std::string upper = *title;
        std::transform(
            upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        return upper;
    }());
    label->setFont(
        Font::systemFontOfSize(plain ? 15 : 13, plain ? gfx::FontWeight::Semibold : gfx::FontWeight::Regular));
    label->setTextColor(plain ? Color::black() : Appearance::tableView().sectionTitleColor.value_or(kHeaderTitleColor));
    label->setNumberOfLines(plain ? 1 : 0);
    label->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    double inset = rowInsetX() + kTitleMargin;
    Rect area = header ? rectForHeaderInSection(section) : rectForFooterInSection(section);
    view->setFrame(Rect({ 0, 0 }, area.size));
    // Grouped titles sit at the bottom of the header, next to their rows, and at the top of a footer.
    if (plain)
        label->setFrame(Rect(inset, 0, std::max(0.0, area.width() - 2 * inset), area.height()));
    else if (header)
        label->setFrame(Rect(inset, area.height() - 26, std::max(0.0, area.width() - 2 * inset), 20));
    else
        label->setFrame(Rect(inset, 6, std::max(0.0, area.width() - 2 * inset), area.height() - 12));
    view->addSubview(label);
    return view;
}

void TableView::placeFixedViews()
{
    Rect visible = bounds();
    if (tableHeaderView_)
        tableHeaderView_->setFrame(Rect(0, 0, visible.width(), tableHeaderView_->bounds().height()));
    if (tableFooterView_) {
        double height = tableFooterView_->bounds().height();
        tableFooterView_->setFrame(Rect(0, contentHeight_ - height, visible.width(), height));
    }
    if (backgroundView_)
        backgroundView_->setFrame(visible);
    if (indexBar_) {
        indexBar_->setFrame(visible);
        bringSubviewToFront(indexBar_.get());
    }
}

void TableView::updateIndexBar()
{
    auto dataSource = dataSource_.lock();
    std::vector<std::string> titles;
    if (dataSource)
        titles = dataSource->sectionIndexTitlesForTableView(*this);
    if (titles.empty()) {
        if (indexBar_)
            indexBar_->removeFromSuperview();
        indexBar_.reset();
        indexSource_.reset();
        return;
    }
    if (!indexBar_) {
        auto source = std::make_shared<IndexBarSource>();
        source->onSelect = [this](const std::string& title, int index) {
            auto dataSource = dataSource_.lock();
            if (!dataSource)
                return;
            int section = dataSource->sectionForSectionIndexTitle(*this, title, index);
            if (section < 0 || section >= int(sections_.size()))
                return;
            Rect target = rectForHeaderInSection(section);
            setContentOffset(
                { contentOffset().x, std::clamp(target.minY(), minimumContentOffset().y, maximumContentOffset().y) });
        };
        indexSource_ = source;
        indexBar_ = std::make_shared<SectionIndexBar>();
        indexBar_->setTitleColor(sectionIndexColor_);
        indexBar_->setTouchedTitleColor(sectionIndexColor_);
        indexBar_->setBackgroundColor(sectionIndexBackgroundColor_);
        addSubview(indexBar_);
    }
    static_cast<IndexBarSource&>(*indexSource_).titles = titles;
    indexBar_->setDataSource(indexSource_);
}

void TableView::followAppearance()
{
    if (settledGeneration_ == Appearance::generation() || !window())
        return;
    settledGeneration_ = Appearance::generation();
    const auto& now = Appearance::tableView();
    Color background = backgroundColor();
    Color ownBackground = style_ == TableViewStyle::Plain ? Color::white() : kGroupedBackground;
    if (detail::followDefault(background, takenAppearance_.backgroundColor, now.backgroundColor, ownBackground))
        setBackgroundColor(background);
    Color separator = separatorColor_;
    if (detail::followDefault(
            separator, takenAppearance_.separatorColor, now.separatorColor, Color(chrome::kSeparatorColor)))
        setSeparatorColor(separator);
    takenAppearance_ = now;
}

void TableView::layoutSubviews()
{
    followAppearance();
    ScrollView::layoutSubviews();
    // Rows sized from their cells are measured again at a new width.
    if (measuredWidth_ != bounds().width() && (!measuredHeights_.empty() || !estimatedRows_.empty())) {
        measuredHeights_.clear();
        computeLayout();
    }
    if (std::abs(contentSize().width - bounds().width()) > 1e-9)
        setContentSize({ bounds().width(), contentHeight_ });
    // A new width moves every row's frame; cells are placed again.
    for (auto& [indexPath, cell] : visible_)
        placeCell(*cell, indexPath);
    for (auto& [key, view] : sectionViews_)
        view->setFrame(key.second ? rectForHeaderInSection(key.first) : rectForFooterInSection(key.first));
    updateVisibleCells();
}

void TableView::contentOffsetDidChange()
{
    updateVisibleCells();
}

// ---- Selection ----

std::optional<IndexPath> TableView::indexPathForSelectedRow() const
{
    if (selected_.empty())
        return std::nullopt;
    return *selected_.begin();
}

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position)
{
    if (!isValid(indexPath))
        return;
    for (const auto& previous : selected_) {
        if (auto cell = cellForRowAtIndexPath(previous))
            cell->setSelected(false, animated);
    }
    selected_ = { indexPath };
    keyRow_ = indexPath;
    auto dataSource = dataSource_.lock();
    keyRowIdentity_ = dataSource ? dataSource->identityForRowAtIndexPath(*this, indexPath) : std::string();
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    if (!selected_.erase(indexPath))
        return;
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

// ---- Editing ----

void TableView::setEditing(bool editing, bool)
{
    if (editing == editing_)
        return;
    editing_ = editing;
    interaction_->reset();
    for (auto& [indexPath, cell] : visible_)
        placeCell(*cell, indexPath);
}

std::optional<IndexPath> TableView::indexPathShowingDeleteButton() const
{
    return interaction_->openRow();
}

void TableView::hideDeleteButton()
{
    interaction_->closeSwipe();
}

bool TableView::shouldBeginDragging(Point start, Point translation)
{
    return interaction_->allowsScrolling(start, translation);
}

void TableView::didMoveToWindow()
{
    if (settledGeneration_ != Appearance::generation() && window())
        setNeedsLayout();
}

std::string TableView::accessibilityLabel() const
{
    std::string own = View::accessibilityLabel();
    return own.empty() ? detail::screenTitle(*this) : own;
}

} // namespace ui
