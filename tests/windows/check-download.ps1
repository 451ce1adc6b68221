# check-download.ps1 -Bin FOLDER -Examples FOLDER -Version X.Y
# What a user does with Kestrova for Windows, in the folder that holds
# kestrova.exe (the unpacked ZIP's bin, or an installation's), with no Qt,
# vcpkg or compiler on the PATH: kestrova.exe --self-check finds every part
# of the download whole; kestrova-extract reads the example's text and HTML
# pages and writes a workbook, 8 members each; the window comes up with its
# title and keeps running. The Windows workflow runs it on the ZIP and on a
# silent installation of the installer.
param(
  [Parameter(Mandatory)] [string] $Bin,
  [Parameter(Mandatory)] [string] $Examples,
  [Parameter(Mandatory)] [string] $Version
)
$ErrorActionPreference = 'Stop'
$env:Path = ($env:Path -split ';' | Where-Object { $_ -notmatch 'Qt|vcpkg|Visual Studio' }) -join ';'
Remove-Item Env:QT_PLUGIN_PATH, Env:QML2_IMPORT_PATH, Env:Qt6_DIR, Env:QT_ROOT_DIR -ErrorAction SilentlyContinue
$scratch = (New-Item -ItemType Directory -Path (Join-Path ([IO.Path]::GetTempPath()) "kestrova-check-$PID")).FullName

# The self-check: one line a part (Chinese, then English), status 0 only
# when every part works. kestrova.exe is a windowed program: Start-Process
# waits for it and keeps its status, which a plain call would not.
$report = Join-Path $scratch 'self-check.txt'
$check = Start-Process (Join-Path $Bin 'kestrova.exe') -ArgumentList '--self-check' -NoNewWindow -Wait -PassThru `
  -RedirectStandardOutput $report -RedirectStandardError (Join-Path $scratch 'self-check-errors.txt')
Get-Content $report
if ($check.ExitCode -ne 0) { throw "kestrova.exe --self-check: status $($check.ExitCode)" }

# kestrova-extract writes its count as a line "8 members" on standard error,
# where the browser engine behind an HTML page may add warnings of its own
# (a machine without a GPU, say): only the count line is compared.
$runs = @(
  @('-o', (Join-Path $scratch 'out.txt'), (Join-Path $Examples 'member-page.txt')),
  @('-o', (Join-Path $scratch 'out.txt'), (Join-Path $Examples 'member-page.html')),  # kestrova-render-page
  @('--xlsx', '-o', (Join-Path $scratch 'out.xlsx'), (Join-Path $Examples 'member-page.txt')))  # the workbook writer
foreach ($arguments in $runs) {
  $said = & (Join-Path $Bin 'kestrova-extract.exe') @arguments 2>&1 | ForEach-Object { "$_" }
  $status = $LASTEXITCODE
  $count = $said | Where-Object { $_ -match '^\d+ members$' } | Select-Object -Last 1
  if ($status -ne 0 -or $count -ne '8 members') {
    throw "kestrova-extract $($arguments -join ' '): status $status, $($said -join ' / ')"
  }
}

# The window: a main window with the program's title within 30 s, still
# there 10 s later.
$program = Start-Process (Join-Path $Bin 'kestrova.exe') -PassThru
try {
  $deadline = (Get-Date).AddSeconds(30)
  while ($program.MainWindowHandle -eq 0 -and -not $program.HasExited -and (Get-Date) -lt $deadline) {
    Start-Sleep -Milliseconds 250
    $program.Refresh()
  }
  if ($program.HasExited) { throw "kestrova.exe ended with status $($program.ExitCode)" }
  if ($program.MainWindowHandle -eq 0) { throw 'kestrova.exe shows no main window after 30 s' }
  if ($program.MainWindowTitle -notlike "*Kestrova* V$Version *") {
    throw "kestrova.exe's window is titled '$($program.MainWindowTitle)', not Kestrova V$Version's"
  }
  Start-Sleep -Seconds 10
  if ($program.HasExited) { throw "kestrova.exe ended with status $($program.ExitCode) after showing its window" }
} finally {
  if (-not $program.HasExited) { Stop-Process -Id $program.Id }
  Remove-Item -Recurse -Force $scratch -ErrorAction SilentlyContinue
}
"check-download: $Bin is whole"
