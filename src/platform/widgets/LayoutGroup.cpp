// Stacks and grids: preferred sizes and placement of children from the group's top left.
#include "platform/widgets/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/LayoutElement.h"

namespace Platform {

// Measures and places the children of stacks and grids. LayoutChildren picks the children that
// take part, in sibling order; PreferredSize adds up what they need, and Arrange writes their
// rectangles through Place. Measuring is recursive, since PreferredSizeOf asks a nested group for
// its PreferredSize, and it changes no rectangle. Arrange starts from the group's own current
// size, so a group above that sets this size has to arrange first.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    const SceneObject& owner = Owner();
    for (size_t i = 0; i < owner.ChildCount(); ++i) {
        SceneObject& child = owner.Child(i);
        if (!child.ActiveSelf() || child.IsDestroyed()) continue;
        RectTransform* rect = child.GetComponent<RectTransform>();
        if (!rect) continue;
        const LayoutElement* element = child.GetComponent<LayoutElement>();
        if (element && element->Enabled() && element->IgnoreLayout()) continue;
        children.push_back(rect);
    }
    return children;
}

Vector2 LayoutGroup::PreferredSizeOf(const RectTransform& rect) {
    const SceneObject& object = rect.Owner();
    // The current size is the fallback for whatever no group, graphic or layout element decides
    // below.
    Vector2 size = rect.GetRect().Size();
    // An enabled group speaks for its object, and the graphics beside it, such as a background,
    // are not asked.
    if (const LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->Enabled()) {
        size = group->PreferredSize();
    } else {
        // A text wider than its box wraps at the box, unless the box follows the text.
        const ContentSizeFitter* fitter = object.GetComponent<ContentSizeFitter>();
        const bool fitsWidth = fitter && fitter->Enabled() && fitter->HorizontalFit() == FitMode::PreferredSize;
        for (const Graphic* graphic : object.GetComponents<Graphic>()) {
            if (!graphic->Enabled()) continue;
            // A width of 0 asks for the unwrapped size. A text 300 wide in a box of 100 thus
            // measures 300 with a fitting width; otherwise it keeps 100 and takes the height of
            // the wrapped lines.
            const Vector2 preferred = graphic->PreferredSize(fitsWidth ? 0 : size.x);
            // Negative means no natural size, so the search goes on; the first graphic that has
            // one decides.
            if (preferred.x >= 0 && preferred.y >= 0) {
                if (fitsWidth) size.x = preferred.x;
                size.y = preferred.y;
                break;
            }
        }
    }
    if (const LayoutElement* element = object.GetComponent<LayoutElement>(); element && element->Enabled()) {
        // Applied last, so an explicit size overrides the measured one, each axis on its own. Zero
        // counts as set.
        if (element->PreferredWidth() >= 0) size.x = element->PreferredWidth();
        if (element->PreferredHeight() >= 0) size.y = element->PreferredHeight();
    }
    return size;
}

Vector2 LayoutGroup::AlignmentFraction() const {
    // Relies on the alignment values running row by row, three to a row. Index 5 gives (1, 0.5):
    // the right edge, halfway down.
    const int index = static_cast<int>(_childAlignment);
    return {(index % 3) * 0.5f, (index / 3) * 0.5f};
}

void LayoutGroup::Place(RectTransform& child, float x, float y, float width, float height) {
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, x, width);
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, y, height);
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const std::vector<RectTransform*> children = LayoutChildren();
    float along = 0;
    float across = 0;
    for (const RectTransform* child : children) {
        const Vector2 preferred = PreferredSizeOf(*child);
        along += _vertical ? preferred.y : preferred.x;
        // Lengths add up along the stack, while across it the largest child decides.
        across = std::max(across, _vertical ? preferred.x : preferred.y);
    }
    // Spacing goes only between children: heights 20 and 30 with spacing 5 and padding 10 at both
    // ends need 75. The check also keeps the unsigned size() - 1 from wrapping round when there
    // are no children.
    if (children.size() > 1) along += _spacing * static_cast<float>(children.size() - 1);
    const float padAlong = _vertical ? _padding.top + _padding.bottom : _padding.left + _padding.right;
    const float padAcross = _vertical ? _padding.left + _padding.right : _padding.top + _padding.bottom;
    return _vertical ? Vector2{across + padAcross, along + padAlong} : Vector2{along + padAlong, across + padAcross};
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    const RectTransform* own = Owner().GetComponent<RectTransform>();
    if (!own) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    // Besides saving work, this keeps size() - 1 below from wrapping round.
    if (children.empty()) return;
    const Vector2 size = own->Size();
    const float innerAlong = _vertical ? size.y - _padding.top - _padding.bottom : size.x - _padding.left - _padding.right;
    const float innerAcross = _vertical ? size.x - _padding.left - _padding.right : size.y - _padding.top - _padding.bottom;
    const bool controlAlong = _vertical ? _childControlHeight : _childControlWidth;
    const bool controlAcross = _vertical ? _childControlWidth : _childControlHeight;
    const bool expandAlong = _vertical ? _childForceExpandHeight : _childForceExpandWidth;
    const bool expandAcross = _vertical ? _childForceExpandWidth : _childForceExpandHeight;

    std::vector<float> lengths;
    std::vector<float> flexible;
    float total = _spacing * static_cast<float>(children.size() - 1);
    for (const RectTransform* child : children) {
        const Vector2 preferred = PreferredSizeOf(*child);
        const Vector2 current = child->Size();
        // A group that does not control this axis keeps the child's current length and only moves
        // the child.
        lengths.push_back(controlAlong ? (_vertical ? preferred.y : preferred.x) : (_vertical ? current.y : current.x));
        const LayoutElement* element = child->Owner().GetComponent<LayoutElement>();
        flexible.push_back(element && element->Enabled() ? (_vertical ? element->FlexibleHeight() : element->FlexibleWidth()) : 0);
        total += lengths.back();
    }
    float free = innerAlong - total;
    // Space left over is shared by weight on top of the preferred lengths. With 300 inside,
    // lengths 100 and 50 and spacing 10, 140 is free; weights 1 and 3 add 35 and 105, giving 135
    // and 155.
    if (controlAlong && free > 0) {
        float weights = 0;
        for (float f : flexible) weights += f;
        // Forced expansion applies only when no child asks for a share; then all get equal parts.
        if (weights <= 0 && expandAlong) {
            std::fill(flexible.begin(), flexible.end(), 1.0f);
            weights = static_cast<float>(flexible.size());
        }
        if (weights > 0) {
            for (size_t i = 0; i < lengths.size(); ++i) lengths[i] += free * flexible[i] / weights;
            // The children now fill the group, so alignment has nothing left to shift.
            free = 0;
        }
    }
    const Vector2 align = AlignmentFraction();
    // When the children need more than there is, free is negative and counts as 0: the stack
    // starts at the padding and runs over the far end.
    float cursor = (_vertical ? _padding.top : _padding.left) + std::max(0.0f, free) * (_vertical ? align.y : align.x);
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        const Vector2 preferred = PreferredSizeOf(child);
        const Vector2 current = child.Size();
        float acrossLength = _vertical ? current.x : current.y;
        // A controlled child fills the inner width or height, or takes its preferred size capped
        // to it. An uncontrolled one keeps its size, even if that is larger.
        if (controlAcross) acrossLength = expandAcross ? innerAcross : std::min(_vertical ? preferred.x : preferred.y, innerAcross);
        const float acrossStart = (_vertical ? _padding.left : _padding.top) +
                                  (innerAcross - acrossLength) * (_vertical ? align.x : align.y);
        if (_vertical) Place(child, acrossStart, cursor, acrossLength, lengths[i]);
        else Place(child, cursor, acrossStart, lengths[i], acrossLength);
        // The cursor moves by the final length, including any share of free space.
        cursor += lengths[i] + _spacing;
    }
}

