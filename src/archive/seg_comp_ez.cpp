/*
 * Expands into SegArcList with an empty target path and records each expanded archive's template.
 */
#include "archive/seg_comp_ez.h"

namespace wux {

void TSegCompEZ::SegExpandAll() {
  SetTargetPath("");
  SegExpand(SegArcList);
  segSource_.clear();
  for (const auto& arc : SegArcList) segSource_.push_back(arc->Template);
  SetTargetPath("");
}

}  // namespace wux
