// An object graph as JSON text, for people and tools reading a stream.
#pragma once

#include <string>
#include <vector>

#include "platform/io/nrbf/Graph.h"

namespace Platform::Nrbf {

// The root and what it reaches. Primitives become JSON values, except: 64-bit integers beyond
// 2^53 in magnitude, Decimal, Char, TimeSpan ("1.02:03:04.5000000"), DateTime (ISO 8601, with "Z"
// for UTC) and non-finite floats ("NaN", "Infinity") become strings. Strings are always written
// out. A class object is {"$type": class name, member: value...}; an array is a JSON array, a
// rectangular one nested by rank. An object met a second time (shared, or in a cycle) is
// {"$ref": its id}; an object met more than once carries "$id" where it is written out, first: a
// class object as a member, an array as {"$id": id, "$values": [...]}. Invalid UTF-8 in strings
// becomes U+FFFD. Pretty output indents by two spaces per level.
std::string GraphToJson(const Graph& graph, bool pretty = true);

// The values as one compact JSON array, each written as GraphToJson writes the root; an object
// that several of them reach is written out once, where it is first met, and referred to after.
std::string ValuesToJson(const Graph& graph, const std::vector<Value>& values);

}  // namespace Platform::Nrbf
