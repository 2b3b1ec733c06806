#!/usr/bin/env python3
"""Reference values of the shipped indicators with their default parameters, computed with numpy.

Reads bars (one line per bar: open high low close vol) from the file named by the first argument and prints one
line per series: FORMULA.OUTPUT, then one value per bar ("nan" where there is none). The conventions are the
engine's: an empty value is NaN; comparisons with it are false; MA, STD and AVEDEV need a full window without
gaps; SUM, COUNT, HHV and LLV take the valid bars there are (0: all bars); EMA and SMA carry their state over an
empty bar; a zero denominator gives no value; a condition is true when its magnitude is at least 1e-5.
"""
import sys

import os

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from indicators_reference import ema, ma, sma, std  # noqa: E402

NAN = np.nan


def truth(x):
    return np.where(np.isnan(x), False, np.abs(x) >= 1e-5)


def cmp(x):
    return np.asarray(x, dtype=float)


def ref(x, n):
    n = int(n)
    out = np.full(len(x), NAN)
    if n < len(x):
        out[n:] = x[:len(x) - n]
    return out






def avedev(x, n):
    out = np.full(len(x), NAN)
    for i in range(n - 1, len(x)):
        w = x[i - n + 1:i + 1]
        if not np.isnan(w).any():
            out[i] = 0.0 if (w == w[0]).all() else np.mean(np.abs(w - w.mean()))
    return out








def window(x, n, f):
    out = np.full(len(x), NAN)
    for i in range(len(x)):
        w = x[0 if n == 0 else max(0, i - n + 1):i + 1]
        w = w[~np.isnan(w)]
        if len(w):
            out[i] = f(w)
    return out


def hhv(x, n):
    return window(x, n, np.max)


def llv(x, n):
    return window(x, n, np.min)


def total(x, n):
    return window(x, n, np.sum)


def count(c, n):
    t = truth(c).astype(float)
    return np.array([t[0 if n == 0 else max(0, i - n + 1):i + 1].sum() for i in range(len(t))])


def div(a, b):
    a, b = np.broadcast_arrays(np.asarray(a, float), np.asarray(b, float))
    with np.errstate(divide="ignore", invalid="ignore"):
        return np.where(b == 0, NAN, a / np.where(b == 0, 1, b))


def iff(c, a, b):
    a, b = np.broadcast_arrays(np.asarray(a, float), np.asarray(b, float))
    return np.where(truth(c), a, b)


def mular0(x):
    out = np.full(len(x), NAN)
    p = NAN
    for i, v in enumerate(x):
        if not np.isnan(v):
            p = v if np.isnan(p) else p * v
        out[i] = p
    return out


def sar(h, l, c, n, step, most):
    step, most = step / 100.0, most / 100.0
    out = np.full(len(c), NAN)
    if len(c) < n:
        return out
    up = c[n - 1] >= c[0]
    s = l[:n].min() if up else h[:n].max()
    ep = h[:n].max() if up else l[:n].min()
    af = step
    out[n - 1] = s
    for i in range(n, len(c)):
        s = s + af * (ep - s)
        if up and l[i] < s:
            up, s, ep, af = False, ep, l[i], step
        elif not up and h[i] > s:
            up, s, ep, af = True, ep, h[i], step
        elif up and h[i] > ep:
            ep, af = h[i], min(af + step, most)
        elif not up and l[i] < ep:
            ep, af = l[i], min(af + step, most)
        out[i] = s
    return out


