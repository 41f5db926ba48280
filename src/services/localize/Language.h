// The languages texts are written in: the platform's system language enumeration.
#pragma once

#include "platform/device/SystemLanguage.h"

namespace Packs::TextLocalize {

using Language = Platform::SystemLanguage;

}  // namespace Packs::TextLocalize
