// Layout of the setup wizard TForm1. Texts given here are the Chinese ones the
// wizard keeps in its Chinese text set; creation sets the others.
#include "resources/layouts/Layouts.h"

#include <algorithm>

namespace stp {

namespace {

using K = TComponentKind;
using A = TAlign;

// Fill of the banner strips Panel3 and Panel4 across the top of pages 2 and 3, set off from the
// clBtnFace of the pages below them.
constexpr TColor clCream = RGBColor(255, 251, 240);

// The form uses Tahoma(-11), the welcome and completion headings -16 bold, and the banner titles
// -11 bold. The charset is always ANSI_CHARSET and bold defaults to false. As in Windows font
// heights, a negative height sets the character height in pixels rather than the cell height.
FontLayout Tahoma(int height, bool bold = false) {
    return FontLayout{.Name = u"Tahoma", .Height = height, .Bold = bold, .Charset = ANSI_CHARSET};
}

// Builds a new layout on each call; Form1Layout and Form1WithScopeChoiceLayout each call it once
// and keep the result. The four pages are panels of the same 495 by 308 size at the form's top:
// only pnlStep1 starts visible, and the other three are hidden and Deferred. The bevel at top 308
// and the buttons at top 323 lie below all of them. Every Parent names a component earlier in the
// list, so a control added here must come after its parent. Form1WithScopeChoiceLayout finds its
// insertion point by the name pnlStep4.
FormLayout MakeForm1Layout() {
    // Among the form's own children the tab order runs btnNext 0, the four pages 1 to 4, btnPrev
    // 5, then btnClose 6. Controls inside a page or group box count their own order from 0.
    FormLayout f;
    f.Name = "Form1";
    f.ClassName = "TForm1";
    f.Caption = u"安装向导";
    // The pages are 495 wide and 308 high, and the button row below them ends at top 323 plus
    // height 22, that is 345.
    f.Width = 503;
    f.Height = 398;
    // The user may resize and minimize the window but not maximize it.
    f.BorderStyle = TBorderStyle::Sizeable;
    f.MinimizeButton = true;
    f.MaximizeButton = false;
    f.Color = clBtnFace;
    f.Font = Tahoma(-11);
    // Events pair an event name with a handler's name as text, as the components' Events do below.
    f.Events = {{"OnCreate", "FormCreate"}};
    // A component a row, as the form lays them out.
    // clang-format off
    f.Components = {
        // Page 1: welcome.
        {.Kind = K::Panel, .Name = "pnlStep1", .Width = 495, .Height = 308, .Align = A::alTop, .Color = clWhite,
         .TabOrder = 1},
        {.Kind = K::Image, .Name = "Image1", .Parent = "pnlStep1", .Width = 160, .Height = 308, .Align = A::alLeft},
        {.Kind = K::Label, .Name = "lblWelcome", .Parent = "pnlStep1", .Left = 183, .Top = 20, .Width = 305,
         .Height = 53, .Font = Tahoma(-16, true), .WordWrap = true},
        {.Kind = K::Label, .Name = "lblWillInstall", .Parent = "pnlStep1", .Left = 184, .Top = 96, .Width = 304,
         .Height = 148, .WordWrap = true},

        // Page 2: licence agreement.
        {.Kind = K::Panel, .Name = "pnlStep2", .Width = 495, .Height = 308, .Color = clBtnFace, .Visible = false,
         .TabOrder = 2, .Deferred = true},
        {.Kind = K::Panel, .Name = "Panel3", .Parent = "pnlStep2", .Width = 495, .Height = 56, .Align = A::alTop,
         .Color = clCream},
        {.Kind = K::Label, .Name = "lblLicense", .Parent = "Panel3", .Left = 17, .Top = 20,
         .Text = u"在安装之前，请阅读许可协议", .Font = Tahoma(-11, true), .AutoSize = true},
        {.Kind = K::Label, .Name = "lblLicenseTip", .Parent = "Panel3", .Left = 36, .Top = 28, .Visible = false,
         .AutoSize = true},
        {.Kind = K::Image, .Name = "Image2", .Parent = "Panel3", .Left = 428, .Width = 67, .Height = 56,
         .Align = A::alRight, .Center = true, .Transparent = true},
        {.Kind = K::Bevel, .Name = "Bevel2", .Parent = "pnlStep2", .Top = 56, .Width = 495, .Height = 2,
         .Align = A::alTop},
        {.Kind = K::Memo, .Name = "Memo2", .Parent = "pnlStep2", .Left = 18, .Top = 75, .Width = 459, .Height = 177,
         .TabOrder = 0, .ReadOnly = true, .VerticalScrollBar = true},
        {.Kind = K::Label, .Name = "lblAgreement", .Parent = "pnlStep2", .Left = 23, .Top = 267, .Width = 437,
         .Height = 32, .Text = u"如果您接受协议中的条款，请单击 [我同意] 继续安装。", .WordWrap = true},

        // Page 3: destination folder and options.
        {.Kind = K::Panel, .Name = "pnlStep3", .Width = 495, .Height = 308, .Color = clBtnFace, .Visible = false,
         .TabOrder = 3, .Deferred = true},
        {.Kind = K::Panel, .Name = "Panel4", .Parent = "pnlStep3", .Width = 495, .Height = 56, .Align = A::alTop,
         .Color = clCream},
        {.Kind = K::Label, .Name = "lblFolder", .Parent = "Panel4", .Left = 17, .Top = 20,
         .Text = u"选择安装位置并设置选项", .Font = Tahoma(-11, true), .AutoSize = true},
        {.Kind = K::Label, .Name = "lblFolderTip", .Parent = "Panel4", .Left = 36, .Top = 28, .Visible = false,
         .AutoSize = true},
        {.Kind = K::Image, .Name = "Image3", .Parent = "Panel4", .Left = 428, .Width = 67, .Height = 56,
         .Align = A::alRight, .Center = true, .Transparent = true},
        {.Kind = K::Bevel, .Name = "Bevel3", .Parent = "pnlStep3", .Top = 56, .Width = 495, .Height = 2,
         .Align = A::alTop},
        {.Kind = K::Label, .Name = "lblSetupFolder", .Parent = "pnlStep3", .Left = 40, .Top = 75, .Width = 420,
         .Height = 49, .WordWrap = true},
        {.Kind = K::GroupBox, .Name = "gbFolder", .Parent = "pnlStep3", .Left = 40, .Top = 132, .Width = 419,
         .Height = 63, .Text = u"目标文件夹", .TabOrder = 0},
        {.Kind = K::Edit, .Name = "editSetupDir", .Parent = "gbFolder", .Left = 17, .Top = 24, .Width = 305,
         .Height = 21, .TabOrder = 0, .Events = {{"OnChange", "editSetupDirChange"}}},
        {.Kind = K::Button, .Name = "btnBrowse", .Parent = "gbFolder", .Left = 325, .Top = 24, .Width = 77,
         .Height = 21, .Text = u"浏览(&S)...", .TabOrder = 1, .Events = {{"OnClick", "btnBrowseClick"}}},
        {.Kind = K::Label, .Name = "lblNeedSize", .Parent = "pnlStep3", .Left = 41, .Top = 221, .AutoSize = true},
        {.Kind = K::Label, .Name = "lblFreeSize", .Parent = "pnlStep3", .Left = 41, .Top = 247, .AutoSize = true},
        {.Kind = K::CheckBox, .Name = "chkSCOnDesktop", .Parent = "pnlStep3", .Left = 237, .Top = 217, .Width = 151,
         .Height = 20, .Text = u"创建桌面快捷方式", .TabOrder = 1, .Checked = true},
        {.Kind = K::CheckBox, .Name = "chkSCOnQuick", .Parent = "pnlStep3", .Left = 237, .Top = 243, .Width = 184,
         .Height = 20, .Text = u"创建快速启动栏快捷方式", .TabOrder = 2, .Checked = true},

        // Page 4: completion.
        {.Kind = K::Panel, .Name = "pnlStep4", .Width = 495, .Height = 308, .Color = clWhite, .Visible = false,
         .TabOrder = 4, .Deferred = true},
        {.Kind = K::Label, .Name = "lblComplete", .Parent = "pnlStep4", .Left = 183, .Top = 20, .Width = 305,
         .Height = 53, .Font = Tahoma(-16, true), .WordWrap = true},
        {.Kind = K::Label, .Name = "lblClose", .Parent = "pnlStep4", .Left = 184, .Top = 89, .Width = 302,
         .Height = 65, .Visible = false, .WordWrap = true},
        {.Kind = K::CheckBox, .Name = "chkRunOnExit", .Parent = "pnlStep4", .Left = 207, .Top = 111, .Width = 203,
         .Height = 14, .Text = u"立即运行软件", .TabOrder = 0, .Checked = true},

        // The button row.
        {.Kind = K::Bevel, .Name = "Bevel1", .Left = -1, .Top = 308, .Width = 555, .Height = 2},
        {.Kind = K::Button, .Name = "btnPrev", .Left = 253, .Top = 323, .Width = 77, .Height = 22,
         .Text = u"上一步", .TabOrder = 5, .Events = {{"OnClick", "btnPrevClick"}}},
        {.Kind = K::Button, .Name = "btnNext", .Left = 330, .Top = 323, .Width = 77, .Height = 22,
         .Text = u"下一步", .TabOrder = 0, .Events = {{"OnClick", "btnNextClick"}}},
        {.Kind = K::Button, .Name = "btnClose", .Left = 417, .Top = 323, .Width = 62, .Height = 22,
         .Text = u"取 消", .TabOrder = 6, .Events = {{"OnClick", "btnCloseClick"}}},
        {.Kind = K::ProgressBar, .Name = "ProgressBar1", .Left = 35, .Top = 328, .Width = 185, .Height = 12,
         .Visible = false, .Max = 100},
        {.Kind = K::ApplicationEvents, .Name = "ApplicationEvents1", .Events = {{"OnIdle", "ApplicationEvents1Idle"}}},
    };
    // clang-format on
    return f;
}

}  // namespace

// Built by MakeForm1Layout on the first call only, as a function-local static whose initialization
// C++ makes thread-safe. Every call returns a reference to that one object, which lives until the
// process ends.
const FormLayout& Form1Layout() {
    static const FormLayout layout = MakeForm1Layout();
    return layout;
}

// Adds the radio buttons rbAllUsers and rbMeOnly to page 3, below the shortcut check boxes.
// chkSCOnQuick ends at 243 + 20 = 263, the two buttons take tops 268 and 286, and rbMeOnly ends at
// 286 + 17 = 303, inside the page's 308. Their tab orders 3 and 4 follow chkSCOnQuick's 2. Both
// share rbScopeClick, and neither is given Checked or Text.
const FormLayout& Form1WithScopeChoiceLayout() {
    // A separate static from Form1Layout's, also built once, on the first call.
    static const FormLayout layout = [] {
        // A fresh copy, so Form1Layout's cached layout never gets the radio buttons. They are
        // inserted before pnlStep4, after page 3's other controls. Were no component named
        // pnlStep4, find_if would give end() and they would be appended after ApplicationEvents1.
        FormLayout f = MakeForm1Layout();
        // After the folder page's other controls, before the button row.
        const auto buttons = std::find_if(f.Components.begin(), f.Components.end(),
                                          [](const ComponentLayout& c) { return c.Name == "pnlStep4"; });
        // clang-format off
        f.Components.insert(buttons, {
            {.Kind = K::RadioButton, .Name = "rbAllUsers", .Parent = "pnlStep3", .Left = 41, .Top = 268, .Width = 420,
             .Height = 17, .TabOrder = 3, .Events = {{"OnClick", "rbScopeClick"}}},
            {.Kind = K::RadioButton, .Name = "rbMeOnly", .Parent = "pnlStep3", .Left = 41, .Top = 286, .Width = 420,
             .Height = 17, .TabOrder = 4, .Events = {{"OnClick", "rbScopeClick"}}},
        });
        // clang-format on
        return f;
    }();
    return layout;
}

}  // namespace stp
