// Name-field helpers of NamedRegistry.
#include "assets/named_registry.h"

#include <cstring>

bool copyRecordName(char (&field)[kRecordNameSize], const char* name) {
    std::memset(field, 0, sizeof field);
    if (name == nullptr) return false;
    const size_t length = strnlen(name, kRecordNameSize);
    if (length >= static_cast<size_t>(kRecordNameSize)) return false;
    std::memcpy(field, name, length);
    return true;
}

bool recordNameEquals(const char (&field)[kRecordNameSize], const char* name) {
    if (name == nullptr) return false;
    // The field is always NUL-terminated inside its 100 bytes, so strncmp
    // over the whole field also rejects a longer argument.
    return std::strncmp(field, name, kRecordNameSize) == 0;
}
