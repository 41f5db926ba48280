// A list that makes only the items inside its visible window, from a pool, while its content keeps
// the size of every item, so that scrolling behaves as if they all existed.
#pragma once

#include <functional>
#include <map>

#include "data/InterfaceObject.h"
#include "platform/core/Component.h"
#include "platform/core/FrameRoutine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/widgets/RectTransform.h"
#include "ui/ObjPooler.h"
#include "ui/Pooler.h"
#include "ui/VerticalGridViewConfig.h"

namespace Packs::LazyLoadView {

class ILazyLoadView {
public:
    virtual ~ILazyLoadView() = default;
    virtual void TriggerUpdateView() = 0;
};

// Visibility is tested on canvas rectangles, which follow every anchor change at once (world
// positions only follow at the next layout pass): an item is visible when it overlaps the viewport
// and the canvas with a positive area; touching edges do not count.
class LazyLoadView : public Platform::Component, public ILazyLoadView {
public:
    using SetupItem = std::function<void(int, PoolerPack::IObjPooler&)>;

    // Sizes the content for itemCount items and fills the visible ones at the end of this frame.
    // actionSetupItemView fills an item and shows it (its Active()); an item of another class than
    // V is logged "Wrong Cast!" and left unfilled. Meant to be called once per view.
    template <class V>
    void Setup(int itemCount, std::function<void(int, V&)> actionSetupItemView) {
        SetupWith(itemCount, [action = std::move(actionSetupItemView)](int index, PoolerPack::IObjPooler& item) {
            V* view = dynamic_cast<V*>(&item);
            if (!view) {
                Platform::Log::Info("Wrong Cast!");
                return;
            }
            if (action) action(index, *view);
        });
    }
    // Releases the items that left the window at its two ends, then shows the ones that entered.
    // Bound to the scroll area's change event.
    void TriggerUpdateView() override;
    IListViewConfig* ListViewConfig() const { return listViewConfig.Value(); }

    // The items placed now, by index.
    const std::map<int, PoolerPack::IObjPooler*>& ShowingItems() const { return _showingItemDictionary; }
    bool CheckVisible(int itemIndex) const;
    bool CheckVisible(PoolerPack::IObjPooler& item) const;
    static bool CheckTwoRectOverlap(Platform::Vector2 min1, Platform::Vector2 max1, Platform::Vector2 min2, Platform::Vector2 max2);
    static bool CheckVisibleInCamera(Platform::Vector2 min, Platform::Vector2 max);

    Platform::ObjectPtr<Platform::RectTransform> viewPort;                // the visible window
    Platform::ObjectPtr<Platform::RectTransform> contentStore;            // the scrolled content, the items' parent
    InterfaceObject::InterfaceObject<IListViewConfig> listViewConfig;     // the layout
    InterfaceObject::InterfaceObject<PoolerPack::IObjPooler> itemTemplate;  // the item view, with a UI rectangle

private:
    void SetupWith(int itemCount, SetupItem setup);
    Platform::FrameRoutine IeDelay();
    void ShowNeedVisibleItem();
    int GetItemIndexShowing() const;
    void ShowItem(int itemIndex);
    void HideInvisibleItem();
    // Hides one released item and removes its entry; false when the item is visible (the pass ends).
    bool ReleaseIfInvisible(PoolerPack::IObjPooler* item);
    Platform::RectTransform* ItemRectTransform(PoolerPack::IObjPooler& item) const;

    PoolerPack::Pooler _pooler;                                        // the items
    int _listDataCount = 0;                                            // items in the list
    SetupItem _actionSetupItem;                                        // fills an item for an index
    std::map<int, PoolerPack::IObjPooler*> _showingItemDictionary;     // the items placed now
};

}  // namespace Packs::LazyLoadView
