// MSubclass: the replacement window procedure and its bookkeeping in window properties.
//
// For window H and message M (signed decimal numbers) the window keeps: "H" the previous window
// procedure, "CH" the number of (client, message) attachments, "H#MC" the number of clients of M,
// and "H#M#N" the client in place N (1 = oldest). Nothing else is kept but the dispatch state.
#pragma once

#include "ravlin/windows_api.h"

namespace ravlin::subclass {

// Error codes of attaching.
constexpr long kCantSubclass = 13081;
constexpr long kAlreadyHandled = 13082;
constexpr long kInvalidWindow = 13083;
constexpr long kExternalWindow = 13084;

// 0, or one of the codes above (the window is then as it was).
long AttachMessage(_ISubclass* client, HWND window, long message);
// Nothing happens when the client is not attached to the message.
void DetachMessage(_ISubclass* client, HWND window, long message);

// The dispatch state: the message of the latest client call and the previous procedure of its
// window (0 and none before the first dispatch).
long CurrentMessage();
LRESULT CallOldWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ravlin::subclass
