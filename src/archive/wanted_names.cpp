/*
 * Answers case-blind membership, first trying the name after the last hit and building the
 * upper-cased set of all names only once.
 */
#include "archive/wanted_names.h"

#include "platform/code_page.h"

namespace wux {

bool WantedNames::Contains(std::string_view name) {
  if (next_ < names_.size() && (names_[next_] == name || SameText(names_[next_], name))) {
    ++next_;
    return true;
  }
  if (!all_) {
    all_.emplace();
    all_->reserve(names_.size());
    for (const std::string& n : names_) all_->insert(UpperCase(n));
  }
  return all_->count(UpperCase(name)) > 0;
}

}  // namespace wux
