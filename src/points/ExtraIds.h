#pragma once
// Identifiers of the extra points dialog "DIALOG_EXTRA"; its "ΟΚ" button is IDOK.

#define IDC_EXTRA_MARRIED 101
#define IDC_EXTRA_KIDS 102
#define IDC_EXTRA_SPOUSE 103
