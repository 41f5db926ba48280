// Whether two object graphs hold the same objects, values and sharing, whatever their ids.
#pragma once

#include <string>

#include "platform/io/nrbf/Graph.h"

namespace Platform::Nrbf {

// Walks both graphs from their roots in step. Same means: the same kinds, texts, class layouts,
// struct flags, primitive values (floating point by bits), array shapes and items, and the same
// sharing: two slots refer to one object in one graph exactly when they do in the other. Ids and
// objects that the root does not reach play no part. The first difference goes to difference.
bool SameGraph(const Graph& a, const Graph& b, std::string* difference = nullptr);

}  // namespace Platform::Nrbf
