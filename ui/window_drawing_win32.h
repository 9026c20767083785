// Window placement, opacity, list-box extents and transparent picture copies.
#pragma once

#include "app/windows_support_win32.h"

namespace nimbra::win32 {

// Places `form` so that its centre is the centre of `target` (the desktop centres on the screen).
void CentreOver(HWND target, HWND form);
// Makes the window layered with the given opacity (0 to 255).
bool SetWindowOpacity(HWND window, int alpha);
// Sets the list box's horizontal scroll range to extra + its widest item + 2 pixels (15 more for
// check boxes); dc 0 measures with the parent window's device context.
int ListBoxFitExtent(HWND listBox, int extra, HDC dc);
// Copies a picture, leaving the destination unchanged where the source has `transparent`.
void DrawTransparent(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                     int sourceY, COLORREF transparent);
// Has the parent of `child` erase its background into the child's device context, under the
// child's place: a control without a background of its own then shows what lies beneath it now,
// not what was on the screen there before it moved.
void EraseWithParentBackground(HWND child, HDC dc);

}  // namespace nimbra::win32
