#pragma once
// Controls and commands of the statistics window "DIALOG_STATS" and its menu
// "MENU_STATS", shared with resources/stats.rc.
#define IDC_STATS_CREDIT 701
#define IDC_STATS_TREE 901
#define IDC_STATS_CHART 902 // the chart host, made at run time

// Statistics (menu "Στατιστικά"). The main window's own ids of the same values are
// of no concern here: the window has its own menu.
#define CMD_STATS_PER_YEAR 501
#define CMD_STATS_COMPARATIVE 502

// Chart types (menu "Τύπος"), one per type name of the chart component.
#define CMD_CHART_LINE 601
#define CMD_CHART_COLUMN 602
#define CMD_CHART_STACKED_COLUMN 603
#define CMD_CHART_FLOATING_COLUMN 604
#define CMD_CHART_3D_COLUMN 605
#define CMD_CHART_STACKED_3D_COLUMN 606
#define CMD_CHART_PARALLEL_3D_COLUMN 607
#define CMD_CHART_PIE 608
#define CMD_CHART_3D_PIE 609
#define CMD_CHART_BAR 610
#define CMD_CHART_STACKED_BAR 611
#define CMD_CHART_FLOATING_BAR 612
#define CMD_CHART_AREA 613
#define CMD_CHART_STACKED_AREA 614
#define CMD_CHART_CANDLESTICK 615
#define CMD_CHART_SCATTER 616
#define CMD_CHART_POLAR 617
