// Placement of UI objects from their transforms, down from the root canvas.
#include "platform/widgets/UiTree.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/device/Screen.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/RectTransform.h"

namespace Platform {

namespace {
// Works out where UI objects are on screen by carrying position, scale, clip and group settings
// from the root canvas down to each child. Walk does this for the whole active tree, while Locate
// does it only for the chain leading to one object; both build nodes with RootNode,
// ClipForChildren and ChildNode, so their answers agree. Positions are read from the transforms,
// so SyncTransforms has to run after rectangles change and before nodes are built.
// ScreenToLocalPoint and ScreenCenter start from the node Locate returns.
template <class T>
T* EnabledComponent(const SceneObject& object) {
    T* found = object.GetComponent<T>();
    return found && found->Enabled() ? found : nullptr;
}

void PlaceOnScreen(UiNode& node) {
    const Rect local = node.rect ? node.rect->GetRect() : Rect{};
    float x0 = node.pivot.x + node.scale.x * local.x;
    float x1 = node.pivot.x + node.scale.x * (local.x + local.width);
    float y0 = node.pivot.y + node.scale.y * local.y;
    float y1 = node.pivot.y + node.scale.y * (local.y + local.height);
    // A negative scale mirrors the edges; swapping them keeps width and height from going
    // negative.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    const float s = node.scaleFactor;
    const float height = static_cast<float>(Screen::Height());
    // Canvas y grows upward and screen y downward, so the upper edge y1 becomes the top. With a
    // screen height of 1000 and a factor of 2, y from 100 to 150 gives a top of 700 and a height
    // of 100.
    node.screen = {x0 * s, height - y1 * s, (x1 - x0) * s, (y1 - y0) * s};
}

void ApplyGroup(UiNode& node) {
    const CanvasGroup* group = EnabledComponent<CanvasGroup>(*node.object);
    if (!group) return;
    // The inherited values are reset before the group's own are applied. Under a parent alpha of
    // 0.5, a group of 0.8 gives 0.4, or 0.8 when it ignores its parents. The clip is not reset.
    if (group->IgnoreParentGroups()) {
        node.alpha = 1;
        node.interactable = true;
        node.blocksRaycasts = true;
    }
    node.alpha *= group->Alpha();
    node.interactable = node.interactable && group->Interactable();
    node.blocksRaycasts = node.blocksRaycasts && group->BlocksRaycasts();
}

UiNode RootNode(const Canvas& canvas) {
    UiNode node;
    node.object = &canvas.Owner();
    node.rect = node.object->GetComponent<RectTransform>();
    node.scaleFactor = Canvas::ScaleFactor();
    // The root's pivot is taken as the middle of the canvas and its scale stays 1; its own
    // transform is not read.
    node.pivot = RectTransform::CanvasSize() * 0.5f;
    PlaceOnScreen(node);
    ApplyGroup(node);
    return node;
}

// The node of child given its parent's; the clip is the one its parent's children get.
UiNode ChildNode(const UiNode& parent, SceneObject& child, const ScreenRect* clip) {
    UiNode node;
    node.object = &child;
    node.rect = child.GetComponent<RectTransform>();
    node.scaleFactor = parent.scaleFactor;
    const Transform& transform = child.GetTransform();
    const Vector3 local = transform.LocalPosition();
    const Vector3 localScale = transform.LocalScale();
    // The offset is scaled by the parent's scale, not the child's own: with a parent pivot at 100
    // and scale 2, a local x of 30 lands at 160. The child's scale affects its own rectangle and
    // what is below it. Rotation is not taken into account.
    node.pivot = parent.pivot + Vector2{parent.scale.x * local.x, parent.scale.y * local.y};
    node.scale = {parent.scale.x * localScale.x, parent.scale.y * localScale.y};
    node.alpha = parent.alpha;
    node.interactable = parent.interactable;
    node.blocksRaycasts = parent.blocksRaycasts;
    if (clip) {
        node.clipped = true;
        node.clip = *clip;
    }
    PlaceOnScreen(node);
    ApplyGroup(node);
    return node;
}

// The clip the children of node get: node's own, narrowed by a mask on node.
std::optional<ScreenRect> ClipForChildren(const UiNode& node) {
    // No value means unclipped, which differs from an empty rectangle. A mask narrows the clip of
    // its children but not of the object it is on.
    std::optional<ScreenRect> clip;
    if (node.clipped) clip = node.clip;
    if (EnabledComponent<RectMask2D>(*node.object)) clip = clip ? clip->Intersect(node.screen) : node.screen;
    return clip;
}

void WalkChildren(const UiNode& parent, const UiTree::Visitor& visit) {
    const std::optional<ScreenRect> clip = ClipForChildren(parent);
    for (size_t i = 0; i < parent.object->ChildCount(); ++i) {
        SceneObject& child = parent.object->Child(i);
        // Skipping a child here skips everything below it as well.
        if (!child.ActiveSelf() || child.IsDestroyed()) continue;
        const UiNode node = ChildNode(parent, child, clip ? &*clip : nullptr);
        visit(node);
        WalkChildren(node, visit);
    }
}

void SyncChildren(SceneObject& object) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        // Inactive children are synced too, unlike in WalkChildren, which passes them over. A
        // parent is synced before its children.
        if (child.IsDestroyed()) continue;
        if (RectTransform* rect = child.GetComponent<RectTransform>()) rect->SyncTransform();
        SyncChildren(child);
    }
}
}  // namespace

