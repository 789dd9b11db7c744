// Whom a run of the installer installs for, decided from the product's Scope, the
// command line or the wizard's choice, an earlier installation and this process's rights;
// and the command line of the installer started again with administrator rights when the
// choice needs them. Kept free of the system so the decision is tested everywhere (Wine
// runs every program elevated).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "product/ProductTable.h"
#include "product/SetupCommandLine.h"

namespace stp {

// Whom an installation is for: every user (Program Files, HKEY_LOCAL_MACHINE) or the
// user alone (%LOCALAPPDATA%\Programs, HKEY_CURRENT_USER).
enum class InstallTarget : std::uint8_t { AllUsers, CurrentUser };

struct ScopeDecision {
    InstallTarget Target = InstallTarget::AllUsers;
    // Scope = both, for all users, in a process without administrator rights: the
    // installer starts itself again elevated, carrying the choice.
    bool RelaunchElevated = false;
};

// Machine and user products install as they say. Both: the command line's (or the
// wizard's) choice, else the scope of the earlier installation it finds, else all users
// when elevated and the user alone otherwise.
ScopeDecision DecideScope(InstallScope Product, SetupScope Asked, std::optional<InstallTarget> Earlier, bool Elevated);

// The arguments of the installer started again: the choice, the language, the mode and
// log of Line, then /D=Folder last (it takes the rest of the line).
std::u16string RelaunchArguments(const SetupCommandLine& Line, InstallTarget Target, std::u16string_view LanguageTag,
                                 std::u16string_view Folder);

}  // namespace stp
