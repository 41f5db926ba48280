// libFuzzer entry for the save_roundtrip target (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return BrickVolley::Fuzz::SaveRoundTrip(data, size); }
