# Sourced by paktool's test scripts (after $root and $bin are set): a publisher's source folder
# like the demo's, its install.ini and pictures, and in files/ what install.ini names. With
# "programs", the stand-ins the menu can start (from $bin); else a placeholder each.
demo_source() { # folder [programs]
  mkdir -p "$1/files/directX" "$1/files/addon" "$1/files/redist"
  cp "$root/demo/install.ini" "$1/"
  cp -r "$root/demo/pictures" "$1/"
  if [ "${2:-}" = programs ]; then
    cp "$bin/fake_installer.exe" "$1/files/setup.exe"
    cp "$bin/fake_uninstaller.exe" "$1/files/uninst.exe"
    cp "$bin/DSETUP.dll" "$bin/dsetup32.dll" "$1/files/"
    # The collection's add-on and its runtime: the same stand-ins.
    cp "$bin/fake_installer.exe" "$1/files/addon/setup.exe"
    cp "$bin/fake_uninstaller.exe" "$1/files/addon/uninst.exe"
    cp "$bin/fake_installer.exe" "$1/files/redist/runtime.exe"
  else
    for f in setup.exe uninst.exe DSETUP.dll dsetup32.dll addon/setup.exe addon/uninst.exe \
      redist/runtime.exe; do echo "$f" > "$1/files/$f"; done
  fi
  echo "the manual" > "$1/files/manual.txt"
}