void GridLayoutGroup::SetConstraint(Constraint constraint, int count) {
    _constraint = constraint;
    // At least 1, because Columns divides by it.
    _constraintCount = std::max(1, count);
}

int GridLayoutGroup::Columns() const {
    const int count = static_cast<int>(LayoutChildren().size());
    switch (_constraint) {
        case Constraint::FixedColumnCount: return _constraintCount;
        // Rounds up so that all children fit in the rows: 7 children in 3 rows need 3 columns. An
        // empty group still gives 1, since callers divide by the result.
        case Constraint::FixedRowCount: return std::max(1, (count + _constraintCount - 1) / _constraintCount);
        case Constraint::Flexible: break;
    }
    const RectTransform* own = Owner().GetComponent<RectTransform>();
    // Without a rectangle, one cell's width is assumed, which gives a single column for spacing of
    // 0 or more.
    const float inner = own ? own->Size().x - _padding.left - _padding.right : _cellSize.x;
    const float step = _cellSize.x + _spacing.x;
    // The last column has no spacing after it, so one spacing is added before dividing: 320 inside
    // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps a column that
    // just fits from being lost to rounding.
    return step > 0 ? std::max(1, static_cast<int>(std::floor((inner + _spacing.x + 0.001f) / step))) : 1;
}

Vector2 GridLayoutGroup::PreferredSize() const {
    const int count = static_cast<int>(LayoutChildren().size());
    // Columns without children are not measured: 2 children in a grid of 5 fixed columns ask for
    // the width of 2. An empty group asks for one cell's width and no rows.
    const int columns = std::max(1, std::min(Columns(), std::max(1, count)));
    const int rows = (count + columns - 1) / columns;
    const float width = columns * _cellSize.x + std::max(0, columns - 1) * _spacing.x;
    const float height = rows * _cellSize.y + std::max(0, rows - 1) * _spacing.y;
    return {width + _padding.left + _padding.right, height + _padding.top + _padding.bottom};
}

void GridLayoutGroup::Arrange() {
    const RectTransform* own = Owner().GetComponent<RectTransform>();
    if (!own) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const int columns = Columns();
    // Used only for the grid's width, so that a single short row is aligned by the cells it really
    // has; the placement below still counts in full columns.
    const int used = std::min(columns, static_cast<int>(children.size()));
    const int rows = (static_cast<int>(children.size()) + columns - 1) / columns;
    const Vector2 size = own->Size();
    const float gridWidth = used * _cellSize.x + (used - 1) * _spacing.x;
    const float gridHeight = rows * _cellSize.y + (rows - 1) * _spacing.y;
    const Vector2 align = AlignmentFraction();
    // A grid larger than the group starts at the padding instead of moving out past the left or
    // top edge.
    const float startX = _padding.left + std::max(0.0f, size.x - _padding.left - _padding.right - gridWidth) * align.x;
    const float startY = _padding.top + std::max(0.0f, size.y - _padding.top - _padding.bottom - gridHeight) * align.y;
    for (size_t i = 0; i < children.size(); ++i) {
        // Cells fill row by row: with 3 columns, child index 5 lands in column 2 of row 1. A
        // shorter last row begins at the same left edge as the others.
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        Place(*children[i], startX + column * (_cellSize.x + _spacing.x), startY + row * (_cellSize.y + _spacing.y),
              _cellSize.x, _cellSize.y);
    }
}

}  // namespace Platform
