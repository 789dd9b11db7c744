/*
 * Draws a bitmap at the control's resolution, scaled from the picture's own resolution, optionally
 * centred and optionally without its transparent colour. A resampled copy and its mask are made on
 * first need and kept until the size or the picture changes. At the picture's own size, the
 * original is drawn directly.
 */
#include "ui/Image.h"

namespace stp {

TImage::TImage(TWinContainer* Parent, const ComponentLayout& Layout)
    : TControl(Parent, Layout), center_(Layout.Center), transparent_(Layout.Transparent) {}

void TImage::SetPicture(TBitmap Picture, int PictureDpi) {
    picture_ = std::move(Picture);
    // A resolution that is not positive is taken as 96.
    pictureDpi_ = PictureDpi > 0 ? PictureDpi : 96;
    scaled_ = TBitmap();
    // Dropping the scaled copy and mask makes the next paint resample from the new picture.
    scaledMask_.reset();
    Invalidate();
}

SIZE TImage::DrawnSize() const {
    if (picture_.Empty()) return {0, 0};
    // For example, a 32 by 32 picture at 96 shown on a 144 ppi control is drawn at 48 by 48.
    return {MulDiv(picture_.Width(), PixelsPerInch(), pictureDpi_),
            MulDiv(picture_.Height(), PixelsPerInch(), pictureDpi_)};
}

const TBitmap& TImage::ScaledPicture(SIZE Size) {
    // Resampling happens only when no copy exists or its size differs from the one asked for.
    if (scaled_.Empty() || scaled_.Width() != Size.cx || scaled_.Height() != Size.cy) {
        picture::Pixels pixels = picture::Resample(picture_.ToPixels(transparent_), Size.cx, Size.cy);
        if (transparent_) {
            // The transparent colour stays a yes-or-no rule: edge pixels are either the
            // picture's own colour or not drawn.
            picture::Binarise(pixels);
            // The mask is rebuilt only with transparency; without it, the old mask is left in
            // place and not used.
            scaledMask_ = TransparencyMask(pixels);
        }
        scaled_ = TBitmap::FromPixels(pixels);
    }
    return scaled_;
}

void TImage::Paint(HDC Dc) {
    if (picture_.Empty()) return;
    const SIZE size = DrawnSize();
    if (size.cx <= 0 || size.cy <= 0) return;
    // In a mirrored window the picture keeps its own orientation.
    const DWORD layout = GetLayout(Dc);
    if (layout != GDI_ERROR && (layout & LAYOUT_RTL)) SetLayout(Dc, layout | LAYOUT_BITMAPORIENTATIONPRESERVED);
    int x = 0;
    int y = 0;
    if (center_) {
        // The offsets are negative when the picture is larger than the control, so it is cut
        // evenly on both sides.
        x = (Width() - size.cx) / 2;
        y = (Height() - size.cy) / 2;
    }
    // At the picture's own size, no resampling is needed, and the original is drawn with its own
    // transparency.
    if (size.cx == picture_.Width() && size.cy == picture_.Height()) {
        DrawBitmap(Dc, x, y, picture_, transparent_);
        return;
    }
    const TBitmap& scaled = ScaledPicture(size);
    if (transparent_)
        DrawMaskedBitmap(Dc, x, y, scaled, scaledMask_.get());
    else
        DrawBitmap(Dc, x, y, scaled, false);
}

}  // namespace stp
