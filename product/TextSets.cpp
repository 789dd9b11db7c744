#include "product/TextSets.h"

namespace stp {

std::u16string FillText(std::u16string_view Text, const TextValues& Values) {
    std::u16string out;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'{' && i + 2 < Text.size() && Text[i + 2] == u'}') {
            const std::u16string* value = nullptr;
            switch (Text[i + 1]) {
            case u'D': value = &Values.DisplayName; break;
            case u'V': value = &Values.Version; break;
            case u'S': value = &Values.NeedSize; break;
            case u'C': value = &Values.Copyright; break;
            default: break;
            }
            if (value) {
                out += *value;
                i += 2;
                continue;
            }
        }
        out += Text[i];
    }
    return out;
}

const char16_t* const kConflictCaption = u"温馨提示 - {D}";
const char16_t* const kConflictContent =
    u"首先，感谢您使用“{D}”软件。\n\n但由于检测到您的系统正在运行“金山毒霸”，{D}"
    u"会被其错误和非法干扰，因此如果您希望能正常运行{D}，请更换其它"
    u"更好更流行的免费防毒杀毒软件，比如360，COMODO等。\n\n为此给您带来的不便，软件作者在此深表歉意。";
const char16_t* const kConflictCopied = u"复制成功，请粘贴到浏览器的地址栏中打开。";

}  // namespace stp
