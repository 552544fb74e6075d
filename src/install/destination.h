#pragma once
// Where the user chose to install: the destination folder and the name of
// the program folder (the Start Menu group). Both are checked before
// anything is made, with the reason a person can act on: every place that
// takes them (the wizard's pages, the console, unattended options, the
// install run itself) asks here.

#include <string>

#include "platform/exceptions.h"

namespace wux {

// A destination or program folder the install run was handed although it is
// refused (the message of DestinationRefusal or ProgramFolderRefusal).
WUX_DECLARE_EXCEPTION(ERefusedChoice, Exception);

// Why `folder` (a Windows path in the code page) cannot be the destination:
// not absolute with a drive letter, a name Windows refuses, or a drive this
// computer does not have. Empty when it can.
std::string DestinationProblem(const std::string& folder);

// Why `name` cannot be the program folder: a name Windows refuses (a '\'
// separates folders of a nested group). The empty name is taken: the
// shortcuts then go directly into the Programs menu.
std::string ProgramFolderProblem(const std::string& name);

// The messages shown when they are refused; empty when they are taken.
// `typedProblem`: why the text a person typed could not be held in the code
// page (the text then has '?' in its place); it is refused for that.
std::string DestinationRefusal(const std::string& folder, const std::string& typedProblem = {});
std::string ProgramFolderRefusal(const std::string& name, const std::string& typedProblem = {});

}  // namespace wux
