#!/usr/bin/python3
"""The data-frame way: pandas reads the CSV from standard input and writes
the table as HTML.

  pandas_to_html.py OUT [ENCODING]
"""

import sys

import pandas

out_path = sys.argv[1]
encoding = sys.argv[2] if len(sys.argv) > 2 else "utf-8"

frame = pandas.read_csv(sys.stdin, dtype=str, keep_default_na=False)
frame.to_html(out_path, index=False, escape=False, encoding=encoding)
