@echo off
rem A command prompt with wux.exe at hand, started by the "WUX Command Prompt"
rem shortcut of WUX Setup.
set "PATH=%~dp0;%PATH%"
cd /d "%USERPROFILE%"
wux.exe --version
echo Type wux --help for the commands, wux COMMAND --help for one of them.
cmd /k