void UiTree::Walk(const Canvas& canvas, const Visitor& visit) {
    const UiNode root = RootNode(canvas);
    visit(root);
    WalkChildren(root, visit);
}

std::optional<UiNode> UiTree::Locate(const SceneObject& object) {
    if (!object.ActiveInHierarchy()) return std::nullopt;
    const Canvas* canvas = Canvas::FindRootCanvas(object);
    if (!canvas) return std::nullopt;
    std::vector<SceneObject*> chain;
    // Collected from the object upward, then run through in reverse, because each node needs its
    // parent's. The canvas's own object is left out since RootNode covers it; asked for that
    // object, the chain is empty and the root node is the answer.
    for (SceneObject* at = const_cast<SceneObject*>(&object); at && at != &canvas->Owner(); at = at->Parent()) {
        chain.push_back(at);
    }
    UiNode node = RootNode(*canvas);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const std::optional<ScreenRect> clip = ClipForChildren(node);
        node = ChildNode(node, **it, clip ? &*clip : nullptr);
    }
    return node;
}

void UiTree::RootCanvases(std::vector<Canvas*>& into) {
    // Cleared before the engine is looked up, so without an engine the caller gets an empty list
    // and not last frame's canvases.
    into.clear();
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    for (Canvas* canvas : engine->ActiveOfType<Canvas>()) {
        if (canvas->IsRootCanvas()) into.push_back(canvas);
    }
    // The queue decides first, then the sorting order; canvases equal in both keep the order of
    // the engine's list.
    std::stable_sort(into.begin(), into.end(), [](const Canvas* a, const Canvas* b) {
        if (a->Queue() != b->Queue()) return a->Queue() < b->Queue();
        return a->SortingOrder() < b->SortingOrder();
    });
}

void UiTree::SyncTransforms(const Canvas& canvas) { SyncChildren(canvas.Owner()); }

bool UiTree::ScreenToLocalPoint(const RectTransform& rect, Vector2 screen, Vector2& local) {
    const std::optional<UiNode> node = Locate(rect.Owner());
    if (!node) return false;
    const float s = node->scaleFactor;
    // Undoes PlaceOnScreen: with a height of 1000 and a factor of 2, screen y 700 becomes canvas y
    // 150. The pivot and scale are then taken out in turn.
    const Vector2 canvas{screen.x / s, (static_cast<float>(Screen::Height()) - screen.y) / s};
    const Vector2 offset = canvas - node->pivot;
    // An axis scaled to zero has no inverse, so it gives 0 instead of dividing. When the function
    // returns false, local is left as it was.
    local = {node->scale.x != 0 ? offset.x / node->scale.x : 0, node->scale.y != 0 ? offset.y / node->scale.y : 0};
    return true;
}

std::optional<Vector2> UiTree::ScreenCenter(const SceneObject& object) {
    const std::optional<UiNode> node = Locate(object);
    if (!node) return std::nullopt;
    // The centre of the whole rectangle; the clip is not considered, so the point may lie in a
    // masked part.
    return Vector2{node->screen.x + node->screen.width / 2, node->screen.y + node->screen.height / 2};
}

}  // namespace Platform
