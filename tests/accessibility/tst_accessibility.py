# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

"""Reads and drives the running program over the accessibility bus, the way a
screen reader or a UI-automation tool does: names, tool toggles, the property
controls with their labels, the status bar, what the program tells a screen
reader as tools are chosen and put down by keys and clicks, and Qt's own
texts in the user's language.

Usage: tst_accessibility.py PROGRAM
Needs the accessibility bus of the session, an X display and xdotool; exits 1
on the first failed check."""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 10.0

WELCOME = "欢迎来到Mirvale!在画图之前,先选一下要画的图形吧!"
ROUNDED_TIP = ("选择该工具,往↖拖动为【圆形】,往↙拖动为【上下弧边矩形】,"
               "往↗拖动为【左右弧边矩形】,往↘拖动为【圆角矩形】!")
POINT_TIP = "在连续画【点】时,鼠标移动速度越快,点的布局就越稀疏!"
# The tip each tool shows when chosen with a visible pen; the others leave
# the status bar as it was.
TIP_OF = [None, None, ROUNDED_TIP, None, POINT_TIP]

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


class Shown:
    """What started showing, as a screen reader hears of it: the texts of
    each notification and popup menu, in order. Qt's bridge sends only the
    events someone listens for when the program starts, so this listens from
    before the first program starts."""

    def __init__(self):
        self.notifications = []
        self.menus = []
        pyatspi.Registry.registerEventListener(self.showing, "object:state-changed:showing")

    def showing(self, event):
        if not event.detail1:
            return
        role = event.source.getRole()
        if role == pyatspi.ROLE_NOTIFICATION:
            self.notifications.append(" ".join(child.name for child in children(event.source)))
        elif role == pyatspi.ROLE_POPUP_MENU:
            self.menus.append([child.name for child in children(event.source)])

    def clear(self):
        self.notifications.clear()
        self.menus.clear()


def pump(seconds):
    """Runs GLib's main context, which hands over the events listened for."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.01)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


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
    def __init__(self, path, env=None):
        self.process = subprocess.Popen([path], stderr=subprocess.PIPE, env=env)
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
            pump(0.05)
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

    def focus_window(self):
        """Gives the window the keyboard, as a click on it would under a
        window manager; the keys are then the window's."""
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                 str(self.process.pid)], check=True, capture_output=True,
                                text=True).stdout.split()[0]
        xdotool("windowfocus", "--sync", window)
        self.wait_for(lambda: any(frame.getState().contains(pyatspi.STATE_ACTIVE)
                                  for frame in find(self.app, pyatspi.ROLE_FRAME)),
                      "the window active")

    def click(self, accessible, button=1):
        x, y, width, height = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", "--sync", str(x + width // 2), str(y + height // 2))
        xdotool("click", str(button))

    def focus(self, accessible, what):
        """Clicks into a box; a list box's list, which the click opens, is
        closed again."""
        self.click(accessible)
        if accessible.getRole() == pyatspi.ROLE_COMBO_BOX:
            xdotool("key", "Escape")
        self.wait_for(lambda: accessible.getState().contains(pyatspi.STATE_FOCUSED), what)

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


class Told:
    """What the program should have told a screen reader so far, and the
    status bar text it follows."""

    def __init__(self, shown, program):
        self.shown = shown
        self.program = program
        self.expected = []
        self.status = WELCOME

    def chosen(self, tool, what):
        tip = TIP_OF[tool]
        if tip is None or tip == self.status:
            self.expected.append(TOOLS[tool][0])
        else:
            self.expected.append(f"{TOOLS[tool][0]}。{tip}")
            self.status = tip
        self.check(what)

    def put_down(self, tool, what):
        self.expected.append(f"已取消选择{TOOLS[tool][0]}。{WELCOME}")
        self.status = WELCOME
        self.check(what)

    def check(self, what):
        """Everything told so far, in order: what was told last arrived last,
        so nothing told before it can come later."""
        try:
            self.program.wait_for(lambda: self.shown.notifications == self.expected, what)
        except Failure:
            raise Failure(f"{what}: told {self.shown.notifications!r}, expected "
                          f"{self.expected!r}")


def toggles(program, told, chosen):
    """Each tool toggled on and off through the accessibility interface."""
    for tool, (name, _, _) in enumerate(TOOLS):
        program.toggle(program.tool_buttons()[tool])
        chosen.append(tool)
        expect_state(program, tool, f"{name} toggled on")
        told.chosen(tool, f"{name} toggled on")
        program.toggle(program.tool_buttons()[tool])
        expect_state(program, None, f"{name} toggled off")
        told.put_down(tool, f"{name} toggled off")

    # Toggling another tool while one is chosen moves the check to it.
    program.toggle(program.tool_buttons()[1])
    expect_state(program, 1, "矩形 toggled on")
    told.chosen(1, "矩形 toggled on")
    program.toggle(program.tool_buttons()[3])
    expect_state(program, 3, "圆形 toggled on while 矩形 was chosen")
    chosen += [1, 3]
    told.chosen(3, "圆形 toggled on while 矩形 was chosen")


def drag(program, accessible, offsets):
    x, y, _, _ = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    first, *rest = offsets
    xdotool("mousemove", "--sync", str(x + first[0]), str(y + first[1]), "mousedown", "1")
    for dx, dy in rest:
        xdotool("mousemove", "--sync", str(x + dx), str(y + dy))
    xdotool("mouseup", "1")


