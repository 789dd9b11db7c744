// The language the installer speaks (a row of product/Languages.h): start-up sets it;
// every window reads it once, when it is created.
#pragma once

#include "product/Languages.h"

namespace stp {

extern const LanguageRow* SetupLanguage;

}  // namespace stp
