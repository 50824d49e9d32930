#include "framework/core/Backend.h"

namespace {
thread_local int t_dispatchDepth = 0;
} // namespace

LRESULT afx::Deliver(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return wnd != nullptr ? wnd->WindowProc(message, wParam, lParam) : 0;
}

bool afx::Dispatching() { return t_dispatchDepth > 0; }

void afx::EnterDispatch() { ++t_dispatchDepth; }

void afx::LeaveDispatch() { --t_dispatchDepth; }
