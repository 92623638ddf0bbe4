#pragma once
// The line conventions of the class module's routines: an entry line, one
// line per argument ("label:" then the value), failure texts ending in "！",
// and an exit line. Entry: "进入" + description + "->" x 13 + name; exit:
// "结束" + description + "<-" x 13 + name.

#include <source_location>
#include <string>
#include <string_view>

namespace deskpanel {

// "->" (or `arrow`) thirteen times.
std::string Arrows(std::string_view arrow);

class RoutineLog {
  public:
    // `description` as the lines show it ("获取网络数据函数"), `name` the
    // routine's short name ("GetHttpServerInfo"); lines carry "Public.cpp" and
    // "Public::" + name as their place.
    RoutineLog(std::string description, std::string name);
    // The same lines placed at another source file and routine (the exports:
    // "LecternInterface.cpp", "SaveClass").
    RoutineLog(std::string description, std::string name, std::string file, std::string routine);

    void Entry(std::source_location where = std::source_location::current()) const;
    void Exit(std::source_location where = std::source_location::current()) const;
    // The exit line with other arrows ("->" where a routine writes them).
    void ExitWith(std::string_view arrow,
                  std::source_location where = std::source_location::current()) const;
    // A fixed text.
    void Text(std::string_view text,
              std::source_location where = std::source_location::current()) const;
    // A label joined directly to a value.
    void Value(std::string_view label, std::string_view value,
               std::source_location where = std::source_location::current()) const;
    // A label whose value is a token or password: the value is never written.
    void Secret(std::string_view label,
                std::source_location where = std::source_location::current()) const;

    const std::string& name() const { return name_; }

  private:
    void Line(std::string_view text, const std::source_location& where) const;

    std::string description_;
    std::string name_;
    std::string file_ = "Public.cpp";
    std::string routine_;  // "Public::" + name
};

}  // namespace deskpanel
