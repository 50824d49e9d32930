// The one record of a native event: while its handler runs, default
// processing and BeginPaint find it by window and message, and nothing finds
// it once the handler has returned. No window system: the handles are made up.

#include <gtest/gtest.h>

#include <cstdint>

#include "framework/Wnd.h"
#include "framework/core/Backend.h"

namespace {

HWND FakeHandle(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }

const afx::Message kNotLooked {};

// Looks, from inside its handlers, at what is found of the message being handled.
class CLookingWnd : public CWnd {
public:
    CLookingWnd* other { nullptr };
    const afx::Message* paintSeen { nullptr };
    const afx::Message* sizeSeenInPaint { nullptr };
    const afx::Message* paintSeenInOthersPaint { nullptr };
    const afx::Message* ownPaintSeenAfterOthers { nullptr };
    const afx::Message* sizeSeenInSentSize { &kNotLooked };

protected:
    afx_msg void OnPaint()
    {
        paintSeen = afx::HandledMessage(m_hWnd, WM_PAINT);
        sizeSeenInPaint = afx::HandledMessage(m_hWnd, WM_SIZE);
        if (other != nullptr) {
            // A paint of another window delivered from inside this one.
            afx::Deliver(afx::MessageFor(other, WM_PAINT, 0, 0));
            paintSeenInOthersPaint = other->paintSeen;
            ownPaintSeenAfterOthers = afx::HandledMessage(m_hWnd, WM_PAINT);
            // A message sent from code has no native event behind it.
            SendMessage(WM_SIZE, 0, 0);
        }
    }
    afx_msg void OnSize(UINT, int, int) { sizeSeenInSentSize = afx::HandledMessage(m_hWnd, WM_SIZE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLookingWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP();

} // namespace

TEST(MessageRecord, IsFoundByItsWindowAndMessageOnlyWhileItsHandlerRuns)
{
    CLookingWnd outer;
    CLookingWnd inner;
    outer.m_hWnd = FakeHandle(0x10);
    inner.m_hWnd = FakeHandle(0x20);
    outer.other = &inner;
    int surface = 0;
    afx::Message paint = afx::MessageFor(&outer, WM_PAINT, 0, 0);
    paint.paintSurface = &surface;

    afx::Deliver(paint);

    EXPECT_EQ(outer.paintSeen, &paint);
    EXPECT_EQ(outer.paintSeen != nullptr ? outer.paintSeen->paintSurface : nullptr, &surface);
    EXPECT_EQ(outer.sizeSeenInPaint, nullptr) << "another message of the same window";
    EXPECT_NE(inner.paintSeen, nullptr) << "the inner window's own paint";
    EXPECT_NE(inner.paintSeen, &paint) << "the outer window's surface is not the inner window's";
    EXPECT_EQ(outer.paintSeenInOthersPaint, inner.paintSeen);
    EXPECT_EQ(outer.ownPaintSeenAfterOthers, &paint) << "the outer record is back once the inner one is done";
    EXPECT_EQ(outer.sizeSeenInSentSize, nullptr) << "a message sent from code finds no record of its own";
    EXPECT_EQ(afx::HandledMessage(outer.m_hWnd, WM_PAINT), nullptr) << "nothing once the handler has returned";
    outer.m_hWnd = nullptr;
    inner.m_hWnd = nullptr;
}
