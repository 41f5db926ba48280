// Size-change notifications for every active RectTransform.
#include "platform/ui/UiLayoutSystem.h"

#include "platform/ui/RectTransform.h"

namespace Platform {

void UiLayoutSystem::Layout() {
    for (RectTransform* rect : Engine::Current().FindAllActive<RectTransform>()) rect->CheckDimensions();
}

}  // namespace Platform
