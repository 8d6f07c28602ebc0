#pragma once
// Controls of the maps window "DIALOG_MAPS", shared with resources/maps.rc.
#define IDC_MAPS_LIST 901
#define IDC_MAPS_BROWSER 888
