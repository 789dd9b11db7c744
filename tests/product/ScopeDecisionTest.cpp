// Whom an install is for, with this process's rights as an input, and the command line
// of the elevated installer as the output.
#include "product/ScopeDecision.h"

#include <gtest/gtest.h>

#include "datatable/Text.h"

namespace stp {
namespace {

TEST(ScopeDecision, FollowsTheProductThenTheAskThenTheEarlierInstallationThenTheRights) {
    using T = InstallTarget;
    using A = SetupScope;
    const std::optional<T> none;
    struct Case {
        InstallScope product;
        A asked;
        std::optional<T> earlier;
        bool elevated;
        T target;
        bool relaunch;
    };
    const Case cases[] = {
        {InstallScope::Machine, A::None, none, true, T::AllUsers, false},
        {InstallScope::Machine, A::CurrentUser, T::CurrentUser, false, T::AllUsers, false},
        {InstallScope::User, A::AllUsers, T::AllUsers, true, T::CurrentUser, false},
        {InstallScope::Both, A::None, none, true, T::AllUsers, false},
        {InstallScope::Both, A::None, none, false, T::CurrentUser, false},
        {InstallScope::Both, A::AllUsers, none, false, T::AllUsers, true},
        {InstallScope::Both, A::AllUsers, T::CurrentUser, true, T::AllUsers, false},
        {InstallScope::Both, A::CurrentUser, T::AllUsers, true, T::CurrentUser, false},
        // An upgrade keeps the scope it finds, unless a switch says otherwise.
        {InstallScope::Both, A::None, T::CurrentUser, true, T::CurrentUser, false},
        {InstallScope::Both, A::None, T::AllUsers, false, T::AllUsers, true},
    };
    for (const Case& c : cases) {
        const ScopeDecision d = DecideScope(c.product, c.asked, c.earlier, c.elevated);
        EXPECT_EQ(d.Target, c.target) << &c - cases;
        EXPECT_EQ(d.RelaunchElevated, c.relaunch) << &c - cases;
    }
}

// What the elevated installer is started with reads back as the same choice.
TEST(ScopeDecision, TheRelaunchCarriesTheChoiceTheLanguageAndTheFolder) {
    SetupCommandLine line = ParseSetupCommandLine(u"/S \"/LOG=C:\\My Logs\\x.log\" /ALLUSERS");
    const std::u16string arguments =
        RelaunchArguments(line, InstallTarget::AllUsers, u"de", u"C:\\Program Files\\Orvane Soft\\Karvel");
    EXPECT_EQ(ToUtf8(arguments),
              "/ALLUSERS /LANG=de /S \"/LOG=C:\\My Logs\\x.log\" /D=C:\\Program Files\\Orvane Soft\\Karvel");
    const SetupCommandLine again = ParseSetupCommandLine(arguments);
    EXPECT_EQ(again.Scope, SetupScope::AllUsers);
    EXPECT_EQ(again.Mode, SetupMode::Silent);
    EXPECT_EQ(ToUtf8(again.Language), "de");
    EXPECT_EQ(ToUtf8(again.LogFile), "C:\\My Logs\\x.log");
    EXPECT_EQ(ToUtf8(again.Destination), "C:\\Program Files\\Orvane Soft\\Karvel");
    EXPECT_TRUE(again.BadSwitch.empty());

    line = ParseSetupCommandLine(u"");
    EXPECT_EQ(ToUtf8(RelaunchArguments(line, InstallTarget::CurrentUser, u"", u"")), "/CURRENTUSER");
}

}  // namespace
}  // namespace stp
