#!/usr/bin/env python3
"""Reference values of the usual indicators, computed with numpy independently of the engine.

Reads bars (one line per bar: open high low close vol) from the file named by the first argument and
prints one line per series: its name, then one value per bar ("nan" where there is none).
Conventions: MA and STD need a full window; HHV/LLV take the bars there are; EMA and SMA start at the
first value and keep their state over a bar without value; a zero denominator gives no value.
"""
import sys

import numpy as np


def ma(x, n):
    out = np.full(len(x), np.nan)
    for i in range(n - 1, len(x)):
        w = x[i - n + 1:i + 1]
        if not np.isnan(w).any():
            out[i] = np.mean(w)
    return out


def std(x, n):
    out = np.full(len(x), np.nan)
    for i in range(n - 1, len(x)):
        w = x[i - n + 1:i + 1]
        if not np.isnan(w).any():
            out[i] = np.std(w, ddof=1)
    return out


def smooth(x, w):
    out = np.full(len(x), np.nan)
    y = np.nan
    for i, v in enumerate(x):
        if np.isnan(v):
            continue
        y = v if np.isnan(y) else w * v + (1 - w) * y
        out[i] = y
    return out


def ema(x, n):
    return smooth(x, 2.0 / (n + 1))


def sma(x, n, m):
    return smooth(x, m / n)


def window_extreme(x, n, f):
    return np.array([f(x[max(0, i - n + 1):i + 1]) for i in range(len(x))])


def ref1(x):
    return np.concatenate(([np.nan], x[:-1]))


def divide(a, b):
    with np.errstate(divide="ignore", invalid="ignore"):
        return np.where(b == 0, np.nan, a / np.where(b == 0, 1, b))


def main():
    bars = np.loadtxt(sys.argv[1], ndmin=2)
    o, h, l, c, v = (bars[:, k] for k in range(5))
    series = {}
    for name, n in (("MA5", 5), ("MA10", 10), ("MA20", 20), ("MA60", 60)):
        series[name] = ma(c, n)
    series["EMA12"] = ema(c, 12)
    series["SMA7_2"] = sma(c, 7, 2)
    series["VOLUME"] = v
    series["MAVOL1"] = ma(v, 5)
    series["MAVOL2"] = ma(v, 10)
    dif = ema(c, 12) - ema(c, 26)
    dea = ema(dif, 9)
    series["DIF"], series["DEA"], series["MACD"] = dif, dea, (dif - dea) * 2
    llv = window_extreme(l, 9, np.min)
    hhv = window_extreme(h, 9, np.max)
    rsv = divide(c - llv, hhv - llv) * 100
    k = sma(rsv, 3, 1)
    d = sma(k, 3, 1)
    series["K"], series["D"], series["J"] = k, d, 3 * k - 2 * d
    lc = ref1(c)
    up = np.where(np.isnan(lc), np.nan, np.maximum(c - lc, 0))
    series["RSI1"] = divide(sma(up, 6, 1), sma(np.abs(c - lc), 6, 1)) * 100
    mid = ma(c, 20)
    sd = std(c, 20)
    series["BOLL"], series["UB"], series["LB"] = mid, mid + 2 * sd, mid - 2 * sd
    for name, values in series.items():
        print(name, " ".join("nan" if np.isnan(x) else repr(float(x)) for x in values))


if __name__ == "__main__":
    main()
