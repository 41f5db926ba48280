// Keys for the screens.
#include "ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/widgets/UiTree.h"

namespace Packs::Popup {

using Platform::Input;
using Platform::Key;
using Platform::Vector2;

namespace {
// The group a button belongs to: the nearest group object up to the scope.
KeyboardGroup* GroupOf(const Platform::SceneObject& button, const Platform::SceneObject& scope) {
    // The walk ends before the scope, so a group on the scope object itself does not count. A
    // disabled group is passed over and one further up can take its place.
    for (const Platform::SceneObject* at = &button; at && at != &scope; at = at->Parent()) {
        if (auto* group = at->GetComponent<KeyboardGroup>(); group && group->IsActiveAndEnabled()) return group;
    }
    return nullptr;
}
}  // namespace

Popup* KeyboardFocus::TopPopup() const {
    if (!popupManager) return nullptr;
    Popup* top = nullptr;
    for (Popup* popup : popupManager->GetShowingPopup()) {
        // A closing popup gives up the keys at once, so they go to the one below it, or to the
        // screen, while it is still listed as showing.
        if (!popup->takesKeys || popup->Closing()) continue;
        if (!top || popup->Owner().SiblingIndex() > top->Owner().SiblingIndex()) top = popup;
    }
    return top;
}

// Null for an inactive scope too, which leaves Stops empty and the keys with nothing to move to.
const Platform::SceneObject* KeyboardFocus::Scope(const Popup* popup) const {
    const Platform::SceneObject* scope = popup ? &popup->Owner() : screen;
    return scope && scope->ActiveInHierarchy() ? scope : nullptr;
}

std::vector<KeyboardFocus::Stop> KeyboardFocus::Stops() const {
    const Popup* popup = TopPopup();
    const Platform::SceneObject* scope = Scope(popup);
    if (!scope) return {};
    std::vector<Stop> stops;
    for (Platform::Button* button : scope->GetComponentsInChildren<Platform::Button>()) {
        if (!button->IsInteractable()) continue;
        // The buttons of popups under the screen's own scope belong to those popups.
        if (!popup && popupManager && button->Owner().IsChildOf(popupManager->Owner())) continue;
        const auto node = Platform::UiTree::Locate(button->Owner());
        if (!node) continue;
        const Vector2 min{node->screen.x, node->screen.y};
        const Vector2 max = min + Vector2{node->screen.width, node->screen.height};
        // The group starts as the button's own object, so a button under no group is a Tab stop by
        // itself.
        Stop stop{button, (min + max) * 0.5f, min, max, &button->Owner()};
        if (KeyboardGroup* group = GroupOf(button->Owner(), *scope)) {
            stop.group = &group->Owner();
            if (group->grid) {
                stop.cell = group->grid->CellOf(*button);
                // A button inside the grid's object that is none of its cells gives -1 and is left
                // out like a locked cell.
                if (stop.cell < 0 || !group->grid->Focusable(stop.cell)) continue;
                stop.grid = group;
            }
        }
        stops.push_back(stop);
    }
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
        if (std::abs(a.at.y - b.at.y) > 1) return a.at.y < b.at.y;
        return a.at.x < b.at.x;
    });
    return stops;
}

std::vector<Platform::Button*> KeyboardFocus::Reachable() const {
    std::vector<Platform::Button*> buttons;
    for (const Stop& stop : Stops()) buttons.push_back(stop.button);
    return buttons;
}

Platform::Button* KeyboardFocus::DefaultButton() const {
    // An open popup hides screenDefault even when it has neither button of its own; the result is
    // then null.
    if (const Popup* popup = TopPopup()) return popup->defaultButton.Get() ? popup->defaultButton.Get() : popup->primaryButton.Get();
    return screenDefault.Get();
}

void KeyboardFocus::Clear() {
    _focused = nullptr;
    _grid = nullptr;
    _cell = -1;
}

// Runs before the keys are read. Afterwards a _cell of 0 or more means that _grid is alive, active
// and within the scope, which MoveToward relies on when it dereferences it.
void KeyboardFocus::KeepFocusValid(const std::vector<Stop>& stops) {
    if (_cell >= 0) {
        // A cell keeps the focus while the list scrolls it out of sight and back.
        KeyboardGroup* grid = _grid.Get();
        const Platform::SceneObject* scope = Scope(TopPopup());
        if (grid && grid->grid && scope && grid->Owner().ActiveInHierarchy() && grid->Owner().IsChildOf(*scope) &&
            _cell < grid->grid->CellCount()) {
            // Fetched anew each frame, because the cell may be shown by another button or by none
            // after scrolling. With null here, _cell alone holds the focus.
            _focused = grid->grid->ButtonOf(_cell);
            return;
        }
        Clear();
        return;
    }
    const bool reachable = std::any_of(stops.begin(), stops.end(), [this](const Stop& s) { return s.button == _focused.Get(); });
    if (!reachable) Clear();
}

