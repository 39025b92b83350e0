#!/usr/bin/python3
"""Writes the workbooks that the sheet reader's tests read.

Run from anywhere: python3 make_sheets.py. Needs python3-openpyxl and
LibreOffice (soffice). The files are small and checked in; run this again
only to change them.
"""
import os
import re
import shutil
import subprocess
import tempfile
import zipfile

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))


def rewrite_part(path, part, change):
    """Replaces one part of a zip package by change(text)."""
    with zipfile.ZipFile(path) as z:
        items = [(info, z.read(info.filename)) for info in z.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in items:
            if info.filename == part:
                data = change(data.decode("utf-8")).encode("utf-8")
            z.writestr(info, data)


def set_active_cell(path, out, cell):
    book = openpyxl.load_workbook(path)
    book.active.sheet_view.selection[0].activeCell = cell
    book.active.sheet_view.selection[0].sqref = cell
    book.save(out)


def openpyxl_workbook():
    """Two sheets, the second active with C5 selected: texts (openpyxl
    writes them inline), numbers, a boolean and a formula without a cached
    result; then an inline string of rich-text runs and escaped characters
    put in by hand, as other spreadsheet programs write them."""
    book = openpyxl.Workbook()
    first = book.active
    first.title = "其他"
    first["A1"] = 999
    sheet = book.create_sheet("坐标")
    rows = [["点号", "X", "Y", "备注"],
            ["JD1", 3000.125, 5000.5, "K1+200 左"],
            ["JD2", 0.25, -0.6, True],
            ["JD3", 3010, 5010, "=B2+C2"],
            ["JD4", 3020.75, 5020.25, ""]]
    for row in rows:
        sheet.append(row)
    sheet["D4"] = "=B2+C2"
    sheet["F2"] = "ESCAPED"
    book.active = 1
    sheet.sheet_view.selection[0].activeCell = "C5"
    sheet.sheet_view.selection[0].sqref = "C5"
    first.sheet_view.tabSelected = False
    path = os.path.join(HERE, "openpyxl.xlsx")
    book.save(path)

    def inline_strings(xml):
        xml = xml.replace("<t>ESCAPED</t>", "<t>甲_x000D_乙_x005F_x0041_</t>")
        return re.sub(r'(<row r="3"[^>]*>.*?)</row>',
                      r'\1<c r="E3" t="inlineStr"><is><r><t>行内</t></r><r><t>文本</t></r></is></c></row>', xml, count=1)

    rewrite_part(path, "xl/worksheets/sheet2.xml", inline_strings)


def libreoffice_workbooks(tmp):
    """A UTF-8 .csv taken in by LibreOffice, which computes its formulas and
    keeps its texts as shared strings. LibreOffice converting without a
    window keeps no selection, so the active cell is set afterwards: by
    openpyxl, which drops the formulas' results on saving
    (libreoffice_openpyxl.xlsx), and in the sheet's own XML, which keeps
    them (libreoffice.xlsx, with one shared string made rich text)."""
    csv = os.path.join(tmp, "libreoffice.csv")
    with open(csv, "w", encoding="utf-8") as f:
        f.write("点号,X,Y,和\n")
        f.write("P1,100.5,200.25,=B2+C2\n")
        f.write("P2,150.5,260,=B3+C3\n")
        f.write("P3,0.25,-3,=A4&\"-\"&B4\n")
    subprocess.run(["soffice", "--headless", "--infilter=CSV:44,34,76,1", "--convert-to", "xlsx",
                    "--outdir", tmp, csv], check=True, capture_output=True)
    converted = os.path.join(tmp, "libreoffice.xlsx")
    set_active_cell(converted, os.path.join(HERE, "libreoffice_openpyxl.xlsx"), "B4")

    path = os.path.join(HERE, "libreoffice.xlsx")
    shutil.copy(converted, path)
    rewrite_part(path, "xl/worksheets/sheet1.xml",
                 lambda xml: xml.replace('activeCell="A1" activeCellId="0" sqref="A1"',
                                         'activeCell="C3" activeCellId="0" sqref="C3"'))
    rewrite_part(path, "xl/sharedStrings.xml",
                 lambda xml: xml.replace('<si><t xml:space="preserve">P3</t></si>',
                                         '<si><r><rPr><b val="true"/></rPr><t xml:space="preserve">P</t></r>'
                                         '<r><t xml:space="preserve">3 右</t></r><rPh sb="0" eb="1"><t>ピ</t></rPh></si>'))


def prefixed_workbook():
    """The openpyxl workbook as some other programs write it: the main
    namespace under the prefix "x:", the rows of row 3 without cell names,
    and a view split into panes whose active pane selects D4."""
    path = os.path.join(HERE, "prefixed.xlsx")
    shutil.copy(os.path.join(HERE, "openpyxl.xlsx"), path)

    def prefix(xml):
        xml = re.sub(r"<(/?)([A-Za-z]+)([ />])", r"<\1x:\2\3", xml)
        return xml.replace('xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"',
                           'xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"')

    def sheet(xml):
        xml = xml.replace('<selection activeCell="C5" sqref="C5"/>',
                          '<pane xSplit="1" ySplit="1" topLeftCell="B2" activePane="bottomRight" state="frozen"/>'
                          '<selection pane="topRight" activeCell="B1" sqref="B1"/>'
                          '<selection pane="bottomRight" activeCell="D4" sqref="D4"/>')
        xml = re.sub(r'(<row r="3">)(.*?)(</row>)',
                     lambda m: m.group(1) + re.sub(r' r="[A-Z]+3"', "", m.group(2)) + m.group(3), xml)
        return prefix(xml)

    rewrite_part(path, "xl/workbook.xml", prefix)
    rewrite_part(path, "xl/worksheets/sheet2.xml", sheet)


def damaged_files():
    with open(os.path.join(HERE, "openpyxl.xlsx"), "rb") as f:
        whole = f.read()
    with open(os.path.join(HERE, "truncated.xlsx"), "wb") as f:
        f.write(whole[: len(whole) // 2])
    # The sheet's packed bytes changed in the middle: it no longer unpacks,
    # or fails its checksum.
    with zipfile.ZipFile(os.path.join(HERE, "openpyxl.xlsx")) as z:
        info = z.getinfo("xl/worksheets/sheet2.xml")
    start = info.header_offset + 30 + len(info.filename.encode()) + len(info.extra)
    middle = start + info.compress_size // 2
    corrupt = bytearray(whole)
    corrupt[middle:middle + 4] = bytes(b ^ 0x5A for b in corrupt[middle:middle + 4])
    with open(os.path.join(HERE, "corrupt.xlsx"), "wb") as f:
        f.write(corrupt)
    with zipfile.ZipFile(os.path.join(HERE, "foreign.xlsx"), "w") as z:
        z.writestr("readme.txt", "not a workbook")
    with open(os.path.join(HERE, "plain_text.xlsx"), "w") as f:
        f.write("X,Y\n1,2\n")


def bare_workbook(name, cells, shared=(), head="", sheet_data_attrs=""):
    """A workbook of one sheet written by hand, as a careless or hostile
    program might: cells is the XML of its row 1; shared the texts of its
    shared-string table; head what comes before the worksheet element."""
    main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    with zipfile.ZipFile(os.path.join(HERE, name), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("_rels/.rels",
                   f'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   f'<Relationship Id="rId1" Type="{rel}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml",
                   f'<workbook xmlns="{main}" xmlns:r="{rel}"><sheets>'
                   f'<sheet name="表" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels",
                   f'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   f'<Relationship Id="rId1" Type="{rel}/worksheet" Target="worksheets/sheet1.xml"/>'
                   f'<Relationship Id="rId2" Type="{rel}/sharedStrings" Target="sharedStrings.xml"/>'
                   f'</Relationships>')
        z.writestr("xl/sharedStrings.xml",
                   f'<sst xmlns="{main}">' + "".join(f"<si><t>{t}</t></si>" for t in shared) + "</sst>")
        z.writestr("xl/worksheets/sheet1.xml",
                   f'{head}<worksheet xmlns="{main}"><sheetData{sheet_data_attrs}>'
                   f'<row r="1">{cells}</row></sheetData></worksheet>')


def hostile_workbooks():
    # Values no number may be taken from, beside ones that are numbers.
    bare_workbook("non_finite.xlsx",
                  '<c r="A1"><v>nan</v></c><c r="B1" t="n"><v>inf</v></c><c r="C1"><v>-inf</v></c>'
                  '<c r="D1"><v>NaN</v></c><c r="E1"><v>1e400</v></c><c r="F1"><v>-2.5</v></c>'
                  '<c r="G1" t="s"><v>1</v></c>',
                  shared=("甲", "乙"))
    # Shared-string indexes that name no string of the table.
    for name, index in (("nan", "NaN"), ("fraction", "0.99"), ("past_end", "2"), ("negative", "-1"),
                        ("infinite", "inf")):
        bare_workbook(f"shared_index_{name}.xlsx", f'<c r="B1" t="s"><v>{index}</v></c>', shared=("甲", "乙"))
    # Markup that is no element: a DOCTYPE, a comment and a processing
    # instruction before the rows, each holding the text "<sheetData".
    # A comment among the rows holds rows and their end too.
    bare_workbook("markup_before_rows.xlsx",
                  '<c r="A1"><v>7.5</v></c><!-- <row r="9"><c r="A9"><v>1</v></c></row></sheetData> -->'
                  '<c r="B1" t="str"><v><![CDATA[<row r="8">]]></v></c>',
                  head='<?xml version="1.0"?><!DOCTYPE worksheet [<!-- <sheetData> -->]>'
                       '<!-- <sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData> -->'
                       '<?note <sheetData>?>')


def csv_files():
    text = "点号,X,Y,备注\r\nP1,100.5,200.25,\"K1+200 左,桥\"\r\nP2, 0.25 ,-0.6,\"说\"\"明\"\"\"\r\n"
    with open(os.path.join(HERE, "gbk.csv"), "wb") as f:
        f.write(text.encode("gbk"))
    with open(os.path.join(HERE, "utf8.csv"), "wb") as f:
        f.write(text.encode("utf-8"))
    with open(os.path.join(HERE, "utf8_bom.csv"), "wb") as f:
        f.write(b"\xef\xbb\xbf" + text.encode("utf-8"))


if __name__ == "__main__":
    openpyxl_workbook()
    with tempfile.TemporaryDirectory() as tmp:
        libreoffice_workbooks(tmp)
    prefixed_workbook()
    damaged_files()
    hostile_workbooks()
    csv_files()
