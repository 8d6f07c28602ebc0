; Tesvo's setup program: installs the program for every user of the computer under
; Program Files (administrator rights, which the program's update run needs as well),
; a Start menu shortcut, an optional desktop shortcut and the entry in the system's
; list of programs. Built by installer/CMakeLists.txt, which passes:
;   VERSION       the version as the program shows it ("3.1")
;   VERSION_QUAD  the same in four numbers ("3.1.0.0")
;   PROGRAM       the executable to install
;   ICON          the program's icon
;   OUTFILE       the setup program to write
;
; The data never belongs to the installation: the program keeps "tesvo.xml" in its
; data folder (Documents\TESVO when the program folder is not writable, as under
; Program Files), so neither an upgrade nor the uninstaller touches it. The program
; folder gets no seed data file either: a new office starts with no teachers rather
; than with the sample teacher mixed into its real data.

Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!ifndef VERSION | VERSION_QUAD | PROGRAM | ICON | OUTFILE
  !error "Build this script through CMake (target packages), which defines its inputs."
!endif

!define PRODUCT "Tesvo"
!define PUBLISHER "Tesvo"
!define EXE "tesvo.exe"
!define UNINSTALLER "uninstall.exe"
!define LINK "Tesvo.lnk"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tesvo"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
; An upgrade goes where the earlier version is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC

; No "start the program now" on the last page: started from here it would run with the
; installer's administrator rights, find the program folder writable and keep its data
; there, where the user's own starts never look.
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(UninstallKeepsData)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for systems in neither language; the installer and
; the uninstaller otherwise follow the system's language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Greek"
!include "English.nsh"
!include "Greek.nsh"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${PUBLISHER}"

Section "$(SectionProgram)" SecProgram
  SectionIn RO
  ; The shortcuts take the output folder as their working folder: the program folder,
  ; from which the program chooses its data folder.
  SetOutPath "$INSTDIR"
  Call WaitUntilProgramClosed
  File "/oname=${EXE}" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortCut "$SMPROGRAMS\${LINK}" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  Call WriteInstalledSize
SectionEnd

Section "$(SectionDesktop)" SecDesktop
  SetOutPath "$INSTDIR"
  CreateShortCut "$DESKTOP\${LINK}" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
SectionEnd

; Unticking the desktop shortcut on an upgrade removes the one the earlier version made.
Section "-DesktopChoice"
  ${IfNot} ${SectionIsSelected} ${SecDesktop}
    Delete "$DESKTOP\${LINK}"
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "$(SectionProgramText)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "$(SectionDesktopText)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; The size of the installed files only: the program folder may hold the user's data too.
Function WriteInstalledSize
  ${GetSize} "$INSTDIR" "/M=${EXE} /S=0K /G=0" $0 $1 $2
  ${GetSize} "$INSTDIR" "/M=${UNINSTALLER} /S=0K /G=0" $1 $2 $3
  IntOp $0 $0 + $1
  IntOp $0 $0 + 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
FunctionEnd

; A running Tesvo keeps its executable locked, and saves the user's data only as it
; closes: ask for it to be closed rather than fail on the file or leave it half done.
!macro WAIT_UNTIL_PROGRAM_CLOSED un
Function ${un}WaitUntilProgramClosed
  retry:
  ${If} ${FileExists} "$INSTDIR\${EXE}"
    ClearErrors
    FileOpen $0 "$INSTDIR\${EXE}" a
    ${If} ${Errors}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramRunning)" /SD IDCANCEL IDRETRY retry
      SetErrorLevel 2 ; a silent caller learns that nothing was done
      Abort
    ${EndIf}
    FileClose $0
  ${EndIf}
FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_PROGRAM_CLOSED ""
!insertmacro WAIT_UNTIL_PROGRAM_CLOSED "un."

Function .onInit
  SetShellVarContext all
  ; An upgrade keeps the earlier choice about the desktop shortcut.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIfNot} ${FileExists} "$DESKTOP\${LINK}"
    !insertmacro UnselectSection ${SecDesktop}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

; Removes exactly what the installer put in place (and the update run's copies of the
; executable), never a folder with what is in it: the data file, its backup, "up.ini"
; and anything else the user keeps in the program folder stay, and so does the folder
; then.
Section "Uninstall"
  Call un.WaitUntilProgramClosed
  Delete "$INSTDIR\${EXE}"
  Delete "$INSTDIR\${EXE}.new"
  Delete "$INSTDIR\${EXE}.old"
  Delete "$INSTDIR\${UNINSTALLER}"
  Delete "$SMPROGRAMS\${LINK}"
  Delete "$DESKTOP\${LINK}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  RMDir "$INSTDIR"
SectionEnd
