#include "WindowHints.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

// Motif window-manager hints, the property managers read for buttons and functions.
constexpr std::uint32_t MwmHintsFunctions = 1, MwmHintsDecorations = 2;
constexpr std::uint32_t MwmFuncMove = 4, MwmFuncMinimize = 8, MwmFuncClose = 32;
constexpr std::uint32_t MwmDecorBorder = 2, MwmDecorTitle = 8, MwmDecorMenu = 16, MwmDecorMinimize = 32;

} // namespace

void AskMinimiseAndCloseOnly(QWidget& window)
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* c = x11->connection();
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof(name) - 1, name), nullptr);
    if (reply == nullptr) return;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    const std::array<std::uint32_t, 5> hints = {MwmHintsFunctions | MwmHintsDecorations,
                                                MwmFuncMove | MwmFuncMinimize | MwmFuncClose,
                                                MwmDecorBorder | MwmDecorTitle | MwmDecorMenu | MwmDecorMinimize, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), atom, atom, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
    xcb_flush(c);
}
