// Records kept in the data files: each describes its fields once, for every file format.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Packs::DataManager {

class FieldVisitor;

// A serialisable record (or collection) stored by reference, as the game shares it.
class SavedRecord {
public:
    virtual ~SavedRecord() = default;
    // The full class name the data file gives it ("Tolvaris.GameComponents.MapStore.BlockData").
    virtual std::string TypeName() const = 0;
    // Offers every field, in declared order, to the visitor (which reads or fills them).
    virtual void VisitFields(FieldVisitor& visitor) = 0;
};

// A nested, nullable record field: lets a visitor read it or make a fresh one to fill.
class RecordSlot {
public:
    virtual ~RecordSlot() = default;
    virtual std::string ElementTypeName() const = 0;
    virtual SavedRecord* Get() = 0;
    virtual SavedRecord& MakeNew() = 0;
    virtual void Clear() = 0;
    // The record held, as the shared object it is; null when empty.
    virtual std::shared_ptr<SavedRecord> Shared() const = 0;
    // Holds record itself (not a copy) when it is of the slot's type; false otherwise.
    virtual bool Share(const std::shared_ptr<SavedRecord>& record) = 0;
};

// A list of records held by value.
class RecordListSlot {
public:
    virtual ~RecordListSlot() = default;
    virtual std::string ElementTypeName() const = 0;
    virtual size_t Size() const = 0;
    virtual SavedRecord& At(size_t index) = 0;
    virtual SavedRecord& Append() = 0;
    virtual void Clear() = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Bool(const char* name, bool& value) = 0;
    virtual void Int(const char* name, int32_t& value) = 0;
    virtual void Float(const char* name, float& value) = 0;
    virtual void Double(const char* name, double& value) = 0;
    virtual void String(const char* name, std::string& value) = 0;
    virtual void Record(const char* name, RecordSlot& slot) = 0;
    virtual void RecordList(const char* name, RecordListSlot& list) = 0;
};

template <class R>
class TypedRecordSlot : public RecordSlot {
public:
    explicit TypedRecordSlot(std::shared_ptr<R>& target) : _target(target) {}
    std::string ElementTypeName() const override { return R().TypeName(); }
    SavedRecord* Get() override { return _target.get(); }
    SavedRecord& MakeNew() override { return *(_target = std::make_shared<R>()); }
    void Clear() override { _target.reset(); }
    std::shared_ptr<SavedRecord> Shared() const override { return _target; }
    bool Share(const std::shared_ptr<SavedRecord>& record) override {
        std::shared_ptr<R> typed = std::dynamic_pointer_cast<R>(record);
        if (!typed) return false;
        _target = std::move(typed);
        return true;
    }

private:
    std::shared_ptr<R>& _target;
};

template <class R>
class TypedRecordListSlot : public RecordListSlot {
public:
    explicit TypedRecordListSlot(std::vector<R>& list) : _list(list) {}
    std::string ElementTypeName() const override { return R().TypeName(); }
    size_t Size() const override { return _list.size(); }
    SavedRecord& At(size_t index) override { return _list.at(index); }
    SavedRecord& Append() override { return _list.emplace_back(); }
    void Clear() override { _list.clear(); }

private:
    std::vector<R>& _list;
};

template <class R>
void VisitRecord(FieldVisitor& visitor, const char* name, std::shared_ptr<R>& field) {
    TypedRecordSlot<R> slot(field);
    visitor.Record(name, slot);
}

template <class R>
void VisitRecordList(FieldVisitor& visitor, const char* name, std::vector<R>& field) {
    TypedRecordListSlot<R> slot(field);
    visitor.RecordList(name, slot);
}

// A list of records stored directly under a key (the more-games list, play sessions).
class SavedListBase : public SavedRecord {
public:
    virtual RecordListSlot& Items() = 0;
    void VisitFields(FieldVisitor& visitor) override { visitor.RecordList("items", Items()); }
};

template <class R>
class SavedList : public SavedListBase {
public:
    std::string TypeName() const override { return "System.Collections.Generic.List`1[[" + R().TypeName() + "]]"; }
    RecordListSlot& Items() override { return _slot; }

    std::vector<R> items;

private:
    TypedRecordListSlot<R> _slot{items};
};

// A set of strings stored directly under a key (paid days, offered days).
class SavedStringSet : public SavedRecord {
public:
    std::string TypeName() const override { return "System.Collections.Generic.HashSet`1[[System.String]]"; }
    void VisitFields(FieldVisitor&) override {}

    std::set<std::string> values;
};

// The names of the record's fields, as VisitFields offers them; the record is not changed.
std::set<std::string> FieldNamesOf(SavedRecord& record);

// Makes empty records by type name, so the readers can rebuild what the writers stored.
class SavedRecordTypes {
public:
    using Factory = std::function<std::shared_ptr<SavedRecord>()>;

    template <class R>
    static void Register() {
        Factories()[R().TypeName()] = [] { return std::make_shared<R>(); };
    }
    // A record type, its list type, both usable at the top of a key.
    template <class R>
    static void RegisterWithList() {
        Register<R>();
        Register<SavedList<R>>();
    }
    static std::shared_ptr<SavedRecord> Make(const std::string& typeName);

private:
    static std::map<std::string, Factory>& Factories();
};

}  // namespace Packs::DataManager
