/*
 * Keeps named commands and state sections as callables that others can look up and run.
 */
#include "engine/automation/Automation.h"

namespace engine {

void Automation::addCommand(const std::string& name, Command command, std::string usage) {
  commands_[name] = {std::move(command), std::move(usage)};
}

void Automation::addStateSection(const std::string& key, Section section) {
  // A key added again replaces its section in place, so sections keep the order of their first
  // registration.
  for (auto& s : sections_)
    if (s.first == key) {
      s.second = std::move(section);
      return;
    }
  sections_.emplace_back(key, std::move(section));
}

const Automation::Command* Automation::command(const std::string& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second.first;
}

}  // namespace engine
