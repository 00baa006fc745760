#!/usr/bin/python3
"""Writes the benchmark's CSV inputs, the same bytes for the same seed.

  gen_csv.py KIND SIZE_MB OUT [--seed N]

KIND is one of
  typical      numbers, words, quoted fields with commas, doubled quotes and
               fields that span lines
  japanese     the same table in hiragana, katakana and common kanji (every
               character has a form in Shift-JIS, EUC-JP and ISO-2022-JP)
  unclosed     one typical header line, then a quote near the start of the
               second line that is never closed, then quote-free rows
  tiny-fields  a header line, then one record of one-character fields
               (SIZE_MB is ignored: ten million fields)
  big-field    a header line, then one quoted field of SIZE_MB that holds
               commas and line feeds
  blank-lines  a header line, a million blank lines and one data row
               (SIZE_MB is ignored)
SIZE_MB counts 1,000,000 bytes; rows are whole, so a file ends at the first
row boundary at or after the size. OUT "-" writes to standard output, so that a
large input can go straight into a pipe without ever being on disk.
"""

import argparse
import random
import sys

MB = 1_000_000

WORDS = (
    "apple banana cherry grape lemon mango melon orange peach pear plum berry "
    "red green blue yellow black white small large fresh dried boxed sliced "
    "north south east west harbour market station garden river valley hill "
    "order invoice shipment delivery return stock price total discount tax "
    "the a of and to in for on with from by is was are be fast slow early late"
).split()

HIRAGANA = "".join(chr(c) for c in range(0x3042, 0x3094))
KATAKANA = "".join(chr(c) for c in range(0x30A2, 0x30F4)) + "ー"
KANJI = (
    "日本人大中小山川田上下年月火水木金土円東西南北京都市区町村会社員学生先時間"
    "分前後午今週入出口手足目花草森林空雨雪電車駅道店名物品価格数量新古高安長短"
    "明暗白黒赤青色食飲料理肉魚米茶酒野菜果実春夏秋冬朝昼夕夜毎回番号全部売買送"
    "受注文発行予定確認完了在庫計画開始終了主要問題情報管理業務報告書類記録資料"
)


def en_word(rng):
    return rng.choice(WORDS)


def ja_word(rng):
    pick = rng.random()
    if pick < 0.4:
        return "".join(rng.choice(KANJI) for _ in range(rng.randint(1, 4)))
    if pick < 0.7:
        return "".join(rng.choice(KATAKANA) for _ in range(rng.randint(2, 6)))
    return "".join(rng.choice(HIRAGANA) for _ in range(rng.randint(1, 5)))


def note(rng, word, space):
    """A free-text field, quoted as a spreadsheet writes it when it must be."""
    words = [word(rng) for _ in range(rng.randint(2, 9))]
    pick = rng.random()
    if pick < 0.30:
        return space.join(words)
    if pick < 0.70:
        # a comma inside: quoted
        cut = rng.randint(1, len(words) - 1)
        return '"' + space.join(words[:cut]) + ", " + space.join(words[cut:]) + '"'
    if pick < 0.88:
        # doubled quotes inside a quoted field
        cut = rng.randint(0, len(words) - 1)
        words[cut] = '""' + words[cut] + '""'
        return '"' + space.join(words) + '"'
    # a field that spans two lines
    cut = rng.randint(1, len(words) - 1)
    return '"' + space.join(words[:cut]) + "\n" + space.join(words[cut:]) + '"'


def typical_rows(rng, japanese):
    word = ja_word if japanese else en_word
    space = "" if japanese else " "
    if japanese:
        yield "番号,日付,商品名,担当,単価,数量,金額,備考\n"
    else:
        yield "id,date,item,clerk,price,qty,amount,note\n"
    n = 0
    while True:
        n += 1
        price = rng.randint(50, 99999) / 100
        qty = rng.randint(1, 500)
        date = f"2026-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}"
        item = space.join(word(rng) for _ in range(rng.randint(1, 3)))
        clerk = word(rng) + space + word(rng)
        text = note(rng, word, space)
        if japanese and rng.random() < 0.3:
            text = text.replace(", ", "、")
            text = text[:-1] + "。\"" if text.endswith('"') else text + "。"
        yield f"{n},{date},{item},{clerk},{price:.2f},{qty},{price * qty:.2f},{text}\n"


def quote_free_rows(rng):
    n = 0
    while True:
        n += 1
        words = " ".join(en_word(rng) for _ in range(rng.randint(2, 9)))
        yield f"{n},2026-01-{rng.randint(1, 28):02d},{en_word(rng)},{rng.randint(1, 500)},{words}\n"


def write_until(out, rows, size):
    written = 0
    chunk = []
    for row in rows:
        data = row.encode("utf-8")
        chunk.append(data)
        written += len(data)
        if len(chunk) >= 4096:
            out.write(b"".join(chunk))
            chunk.clear()
        if written >= size:
            break
    out.write(b"".join(chunk))


def generate(kind, size, out, rng):
    if kind in ("typical", "japanese"):
        write_until(out, typical_rows(rng, kind == "japanese"), size)
    elif kind == "unclosed":
        header = next(typical_rows(rng, False))
        out.write(header.encode())
        out.write(b'1,"never closed,')
        write_until(out, quote_free_rows(rng), size - len(header) - 15)
    elif kind == "tiny-fields":
        out.write(b"c\n")
        letters = bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(1000))
        block = b",".join(letters[i : i + 1] for i in range(1000)) + b","
        out.write(block * 9_999 + block[:-1] + b"\n")
    elif kind == "big-field":
        out.write(b"id,note\n1,\"")
        words = []
        for _ in range(4096):
            words.append(en_word(rng))
            words.append(rng.choice([" ", " ", " ", ", ", "\n"]))
        block = "".join(words).encode()
        # Block by block, so that a field of gigabytes needs no more memory than one.
        for _ in range(max(1, (size - 16) // len(block))):
            out.write(block)
        out.write(b'"\n')
    elif kind == "blank-lines":
        out.write(b"id,note\n" + b"\n" * 1_000_000 + b"1,last\n")
    else:
        sys.exit(f"gen_csv.py: unknown kind {kind}")


def main():
    parser = argparse.ArgumentParser(description="Writes a benchmark CSV input.")
    parser.add_argument("kind")
    parser.add_argument("size_mb", type=float)
    parser.add_argument("out")
    parser.add_argument("--seed", type=int, default=20261218)
    args = parser.parse_args()
    rng = random.Random(f"{args.seed}:{args.kind}:{args.size_mb}")
    if args.out == "-":
        generate(args.kind, int(args.size_mb * MB), sys.stdout.buffer, rng)
        sys.stdout.buffer.flush()
        return
    with open(args.out, "wb") as out:
        generate(args.kind, int(args.size_mb * MB), out, rng)


if __name__ == "__main__":
    main()
