#pragma once
// The table of archives of a segmented set, and the segment reader's error.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/exceptions.h"

namespace wux {

WUX_DECLARE_EXCEPTION(ESegError, Exception);

// One archive's table entry, built from its scan block.
struct TSegArc {
  std::string Template;
  std::string TemplateDir;  // folder part of Template, with its trailing backslash
  uint16_t Sequence = 0;
  uint8_t ArcFlags = 0;
  // The names of the listing file; after expansion the target paths written.
  std::vector<std::string> Files;
};

// Owns its entries: removing or clearing frees them, first entry first.
class TSegArcList {
public:
  int Count() const { return static_cast<int>(items_.size()); }
  TSegArc& operator[](int index) { return *items_.at(static_cast<size_t>(index)); }
  const TSegArc& operator[](int index) const { return *items_.at(static_cast<size_t>(index)); }
  TSegArc& Add(std::unique_ptr<TSegArc> arc) { return *items_.emplace_back(std::move(arc)); }
  void Delete(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("TSegArcList index out of bounds");
    items_.erase(items_.begin() + index);
  }
  void Clear() {
    for (auto& item : items_) item.reset();
    items_.clear();
  }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  std::vector<std::unique_ptr<TSegArc>> items_;
};

}  // namespace wux
