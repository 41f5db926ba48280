// Publishing the generator and bursting its own template.
#include "ui/IconFlyGeneratorHelper.h"

#include "ui/IconFlyView.h"

namespace Packs::IconFly {

// Registers this generator in its holder asset on enable, if one is set, and supplies its own icon
// template to the base Generate, whose counting and callback rules apply unchanged.
void IconFlyGeneratorHelper::OnEnable() {
    if (instanceObject) instanceObject->SetInstance(this);
}

void IconFlyGeneratorHelper::Generate(Platform::Vector3 startViewPort, Platform::Vector3 targetViewPort,
                                      std::function<void()> actionDone) {
    IconFlyGenerator::Generate(iconFlyViewTemplate, startViewPort, targetViewPort, std::move(actionDone));
}

}  // namespace Packs::IconFly
