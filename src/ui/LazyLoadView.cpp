// Showing and releasing the list's items as it scrolls.
#include "ui/LazyLoadView.h"

#include <vector>

#include "platform/core/SceneObject.h"

namespace Packs::LazyLoadView {

using PoolerPack::IObjPooler;
using Platform::RectTransform;
using Platform::Vector2;

namespace {
// Keeps live items only for the part of a list that shows, taking them from a pool and giving them
// back. SetupWith stores the count and the setup callback, sizes the content and leaves the first
// update to a routine at the end of the frame. TriggerUpdateView then does each pass: it first
// releases items that left the view, and what remains tells the second step where to start
// filling. _showingItemDictionary, from item index to live item, links the two steps.
void TopLeftAnchors(RectTransform& rect) { rect.SetAnchors({0, 1}, {0, 1}); }

void SizeKeepingAnchors(RectTransform& rect, Vector2 size) {
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}
}  // namespace

void LazyLoadView::SetupWith(int itemCount, SetupItem setup) {
    // Kept for later: it runs each time an item comes into view, so what it captures must live as
    // long as the list is in use.
    _actionSetupItem = std::move(setup);
    RectTransform* content = contentStore.Get();
    IObjPooler* templateView = itemTemplate.Value();
    RectTransform* templateRect = templateView ? ItemRectTransform(*templateView) : nullptr;
    if (content) TopLeftAnchors(*content);
    if (templateRect) TopLeftAnchors(*templateRect);
    if (content && ListViewConfig()) SizeKeepingAnchors(*content, ListViewConfig()->GetSize(itemCount));
    _showingItemDictionary.clear();
    _listDataCount = itemCount;
    StartRoutine(IeDelay());
}

Platform::FrameRoutine LazyLoadView::IeDelay() {
    co_await Platform::WaitEndOfFrame();
    TriggerUpdateView();
}

void LazyLoadView::TriggerUpdateView() {
    HideInvisibleItem();
    ShowNeedVisibleItem();
}

RectTransform* LazyLoadView::ItemRectTransform(IObjPooler& item) const {
    return item.GetSceneObject().GetComponent<RectTransform>();
}

bool LazyLoadView::CheckTwoRectOverlap(Vector2 min1, Vector2 max1, Vector2 min2, Vector2 max2) {
    // Strict comparisons: rectangles that only share an edge do not overlap, so an item exactly at
    // the window's border counts as hidden.
    return min1.x < max2.x && max1.x > min2.x && min1.y < max2.y && max1.y > min2.y;
}

bool LazyLoadView::CheckVisibleInCamera(Vector2 min, Vector2 max) {
    return CheckTwoRectOverlap(min, max, {0, 0}, RectTransform::CanvasSize());
}

// Works from the template's rectangle and the configured position, so an index can be tested
// before it has an item.
bool LazyLoadView::CheckVisible(int itemIndex) const {
    const RectTransform* view = viewPort.Get();
    const RectTransform* content = contentStore.Get();
    IObjPooler* templateView = itemTemplate.Value();
    const RectTransform* templateRect = templateView ? ItemRectTransform(*templateView) : nullptr;
    const IListViewConfig* config = ListViewConfig();
    if (!view || !content || !templateRect || !config) return false;
    // The item's rectangle with top-left anchors at its anchored position, in canvas space.
    const Platform::Rect contentRect = content->CanvasRect();
    const Platform::Rect cell = templateRect->GetRect();
    // Positions count from the content's top left corner, y up. With the content at y -1000 and
    // 1600 tall the corner is at 600, and an item at -200 lands at 400.
    const Vector2 at = Vector2{contentRect.x, contentRect.y + contentRect.height} + config->GetAnchoredPosition(itemIndex);
    const Vector2 min = at + cell.Min();
    const Vector2 max = at + cell.Max();
    const Platform::Rect window = view->CanvasRect();
    return CheckVisibleInCamera(min, max) && CheckTwoRectOverlap(window.Min(), window.Max(), min, max);
}

bool LazyLoadView::CheckVisible(IObjPooler& item) const {
    const RectTransform* view = viewPort.Get();
    const RectTransform* rect = ItemRectTransform(item);
    if (!view || !rect) return false;
    const Platform::Rect itemRect = rect->CanvasRect();
    const Platform::Rect window = view->CanvasRect();
    return CheckTwoRectOverlap(window.Min(), window.Max(), itemRect.Min(), itemRect.Max()) &&
           CheckVisibleInCamera(itemRect.Min(), itemRect.Max());
}

// Returns whether the item was released, which lets HideInvisibleItem stop at the first one still
// visible.
bool LazyLoadView::ReleaseIfInvisible(IObjPooler* item) {
    if (CheckVisible(*item)) return false;
    item->Inactive();
    for (auto it = _showingItemDictionary.begin(); it != _showingItemDictionary.end(); ++it) {
        if (it->second == item) {
            _showingItemDictionary.erase(it);
            // The erased iterator is no longer valid, so the loop must end here.
            break;
        }
    }
    return true;
}

void LazyLoadView::HideInvisibleItem() {
    // A copy, because ReleaseIfInvisible erases from the dictionary while the items are gone
    // through.
    std::vector<IObjPooler*> sorted;
    for (const auto& [index, item] : _showingItemDictionary) sorted.push_back(item);
    size_t front = 0;
    while (front < sorted.size() && ReleaseIfInvisible(sorted[front])) ++front;
    // Works inward from the other end. If items 3 to 8 come in order and 5 to 7 show, the first
    // loop releases 3 and 4 and this one 8. The bound at front keeps an item from being released
    // twice.
    for (size_t back = sorted.size(); back > front && ReleaseIfInvisible(sorted[back - 1]); --back) {
    }
}

int LazyLoadView::GetItemIndexShowing() const {
    // An item that survived the hiding step saves the search through all indices, which is needed
    // only when nothing is left.
    if (!_showingItemDictionary.empty()) return _showingItemDictionary.begin()->first;
    for (int i = 0; i < _listDataCount; ++i) {
        if (CheckVisible(i)) return i;
    }
    Platform::Log::Error("Cannot Find An Item Need Show", this);
    // Index 0 was just found not visible, or the list is empty, so both loops in
    // ShowNeedVisibleItem end at once.
    return 0;
}

void LazyLoadView::ShowNeedVisibleItem() {
    const int anchor = GetItemIndexShowing();
    // Fills outward from the anchor and stops at the first hidden index each way, so the cost
    // follows the number of visible items and not the length of the list.
    for (int i = anchor; i < _listDataCount && CheckVisible(i); ++i) {
        if (!_showingItemDictionary.contains(i)) ShowItem(i);
    }
    for (int i = anchor; i >= 0 && i < _listDataCount && CheckVisible(i); --i) {
        if (!_showingItemDictionary.contains(i)) ShowItem(i);
    }
}

void LazyLoadView::ShowItem(int itemIndex) {
    IObjPooler* templateView = itemTemplate.Value();
    RectTransform* content = contentStore.Get();
    if (!templateView || !content) return;
    IObjPooler* item = _pooler.GetObj(templateView, &content->Owner());
    if (!item) return;
    // The callback runs before the item is placed and sized, so the values set below are the ones
    // that stay.
    if (_actionSetupItem) _actionSetupItem(itemIndex, *item);
    _showingItemDictionary[itemIndex] = item;
    item->GetSceneObject().GetTransform().SetLocalPosition({0, 0, 0});
    RectTransform* rect = ItemRectTransform(*item);
    if (!rect) return;
    // A copy is made by the template's prefab, without the anchors Setup gave the template.
    TopLeftAnchors(*rect);
    if (ListViewConfig()) rect->SetAnchoredPosition(ListViewConfig()->GetAnchoredPosition(itemIndex));
    if (const RectTransform* templateRect = ItemRectTransform(*templateView)) SizeKeepingAnchors(*rect, templateRect->Size());
}

}  // namespace Packs::LazyLoadView
