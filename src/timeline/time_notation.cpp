#include "timeline/time_notation.h"

#include <cstdio>
#include <regex>

#include "timeline/scene_windows.h"

std::string formatDemoTime(int64_t ms) {
    char text[32];
    const char* sign = ms < 0 ? "-" : "";
    if (ms < 0) ms = -ms;
    std::snprintf(text, sizeof text, "%s%lld:%02lld.%03lld", sign, static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return text;
}

namespace {

// Milliseconds or m:ss.mmm; false for any other text. However many digits a
// number of milliseconds has, it reads as a time: one too large for the
// show (or for 64 bits) is past the end, not a non-time.
bool parseClockTime(const std::string& value, int64_t* time) {
    static const std::regex milliseconds("[0-9]+");
    static const std::regex clock("([0-9]{1,4}):([0-5][0-9])(\\.([0-9]{1,3}))?");
    std::smatch parts;
    if (std::regex_match(value, milliseconds)) {
        *time = value.size() > 12 ? kShowEndMs + 1 : std::stoll(value);
        return true;
    }
    if (!std::regex_match(value, parts, clock)) return false;
    std::string fraction = parts[4].str();
    fraction.resize(3, '0');  // .5 is half a second
    *time = std::stoll(parts[1]) * 60000 + std::stoll(parts[2]) * 1000 + std::stoll(fraction);
    return true;
}

// NAME, the scene's start, or NAME+TIME, a time into the scene that lies
// within it.
bool parseSceneTime(const std::string& value, int64_t* time, std::string* reason) {
    const size_t plus = value.find('+');
    const std::string name = value.substr(0, plus);
    const ScheduleEntry* scene = findScene(name);
    if (plus == std::string::npos && scene == nullptr) {
        *reason =
            "'" + value + "' is neither a time (milliseconds or m:ss.mmm) nor a scene's name (veltrano --list-scenes)";
        return false;
    }
    if (plus == std::string::npos) {
        *time = scene->start;
        return true;
    }
    if (scene == nullptr) {
        *reason = "'" + value + "': '" + name + "' is not a scene's name (veltrano --list-scenes)";
        return false;
    }
    int64_t offset = 0;
    if (!parseClockTime(value.substr(plus + 1), &offset)) {
        *reason = "'" + value + "': after the + comes a time into the scene (milliseconds or m:ss.mmm)";
        return false;
    }
    const int64_t length = scene->end - scene->start;
    if (offset >= length) {
        *reason = "'" + value + "' lies past the end of " + name + ", which lasts " + formatDemoTime(length);
        return false;
    }
    *time = scene->start + offset;
    return true;
}

}  // namespace

bool parseDemoTime(std::string_view text, int64_t* ms, std::string* reason) {
    const std::string value(text);
    int64_t time = 0;
    if (!parseClockTime(value, &time) && !parseSceneTime(value, &time, reason)) return false;
    if (time > kShowEndMs) {
        *reason = value + " is past the end of the show (" + formatDemoTime(kShowEndMs) + ")";
        return false;
    }
    *ms = time;
    return true;
}
