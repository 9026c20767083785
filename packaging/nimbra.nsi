; The Nimbra installer: a per-user install without administrator rights, as Windows users expect
; of a program that only ever works on their own traces. packaging/make_dist.sh builds it with
;   makensis -DVERSION=1.0.425 -DPUBLISHER=... -DSTAGE=<folder with the shipped files>
;            -DSOURCE_DIR=<repository> -DOUT_FILE=<setup.exe> nimbra.nsi
Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include ravlin_classes.nsh

!define PRODUCT "Nimbra"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; Explorer's context menu of the user's files and folders (the Settings page's box writes the same).
!define FILE_VERBS "Software\Classes\*\shell"
!define FOLDER_VERBS "Software\Classes\Directory\shell"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${SOURCE_DIR}/main/res/program.ico"
!define MUI_UNICON "${SOURCE_DIR}/main/res/program.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\nimbra.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Nimbra"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}/nimbra.exe"
  File "${STAGE}/nimbra-cli.exe"
  File "${STAGE}/ravlin.dll"
  ; The shipped languages, help and sample scripts; whatever the user added to the folder stays.
  File /r "${STAGE}/Data"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The program probes its components at start-up and would otherwise register them itself, where
  ; a user without administrator rights cannot write.
  !insertmacro RavlinRegister "$INSTDIR\ravlin.dll"

  CreateShortcut "${SHORTCUT}" "$INSTDIR\nimbra.exe" "" "$INSTDIR\nimbra.exe" 0

  ; The entries are the user's own, so they need no administrator rights.
  WriteRegStr HKCU "${FILE_VERBS}\NimbraWipe" "" "Wipe with Nimbra"
  WriteRegStr HKCU "${FILE_VERBS}\NimbraWipe" "Icon" "$INSTDIR\nimbra.exe"
  WriteRegStr HKCU "${FILE_VERBS}\NimbraWipe\command" "" '"$INSTDIR\nimbra.exe" /wipe "%1"'
  WriteRegStr HKCU "${FOLDER_VERBS}\NimbraWipe" "" "Wipe with Nimbra"
  WriteRegStr HKCU "${FOLDER_VERBS}\NimbraWipe" "Icon" "$INSTDIR\nimbra.exe"
  WriteRegStr HKCU "${FOLDER_VERBS}\NimbraWipe\command" "" '"$INSTDIR\nimbra.exe" /wipe "%1"'
  WriteRegStr HKCU "${FILE_VERBS}\NimbraEncrypt" "" "Encrypt with Nimbra"
  WriteRegStr HKCU "${FILE_VERBS}\NimbraEncrypt" "Icon" "$INSTDIR\nimbra.exe"
  WriteRegStr HKCU "${FILE_VERBS}\NimbraEncrypt\command" "" '"$INSTDIR\nimbra.exe" /encrypt "%1"'
  WriteRegStr HKCU "${FILE_VERBS}\NimbraDecrypt" "" "Decrypt with Nimbra"
  WriteRegStr HKCU "${FILE_VERBS}\NimbraDecrypt" "Icon" "$INSTDIR\nimbra.exe"
  WriteRegStr HKCU "${FILE_VERBS}\NimbraDecrypt\command" "" '"$INSTDIR\nimbra.exe" /decrypt "%1"'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\nimbra.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  ; The program registers the library machine-wide by itself when it finds it unregistered (a copy
  ; run before this install, or the per-user keys removed): that registration goes too, when it is
  ; this copy's and may be removed.
  ReadRegStr $0 HKLM "Software\Classes\CLSID\{980EF831-F5D5-4A40-AD9F-57E187F20250}\InprocServer32" ""
  ${If} $0 == "$INSTDIR\ravlin.dll"
    ExecWait '"$SYSDIR\regsvr32.exe" /s /u "$INSTDIR\ravlin.dll"'
  ${EndIf}
  !insertmacro RavlinUnregister

  ; The program's own "start with Windows" value, wherever it could write it.
  DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  DeleteRegValue HKLM "${RUN_KEY}" "${PRODUCT}"

  ; Explorer's context menu, whichever copy wrote it: its verbs would start a program that is gone.
  DeleteRegKey HKCU "${FILE_VERBS}\NimbraWipe"
  DeleteRegKey HKCU "${FOLDER_VERBS}\NimbraWipe"
  DeleteRegKey HKCU "${FILE_VERBS}\NimbraEncrypt"
  DeleteRegKey HKCU "${FILE_VERBS}\NimbraDecrypt"

  Delete "${SHORTCUT}"
  Delete "$INSTDIR\nimbra.exe"
  Delete "$INSTDIR\nimbra-cli.exe"
  Delete "$INSTDIR\ravlin.dll"
  Delete "$INSTDIR\uninstall.exe"

  ; The settings and the data folder hold the user's own scripts, lists and parked autorun entries:
  ; they go only when the user says so, never on a silent uninstall.
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
    "Also remove your ${PRODUCT} settings and data folder (your scripts, lists and disabled autorun entries)?$\n$\n$INSTDIR\Data" \
    /SD IDNO IDNO keep_data
  RMDir /r "$INSTDIR\Data"
  Delete "$INSTDIR\nimbra.ini"
  keep_data:
  RMDir "$INSTDIR"

  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
