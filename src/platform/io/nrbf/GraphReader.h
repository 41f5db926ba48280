// Reads an MS-NRBF stream (what .NET's BinaryFormatter writes) into an object graph.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/io/nrbf/Graph.h"

namespace Platform::Nrbf {

// Records nested inside records (structs, inline arrays) deeper than this are refused.
inline constexpr int kMaxNesting = 64;

// The stream's graph with its root set, or nothing with the reason in error ("at byte 0x1F3
// (BinaryArray): ..."). Every count, length, id and rank in the bytes is checked before it is
// used; forward references are resolved once the whole stream is read. Reading stops at the
// MessageEnd record, whatever follows it. Never throws.
std::optional<Graph> ReadGraph(std::string_view bytes, std::string* error = nullptr);

}  // namespace Platform::Nrbf
