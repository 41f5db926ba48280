// Who this program is: its identifier, name, version and data folder.
#pragma once

#include "platform/core/Application.h"

namespace BrickVolley {

Platform::ApplicationIdentity GameIdentity();

}  // namespace BrickVolley
