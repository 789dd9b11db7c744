// Whom the installer installs for (product/ScopeDecision.h): start-up decides it before
// anything is written; every step reads it.
#pragma once

#include "product/ScopeDecision.h"

namespace stp {

extern InstallTarget SetupTarget;

}  // namespace stp
