// DataDict graphs for the binary data file.
#include "data/DataDictGraph.h"

namespace Packs::DataManager::BaseDataStorage {

using namespace Platform::Nrbf;

// Built from the inside out: the dictionary must exist before the record whose _dict member refers
// to it, and that record before it can become the root.
ObjectRef MakeDataDict(Graph& graph, std::vector<DictionaryEntry> entries, const std::string& library) {
    const MemberType valueType = MemberType::Object();
    const ObjectRef dictionary = MakeStringDictionary(graph, valueType, std::move(entries));
    const ObjectRef root = MakeRecord(graph, kDataDictClass, library, {{"_dict", DictionaryMemberType(valueType), dictionary}});
    graph.SetRoot(root);
    return root;
}

std::optional<std::vector<DictionaryEntry>> ReadDataDict(const Graph& graph, std::string* error) {
    const std::optional<ObjectRef> root = graph.Root();
    // A graph without a root and a root without a class layout both end as a null layout, so one
    // test refuses them. Past that test root has a value, and *root may be used below.
    const ClassLayout* layout = root ? graph.LayoutOf(*root) : nullptr;
    if (!layout || layout->name != kDataDictClass) {
        if (error) *error = "the root is no " + kDataDictClass + (layout ? " but " + layout->name : std::string());
        return std::nullopt;
    }
    const Value* dict = graph.Member(*root, "_dict");
    if (!dict || !dict->Object()) {
        if (error) *error = "the DataDict holds no _dict";
        return std::nullopt;
    }
    return ReadStringDictionary(graph, *dict->Object(), error);
}

}  // namespace Packs::DataManager::BaseDataStorage
