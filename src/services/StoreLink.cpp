// Building the store link.
#include "services/StoreLink.h"

#include "platform/core/Application.h"

namespace Packs {

std::string StoreLink(const std::string& detailsAddress) {
    return detailsAddress + Platform::Application::Identifier() + kStoreReferrer;
}

}  // namespace Packs
