#!/usr/bin/python3
"""Walks the program's windows over the desktop accessibility bus (AT-SPI),
as a screen reader reads them, and prints one line per fault:

- a control that takes the focus without a name;
- two controls of one window with the same name;
- a name left in the other language (the same text in the English and the
  Chinese run, with words of Latin letters in it that are not technical
  tokens such as COM1 or MHz);
- a toolbar button without a name;
- a user guide page without links or headings.

Run by atspi-walk.sh inside a private D-Bus session with Xvfb and the
accessibility bus up. usage: atspi-walk.py PROGRAM
"""
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi

PROGRAM = sys.argv[1]
APP_NAME = "ZQ-P3"
# Each wait polls at most this many times, a tenth of a second apart: a slow
# machine gets a minute, and nothing ends earlier than it is ready.
POLLS = 600

# Roles that end a window: what lies inside belongs to it.
WINDOW_ROLES = {pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_WINDOW, pyatspi.ROLE_INTERNAL_FRAME}
# Roles whose children are items, not controls of the window.
ITEM_HOLDERS = {pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST,
                pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_MENU, pyatspi.ROLE_COMBO_BOX,
                pyatspi.ROLE_DOCUMENT_FRAME, pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_PAGE_TAB_LIST}
# Words that read the same in both languages.
NEUTRAL = re.compile(r"\b(COM\d|OK|MHz|KHz|kHz|Mhz|Hz|CTCSS|DCS|VOX|BCL|ZQ-P3|USB|CH|TX|RX|Tx|Rx|"
                     r"ttyS?\w*|ttyUSB\d|dev|W/N|DTMF|ANI|ASC|DESC)\b")


def wait_for(what, test):
    for _ in range(POLLS):
        found = test()
        if found:
            return found
        time.sleep(0.1)
    raise SystemExit("gave up waiting for " + what)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    # Asked afresh each time: a list of applications cached before the
    # registry was ready would not always learn of the program.
    desktop.clear_cache()
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that left the bus meanwhile
            continue
    return None


def states(obj):
    return obj.getState()


def walk(obj, window, found, depth=0):
    """Collects (window, role, name) for every shown control that takes the
    focus, the names of the toolbar buttons, and the guide's links and
    headings, while the program runs."""
    if depth > 60:
        return
    try:
        role = obj.getRole()
        state = states(obj)
    except Exception:
        return
    if role in WINDOW_ROLES:
        window = obj
    showing = state.contains(pyatspi.STATE_SHOWING)
    if role == pyatspi.ROLE_LINK:
        found["links"].append(obj.name)
    if role == pyatspi.ROLE_HEADING:
        found["headings"].append(obj.name)
    if showing and state.contains(pyatspi.STATE_FOCUSABLE) and role not in WINDOW_ROLES \
            and role not in (pyatspi.ROLE_LINK, pyatspi.ROLE_HEADING):
        found["controls"].append((window_name(window), obj.getRoleName(), obj.name.strip()))
    if role == pyatspi.ROLE_TOOL_BAR:
        for i in range(obj.childCount):
            child = obj.getChildAtIndex(i)
            if child is not None and child.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                found["toolbuttons"].append(child.name.strip())
    if role in ITEM_HOLDERS and role != pyatspi.ROLE_DOCUMENT_FRAME:
        return
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            walk(child, window, found, depth + 1)


def window_name(window):
    return "%s \"%s\"" % (window.getRoleName(), window.name) if window is not None else "the application"


def run(language, tools, ready):
    """Starts the program with --show for each tool, waits for it on the bus
    and for `ready(found)`, and returns what the walk found."""
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data", HOME=home)
        args = [PROGRAM, "--show", "miChinese" if language == "zh" else "miEnglish"]
        for tool in tools:
            args += ["--show", tool]
        errors = open(home + "/stderr", "w+")
        program = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=errors)
        try:
            def started():
                if program.poll() is not None:
                    raise SystemExit("%s ended with status %d before it was on the accessibility bus"
                                     % (APP_NAME, program.returncode))
                return application(program.pid)

            try:
                app = wait_for("%s on the accessibility bus" % APP_NAME, started)
            except SystemExit:
                # What the program said, for whoever reads the failure.
                program.kill()
                program.wait()
                errors.seek(0)
                sys.stderr.write(errors.read()[-4000:])
                raise

            def walked():
                found = {"controls": [], "toolbuttons": [], "links": [], "headings": []}
                for i in range(app.childCount):
                    top = app.getChildAtIndex(i)
                    if top is not None:
                        walk(top, None, found)
                return found if ready(found) else None

            return wait_for("the windows of %s in %s" % (" ".join(tools) or "the start", language), walked)
        finally:
            program.kill()
            program.wait()


def names_by_window(found):
    windows = {}
    for window, role, name in found["controls"]:
        windows.setdefault(window, []).append((role, name))
    return windows


def faults_of(found, language):
    faults = []
    for window, controls in names_by_window(found).items():
        seen = {}
        for role, name in controls:
            if not name:
                faults.append("%s: a %s of %s has no name" % (language, role, window))
                continue
            if name in seen:
                faults.append("%s: a %s and a %s of %s are both named \"%s\"" %
                              (language, seen[name], role, window, name))
            seen[name] = role
    for button in found["toolbuttons"]:
        if not button:
            faults.append("%s: a toolbar button has no name" % language)
    return faults


def names(found):
    return {name for _, _, name in found["controls"]}


def main():
    # The child windows live in the main window: one run shows them all.
    child_windows = ["miFunctionSet", "miBatchEdit", "miCompare", "miUserGuide"]
    runs = [
        ("main window and child windows", child_windows,
         lambda found: len(found["links"]) > 0 and len(names_by_window(found)) >= 5),
        ("Write to Several Radios", ["miFleetWrite"],
         lambda found: any(w.startswith("dialog") for w in names_by_window(found))),
        ("Port Devices", ["miPortDevices"],
         lambda found: any(w.startswith("dialog") for w in names_by_window(found))),
    ]
    faults = []
    for title, tools, ready in runs:
        english = run("en", tools, ready)
        chinese = run("zh", tools, ready)
        faults += faults_of(english, "en") + faults_of(chinese, "zh")
        for name in sorted(names(english) & names(chinese)):
            if re.search(r"[A-Za-z]{2,}", NEUTRAL.sub("", name)):
                faults.append("zh: \"%s\" in %s is not in Chinese" % (name, title))
        if title.startswith("main"):
            for language, found in (("en", english), ("zh", chinese)):
                if len(found["toolbuttons"]) < 5:
                    faults.append("%s: only %d toolbar buttons" % (language, len(found["toolbuttons"])))
                if len([link for link in found["links"] if link.strip()]) < 5:
                    faults.append("%s: the guide's page shows %d named links" % (language, len(found["links"])))
                if not found["headings"]:
                    faults.append("%s: the guide's page shows no headings" % language)
        print("%s: %d controls in English, %d in Chinese" %
              (title, len(english["controls"]), len(chinese["controls"])))
    for fault in faults:
        print("FAULT " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
