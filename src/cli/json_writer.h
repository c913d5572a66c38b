#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// One JSON object of strings and objects, written in the order its members are added.
class JsonObject {
  public:
    void Add(std::string_view key, std::string_view value);
    // An object as a member, indented one step further.
    void Add(std::string_view key, const JsonObject& value);
    // The object, with a line of its own per member.
    std::string Text() const { return "{" + m_members + (m_members.empty() ? "}" : "\n}"); }

  private:
    std::string m_members;
};

// `text` as a JSON string, quotes included. Bytes that are no UTF-8 pass through, as
// the names and values of save states are ASCII.
std::string JsonString(std::string_view text);

}  // namespace quorvane
