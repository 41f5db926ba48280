// libFuzzer entry for the json_data target (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return BrickVolley::Fuzz::JsonData(data, size); }
