/*
 * Builds a top-level window and its child components from a FormLayout, and runs its life:
 * creation, deferred creation, rescaling between resolutions, showing, the modal loop and closing.
 * CreateFirst must run first. It makes the window and the components not marked deferred, in
 * layout order, binds their events and tab order, lays them out and raises OnCreate.
 * CreateDeferred later does the same for the rest. components_ owns every component in creation
 * order, and byName_ finds them for parent lookup and event binding. Sizes stored at 96 DPI become
 * outer window sizes through the frame reckoned for the style at a given resolution.
 */
#include "ui/Form.h"

#include <algorithm>
#include <set>

#include "ui/Application.h"
#include "ui/ApplicationEvents.h"
#include "ui/Bevel.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/RadioButton.h"
#include "ui/Dpi.h"
#include "ui/Edit.h"
#include "ui/GroupBox.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "ui/StartupTrace.h"
#include "ui/Wide.h"

namespace stp {

namespace {

// The styles that decide the frame's size.
DWORD FrameStyle(const FormLayout& layout) {
    return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | (layout.BorderStyle == TBorderStyle::Sizeable ? WS_THICKFRAME : 0);
}

// The form as a control at 96 DPI: its outer size there.
ComponentLayout FormAsComponent(const FormLayout& layout) {
    ComponentLayout c{.Kind = TComponentKind::Panel, .Name = layout.Name};
    c.Width = layout.Width;
    c.Height = layout.Height;
    // Width and Height give the client area here, so the frame at 96 DPI is added: a 400 by 300
    // client with a frame 16 wide and 39 tall would give 416 by 339.
    if (layout.ClientSize) {
        const RECT frame = FrameForDpi(FrameStyle(layout), 0, kDesignDpi);
        c.Width += frame.right - frame.left;
        c.Height += frame.bottom - frame.top;
    }
    c.Text = layout.Caption;
    c.Font = layout.Font;
    c.Color = layout.Color;
    // The form starts hidden; it appears only through SetVisible, ShowInactive or a modal show.
    c.Visible = false;
    return c;
}

std::unique_ptr<TComponent> MakeComponent(TWinContainer* parent, const ComponentLayout& l, bool startsGroup) {
    switch (l.Kind) {
    case TComponentKind::Panel: return std::make_unique<TPanel>(parent, l);
    case TComponentKind::Label: return std::make_unique<TLabel>(parent, l);
    case TComponentKind::Button: return std::make_unique<TButton>(parent, l);
    case TComponentKind::CheckBox: return std::make_unique<TCheckBox>(parent, l);
    // Only radio buttons are told whether they begin a new group.
    case TComponentKind::RadioButton: return std::make_unique<TRadioButton>(parent, l, startsGroup);
    case TComponentKind::Edit: return std::make_unique<TEdit>(parent, l);
    case TComponentKind::Memo: return std::make_unique<TMemo>(parent, l);
    case TComponentKind::GroupBox: return std::make_unique<TGroupBox>(parent, l);
    case TComponentKind::Image: return std::make_unique<TImage>(parent, l);
    case TComponentKind::Bevel: return std::make_unique<TBevel>(parent, l);
    case TComponentKind::ProgressBar: return std::make_unique<TProgressBar>(parent, l);
    // This kind gets no parent, only its name.
    case TComponentKind::ApplicationEvents: return std::make_unique<TApplicationEvents>(l.Name);
    }
    // Reached only for a value outside the enumeration.
    throw std::logic_error("Unknown component kind of " + l.Name + ".");
}

}  // namespace

TForm::TForm(const FormLayout& Layout) : TWinContainer(nullptr, FormAsComponent(Layout)), layout_(Layout) {}

TForm::~TForm() {
    // Children go before their parents, and all of them before the form's window.
    while (!components_.empty()) components_.pop_back();
}

std::wstring TForm::WindowClassName() const { return OwnClass(ToWide(layout_.ClassName), 0); }

DWORD TForm::WindowStyle() const {
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (layout_.BorderStyle == TBorderStyle::Sizeable) style |= WS_THICKFRAME;
    if (layout_.MinimizeButton) style |= WS_MINIMIZEBOX;
    if (layout_.MaximizeButton) style |= WS_MAXIMIZEBOX;
    return style;
}

DWORD TForm::WindowExStyle() const { return WS_EX_CONTROLPARENT; }

void TForm::CreateFirst() {
    // Made at the screen's resolution, then at its monitor's should that be another.
    ChangeScale(SystemDpi());
    CreateHandle();
    ChangeScale(WindowDpi(Handle()));
    if (TApplication* app = TApplication::Instance()) {
        if (HICON big = app->Icon(false)) SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        if (HICON small = app->Icon(true))
            SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    }
    TraceStartup((layout_.Name + " window").c_str());
    // The flags are computed once and given to both passes, so making and binding cover exactly
    // the same components.
    const std::vector<bool> deferred = DeferredFlags();
    MakeComponents(deferred, false);
    for (const EventBinding& e : layout_.Events) {
        // The form accepts only OnCreate; any other event throws, and if OnCreate is listed twice
        // the last handler wins.
        if (e.Event != "OnCreate") throw std::logic_error(layout_.Name + " has no event " + e.Event + ".");
        OnCreate = NotifyHandler(e.Handler);
    }
    // Binding looks components up in byName_ with at, so it must follow MakeComponents. The
    // handlers are the form's own.
    BindEvents(deferred, false);
    ApplyTabOrder();
    RealignAll(*this);
    TraceStartup((layout_.Name + " controls").c_str());
    // OnCreate runs last, once every first-pass control exists and has been laid out.
    InvokeEvent(OnCreate);
}

void TForm::CreateDeferred() {
    // complete_ prevents a second pass. making_ is set before any work, so a call made during
    // creation returns at once.
    if (complete_ || making_) return;
    making_ = true;
    const std::vector<bool> deferred = DeferredFlags();
    // With no deferred components, the form is marked complete without building anything or
    // raising DeferredCreated.
    if (std::find(deferred.begin(), deferred.end(), true) == deferred.end()) {
        complete_ = true;
        return;
    }
    MakeComponents(deferred, true);
    BindEvents(deferred, true);
    complete_ = true;
    ApplyTabOrder();
    RealignAll(*this);
    TraceStartup((layout_.Name + " deferred controls").c_str());
    InvokeEvent([this] { DeferredCreated(); });
}

std::vector<bool> TForm::DeferredFlags() const {
    // Parents come before their children in a layout.
    std::set<std::string_view> deferredNames;
    std::vector<bool> flags;
    for (const ComponentLayout& l : layout_.Components) {
        // Parents are listed first, so a parent's name is already in the set when its children are
        // reached, and the flag spreads down whole subtrees. For example, if Page is deferred,
        // then Panel1 inside it and Edit1 inside Panel1 are deferred too.
        const bool deferred = l.Deferred || deferredNames.contains(l.Parent);
        if (deferred) deferredNames.insert(l.Name);
        flags.push_back(deferred);
    }
    return flags;
}

void TForm::MakeComponents(const std::vector<bool>& deferred, bool Deferred) {
    for (std::size_t i = 0; i < layout_.Components.size(); ++i) {
        // Only components whose flag matches the requested pass are made.
        if (deferred[i] != Deferred) continue;
        const ComponentLayout& l = layout_.Components[i];
        TWinContainer* parent = this;
        if (!l.Parent.empty()) {
            // The parent must already exist and be a container. The spreading flag means a
            // first-pass child never waits on a deferred parent.
            parent = dynamic_cast<TWinContainer*>(FindComponent(l.Parent));
            if (!parent) throw std::logic_error("No container " + l.Parent + " for " + l.Name + ".");
        }
        // Duplicates are rejected before anything is made, so each name in byName_ maps to one
        // component.
        if (FindComponent(l.Name)) throw std::logic_error("Two components named " + l.Name + ".");
        // For radio, radio, label, radio: index 0 starts a group, index 1 does not, and index 3
        // does because a label precedes it.
        const bool startsGroup = i == 0 || layout_.Components[i - 1].Kind != TComponentKind::RadioButton;
        std::unique_ptr<TComponent> component = MakeComponent(parent, l, startsGroup);
        // Components that are not controls get no window.
        if (auto* control = dynamic_cast<TControl*>(component.get())) control->CreateHandle();
        // The raw pointer stays valid because the unique_ptr moved into components_ keeps owning
        // the same object.
        byName_.emplace(l.Name, component.get());
        components_.push_back(std::move(component));
    }
}

void TForm::BindEvents(const std::vector<bool>& deferred, bool Deferred) {
    for (std::size_t i = 0; i < layout_.Components.size(); ++i) {
        if (deferred[i] != Deferred) continue;
        const ComponentLayout& l = layout_.Components[i];
        for (const EventBinding& e : l.Events) byName_.at(l.Name)->BindEvent(e.Event, *this, e.Handler);
    }
}

// Recursion is depth-first with the parent first, so children align within their parent's settled
// size.
void TForm::RealignAll(TWinContainer& Container) {
    Container.Realign();
    for (TControl* c : Container.Controls())
        if (auto* inner = dynamic_cast<TWinContainer*>(c)) RealignAll(*inner);
}

SIZE TForm::OuterSize(int Width, int Height, int Dpi) const {
    const RECT frame = FrameForDpi(FrameStyle(layout_), 0, Dpi);
    return {Width + frame.right - frame.left, Height + frame.bottom - frame.top};
}

// This is the inverse of OuterSize at the same resolution: the frame is subtracted rather than
// added.
SIZE TForm::ClientSize(int Width, int Height, int Dpi) const {
    const RECT frame = FrameForDpi(FrameStyle(layout_), 0, Dpi);
    return {Width - (frame.right - frame.left), Height - (frame.bottom - frame.top)};
}

void TForm::Rescale(int Dpi, const RECT* Suggested) {
    const int from = PixelsPerInch();
    // Nothing is done for the current resolution or a value that is not positive.
    if (Dpi == from || Dpi <= 0) return;
    // The client area as it is (the frame drawn may differ from the one reckoned).
    SIZE client = ClientSize(Width(), Height(), from);
    RECT r;
    // A minimised or empty client rectangle is not used; the size reckoned from the stored bounds
    // stands instead.
    if (Handle() && !IsIconic(Handle()) && GetClientRect(Handle(), &r) && r.right > 0 && r.bottom > 0)
        client = {r.right, r.bottom};
    // For example, a 400 by 300 client moved from 96 to 144 becomes 600 by 450, and the frame at
    // 144 is then added for the outer size.
    const SIZE scaled{MulDiv(client.cx, Dpi, from), MulDiv(client.cy, Dpi, from)};
    const SIZE outer = OuterSize(scaled.cx, scaled.cy, Dpi);
    SetPixelsPerInch(Dpi);
    // Parents before their children, as they were made.
    for (const auto& component : components_)
        if (auto* control = dynamic_cast<TControl*>(component.get())) control->ChangeScale(Dpi);
    const int left = Suggested ? Suggested->left : Left();
    const int top = Suggested ? Suggested->top : Top();
    // With no window yet, only the stored bounds change; there is no realignment or repaint.
    if (!Handle()) {
        SetBoundsFields(left, top, outer.cx, outer.cy);
        return;
    }
    SetBounds(left, top, outer.cx, outer.cy);
    // The frame was reckoned for the resolution; correcting by the actual client area makes the
    // scaled size hold.
    FitClientArea(scaled);
    RealignAll(*this);
    Invalidate();
    if (!components_.empty()) ScaleChanged();
}

void TForm::FitClientArea(SIZE Client) {
    // The frame Windows draws can differ from the one reckoned for the resolution (a
    // system that draws every frame at its own resolution): the client area decides.
    RECT r;
    if (!Handle() || !GetClientRect(Handle(), &r)) return;
    // For example, if the client should be 600 wide and Windows gave 596, dx is 4 and the window
    // grows by 4.
    const int dx = Client.cx - r.right;
    const int dy = Client.cy - r.bottom;
    if (dx || dy) SetBounds(Left(), Top(), Width() + dx, Height() + dy);
}

// Width and Height are an outer size at 96 DPI. They are turned into a client size there, scaled
// to the current resolution, and given the frame of that resolution.
void TForm::SetScaledOuterSize(int Width, int Height) {
    const SIZE client = ClientSize(Width, Height, kDesignDpi);
    const SIZE scaled{Scaled(client.cx), Scaled(client.cy)};
    const SIZE outer = OuterSize(scaled.cx, scaled.cy, PixelsPerInch());
    SetBounds(Left(), Top(), outer.cx, outer.cy);
    FitClientArea(scaled);
}

TComponent* TForm::FindComponent(std::string_view Name) const {
    const auto it = byName_.find(Name);
    // Returns null for unknown names. The form itself is not in byName_.
    return it == byName_.end() ? nullptr : it->second;
}

TNotifyEvent TForm::NotifyHandler(const std::string& Name) {
    TNotifyEvent handler = FindNotifyHandler(Name);
    // A handler name the form does not publish is a layout error, thrown at creation time.
    if (!handler) throw std::logic_error(layout_.Name + " publishes no handler " + Name + ".");
    return handler;
}

TIdleEvent TForm::IdleHandler(const std::string& Name) {
    TIdleEvent handler = FindIdleHandler(Name);
    if (!handler) throw std::logic_error(layout_.Name + " publishes no handler " + Name + ".");
    return handler;
}

void TForm::CenterOnDesktop() {
    // The form is centred on the primary screen's size; a form larger than the screen gets a
    // negative position.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - Width()) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2;
    SetBounds(x, y, Width(), Height());
}

void TForm::ShowInactive() {
    // The form is centred only on its first showing; later showings keep where it is.
    if (!shown_) {
        shown_ = true;
        CenterOnDesktop();
    }
    TControl::SetVisible(true);
    // RDW_UPDATENOW paints the form and all its children before returning, so the trace marks
    // painting as done.
    RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    TraceStartup((layout_.Name + " shown and painted").c_str());
}

void TForm::SetVisible(bool Visible) {
    if (Visible && !shown_) {
        shown_ = true;
        CenterOnDesktop();
    }
    TControl::SetVisible(Visible);
    if (Visible) {
        // Unlike ShowInactive, this path also shows the window normally and brings it to the
        // foreground.
        ShowWindow(Handle(), SW_SHOWNORMAL);
        SetForegroundWindow(Handle());
    }
}

void TForm::Close() {
    // While the form is modal, closing only sets the result, which ends the loop in ShowModal;
    // that loop hides the form.
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    Hide();
    TApplication* app = TApplication::Instance();
    // Closing the main form ends the application; any other form is only hidden.
    if (app && app->MainForm() == this) app->Terminate();
}

int TForm::ShowModal() {
    TApplication& app = Application();
    // The other windows of the application wait while this one is shown.
    std::vector<HWND> disabled;
    for (const auto& form : app.Forms()) {
        HWND h = form->Handle();
        // Only other forms that are visible and enabled are disabled and remembered, so a form
        // already disabled stays disabled afterwards.
        if (form.get() != this && IsWindowVisible(h) && IsWindowEnabled(h)) {
            EnableWindow(h, FALSE);
            disabled.push_back(h);
        }
    }
    modal_ = true;
    modalResult_ = mrNone;
    // Handled as one of the application's forms meanwhile: Tab and Enter work on it, and
    // its message boxes are its own.
    struct ModalScope {
        TApplication& app;
        TForm& form;
        // The destructor runs on every way out of ShowModal, including an exception from a
        // handler, so BeginModal is always paired with EndModal.
        ~ModalScope() { app.EndModal(form); }
    } scope{app, *this};
    app.BeginModal(*this);
    Show();
    while (modalResult_ == mrNone && !app.Terminated()) app.HandleMessage();
    // The waiting forms are enabled again before this one hides.
    for (HWND h : disabled) EnableWindow(h, TRUE);
    Hide();
    modal_ = false;
    // The result is mrNone if the application was terminated before any result was set.
    return modalResult_;
}

LRESULT TForm::WndProc(UINT Message, WPARAM WParam, LPARAM LParam) {
    switch (Message) {
    case WM_CLOSE:
        // Returning 0 skips the default handling, so the window is never destroyed here; CanClose
        // can veto, and Close decides what closing means.
        if (CanClose()) Close();
        return 0;
    case WM_DPICHANGED:
        // Moved to a monitor of another resolution: drawn anew at it, where Windows suggests.
        Rescale(HIWORD(WParam), reinterpret_cast<const RECT*>(LParam));
        return 0;
    case WM_NEXTDLGCTL:
        // As a dialog does: the next or previous tab stop, or with LParam the control WParam.
        if (LParam) {
            // Focus is given only to a window that belongs to this form.
            if (IsChild(Handle(), reinterpret_cast<HWND>(WParam))) SetFocus(reinterpret_cast<HWND>(WParam));
        } else if (HWND next = GetNextDlgTabItem(Handle(), GetFocus(), WParam != 0)) {
            SetFocus(next);
        }
        return 0;
    case WM_ACTIVATE:
        // The focused control is kept while the form is inactive and given back after.
        if (LOWORD(WParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(Handle(), focus)) focus_ = focus;
        } else {
            // The saved control gets focus back only if it still exists, is visible and is
            // enabled; otherwise the first tab stop gets it.
            HWND target = focus_ && IsWindow(focus_) && IsWindowVisible(focus_) && IsWindowEnabled(focus_)
                              ? focus_
                              : GetNextDlgTabItem(Handle(), nullptr, FALSE);
            if (target) SetFocus(target);
        }
        // Returning without default handling keeps Windows from moving focus itself when the form
        // is activated.
        return 0;
    default: return TWinContainer::WndProc(Message, WParam, LParam);
    }
}

}  // namespace stp
