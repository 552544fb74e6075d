@echo off
rem The WUX Demo "program": shows where setup installed the package.
title WUX Demo
echo WUX Demo is installed in %~dp0
echo.
echo Folders written by setup into the INI file (in the Windows folder):
type "%WINDIR%\wuxdemo.ini"
echo.
echo Data files:
dir /b "%~dp0Data"
echo.
type "%~dp0readme.txt"
pause
