#include "framework/GdiObject.h"

#include <QFontInfo>

#include "framework/qt/GdiPrivate.h"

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
    return Attach(afx::NewSolid(afx::GdiHandle::Kind::Pen, crColor).get());
}

CBrush::CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    return Attach(afx::NewSolid(afx::GdiHandle::Kind::Brush, crColor).get());
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return FALSE;
    // A memory context's format is that of its bitmap; every window's is the
    // display's, taken as 32-bit colour.
    QImage::Format format = QImage::Format_RGB32;
    if (pDC != nullptr && pDC->m_hDC != nullptr && pDC->m_hDC->surface == afx::DcState::Surface::Memory)
        format = pDC->m_hDC->bitmap->image.format();
    QImage image { nWidth, nHeight, format };
    if (image.isNull())
        return FALSE;
    if (format == QImage::Format_Mono)
        image.setColorTable(afx::MonoColours());
    image.fill(0);
    auto handle = std::make_shared<afx::GdiHandle>(afx::GdiHandle::Kind::Bitmap);
    handle->image = std::move(image);
    return Attach(handle.get());
}