void KeyboardFocus::FocusCell(KeyboardGroup& grid, int cell) {
    _grid = &grid;
    _cell = cell;
    _focused = grid.grid->Reveal(cell);
}

void KeyboardFocus::Focus(const Stop& stop) {
    if (stop.grid) {
        FocusCell(*stop.grid, stop.cell);
        return;
    }
    // _cell has to go back to -1, or KeepFocusValid would replace this button with the old cell's
    // on the next frame.
    Clear();
    _focused = stop.button;
}

// Falls back to the first stop in reading order when there is no default button or it cannot be
// reached now.
void KeyboardFocus::FocusDefault(const std::vector<Stop>& stops) {
    if (stops.empty()) return;
    const Platform::Button* preferred = DefaultButton();
    const auto at = std::find_if(stops.begin(), stops.end(), [preferred](const Stop& s) { return s.button == preferred; });
    Focus(at != stops.end() ? *at : stops.front());
}

void KeyboardFocus::MoveToGroup(const std::vector<Stop>& stops, int step) {
    std::vector<const Stop*> firsts;  // each group's first stop, the groups in reading order
    for (const Stop& stop : stops) {
        const bool seen = std::any_of(firsts.begin(), firsts.end(), [&stop](const Stop* f) { return f->group == stop.group; });
        if (!seen) firsts.push_back(&stop);
    }
    // A focused cell names its group through _grid, since its button may be scrolled away and
    // match no stop.
    const Platform::SceneObject* current = _cell >= 0 && _grid.Get() ? &_grid.Get()->Owner() : nullptr;
    if (!current) {
        for (const Stop& stop : stops) {
            if (stop.button == _focused.Get()) current = stop.group;
        }
    }
    const int count = static_cast<int>(firsts.size());
    const auto at = std::find_if(firsts.begin(), firsts.end(), [current](const Stop* f) { return f->group == current; });
    // Also taken when there are no stops at all, so count is never 0 in the remainder below.
    if (at == firsts.end()) {
        FocusDefault(stops);
        return;
    }
    // Adding count keeps the index from going negative: with 3 groups, step -1 from group 0 gives
    // (-1 + 3) % 3 = 2, and step 1 from group 2 gives 0.
    const Stop& next = *firsts[((static_cast<int>(at - firsts.begin()) + step) % count + count) % count];
    // A grid is entered at its own entry cell, wherever the list stands.
    if (KeyboardGroup* grid = next.grid; grid && grid->grid->Focusable(grid->grid->EntryCell())) {
        FocusCell(*grid, grid->grid->EntryCell());
        return;
    }
    Focus(next);
}

void KeyboardFocus::MoveToward(const std::vector<Stop>& stops, Vector2 direction) {
    std::optional<Vector2> from;
    if (_cell >= 0) {
        KeyboardGroup& group = *_grid.Get();
        IKeyboardGrid& grid = *group.grid;
        const int column = grid.ColumnCount() > 0 ? grid.ColumnCount() : 1;
        // Left and right step by one cell, up and down by a whole row. With 4 columns, cell 5 goes
        // to 6 on right, 9 on down and 1 on up; right from cell 3 goes on to 4, the start of the
        // next row.
        const int target = _cell + (direction.x != 0 ? static_cast<int>(direction.x) : static_cast<int>(direction.y) * column);
        if (target >= 0 && target < grid.CellCount() && grid.Focusable(target)) {
            FocusCell(group, target);
            return;
        }
        // The first and last cells end the rows; above and below, the focus leaves the grid from
        // where the cell shows.
        if (direction.x != 0) return;
        // A cell out of sight has no button to measure from, so it is scrolled back into view
        // first.
        Platform::Button* shown = _focused.Get() ? _focused.Get() : grid.Reveal(_cell);
        if (shown) from = Platform::UiTree::ScreenCenter(shown->Owner());
    } else if (Platform::Button* focused = _focused.Get()) {
        from = Platform::UiTree::ScreenCenter(focused->Owner());
    }
    if (!from) {
        FocusDefault(stops);
        return;
    }
    const KeyboardGroup* ownGrid = _cell >= 0 ? _grid.Get() : nullptr;
    const Stop* best = nullptr;
    float bestScore = 0;
    for (const Stop& stop : stops) {
        // A neighbour in the same grid was already ruled out above, so its cells must not catch
        // the focus on the way out.
        if (stop.button == _focused.Get() || (ownGrid && stop.grid == ownGrid)) continue;
        // From the focus's centre to the nearest edge of the candidate, within 45 degrees each
        // side; a wide button straight ahead beats a nearer one off to the side.
        const bool vertical = direction.x == 0;
        // The gap in the direction of the move. Zero or less means that the candidate's near edge
        // is level with the focus's centre or behind it.
        const float along = vertical ? (direction.y > 0 ? stop.min.y - from->y : from->y - stop.max.y)
                                     : (direction.x > 0 ? stop.min.x - from->x : from->x - stop.max.x);
        // How far the centre lies outside the candidate's span sideways, 0 when it is straight
        // ahead.
        const float across = vertical ? std::max({0.0f, stop.min.x - from->x, from->x - stop.max.x})
                                      : std::max({0.0f, stop.min.y - from->y, from->y - stop.max.y});
        if (along <= 0 || across > along) continue;
        // Sideways distance counts double: a button 50 ahead and 20 aside scores 90 and loses to
        // one 80 straight ahead.
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = &stop;
            bestScore = score;
        }
    }
    // Past the last button the focus comes round to the other end; a grid's edge only leads out.
    if (!best && !ownGrid && !stops.empty()) best = direction.x + direction.y > 0 ? &stops.front() : &stops.back();
    if (best) Focus(*best);
}

