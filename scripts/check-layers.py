#!/usr/bin/env python3
"""Fails when an include in the source tree runs against the layers.

From the ground up: framework, data, runtime, widgets (the window kit), premises, tenancy, billing,
reports, admin, messaging, shell. A file includes only from its own layer or below; logic never
includes a window (the kit or any ui/ folder); a window includes only its own subsystem's windows
and the kit, and opens another subsystem's window through the window registry. Includes of the
project's own headers name their folder ("data/Dataset.h").

    check-layers.py SRC_DIR
"""
import re
import sys
from pathlib import Path

LAYERS = ['framework', 'data', 'runtime', 'widgets', 'premises', 'tenancy', 'billing', 'reports', 'admin',
          'messaging', 'shell']
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def place(relative):
    """(layer index, is a window) of a path below the source folder, or None outside the layers."""
    parts = relative.parts
    if parts[0] not in LAYERS:
        return None
    window = parts[0] == 'widgets' or 'ui' in parts[1:-1] or relative.as_posix() == 'shell/main.cpp'
    return LAYERS.index(parts[0]), window


def faults(src):
    headers = {path.name: path.relative_to(src) for path in src.rglob('*.h')}
    for path in sorted(src.rglob('*')):
        if path.suffix not in ('.h', '.cpp'):
            continue
        own = path.relative_to(src)
        mine = place(own)
        if mine is None:
            yield f'{own}: not in a layer folder ({", ".join(LAYERS)})'
            continue
        for name in INCLUDE.findall(path.read_text(encoding='utf-8')):
            if '/' not in name:
                if name in headers:
                    yield f'{own}: include "{name}" without its folder ("{headers[name].as_posix()}")'
                continue
            target = Path(name)
            theirs = place(target) if (src / target).exists() else None
            if theirs is None:
                continue
            if theirs[0] > mine[0]:
                yield f'{own}: includes "{name}" from a layer above its own'
            elif theirs[1] and not mine[1]:
                yield f'{own}: logic includes the window "{name}"'
            elif (theirs[1] and target.parts[0] not in ('widgets', own.parts[0]) and own.parts[0] != 'shell'):
                yield f'{own}: includes another subsystem\'s window "{name}" (open it through the window registry)'


def main():
    src = Path(sys.argv[1] if len(sys.argv) > 1 else 'src')
    found = list(faults(src))
    for fault in found:
        print(fault)
    print(f'{len(found)} include(s) against the layers' if found else 'layers hold')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
