// Entry point of tesvo.exe.
#include <windows.h>

#include "app/Program_win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
    return tesvo::RunProgram(arguments ? arguments : L"");
}
