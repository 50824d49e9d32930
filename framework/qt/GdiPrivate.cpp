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

HGDIOBJ NewSolid(GdiKind kind, COLORREF colour)
{
    auto* object = new HGDIOBJ__ { kind };
    object->colour = colour;
    return object;
}

HGDIOBJ StockHandle(int fnObject)
{
    const auto stock = [](GdiKind kind, COLORREF colour) {
        HGDIOBJ object = NewSolid(kind, colour);
        object->stock = true;
        return object;
    };
    static const HGDIOBJ whiteBrush = stock(GdiKind::Brush, RGB(255, 255, 255));
    static const HGDIOBJ blackPen = stock(GdiKind::Pen, RGB(0, 0, 0));
    switch (fnObject) {
    case WHITE_BRUSH:
        return whiteBrush;
    case BLACK_PEN:
        return blackPen;
    case SYSTEM_FONT: {
        static const HGDIOBJ systemFont = [&] {
            HGDIOBJ object = stock(GdiKind::Font, 0);
            object->font = SystemFont();
            return object;
        }();
        return systemFont;
    }
    case DEFAULT_GUI_FONT: {
        // The font of menus, bars and dialogs: the desktop's own.
        static const HGDIOBJ guiFont = stock(GdiKind::Font, 0);
        // Taken afresh: the desktop's font may change while the program runs.
        guiFont->font = QGuiApplication::font();
        return guiFont;
    }
    default:
        return nullptr;
    }
}

} // namespace afx
