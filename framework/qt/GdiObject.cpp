#include "framework/GdiObject.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QFontInfo>
#include <cstdio>
#include <cstdlib>

#include "framework/qt/GdiPrivate.h"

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

std::shared_ptr<afx::GdiHandle> NewSolid(afx::GdiHandle::Kind kind, COLORREF colour)
{
    auto handle = std::make_shared<afx::GdiHandle>(kind);
    handle->colour = colour;
    return handle;
}

} // namespace

namespace afx {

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

} // namespace afx

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::DeleteObject()
{
    // A stand-in names its handle without owning it.
    if (m_hObject == nullptr || m_hObject->owner != this)
        return FALSE;
    // Moved out first: the share may be the last, and the handle goes with it.
    const std::shared_ptr<afx::GdiHandle> share = std::move(m_hObject->ownerShare);
    m_hObject->owner = nullptr;
    m_hObject = nullptr;
    return TRUE;
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    DeleteObject();
    if (hObject == nullptr)
        return FALSE;
    hObject->ownerShare = hObject->shared_from_this();
    hObject->owner = this;
    m_hObject = hObject;
    return TRUE;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    if (hObject == nullptr)
        return nullptr;
    if (hObject->owner != nullptr)
        return hObject->owner;
    if (!hObject->standIn) {
        switch (hObject->kind) {
        case afx::GdiHandle::Kind::Pen:
            hObject->standIn = std::make_unique<CPen>();
            break;
        case afx::GdiHandle::Kind::Brush:
            hObject->standIn = std::make_unique<CBrush>();
            break;
        case afx::GdiHandle::Kind::Bitmap:
            hObject->standIn = std::make_unique<CBitmap>();
            break;
        case afx::GdiHandle::Kind::Font:
            hObject->standIn = std::make_unique<CGdiObject>();
            break;
        }
        // A stand-in names the handle without owning it.
        hObject->standIn->m_hObject = hObject;
    }
    return hObject->standIn.get();
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }

BOOL CPen::CreatePen(int nPenStyle, int, COLORREF crColor)
{
    if (nPenStyle != PS_SOLID)
        return FALSE;
    return Attach(NewSolid(afx::GdiHandle::Kind::Pen, crColor).get());
}

CBrush::CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }

BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(NewSolid(afx::GdiHandle::Kind::Brush, crColor).get()); }
