#include "framework/qt/GdiPrivate.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace {

// The stock system font is a fixed choice, installed with the project, so that
// pictures are the same on every machine: IPAGothic at 16 pixels, aliased,
// hinted by the font's own instructions whatever the desktop's settings say.
constexpr const char* kSystemFontFamily = "IPAGothic";
constexpr int kSystemFontPixels = 16;

QFont SystemFont()
{
    if (!QFontDatabase::hasFamily(kSystemFontFamily)) {
        std::fprintf(stderr,
            "framework: the system font %s is not installed (Debian package fonts-ipafont-gothic, "
            "installed by scripts/deps)\n",
            kSystemFontFamily);
        std::abort();
    }
    QFont font { kSystemFontFamily };
    font.setPixelSize(kSystemFontPixels);
    font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoFontMerging));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace

namespace afx {

QList<QRgb> MonoColours() { return { qRgb(0, 0, 0), qRgb(255, 255, 255) }; }

std::shared_ptr<GdiHandle> NewSolid(GdiHandle::Kind kind, COLORREF colour)
{
    auto handle = std::make_shared<GdiHandle>(kind);
    handle->colour = colour;
    return handle;
}

std::shared_ptr<GdiHandle> StockHandle(int fnObject)
{
    static const auto whiteBrush = NewSolid(GdiHandle::Kind::Brush, RGB(255, 255, 255));
    static const auto blackPen = NewSolid(GdiHandle::Kind::Pen, RGB(0, 0, 0));
    switch (fnObject) {
    case WHITE_BRUSH:
        return whiteBrush;
    case BLACK_PEN:
        return blackPen;
    case SYSTEM_FONT: {
        static const auto systemFont = [] {
            auto handle = std::make_shared<GdiHandle>(GdiHandle::Kind::Font);
            handle->font = SystemFont();
            return handle;
        }();
        return systemFont;
    }
    case DEFAULT_GUI_FONT: {
        // The font of menus, bars and dialogs: the desktop's own.
        static const auto guiFont = [] {
            auto handle = std::make_shared<GdiHandle>(GdiHandle::Kind::Font);
            return handle;
        }();
        // Taken afresh: the desktop's font may change while the program runs.
        guiFont->font = QGuiApplication::font();
        return guiFont;
    }
    default:
        return nullptr;
    }
}

std::unique_ptr<DcState> NewDcState(DcState::Surface surface)
{
    auto dc = std::make_unique<DcState>();
    dc->surface = surface;
    dc->pen = StockHandle(BLACK_PEN);
    dc->brush = StockHandle(WHITE_BRUSH);
    dc->font = StockHandle(SYSTEM_FONT);
    if (surface == DcState::Surface::Memory) {
        auto bitmap = std::make_shared<GdiHandle>(GdiHandle::Kind::Bitmap);
        bitmap->image = QImage { 1, 1, QImage::Format_Mono };
        bitmap->image.setColorTable(MonoColours());
        bitmap->image.fill(0);
        dc->bitmap = bitmap;
        dc->defaultBitmap = bitmap;
    }
    return dc;
}

} // namespace afx
