/*
 * Turns a chosen destination or program folder into the message that refuses it, or into an empty
 * string when it is accepted. For the destination, the Windows path check runs first and the drive
 * check after it. A non-empty typed problem replaces the check entirely.
 */
#include "install/destination.h"

#include "platform/file_system.h"
#include "platform/windows_names.h"

namespace wux {

std::string DestinationProblem(const std::string& folder) {
  // The drive check runs only on a path that is already well formed.
  if (std::string problem = WindowsFolderPathProblem(folder); !problem.empty()) return problem;
  return fs::DriveProblem(folder);
}

std::string ProgramFolderProblem(const std::string& name) { return WindowsRelativePathProblem(name); }

std::string DestinationRefusal(const std::string& folder, const std::string& typedProblem) {
  // When typed text could not be held, that reason alone decides; the path is not checked.
  const std::string problem = typedProblem.empty() ? DestinationProblem(folder) : typedProblem;
  return problem.empty() ? problem : "Cannot install into \"" + folder + "\": " + problem + ".";
}

std::string ProgramFolderRefusal(const std::string& name, const std::string& typedProblem) {
  const std::string problem = typedProblem.empty() ? ProgramFolderProblem(name) : typedProblem;
  return problem.empty() ? problem : "Cannot use \"" + name + "\" as the program folder: " + problem + ".";
}

}  // namespace wux
