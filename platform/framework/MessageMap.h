// Message maps: static tables that bind a message, a notification code and a control identifier to a
// member function. Each class's table points to its base class's table; dispatch searches the class
// first and then its bases.
//
//   class CMyPage : public CPropertyPage {
//       ...
//       afx_msg void OnTimer(UINT_PTR nIDEvent);
//       afx_msg void OnRescan();
//       DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyPage, CPropertyPage)
//       ON_WM_TIMER()
//       ON_BN_CLICKED(1048, OnRescan)
//   END_MESSAGE_MAP()
#pragma once

#include "platform/framework/AfxTypes.h"

class CWnd;
class CDC;

#define afx_msg

namespace fw {

// Calls the bound member function with the message's parameters and returns the message's result.
using MessageThunk = LRESULT (*)(CWnd* target, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
    UINT message = 0; // WM_COMMAND, WM_NOTIFY or the message itself; 0 ends the table
    UINT code = 0;    // notification code for WM_COMMAND and WM_NOTIFY
    UINT firstId = 0; // control identifier range for WM_COMMAND and WM_NOTIFY
    UINT lastId = 0;
    MessageThunk thunk = nullptr;
};

struct MessageMap {
    const MessageMap* (*base)(); // null for the root class
    const MessageMapEntry* entries;
};

// Finds the entry for a message in the class chain that starts at map; null when none binds it.
const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, UINT code, UINT id);

namespace detail {

template <typename>
struct MemberOf;
template <typename C, typename F>
struct MemberOf<F C::*> {
    using type = C;
};

template <auto Fn>
auto* Self(CWnd* target)
{
    return static_cast<typename MemberOf<decltype(Fn)>::type*>(target);
}

template <auto Fn>
LRESULT ThunkVoid(CWnd* target, WPARAM, LPARAM)
{
    (Self<Fn>(target)->*Fn)();
    return 0;
}

template <auto Fn>
LRESULT ThunkTimer(CWnd* target, WPARAM wParam, LPARAM)
{
    (Self<Fn>(target)->*Fn)(static_cast<UINT_PTR>(wParam));
    return 0;
}

template <auto Fn>
LRESULT ThunkEraseBkgnd(CWnd* target, WPARAM wParam, LPARAM)
{
    return (Self<Fn>(target)->*Fn)(reinterpret_cast<CDC*>(wParam));
}

template <auto Fn>
LRESULT ThunkMessage(CWnd* target, WPARAM wParam, LPARAM lParam)
{
    return (Self<Fn>(target)->*Fn)(wParam, lParam);
}

template <auto Fn>
LRESULT ThunkNotify(CWnd* target, WPARAM, LPARAM lParam)
{
    LRESULT result = 0;
    (Self<Fn>(target)->*Fn)(reinterpret_cast<NMHDR*>(lParam), &result);
    return result;
}

template <auto Fn>
LRESULT ThunkDeviceChange(CWnd* target, WPARAM wParam, LPARAM lParam)
{
    return (Self<Fn>(target)->*Fn)(static_cast<UINT>(wParam), static_cast<DWORD_PTR>(lParam));
}

} // namespace detail
} // namespace fw

#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const ::fw::MessageMap* GetThisMessageMap();                                                                \
    const ::fw::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const ::fw::MessageMap* theClass::GetMessageMap() const                                                            \
    {                                                                                                                  \
        return GetThisMessageMap();                                                                                    \
    }                                                                                                                  \
    const ::fw::MessageMap* theClass::GetThisMessageMap()                                                              \
    {                                                                                                                  \
        using ThisClass = theClass;                                                                                    \
        using TheBaseClass = baseClass;                                                                                \
        static_cast<void>(sizeof(ThisClass*));                                                                         \
        static const ::fw::MessageMapEntry s_entries[] = {

#define END_MESSAGE_MAP()                                                                                              \
    ::fw::MessageMapEntry                                                                                              \
    {}                                                                                                                 \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const ::fw::MessageMap s_map = {&TheBaseClass::GetThisMessageMap, &s_entries[0]};                           \
    return &s_map;                                                                                                     \
    }

// WM_COMMAND from a control: notification code and control identifier.
#define ON_CONTROL(code, id, memberFxn)                                                                                \
    ::fw::MessageMapEntry{WM_COMMAND, (code), static_cast<UINT>(id), static_cast<UINT>(id),                            \
                          &::fw::detail::ThunkVoid<&ThisClass::memberFxn>},
#define ON_COMMAND(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)

// WM_NOTIFY from a control: void memberFxn(NMHDR* pNMHDR, LRESULT* pResult).
#define ON_NOTIFY(code, id, memberFxn)                                                                                 \
    ::fw::MessageMapEntry{WM_NOTIFY, (code), static_cast<UINT>(id), static_cast<UINT>(id),                             \
                          &::fw::detail::ThunkNotify<&ThisClass::memberFxn>},

// Any message: LRESULT memberFxn(WPARAM wParam, LPARAM lParam).
#define ON_MESSAGE(message, memberFxn)                                                                                 \
    ::fw::MessageMapEntry{(message), 0, 0, 0, &::fw::detail::ThunkMessage<&ThisClass::memberFxn>},

// Standard messages with their handler names.
#define ON_WM_TIMER() ::fw::MessageMapEntry{WM_TIMER, 0, 0, 0, &::fw::detail::ThunkTimer<&ThisClass::OnTimer>},
#define ON_WM_DESTROY() ::fw::MessageMapEntry{WM_DESTROY, 0, 0, 0, &::fw::detail::ThunkVoid<&ThisClass::OnDestroy>},
#define ON_WM_PAINT() ::fw::MessageMapEntry{WM_PAINT, 0, 0, 0, &::fw::detail::ThunkVoid<&ThisClass::OnPaint>},
#define ON_WM_CLOSE() ::fw::MessageMapEntry{WM_CLOSE, 0, 0, 0, &::fw::detail::ThunkVoid<&ThisClass::OnClose>},
#define ON_WM_ERASEBKGND()                                                                                             \
    ::fw::MessageMapEntry{WM_ERASEBKGND, 0, 0, 0, &::fw::detail::ThunkEraseBkgnd<&ThisClass::OnEraseBkgnd>},
// BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData).
#define ON_WM_DEVICECHANGE()                                                                                           \
    ::fw::MessageMapEntry{WM_DEVICECHANGE, 0, 0, 0, &::fw::detail::ThunkDeviceChange<&ThisClass::OnDeviceChange>},
