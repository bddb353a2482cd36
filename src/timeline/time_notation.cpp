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

// However many digits a number of milliseconds has, it reads as a time: one
// too large for the show (or for 64 bits) is past the end, not a non-time.
bool parseDemoTime(std::string_view text, int64_t* ms, std::string* reason) {
    static const std::regex milliseconds("[0-9]+");
    static const std::regex clock("([0-9]{1,4}):([0-5][0-9])(\\.([0-9]{1,3}))?");
    const std::string value(text);
    std::smatch parts;
    int64_t time = 0;
    if (std::regex_match(value, milliseconds)) {
        time = value.size() > 12 ? kShowEndMs + 1 : std::stoll(value);
    } else if (std::regex_match(value, parts, clock)) {
        std::string fraction = parts[4].str();
        fraction.resize(3, '0');  // .5 is half a second
        time = std::stoll(parts[1]) * 60000 + std::stoll(parts[2]) * 1000 + std::stoll(fraction);
    } else if (const ScheduleEntry* scene = findScene(value)) {
        time = scene->start;
    } else {
        *reason =
            "'" + value + "' is neither a time (milliseconds or m:ss.mmm) nor a scene's name (veltrano --list-scenes)";
        return false;
    }
    if (time > kShowEndMs) {
        *reason = value + " is past the end of the show (" + formatDemoTime(kShowEndMs) + ")";
        return false;
    }
    *ms = time;
    return true;
}
