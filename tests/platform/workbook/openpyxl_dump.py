"""Prints what openpyxl reads from a workbook, one fact per line: KEY<TAB>VALUE.

Used by the tests as a reader independent of our own. With --computed first,
LibreOffice (headless, under a profile of its own) recalculates the workbook
and the cells hold the results of their formulas; exits with 77 when
LibreOffice is not installed. Keys:
  active, sheets, cell SHEET!A1, merges SHEET, height SHEET!ROW,
  selection SHEET, tab SHEET, print-area SHEET, name NAME
"""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

import openpyxl


def describe(cell):
    value = cell.value
    if isinstance(value, datetime.datetime):
        text = value.isoformat()
    elif isinstance(value, float):
        text = repr(value)
    else:
        text = str(value)
    extra = ""
    if cell.border is not None and cell.border.left is not None and cell.border.left.style:
        extra = " border=" + cell.border.left.style
    return f"{type(value).__name__} {text} | {cell.number_format}{extra}"


def recalculated(path, work):
    office = shutil.which("soffice") or shutil.which("libreoffice")
    if not office:
        print("LibreOffice (soffice) is not installed", file=sys.stderr)
        sys.exit(77)
    out = os.path.join(work, "out")
    done = subprocess.run([office, "-env:UserInstallation=file://" + os.path.join(work, "profile"),
                           "--headless", "--norestore", "--convert-to", "xlsx", "--outdir", out, path],
                          capture_output=True, text=True)
    result = os.path.join(out, os.path.basename(path))
    if done.returncode != 0 or not os.path.exists(result):
        sys.exit("LibreOffice could not recalculate " + path + ":\n" + done.stdout + done.stderr)
    return result


def main():
    if sys.argv[1] == "--computed":
        with tempfile.TemporaryDirectory() as work:
            book = openpyxl.load_workbook(recalculated(sys.argv[2], work), data_only=True)
            dump(book)
        return
    dump(openpyxl.load_workbook(sys.argv[1]))


def dump(book):
    facts = [("active", book.active.title), ("sheets", "|".join(book.sheetnames))]
    for sheet in book.worksheets:
        title = sheet.title
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    facts.append((f"cell {title}!{cell.coordinate}", describe(cell)))
        facts.append((f"merges {title}", " ".join(sorted(str(m) for m in sheet.merged_cells.ranges))))
        for number, dimension in sorted(sheet.row_dimensions.items()):
            if dimension.height is not None:
                facts.append((f"height {title}!{number}", repr(float(dimension.height))))
        selection = sheet.sheet_view.selection
        facts.append((f"selection {title}", selection[0].sqref if selection else ""))
        facts.append((f"tab {title}", "1" if sheet.sheet_view.tabSelected else "0"))
        area = sheet.print_area
        if area:
            # Versions differ: a text with the sheet's name, or a list of ranges.
            ranges = area if isinstance(area, (list, tuple)) else str(area).split(",")
            facts.append((f"print-area {title}", ",".join(r.split("!")[-1] for r in ranges)))
    for name in book.defined_names.definedName:
        facts.append((f"name {name.name}", name.attr_text))
    for key, value in facts:
        print(f"{key}\t{value}")


main()