def main():
    bars = np.loadtxt(sys.argv[1], ndmin=2)
    o, h, l, c, v = (bars[:, k] for k in range(5))
    s = {}
    for k, n in enumerate((5, 10, 20, 30, 45, 60, 90, 120, 250, 500), 1):
        s["MA.MA%d" % k] = ma(c, n)
    s["EXPMA.EXP1"], s["EXPMA.EXP2"] = ema(c, 12), ema(c, 50)
    s["VOL.VOLUME"], s["VOL.MAVOL1"], s["VOL.MAVOL2"] = v, ma(v, 5), ma(v, 10)
    dif = ema(c, 12) - ema(c, 26)
    dea = ema(dif, 9)
    s["MACD.DIF"], s["MACD.DEA"], s["MACD.MACD"] = dif, dea, (dif - dea) * 2
    rsv = div(c - llv(l, 9), hhv(h, 9) - llv(l, 9)) * 100
    k = sma(rsv, 3, 1)
    d = sma(k, 3, 1)
    s["KDJ.K"], s["KDJ.D"], s["KDJ.J"] = k, d, 3 * k - 2 * d
    s["KD.K"], s["KD.D"] = k, d
    lowv, highv = llv(l, 9), hhv(h, 9)
    srsv = ema(div(c - lowv, highv - lowv) * 100, 3)
    sk = ema(srsv, 3)
    s["SKDJ.K"], s["SKDJ.D"] = sk, ma(sk, 3)
    lc = ref(c, 1)
    for name, n in (("RSI1", 6), ("RSI2", 12), ("RSI3", 24)):
        s["RSI." + name] = div(sma(np.maximum(c - lc, 0), n, 1), sma(np.abs(c - lc), n, 1)) * 100
    mid = ma(c, 20)
    sd = std(c, 20)
    for f in ("BOLL", "BOLL副图"):
        s[f + ".BOLL"], s[f + ".UB"], s[f + ".LB"] = mid, mid + 2 * sd, mid - 2 * sd
    s["WR.WR1"] = div(100 * (hhv(h, 10) - c), hhv(h, 10) - llv(l, 10))
    s["WR.WR2"] = div(100 * (hhv(h, 6) - c), hhv(h, 6) - llv(l, 6))
    lrsv = div(hhv(h, 9) - c, hhv(h, 9) - llv(l, 9)) * 100
    s["LWR.LWR1"] = sma(lrsv, 3, 1)
    s["LWR.LWR2"] = sma(s["LWR.LWR1"], 3, 1)
    typ = (h + l + c) / 3
    s["CCI.CCI"] = div(typ - ma(typ, 14), 0.015 * avedev(typ, 14))
    tr = np.maximum(np.maximum(h - l, np.abs(h - lc)), np.abs(lc - l))
    mtr = total(tr, 14)
    hd = h - ref(h, 1)
    ld = ref(l, 1) - l
    dmp = total(iff(cmp((hd > 0) & (hd > ld)), hd, 0), 14)
    dmm = total(iff(cmp((ld > 0) & (ld > hd)), ld, 0), 14)
    pdi, mdi = div(dmp * 100, mtr), div(dmm * 100, mtr)
    adx = ma(div(np.abs(mdi - pdi), mdi + pdi) * 100, 6)
    s["DMI.PDI"], s["DMI.MDI"], s["DMI.ADX"], s["DMI.ADXR"] = pdi, mdi, adx, (adx + ref(adx, 6)) / 2
    psy = count(cmp(c > lc), 12) / 12 * 100
    s["PSY.PSY"], s["PSY.PSYMA"] = psy, ma(psy, 6)
    mtm = c - ref(c, 12)
    s["MTM.MTM"], s["MTM.MTMMA"] = mtm, ma(mtm, 6)
    for name, n in (("BIAS1", 6), ("BIAS2", 12), ("BIAS3", 24)):
        s["BIAS." + name] = div(c - ma(c, n), ma(c, n)) * 100
    bias = div(c - ma(c, 6), ma(c, 6)) * 100
    s["BIAS_QL.BIAS"], s["BIAS_QL.BIASMA"] = bias, ma(bias, 6)
    m3 = ema(ema(ema(c, 12), 12), 12)
    trix = div(m3 - ref(m3, 1), ref(m3, 1)) * 100
    s["TRIX.TRIX"], s["TRIX.MATRIX"] = trix, ma(trix, 9)
    roc = div(100 * (c - ref(c, 12)), ref(c, 12))
    s["ROC.ROC"], s["ROC.MAROC"] = roc, ma(roc, 6)
    dpo = c - ref(ma(c, 20), 11)
    s["DPO.DPO"], s["DPO.MADPO"] = dpo, ma(dpo, 6)
    osc = 100 * (c - ma(c, 20))
    s["OSC.OSC"], s["OSC.MAOSC"] = osc, ema(osc, 6)
    va = iff(cmp(c > lc), v, -v)
    obv = total(iff(cmp(c == lc), 0, va), 0)
    s["OBV.OBV"], s["OBV.MAOBV"] = obv, ma(obv, 30)
    th = total(iff(cmp(c > lc), v, 0), 26)
    tl = total(iff(cmp(c < lc), v, 0), 26)
    tq = total(iff(cmp(c == lc), v, 0), 26)
    vr = div(100 * (th * 2 + tq), tl * 2 + tq)
    s["VR.VR"], s["VR.MAVR"] = vr, ma(vr, 6)
    atr_tr = np.maximum(np.maximum(h - l, np.abs(lc - h)), np.abs(lc - l))
    s["ATR.MTR"], s["ATR.ATR"] = atr_tr, ma(atr_tr, 14)
    ddd = ma(c, 10) - ma(c, 50)
    s["DMA.DDD"], s["DMA.AMA"] = ddd, ma(ddd, 10)
    s["BRAR.BR"] = div(total(np.maximum(0, h - lc), 26), total(np.maximum(0, lc - l), 26)) * 100
    s["BRAR.AR"] = div(total(h - o, 26), total(o - l, 26)) * 100
    s["SAR.SAR"] = sar(h, l, c, 10, 2, 20)
    up, lo = (1 + 11 / 100) * ma(c, 10), (1 - 9 / 100) * ma(c, 10)
    s["ENE.UPPER"], s["ENE.LOWER"], s["ENE.ENE"] = up, lo, (up + lo) / 2
    pvi = 100 * mular0(iff(cmp(v > ref(v, 1)), div(c, lc), 1))
    s["PVI.PVI"], s["PVI.MAPVI"] = pvi, ma(pvi, 72)
    nvi = 100 * mular0(iff(cmp(v < ref(v, 1)), div(c, lc), 1))
    s["NVI.NVI"], s["NVI.MANVI"] = nvi, ma(nvi, 72)
    cmid = ref(h + l, 1) / 2
    cr = div(total(np.maximum(0, h - cmid), 26), total(np.maximum(0, cmid - l), 26)) * 100
    s["CR.CR"] = cr
    for k, n in enumerate((10, 20, 40, 62), 1):
        s["CR.MA%d" % k] = ref(ma(cr, n), int(n / 2.5 + 1 + 1e-9))
    wv = total(div(c - o, h - l) * v, 24) / 10000
    s["WVAD.WVAD"], s["WVAD.MAWVAD"] = wv, ma(wv, 6)
    dmid = (3 * c + l + o + h) / 6
    dkx = sum((21 - k) * ref(dmid, k - 1) for k in range(1, 20)) + ref(dmid, 20)
    dkx = dkx / 210
    for f in ("DKX", "DKX副图"):
        s[f + ".DKX"], s[f + ".MADKX"] = dkx, ma(dkx, 10)
    mid = total(div(v * (2 * c - h - l), h + l), 0)
    cho = ma(mid, 10) - ma(mid, 20)
    s["CHO.CHO"], s["CHO.MACHO"] = cho, ma(cho, 6)
    th, tl = np.maximum(h, lc), np.minimum(l, lc)
    acc = [div(total(c - tl, n), total(th - tl, n)) for n in (7, 14, 28)]
    uos = (acc[0] * 14 * 28 + acc[1] * 7 * 28 + acc[2] * 7 * 14) * 100 / (7 * 14 + 7 * 28 + 14 * 28)
    s["UOS.UOS"], s["UOS.MAUOS"] = uos, ema(uos, 6)
    ro = ref(o, 1)
    dtm = iff(cmp(o <= ro), 0, np.maximum(h - o, o - ro))
    dbm = iff(cmp(o >= ro), 0, np.maximum(o - l, o - ro))
    stm, sbm = total(dtm, 23), total(dbm, 23)
    adtm = iff(cmp(stm > sbm), div(stm - sbm, stm), iff(cmp(stm == sbm), 0, div(stm - sbm, sbm)))
    s["ADTM.ADTM"], s["ADTM.MAADTM"] = adtm, ma(adtm, 8)
    vpt = total(div(v * (c - lc), lc), 0)
    s["VPT.VPT"], s["VPT.MAVPT"] = vpt, ma(vpt, 6)
    volume = div(ma(v, 14), v)
    emid = div(100 * (h + l - ref(h + l, 1)), h + l)
    emv = ma(div(emid * volume * (h - l), ma(h - l, 14)), 14)
    s["EMV.EMV"], s["EMV.MAEMV"] = emv, ma(emv, 9)
    sht = ma(div(c - llv(l, 9), hhv(h, 9) - llv(l, 9)) * 100, 3)
    s["SHO.SHT"], s["SHO.SHTMA"] = sht, ma(sht, 6)
    csi = div(ma(tr, 14), c) * 100
    s["CSI.CSI"], s["CSI.csi1"] = csi, ema(csi, 9)
    vid = div(total(v, 2), (hhv(h, 2) - llv(l, 2)) * 100)
    along = total((c - lc) * vid, 0)
    lon = sma(along, 10, 1) - sma(along, 20, 1)
    s["LON.LON"], s["LON.LONMA"], s["LON.LONT"] = lon, ma(lon, 10), lon
    # The formulas the library makes in code (their parameters at the defaults), with "builtins" as the
    # second argument instead of the database's.
    if len(sys.argv) > 2 and sys.argv[2] == "builtins":
        s = {}
    else:
        s, kept = {}, s
    n = 5
    mtr5 = total(np.maximum(np.maximum(h - l, np.abs(h - lc)), np.abs(lc - l)), n)
    dmp5 = total(iff(cmp((hd > 0) & (hd > ld)), hd, 0), n)
    dmm5 = total(iff(cmp((ld > 0) & (ld > hd)), ld, 0), n)
    s["DDGZ.主力资金"] = ema(div(dmp5 * 100, mtr5) - div(dmm5 * 100, mtr5), n)
    sobv = total(iff(cmp(c == lc), 0, iff(cmp(c > lc), v, -v)), 0)
    s["SDGZ.散户资金"] = -0.00006 * ema(ema(sobv - ma(sobv, n), n), n)
    trend = ema(ema(c, 8), 62)
    s["多空趋势[主].趋势线"], s["多空趋势[副].趋势线"] = trend, trend
    for k, m in enumerate((5, 10, 20, 30, 60, 120), 1):
        s["EXPMA[副].EXP%d" % k] = ema(c, m)
    s["QXC.平均期现差"], s["QXC.期现差"], s["QXC[分时].期现差"] = ma(c, 5), c, c
    if not (len(sys.argv) > 2 and sys.argv[2] == "builtins"):
        s = kept
    for name, values in s.items():
        print(name, " ".join("nan" if np.isnan(x) else repr(float(x)) for x in values))


if __name__ == "__main__":
    main()
