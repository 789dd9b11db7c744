/*
 * Keeps a font's description (face, pixel height at ppi_, weight, character set, colour) and turns
 * it into a GDI font only when Handle is asked for, holding that handle until a setter or
 * ChangeScale drops it. Handles are shared through a process-wide map of weak references keyed by
 * face, height, weight and character set, so every TFont that is alike reuses one GDI font while
 * any of them holds it. The deleter frees the GDI object when the last holder lets go. Point sizes
 * are converted at 72 points per inch.
 */
#include "ui/Font.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>

#include "ui/Wide.h"

namespace stp {

int ScreenPixelsPerInch() {
    ScreenDc dc;
    return GetDeviceCaps(dc.Get(), LOGPIXELSY);
}

TFont::TFont(const FontLayout& layout)
    : name_(layout.Name), height_(layout.Height), bold_(layout.Bold), charset_(layout.Charset), color_(layout.Color) {}

// The copy leaves handle_ empty, but its first Handle() finds other's font in the cache while
// other still holds it, so both share one GDI font.
TFont::TFont(const TFont& other)
    : name_(other.name_), height_(other.height_), bold_(other.bold_), charset_(other.charset_), color_(other.color_),
      ppi_(other.ppi_) {}

TFont& TFont::operator=(const TFont& other) {
    if (this != &other) {
        name_ = other.name_;
        height_ = other.height_;
        bold_ = other.bold_;
        charset_ = other.charset_;
        color_ = other.color_;
        ppi_ = other.ppi_;
        handle_.reset();
    }
    return *this;
}

// Heights are negative for character height, so negating gives positive points: -11 at 96 ppi
// gives -MulDiv(-11, 72, 96) = -(-8) = 8.
int TFont::Size() const { return -MulDiv(height_, 72, ppi_); }

void TFont::ChangeScale(int Dpi) {
    if (Dpi == ppi_) return;
    // For example, -12 at 96 moved to 144 becomes MulDiv(-12, 144, 96) = -18.
    height_ = MulDiv(height_, Dpi, ppi_);
    ppi_ = Dpi;
    handle_.reset();
}

void TFont::SetName(const std::u16string& name) {
    name_ = name;
    handle_.reset();
}

void TFont::SetHeight(int height) {
    height_ = height;
    handle_.reset();
}

// For example, 9 points at 96 ppi gives a height of -MulDiv(9, 96, 72) = -12.
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, ppi_, 72)); }

void TFont::SetCharset(int charset) {
    charset_ = charset;
    handle_.reset();
}

void TFont::SetBold(bool bold) {
    bold_ = bold;
    handle_.reset();
}

namespace {

using SharedFont = std::shared_ptr<std::remove_pointer_t<HFONT>>;
using FontKey = std::tuple<std::u16string, int, bool, int>;

// The GDI fonts in use, by what makes them; an entry lapses with its last user.
std::map<FontKey, std::weak_ptr<std::remove_pointer_t<HFONT>>>& FontCache() {
    static std::map<FontKey, std::weak_ptr<std::remove_pointer_t<HFONT>>> cache;
    return cache;
}

}  // namespace

HFONT TFont::Handle() const {
    if (handle_) return handle_.get();
    // Colour is left out of the key because it does not go into the GDI font, so fonts that differ
    // only in colour share one handle.
    const FontKey key{name_, height_, bold_, charset_};
    auto& cache = FontCache();
    if (auto it = cache.find(key); it != cache.end()) {
        // lock fails once the last holder has released the font; the stale entry is then
        // overwritten below.
        if ((handle_ = it->second.lock())) return handle_.get();
    }
    {
        LOGFONTW lf{};
        lf.lfHeight = height_;
        lf.lfWeight = bold_ ? FW_BOLD : FW_NORMAL;
        lf.lfCharSet = static_cast<BYTE>(charset_);
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = DEFAULT_PITCH;
        const std::wstring face = ToWide(name_);
        // At most LF_FACESIZE - 1 characters are copied, so the zeroed last element stays the
        // terminator and a longer name is cut short.
        face.copy(lf.lfFaceName, LF_FACESIZE - 1);
        HFONT font = CreateFontIndirectW(&lf);
        if (!font) throw std::runtime_error("A font cannot be created.");
        handle_ = SharedFont(font, [](HFONT f) { DeleteObject(f); });
    }
    // The map stores a weak reference, so it never keeps a font alive; an expired entry stays
    // until the same key is asked for again.
    cache[key] = handle_;
    return handle_.get();
}

namespace {

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM Found) {
    *reinterpret_cast<bool*>(Found) = true;
    // Returning 0 stops the enumeration at the first match; one match is enough.
    return 0;
}

bool HasFace(const std::u16string& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // A name this long leaves no room for the terminator, so it is reported as absent.
    if (face.size() >= LF_FACESIZE) return false;
    std::copy(face.begin(), face.end(), wanted.lfFaceName);
    bool found = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

}  // namespace

std::u16string SystemUiFace(const char16_t* Preferred) {
    if (Preferred && HasFace(Preferred)) return Preferred;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    // If the call fails or gives an empty face name, the function falls back to Tahoma.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) &&
        metrics.lfMessageFont.lfFaceName[0])
        return std::u16string(reinterpret_cast<const char16_t*>(metrics.lfMessageFont.lfFaceName));
    return u"Tahoma";
}

}  // namespace stp
