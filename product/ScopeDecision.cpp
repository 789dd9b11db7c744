#include "product/ScopeDecision.h"

namespace stp {

ScopeDecision DecideScope(InstallScope Product, SetupScope Asked, std::optional<InstallTarget> Earlier, bool Elevated) {
    switch (Product) {
    case InstallScope::Machine: return {InstallTarget::AllUsers, false};
    case InstallScope::User: return {InstallTarget::CurrentUser, false};
    case InstallScope::Both: break;
    }
    InstallTarget target = Elevated ? InstallTarget::AllUsers : InstallTarget::CurrentUser;
    if (Asked == SetupScope::AllUsers)
        target = InstallTarget::AllUsers;
    else if (Asked == SetupScope::CurrentUser)
        target = InstallTarget::CurrentUser;
    else if (Earlier)
        target = *Earlier;
    return {target, target == InstallTarget::AllUsers && !Elevated};
}

namespace {

// An argument as the command line reads it back: quoted when it holds a blank.
std::u16string Argument(std::u16string_view text) {
    const bool blank = text.find_first_of(u" \t") != std::u16string_view::npos;
    return blank ? u"\"" + std::u16string(text) + u"\"" : std::u16string(text);
}

}  // namespace

std::u16string RelaunchArguments(const SetupCommandLine& Line, InstallTarget Target, std::u16string_view LanguageTag,
                                 std::u16string_view Folder) {
    std::u16string arguments = Target == InstallTarget::AllUsers ? kAllUsersSwitch : kCurrentUserSwitch;
    if (!LanguageTag.empty())
        arguments += u" " + Argument(std::u16string(kLanguageSwitch) + std::u16string(LanguageTag));
    if (Line.Mode == SetupMode::Silent) arguments += std::u16string(u" ") + kSilentSwitch;
    if (Line.Mode == SetupMode::Passive) arguments += std::u16string(u" ") + kPassiveSwitch;
    if (!Line.LogFile.empty()) arguments += u" " + Argument(std::u16string(kLogSwitch) + Line.LogFile);
    // /D= takes the rest of the line as it stands: unquoted, last.
    if (!Folder.empty()) arguments += std::u16string(u" ") + kDestinationSwitch + std::u16string(Folder);
    return arguments;
}

}  // namespace stp
