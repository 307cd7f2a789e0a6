#pragma once

#include "OCDialog.h"
#include "graphics/OCImage.h"

extern OCDibImage g_background;
extern OCDialog* g_menuDialog;

const int kMenuTemplate = 112;

// Runs the menu; 0 however it is closed, -1 when the dialog cannot be made. An exception
// raised inside the menu's window procedures ends the menu and is raised again from here.
INT_PTR RunMenuDialog();
INT_PTR CALLBACK MenuDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
