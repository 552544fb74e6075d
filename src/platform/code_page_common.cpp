#include "platform/code_page.h"

#include <cstdlib>

// The letter-case rules that do not depend on how the host converts text,
// and the choice of the code page.

namespace wux {

void SetCodePageFromOption(const std::string& option) {
  std::string name = option;
  if (name.empty())
    if (const char* fromEnvironment = std::getenv("WUX_CODEPAGE"); fromEnvironment && *fromEnvironment)
      name = fromEnvironment;
  SetCodePage(name.empty() ? "1252" : name);
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool AnsiSameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && AnsiUpperCase(a) == AnsiUpperCase(b);
}

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && UpperCase(a) == UpperCase(b); }

}  // namespace wux