// One pass per frame: a pointer press drops the focus, the stops are collected and the old focus
// is checked against them, then the keys act and the ring follows. The check must come before the
// keys, so that no move starts from a button that has gone.
void KeyboardFocus::Update() {
    // A pointer user has no use for the keyboard's ring.
    if (Input::PointerDown()) Clear();
    const std::vector<Stop> stops = Stops();
    KeepFocusValid(stops);
    Popup* popup = TopPopup();
    // Taken before the keys act. A cell without a button still counts as focus, so an arrow moves
    // on from it instead of jumping to the default.
    const bool nothing = !_focused.Get() && _cell < 0;

    std::optional<Vector2> arrow;
    // One arrow per frame; when several go down together, down wins, then up, then right.
    if (Input::KeyDown(Key::Down)) arrow = Vector2{0, 1};
    else if (Input::KeyDown(Key::Up)) arrow = Vector2{0, -1};
    else if (Input::KeyDown(Key::Right)) arrow = Vector2{1, 0};
    else if (Input::KeyDown(Key::Left)) arrow = Vector2{-1, 0};

    if (Input::KeyDown(Key::Tab) || arrow) {
        if (nothing) FocusDefault(stops);
        else if (arrow) MoveToward(stops, *arrow);
        else MoveToGroup(stops, Input::KeyHeld(Key::Shift) ? -1 : 1);
    }

    if (Input::KeyDown(Key::Enter)) {
        Platform::Button* target = _focused.Get();
        // The focused cell may be scrolled away; it is brought back so that Enter presses that
        // cell and not the default button.
        if (!target && _cell >= 0 && _grid.Get()) target = _grid.Get()->grid->Reveal(_cell);
        if (!target && _cell < 0) target = DefaultButton();
        // The default button does not come from Stops, so it has not been checked for being
        // interactable yet.
        if (target && target->IsInteractable()) target->Press();
    } else if (Input::KeyDown(Key::Escape)) {
        if (!popup) {
            onBack.Invoke();
        } else if (Platform::Button* back = popup->backButton.Get()) {
            back->Press();
        } else {
            popup->Close();
        }
    }
    // Runs every frame, also without a key, because KeepFocusValid may have dropped or changed the
    // focused button.
    ShowRing();
}

void KeyboardFocus::ShowRing() {
    Platform::RectTransform* rect = ring.Get();
    if (!rect) return;
    Platform::Button* focused = _focused.Get();
    Platform::SceneObject& ringObject = rect->Owner();
    if (!focused) {
        if (ringObject.ActiveSelf()) ringObject.SetActive(false);
        return;
    }
    // The ring becomes a child of the focused button and so moves with it; the layout is set only
    // when the focus changes to another button.
    if (ringObject.Parent() != &focused->Owner()) {
        ringObject.SetParent(&focused->Owner(), false);
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({0, 0});
        // With the anchors stretched over the button, the size delta is added to the button's
        // size: a margin of 10 makes the ring 20 wider and taller, 10 on each side.
        rect->SetSizeDelta({2 * ringMargin, 2 * ringMargin});
    }
    // Last among the button's children, so that it draws over them.
    ringObject.SetAsLastSibling();
    if (!ringObject.ActiveSelf()) ringObject.SetActive(true);
}

void KeyboardFocus::OnDisable() {
    Clear();
    // With the focus cleared this takes the hiding branch; no further Update would remove the
    // ring.
    ShowRing();
}

}  // namespace Packs::Popup
