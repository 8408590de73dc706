; The Windows installer of OvWinShell. installer/CMakeLists.txt builds it:
;   makensis -INPUTCHARSET UTF8 -DVERSION=x.y.z -DBIN=<build>/bin -DSOURCE=<repository>
;            -DOUTFILE=<build>/dist/OvWinShell-x.y.z-setup.exe ovwinshell.nsi
;
; A per-user install into %LOCALAPPDATA%\Programs\OvWinShell: the viewer keeps
; its preferences file (ovwinshell.ini) beside itself, so its folder must be
; one the user can write; neither the install nor the uninstall needs an
; administrator. Silent mode: /S; /NODEMO leaves the demo cameras out;
; /D=<folder> (last) installs elsewhere.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define PRODUCT "OvWinShell"
!define PUBLISHER "Orvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define FILTER_CLSID "{511FBE78-9A5C-4A1D-9C25-145852AAB88F}"
!define FILTER_NAME "Orvane Source Filter"
!define README "Прочтите.txt"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show
BrandingText "${PRODUCT} ${VERSION}"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define MUI_ICON "${SOURCE}/ovwinshell/AppGui/Resources/ovwinshell.ico"
!define MUI_UNICON "${SOURCE}/ovwinshell/AppGui/Resources/ovwinshell.ico"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\ovwinshell.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\${README}"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка ${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "${PUBLISHER}"

; The demo camera library is ours only while it is the very file this
; installer wrote: its write time is kept in the uninstall key, and an
; ovlib3.dll with another time (the maker's library, or one the user put
; there) is never replaced nor removed. $R0 := 1 when the file is ours.
!macro OUR_LIBRARY_TEST prefix
Function ${prefix}IsOurLibrary
  StrCpy $R0 0
  ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "DemoLibraryTime"
  ClearErrors
  GetFileTime "$INSTDIR\ovlib3.dll" $R2 $R3
  ${IfNot} ${Errors}
  ${AndIf} $R1 == "$R2 $R3"
    StrCpy $R0 1
  ${EndIf}
FunctionEnd
!macroend
!insertmacro OUR_LIBRARY_TEST ""
!insertmacro OUR_LIBRARY_TEST "un."

Section "Программа" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${BIN}/ovwinshell.exe"
  File "${BIN}/ovdsource.dll"
  File "/oname=${README}" "${SOURCE}/installer/readme-ru.txt"
  SetOutPath "$INSTDIR\profiles"
  File "${SOURCE}/profiles/demo-zel-mono.ovp"
  File "${SOURCE}/profiles/demo-vext.ovp"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\ovwinshell.exe"

  ; The filter's own DllRegisterServer registers it. Its class keys are made
  ; first in the user's classes with the values it writes: a value written
  ; through HKEY_CLASSES_ROOT goes to the user's key when that key exists,
  ; so a user without administrator rights gets the class registered for
  ; himself. What COM reads is then checked: the module's path and the
  ; threading model that only DllRegisterServer writes.
  WriteRegStr HKCU "Software\Classes\CLSID\${FILTER_CLSID}" "" "${FILTER_NAME}"
  WriteRegStr HKCU "Software\Classes\CLSID\${FILTER_CLSID}\InprocServer32" "" "$INSTDIR\ovdsource.dll"
  ExecWait '"$SYSDIR\regsvr32.exe" /s "$INSTDIR\ovdsource.dll"' $0
  ReadRegStr $1 HKCR "CLSID\${FILTER_CLSID}\InprocServer32" ""
  ReadRegStr $2 HKCR "CLSID\${FILTER_CLSID}\InprocServer32" "ThreadingModel"
  ${If} $1 == "$INSTDIR\ovdsource.dll"
  ${AndIf} $2 == "Both"
    DetailPrint "Фильтр ${FILTER_NAME} зарегистрирован (regsvr32: $0)"
  ${Else}
    DetailPrint "Фильтр ${FILTER_NAME} не зарегистрирован (regsvr32: $0)"
    MessageBox MB_OK|MB_ICONEXCLAMATION "Фильтр ${FILTER_NAME} не удалось зарегистрировать: программа не сможет сохранять фильмы AVI.$\nЗапустите от имени администратора:$\nregsvr32 $\"$INSTDIR\ovdsource.dll$\"" /SD IDOK
    SetErrorLevel 2
  ${EndIf}

  ; The entry in the installed-programs list.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ovwinshell.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Демонстрационные камеры" SecDemo
  ${If} ${FileExists} "$INSTDIR\ovlib3.dll"
    Call IsOurLibrary
    ${If} $R0 != 1
      DetailPrint "В папке программы уже есть ovlib3.dll, поставленная не этой установкой: она оставлена как есть"
      Return
    ${EndIf}
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "${BIN}/ovlib3.dll"
  GetFileTime "$INSTDIR\ovlib3.dll" $0 $1
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DemoLibraryTime" "$0 $1"
SectionEnd

; Last, hidden: the size shown in the installed-programs list.
Section "-Size"
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function .onInit
  ; A camera library in the system folder is the maker's: a demo library
  ; beside the viewer would be loaded in its place.
  ${If} ${FileExists} "$SYSDIR\ovlib3.dll"
    !insertmacro UnselectSection ${SecDemo}
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/NODEMO" $1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecDemo}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ExecWait '"$SYSDIR\regsvr32.exe" /u /s "$INSTDIR\ovdsource.dll"'
  DeleteRegKey HKCU "Software\Classes\CLSID\${FILTER_CLSID}"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Call un.IsOurLibrary
  ${If} $R0 == 1
    Delete "$INSTDIR\ovlib3.dll"
  ${EndIf}
  Delete "$INSTDIR\ovwinshell.exe"
  Delete "$INSTDIR\ovdsource.dll"
  Delete "$INSTDIR\${README}"
  Delete "$INSTDIR\profiles\demo-zel-mono.ovp"
  Delete "$INSTDIR\profiles\demo-vext.ovp"
  Delete "$INSTDIR\uninstall.exe"
  ; The preferences file holds window placement and folders, nothing that is
  ; not quickly set again: a person is asked, a silent uninstall removes it.
  ${If} ${FileExists} "$INSTDIR\ovwinshell.ini"
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Удалить и настройки программы (ovwinshell.ini)?" /SD IDYES IDNO keep_preferences
    Delete "$INSTDIR\ovwinshell.ini"
    keep_preferences:
  ${EndIf}
  ; Files the user put here himself (his own profiles) stay, and so do
  ; the folders that hold them.
  RMDir "$INSTDIR\profiles"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
