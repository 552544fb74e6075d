#include "install/later_mentions.h"

#include <cstdint>
#include <deque>

#include "platform/code_page.h"

namespace wux {
namespace {

// The names as one automaton (Aho-Corasick): the entries are read once
// through it, and every name found in an entry is noted at each place it
// ends.
class NameMatcher {
public:
  explicit NameMatcher(const std::vector<std::string>& names) {
    NewNode();
    for (size_t n = 0; n < names.size(); ++n) {
      int32_t node = 0;
      for (const char c : names[n]) {
        const int32_t next = Next(node, c);
        node = next >= 0 ? next : (edges_[Key(node, c)] = NewNode());
      }
      name_[static_cast<size_t>(node)] = static_cast<int32_t>(n);
    }
    // Each node's longest proper suffix that is a node too, and its nearest
    // such suffix where a name ends, breadth first.
    std::deque<int32_t> queue;
    std::vector<std::vector<std::pair<char, int32_t>>> children(name_.size());
    for (const auto& [key, child] : edges_)
      children[static_cast<size_t>(key >> 8)].emplace_back(static_cast<char>(key & 0xFF), child);
    for (const auto& [c, child] : children[0]) queue.push_back(child);
    while (!queue.empty()) {
      const int32_t node = queue.front();
      queue.pop_front();
      for (const auto& [c, child] : children[static_cast<size_t>(node)]) {
        int32_t f = fail_[static_cast<size_t>(node)];
        while (f != 0 && Next(f, c) < 0) f = fail_[static_cast<size_t>(f)];
        const int32_t suffix = Next(f, c);
        fail_[static_cast<size_t>(child)] = suffix >= 0 && suffix != child ? suffix : 0;
        const int32_t s = fail_[static_cast<size_t>(child)];
        output_[static_cast<size_t>(child)] = name_[static_cast<size_t>(s)] >= 0 ? s : output_[static_cast<size_t>(s)];
        queue.push_back(child);
      }
    }
  }

  // Calls found(name) for each name that occurs in text, once per name.
  template <class Found>
  void Scan(const std::string& text, size_t stamp, Found found) {
    if (seen_.size() != name_.size()) seen_.assign(name_.size(), SIZE_MAX);
    int32_t node = 0;
    for (const char c : text) {
      while (node != 0 && Next(node, c) < 0) node = fail_[static_cast<size_t>(node)];
      const int32_t next = Next(node, c);
      node = next >= 0 ? next : 0;
      // The names that end here; a name seen in this text already has had
      // its shorter suffixes seen with it.
      for (int32_t v = name_[static_cast<size_t>(node)] >= 0 ? node : output_[static_cast<size_t>(node)];
           v > 0 && seen_[static_cast<size_t>(v)] != stamp; v = output_[static_cast<size_t>(v)]) {
        seen_[static_cast<size_t>(v)] = stamp;
        found(static_cast<size_t>(name_[static_cast<size_t>(v)]));
      }
    }
  }

private:
  static uint64_t Key(int32_t node, char c) { return static_cast<uint64_t>(node) << 8 | static_cast<unsigned char>(c); }
  int32_t Next(int32_t node, char c) const {
    const auto it = edges_.find(Key(node, c));
    return it == edges_.end() ? -1 : it->second;
  }
  int32_t NewNode() {
    name_.push_back(-1);
    fail_.push_back(0);
    output_.push_back(0);
    return static_cast<int32_t>(name_.size() - 1);
  }

  std::unordered_map<uint64_t, int32_t> edges_;
  std::vector<int32_t> name_;    // the name that ends at a node, or -1
  std::vector<int32_t> fail_;    // see above
  std::vector<int32_t> output_;  // the nearest suffix node where a name ends (0: none)
  std::vector<size_t> seen_;     // the text in which a node's name was last found
};

}  // namespace

LaterMentions::LaterMentions(const std::vector<std::string>& entries, const std::vector<std::string>& names) {
  std::vector<std::string> distinct;
  for (const std::string& name : names) {
    const std::string upper = AnsiUpperCase(name);
    // (An empty name is never found, as Pos finds no empty string.)
    if (!upper.empty() && last_.emplace(upper, 0).second) distinct.push_back(upper);
  }
  NameMatcher matcher(distinct);
  for (size_t i = 0; i < entries.size(); ++i)
    matcher.Scan(AnsiUpperCase(entries[i]), i, [&](size_t name) { last_[distinct[name]] = i + 1; });
}

bool LaterMentions::After(const std::string& name, size_t position) const {
  const auto it = last_.find(AnsiUpperCase(name));
  return it != last_.end() && it->second > position + 1;
}

}  // namespace wux
