// The layouts of a lazily filled list: where item i sits and how big the content of n items is;
// the game's grid fills fixed-size cells row by row from the top left.
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace Packs::LazyLoadView {

class IListViewConfig {
public:
    virtual ~IListViewConfig() = default;
    // The item's anchored position in the content (top-left anchors; rows go down, y negative).
    virtual Platform::Vector2 GetAnchoredPosition(int itemIndex) const = 0;
    virtual Platform::Vector2 GetSize(int itemCount) const = 0;
};

class VerticalGridViewConfig : public Platform::Asset, public IListViewConfig {
public:
    Platform::Vector2 GetAnchoredPosition(int itemIndex) const override;
    // Paddings plus whole rows; no items still take one row.
    Platform::Vector2 GetSize(int itemCount) const override;

    float paddingTop = 0;       // UI units
    float paddingRight = 0;
    float paddingBottom = 0;
    float paddingLeft = 0;
    Platform::Vector2 spacing;  // from one cell's origin to the next, the cell included
    int columnCount = 1;        // at least 1
};

}  // namespace Packs::LazyLoadView
