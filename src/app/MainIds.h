#pragma once
// Identifiers of the main window, the input box and the commands. One numbering of
// commands serves the menu, the selectors' entries and the buttons.

// Main window "DIALOG_1"
#define IDC_MAIN_LIST 900
#define IDC_TEACHER_SELECTOR 901
#define IDC_PERIOD_SELECTOR 902
#define IDC_UNIT_SELECTOR 903
#define IDC_REBAR 910
#define IDC_TOOLBAR 911
#define IDC_LAST_TOOLBAR 929

// Input box "DIALOG_3"
#define IDC_INPUT_PROMPT 101
#define IDC_INPUT_TEXT 102

// Commands
#define CMD_REPORT_ALL 500
#define CMD_REPORT_FIRST_TEACHER 501
#define CMD_REPORT_LAST_TEACHER 598
#define CMD_REPORT_SELECTED 599
#define CMD_STATISTICS 600
#define CMD_ADD_TEACHER 601
#define CMD_DELETE_TEACHER 602
#define CMD_EXTRA_POINTS 603
#define CMD_COPY_TEACHER 605
#define CMD_CUT_TEACHER 606
#define CMD_PASTE_TEACHER 607
#define CMD_ADD_PERIOD 611
#define CMD_DELETE_PERIOD 612
#define CMD_SORT_PERIODS 613
#define CMD_COPY_PERIOD 615
#define CMD_CUT_PERIOD 616
#define CMD_PASTE_PERIOD 617
#define CMD_RENAME_PERIOD 618
#define CMD_ADD_UNIT 621
#define CMD_DELETE_UNIT 622
#define CMD_COPY_UNIT 625
#define CMD_CUT_UNIT 626
#define CMD_PASTE_UNIT 627
#define CMD_SAVE_NOW 681
#define CMD_EXIT_SAVING 683
#define CMD_REMOTE_ASSISTANCE 684
#define CMD_HELP 691
#define CMD_EMAIL 692
#define CMD_FORUM 693
#define CMD_DONATE 694
#define CMD_CALCULATION_METHOD 696
#define CMD_EXIT_WITHOUT_SAVING 697
#define CMD_UPDATE_CHECK 698
#define CMD_ABOUT 699
#define CMD_MAPS 800
// Tool bar drop-down buttons: each shows one menu of the menu bar
#define CMD_DROPDOWN_TEACHERS 671
#define CMD_DROPDOWN_PERIODS 672
#define CMD_DROPDOWN_UNITS 673
#define CMD_DROPDOWN_REPORTS 674
