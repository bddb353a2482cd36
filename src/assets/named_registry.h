// NamedRegistry: the growable table behind the shader library and the volume
// texture bank. Every record starts with a fixed 100-byte NUL-terminated name;
// lookups are linear, byte-exact and return the first match. Depends on
// nothing but the standard library.
#pragma once
#include <type_traits>
#include <vector>

constexpr int kRecordNameSize = 100;

struct NamedRecord {
    char name[kRecordNameSize] = {};
};

// Copies name into the field when it fits (at most 99 bytes plus NUL);
// otherwise leaves the field empty and returns false, so an overlong name is
// never truncated into one that could match a different name.
bool copyRecordName(char (&field)[kRecordNameSize], const char* name);

// True when the field holds exactly name (a null name matches nothing).
bool recordNameEquals(const char (&field)[kRecordNameSize], const char* name);

template <typename Record>
class NamedRegistry {
    static_assert(std::is_base_of_v<NamedRecord, Record>, "records begin with a name");

public:
    virtual ~NamedRegistry() = default;

    // Index of the first record named exactly name, or -1.
    virtual int lookup(const char* name) const {
        for (int i = 0; i < count(); ++i) {
            if (recordNameEquals(records_[i].name, name)) return i;
        }
        return -1;
    }

    // Appends a record carrying only the name and returns its index. A name
    // that does not fit the field gives a record with an empty name.
    int add(const char* name) {
        Record record{};
        copyRecordName(record.name, name);
        records_.push_back(record);
        return count() - 1;
    }

    int count() const { return static_cast<int>(records_.size()); }

    // The record at index, or null when the index is out of range.
    Record* recordAt(int index) {
        return index >= 0 && index < count() ? &records_[index] : nullptr;
    }
    const Record* recordAt(int index) const {
        return index >= 0 && index < count() ? &records_[index] : nullptr;
    }

protected:
    std::vector<Record> records_;
};
