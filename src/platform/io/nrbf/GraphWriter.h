// Writes an object graph as an MS-NRBF stream, record for record as .NET's BinaryFormatter does.
#pragma once

#include <optional>
#include <string>

#include "platform/io/nrbf/Graph.h"

namespace Platform::Nrbf {

// The stream of everything reachable from the graph's root: header; objects with ids given in
// the order BinaryFormatter gives them (the root 1, libraries and objects counted together,
// structs negative); a library record before its first use; the first object of a class with its
// full class record and later ones as ClassWithId; strings inline where first met and referenced
// after; other objects referenced where they are held and written after, in the order they were
// first met; structs inline where they are held, except in object-typed array items, where they
// are boxed like other objects; runs of null array items as one record; MessageEnd.
// Nothing, with the reason in error, for a graph that cannot be written: no root, a primitive
// member holding something else than its declared type, items that do not match an array's
// lengths, a reference outside the graph, structs nested deeper than kMaxNesting. Never throws.
std::optional<std::string> WriteGraph(const Graph& graph, std::string* error = nullptr);

}  // namespace Platform::Nrbf
