#!/usr/bin/python3
"""The straightforward way to do plindar's job in Python: the csv module reads
standard input, and the same table is written as HTML in one go.

  csv_to_html.py OUT [ENCODING]     (ENCODING: a Python codec, utf-8 by default)
"""

import csv
import sys

out_path = sys.argv[1]
encoding = sys.argv[2] if len(sys.argv) > 2 else "utf-8"

rows = csv.reader(sys.stdin)
with open(out_path, "w", encoding=encoding, newline="") as out:
    out.write("<HTML>\n<HEAD>\n")
    out.write(f'<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset={encoding}">\n')
    out.write("</HEAD>\n<BODY>\n\n<TABLE BORDER>\n")
    header = next(rows, [""])
    out.write("<TR>\n")
    for field in header:
        out.write(f"<TH NOWRAP>{field}</TH>\n")
    out.write("</TR>\n")
    for row in rows:
        if not row:
            continue
        out.write("<TR>\n")
        for field in row:
            out.write(f"<TD NOWRAP>{field}</TD>\n")
        out.write("</TR>\n")
    out.write("</TABLE>\n\n</BODY>\n</HTML>\n")
