# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

"""Reads and drives the running program over the accessibility bus, the way a
screen reader or a UI-automation tool does: names, tool toggles, the property
controls with their labels, and the status bar.

Usage: tst_accessibility.py PROGRAM
Needs the accessibility bus of the session and an X display; exits 1 on the
first failed check."""

import subprocess
import sys
import time

import pyatspi

TIMEOUT = 10.0

WELCOME = "欢迎来到Mirvale!在画图之前,先选一下要画的图形吧!"
ROUNDED_TIP = ("选择该工具,往↖拖动为【圆形】,往↙拖动为【上下弧边矩形】,"
               "往↗拖动为【左右弧边矩形】,往↘拖动为【圆角矩形】!")
POINT_TIP = "在连续画【点】时,鼠标移动速度越快,点的布局就越稀疏!"

# Each label and the role of the box it names.
PEN = [(" 画笔颜色:", pyatspi.ROLE_COMBO_BOX), (" 画笔粗细:", pyatspi.ROLE_SPIN_BUTTON),
       (" 画笔样式:", pyatspi.ROLE_COMBO_BOX)]
BRUSH = [(" 画刷颜色:", pyatspi.ROLE_COMBO_BOX), (" 画刷样式:", pyatspi.ROLE_COMBO_BOX)]
ANCHOR = [(" 圆首笔位置:", pyatspi.ROLE_COMBO_BOX)]
RADIUS = [(" 圆角半径x:", pyatspi.ROLE_SPIN_BUTTON), (" 圆角半径y:", pyatspi.ROLE_SPIN_BUTTON)]

# The tools in their order on the tool bar: the button's name, the controls
# the property tool bar then shows, and the status text a fresh choice shows.
TOOLS = [
    ("直线、点", PEN, WELCOME),
    ("矩形", PEN + BRUSH, WELCOME),
    ("圆角矩形、圆、弧对边矩形", PEN + BRUSH + RADIUS, ROUNDED_TIP),
    ("圆形", PEN + BRUSH + ANCHOR, WELCOME),
    ("点、自由画", PEN, POINT_TIP),
]


class Failure(Exception):
    pass


def children(accessible):
    return [child for child in accessible if child is not None]


def find(accessible, role, name=None):
    """The descendants with the role (and the name, if given), depth first."""
    found = []
    for child in children(accessible):
        if child.getRole() == role and (name is None or child.name == name):
            found.append(child)
        found.extend(find(child, role, name))
    return found


def the_one(accessible, role, name):
    found = find(accessible, role, name)
    if len(found) != 1:
        raise Failure(f"{len(found)} elements with role {pyatspi.Role(role)!s} "
                      f"and name {name!r}, expected one")
    return found[0]


def checked(accessible):
    return accessible.getState().contains(pyatspi.STATE_CHECKED)


def targets(accessible, relation):
    for entry in accessible.getRelationSet():
        if entry.getRelationType() == relation:
            return [entry.getTarget(i) for i in range(entry.getNTargets())]
    return []


