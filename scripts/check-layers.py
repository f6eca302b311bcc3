#!/usr/bin/env python3
"""Fails on an #include that points up or sideways through the layers.

Every source file belongs to one unit: a file listed in cmake/core-files.txt
to "core", a file under data/db/ to "db", any other file to its top folder.
ALLOWED says which units a unit may include; it mirrors the link table of the
top CMakeLists.txt. Units that must build with QtCore alone (core, db, data)
may include no header of another Qt module either.

usage: check-layers.py [SOURCE_ROOT]
"""

import glob
import os
import re
import subprocess
import sys

BELOW_ENGINES = {"core", "db", "data", "platform", "ui"}
ENGINES = {"report", "grid", "skin", "chart", "upgrade"}
FEATURES = {"shipments", "waybill", "import", "export", "operators", "maintenance", "sales"}

ALLOWED = {
    "core": set(),
    "db": {"core"},
    "platform": {"core"},
    "data": {"core", "db"},
    "ui": {"core", "db", "data", "platform"},
    "report": BELOW_ENGINES,
    "grid": BELOW_ENGINES | {"report"},
    "skin": BELOW_ENGINES,
    "chart": BELOW_ENGINES,
    "upgrade": BELOW_ENGINES,
    # A feature uses what lies below it; one feature uses another only where
    # the build links them (the shipment list prints waybills, the sales
    # window exports its grid).
    "waybill": BELOW_ENGINES | ENGINES,
    "shipments": BELOW_ENGINES | ENGINES | {"waybill"},
    "import": BELOW_ENGINES | ENGINES,
    "export": BELOW_ENGINES | ENGINES,
    "operators": BELOW_ENGINES | ENGINES,
    "maintenance": BELOW_ENGINES | ENGINES,
    "sales": BELOW_ENGINES | ENGINES | {"export"},
    "app": BELOW_ENGINES | ENGINES | FEATURES,
    "tools": BELOW_ENGINES | ENGINES | FEATURES | {"app"},
    "bench": BELOW_ENGINES | ENGINES | FEATURES | {"app"},
}

CORE_QT_ONLY = {"core", "db", "data"}
# Folders that hold no program sources (tests and fuzzers may use anything).
SKIPPED = {"tests", "fuzz", "cmake", "scripts"}
# Used when the Qt headers cannot be found: the usual Gui/Widgets suspects.
FALLBACK_NON_CORE = {
    "QWidget", "QApplication", "QGuiApplication", "QColor", "QFont", "QFontMetrics",
    "QPainter", "QPixmap", "QImage", "QIcon", "QComboBox", "QLineEdit", "QMessageBox",
    "QDialog", "QPrinter", "QScreen", "QTextDocument", "QPageLayout", "QPageSize",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def qt_header_root():
    for tool in ("qtpaths6", "qmake6", "qtpaths", "qmake"):
        try:
            out = subprocess.run([tool, "-query", "QT_INSTALL_HEADERS"],
                                 capture_output=True, text=True, timeout=20)
        except (OSError, subprocess.SubprocessError):
            continue
        path = out.stdout.strip()
        if out.returncode == 0 and os.path.isdir(os.path.join(path, "QtCore")):
            return path
    for path in sorted(glob.glob("/usr/include/*/qt6")) + ["/usr/include/qt6"]:
        if os.path.isdir(os.path.join(path, "QtCore")):
            return path
    return None


class QtModules:
    """Which Qt module a header such as <QWidget> or <QtGui/QColor> belongs to."""

    def __init__(self):
        self.root = qt_header_root()
        self.modules = []
        if self.root:
            self.modules = sorted(d for d in os.listdir(self.root) if d.startswith("Qt"))

    def outside_core(self, header):
        if "/" in header:
            module = header.split("/", 1)[0]
            return module.startswith("Qt") and module != "QtCore"
        if not re.match(r"^Q[A-Za-z0-9]+$", header):
            return False
        if not self.root:
            return header in FALLBACK_NON_CORE
        if os.path.exists(os.path.join(self.root, "QtCore", header)):
            return False
        return any(os.path.exists(os.path.join(self.root, m, header)) for m in self.modules)


def read_core_files(root):
    core = set()
    with open(os.path.join(root, "cmake", "core-files.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                core.add(line)
    return core


def unit_of(rel, core):
    if rel in core:
        return "core"
    if rel.startswith("data/db/"):
        return "db"
    return rel.split("/", 1)[0]


def sources(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root)
        if rel_dir == ".":
            dirnames[:] = sorted(d for d in dirnames
                                 if not d.startswith((".", "build")) and d not in SKIPPED)
            continue
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith((".cpp", ".h")):
                yield os.path.join(rel_dir, name).replace(os.sep, "/")


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    core = read_core_files(root)
    qt = QtModules()
    problems = []
    for missing in sorted(c for c in core if not os.path.exists(os.path.join(root, c))):
        problems.append(f"cmake/core-files.txt: {missing} does not exist")
    for rel in sources(root):
        unit = unit_of(rel, core)
        if unit not in ALLOWED:
            problems.append(f"{rel}: folder {unit}/ has no place in the layers "
                            "(add it to scripts/check-layers.py and CMakeLists.txt)")
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quote, header = m.groups()
            if quote == "<":
                if unit in CORE_QT_ONLY and qt.outside_core(header):
                    problems.append(f"{rel}:{number}: <{header}> is not QtCore; "
                                    f"{unit} builds with QtCore only")
                continue
            target = header
            if not os.path.exists(os.path.join(root, target)):
                local = os.path.normpath(os.path.join(os.path.dirname(rel), header))
                if not os.path.exists(os.path.join(root, local)):
                    continue  # generated (.moc, qrc) or not ours
                target = local.replace(os.sep, "/")
            to = unit_of(target, core)
            if to != unit and to not in ALLOWED[unit]:
                problems.append(f'{rel}:{number}: "{header}" ({unit} -> {to}) '
                                "crosses the layers")
    for p in problems:
        print(p)
    if problems:
        print(f"check-layers: {len(problems)} include(s) against the layers", file=sys.stderr)
        return 1
    print("check-layers: every include points downwards")
    return 0


if __name__ == "__main__":
    sys.exit(main())
