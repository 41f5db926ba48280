// Grid arithmetic; divisions truncate toward zero.
#include "ui/VerticalGridViewConfig.h"

#include <algorithm>

namespace Packs::LazyLoadView {

// Items fill rows from left to right, and rows go downward as negative y: with 3 columns, index 7
// lands in column 1, row 2. A column count below 1 is treated as 1, which avoids division by zero.
Platform::Vector2 VerticalGridViewConfig::GetAnchoredPosition(int itemIndex) const {
    const int columns = std::max(1, columnCount);
    const int column = itemIndex % columns;
    const int row = itemIndex / columns;
    return {paddingLeft + spacing.x * static_cast<float>(column), -(spacing.y * static_cast<float>(row)) - paddingTop};
}

Platform::Vector2 VerticalGridViewConfig::GetSize(int itemCount) const {
    const int columns = std::max(1, columnCount);
    // Rounds up: 7 items in 3 columns give 6 / 3 + 1 = 3 rows.
    const int rows = (itemCount - 1) / columns + 1;
    return {paddingLeft + paddingRight + spacing.x * static_cast<float>(columns),
            paddingTop + paddingBottom + spacing.y * static_cast<float>(rows)};
}

}  // namespace Packs::LazyLoadView
