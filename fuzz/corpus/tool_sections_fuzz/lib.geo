GEO
  JmNastroje=Lib
  SpodniPrumer=2,5
  CisloPozice=3
ENDGEO
