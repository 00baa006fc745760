# Reads lines "codepoint-hex bytes-hex" and prints, for every character that the
# named codec does not decode back into itself, "codepoint-hex decoded-hex"
# ("ERROR" when the bytes do not decode to one character at all).
import sys

codec = sys.argv[1]
for line in sys.stdin:
    cp_hex, bytes_hex = line.split()
    try:
        decoded = bytes.fromhex(bytes_hex).decode(codec)
    except UnicodeDecodeError:
        decoded = None
    if decoded == chr(int(cp_hex, 16)):
        continue
    shown = "%X" % ord(decoded) if decoded is not None and len(decoded) == 1 else "ERROR"
    print(cp_hex, shown)
