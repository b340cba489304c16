#pragma once

#include <cstddef>

class VlxPieChart;

// Told by a VlxPieChart when a finger selects or deselects a slice. Every operation is optional.
class VlxPieChartDelegate {
public:
    virtual ~VlxPieChartDelegate() = default;
    virtual void pieChartWillSelectSliceAtIndex(VlxPieChart& pieChart, std::size_t index)
    {
        (void)pieChart;
        (void)index;
    }
    virtual void pieChartDidSelectSliceAtIndex(VlxPieChart& pieChart, std::size_t index)
    {
        (void)pieChart;
        (void)index;
    }
    virtual void pieChartWillDeselectSliceAtIndex(VlxPieChart& pieChart, std::size_t index)
    {
        (void)pieChart;
        (void)index;
    }
    virtual void pieChartDidDeselectSliceAtIndex(VlxPieChart& pieChart, std::size_t index)
    {
        (void)pieChart;
        (void)index;
    }
};
