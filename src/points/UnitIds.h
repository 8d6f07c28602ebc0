#pragma once
// Identifiers of the unit editor "DIALOG_2". The field identifiers follow the unit's
// attributes in saving order: t, s, m, d, p, tesvo.

#define IDC_UNIT_TYPE 102
#define IDC_UNIT_SCHOOL 103
#define IDC_UNIT_MONTHS 104
#define IDC_UNIT_DAYS 105
#define IDC_UNIT_PRESENCE 106
#define IDC_UNIT_POINTS 107

// The catalogue: prefectures and the chosen prefecture's schools.
#define IDC_UNIT_PREFECTURES 501
#define IDC_UNIT_SCHOOLS 502

// The dates of taking up and leaving the post.
#define IDC_UNIT_START_DATE 511
#define IDC_UNIT_END_DATE 512
