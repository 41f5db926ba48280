// Which cells a laser item hits.
#pragma once

namespace Tolvaris::GameComponents::LaserView {

enum class LaserDirection {
    Horizontal = 0,  // the item's row
    Vertical = 1,    // the item's column
    Both = 2,        // its row and its column
    Area1 = 3,       // the 3 x 3 square around the item
};

}  // namespace Tolvaris::GameComponents::LaserView
