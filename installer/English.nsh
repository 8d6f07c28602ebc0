; The setup program's own texts in English (the rest come with NSIS).
LangString SectionProgram ${LANG_ENGLISH} "Tesvo (required)"
LangString SectionProgramText ${LANG_ENGLISH} "The program and its shortcut in the Start menu."
LangString SectionDesktop ${LANG_ENGLISH} "Desktop shortcut"
LangString SectionDesktopText ${LANG_ENGLISH} "A shortcut to Tesvo on the desktop of every user."
LangString UninstallKeepsData ${LANG_ENGLISH} "Tesvo will be removed from this computer. Your data stays where it is: the data file tesvo.xml (usually in Documents\TESVO), its backup and every file you made."
LangString ProgramRunning ${LANG_ENGLISH} "Tesvo is running. Close it (it saves your data as it closes) and choose Retry."
