// Formula texts the parser fuzz target starts from: the usual indicators and the language's corners.
#pragma once

namespace fundamo_fuzz {

inline const char* const kSeedFormulas[] = {
    "MA1:MA(CLOSE,M1);MA2:MA(CLOSE,M2);MA3:MA(CLOSE,M3);MA4:MA(CLOSE,M4);",
    "VOLUME:VOL,VOLSTICK;MAVOL1:MA(VOLUME,M1);MAVOL2:MA(VOLUME,M2);",
    "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;",
    "RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;K:SMA(RSV,M1,1);D:SMA(K,M2,1);J:3*K-2*D;",
    "LC:=REF(CLOSE,1);RSI1:SMA(MAX(CLOSE-LC,0),N1,1)/SMA(ABS(CLOSE-LC),N1,1)*100;",
    "BOLL:MA(CLOSE,M);UB:BOLL+2*STD(CLOSE,M);LB:BOLL-2*STD(CLOSE,M);",
    "X: IF(CROSS(MA(C,5),MA(C,10)),1,0), COLORFFA800, LINETHICK2; Y: BARSLAST(X) {since} ; COUNT(C>O,0);",
    "A:=C>=REF(C,4) && H<>L || NOT(V=0); B: SUM(A,N)/0, DOTLINE; MIN(-C, 'x');",
    "W:=BARSLAST(CROSS(C,MA(C,N))); R: REF(C,W); HH: HHV(H,W+1); S: SUM(V,W)/COUNT(C>O,W-2);",
    "\xB3\xC9\xBD\xBB\xC1\xBF: VOL, COLORRED; OTHER.Y; C#WEEK; { open",
};

}  // namespace fundamo_fuzz
