// A radio button: a check box drawn round, one of a group (the first of a group starts it)
// of which the system keeps one checked.
#pragma once

#include "ui/CheckBox.h"

namespace stp {

class TRadioButton : public TCheckBox {
public:
    TRadioButton(TWinContainer* Parent, const ComponentLayout& Layout, bool StartsGroup)
        : TCheckBox(Parent, Layout), startsGroup_(StartsGroup) {}

protected:
    DWORD WindowStyle() const override {
        return (TCheckBox::WindowStyle() & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_AUTORADIOBUTTON |
               (startsGroup_ ? WS_GROUP : 0);
    }

private:
    bool startsGroup_;
};

}  // namespace stp
