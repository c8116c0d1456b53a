; The Windows installer of Orvanel: both programs into the 64-bit system
; folder (where the Screen Saver Settings list looks), a settings file that a
; standard user may change, Orvanel chosen as the installing user's
; screensaver, and an uninstaller registered with the system.
;
; makensis /DVERSION=1.0.0 /DDIST=<folder with Orvanel.scr and Orvanel.dll>
;          /DICON=<orvanel.ico> /DOUTFILE=<setup.exe> Orvanel.nsi
; Both the installer and the uninstaller take /S to run silently.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include LogicLib.nsh
!include x64.nsh
!include MUI2.nsh

!define PRODUCT "Orvanel"
!define PUBLISHER "Orvanel Project"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvanel"
!define DESKTOP_KEY "Control Panel\Desktop"
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_SENDCHANGE 2

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

Section "Orvanel" SecMain
    ; A 64-bit installer sees the real system folder; say so all the same.
    ${DisableX64FSRedirection}
    SetRegView 64

    SetOutPath "$SYSDIR"
    File "${DIST}/Orvanel.scr"
    File "${DIST}/Orvanel.dll"

    ; The settings file lives beside Orvanel.scr. An existing one keeps the
    ; user's choices. A 64-bit program in the system folder gets no file
    ; virtualisation, so the local Users group is allowed to change this file.
    ${IfNot} ${FileExists} "$SYSDIR\Orvanel.ini"
        FileOpen $0 "$SYSDIR\Orvanel.ini" w
        FileClose $0
    ${EndIf}
    nsExec::ExecToLog '"$SYSDIR\icacls.exe" "$SYSDIR\Orvanel.ini" /grant *S-1-5-32-545:M'
    Pop $0

    ; Remember the user's screensaver for the uninstaller, then choose ours.
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    Call IsOrvanel
    ${If} $1 == 0
        ClearErrors
        ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
        ${IfNot} ${Errors}
            WriteRegStr HKLM "${UNINST_KEY}" "PreviousScreenSaver" $0
        ${EndIf}
        ClearErrors
        ReadRegStr $0 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
        ${IfNot} ${Errors}
            WriteRegStr HKLM "${UNINST_KEY}" "PreviousScreenSaveActive" $0
        ${EndIf}
    ${EndIf}
    WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SYSDIR\Orvanel.scr"
    WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
    System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_SENDCHANGE})'

    ; The uninstaller and its entry in the list of installed programs.
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$SYSDIR\Orvanel.scr,0"
    WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
    SectionGetSize ${SecMain} $0
    WriteRegDWORD HKLM "${UNINST_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    ${DisableX64FSRedirection}
    SetRegView 64

    ; Give the user's screensaver back, but only while ours is still chosen.
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    Call un.IsOrvanel
    ${If} $1 == 1
        ClearErrors
        ReadRegStr $0 HKLM "${UNINST_KEY}" "PreviousScreenSaver"
        ${If} ${Errors}
            DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
        ${Else}
            WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $0
        ${EndIf}
        ClearErrors
        ReadRegStr $0 HKLM "${UNINST_KEY}" "PreviousScreenSaveActive"
        ${If} ${Errors}
            DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
        ${Else}
            WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" $0
        ${EndIf}
        System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 0, p 0, i ${SPIF_SENDCHANGE})'
    ${EndIf}

    Delete /REBOOTOK "$SYSDIR\Orvanel.scr"
    Delete /REBOOTOK "$SYSDIR\Orvanel.dll"
    Delete /REBOOTOK "$SYSDIR\Orvanel.ini"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINST_KEY}"
SectionEnd

; Whether the screensaver path in $0 names Orvanel.scr in the system folder,
; by its long or its short (8.3) name, as Windows may store either: $1 is 1 or
; 0 after the call. Uses $2.
!macro IS_ORVANEL UN
Function ${UN}IsOrvanel
    StrCpy $1 0
    GetFullPathName $2 "$SYSDIR\Orvanel.scr"
    ${If} $0 == $2
        StrCpy $1 1
    ${Else}
        GetFullPathName /SHORT $2 "$SYSDIR\Orvanel.scr"
        ${If} $2 != ""
        ${AndIf} $0 == $2
            StrCpy $1 1
        ${EndIf}
    ${EndIf}
FunctionEnd
!macroend
!insertmacro IS_ORVANEL ""
!insertmacro IS_ORVANEL "un."
