#include "framework/GdiObject.h"

#include <unordered_map>
#include <unordered_set>

#include "framework/Dc.h"
#include "framework/win32/GdiPending.h"

namespace {

// The tables outlive every static wrapper that may still use them at exit.
std::unordered_map<HGDIOBJ, CGdiObject*>& Owners()
{
    static auto* owners = new std::unordered_map<HGDIOBJ, CGdiObject*>;
    return *owners;
}

// Wrappers of handles that no CGdiObject owns: stock objects, a context's
// first bitmap. They live as long as the process, as the handles do, and are
// never destroyed, so that they never delete what they do not own.
std::unordered_map<HGDIOBJ, CGdiObject*>& StandIns()
{
    static auto* standIns = new std::unordered_map<HGDIOBJ, CGdiObject*>;
    return *standIns;
}

std::unordered_set<HGDIOBJ>& Pending()
{
    static auto* pending = new std::unordered_set<HGDIOBJ>;
    return *pending;
}

CGdiObject* NewStandIn(HGDIOBJ hObject)
{
    switch (GetObjectType(hObject)) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return new CPen;
    case OBJ_BRUSH:
        return new CBrush;
    case OBJ_BITMAP:
        return new CBitmap;
    default:
        return new CGdiObject;
    }
}

} // namespace

namespace afx::win32 {

void DeleteWhenFree(HGDIOBJ hObject)
{
    if (hObject != nullptr && !::DeleteObject(hObject))
        Pending().insert(hObject);
}

void Released(HGDIOBJ hObject)
{
    if (hObject != nullptr && Pending().erase(hObject) != 0)
        DeleteWhenFree(hObject);
}

void RetryPending()
{
    auto pending = std::move(Pending());
    Pending().clear();
    for (HGDIOBJ hObject : pending)
        DeleteWhenFree(hObject);
}

} // namespace afx::win32

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (hObject == nullptr)
        return FALSE;
    DeleteObject();
    m_hObject = hObject;
    Owners()[hObject] = this;
    // A stand-in for a handle the system has since reused is forgotten (and
    // left alone: some caller may still hold it).
    StandIns().erase(hObject);
    return TRUE;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    if (auto it = Owners().find(m_hObject); it != Owners().end() && it->second == this)
        Owners().erase(it);
    afx::win32::DeleteWhenFree(m_hObject);
    m_hObject = nullptr;
    return TRUE;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    if (hObject == nullptr)
        return nullptr;
    if (auto it = Owners().find(hObject); it != Owners().end())
        return it->second;
    auto& standIns = StandIns();
    if (auto it = standIns.find(hObject); it != standIns.end())
        return it->second;
    CGdiObject* standIn = NewStandIn(hObject);
    standIn->m_hObject = hObject;
    standIns.emplace(hObject, standIn);
    return standIn;
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

CBrush::CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }

BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (pDC == nullptr || pDC->m_hDC == nullptr)
        return FALSE;
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}
