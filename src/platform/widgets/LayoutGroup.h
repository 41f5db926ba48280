// Layout groups place their children: a vertical or horizontal stack, or a grid of cells.
// The UI layout phase runs them from the top of each canvas down, before drawing.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/widgets/RectTransform.h"

namespace Platform {

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class LayoutGroup : public Component {
public:
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& padding) { _padding = padding; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor anchor) { _childAlignment = anchor; }

    // The size the group needs for its children, in canvas units.
    virtual Vector2 PreferredSize() const = 0;
    // Places the children inside the group's rectangle.
    virtual void Arrange() = 0;

    // The active children that take part (not ignoring the layout).
    std::vector<RectTransform*> LayoutChildren() const;
    // An object's preferred size: its layout element's, else its group's, else its graphic's,
    // else its rectangle's.
    static Vector2 PreferredSizeOf(const RectTransform& rect);

protected:
    // Horizontal (0) and vertical (1) share of the alignment: 0 start, 0.5 middle, 1 end.
    Vector2 AlignmentFraction() const;
    // Puts a child at (x, y) from the group's top left with the given size.
    static void Place(RectTransform& child, float x, float y, float width, float height);

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
};

// A column (vertical) or a row (horizontal) of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    // Whether the group sets the children's size along each axis (else it only moves them).
    bool ChildControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool on) { _childControlWidth = on; }
    bool ChildControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool on) { _childControlHeight = on; }
    // Whether controlled children stretch to fill the free space along each axis.
    bool ChildForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool on) { _childForceExpandWidth = on; }
    bool ChildForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool on) { _childForceExpandHeight = on; }

    Vector2 PreferredSize() const override;
    void Arrange() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    bool _vertical;                       // stacks along y
    float _spacing = 0;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = false;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {
        SetChildForceExpandWidth(false);
        SetChildForceExpandHeight(true);
    }
};

// Cells of one size filled row by row from the top left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) { _cellSize = size; }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) { _spacing = spacing; }
    Constraint GetConstraint() const { return _constraint; }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraint(Constraint constraint, int count = 1);

    // Columns for the current width (Flexible: as many as fit).
    int Columns() const;
    Vector2 PreferredSize() const override;
    void Arrange() override;

private:
    Vector2 _cellSize{100, 100};
    Vector2 _spacing;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 1;
};

}  // namespace Platform
