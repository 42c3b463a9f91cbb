@echo off
rem Double-clicked: runs mosfet-vi.exe (the curve table from MOSFET_input_data.txt, which its
rem first run writes with the defaults), then mosfet-vi-sheet.exe (the workbook), in the folder
rem this file is in, and opens the workbook with the program Windows has for .xlsx files. The
rem window stays open only when something failed, showing why.
rem
rem In this window the programs are not alone in their console, so they do not ask for Enter:
rem this file asks, when needed. A failed mosfet-vi.exe exits with -1, which "if errorlevel 1"
rem would miss. pushd, not cd, also enters a folder on the network. When mosfet-vi.exe fails,
rem its --check follows: the line, the parameter and the reading in words, which a person who
rem double-clicked cannot ask for.
setlocal
pushd "%~dp0"
if %errorlevel% neq 0 goto failed
.\mosfet-vi.exe
if %errorlevel% neq 0 goto run_failed
.\mosfet-vi-sheet.exe
if %errorlevel% neq 0 goto failed
start "" "MOSFET_transistor_vi.xlsx"
if %errorlevel% neq 0 goto not_opened
popd
exit /b 0

:not_opened
set status=%errorlevel%
echo.
echo MOSFET_transistor_vi.xlsx is written, but Windows opened no program for it:
echo open it in a spreadsheet program (Excel, LibreOffice Calc).
goto wait

:run_failed
set status=%errorlevel%
echo.
.\mosfet-vi.exe --check
goto no_workbook

:failed
set status=%errorlevel%

:no_workbook
echo.
echo No workbook made: the lines above tell why.

:wait
set /p answer=Press Enter to close this window.
popd
exit /b %status%
