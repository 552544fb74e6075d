#pragma once
// TSegCompEZ: one-call expansion of a segmented set into the component's
// own table of archives, reporting the templates of the archives expanded.

#include <string>
#include <vector>

#include "archive/seg_compress.h"

namespace wux {

enum class TBuildMode : uint8_t { bmFlat = 0, bmRecursive = 1 };

class TSegCompEZ : public TSegCompress {
public:
  using TSegCompress::TSegCompress;

  // Building settings; expansion does not read them.
  TBuildMode SegBuildMode = TBuildMode::bmRecursive;
  TCompressionMethod SegCompType = TCompressionMethod::coLZH;
  bool SegMultiArc = false;

  // After an expansion: the templates of the archives expanded.
  const std::vector<std::string>& SegSource() const { return segSource_; }
  void SetSegSource(const std::vector<std::string>& lines) { segSource_ = lines; }

  // The table of archives of the last expansion.
  TSegArcList SegArcList;

  // SegExpand into SegArcList with TargetPath empty, then SegSource.
  void SegExpandAll();

private:
  std::vector<std::string> segSource_;
};

}  // namespace wux
