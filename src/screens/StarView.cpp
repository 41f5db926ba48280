// Lit or unlit.
#include "screens/StarView.h"

namespace Tolvaris::GameComponents::ScoreProgressView {

// Shows one of two looks: the lit object gets the flag and the unlit object its opposite.
void StarView::SetActive(bool active) {
    if (Platform::SceneObject* lit = activeView.Get()) lit->SetActive(active);
    if (Platform::SceneObject* unlit = inactiveView.Get()) unlit->SetActive(!active);
}

}  // namespace Tolvaris::GameComponents::ScoreProgressView