class Program:
    def __init__(self, path):
        self.process = subprocess.Popen([path], stderr=subprocess.PIPE)
        self.desktop = pyatspi.Registry.getDesktop(0)
        self.app = None
        try:
            self.app = self.wait_for(self.find_app, "the program on the accessibility bus")
        except BaseException:
            # Nobody else holds the process yet to end it.
            self.process.kill()
            self.process.communicate()
            raise

    def find_app(self):
        for app in children(self.desktop):
            if app.get_process_id() == self.process.pid:
                return app
        return None

    def wait_for(self, read, what):
        """Polls read() until it returns something true; the bridge answers
        from the program's own event loop, so a change shows a little later."""
        deadline = time.monotonic() + TIMEOUT
        last = None
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise Failure(f"the program ended with {self.process.returncode} "
                              f"while waiting for {what}")
            if self.app is not None:
                self.app.clear_cache()
            last = read()
            if last:
                return last
            time.sleep(0.05)
        raise Failure(f"timed out waiting for {what} (last read: {last!r})")

    def tool_bar(self, name):
        return the_one(self.app, pyatspi.ROLE_TOOL_BAR, name)

    def tool_buttons(self):
        tools = self.tool_bar("绘图工具")
        return [the_one(tools, pyatspi.ROLE_CHECK_BOX, name) for name, _, _ in TOOLS]

    def status_text(self):
        bars = find(self.app, pyatspi.ROLE_STATUS_BAR)
        return bars[0].name if len(bars) == 1 else None

    def controls(self):
        """The property tool bar's labels, each with the role of the box its
        "label for" relation points at, and whether that box points back at
        the label. (A combo box's own name is its current item on this
        platform; the relation is what names it.)"""
        read = []
        for label in find(self.tool_bar("画笔与画刷"), pyatspi.ROLE_LABEL):
            boxes = targets(label, pyatspi.RELATION_LABEL_FOR)
            if len(boxes) != 1:
                read.append((label.name, None, False))
                continue
            back = targets(boxes[0], pyatspi.RELATION_LABELLED_BY)
            read.append((label.name, boxes[0].getRole(),
                         len(back) == 1 and back[0].name == label.name))
        return read

    def toggle(self, button):
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Toggle" not in names:
            raise Failure(f"{button.name!r} offers {names}, not Toggle")
        if not action.doAction(names.index("Toggle")):
            raise Failure(f"the Toggle action of {button.name!r} was refused")

    def end(self):
        self.process.terminate()
        try:
            _, err = self.process.communicate(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.communicate()
            raise Failure("the program did not end when asked to")
        return err.decode("utf-8").split("\n")


def expected_controls(pairs):
    return [(label, role, True) for label, role in pairs]


def expect_state(program, tool, what):
    """Only the given tool's button is checked (None: no button), the
    property tool bar shows that tool's labelled controls, and the status bar
    its text."""
    want_checked = [index == tool for index in range(len(TOOLS))]
    want_controls = expected_controls(TOOLS[tool][1]) if tool is not None else []
    want_status = TOOLS[tool][2] if tool is not None else WELCOME

    def read():
        return ([checked(b) for b in program.tool_buttons()], program.controls(),
                program.status_text())

    def matches():
        state = read()
        return state == (want_checked, want_controls, want_status)

    try:
        program.wait_for(matches, what)
    except Failure:
        raise Failure(f"{what}: read {read()!r}, expected "
                      f"{(want_checked, want_controls, want_status)!r}")


def run(path):
    program = Program(path)
    try:
        # Names a screen reader announces.
        program.tool_bar("绘图工具")
        program.tool_bar("画笔与画刷")
        canvas = find(program.app, pyatspi.ROLE_FILLER, "画布")
        if len(canvas) != 1:
            raise Failure("no element named 画布 for the canvas")
        expect_state(program, None, "the first state")

        chosen = []
        for tool, (name, _, _) in enumerate(TOOLS):
            program.toggle(program.tool_buttons()[tool])
            chosen.append(tool)
            expect_state(program, tool, f"{name} toggled on")
            program.toggle(program.tool_buttons()[tool])
            expect_state(program, None, f"{name} toggled off")

        # Toggling another tool while one is chosen moves the check to it.
        program.toggle(program.tool_buttons()[1])
        expect_state(program, 1, "矩形 toggled on")
        program.toggle(program.tool_buttons()[3])
        expect_state(program, 3, "圆形 toggled on while 矩形 was chosen")
        chosen += [1, 3]
    finally:
        lines = program.end()

    # The program's only output: one debug line per tool chosen.
    output = [line for line in lines if line]
    expected = [f"图形索引: {tool}" for tool in chosen]
    if output != expected:
        raise Failure(f"the program wrote {output!r}, expected {expected!r}")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        run(sys.argv[1])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS: names, tool toggles, labelled controls and status bar over the "
          "accessibility bus")
    return 0


if __name__ == "__main__":
    sys.exit(main())
