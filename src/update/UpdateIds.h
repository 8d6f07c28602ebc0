#pragma once
// Identifiers of the update window "DIALOG_UPDATE", shared with resources/update.rc.

#define IDC_UPDATE_TEXT 701          // the download text
#define IDC_UPDATE_OVERALL_LABEL 702 // "Συνολική διαδικασία:"
#define IDC_UPDATE_NOTE 703          // left empty
#define IDC_UPDATE_FILE_BAR 901      // the current file, 0 to 100
#define IDC_UPDATE_OVERALL_BAR 902   // files done
