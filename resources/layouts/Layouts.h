// The stored layouts of the program's forms.
#pragma once

#include "ui/Layout.h"

namespace stp {

const FormLayout& Form1Layout();
// The same with the folder page's choice of whom to install for (a product for either scope).
const FormLayout& Form1WithScopeChoiceLayout();
const FormLayout& FrmConflictLayout();

}  // namespace stp
