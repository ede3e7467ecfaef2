#!/usr/bin/env python3
# Also runs when handed to a shell ("bash tools/check_layers.py"): the shell
# reads the next line as the no-op ":" and hands the file on to python3.
''':'
exec python3 "$0" "$@"
'''
"""Fails when a source file includes a folder its layer may not reach.

The house, from the ground up:
  resources/                     Qt only
  core/                          nothing of ours
  analysis/, instrument/, database/   core and the cores below them
  widgets/                       core, resources
  input/                         core, resources, widgets
  charting/                      core, analysis, widgets (charting/windows too)
  subsystems (instrument/session, patients, review, reports, export, options,
  touchui): a widget-free model X/ and its windows X/windows/; a model reaches
  the cores, charting, widgets and other models; X/windows reaches X, the
  cores, charting (with its windows), widgets and input; never another
  subsystem's windows/
  app/                           everything
Widget-free folders (every folder but widgets/, input/, app/ and */windows/) include
no Qt Widgets header. Models of different subsystems form no cycle.
The program-wide objects are looked up only in app/, which hands them down:
no other folder calls appContext(), forms(), prompts() or DBConnection().
Every box the program waits on runs to its answer through RunToAnswer
(widgets/BoxAnswers), which tells the rules of a person's input when an
answer is on its way: no other file runs a dialog's or a menu's exec(), nor
one of the toolkit's ready-made boxes (QMessageBox::question, QFileDialog::get...).
"""
import os, re, sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
SUBSYSTEMS = ['instrument/session', 'patients', 'review', 'reports', 'export', 'statistics', 'options', 'touchui']
CORES = ['core', 'analysis', 'instrument', 'database', 'resources']
SKIP = ('build', 'tests', 'bench', 'tools', '.git', '.ci')
# A call of one of the program-wide look-ups; a declaration ("AppContext& appContext();")
# has a reference or a type before the name and is no call.
LOOKUP = re.compile(r'(?:app::|db::)?\b(appContext|forms|prompts|DBConnection)\(\)')
# Where the look-ups are defined.
LOOKUP_HOMES = ('core/AppContext.cpp', 'core/Prompts.cpp', 'core/FormRegistry.cpp')
# A box run to its answer other than through RunToAnswer; an event loop's own
# exec() (the one shared wait) is no box.
BOX_RUN = re.compile(r'(\.|->)exec\(|\b(QMessageBox::(information|question|warning|critical|about)|'
                     r'QFileDialog::get\w+|QColorDialog::getColor|QFontDialog::getFont|QInputDialog::get\w+)\(')
BOX_RUN_HOMES = ('widgets/BoxAnswers.cpp', 'core/Waiting.cpp')

def widget_headers():
    for base in ('/usr/include/x86_64-linux-gnu/qt6/QtWidgets', '/usr/include/qt6/QtWidgets',
                 '/usr/include/aarch64-linux-gnu/qt6/QtWidgets'):
        if os.path.isdir(base):
            return {n for n in os.listdir(base) if not n.endswith('.h') or n.startswith('q')}
    return {'QWidget', 'QDialog', 'QApplication', 'QMainWindow', 'QPushButton', 'QLabel'}

def unit_of(path):
    """The layer unit a path belongs to: ('core', False), ('review', True) for review/windows ..."""
    for s in sorted(SUBSYSTEMS, key=len, reverse=True):
        if path == s or path.startswith(s + '/'):
            return s, path.startswith(s + '/windows')
    top = path.split('/')[0]
    sub = path.split('/')[1] if '/' in path else ''
    if top in ('database',) and sub in ('engine', 'backup'):
        return 'database', sub == 'windows'
    return top, sub == 'windows'

def allowed(src, src_win, dst, dst_win):
    if src == 'app' or src == dst and (src_win or not dst_win):
        return True
    if src == 'resources':
        return False
    if src == 'core':
        return False
    if src in ('analysis', 'instrument', 'database'):
        if src_win and dst in ('widgets', 'resources', 'charting', 'core', 'analysis', 'database'):
            return True
        order = {'analysis': ['core'], 'instrument': ['core', 'analysis'],
                 'database': ['core', 'analysis']}
        return dst in order[src] and not dst_win
    if src == 'widgets':
        return dst in ('core', 'resources')
    if src == 'input':
        return dst in ('core', 'resources', 'widgets')
    if src == 'charting':
        return dst in ('core', 'analysis', 'resources') or (src_win and dst == 'widgets')
    if src in SUBSYSTEMS:
        if dst in CORES:
            return not dst_win
        if dst == 'charting':
            return src_win or not dst_win
        if dst in ('widgets', 'input'):
            return src_win
        if dst in SUBSYSTEMS:
            return not dst_win
    return False

def lookup_calls(line):
    """The program-wide look-ups the line calls (declarations and comments aside)."""
    code = line.split('//')[0]
    calls = []
    for call in LOOKUP.finditer(code):
        before = code[:call.start()].rstrip()
        if before.endswith(('&', '*', '.', '->')) or re.search(r'\b(Registry|AppContext|Prompts|Database)$', before):
            continue
        calls.append(call.group(1))
    return calls

def main():
    widgets = widget_headers()
    faults, edges = [], {}
    inc = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
    for dirpath, dirnames, files in os.walk(ROOT):
        rel_dir = os.path.relpath(dirpath, ROOT)
        top = rel_dir.split('/')[0]
        if top in SKIP or top.startswith('build'):
            dirnames[:] = []
            continue
        for f in files:
            if not f.endswith(('.cpp', '.h')):
                continue
            rel = os.path.normpath(os.path.join(rel_dir, f))
            src, src_win = unit_of(rel)
            widget_free = src not in ('widgets', 'input', 'app') and not src_win
            for n, line in enumerate(open(os.path.join(dirpath, f), encoding='utf-8', errors='replace'), 1):
                if rel not in BOX_RUN_HOMES and BOX_RUN.search(line.split('//')[0]):
                    faults.append(f'{rel}:{n}: a box runs to its answer through RunToAnswer (widgets/BoxAnswers.h)')
                if src != 'app' and rel not in LOOKUP_HOMES:
                    for name in lookup_calls(line):
                        faults.append(f'{rel}:{n}: only app/ looks up {name}(); take it as an argument')
                m = inc.match(line)
                if not m:
                    continue
                kind, target = m.groups()
                if kind == '<':
                    name = target.split('/')[-1]
                    if widget_free and (target.startswith('QtWidgets') or name in widgets):
                        faults.append(f'{rel}:{n}: a widget-free folder includes <{target}>')
                    continue
                if '/' not in target or target.startswith('tests/'):
                    continue
                dst, dst_win = unit_of(target)
                if not allowed(src, src_win, dst, dst_win):
                    faults.append(f'{rel}:{n}: {src}{"/windows" if src_win else ""} may not include "{target}"')
                if src in SUBSYSTEMS and dst in SUBSYSTEMS and src != dst:
                    edges.setdefault(src, set()).add(dst)
    faults += cycles(edges)
    for f in faults:
        print(f)
    if faults:
        print(f'{len(faults)} layer fault(s)')
        return 1
    print('layers: no forbidden include')
    return 0

def cycles(edges):
    state, found = {}, []
    def visit(node, path):
        state[node] = 1
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 1:
                found.append('cycle between subsystems: ' + ' -> '.join(path[path.index(nxt):] + [nxt]))
            elif nxt not in state:
                visit(nxt, path + [nxt])
        state[node] = 2
    for node in sorted(edges):
        if node not in state:
            visit(node, [node])
    return found

if __name__ == '__main__':
    sys.exit(main())
