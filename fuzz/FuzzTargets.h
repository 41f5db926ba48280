// The fuzzed entry points: each takes one input as outside data would arrive and must neither
// crash nor leak nor hang, whatever the bytes. Shared by the libFuzzer mains and the corpus replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace BrickVolley::Fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

int MapReader(const uint8_t* data, size_t size);      // a level map text
int Nrbf(const uint8_t* data, size_t size);           // any MS-NRBF stream, as `data nrbf` reads it
int JsonData(const uint8_t* data, size_t size);       // a JSON data file, as the storage and `data dump` read it
int Prefs(const uint8_t* data, size_t size);          // a preference file, opened, changed and saved
int SaveRoundTrip(const uint8_t* data, size_t size);  // a data file that loads saves and loads back the same

struct NamedTarget {
    const char* name;  // as scripts/fuzz and fuzz/corpus/NAME call it
    Target run;
};
const std::vector<NamedTarget>& AllTargets();

}  // namespace BrickVolley::Fuzz
