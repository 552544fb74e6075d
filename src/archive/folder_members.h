#pragma once
// The files under a folder as archive members, with stored names relative
// to it (sub-folders kept, joined with backslashes).

#include <string>
#include <vector>

#include "archive/archive_writer.h"

namespace wux {

// Every file under `folder` (a Windows path), hidden and system files
// included, in name order within each folder, sub-folders after the files.
// Files and folders named in `skip` (relative, compared without regard to
// case) are left out. A name the code page cannot hold raises Exception naming it.
std::vector<ArchiveMember> CollectFolder(const std::string& folder, const std::vector<std::string>& skip = {});

}  // namespace wux
