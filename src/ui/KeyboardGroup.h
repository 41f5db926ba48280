// Groups of buttons for the keyboard: Tab stops once at a group, the arrows move inside it. A
// grid whose cells exist only while they show (a recycled list) is moved in cell by cell.
#pragma once

#include "platform/core/Component.h"
#include "platform/widgets/Button.h"

namespace Packs::Popup {

// The cells of a grid, counted in reading order, whether they are made now or not.
class IKeyboardGrid {
public:
    virtual ~IKeyboardGrid() = default;
    virtual int CellCount() const = 0;
    virtual int ColumnCount() const = 0;
    // The cell a button shows now, or -1 when the button is none of the grid's.
    virtual int CellOf(const Platform::Button& button) const = 0;
    // Whether the focus may rest on the cell (a locked level may not).
    virtual bool Focusable(int cell) const = 0;
    // Where the focus enters the grid.
    virtual int EntryCell() const = 0;
    // The cell's button while it is made, or null.
    virtual Platform::Button* ButtonOf(int cell) const = 0;
    // Scrolls until the whole cell shows and returns its button (null when it cannot be made).
    virtual Platform::Button* Reveal(int cell) = 0;
};

// On the object above a group's buttons. Buttons under no group are stops of their own.
class KeyboardGroup : public Platform::Component {
public:
    IKeyboardGrid* grid = nullptr;  // the grid the buttons are cells of; null for plain buttons
};

}  // namespace Packs::Popup
