; Tilora's setup program: installs the game for every user of the machine into Program Files,
; with a Start-menu shortcut, an uninstaller and the entry of Windows' list of installed programs.
; The uninstaller removes exactly what was installed; the players' own files in %APPDATA%, the
; settings and the screenshots, stay, as they do when the Debian package is removed.
;
; Built by the Windows build (platform/windows/CMakeLists.txt) with
;   makensis -DVERSION=1.0.0.0 -DSTAGE=folder -DICON=tilora.ico -DOUTFILE=setup.exe installer.nsi
; STAGE holds the files to install, dated by the release; the installed files keep those dates.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include FileFunc.nsh

!define PRODUCT "Tilora"
!define PUBLISHER "Velliston Interactive"
!define WEBSITE "https://velliston-interactive.example"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; A new version goes where the last one was installed.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION} - ${PUBLISHER}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

; The version information of the game's own program file, for the setup program.
VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "InternalName" "${PRODUCT} Setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 fernwick game studio"
VIAddVersionKey /LANG=1033 "OriginalFilename" "${PRODUCT}-${VERSION}-setup.exe"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "Email" "games@velliston-interactive.example"
VIAddVersionKey /LANG=1033 "Website" "${WEBSITE}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The setup speaks the game's two languages, Hungarian where Windows does.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Hungarian"

; The game's files, the one list that installing and uninstalling share: MACRO runs for each.
!macro ForEachGameFile MACRO
  !insertmacro ${MACRO} "tilora.exe"
  !insertmacro ${MACRO} "README.txt"
  !insertmacro ${MACRO} "LICENSE.txt"
!macroend

!macro InstallGameFile NAME
  File "${STAGE}/${NAME}"
!macroend

!macro RemoveGameFile NAME
  Delete "$INSTDIR\${NAME}"
!macroend

; Adds the size of an installed file, in bytes, to $R0.
!macro AddInstalledSize NAME
  ${GetSize} "$INSTDIR" "/M=${NAME} /S=0B /G=0" $R1 $R2 $R3
  IntOp $R0 $R0 + $R1
!macroend

Section
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  !insertmacro ForEachGameFile InstallGameFile
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tilora.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${WEBSITE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tilora.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size of the installed files alone, in kilobytes rounded up: the folder may hold others.
  StrCpy $R0 0
  !insertmacro ForEachGameFile AddInstalledSize
  !insertmacro AddInstalledSize "${UNINSTALLER}"
  IntOp $R0 $R0 + 1023
  IntOp $R0 $R0 / 1024
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $R0
SectionEnd

; Only what the setup put there: a folder that holds anything else stays, with what it holds.
Section "Uninstall"
  SetShellVarContext all
  !insertmacro ForEachGameFile RemoveGameFile
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
