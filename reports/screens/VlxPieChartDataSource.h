#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/ui/Color.h"

class VlxPieChart;

// Where a VlxPieChart takes its slices from. The count and the values are required; a slice
// without a colour gets the chart's own, one without a text is labelled by its share or value.
class VlxPieChartDataSource {
public:
    virtual ~VlxPieChartDataSource() = default;
    virtual std::size_t numberOfSlicesInPieChart(VlxPieChart& pieChart) = 0;
    virtual double pieChartValueForSliceAtIndex(VlxPieChart& pieChart, std::size_t index) = 0;
    virtual std::optional<ui::Color> pieChartColorForSliceAtIndex(VlxPieChart& pieChart, std::size_t index)
    {
        (void)pieChart;
        (void)index;
        return std::nullopt;
    }
    virtual std::optional<std::string> pieChartTextForSliceAtIndex(VlxPieChart& pieChart, std::size_t index)
    {
        (void)pieChart;
        (void)index;
        return std::nullopt;
    }
};
