/*
 * Keeps the check state in a field until the BUTTON window exists, then reads and sets it through
 * BM_GETCHECK and BM_SETCHECK; HandleCreated applies the stored state once the window is made.
 * OnClick is bound by handler name on the form and fired on BN_CLICKED.
 */
#include "ui/CheckBox.h"

#include "ui/Form.h"

namespace stp {

TCheckBox::TCheckBox(TWinContainer* Parent, const ComponentLayout& Layout)
    : TControl(Parent, Layout), initialChecked_(Layout.Checked) {}

bool TCheckBox::Checked() const {
    if (!Handle()) return initialChecked_;
    return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool Checked) {
    initialChecked_ = Checked;
    if (Handle()) SendMessageW(Handle(), BM_SETCHECK, Checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::SetWordWrap(bool WordWrap) {
    wordWrap_ = WordWrap;
    if (!Handle()) return;
    const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    SetWindowLongPtrW(Handle(), GWL_STYLE,
                      WordWrap ? style | BS_MULTILINE : style & ~static_cast<LONG_PTR>(BS_MULTILINE));
    Invalidate();
}

void TCheckBox::BindEvent(const std::string& Event, TForm& Form, const std::string& Handler) {
    // Any other event goes to the base binding, which throws for an event it does not know.
    if (Event != "OnClick") return TControl::BindEvent(Event, Form, Handler);
    OnClick = Form.NotifyHandler(Handler);
}

void TCheckBox::Notify(WORD Code) {
    if (Code == BN_CLICKED) InvokeEvent(OnClick);
}

}  // namespace stp