def keys_and_clicks(program, told, chosen):
    """A screen reader hears of each tool chosen and put down, by keys and by
    clicks, wherever the focus is, and of nothing else."""
    program.focus_window()
    xdotool("key", "4")
    told.put_down(3, "key 4 with 圆形 chosen")

    canvas = the_one(program.app, pyatspi.ROLE_FILLER, "画布")
    program.click(canvas)
    program.wait_for(lambda: canvas.getState().contains(pyatspi.STATE_FOCUSED),
                     "the canvas focused by a click")
    for tool in (1, 2):
        xdotool("key", str(tool + 1))
        chosen.append(tool)
        told.chosen(tool, f"key {tool + 1} on the canvas")
    drag(program, canvas, [(40, 40), (80, 70), (120, 100), (160, 130)])
    xdotool("key", "2")
    chosen.append(1)
    told.chosen(1, "key 2 after a drag, the tip staying")
    xdotool("key", "2")
    told.put_down(1, "key 2 again")

    point = program.tool_buttons()[4]
    program.click(point)
    chosen.append(4)
    told.chosen(4, "a click on 点、自由画")
    drag(program, canvas, [(60, 200), (90, 210), (130, 240), (170, 250), (200, 280)])
    program.click(point)
    told.put_down(4, "a second click on 点、自由画")

    xdotool("key", "4")
    chosen.append(3)
    told.chosen(3, "key 4")
    xdotool("key", "ctrl+z")
    told.put_down(3, "undo by its key")
    xdotool("key", "1")
    chosen.append(0)
    told.chosen(0, "key 1")
    program.click(the_one(program.tool_bar("绘图工具"), pyatspi.ROLE_PUSH_BUTTON, "清空"))
    told.put_down(0, "a click on 清空")

    # The focus in a list box, where a digit chooses a tool.
    xdotool("key", "2")
    chosen.append(1)
    told.chosen(1, "key 2")
    pen_style = targets(the_one(program.tool_bar("画笔与画刷"), pyatspi.ROLE_LABEL, " 画笔样式:"),
                        pyatspi.RELATION_LABEL_FOR)[0]
    program.focus(pen_style, "the pen style box focused")
    xdotool("key", "5")
    chosen.append(4)
    told.chosen(4, "key 5 in the pen style box")
    xdotool("key", "ctrl+z")
    told.put_down(4, "undo by its key in the pen style box")

    # The focus in a number box, where a digit is the box's.
    xdotool("key", "2")
    chosen.append(1)
    told.chosen(1, "key 2")
    program.focus(the_one(program.tool_bar("画笔与画刷"), pyatspi.ROLE_SPIN_BUTTON, "画笔粗细"),
                  "the pen width box focused")
    xdotool("key", "3")
    program.click(the_one(program.tool_bar("绘图工具"), pyatspi.ROLE_PUSH_BUTTON, "撤消"))
    told.put_down(1, "a click on 撤消 after a digit typed into the pen width box")


# Qt's own entries of a number box's context menu, in English.
NUMBER_BOX_MENU = ["Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All", "Step up",
                   "Step down"]


def number_box_menu(path, shown, language):
    """The entries of the pen width box's context menu under the language,
    without their keys and separators."""
    env = {key: value for key, value in os.environ.items()
           if key not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
    env["LANG"] = language
    shown.clear()
    program = Program(path, env)
    try:
        program.toggle(program.tool_buttons()[1])
        expect_state(program, 1, f"矩形 toggled on under {language}")
        program.focus_window()
        width = the_one(program.tool_bar("画笔与画刷"), pyatspi.ROLE_SPIN_BUTTON, "画笔粗细")
        program.click(width, 3)
        program.wait_for(lambda: shown.menus, f"the pen width box's menu under {language}")
        xdotool("key", "Escape")
        entries = [name.split("\t")[0] for name in shown.menus[0] if name]
    finally:
        lines = program.end()
    output = [line for line in lines if line]
    if output != ["图形索引: 1"]:
        raise Failure(f"under {language} the program wrote {output!r}")
    return entries


def run(path):
    shown = Shown()
    program = Program(path)
    chosen = []
    try:
        # Names a screen reader announces.
        program.tool_bar("绘图工具")
        program.tool_bar("画笔与画刷")
        canvas = find(program.app, pyatspi.ROLE_FILLER, "画布")
        if len(canvas) != 1:
            raise Failure("no element named 画布 for the canvas")
        expect_state(program, None, "the first state")

        told = Told(shown, program)
        toggles(program, told, chosen)
        keys_and_clicks(program, told, chosen)
    finally:
        lines = program.end()

    # The program's only output: one debug line per tool chosen.
    output = [line for line in lines if line]
    expected = [f"图形索引: {tool}" for tool in chosen]
    if output != expected:
        raise Failure(f"the program wrote {output!r}, expected {expected!r}")

    # Qt's own texts follow the user's language; the program's own are
    # Chinese in every one.
    english = number_box_menu(path, shown, "C")
    if english != NUMBER_BOX_MENU:
        raise Failure(f"the number box's menu reads {english!r} in the C locale, "
                      f"expected {NUMBER_BOX_MENU!r}")
    chinese = number_box_menu(path, shown, "zh_CN.UTF-8")
    untranslated = [entry for entry in chinese
                    if not any("\u4e00" <= char <= "\u9fff" for char in entry)]
    if len(chinese) != len(NUMBER_BOX_MENU) or untranslated:
        raise Failure(f"the number box's menu reads {chinese!r} under zh_CN.UTF-8, "
                      f"expected every entry of {NUMBER_BOX_MENU!r} in Chinese")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        run(sys.argv[1])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS: names, tool toggles, labelled controls, status bar, what is told of "
          "tools and Qt's own texts over the accessibility bus")
    return 0


if __name__ == "__main__":
    sys.exit(main())
