// Registration of renderers with their scene's list.
#include "platform/render/Renderer.h"

#include "platform/core/SceneObject.h"
#include "platform/render/RenderList.h"

namespace Platform {

// Puts a renderer into its scene's RenderList on enable and takes it out on disable or
// destruction, whichever comes first; a changed sorting order just marks the list for a later
// re-sort.
Renderer::~Renderer() {
    if (_list) _list->Remove(*this);
}

void Renderer::SetSortingOrder(int order) {
    if (_sortingOrder == order) return;
    _sortingOrder = order;
    MarkOrderChanged();
}

void Renderer::MarkOrderChanged() {
    if (_list) _list->MarkUnsorted();
}

void Renderer::OnEnable() { Owner().GetScene().Extension<RenderList>().Add(*this); }

void Renderer::OnDisable() {
    if (_list) _list->Remove(*this);
}

}  // namespace Platform
