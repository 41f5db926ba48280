// The graph of a storage's data file: a DataDict of the game's library whose one member _dict is
// a Dictionary<string, object>.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/io/nrbf/DotNetCollections.h"

namespace Packs::DataManager::BaseDataStorage {

using Platform::Nrbf::DictionaryEntry;
using Platform::Nrbf::Graph;
using Platform::Nrbf::ObjectRef;

inline const std::string kDataDictClass = "Packs.DataManager.BaseDataStorage.DataDict";
// The library the game's own classes are compiled into.
inline const std::string kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Makes the DataDict the root of the graph and returns it. Values are null, primitives (boxed in
// the stream as .NET boxes them in an object slot), or refs to strings, records (MakeRecord),
// lists and sets made in the same graph. Keys must be distinct.
ObjectRef MakeDataDict(Graph& graph, std::vector<DictionaryEntry> entries, const std::string& library = kGameLibrary);

// The entries of the DataDict at the graph's root, in stored order; nothing, with the reason,
// when the root is no DataDict or its dictionary cannot be read.
std::optional<std::vector<DictionaryEntry>> ReadDataDict(const Graph& graph, std::string* error = nullptr);

}  // namespace Packs::DataManager::BaseDataStorage
