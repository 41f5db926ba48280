// data nrbf and data dump on streams that share objects: what they print defines everything it
// refers to, and a file the game refuses is said to be refused.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "data/DataDictGraph.h"
#include "platform/io/nrbf/DotNetCollections.h"
#include "platform/io/nrbf/GraphWriter.h"
#include "progression/MapResultSavedObject.h"
#include "support/TestWorld.h"

namespace Nrbf = Platform::Nrbf;
using Tolvaris::GameComponents::MapResultSavedObject::AllLevelResultData;
using Tolvaris::GameComponents::MapResultSavedObject::LevelResult;

namespace {

std::string Written(Nrbf::Graph& graph) {
    std::string error;
    std::optional<std::string> bytes = Nrbf::WriteGraph(graph, &error);
    EXPECT_TRUE(bytes.has_value()) << error;
    return bytes.value_or("");
}

Nrbf::ObjectRef AddIntArray(Nrbf::Graph& graph, std::vector<int32_t> values) {
    Nrbf::ArrayObject array;
    array.itemType = Nrbf::MemberType::Primitive(Nrbf::PrimitiveType::Int32);
    array.lengths = {static_cast<int32_t>(values.size())};
    for (int32_t v : values) array.items.emplace_back(v);
    return graph.AddArray(std::move(array));
}

// A record whose two members hold one array, and whose last member is an object[] that holds
// itself and the record: arrays met twice, directly and through a cycle.
std::string SharedArraysStream(bool emptyArray) {
    Nrbf::Graph graph;
    const Nrbf::ObjectRef ints = AddIntArray(graph, emptyArray ? std::vector<int32_t>{} : std::vector<int32_t>{1, 2, 3});
    Nrbf::ArrayObject loop;
    loop.itemType = Nrbf::MemberType::Object();
    loop.lengths = {2};
    loop.items.resize(2);
    const Nrbf::ObjectRef objects = graph.AddArray(std::move(loop));
    const Nrbf::MemberType intArray = Nrbf::MemberType::PrimitiveArray(Nrbf::PrimitiveType::Int32);
    const Nrbf::ObjectRef holder = Nrbf::MakeRecord(graph, "Game.Holder", "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
                                                    {{"first", intArray, Nrbf::Value(ints)},
                                                     {"second", intArray, Nrbf::Value(ints)},
                                                     {"loop", Nrbf::MemberType::ObjectArray(), Nrbf::Value(objects)}});
    std::get<Nrbf::ArrayObject>(graph.At(objects).content).items = {Nrbf::Value(objects), Nrbf::Value(holder)};
    graph.SetRoot(holder);
    return Written(graph);
}

// Reading the text in order, every "$ref" names an id given by a "$id" before it.
void ExpectReferencesDefinedBeforeUse(const std::string& text) {
    static const std::regex mark("\"\\$(id|ref)\": ?(-?[0-9]+)");
    std::set<std::string> defined;
    int references = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), mark); it != std::sregex_iterator(); ++it) {
        const std::string id = (*it)[2];
        if ((*it)[1] == "id") {
            EXPECT_TRUE(defined.insert(id).second) << "id " << id << " given twice";
        } else {
            ++references;
            EXPECT_TRUE(defined.contains(id)) << "$ref " << id << " without its $id before it in\n" << text;
        }
    }
    EXPECT_GT(references, 0) << text;
}

TEST(DataNrbf, WhatItPrintsDefinesEveryObjectItRefersTo) {
    TestSupport::TempFolder folder;
    for (const bool emptyArray : {false, true}) {
        const auto file = folder.Path() / (emptyArray ? "empty.bin" : "ints.bin");
        std::ofstream(file, std::ios::binary) << SharedArraysStream(emptyArray);
        std::string output;
        ASSERT_EQ(TestSupport::RunBrickVolley("data nrbf " + file.string(), &output), 0) << output;
        ExpectReferencesDefinedBeforeUse(output);
        // The array is written out where it is first met, with its items.
        EXPECT_NE(output.find(emptyArray ? "\"$values\": []" : "\"$values\": [\n"), std::string::npos) << output;
    }
}

// count entries, each its own level-results record over one list whose items all refer to one
// level result: the game's loader copies the list for every entry and refuses the file.
std::string ListSharedByEveryEntry(int count) {
    Nrbf::Graph graph;
    const Nrbf::MemberType int32 = Nrbf::MemberType::Primitive(Nrbf::PrimitiveType::Int32);
    const std::string library = Packs::DataManager::BaseDataStorage::kGameLibrary;
    const Nrbf::MemberType element = Nrbf::MemberType::Class(LevelResult().TypeName(), library);
    const Nrbf::ObjectRef one = Nrbf::MakeRecord(graph, LevelResult().TypeName(), library,
                                                 {{"star", int32, Nrbf::Value(int32_t{3})},
                                                  {"score", int32, Nrbf::Value(int32_t{10})},
                                                  {"levelIndex", int32, Nrbf::Value(int32_t{0})}});
    const Nrbf::ObjectRef list = Nrbf::MakeList(graph, element, std::vector<Nrbf::Value>(count, Nrbf::Value(one)));
    std::vector<Nrbf::DictionaryEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({"k" + std::to_string(i),
                           Nrbf::Value(Nrbf::MakeRecord(graph, AllLevelResultData().TypeName(), library,
                                                        {{"data", Nrbf::ListMemberType(element), Nrbf::Value(list)}}))});
    Packs::DataManager::BaseDataStorage::MakeDataDict(graph, std::move(entries));
    return Written(graph);
}

TEST(DataDump, AFileThatSharesOneListEverywhereIsShownOnceAndSaidToBeRefused) {
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "brickvolley.dat";
    std::ofstream(file, std::ios::binary) << ListSharedByEveryEntry(4000);  // 16 million records as copies
    std::string output;
    EXPECT_EQ(TestSupport::RunBrickVolley("data dump " + file.string(), &output), 1);
    EXPECT_NE(output.find("brickvolley: " + file.string() + ": the game does not load this file: '"), std::string::npos)
        << output.substr(output.size() - std::min<size_t>(output.size(), 500));
    EXPECT_NE(output.find("shared objects make more than"), std::string::npos);
    EXPECT_LT(output.size(), size_t{4} << 20) << "each object once";
    EXPECT_NE(output.find("\"$values\""), std::string::npos) << "the shared list with its id";
}

}  // namespace
