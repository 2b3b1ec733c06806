# Writes the initial Blowfish P-array and S-boxes: the fractional hexadecimal digits of pi, computed here
# by Machin's formula in integer arithmetic. Usage: python3 make_blowfish_tables.py <out.inc>
# (the arrays then go into BlowFishTables.h inside namespace blowfish_tables, as inline constexpr).
def arctan_inv(x, one):
    total = term = one // x
    x2 = x * x
    n = 1
    sign = -1
    while term:
        term //= x2
        n += 2
        total += sign * (term // n)
        sign = -sign
    return total
words = 18 + 1024
bits = words * 32 + 64
one = 1 << (bits + 32)
pi = 4 * (4 * arctan_inv(5, one) - arctan_inv(239, one))
frac = pi - 3 * one
frac >>= 32  # drop guard bits
frac_bits = bits
vals = []
for i in range(words):
    shift = frac_bits - 32 * (i + 1)
    vals.append((frac >> shift) & 0xFFFFFFFF)
import sys
with open(sys.argv[1], 'w') as f:
    def emit(name, arr):
        f.write("const uint32_t %s[%d] = {\n" % (name, len(arr)))
        for i in range(0, len(arr), 6):
            f.write("    " + ", ".join("0x%08X" % v for v in arr[i:i+6]) + ",\n")
        f.write("};\n")
    emit("kInitialP", vals[:18])
    f.write("\n")
    f.write("const uint32_t kInitialS[4][256] = {\n")
    for s in range(4):
        arr = vals[18 + 256*s: 18 + 256*(s+1)]
        f.write("  {\n")
        for i in range(0, 256, 6):
            f.write("    " + ", ".join("0x%08X" % v for v in arr[i:i+6]) + ",\n")
        f.write("  },\n")
    f.write("};\n")
