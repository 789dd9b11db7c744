/*
 * Holds whom the installer installs for, all users until start-up decides otherwise.
 */
#include "install/SetupTarget.h"

namespace stp {

InstallTarget SetupTarget = InstallTarget::AllUsers;

}  // namespace stp
