#include "framework/GdiObject.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "framework/Dc.h"
#include "framework/core/GdiHolds.h"
#include "framework/core/backend/Drawing.h"

namespace {

// What the framework knows of one object: the wrapper that owns it, the
// stand-in that FromHandle gives when none does, and the contexts holding it.
struct Record {
    CGdiObject* owner { nullptr };
    std::unique_ptr<CGdiObject> standIn;
    int holds { 0 };
    bool deleteWhenFree { false };
};

// The table outlives every static wrapper that may still use it at exit.
std::unordered_map<HGDIOBJ, Record>& Records()
{
    static auto* records = new std::unordered_map<HGDIOBJ, Record>;
    return *records;
}

std::unique_ptr<CGdiObject> NewStandIn(HGDIOBJ object)
{
    switch (afx::backend::KindOf(object)) {
    case afx::GdiKind::Pen:
        return std::make_unique<CPen>();
    case afx::GdiKind::Brush:
        return std::make_unique<CBrush>();
    case afx::GdiKind::Bitmap:
        return std::make_unique<CBitmap>();
    case afx::GdiKind::Font:
    case afx::GdiKind::Other:
        break;
    }
    return std::make_unique<CGdiObject>();
}

void Free(std::unordered_map<HGDIOBJ, Record>::iterator it)
{
    const HGDIOBJ object = it->first;
    // The stand-in goes with its handle, once out of the table: it no longer
    // names anything, so its destructor does not look there again.
    const std::unique_ptr<CGdiObject> standIn = std::move(it->second.standIn);
    if (standIn)
        standIn->m_hObject = nullptr;
    Records().erase(it);
    afx::backend::DeleteGdiObject(object);
}

} // namespace

namespace afx::gdi {

void Hold(HGDIOBJ object)
{
    if (object != nullptr)
        ++Records()[object].holds;
}

bool Release(HGDIOBJ object)
{
    const auto it = Records().find(object);
    if (it == Records().end() || it->second.holds == 0)
        return false;
    if (--it->second.holds > 0 || !it->second.deleteWhenFree)
        return false;
    Free(it);
    return true;
}

void DeleteWhenFree(HGDIOBJ object)
{
    if (object == nullptr)
        return;
    const auto it = Records().try_emplace(object).first;
    if (it->second.holds > 0) {
        it->second.deleteWhenFree = true;
        return;
    }
    Free(it);
}

} // namespace afx::gdi

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (hObject == nullptr)
        return FALSE;
    DeleteObject();
    Record& record = Records()[hObject];
    // A record left for a handle the system has since reused names an object
    // that is gone; its stand-in is left alone, as some caller may still hold it.
    static_cast<void>(record.standIn.release());
    record = Record {};
    record.owner = this;
    m_hObject = hObject;
    return TRUE;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    // A stand-in names its handle without owning it.
    const auto it = Records().find(m_hObject);
    if (it == Records().end() || it->second.owner != this)
        return FALSE;
    it->second.owner = nullptr;
    afx::gdi::DeleteWhenFree(std::exchange(m_hObject, nullptr));
    return TRUE;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    if (hObject == nullptr)
        return nullptr;
    Record& record = Records()[hObject];
    if (record.owner != nullptr)
        return record.owner;
    if (!record.standIn) {
        record.standIn = NewStandIn(hObject);
        record.standIn->m_hObject = hObject;
    }
    return record.standIn.get();
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return Attach(afx::backend::CreatePen(nPenStyle, nWidth, crColor));
}

CBrush::CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }

BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(afx::backend::CreateSolidBrush(crColor)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    const afx::DcPeer* format = pDC != nullptr ? pDC->m_peer.get() : nullptr;
    return Attach(afx::backend::CreateCompatibleBitmap(format, nWidth, nHeight));
}
