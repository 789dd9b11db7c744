/*
 * Holds the installer's language, Simplified Chinese until start-up sets another row.
 */
#include "install/SetupLanguage.h"

namespace stp {

const LanguageRow* SetupLanguage = &SimplifiedChinese();

}  // namespace stp
