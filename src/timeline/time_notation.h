// The DemoTime notation every program shares: written as m:ss.mmm, read as
// milliseconds ("65250"), m:ss or m:ss.mmm ("1:05.250"), a scene's name
// (its start, as the scene list shows it), or a scene's name and a time into
// it ("bubbles+2500", "bubbles+0:02.500": 2.5 s after the scene starts,
// which must lie within the scene). The show's --start, the renderer's
// --time and the capture's --from and --to all take it. No GL, no I/O;
// depends on the schedule.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// "m:ss.mmm", e.g. 1:05.250 for 65250 ms.
std::string formatDemoTime(int64_t ms);
// A DemoTime from 0 to the end of the show in any of the forms above;
// false, with the reason, for anything else or a time past the end.
bool parseDemoTime(std::string_view text, int64_t* ms, std::string* reason);
