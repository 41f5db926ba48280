// The scene's icon generator, published through its holder asset so that callers anywhere reach it.
#pragma once

#include <functional>

#include "data/InstanceObjectHelper.h"
#include "ui/IconFlyGenerator.h"

namespace Packs::IconFly {

class IconFlyGeneratorHelper;

// Keeps the last helper enabled, also after it is disabled.
class IconFlyGeneratorInstance : public Tolvaris::GameComponents::InstanceHolder<IconFlyGeneratorHelper> {};

class IconFlyGeneratorHelper : public IconFlyGenerator {
public:
    void OnEnable() override;
    // The base Generate with iconFlyViewTemplate.
    void Generate(Platform::Vector3 startViewPort, Platform::Vector3 targetViewPort, std::function<void()> actionDone);

    IconFlyGeneratorInstance* instanceObject = nullptr;  // editor: where the helper publishes itself
    IconFlyView* iconFlyViewTemplate = nullptr;          // editor: the icon every burst is made of
};

}  // namespace Packs::IconFly
