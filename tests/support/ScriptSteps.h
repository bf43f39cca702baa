// The steps of wlanutil's automation script that name a control, each a line of its own. Tests write them
// from the control's identifier in its template.
#pragma once

#include <string>

namespace test::step {

inline std::string Click(int id)
{
    return "click " + std::to_string(id) + "\n";
}

inline std::string Choose(int id, int index)
{
    return "choose " + std::to_string(id) + " " + std::to_string(index) + "\n";
}

inline std::string Type(int id, const std::string& text)
{
    return "type " + std::to_string(id) + " " + text + "\n";
}

} // namespace test::step
