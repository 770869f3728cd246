; Installer of the Windows program, made by scripts/build-windows.sh with
;   makensis -INPUTCHARSET UTF8 -DVERSION=... -DSTAGE=<unpacked folder> -DFILE_LIST=<uninstall list>
;            -DICON=<qelvaro.ico> -DOUTFILE=<setup.exe> qelvaro.nsi
; Installs for all users into Program Files, with a Start-menu entry and an uninstaller; all its
; texts are Chinese. `/S` installs or uninstalls silently, `/D=<folder>` picks the folder.
; A 64-bit installer, like the program: it also runs where no 32-bit subsystem is installed.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Qelvaro"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The quantity list files (.qlist) open in the program: the extension names a file type of its
; own, whose icon is the program's second icon and whose open command passes the file on.
!define LIST_EXTENSION ".qlist"
!define LIST_TYPE "Qelvaro.List"
!define CLASSES "Software\Classes"
; SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST): Explorer shows the new icons at once.
!define NOTIFY_ASSOCIATIONS "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION} 安装程序"
UninstallCaption "${PRODUCT} ${VERSION} 卸载程序"
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=2052 "FileDescription" "${PRODUCT} ${VERSION} 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "© 2026 The Qelvaro developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TITLE "欢迎安装 ${PRODUCT} ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "${PRODUCT} 计算十七种立体图形的体积和表面积。$\r$\n$\r$\n单击“下一步”继续。"
!define MUI_FINISHPAGE_RUN "$INSTDIR\qelvaro.exe"
!define MUI_FINISHPAGE_RUN_TEXT "运行 ${PRODUCT}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "${PRODUCT}" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The working folder of the shortcut is the program's folder.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\qelvaro.exe" "" "$INSTDIR\qelvaro.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\qelvaro.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Qelvaro developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  WriteRegStr HKLM "${CLASSES}\${LIST_TYPE}" "" "Qelvaro 工程量清单"
  WriteRegStr HKLM "${CLASSES}\${LIST_TYPE}\DefaultIcon" "" "$INSTDIR\qelvaro.exe,1"
  WriteRegStr HKLM "${CLASSES}\${LIST_TYPE}\shell" "" "open"
  WriteRegStr HKLM "${CLASSES}\${LIST_TYPE}\shell\open" "" "用 Qelvaro 打开(&O)"
  WriteRegStr HKLM "${CLASSES}\${LIST_TYPE}\shell\open\command" "" '"$INSTDIR\qelvaro.exe" "%1"'
  WriteRegStr HKLM "${CLASSES}\${LIST_EXTENSION}" "" "${LIST_TYPE}"
  WriteRegStr HKLM "${CLASSES}\${LIST_EXTENSION}" "Content Type" "text/plain"
  WriteRegStr HKLM "${CLASSES}\${LIST_EXTENSION}" "PerceivedType" "text"
  WriteRegStr HKLM "${CLASSES}\${LIST_EXTENSION}\OpenWithProgids" "${LIST_TYPE}" ""
  System::Call "${NOTIFY_ASSOCIATIONS}"
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  !include "${FILE_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The file type goes; the extension keeps whatever another program made of it since, and goes
  ; only when nothing else is left in it.
  DeleteRegKey HKLM "${CLASSES}\${LIST_TYPE}"
  DeleteRegValue HKLM "${CLASSES}\${LIST_EXTENSION}\OpenWithProgids" "${LIST_TYPE}"
  DeleteRegKey /ifempty HKLM "${CLASSES}\${LIST_EXTENSION}\OpenWithProgids"
  ReadRegStr $0 HKLM "${CLASSES}\${LIST_EXTENSION}" ""
  ${If} $0 == "${LIST_TYPE}"
    DeleteRegValue HKLM "${CLASSES}\${LIST_EXTENSION}" ""
    DeleteRegValue HKLM "${CLASSES}\${LIST_EXTENSION}" "Content Type"
    DeleteRegValue HKLM "${CLASSES}\${LIST_EXTENSION}" "PerceivedType"
  ${EndIf}
  DeleteRegKey /ifempty HKLM "${CLASSES}\${LIST_EXTENSION}"
  System::Call "${NOTIFY_ASSOCIATIONS}"
SectionEnd
