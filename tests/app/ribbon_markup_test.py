#!/usr/bin/env python3
"""The ribbon's markup: its tabs, groups, commands and labels, its images, and the
resource script written from it.

The Windows SDK's ribbon compiler is not at hand everywhere, so this checks what the
compiler is given and what the program's resources will hold.
Usage: ribbon_markup_test.py MARKUP MAIN_IDS CMAKE GENERATOR OUTPUT_FOLDER
"""
import os
import re
import struct
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

MARKUP, MAIN_IDS, CMAKE, GENERATOR, OUTPUT = sys.argv[1:6]
NS = {"r": "http://schemas.microsoft.com/windows/2009/Ribbon"}

# The ribbon's places and the commands' labels.
APPLICATION_MENU = (2, "Μενού", [681, 698, 696, 683, 697])
TABS = [
    (3, "Καθηγητές", [(4, "Προσθήκη", [601]), (5, "Διόρθωση", [605, 606, 607, 602]),
                      (6, "Επιπλέον μόρια", [603]), (7, "Χάρτες Περιοχών", [800])]),
    (8, "Περίοδοι", [(9, "Περίοδοι", [611, 613]), (10, "Περίοδοι", [618, 615, 616, 617, 612])]),
    (11, "Σχολεία", [(12, "Σχολεία", [621, 625, 626, 627, 622]), (13, "Χάρτες", [800])]),
    (14, "Αναφορές", [(15, "Αναφορές", [500, 599, 600])]),
    (16, "Βοήθεια", [(17, "Βοήθεια", [691]), (18, "Επικοινωνία", [692, 684, 693]),
                     (19, "Δωρεά", [694]), (20, "Updates", [698]), (21, "About", [699])]),
]
LABELS = {
    681: "Αποθήκευση αλλαγών τώρα", 698: "Έλεγχος updates", 696: "Αλλαγή τρόπου Υπολογισμού",
    683: "Έξοδος", 697: "Έξοδος χωρίς αποθήκευση", 601: "Προσθήκη", 605: "Αντιγραφή",
    606: "Αποκοπή", 607: "Επικόλληση", 602: "Διαγραφή", 603: "Επιπλέον Μόρια",
    611: "Προσθήκη", 613: "Ταξινόμηση", 618: "Μετονομασία", 615: "Αντιγραφή",
    616: "Αποκοπή", 617: "Επικόληση", 612: "Διαγραφή", 621: "Προσθήκη", 800: "Χάρτες",
    625: "Αντιγραφή", 626: "Αποκοπή", 627: "Επικόλληση", 622: "Διαγραφή", 500: "Όλοι",
    599: "Επιλεγμένος", 600: "Στατιστικά", 691: "Βοήθεια", 692: "Αποστολή e-mail",
    684: "Κλήση άμεσης βοήθειας", 693: "Φόρουμ...", 694: "Δωρεά", 699: "About...",
}


class Markup:
    def __init__(self):
        self.root = ET.parse(MARKUP).getroot()
        self.commands = {}  # name -> (id, label, string id, [(image id, source)])
        for command in self.root.iterfind("r:Application.Commands/r:Command", NS):
            string = command.find("r:Command.LabelTitle/r:String", NS)
            images = [(int(i.get("Id")), i.get("Source"))
                      for i in command.iterfind("r:Command.LargeImages/r:Image", NS)]
            self.commands[command.get("Name")] = (
                int(command.get("Id")), string.get("Content"), int(string.get("Id")), images)

    def id_of(self, element):
        return self.commands[element.get("CommandName")][0]

    def label_of(self, element):
        return self.commands[element.get("CommandName")][1]


class RibbonMarkupTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.markup = Markup()

    def test_application_menu_tabs_and_groups(self):
        m = self.markup
        ribbon = m.root.find("r:Application.Views/r:Ribbon", NS)
        menu = ribbon.find("r:Ribbon.ApplicationMenu/r:ApplicationMenu", NS)
        self.assertEqual((m.id_of(menu), m.label_of(menu),
                          [m.id_of(b) for b in menu.iterfind("r:MenuGroup/r:Button", NS)]),
                         APPLICATION_MENU)
        tabs = []
        for tab in ribbon.iterfind("r:Ribbon.Tabs/r:Tab", NS):
            groups = [(m.id_of(g), m.label_of(g), [m.id_of(b) for b in g.iterfind("r:Button", NS)])
                      for g in tab.iterfind("r:Group", NS)]
            tabs.append((m.id_of(tab), m.label_of(tab), groups))
        self.assertEqual(tabs, TABS)

    def test_every_command_has_its_label_and_an_image(self):
        commands = {c[0]: c for c in self.markup.commands.values() if c[0] >= 500}
        self.assertEqual({i: c[1] for i, c in commands.items()}, LABELS)
        folder = os.path.dirname(MARKUP)
        for command_id, (_, _, _, images) in commands.items():
            self.assertEqual(len(images), 1, command_id)
            path = os.path.join(folder, images[0][1])
            with open(path, "rb") as f:
                head = f.read(54)
            magic, width, height, bits = head[:2], *struct.unpack("<ii", head[18:26]), \
                struct.unpack("<H", head[28:30])[0]
            self.assertEqual((magic, width, height, bits), (b"BM", 32, 32, 32), path)

    def test_commands_are_the_main_windows(self):
        with open(MAIN_IDS, encoding="utf-8") as f:
            defined = {int(v) for v in re.findall(r"#define CMD_\w+ (\d+)", f.read())}
        for command_id, *_ in self.markup.commands.values():
            if command_id >= 500:
                self.assertIn(command_id, defined)

    def test_resource_ids_are_unique_and_in_range(self):
        ids = [c[2] for c in self.markup.commands.values()]
        ids += [i for c in self.markup.commands.values() for i, _ in c[3]]
        self.assertEqual(len(ids), len(set(ids)))
        for i in ids:
            self.assertTrue(2 <= i <= 59999, i)

    def test_resource_script_holds_every_label_and_image(self):
        output = os.path.join(OUTPUT, "ribbon-test.rc")
        subprocess.run([CMAKE, "-DMARKUP=" + MARKUP, "-DBINARY=ribbon.bin", "-DOUTPUT=" + output,
                        "-P", GENERATOR], check=True)
        with open(output, encoding="utf-8") as f:
            script = f.read()
        self.assertTrue(script.startswith("#pragma code_page(65001)\n"))
        for command_id, label, string_id, images in self.markup.commands.values():
            self.assertIn('\n    %d "%s"\n' % (string_id, label), script)
            for image_id, source in images:
                path = os.path.join(os.path.dirname(MARKUP), source)
                self.assertIn('\n%d BITMAP "%s"\n' % (image_id, path), script)
        self.assertIn('\nAPPLICATION_RIBBON UIFILE "ribbon.bin"\n', script)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
