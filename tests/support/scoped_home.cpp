/*
 * Points HOME and the two XDG folders into a TempFolder while the object lives, then restores
 * each, set or unset.
 */
#include "support/scoped_home.h"

#include <cstdlib>

namespace wux::test {
namespace {

void SetVariable(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
  // _putenv_s with an empty value removes the variable, the counterpart of unsetenv.
  _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
#endif
}

}  // namespace

ScopedHome::ScopedHome() {
  const std::string home = folder_.HostPath();
  for (const auto& [name, value] : {std::pair<std::string, std::string>{"HOME", home},
                                    {"XDG_DATA_HOME", home + "/.local/share"},
                                    {"XDG_CONFIG_HOME", home + "/.config"}}) {
    const char* old = std::getenv(name.c_str());
    // A missing variable is saved as nullopt, so the destructor unsets it instead of setting it
    // empty.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    SetVariable(name, value);
  }
}

ScopedHome::~ScopedHome() {
  for (const auto& [name, value] : saved_) SetVariable(name, value);
}

}  // namespace wux::test
