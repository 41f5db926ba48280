// libFuzzer entry for the map_reader target (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return BrickVolley::Fuzz::MapReader(data, size); }
