#pragma once
// The names an expansion is asked for (the lines of a listing archive),
// looked up without regard to case. The entries of an archive come in the
// order of its listing as a rule, so a name is first compared with the one
// after the last found; the set of all the names is made only once an entry
// breaks that order.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace wux {

class WantedNames {
public:
  // `names` must outlive this.
  explicit WantedNames(const std::vector<std::string>& names) : names_(names) {}
  bool Contains(std::string_view name);
  // The next lookup compares with the first name again.
  void Rewind() { next_ = 0; }

private:
  const std::vector<std::string>& names_;
  size_t next_ = 0;
  std::optional<std::unordered_set<std::string>> all_;  // upper-cased
};

}  // namespace wux
