#pragma once
// The automation interface's extension points: commands and state sections that the game
// adds, served by the headless driver. Engine sections are built in; the game adds its own
// under stable keys.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Automation {
 public:
  using Json = nlohmann::ordered_json;
  // Arguments are the words after the command name. Throw std::runtime_error (or
  // std::invalid_argument) to answer {"error": message}.
  using Command = std::function<Json(const std::vector<std::string>& args)>;
  using Section = std::function<Json()>;

  void addCommand(const std::string& name, Command command, std::string usage = "");
  void addStateSection(const std::string& key, Section section);
  const Command* command(const std::string& name) const;
  const std::map<std::string, std::pair<Command, std::string>>& commands() const { return commands_; }
  const std::vector<std::pair<std::string, Section>>& sections() const { return sections_; }

 private:
  std::map<std::string, std::pair<Command, std::string>> commands_;
  std::vector<std::pair<std::string, Section>> sections_;
};

}  // namespace engine
