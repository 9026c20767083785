; The per-user registration of ravlin.dll: the keys its own DllRegisterServer writes
; (ravlin/registration.cpp, from the identifiers in ravlin/ravlin.idl), written below
; HKCU\Software\Classes, since the library itself writes the machine-wide classes first and has no
; per-user entry point. Removal deletes exactly these keys, as its DllUnregisterServer does.

!define RAVLIN_CLASSES "Software\Classes"
!define RAVLIN_LIBID "{B70D9801-060B-4095-B5FA-0237D672A3C4}"
!define RAVLIN_VERSION "1.0"
; The type-library marshaler: the proxy of dual and automation interfaces.
!define RAVLIN_AUTOMATION_PROXY "{00020424-0000-0000-C000-000000000046}"

!macro RavlinWriteClass CLSID PROGID DLL
  WriteRegStr HKCU "${RAVLIN_CLASSES}\CLSID\${CLSID}" "" "${PROGID}"
  WriteRegStr HKCU "${RAVLIN_CLASSES}\CLSID\${CLSID}\InprocServer32" "" "${DLL}"
  WriteRegStr HKCU "${RAVLIN_CLASSES}\CLSID\${CLSID}\InprocServer32" "ThreadingModel" "Apartment"
  WriteRegStr HKCU "${RAVLIN_CLASSES}\CLSID\${CLSID}\ProgID" "" "${PROGID}"
  WriteRegStr HKCU "${RAVLIN_CLASSES}\CLSID\${CLSID}\TypeLib" "" "${RAVLIN_LIBID}"
  WriteRegStr HKCU "${RAVLIN_CLASSES}\CLSID\${CLSID}\VERSION" "" "${RAVLIN_VERSION}"
  WriteRegStr HKCU "${RAVLIN_CLASSES}\${PROGID}" "" "${PROGID}"
  WriteRegStr HKCU "${RAVLIN_CLASSES}\${PROGID}\CLSID" "" "${CLSID}"
!macroend

!macro RavlinWriteInterface IID NAME
  WriteRegStr HKCU "${RAVLIN_CLASSES}\Interface\${IID}" "" "${NAME}"
  WriteRegStr HKCU "${RAVLIN_CLASSES}\Interface\${IID}\ProxyStubClsid" "" "${RAVLIN_AUTOMATION_PROXY}"
  WriteRegStr HKCU "${RAVLIN_CLASSES}\Interface\${IID}\ProxyStubClsid32" "" "${RAVLIN_AUTOMATION_PROXY}"
  WriteRegStr HKCU "${RAVLIN_CLASSES}\Interface\${IID}\TypeLib" "" "${RAVLIN_LIBID}"
  WriteRegStr HKCU "${RAVLIN_CLASSES}\Interface\${IID}\TypeLib" "Version" "${RAVLIN_VERSION}"
!macroend

; Every own key, for the writer and the remover alike: calls MACRO with the kind of each key and
; its identifiers.
!macro RavlinEachKey MACRO
  !insertmacro ${MACRO} Class "{980EF831-F5D5-4A40-AD9F-57E187F20250}" "ravlin.GSubclass"
  !insertmacro ${MACRO} Class "{16AC2E31-4981-4117-899E-8DBACAD4F756}" "ravlin.CTimer"
  !insertmacro ${MACRO} Interface "{AB5C06BD-C668-43A0-8D9C-21D14599F712}" "_ISubclass"
  !insertmacro ${MACRO} Interface "{1E6C69E8-7CC7-4DDF-9FF0-4F4B0C78499F}" "_GSubclass"
  !insertmacro ${MACRO} Interface "{BDCAD5C8-B097-4E53-B70A-1215AC710848}" "_CTimer"
  !insertmacro ${MACRO} Interface "{278D2DAC-4D14-4ADF-A8FC-A0A7FE119E49}" "__CTimer"
!macroend

; Writes the registration of the library at path DLL (the installed ravlin.dll).
!macro RavlinRegister DLL
  !define /redef RAVLIN_DLL "${DLL}"
  !insertmacro RavlinEachKey RavlinWriteKey
  WriteRegStr HKCU "${RAVLIN_CLASSES}\TypeLib\${RAVLIN_LIBID}\${RAVLIN_VERSION}" "" "Subclassing and timer assistant."
  WriteRegStr HKCU "${RAVLIN_CLASSES}\TypeLib\${RAVLIN_LIBID}\${RAVLIN_VERSION}\FLAGS" "" "0"
  WriteRegStr HKCU "${RAVLIN_CLASSES}\TypeLib\${RAVLIN_LIBID}\${RAVLIN_VERSION}\HELPDIR" "" "$INSTDIR"
  WriteRegStr HKCU "${RAVLIN_CLASSES}\TypeLib\${RAVLIN_LIBID}\${RAVLIN_VERSION}\0\win64" "" "${DLL}"
!macroend
!macro RavlinWriteKey KIND ID NAME
  !if "${KIND}" == "Class"
    !insertmacro RavlinWriteClass "${ID}" "${NAME}" "${RAVLIN_DLL}"
  !else
    !insertmacro RavlinWriteInterface "${ID}" "${NAME}"
  !endif
!macroend

; Removes the per-user registration; the containers go only when nothing else is left in them.
!macro RavlinUnregister
  !insertmacro RavlinEachKey RavlinDeleteKey
  DeleteRegKey HKCU "${RAVLIN_CLASSES}\TypeLib\${RAVLIN_LIBID}"
  DeleteRegKey /ifempty HKCU "${RAVLIN_CLASSES}\CLSID"
  DeleteRegKey /ifempty HKCU "${RAVLIN_CLASSES}\Interface"
  DeleteRegKey /ifempty HKCU "${RAVLIN_CLASSES}\TypeLib"
!macroend
!macro RavlinDeleteKey KIND ID NAME
  !if "${KIND}" == "Class"
    DeleteRegKey HKCU "${RAVLIN_CLASSES}\CLSID\${ID}"
    DeleteRegKey HKCU "${RAVLIN_CLASSES}\${NAME}"
  !else
    DeleteRegKey HKCU "${RAVLIN_CLASSES}\Interface\${ID}"
  !endif
!macroend
